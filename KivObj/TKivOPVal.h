#pragma once
#include "KivObj/TKivValBase.h"

// Numeric display, type 22: the form pages hold while they are edited.
class TKivOPVal : public TKivValBase {
public:
    TKivOPVal();
};
