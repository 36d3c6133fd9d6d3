#pragma once
#include <QtGlobal>

// One write device: where the panel writes its clock data or its page number.
struct TPlcValSetRec {
    quint8 Station = 0;
    qint32 Addr = 0;
    quint8 Port = 0;
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;

    bool operator==(const TPlcValSetRec&) const = default;
};
