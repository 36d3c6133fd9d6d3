#pragma once
#include <QtGlobal>

// One system response (buzzer or lamp): the device condition that triggers it.
struct TSysRespRec {
    qint32 Addr = 0;
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Station = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;
    quint8 Port = 0;
    quint8 ValType = 0;
    quint8 CmpByte = 0;     // 0 bit; 16 + value length; 32 + value length
    quint8 OpByte = 0;      // comparison operator, or for a bit the state (1 ON, 0 OFF)
    qint32 CmpVal = 0;

    bool operator==(const TSysRespRec&) const = default;
};
