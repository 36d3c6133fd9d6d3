#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"

class TDevRefLogic;
class TDlgContext;
class TProgBar;

// The bar graph dialog's logic: the word device, its value type and length, the limits of
// the bar's range and the direction it grows in.
class TProgBarSetLogic final {
public:
    TProgBarSetLogic(TDlgContext& ctx, TProgBar& obj);

    TCtlState DevRefTxt, RefBtn, ValType_Box, ValLen_Box, Pos_Box, Max_Txt, Min_Txt;
    TCtlList Controls();

    TAddrComp Comp;

    void FormShow();
    // A new value type or length: the limits become its whole range.
    void ValType_BoxChange();
    void DevRefTxtChange();
    TDlgMsg ValStOKClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);

private:
    int Len() const { return ValLen_Box.Index == 1 ? 1 : 0; }
    TDlgContext& FCtx;
    TProgBar& FObj;
};
