#include "flash/TSRecFile.h"

#include "flash/FlashConv.h"
#include "platform/TUserFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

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

// Blanks before a line's end are no part of a record.
void TrimLineEnd(QByteArray& line)
{
    while (!line.isEmpty() && (line.back() == ' ' || line.back() == '\t'))
        line.chop(1);
}

// The lines of a file, split at LF, CR or CR LF alike, read a block at a time. A line
// longer than the limit ends one byte past it, so the caller can tell and refuse it: the
// rest of it is never read (a device of endless zeros has no line end). No more than
// maxBytes of the file are read.
class TLineReader {
public:
    TLineReader(QFile& file, int limit, qint64 maxBytes) : FFile(file), FLimit(limit), FLeft(maxBytes) {}

    // The next line without its end; false at the file's end.
    bool Next(QByteArray& line)
    {
        line.clear();
        for (;;) {
            if (FPos >= FBuf.size() && !Fill())
                return !line.isEmpty();
            const char* begin = FBuf.constData() + FPos;
            const char* end = FBuf.constData() + FBuf.size();
            const char* stop = begin;
            while (stop != end && *stop != '\n' && *stop != '\r')
                ++stop;
            const qsizetype taken = std::min<qsizetype>(stop - begin, FLimit + 1 - line.size());
            line.append(begin, taken);
            FPos += taken;
            if (line.size() > FLimit)
                return true;
            if (stop == end)
                continue;
            const bool cr = *stop == '\r';
            ++FPos;
            // CR LF is one line end, even when the two arrive in different blocks.
            if (cr && (FPos < FBuf.size() || Fill()) && FBuf[FPos] == '\n')
                ++FPos;
            return true;
        }
    }
    // No byte follows the line just read.
    bool AtEnd() { return FPos >= FBuf.size() && !Fill(); }
    // The file went on past maxBytes.
    bool TooLong() const { return FTooLong; }
    // The digest of every byte read so far.
    QByteArray Digest() const { return FHash.result(); }

private:
    bool Fill()
    {
        FPos = 0;
        if (FLeft <= 0) {
            // One byte more tells a file of exactly maxBytes from a longer one.
            FTooLong = FTooLong || !FFile.read(1).isEmpty();
            FBuf.clear();
            return false;
        }
        FBuf = FFile.read(std::min(BlockSize, FLeft));
        FLeft -= FBuf.size();
        FHash.addData(FBuf);
        return !FBuf.isEmpty();
    }

    static constexpr qint64 BlockSize = 64 * 1024;
    QFile& FFile;
    const int FLimit;
    qint64 FLeft;
    bool FTooLong = false;
    QByteArray FBuf;
    qsizetype FPos = 0;
    QCryptographicHash FHash{QCryptographicHash::Sha256};
};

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
    // Nothing but a plain file of a size an image can have: a pipe or a device never blocks
    // the window.
    QFile file;
    if (!TUserFile::Open(file, path, MaxFileBytes)) {
        error = TUserFile::Refusal(path, TUserFile::LastError(), MaxFileBytes);
        if (TUserFile::LastError() == TUserFile::TooLarge)
            error += QStringLiteral(" It is %1 bytes.").arg(QFileInfo(path).size());
        return std::nullopt;
    }
    TSRecFile rec;
    TLineReader reader(file, MaxLineLen + MaxTrailing, MaxFileBytes);
    int lineNo = 0;
    int blankNo = 0;    // the first of the blank lines read since the last record
    int recordNo = 0;   // the line of the last record
    int endNo = 0;      // the line of the termination record
    // A file that grew past the bound while it was read is cut there: its last line is no
    // damage of the file but its size.
    auto tooLarge = [&] {
        error = TUserFile::Refusal(path, TUserFile::TooLarge, MaxFileBytes)
                + QStringLiteral(" It is %1 bytes now.").arg(file.size());
        return std::nullopt;
    };
    auto bad = [&](int no, const QString& reason) -> std::optional<TSRecFile> {
        if (reader.TooLong())
            return tooLarge();
        error = QStringLiteral("Bad S-record file %1, line %2: %3").arg(path, QString::number(no), reason);
        return std::nullopt;
    };
    QByteArray line;
    while (reader.Next(line)) {
        ++lineNo;
        if (line.size() > MaxLineLen + MaxTrailing)
            return bad(lineNo, QStringLiteral("line too long"));
        TrimLineEnd(line);
        // Editors of old systems end a file with the end-of-file byte 0x1A.
        if (line.endsWith('\x1A') && reader.AtEnd()) {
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
        // The boot loader ends the update at the first termination record: a record
        // after it would never be sent (two images joined into one file).
        if (endNo != 0)
            return bad(lineNo, QStringLiteral("record after the termination record of line %1").arg(endNo));
        const QString reason = rec.AddLine(line);
        if (!reason.isEmpty())
            return bad(lineNo, reason);
        recordNo = lineNo;
        if (IsTermination(line))
            endNo = lineNo;
    }
    if (reader.TooLong())
        return tooLarge();
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Cannot read file %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (rec.FLines.isEmpty()) {
        error = QStringLiteral("Bad S-record file %1: it holds no records").arg(path);
        return std::nullopt;
    }
    // Without one the boot loader never reports the end of the update.
    if (endNo == 0)
        return bad(recordNo, QStringLiteral("the file ends without a termination record (S7, S8 or S9)"));
    rec.FDigest = reader.Digest();
    return rec;
}

bool TSRecFile::IsTermination(QByteArrayView line)
{
    return line.size() >= 2 && line[0] == 'S' && line[1] >= '7' && line[1] <= '9';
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
