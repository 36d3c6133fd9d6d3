#pragma once
#include <QStringList>

// The button dialog's case tables ("btn"); false for a table it does not know.
bool RunBtnCase(const QString& kind, const QStringList& cols, const QString& where);
