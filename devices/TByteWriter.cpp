#include "devices/TByteWriter.h"

#include <cstring>

char* TByteWriter::Grow(qsizetype n)
{
    // Resize grows the array in steps as append does, but without the general insert an
    // append of a few bytes goes through.
    const qsizetype at = FBuf->size();
    FBuf->resize(at + n);
    return FBuf->data() + at;
}

void TByteWriter::U16LE(quint16 v)
{
    char* d = Room(2);  // low byte first
    d[0] = char(v);
    d[1] = char(v >> 8);
}

void TByteWriter::U32LE(quint32 v)
{
    char* d = Room(4);
    for (int i = 0; i < 4; ++i)
        d[i] = char(v >> (8 * i));
}

void TByteWriter::Bytes(const void* data, qsizetype n)
{
    if (!data || n <= 0)
        return;
    const char* from = static_cast<const char*>(data);
    // Bytes of the array itself may move when it grows: the general append copes with that.
    const char* own = FBuf->constData();
    if (from >= own && from < own + FBuf->size()) {
        FBuf->append(from, n);
        return;
    }
    std::memcpy(Room(n), from, size_t(n));
}

void TByteWriter::Fill(quint8 v, qsizetype n)
{
    if (n > 0)
        std::memset(Room(n), v, size_t(n));
}

bool TByteWriter::PatchU8(qsizetype pos, quint8 v)
{
    if (!Fits(pos, 1))
        return false;
    (*FBuf)[pos] = char(v);
    return true;
}

bool TByteWriter::PatchU16BE(qsizetype pos, quint16 v)
{
    if (!Fits(pos, 2))
        return false;
    (*FBuf)[pos] = char(v >> 8);
    (*FBuf)[pos + 1] = char(v);
    return true;
}

bool TByteWriter::PatchU32BE(qsizetype pos, quint32 v)
{
    if (!Fits(pos, 4))
        return false;
    for (int i = 0; i < 4; ++i)
        (*FBuf)[pos + i] = char(v >> (24 - 8 * i));
    return true;
}
