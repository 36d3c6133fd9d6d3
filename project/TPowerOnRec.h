#pragma once
#include <QtGlobal>

// The power-on macro setting: the device set when the panel starts.
struct TPowerOnRec {
    quint8 Station = 0;
    qint32 Addr = 0;
    quint8 NameFlag = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;
    quint8 Port = 0;
    quint8 MemFlag = 0;
    quint8 ValType = 0;
    quint8 ValKind = 0;     // 0 bit, 16 word value, 32 least significant bit
    quint8 ValLen = 0;
    quint8 Interval = 0;    // 0 500 ms, 1 1000 ms, 2 1500 ms, 3 2000 ms
    qint32 Value = 0;
    quint8 OnOff = 0;

    bool operator==(const TPowerOnRec&) const = default;
};
