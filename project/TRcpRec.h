#pragma once
#include <QtGlobal>

// The recipe settings: the recipe pointer register and the size of the recipe table.
struct TRcpRec {
    quint8 Station = 0;
    qint32 Addr = 0;
    quint8 NameFlag = 0;
    quint8 Bit = 0;
    quint8 Spare = 0;
    quint8 Port = 0;
    quint8 MemFlag = 0;
    qint32 WordsPerRcp = 0;     // 0: recipes off
    qint32 RcpCount = 0;

    bool operator==(const TRcpRec&) const = default;
};
