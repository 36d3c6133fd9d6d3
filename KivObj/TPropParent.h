#pragma once
#include "KivObj/TPropBase.h"

// A group row: its box shows a plus sign while closed and a minus sign while open.
class TPropParent : public TPropBase {
public:
    TPropParent() : TPropBase(pkGroup) {}
    ~TPropParent() override;
    qint32 ChildCount = 0;  // set on the position group only
    quint8 Open = 0;
    void SetExpand(quint8 open) { Open = open; }
};
