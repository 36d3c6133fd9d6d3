#pragma once
#include <QtGlobal>

class TByteReader;
class TByteWriter;

// The nine bytes with which every stored record names a controller device: signed address
// (big-endian, -1 none), a flag byte (high nibble panel-memory flag, low nibble device-name
// flag), station, port, a link byte whose meaning the record gives, and the bit number.
//
// Reading takes either nibble as set when it is not 0. Writing has two forms, each kept by
// the records that use it: object records write each flag as a bit (0x10, 0x01); the
// project-level and numeric records write the flags as held (MemFlag x 16 + NameFlag).
struct TDevRef {
    static constexpr int Size = 9;

    enum TFlagForm {
        FlagBits,     // any set flag is written 1
        FlagsAsHeld,  // the flag values go into their nibbles as they are
    };

    qint32 Addr = -1;
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Station = 0;
    quint8 Port = 0;
    quint8 Link = 0;
    quint8 Bit = 0;

    static TDevRef Read(TByteReader& r);
    void Write(TByteWriter& w, TFlagForm form) const;
    quint8 FlagByte(TFlagForm form) const;

    // The records that keep a device under the plain field names (the link byte as Spare).
    template <class R>
    static TDevRef Of(const R& rec)
    {
        return {rec.Addr, rec.NameFlag, rec.MemFlag, rec.Station, rec.Port, rec.Spare, rec.Bit};
    }
    template <class R>
    void To(R& rec) const
    {
        rec.Addr = Addr;
        rec.NameFlag = NameFlag;
        rec.MemFlag = MemFlag;
        rec.Station = Station;
        rec.Port = Port;
        rec.Spare = Link;
        rec.Bit = Bit;
    }
};
