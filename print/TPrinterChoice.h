#pragma once

class QPrinter;
class QPrintDialog;
class QString;
class QWidget;

// The print dialog of every print command: the system's printers and a PDF file, the
// sheet range and the copies. False when cancelled; from and to come back within
// 1 .. sheets.
bool ChoosePrinter(QWidget* owner, QPrinter& printer, int sheets, int& from, int& to);
// Keeps file as the one the next print dialog offers; called once a PDF was written there.
void RememberPrintFile(const QString& file);
// The print dialog's output file part made the editor's: its completer and its "..." chooser
// take kinds and icons from names only, never reading a file (a system's message log never
// ends). Done by ChoosePrinter; tests call it on a dialog of their own.
// Its OK checks the file through the write door first (a pipe, a device, a folder, a missing
// folder, no permission, a read-only disk named in the user's language) and keeps the dialog
// open on a refusal.
void MakeFilePartSafe(QPrintDialog& dlg);
// The message naming file and why a PDF cannot be written there; empty when it can.
QString PrintFileRefusal(const QString& file);
