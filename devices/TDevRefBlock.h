#pragma once
#include <QtGlobal>

class TByteReader;
class TByteWriter;

// The nine bytes with which an object record names a controller device: signed address
// (-1 none), a flag byte (high nibble internal flag, low nibble device-name flag), station,
// port, a link byte whose meaning the record gives, and the bit number.
struct TDevRefBlock {
    static constexpr int Size = 9;

    qint32 Addr = -1;
    quint8 Name = 0;     // 0 or 1
    quint8 Mem = 0;      // 0 or 1
    quint8 Station = 0;
    quint8 Port = 0;
    quint8 Link = 0;
    quint8 Bit = 0;

    // Either nibble counts as set when it is not 0.
    static TDevRefBlock Read(TByteReader& r);
    void Write(TByteWriter& w) const;
};
