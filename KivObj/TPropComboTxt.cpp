/*
 * Keeps the text-choice row's virtual table in one object file.
 */
#include "KivObj/TPropComboTxt.h"

TPropComboTxt::~TPropComboTxt() = default;
