#pragma once
#include <QtGlobal>

class TByteReader;
class TByteWriter;

// The nine bytes that name a device in every stored record: address (big-endian, -1 none),
// panel-memory flag x 16 + device-name flag, station, port, spare, bit number.
struct TStoredDevRef {
    qint32 Addr = -1;
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Station = 0;
    quint8 Port = 0;
    quint8 Spare = 0;
    quint8 Bit = 0;

    static constexpr int Size = 9;

    void Write(TByteWriter& w) const;
    // Either flag reads as 1 when its nibble is not 0.
    static TStoredDevRef Read(TByteReader& r);

    // The records that keep a device under the plain field names.
    template <class R>
    static TStoredDevRef Of(const R& rec)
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
        rec.Spare = Spare;
        rec.Bit = Bit;
    }
};
