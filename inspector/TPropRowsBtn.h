#pragma once
#include "inspector/TPropTypeRows.h"

#include <vector>

// The rows of the button (type 13, table "ObjBtn") and of the parameter write (type 24,
// table "ObjParamWrite"): one table serves every button kind; the fill hides what the
// kind does not use and the apply resets what a change of kind makes meaningless.
namespace PropRowsBtn {

// The rows after the position rows, the same in both tables.
std::vector<quint8> BtnKinds();

// False when the object is neither type.
bool Fill(TPropGrid& grid, TKivObj& obj, const TPropTypeRows::TEnv& env);
bool Apply(TPropGrid& grid, TKivObj& obj, const TPropTypeRows::TEnv& env);
// The button dialog's refusal of a text typed into a row; empty when it takes it.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TPropTypeRows::TEnv& env);

}
