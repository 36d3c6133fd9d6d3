/*
 * Gives the row its destructor; the text lines are left alone.
 */
#include "KivObj/TPropTxtMultiLine.h"

TPropTxtMultiLine::~TPropTxtMultiLine() = default;
