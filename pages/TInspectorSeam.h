#pragma once
#include <functional>

class THmPage;
class TKivObj;

// Where page editing meets the Object Inspector. The inspector decides for itself whether
// it is shown and which object it shows; until it exists the steps do nothing.
namespace InspectorSeam {

enum TStep {
    CommitEdit,    // a pending inline edit of obj is committed before the page moves on
    ShowObj,       // obj became the one selected object
    Reload,        // obj changed: its rows are filled again
    AlignRefresh,  // objects were aligned: shown if hidden, and refreshed
    Released,      // the page frees its objects (closed, undone, deactivated): none may be shown
};

using THook = std::function<void(TStep step, THmPage& page, TKivObj* obj)>;
void SetHook(THook hook);
void Run(TStep step, THmPage& page, TKivObj* obj);

}
