/*
 * Converts the nine-byte device reference to and from its stored form. Read and Write must keep
 * the same field order. The caller checks the reader: with fewer than four bytes left Addr becomes
 * 0, not the -1 that means none.
 */
#include "devices/TDevRef.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"

TDevRef TDevRef::Read(TByteReader& r)
{
    TDevRef d;
    d.Addr = r.S32BE();
    const quint8 flags = r.U8();
    d.NameFlag = (flags & 0x0F) != 0 ? 1 : 0;
    d.MemFlag = (flags & 0xF0) != 0 ? 1 : 0;
    d.Station = r.U8();
    d.Port = r.U8();
    d.Link = r.U8();
    d.Bit = r.U8();
    return d;
}

// With MemFlag 2 and NameFlag 1, FlagBits gives 0x11 and FlagsAsHeld gives 0x21.
quint8 TDevRef::FlagByte(TFlagForm form) const
{
    if (form == FlagBits)
        return quint8((MemFlag ? 0x10 : 0) | (NameFlag ? 0x01 : 0));
    return quint8(MemFlag * 16 + NameFlag);
}

void TDevRef::Write(TByteWriter& w, TFlagForm form) const
{
    // In one step: records hold a device or three each.
    char* d = w.Room(Size);
    const quint32 addr = quint32(Addr);
    d[0] = char(addr >> 24);  // high byte first
    d[1] = char(addr >> 16);
    d[2] = char(addr >> 8);
    d[3] = char(addr);
    d[4] = char(FlagByte(form));
    d[5] = char(Station);
    d[6] = char(Port);
    d[7] = char(Link);
    d[8] = char(Bit);
}
