#include "flash/TSRecFile.h"

#include "flash/FlashConv.h"

#include <QFile>

namespace {
// Address bytes by record type; 0 for the reserved type 4.
int AddrBytes(char type)
{
    switch (type) {
    case '0': case '1': case '5': case '9': return 2;
    case '2': case '6': case '8': return 3;
    case '3': case '7': return 4;
    default: return 0;
    }
}

// Line ends and the blanks before them are no part of a record.
void TrimLineEnd(QByteArray& line)
{
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '
                               || line.back() == '\t'))
        line.chop(1);
}

// The header bytes as one memo line: a NUL ends the text, other control bytes show as
// blanks so the header never splits into several lines.
QString HeaderText(const QByteArray& bytes)
{
    QString text;
    for (char c : bytes) {
        if (c == '\0')
            break;
        const uchar u = uchar(c);
        text += (u < 0x20 || u == 0x7F) ? QChar(u' ') : QChar(u);
    }
    return text;
}
}

std::optional<TSRecFile> TSRecFile::Load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    TSRecFile rec;
    int lineNo = 0;
    int blankNo = 0;  // the first of the blank lines read since the last record
    auto bad = [&error](int no, const QString& reason) {
        error = QStringLiteral("Bad S-record file, line %1: %2").arg(no).arg(reason);
        return std::nullopt;
    };
    while (!file.atEnd()) {
        ++lineNo;
        // Room for the longest record, CR LF, trailing blanks and one more byte to tell a
        // longer line.
        QByteArray line = file.readLine(MaxLineLen + 3 + MaxTrailing);
        const bool whole = line.endsWith('\n') || file.atEnd();
        if (!whole)
            return bad(lineNo, QStringLiteral("line too long"));
        TrimLineEnd(line);
        // Editors of old systems end a file with the end-of-file byte 0x1A.
        if (file.atEnd() && line.endsWith('\x1A')) {
            line.chop(1);
            TrimLineEnd(line);
        }
        // Blank lines at the end carry nothing; one before a record would reach the boot
        // loader as a line of its own.
        if (line.isEmpty()) {
            if (blankNo == 0)
                blankNo = lineNo;
            continue;
        }
        if (blankNo != 0)
            return bad(blankNo, QStringLiteral("blank line"));
        const QString reason = rec.AddLine(line);
        if (!reason.isEmpty())
            return bad(lineNo, reason);
    }
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (rec.FLines.isEmpty()) {
        error = QStringLiteral("Bad S-record file: it holds no records");
        return std::nullopt;
    }
    return rec;
}

QString TSRecFile::AddLine(const QByteArray& line)
{
    if (line.isEmpty())
        return QStringLiteral("empty line");
    if (line.size() > MaxLineLen)
        return QStringLiteral("line too long");
    if (line.size() >= 2 && line[0] == 'S' && line[1] == '4')
        return QStringLiteral("record type S4 is reserved");
    if (line.size() < 2 || line[0] != 'S' || AddrBytes(line[1]) == 0)
        return QStringLiteral("not an S-record");
    if (line.size() < 4)
        return QStringLiteral("line shorter than its byte count");
    quint32 count = 0;
    if (!HexStrToInt(QByteArrayView(line).sliced(2, 2), count))
        return QStringLiteral("bad hexadecimal digit");
    const int addr = AddrBytes(line[1]);
    if (int(count) < addr + 1)
        return QStringLiteral("byte count too small");
    if (line.size() < 4 + 2 * int(count))
        return QStringLiteral("line shorter than its byte count");
    if (line.size() > 4 + 2 * int(count))
        return QStringLiteral("line longer than its byte count");

    // Count byte, address, data and checksum: their 8-bit sum is 0xFF in a good record.
    QByteArray bytes;
    bytes.reserve(count + 1);
    for (int i = 2; i < line.size(); i += 2) {
        quint32 b = 0;
        if (!HexStrToInt(QByteArrayView(line).sliced(i, 2), b))
            return QStringLiteral("bad hexadecimal digit");
        bytes.append(char(b));
    }
    quint32 sum = 0;
    for (char b : bytes)
        sum += uchar(b);
    if ((sum & 0xFF) != 0xFF)
        return QStringLiteral("checksum error");

    const QByteArray data = bytes.sliced(1 + addr, int(count) - addr - 1);
    switch (line[1]) {
    case '0':
        FHeaders.append(HeaderText(data));
        break;
    case '1': case '2': case '3':
        for (char b : data)
            FDataSum = AddWord(FDataSum, uchar(b));
        break;
    default:
        break;
    }
    FLines.append(line);
    return {};
}
