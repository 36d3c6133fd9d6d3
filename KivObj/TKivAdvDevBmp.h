#pragma once
#include "KivObj/TKivDevBmp.h"

// Device lamp of type 21, known only to stored records: two parameters nobody here reads
// and a memory flag of its own in place of RdMemFlag.
class TKivAdvDevBmp : public TKivDevBmp {
public:
    TKivAdvDevBmp();

    quint8 AdvParamLo = 0;  // low four bits of its parameter byte
    quint8 AdvParamHi = 0;  // high four bits, left in place
    quint8 AdvMemFlag = 0;
};
