/*
 * Builds the older numeric display as type 2, with operations zeroed.
 */
#include "KivObj/TKivVal.h"

TKivVal::TKivVal() : TKivValBase(2)
{
    OpEntry.fill(OPStruct{0, 0, 0, 0, 0, 0});
    OpCode.fill(0);
    OpCount = 0;
}
