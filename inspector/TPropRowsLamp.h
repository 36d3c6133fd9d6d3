#pragma once
#include "inspector/TPropTypeRows.h"

// The rows of the device lamp (3), the value-range lamp (4) and the static picture (5).
// Each returns false for an object of another type.
namespace LampRows {

using TPropTypeRows::TEnv;

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env);
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);

}
