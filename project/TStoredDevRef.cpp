/*
 * Packs a device reference into nine stored bytes and back; both directions must keep the same
 * field order.
 */
#include "project/TStoredDevRef.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

void TStoredDevRef::Write(TByteWriter& w) const
{
    w.S32BE(Addr);
    // NameFlag must stay below 16, or it spills into MemFlag's nibble.
    w.U8(quint8(MemFlag * 16 + NameFlag));
    w.U8(Station);
    w.U8(Port);
    w.U8(Spare);
    w.U8(Bit);
}

TStoredDevRef TStoredDevRef::Read(TByteReader& r)
{
    TStoredDevRef d;
    d.Addr = r.S32BE();
    const quint8 flags = r.U8();
    d.NameFlag = (flags & 0x0F) != 0 ? 1 : 0;
    // A stored 0x20 gives MemFlag 1, so it is written back as 0x10.
    d.MemFlag = (flags >> 4) != 0 ? 1 : 0;
    d.Station = r.U8();
    d.Port = r.U8();
    d.Spare = r.U8();
    d.Bit = r.U8();
    return d;
}
