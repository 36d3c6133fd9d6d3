/*
 * Forwards editing steps to one program-wide hook, created on first use and replaceable through
 * SetHook.
 */
#include "pages/TInspectorSeam.h"

namespace InspectorSeam {
namespace {
THook& Hook()
{
    static THook hook;
    return hook;
}
}

void SetHook(THook hook)
{
    Hook() = std::move(hook);
}

void Run(TStep step, THmPage& page, TKivObj* obj)
{
    if (Hook())
        Hook()(step, page, obj);
}

}
