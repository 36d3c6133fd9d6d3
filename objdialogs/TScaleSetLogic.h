#pragma once
#include "appui/TCtlState.h"

class TDlgContext;
class TScale;

// The scale dialog's logic: side and direction, main and sub-divisions, the signed range
// and its length, the panel font of the numbers.
class TScaleSetLogic final {
public:
    TScaleSetLogic(TDlgContext& ctx, TScale& obj);

    TCtlState Dir_Box, Side_Box, Main_Txt, Sub_Txt, ValLen_Box, Max_Txt, Min_Txt, Font_Box;
    TCtlList Controls();

    void FormShow();
    TDlgMsg OkBtnClick();

private:
    TDlgContext& FCtx;
    TScale& FObj;
};
