/*
 * Builds the button as type 13 with a 20 x 12 starting bitmap.
 */
#include "KivObj/TKivBtn.h"

TKivBtn::TKivBtn() : TKivBtnBase(13, 20, 12) {}
