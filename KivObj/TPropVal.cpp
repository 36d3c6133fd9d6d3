/*
 * Gives the limited number row its destructor, with nothing to release.
 */
#include "KivObj/TPropVal.h"

TPropVal::~TPropVal() = default;
