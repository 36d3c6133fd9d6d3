#pragma once
#include <QtGlobal>

// The parameter register through which the panel handles automatic page change and
// backlight control.
struct TParaDataRec {
    quint8 Station = 0;
    qint32 Addr = 0;
    quint8 Port = 0;
    quint8 NameFlag = 0;
    quint8 MemFlag = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;
    qint32 Value = 0;

    bool operator==(const TParaDataRec&) const = default;
};
