#pragma once
#include "KivObj/TPropBase.h"

// A group row: its box shows a plus sign while closed and a minus sign while open.
class TPropParent : public TPropBase {
public:
    TPropParent() : TPropBase(pkGroup) {}
    ~TPropParent() override;
    quint8 Open = 0;
};
