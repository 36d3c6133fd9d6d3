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

quint8 TDevRef::FlagByte(TFlagForm form) const
{
    if (form == FlagBits)
        return quint8((MemFlag ? 0x10 : 0) | (NameFlag ? 0x01 : 0));
    return quint8(MemFlag * 16 + NameFlag);
}

void TDevRef::Write(TByteWriter& w, TFlagForm form) const
{
    w.S32BE(Addr);
    w.U8(FlagByte(form));
    w.U8(Station);
    w.U8(Port);
    w.U8(Link);
    w.U8(Bit);
}
