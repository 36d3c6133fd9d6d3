/*
 * Reads and writes the nine-byte device block; both methods must keep the same field order. Flags
 * become 0 or 1 on reading, so other nibble values are not written back.
 */
#include "devices/TDevRefBlock.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

TDevRefBlock TDevRefBlock::Read(TByteReader& r)
{
    TDevRefBlock b;
    b.Addr = r.S32BE();
    const quint8 flags = r.U8();
    b.Name = (flags & 0x0F) ? 1 : 0;
    b.Mem = (flags & 0xF0) ? 1 : 0;
    b.Station = r.U8();
    b.Port = r.U8();
    b.Link = r.U8();
    b.Bit = r.U8();
    return b;
}

void TDevRefBlock::Write(TByteWriter& w) const
{
    w.S32BE(Addr);
    w.U8(quint8((Mem ? 0x10 : 0) | (Name ? 0x01 : 0)));
    w.U8(Station);
    w.U8(Port);
    w.U8(Link);
    w.U8(Bit);
}
