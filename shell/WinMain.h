#pragma once
#include <QString>
#include <QStringList>

// The command line as one text: the arguments after the program name, joined by blanks.
QString CmdLineText(const QStringList& arguments);

// The project path of a command-line text: the first double quote and then the next one
// are dropped; nothing else is trimmed or split.
QString CmdLinePath(QString text);

// The project to open at start: the command-line path when it names an existing file,
// else an empty text (a wrong path is ignored without a message).
QString CmdLineProject(const QString& cmdLine);

// The forms the program makes at start-up, in this order: the main window, the macro
// grid window, the page manager, the two button-label windows, the macro instruction
// dialog and the drive parameter picker. None is shown. FreeAutoForms frees them, last
// made first.
void CreateAutoForms();
void FreeAutoForms();

// Start-up: the splash first, then the forms while it is up; once the splash has been on
// screen for splashMs the message loop runs the rest: the command-line project, then the
// main window.
void StartUp(const QString& cmdLine, int splashMs = 2000);

// The program: start-up, then the message loop until the main window has closed.
int WinMain(const QString& cmdLine);
