#pragma once
#include "KivObj/TPropBase.h"

#include <QStringList>

// A row choosing one text of a list, shown with a drop-down button.
class TPropComboTxt : public TPropBase {
public:
    TPropComboTxt() : TPropBase(pkComboTxt) {}
    ~TPropComboTxt() override;
    QStringList List;
    qint32 ItemIndex = -1;
    // The message number of the first choice when the choices come from the message table
    // (above 0); the grid then leaves the shown text to the inspector.
    qint32 MsgBase = 0;
    qint32 ChoiceCount = 0;
};
