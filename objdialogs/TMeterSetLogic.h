#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "pickers/DlgNames.h"

class TDevRefLogic;
class TDlgContext;
class TKivObj;

// The meter fields the dialog edits, under its names, for the round and the square meter.
struct TMeterFields {
    TDevFields Dev;
    quint8& ValType;
    quint32& MaxVal;
    quint32& MinVal;
    quint8& MainScale;
    quint8& SubScale;
    quint8& IntDigits;
    quint8& DecDigits;
    quint8& MeterStyle;
};

// The meter dialog's logic (types 9 and 10): the word device, value type, label digits,
// the range, main and sub-divisions, the dial angle of the round meter and the font.
class TMeterSetLogic final {
public:
    // obj must be a round or a square meter.
    TMeterSetLogic(TDlgContext& ctx, TKivObj& obj);

    TCtlState DevRefTxt, RefBtn, StyleGp, ValType_Box, Int_Box, Dec_Box, Dec_Lab, Max_Txt, Min_Txt;
    TCtlState MainS_Txt, SubS_Txt, Font_Box;
    TCtlList Controls();

    TAddrComp Comp;

    void FormShow();
    void ValType_BoxChange();
    void DevRefTxtChange();
    TDlgMsg OkBtnClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);

    static TMeterFields Fields(TKivObj& obj);

private:
    TDlgContext& FCtx;
    TKivObj& FObj;
    TMeterFields F;
};
