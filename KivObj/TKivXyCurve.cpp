/*
 * Sets up a trend curve as type 15, ranging 0 to 1000.
 */
#include "KivObj/TKivXyCurve.h"

TKivXyCurve::TKivXyCurve()
{
    SetObjType(15);
    HMin = 0;
    HMax = 1000;
    RdNameFlag = 1;
    XyMemFlag = 0;
}
