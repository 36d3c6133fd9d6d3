#pragma once
#include "inspector/TPropTypeRows.h"

// The rows of the trend curve (14), the X-Y curve (15) and the clock (16).
// Each returns false for an object of another type.
namespace CurveRows {

using TPropTypeRows::TEnv;

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env);
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);
// The curve dialog's refusal of a text typed into an axis limit row, the field named by its
// row; empty when it takes it.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TEnv& env);

}
