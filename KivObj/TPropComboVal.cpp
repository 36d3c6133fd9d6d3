/*
 * Gives the number-choice row's virtual table a single home here.
 */
#include "KivObj/TPropComboVal.h"

TPropComboVal::~TPropComboVal() = default;
