/*
 * Defines the picture row's destructor out of line, anchoring its virtual table.
 */
#include "KivObj/TPropComboBmp.h"

TPropComboBmp::~TPropComboBmp() = default;
