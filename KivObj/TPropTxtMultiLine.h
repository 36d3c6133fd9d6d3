#pragma once
#include "KivObj/TPropBase.h"

// A multi-line text row, shown with two arrow buttons.
class TPropTxtMultiLine : public TPropBase {
public:
    TPropTxtMultiLine() : TPropBase(pkTxtMultiLine) {}
    ~TPropTxtMultiLine() override;
    quint8 UpPressed = 0;  // the arrow held down: 1 up, 0 down
};
