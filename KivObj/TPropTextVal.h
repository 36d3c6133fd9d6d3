#pragma once
#include "KivObj/TPropBase.h"

// A number edited as text in the object's value type (0 unsigned, 1 signed, 2 hex, 3 BCD;
// 4 and 7 count as signed) and length (0: 16 bits, 1: 32 bits). Setting clamps in the
// value's own terms: signed 16-bit, signed 32-bit or unsigned 32-bit comparisons.
class TPropTextVal : public TPropBase {
public:
    TPropTextVal() : TPropBase(pkTextVal) {}
    ~TPropTextVal() override;
    qint32 Value = 0;
    qint32 ValType = 0;
    qint32 ValLen = 0;
    qint32 Max = 0;
    qint32 Min = 0;

    qint32 GetValue() const { return Value; }
    void SetValue(qint32 v);
};
