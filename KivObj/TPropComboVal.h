#pragma once
#include "KivObj/TPropBase.h"

// A row choosing one of a run of numbers: the shown value is the index plus the offset.
class TPropComboVal : public TPropBase {
public:
    TPropComboVal() : TPropBase(pkComboVal) {}
    ~TPropComboVal() override;
    qint32 ItemIndex = 0;
    qint32 ValOffset = 0;
};
