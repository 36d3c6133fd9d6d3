#pragma once
#include <QMessageBox>
#include <QString>
#include <QStringList>

// Message n of the current language's message table (a placeholder naming the number
// while the table has no such entry, so a missing text never stops a command).
QString MsgText(int n);

// Shows message n in the editor's message box and returns the button pressed.
QMessageBox::StandardButton ShowMsg(int n, QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// A path as every message shows it: the system's separators, and each character that
// would not show as itself (a tab, a line end, another control character, a line or
// paragraph separator) written as an escape (\t, \n, \r, \xHH, \uHHHH), so a name never
// breaks a message's lines nor hides what it holds.
QString ShownPath(const QString& path);
// Paths a message lists, each shown so, one to a line.
QString ShownPaths(const QStringList& paths);

// The cause of a failed write (an errno, as TSafeFile keeps it) in the current language.
QString WriteCauseText(int error);
// text with the cause of a failed write as its last line, as message details are shown.
QString WithWriteCause(const QString& text, int error);
// The cause of a refused or failed read of a user's file (TUserFile::LastError()) in the
// current language; maxBytes is the limit the read was given.
QString ReadCauseText(int error, qint64 maxBytes = 0);
// The message "the file path cannot be read" with the cause of its last refused read.
QString ReadRefusal(const QString& path, int error, qint64 maxBytes = 0);
