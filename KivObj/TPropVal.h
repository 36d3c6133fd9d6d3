#pragma once
#include "KivObj/TPropBase.h"

// A number row, shown with two arrow buttons.
class TPropVal : public TPropBase {
public:
    TPropVal() : TPropBase(pkVal) {}
    ~TPropVal() override;
    qint32 Value = 0;
    quint8 UpPressed = 0;  // the arrow held down: 1 up, 0 down
    virtual qint32 GetValue() const { return Value; }
};
