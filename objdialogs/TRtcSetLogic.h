#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"

class TDevRefLogic;
class TDlgContext;
class TRtc;

// The clock dialog's logic: where the time comes from (the panel's clock, written to a
// device or not, or a controller device), what is shown, frame, position and font. The
// choices offered follow whether the panel model has a clock and the model number.
class TRtcSetLogic final {
public:
    TRtcSetLogic(TDlgContext& ctx, TRtc& obj);

    TCtlState DevRefTxt, BtnRef, Dev_Lab, ChkBox_Writ, TimeRefGp, TimeTypeGp, Frame_Box, HPos_Box, Font_Box;
    TCtlList Controls();

    TAddrComp Comp;
    int ShowType = 0;  // the object type the opener passes; nothing happens unless 16

    void FormShow();
    void TimeRefGpClick();
    void ChkBox_WritClick();
    void DevRefTxtChange();
    TDlgMsg OkBtnClick();
    void BtnRefPreset(TDevRefLogic& p) const;
    void BtnRefTake(const TDevRefLogic& p);

    bool ModelRtc() const;

private:
    TDlgMsg Refuse(int n) const;
    void SetDevText(const QString& text);

    TDlgContext& FCtx;
    TRtc& FObj;
};
