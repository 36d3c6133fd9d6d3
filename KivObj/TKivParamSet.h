#pragma once
#include "KivObj/TKivBtnBase.h"

// Parameter write, type 24: a button without the drive parameter link and with a smaller
// default size.
class TKivParamSet : public TKivBtnBase {
public:
    TKivParamSet();
};
