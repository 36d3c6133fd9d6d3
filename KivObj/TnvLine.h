#pragma once
#include <QByteArray>
#include <QString>

// One text line of a text-bearing object.
struct TnvLine {
    qint32 Length = 0;     // in wide characters
    QString WideText;
    QByteArray AnsiText;   // a narrow form in the legacy code page; the static text leaves it empty
};
