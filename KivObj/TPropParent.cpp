/*
 * Gives the group row its destructor, which does no extra work.
 */
#include "KivObj/TPropParent.h"

TPropParent::~TPropParent() = default;
