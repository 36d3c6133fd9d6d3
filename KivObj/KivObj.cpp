/*
 * Wraps the CodePage conversions so that the zero terminator of narrow text is added going out and
 * dropped coming back.
 */
#include "KivObj/KivObj.h"

#include "platform/CodePage.h"

QByteArray WideToAnsiNew(const QString& text)
{
    QByteArray out = CodePage::ToLegacy(text);
    out.append('\0');
    return out;
}

QString AnsiToWideNew(const QByteArray& text)
{
    const qsizetype end = text.indexOf('\0');
    return CodePage::FromLegacy(end < 0 ? text : text.left(end));
}
