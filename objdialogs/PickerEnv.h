#pragma once
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"

// The address picker's view of the project, taken from a dialog's context.
inline TDevRefLogic::TEnv PickerEnv(const TDlgContext& ctx)
{
    return {&ctx.Dev(), ctx.PanelModel(), ctx.PlcType(), [&ctx](int n) { return ctx.Msg(n); }};
}
