/*
 * Builds a type 22 value object, then runs OPStructInit on it.
 */
#include "KivObj/TKivOPVal.h"

TKivOPVal::TKivOPVal() : TKivValBase(22)
{
    OPStructInit();
}
