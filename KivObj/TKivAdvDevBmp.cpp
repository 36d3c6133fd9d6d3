/*
 * Starts this lamp with cleared fields, its placeholder shown, and on and off bitmaps 0.
 */
#include "KivObj/TKivAdvDevBmp.h"

TKivAdvDevBmp::TKivAdvDevBmp()
{
    AdvParamLo = 0;
    AdvParamHi = 0;
    AdvMemFlag = 0;
    ShowPlaceholder();
    SetOnBmp(0);
    SetOffBmp(0);
}
