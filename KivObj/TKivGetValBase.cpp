/*
 * Builds a 48 x 16 input, setting the type before FontSet, which checks it.
 */
#include "KivObj/TKivGetValBase.h"

TKivGetValBase::TKivGetValBase(TKivObjType type)
{
    ObjBmp.SetSize(48, 16);
    SetObjType(type);
    SetWidth(int(48 * ObjSize));
    SetHeight(int(16 * ObjSize));
    FontSet(0);
    BmpFollowSize = true;
}
