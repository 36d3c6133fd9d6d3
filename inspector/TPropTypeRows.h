#pragma once
#include "inspector/TPropFill.h"

#include <functional>

class TDeviceInfo;
class THmPage;
class TKivObj;
class TPageData;
class TPageHost;
class TPropBase;
class TPropGrid;

// Each object type's rows: filling them from the object and applying them back. The rows
// are taken by position; the loader has checked their kinds against the type's.
namespace TPropTypeRows {

// What the rows read of the project and the page.
struct TEnv {
    TPageHost* Host = nullptr;  // none in tests of the rows alone
    THmPage* Page = nullptr;
    PropFill::TMsgFn Msg;
    int PanelModel = 0;         // whole; some rules read the low four bits
    int PlcType = 0;
    quint8 DefPlcPort = 0;
    quint8 DefPlcStation = 1;
    bool EnableUD = false;      // the up and down keys may serve objects
    TDeviceInfo* Dev = nullptr; // none: addresses are neither checked nor formatted
    TPageData* Keys = nullptr;  // the page whose function-key tables objects book keys in
    int PageCount = 0;
    std::function<bool(int)> UserLevelHeld;  // one of the user passwords grants the level

    int Model() const { return PanelModel & 0x0F; }
};

// The environment of a page's rows: the project through the host (the current host when
// none is given), the key tables of the page, the device model of the open project.
TEnv MakeEnv(TPageHost* host, THmPage* page, PropFill::TMsgFn msg);

// formatChanged: a value type or length was just chosen on this object's rows.
void Fill(TPropGrid& grid, TKivObj& obj, PropFill::TPageSize page, const TEnv& env, bool formatChanged);
void Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env);
// Why a text typed into row is refused, in the words the object's dialog uses for the
// same value; empty when the row takes it.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TEnv& env);

}
