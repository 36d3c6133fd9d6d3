#include "objdialogs/TMsgSetLogic.h"

#include "KivObj/TMsgTxt.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "devices/ui/DlgNames.h"
#include "devices/ui/TDevRefLogic.h"
#include "objdialogs/StateRules.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"


namespace {
constexpr int MaxWidth = 250;
}

TMsgSetLogic::TMsgSetLogic(TDlgContext& ctx, TMsgTxt& obj) : FCtx(ctx), FObj(obj)
{
    ValType_Box.Count = 4;
    ValLen_Box.Count = 2;
    Rg_ValSetWay.Count = 2;
    Dir_Box.Count = 4;
    Int_Box.Count = 5;
    Lsb_Rdo.Visible = false;
}

TCtlList TMsgSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt},       {"RefBtn", &RefBtn},         {"Bit_Rdo", &Bit_Rdo},
            {"Val_Rdo", &Val_Rdo},           {"Lsb_Rdo", &Lsb_Rdo},       {"ValType_Box", &ValType_Box},
            {"ValType_Lab", &ValType_Lab},   {"ValLen_Box", &ValLen_Box}, {"ValLen_Lab", &ValLen_Lab},
            {"RgNum_Txt", &RgNum_Txt},       {"RgNum_Lab", &RgNum_Lab},   {"State_Box", &State_Box},
            {"Comp_Txt", &Comp_Txt},         {"Comp_Lab", &Comp_Lab},     {"Rg_ValSetWay", &Rg_ValSetWay},
            {"Static_Rdo", &Static_Rdo},     {"Shine_Rdo", &Shine_Rdo},   {"RunLight_Rdo", &RunLight_Rdo},
            {"Dir_Box", &Dir_Box},           {"Int_Box", &Int_Box},       {"Int_Lab", &Int_Lab},
            {"Msg_Txt", &Msg_Txt}};
}

TDlgMsg TMsgSetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

int TMsgSetLogic::Mode() const { return Val_Rdo.Checked ? ValMode : Lsb_Rdo.Checked ? LsbMode : BitMode; }

void TMsgSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

// The states' list and working copies to count entries (new ones "0" and empty); the
// selection stays on the object's shown message where it can.
void TMsgSetLogic::StateSet(int count)
{
    const int was = Lists.Count();
    Lists.Resize(count);
    for (int k = was; k < count; ++k)
        Lists.Vals[k] = QStringLiteral("0");
    QStringList items;
    for (int k = 0; k < count; ++k)
        items << QString::number(k);
    State_Box.SetItems(items);
    State_Box.Select(std::max(FObj.CurPt, 0));
    if (State_Box.Index < 0 && count > 0)
        State_Box.Index = 0;
    RgNum_Txt.Text = QString::number(count);
}

// The address text a mode starts from.
QString TMsgSetLogic::ModeAddress(int kind) const
{
    return StateRules::ModeAddress(FCtx, Comp, DevRefTxt.Text, RdFields(FObj), FObj.ValKind & 0x0F, kind, Len(), true);
}

void TMsgSetLogic::SetMode(int mode)
{
    Bit_Rdo.Checked = mode == BitMode;
    Val_Rdo.Checked = mode == ValMode;
    Lsb_Rdo.Checked = mode == LsbMode;
    const bool val = mode == ValMode;
    for (TCtlState* c : {&ValType_Box, &ValType_Lab, &ValLen_Box, &ValLen_Lab, &Comp_Txt, &Comp_Lab})
        c->Enable(val);
    for (TCtlState* c : {&RgNum_Lab, &RgNum_Txt})
        c->Enable(mode != BitMode);
    Rg_ValSetWay.Visible = val;
    // Set by program, the order runs its handler: the range values follow.
    if (!val) {
        Rg_ValSetWay.Index = 0;
        Lists.SetOrder(0);
    }
}

void TMsgSetLogic::Bit_RdoClick()
{
    SetMode(BitMode);
    ValType_Box.Index = -1;
    ValLen_Box.Index = -1;
    Comp_Txt.Text.clear();
    StateSet(2);
    DevRefTxt.Text = ModeAddress(0);
    DevRefTxtChange();
}

void TMsgSetLogic::Val_RdoClick()
{
    SetMode(ValMode);
    if (ValType_Box.Index < 0)
        ValType_Box.Index = 0;
    if (ValLen_Box.Index < 0)
        ValLen_Box.Index = 0;
    if (Rg_ValSetWay.Index < 0)
        Rg_ValSetWay.Index = 0;
    bool ok = false;
    const int typed = RgNum_Txt.Text.trimmed().toInt(&ok);
    StateSet(std::clamp(ok ? typed : StateCnt(), 1, 255));
    DevRefTxt.Text = ModeAddress(1);
    DevRefTxtChange();
    State_BoxChange();
}

void TMsgSetLogic::Lsb_RdoClick()
{
    SetMode(LsbMode);
    ValType_Box.Index = 0;
    ValLen_Box.Index = 0;
    // Sixteen messages in the dialog; the object takes them on OK only.
    StateSet(16);
    DevRefTxt.Text = ModeAddress(2);
    DevRefTxtChange();
}

void TMsgSetLogic::ShowModeClick()
{
    const bool run = RunLight_Rdo.Checked;
    Dir_Box.Enable(run);
    Int_Box.Enable(run);
    Int_Lab.Enable(run);
}

void TMsgSetLogic::FormShow()
{
    auto f = RdFields(FObj);
    Comp = TAddrComp::Of(f);
    WorkFont = FObj.ObjFont;
    DevRefTxt.Text = f.DevTxt;
    Bit_Rdo.Enable(FCtx.BitDevAllowed());
    Lists.Clear();
    Lists.Order = 0;
    Rg_ValSetWay.Index = 0;
    const int n = FObj.TotalState;
    RgNum_Txt.Text = QString::number(n);
    bool reverse = false;
    switch (FObj.ValKind >> 4) {
    case 0:
        Bit_RdoClick();
        break;
    case 1:
        Val_RdoClick();
        reverse = FObj.Reverse != 0;
        // The messages arrive in the stored order already: the order handler changes nothing.
        Lists.Order = Rg_ValSetWay.Index = reverse ? 1 : 0;
        break;
    default:
        Lsb_RdoClick();
        break;
    }
    // The object's messages in the dialog's numbering; a list shorter than the dialog's (an
    // LSB object with fewer than 16 stored) is padded with "0" and empty messages.
    const int type = FObj.ValType & 0x0F;
    const int len = (FObj.ValKind & 0x0F) == 1 ? 1 : 0;
    for (int i = 0; i < StateCnt(); ++i) {
        const int e = reverse ? n - 1 - i : i;
        const bool stored = e >= 0 && e < n;
        Lists.Vals[i] = stored && e < FObj.StateVals.size() ? ValToTxt(FObj.StateVals[e], type, len)
                                                            : QStringLiteral("0");
        Lists.Txts[i] = stored && e < FObj.StateTxts.size() ? FObj.StateTxts[e] : TnvLine{};
    }
    ValType_Box.Select(Mode() == BitMode ? -1 : FObj.ValType & 0x0F);
    ValLen_Box.Select(Mode() == BitMode ? -1 : FObj.ValKind & 0x0F);
    Int_Box.Select(FObj.Interval);
    const int effect = FObj.Effect >> 4;
    Static_Rdo.Checked = effect == 0;
    Shine_Rdo.Checked = effect == 1;
    RunLight_Rdo.Checked = effect == 2;
    ShowModeClick();
    Dir_Box.Select(FObj.Effect & 0x0F);
    State_Box.Select(std::max(FObj.CurPt, 0));
    State_BoxChange();
}

void TMsgSetLogic::RgNum_TxtKeyUp()
{
    const int n = StateRules::Typed(Mode(), RgNum_Txt.Text);
    // Anything but digits goes back to the count shown.
    if (n < 0) {
        RgNum_Txt.Text = QString::number(StateCnt());
        if (State_Box.Index < 0 && StateCnt() > 0)
            State_Box.Index = 0;
    } else {
        StateSet(n);
    }
    State_BoxChange();
}

void TMsgSetLogic::RgNum_UDClick(int step)
{
    StateSet(StateRules::Stepped(Mode(), StateCnt(), step));
    State_BoxChange();
}

TDlgMsg TMsgSetLogic::State_BoxChange()
{
    const int k = State_Box.Index;
    if (k < 0 || k >= StateCnt())
        return Refuse(89);
    if (Mode() != BitMode)
        Comp_Txt.Text = Lists.Vals[k];
    Msg_Txt.Text = Lists.Text(k);
    return {};
}

TDlgMsg TMsgSetLogic::Comp_TxtKeyUp(int key)
{
    const int k = State_Box.Index;
    if (k < 0)
        return Refuse(89);
    if (StateRules::StepKey(key, State_Box.Index, StateCnt()))
        return State_BoxChange();
    Lists.Vals[k] = Comp_Txt.Text.trimmed();
    return {};
}

TDlgMsg TMsgSetLogic::Msg_TxtKeyUp(int key)
{
    const int k = State_Box.Index;
    if (k < 0) {
        Msg_Txt.Text.clear();
        return Refuse(64);
    }
    if (StateRules::StepKey(key, State_Box.Index, StateCnt()))
        return State_BoxChange();
    Lists.SetText(k, Msg_Txt.Text);
    return {};
}

void TMsgSetLogic::Rg_ValSetWayClick()
{
    Lists.SetOrder(Rg_ValSetWay.Index);
    State_BoxChange();
}

void TMsgSetLogic::ValLen_BoxChange()
{
    const TDeviceInfo& dev = FCtx.Dev();
    if (Mode() != ValMode || !dev.StrictLength)
        return;
    auto f = RdFields(FObj);
    DevRefTxt.Text = DlgDev::AddrToDevTxt(dev, f.DevAddr, 1, Len(), f.DevBit, f.DevChk, f.MemType);
    DevRefTxtChange();
}

TDlgMsg TMsgSetLogic::OkBtnClick() { return StateRules::GuardOk(FCtx, [this] { return Ok(); }); }

TDlgMsg TMsgSetLogic::Ok()
{
    const int n = StateCnt();
    const int type = std::max(ValType_Box.Index, 0);
    const int len = Len();
    const bool reverse = Mode() == ValMode && Rg_ValSetWay.Index == 1;
    const QString m5 = FCtx.Msg(5);
    // Bit mode has no range values to test.
    if (Mode() != BitMode)
        if (const TDlgMsg m = StateRules::RangeTest(FCtx, Lists.Vals, type, len, reverse); m.Failed())
            return m;
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    // Measured in the font OK applies.
    for (int i = 0; i < n; ++i)
        if (TKivObj::WideTextWidth(WorkFont, Lists.Text(i)) > MaxWidth)
            return {88, FCtx.Msg(88) + QString::number(i) + FCtx.Msg(99)};
    TDeviceInfo& dev = FCtx.Dev();
    const int mode = Mode();
    if (mode == BitMode) {
        if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 0, 0, c.DevChk, c.MemType))
            return Refuse(53);
    } else {
        if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, mode == ValMode ? 16 : 32, len, c.DevChk, c.MemType))
            return Refuse(53);
        if (mode == ValMode && len < DlgDev::AddrLenClass(dev))
            return Refuse(104);
        const bool signed16 = type == 1 && len == 0;
        for (int r = 1; mode == ValMode && r < n; ++r) {
            const quint32 cu = TxtToVal(Lists.Vals[r], type);
            const quint32 pu = TxtToVal(Lists.Vals[r - 1], type);
            const qint64 cur = signed16 ? qint16(cu) : type == 1 ? qint64(qint32(cu)) : qint64(cu);
            const qint64 prev = signed16 ? qint16(pu) : type == 1 ? qint64(qint32(pu)) : qint64(pu);
            if (Rg_ValSetWay.Index == 0 ? cur > prev : cur < prev)
                return {4, FCtx.Msg(4) + u' ' + QString::number(r) + u' ' + m5};
        }
    }
    // Every check passed: the object takes everything at once.
    FObj.ObjFont = WorkFont;
    FObj.SetStateNum(quint8(n));
    for (int r = 0; r < n; ++r) {
        const int w = reverse ? n - 1 - r : r;
        FObj.StateTxts[r] = Lists.Txts[w];
        if (mode != BitMode)
            FObj.StateVals[r] = TxtToVal(Lists.Vals[w], type);
    }
    auto f = RdFields(FObj);
    f.DevTxt = DevRefTxt.Text;
    c.To(f);
    const int kind = mode == BitMode ? 0 : 16;
    f.DevBit = DlgDev::GetDevBit(dev, f.DevTxt, c.DevChk, c.MemType);
    f.DevAddr = DlgDev::DevTxtToAddr(dev, f.DevTxt, kind, f.DevBit, c.DevChk, c.MemType);
    if (mode == BitMode) {
        FObj.ValKind = 0;
        FObj.Reverse = 0;
    } else {
        FObj.ValKind = quint8(len + (mode == ValMode ? 16 : 32));
        FObj.Reverse = quint8(mode == ValMode ? Rg_ValSetWay.Index : 0);
        FObj.ValType = quint8(type);
    }
    const int effect = Shine_Rdo.Checked ? 16 : RunLight_Rdo.Checked ? 32 : 0;
    FObj.Effect = quint8(std::max(Dir_Box.Index, 0) + effect);
    FObj.Interval = quint8(std::max(Int_Box.Index, 0));
    if (mode != BitMode)
        FObj.SetMsgPt(std::max(State_Box.Index, 0));
    FObj.BmpRePaint();
    FObj.Invalidate();
    FCtx.StateBoxSet(&FObj);
    FCtx.MarkModified();
    return {};
}

void TMsgSetLogic::RefBtnPreset(TDevRefLogic& p) const
{
    PresetPicker(p, DevRefTxt.Text, Comp, Mode() == BitMode ? 1 : 2, Len());
}

void TMsgSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }

bool TMsgSetLogic::GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals, QStringList& txts) const
{
    const bool bit = Mode() == BitMode;
    if (!bit && StateCnt() < 2)
        return false;
    vals.clear();
    txts.clear();
    for (int k = 0; k < StateCnt(); ++k) {
        vals << Lists.Vals[k].toLatin1();
        txts << Lists.Text(k);
    }
    g.StateCount = State_Box.Count;
    g.ObjType = 12;
    g.TxtList = &txts;
    g.ValList = bit ? nullptr : &vals;
    g.ValType = bit ? 0 : std::max(ValType_Box.Index, 0);
    g.ValLen = bit ? 0 : Len();
    g.Ascending = !bit && Rg_ValSetWay.Index != 0 ? 1 : 0;
    g.ColCount = bit ? 2 : 3;
    g.ReferVisible = !bit;
    return true;
}

void TMsgSetLogic::GridTake(const TFrmGridTableLogic& g)
{
    if (g.Accepted != 1)
        return;
    const bool bit = Mode() == BitMode;
    for (int r = 0; r < StateCnt() && r < g.StateCount; ++r) {
        if (bit) {
            Lists.SetText(r, g.CellAt(1, r + 1));
        } else {
            Lists.Vals[r] = g.CellAt(1, r + 1);
            Lists.SetText(r, g.CellAt(2, r + 1));
        }
    }
    State_BoxChange();
}
