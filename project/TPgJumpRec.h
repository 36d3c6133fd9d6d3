#pragma once
#include <QtGlobal>

// One page-change condition: a bit state or a compared value of a device changes the
// panel to the target page.
struct TPgJumpRec {
    quint8 Station = 0;
    quint8 ValType = 0;
    quint8 Kind = 0;        // 0 bit, 16 value, 32 least significant bit
    qint32 Addr = 0;
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;
    quint8 Port = 0;
    quint8 ValLen = 0;
    qint32 CmpVal = 0;
    quint8 OnOff = 0;       // bit condition: 1 device ON, 0 OFF
    qint32 TargetPg = 0;
    quint8 CmpOp = 0;       // 0 "=", 1 ">", 2 "<", 3 ">=", 4 "<=", 5 "!="

    bool operator==(const TPgJumpRec&) const = default;
};
