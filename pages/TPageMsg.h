#pragma once
#include <QString>
#include <QStringList>

// Message n with its places %1, %2, ... filled in order. A message the table does not hold
// shows its placeholder with the values after it, so nothing the user must know is lost.
QString PageMsgText(int n, const QStringList& args);
