#pragma once
#include <QMessageBox>
#include <QString>

// Message n of the current language's message table (a placeholder naming the number
// while the table has no such entry, so a missing text never stops a command).
QString MsgText(int n);

// Shows message n in the editor's message box and returns the button pressed.
QMessageBox::StandardButton ShowMsg(int n, QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// The cause of a failed write (an errno, as TSafeFile keeps it) in the current language.
QString WriteCauseText(int error);
// text with the cause of a failed write as its last line, as message details are shown.
QString WithWriteCause(const QString& text, int error);
// The cause of a refused or failed read of a user's file (TUserFile::LastError()) in the
// current language; maxBytes is the limit the read was given.
QString ReadCauseText(int error, qint64 maxBytes = 0);
// The message "the file path cannot be read" with the cause of its last refused read.
QString ReadRefusal(const QString& path, int error, qint64 maxBytes = 0);
