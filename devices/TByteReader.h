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
    TByteReader(const void* data, qsizetype size);

    quint8 U8();
    quint16 U16BE();
    quint32 U32BE();
    qint16 S16BE() { return qint16(U16BE()); }
    qint32 S32BE() { return qint32(U32BE()); }
    quint16 U16LE();
    quint32 U32LE();
    // n bytes, or an empty array and the failure flag when fewer remain (or n < 0).
    QByteArray Bytes(qsizetype n);
    // Copies n bytes into dst; on failure dst is zero-filled.
    bool Bytes(void* dst, qsizetype n);
    bool Skip(qsizetype n);

    qsizetype Pos() const { return FPos; }
    qsizetype Size() const { return FSize; }
    qsizetype Remaining() const { return FSize - FPos; }
    bool AtEnd() const { return FPos >= FSize; }
    // Moves to an absolute position within 0..Size(); anything else fails and stays put.
    bool Seek(qsizetype pos);

    bool Ok() const { return !FFailed; }
    bool Failed() const { return FFailed; }
    // Lets a decoder mark a semantic error (bad count, bad tag) in the same flag.
    void Fail() { FFailed = true; }

private:
    bool Take(qsizetype n);  // true and advances when n bytes remain, else fails

    QByteArray FKeep;
    const uchar* FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FPos = 0;
    bool FFailed = false;
};
