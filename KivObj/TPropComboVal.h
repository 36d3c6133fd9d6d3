#pragma once
#include "KivObj/TPropBase.h"

#include <QStringList>

// A row choosing one of a run of numbers: the shown value is the index plus the offset.
class TPropComboVal : public TPropBase {
public:
    TPropComboVal() : TPropBase(pkComboVal) {}
    ~TPropComboVal() override;
    QStringList List;        // the choices while the list is open
    qint32 ValOffset = 0;    // the first number
    qint32 ChoiceCount = 0;
    qint32 ItemIndex = -1;
};
