#pragma once
#include <QtGlobal>

// One fast block transfer between a controller device and the panel's own memory.
struct TBlkRWRec {
    qint32 Addr = 0;        // controller start address
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Station = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;
    quint8 Port = 0;
    qint32 PanelAddr = 0;   // panel start address, -1 none
    quint8 LenCode = 0;     // 8 + index of the chosen length

    bool operator==(const TBlkRWRec&) const = default;
};
