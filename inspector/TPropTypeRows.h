#pragma once
#include "inspector/TPropFill.h"

class THmPage;
class TKivObj;
class TPageHost;
class TPropGrid;

// Each object type's rows: filling them from the object and applying them back. The rows
// are taken by position; the loader has checked their kinds against the type's.
namespace TPropTypeRows {

struct TEnv {
    TPageHost* Host = nullptr;  // none in tests of the rows alone
    THmPage* Page = nullptr;
    PropFill::TMsgFn Msg;
};

// formatChanged: a value type or length was just chosen on this object's rows.
void Fill(TPropGrid& grid, TKivObj& obj, PropFill::TPageSize page, const TEnv& env, bool formatChanged);
void Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);

}
