/*
 * Splits a definition file into parallel lists of labels and values and hands the values out in
 * order through one cursor. Split resets the reader and must come first; the typed readers then
 * take their line through Value, which moves the cursor. The first failure keeps its message and
 * later ones change nothing, so Error names the original cause.
 */
#include "devices/TDefLines.h"

#include "platform/CodePage.h"

#include <QStringDecoder>

namespace {
// Called for each label and value on its own, so one file may hold lines in both encodings.
QString Decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return CodePage::FromLegacy(bytes);  // older files are in the legacy code page
}
}

bool TDefLines::Split(const QByteArray& bytes)
{
    FLabels.clear();
    FValues.clear();
    FPos = 0;
    FFailed = false;
    FError.clear();
    if (bytes.size() > MaxFile) {
        Fail(QStringLiteral("file too large"));
        return false;
    }
    QList<QByteArray> lines = bytes.split('\n');
    // Splitting "a=1\n" leaves an empty last piece, which would fail below for having no "=". Just
    // one is dropped: a blank line before it is still an error.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();  // the final line break
    int lineNo = 0;
    for (QByteArray line : lines) {
        ++lineNo;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MaxLine) {
            Fail(QStringLiteral("line %1 is longer than %2 characters").arg(lineNo).arg(MaxLine));
            return false;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq < 0) {
            Fail(QStringLiteral("line %1 has no \"=\"").arg(lineNo));
            return false;
        }
        FLabels << Decode(line.left(eq));
        FValues << Decode(line.mid(eq + 1));
    }
    return true;
}

void TDefLines::Fail(const QString& why)
{
    if (!FFailed)
        FError = why;
    FFailed = true;
}

QString TDefLines::Value()
{
    if (FPos >= Count()) {
        Fail(QStringLiteral("the file ends early"));
        return {};
    }
    return FValues[FPos++];
}

QString TDefLines::Label()
{
    return FPos < Count() ? FLabels[FPos] : QString();
}

bool TDefLines::Skip(int n)
{
    for (int i = 0; i < n; ++i)
        Value();
    return Ok();
}

qint64 TDefLines::Dec()
{
    // Noted before Value moves the cursor, so the message names the line that was read, counted
    // from 1.
    const int line = FPos + 1;
    const QString v = Value().trimmed();
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok, 10);
    if (!ok) {
        Fail(QStringLiteral("line %1: \"%2\" is not a number").arg(line).arg(v));
        return 0;
    }
    return n;
}

quint32 TDefLines::Hex(int skip)
{
    const int line = FPos + 1;
    // The skipped characters are not looked at: "0x1F" with skip 2 is read as 1F, which is 31.
    const QString v = Value().trimmed().mid(skip);
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const quint32 n = v.toUInt(&ok, 16);
    if (!ok) {
        Fail(QStringLiteral("line %1: \"%2\" is not a hexadecimal number").arg(line).arg(v));
        return 0;
    }
    return n;
}

quint32 TDefLines::Num(int base)
{
    const int line = FPos + 1;
    const QString v = Value().trimmed();
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const quint32 n = v.toUInt(&ok, base == 3 ? 16 : base == 1 ? 8 : 10);
    if (!ok) {
        Fail(QStringLiteral("line %1: \"%2\" is not a device number").arg(line).arg(v));
        return 0;
    }
    return n;
}

QChar TDefLines::Sep()
{
    const QString v = Value();
    return v.isEmpty() ? QChar() : v.at(0);
}
