#pragma once
#include <QByteArray>
#include <QtGlobal>

// Reads fixed-width fields from a byte buffer without ever leaving it. A read past the
// end returns 0 (or nothing) and sets a sticky failure flag, so a decoder reads a whole
// record and checks Ok() once. Panel records are big-endian; the LE reads serve the few
// little-endian fields (file headers, length prefixes).
class TByteReader final {
public:
    // Shares the array (implicitly shared, so the bytes stay alive with the reader).
    explicit TByteReader(const QByteArray& buf, qsizetype pos = 0);
    // Reads size bytes at data; the caller keeps them alive while reading.
    TByteReader(const void* data, qsizetype size)
        : FData(static_cast<const uchar*>(data)), FSize(data && size > 0 ? size : 0)
    {
    }

    // In-range reads are inline: a record reader makes a dozen of them per object.
    quint8 U8() { return Take(1) ? FData[FPos - 1] : 0; }
    quint16 U16BE()
    {
        if (!Take(2))
            return 0;
        const uchar* p = FData + FPos - 2;
        return quint16(p[0] << 8 | p[1]);  // high byte first
    }
    quint32 U32BE()
    {
        if (!Take(4))
            return 0;
        const uchar* p = FData + FPos - 4;
        return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
    }
    qint16 S16BE() { return qint16(U16BE()); }
    qint32 S32BE() { return qint32(U32BE()); }
    quint16 U16LE();
    quint32 U32LE();
    // n bytes, or an empty array and the failure flag when fewer remain (or n < 0).
    QByteArray Bytes(qsizetype n);
    // Copies n bytes into dst; on failure dst is zero-filled.
    bool Bytes(void* dst, qsizetype n);
    bool Skip(qsizetype n) { return Take(n); }

    qsizetype Pos() const { return FPos; }
    qsizetype Size() const { return FSize; }
    qsizetype Remaining() const { return FSize - FPos; }
    bool AtEnd() const { return FPos >= FSize; }
    // Moves to an absolute position within 0..Size(); anything else fails and stays put.
    bool Seek(qsizetype pos)
    {
        if (pos < 0 || pos > FSize) {
            FFailed = true;
            return false;
        }
        FPos = pos;
        return true;
    }

    bool Ok() const { return !FFailed; }
    bool Failed() const { return FFailed; }
    // Lets a decoder mark a semantic error (bad count, bad tag) in the same flag.
    void Fail() { FFailed = true; }

private:
    // True and advances when n bytes remain, else fails.
    bool Take(qsizetype n)
    {
        if (n < 0 || n > FSize - FPos) {
            FFailed = true;
            return false;
        }
        FPos += n;
        return true;
    }

    QByteArray FKeep;
    const uchar* FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FPos = 0;
    bool FFailed = false;
};
