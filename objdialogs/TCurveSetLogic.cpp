/*
 * Moves a curve's settings into control states, checks what the user entered and writes it back.
 * FormShow() loads the states and the address parts in Comp; the picker methods change only the
 * address text and Comp; OkBtnClick() is the one place that writes the curve. It does so after the
 * last check, so a refusal leaves the object unchanged. XY() decides in both directions whether
 * the horizontal limits and the X-Y memory flag take part.
 */
#include "objdialogs/TCurveSetLogic.h"

#include "KivObj/TKivXyCurve.h"
#include "devices/KindValRules.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"

TCurveSetLogic::TCurveSetLogic(TDlgContext& ctx, TKivCurve& obj) : FCtx(ctx), FObj(obj)
{
    Trig_Box.Count = 4;
    Reset_Box.Count = 4;
    // These states stay hidden but still carry the stored values from FormShow() to OkBtnClick().
    for (TCtlState* c : {&GroupBox1, &Trig_Box, &Reset_Box, &MaxPt_Txt})
        c->Visible = false;
    // The device-name flag until the curve's own is loaded.
    Comp.DevChk = 1;
}

// Pairs control names with their states for the binder. VMax_Lab and VMin_Lab are left out: their
// Text only feeds messages, and the view copies it in.
TCtlList TCurveSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn},       {"VMax_Txt", &VMax_Txt},
            {"VMin_Txt", &VMin_Txt},   {"HMax_Txt", &HMax_Txt},   {"HMin_Txt", &HMin_Txt},
            {"HMax_Lab", &HMax_Lab},   {"HMin_Lab", &HMin_Lab},   {"GroupBox1", &GroupBox1},
            {"Trig_Box", &Trig_Box},   {"Reset_Box", &Reset_Box}, {"MaxPt_Txt", &MaxPt_Txt}};
}

// Both the class and the type number must match. The static casts to TKivXyCurve in this class
// rely on the class test.
bool TCurveSetLogic::XY() const { return dynamic_cast<const TKivXyCurve*>(&FObj) != nullptr && FObj.ObjType == 15; }

void TCurveSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TCurveSetLogic::FormShow()
{
    const bool xy = XY();
    for (TCtlState* c : {&HMin_Txt, &HMin_Lab, &HMax_Txt, &HMax_Lab})
        c->Enable(xy);
    // Captioned like every object dialog: the hint of the tool that places the object.
    Caption = FCtx.ToolHint(xy ? QStringLiteral("TbXyCurve") : QStringLiteral("TbCurves"));
    if (xy) {
        const auto& x = static_cast<const TKivXyCurve&>(FObj);
        HMin_Txt.Text = QString::number(x.HMin);
        HMax_Txt.Text = QString::number(x.HMax);
    }
    VMin_Txt.Text = QString::number(FObj.VMin);
    VMax_Txt.Text = QString::number(FObj.VMax);
    DevRefTxt.Text = FObj.RdAddrTxt;
    // Limits the stored text before Comp.Shown is taken from it below, so Shown equals the text in
    // the edit.
    DevRefTxtChange();
    Trig_Box.Select(FObj.TrigFg);
    Reset_Box.Select(FObj.ResetFg);
    Notice.clear();
    quint32 points = FObj.MaxPt;
    // A stored 0 or 1 opens as 2 together with message 15. The object keeps its old number until
    // OK.
    if (points < 2) {
        points = 2;
        Notice = FCtx.Msg(15);
    }
    MaxPt_Txt.Text = QString::number(points);
    Comp.Station = FObj.RdStation;
    Comp.DevChk = FObj.RdNameFlag;
    Comp.Port = FObj.RdPort;
    Comp.MemType = xy ? static_cast<const TKivXyCurve&>(FObj).XyMemFlag : FObj.RdMemFlag;
    // A raw text keeps the memory flag while it is the text shown for the stored address.
    Comp.Shown = DevRefTxt.Text;
    Comp.Hold(FObj.RdAddr, FObj.RdBit, Comp.DevChk, Comp.MemType);
}

// A limit outside 0-65535 names its label; a maximum below its minimum names both.
TDlgMsg TCurveSetLogic::LimitPair(TCtlState& maxTxt, const TCtlState& maxLab, TCtlState& minTxt,
                                  const TCtlState& minLab) const
{
    // An empty result means the pair is accepted. Otherwise the number tells AxisRefusal() which
    // refusal to word with the two captions.
    const std::optional<int> n = KindValRules::GaugeLimits(KindValRules::TGauge::Axis, maxTxt.Text, minTxt.Text, 0, 0, 0, 0);
    if (!n)
        return {};
    return {5, KindValRules::AxisRefusal(*n, maxLab.Text, minLab.Text, FCtx.Msg(5))};
}

TDlgMsg TCurveSetLogic::OkBtnClick()
{
    auto refuse = [this](int n) { return TDlgMsg{n, FCtx.Msg(n)}; };
    if (!IsDecTxt(MaxPt_Txt.Text))
        return refuse(16);
    // A number too large for 32 bits makes toUInt() return 0, so 4294967296, if it gets past
    // IsDecTxt(), ends in the refusal below.
    const quint32 points = MaxPt_Txt.Text.toUInt();
    if (points < 2)
        return refuse(15);
    if (TDlgMsg m = LimitPair(VMax_Txt, VMax_Lab, VMin_Txt, VMin_Lab); m.Failed())
        return m;
    // FormShow() enables the horizontal edits only for an X-Y curve, so a trend's unused edits
    // cannot block OK.
    if (HMax_Txt.Enabled)
        if (TDlgMsg m = LimitPair(HMax_Txt, HMax_Lab, HMin_Txt, HMin_Lab); m.Failed())
            return m;
    TDeviceInfo& dev = FCtx.Dev();
    // The memory flag has to follow the edited text before the address check, which takes it as an
    // argument. Comp keeps the update even if the address is then refused; the curve does not.
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    Comp = c;
    // A curve reads 16-bit values: a range of 32-bit values is refused like a bad address.
    if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 16, 0, c.DevChk, c.MemType) || !DlgDev::LenFitsRange(dev, 0))
        return refuse(17);
    // The checks are over; from here on the object is written.
    const bool xy = XY();
    FObj.RdNameFlag = c.DevChk;
    FObj.RdPort = c.Port;
    FObj.RdAddrTxt = DevRefTxt.Text;
    if (xy)
        static_cast<TKivXyCurve&>(FObj).XyMemFlag = c.MemType;
    else
        FObj.RdMemFlag = c.MemType;
    StoreAddrBit(dev, DevRefTxt.Text, 16, c, FObj.RdAddr, FObj.RdBit);
    // A box without a selection has index -1, which is stored as 0 instead of wrapping to 255.
    FObj.TrigFg = quint8(std::max(Trig_Box.Index, 0));
    FObj.ResetFg = quint8(std::max(Reset_Box.Index, 0));
    FObj.MaxPt = points;
    FObj.RdStation = c.Station;
    // LimitPair() has accepted these texts, so the conversions need no check of their own.
    FObj.VMin = VMin_Txt.Text.trimmed().toInt();
    FObj.VMax = VMax_Txt.Text.trimmed().toInt();
    if (xy) {
        auto& x = static_cast<TKivXyCurve&>(FObj);
        x.HMin = HMin_Txt.Text.trimmed().toInt();
        x.HMax = HMax_Txt.Text.trimmed().toInt();
    }
    FCtx.MarkModified();
    return {};
}

void TCurveSetLogic::RefBtnPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 2, 0); }

// Changes the edit text and Comp together, so that OK checks and stores parts that belong to the
// same address.
void TCurveSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }
