/*
 * Holds the reader's little-endian numbers and byte runs. Take moves FPos past a field before its
 * bytes are fetched, so they are picked up behind the new position.
 */
#include "devices/TByteReader.h"

#include <cstring>

TByteReader::TByteReader(const QByteArray& buf, qsizetype pos)
    : FKeep(buf), FData(reinterpret_cast<const uchar*>(FKeep.constData())), FSize(FKeep.size())
{
    if (!Seek(pos))
        FFailed = true;
}

quint16 TByteReader::U16LE()
{
    if (!Take(2))
        return 0;
    const uchar* p = FData + FPos - 2;
    return quint16(p[1] << 8 | p[0]);  // low byte first
}

quint32 TByteReader::U32LE()
{
    if (!Take(4))
        return 0;
    const uchar* p = FData + FPos - 4;
    return quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0];
}

QByteArray TByteReader::Bytes(qsizetype n)
{
    if (!Take(n))
        return {};
    return QByteArray(reinterpret_cast<const char*>(FData + FPos - n), n);
}

bool TByteReader::Bytes(void* dst, qsizetype n)
{
    // A count of 0 succeeds even with a null dst. A negative one stops here, before it could
    // become a huge size for memset.
    if (n <= 0)
        return n == 0 ? true : (FFailed = true, false);
    if (!dst || !Take(n)) {
        FFailed = true;
        if (dst)
            std::memset(dst, 0, size_t(n));
        return false;
    }
    std::memcpy(dst, FData + FPos - n, size_t(n));
    return true;
}

