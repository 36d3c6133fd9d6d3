#pragma once
#include "KivObj/TKivValBase.h"

// Numeric display in its older form, type 2: still made for stored type 2 records off
// screen. Its operation list starts all zero.
class TKivVal : public TKivValBase {
public:
    TKivVal();
};
