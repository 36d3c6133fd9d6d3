/*
 * Adds only a constructor handing fixed values to the button base, whose behaviour it inherits
 * unchanged.
 */
#include "KivObj/TKivParamSet.h"

TKivParamSet::TKivParamSet() : TKivBtnBase(24, 20, 10) {}
