#pragma once
#include "KivObj/TPropBase.h"

// A number row with limits, shown with two arrow buttons. The value is kept inside the
// limits: setting clamps, and reading clamps again and keeps the result, so moved limits
// move the value. The maximum is tested first, so limits that cross give the maximum.
class TPropVal : public TPropBase {
public:
    TPropVal() : TPropBase(pkVal) {}
    ~TPropVal() override;
    qint32 Max = 0;
    qint32 Min = 0;
    mutable qint32 Value = 0;
    quint8 UpPressed = 1;  // the arrow pressed last: 1 up, 0 down

    qint32 GetMax() const { return Max; }
    void SetMax(qint32 v) { Max = v; }
    void SetMin(qint32 v) { Min = v; }
    qint32 GetValue() const
    {
        Value = Clamp(Value);
        return Value;
    }
    void SetValue(qint32 v) { Value = Clamp(v); }

private:
    qint32 Clamp(qint32 v) const { return v > Max ? Max : v < Min ? Min : v; }
};
