#include "devices/TByteWriter.h"

void TByteWriter::U16BE(quint16 v)
{
    const char b[2] = {char(v >> 8), char(v)};  // high byte first
    FBuf->append(b, 2);
}

void TByteWriter::U32BE(quint32 v)
{
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    FBuf->append(b, 4);
}

void TByteWriter::U16LE(quint16 v)
{
    const char b[2] = {char(v), char(v >> 8)};  // low byte first
    FBuf->append(b, 2);
}

void TByteWriter::U32LE(quint32 v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    FBuf->append(b, 4);
}

void TByteWriter::Bytes(const void* data, qsizetype n)
{
    if (data && n > 0)
        FBuf->append(static_cast<const char*>(data), n);
}

void TByteWriter::Fill(quint8 v, qsizetype n)
{
    if (n > 0)
        FBuf->append(n, char(v));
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
