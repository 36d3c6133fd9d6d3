#include "KivObj/TPropBase.h"

TPropBase::~TPropBase() = default;
