#pragma once
#include "inspector/TPropTypeRows.h"

// The rows of the trend curve (14), the X-Y curve (15) and the clock (16).
// Each returns false for an object of another type.
namespace CurveRows {

using TPropTypeRows::TEnv;

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env);
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);

}
