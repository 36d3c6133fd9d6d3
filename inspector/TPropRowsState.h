#pragma once
#include "inspector/TPropTypeRows.h"

// The rows of the lamp (18), the animated picture (6) and the message (12).
// Each returns false for an object of another type.
namespace StateRows {

using TPropTypeRows::TEnv;

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env);
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);

}
