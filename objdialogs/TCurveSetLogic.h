#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"

class TDevRefLogic;
class TDlgContext;
class TKivCurve;

// The curve dialog's logic (trend curve 14, X-Y curve 15): the word device, the vertical
// limits and, for the X-Y curve, the horizontal ones. Trigger flag, clear flag and the
// number of points are kept in hidden controls and written back.
class TCurveSetLogic final {
public:
    TCurveSetLogic(TDlgContext& ctx, TKivCurve& obj);

    TCtlState DevRefTxt, RefBtn, VMax_Txt, VMin_Txt, HMax_Txt, HMin_Txt, HMax_Lab, HMin_Lab;
    TCtlState VMax_Lab, VMin_Lab;  // their Text is the caption the messages name
    TCtlState GroupBox1, Trig_Box, Reset_Box, MaxPt_Txt;
    TCtlList Controls();

    TAddrComp Comp;
    QString Caption;  // the hint of the trend or X-Y curve tool
    // A stored number of points below 2 opens as 2 (it could never be confirmed); the
    // notice the view shows once.
    QString Notice;

    void FormShow();
    void DevRefTxtChange();
    TDlgMsg OkBtnClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);

private:
    bool XY() const;
    TDlgMsg LimitPair(TCtlState& maxTxt, const TCtlState& maxLab, TCtlState& minTxt, const TCtlState& minLab) const;

    TDlgContext& FCtx;
    TKivCurve& FObj;
};
