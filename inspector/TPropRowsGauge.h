#pragma once
#include "inspector/TPropTypeRows.h"

// The rows of the scale (7), the bar graph (8) and the round meter (9).
// Each returns false for an object of another type.
namespace GaugeRows {

using TPropTypeRows::TEnv;

// formatChanged: a value type or length was just taken from its list; the bar graph and
// the meter then take the whole range of the new one.
bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env, bool formatChanged);
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);
// The refusal of a text typed into a limit row, in the words of the object's dialog, by
// the rule that dialog refuses with; empty when it takes it or the row has no such rule.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TPropTypeRows::TEnv& env);

}
