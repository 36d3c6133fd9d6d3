#pragma once
#include "KivObj/TKivCurve.h"

// X-Y curve, type 15: a trend curve over a horizontal range as well. Its panel-memory flag
// is XyMemFlag, in place of RdMemFlag.
class TKivXyCurve : public TKivCurve {
public:
    TKivXyCurve();

    qint32 HMin = 0;
    qint32 HMax = 1000;
    quint8 XyMemFlag = 0;
};
