#include "objdialogs/TBmpSetLogic.h"

#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "devices/ui/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"

#include <algorithm>

using namespace StateRules;

namespace {
template <class T>
TBmpFields CommonFields(T& o, QList<TnvLine>* txts)
{
    return {RdFields(o),
            o.ValKind,
            o.ValType,
            o.Reverse,
            o.CurPt,
            o.TotalState,
            o.StateBmps,
            txts,
            [&o](int k) { return k >= 0 && k < o.StateVals.size() ? quint32(o.StateVals[k]) : 0u; },
            [&o](int k, quint32 v) {
                if (k >= 0 && k < o.StateVals.size())
                    o.StateVals[k] = decltype(o.StateVals.value(0))(v);
            },
            [&o](int n) { o.SetStateNum(quint8(n)); },
            [&o](int k) { o.SetBmpPt(k); }};
}
}

TBmpFields TBmpSetLogic::Fields(TKivObj& obj)
{
    if (auto* l = dynamic_cast<TLight*>(&obj))
        return CommonFields(*l, &l->StateTxts);
    return CommonFields(dynamic_cast<TActBmp&>(obj), nullptr);
}

TBmpSetLogic::TBmpSetLogic(TDlgContext& ctx, TKivObj& obj) : FCtx(ctx), FObj(obj), F(Fields(obj))
{
    ValType_Box.Count = 4;
    ValLen_Box.Count = 2;
    Rg_ValSetWay.Count = 2;
    Lsb_Rdo.Visible = false;
    LabPic.OwnItems = PanelPic.OwnItems = true;
}

TCtlList TBmpSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt},     {"RefBtn", &RefBtn},           {"Bit_Rdo", &Bit_Rdo},
            {"Val_Rdo", &Val_Rdo},         {"Lsb_Rdo", &Lsb_Rdo},         {"ValType_Box", &ValType_Box},
            {"ValType_Lab", &ValType_Lab}, {"ValLen_Box", &ValLen_Box},   {"ValLen_Lab", &ValLen_Lab},
            {"RgNum_Lab", &RgNum_Lab},     {"RgNum_Txt", &RgNum_Txt},     {"RgNum_UD", &RgNum_UD},
            {"State_Lab", &State_Lab},     {"State_Box", &State_Box},     {"Comp_Lab", &Comp_Lab},
            {"Comp_Txt", &Comp_Txt},       {"Rg_ValSetWay", &Rg_ValSetWay}, {"LabPic", &LabPic},
            {"PanelPic", &PanelPic},       {"BmpRdBtn", &BmpRdBtn},       {"BtnBmpClear", &BtnBmpClear},
            {"Txt_Lab", &Txt_Lab},         {"BmpTxt", &BmpTxt},           {"FontTypeBtn", &FontTypeBtn}};
}

TDlgMsg TBmpSetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

int TBmpSetLogic::Mode() const { return Val_Rdo.Checked ? ValMode : Lsb_Rdo.Checked ? LsbMode : BitMode; }

int TBmpSetLogic::Sel() const
{
    const int k = State_Box.Index;
    return k >= 0 && k < StateCnt() ? k : -1;
}

void TBmpSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

// All three working lists to n entries (new ones "0", no text, no picture); the state list
// follows with its first state chosen.
void TBmpSetLogic::ResizeStates(int n)
{
    const int was = Work.Count();
    Work.Resize(n);
    for (int k = was; k < n; ++k)
        Work.Vals[k] = QStringLiteral("0");
    State_Box.SetItems(TCtlState::Numbers(0, n - 1));
    State_Box.Index = n > 0 ? 0 : -1;
    RgNum_Txt.Text = QString::number(n);
}

// The count edit's number for a mode change; an edit left empty or garbled keeps the
// working count.
int TBmpSetLogic::TypedCount() const
{
    bool ok = false;
    const int n = RgNum_Txt.Text.trimmed().toInt(&ok);
    return ok ? n : StateCnt();
}

// Setting the order by program runs its handler: the range values follow.
void TBmpSetLogic::SetOrder(int order)
{
    Rg_ValSetWay.Index = order;
    Work.SetOrder(order);
}

void TBmpSetLogic::SetMode(int mode)
{
    Bit_Rdo.Checked = mode == BitMode;
    Val_Rdo.Checked = mode == ValMode;
    Lsb_Rdo.Checked = mode == LsbMode;
    const bool val = mode == ValMode;
    for (TCtlState* c : {&ValType_Box, &ValType_Lab, &ValLen_Box, &ValLen_Lab, &Comp_Txt, &Comp_Lab})
        c->Enable(val);
    for (TCtlState* c : {&RgNum_Txt, &RgNum_UD})
        c->Enable(mode != BitMode);
    Rg_ValSetWay.Visible = val;
    SetOrder(0);
}

void TBmpSetLogic::Bit_RdoClick()
{
    SetMode(BitMode);
    ValType_Box.Index = -1;
    ValLen_Box.Index = -1;
    Comp_Txt.Text.clear();
    ResizeStates(2);
    DevRefTxt.Text = ModeAddress(FCtx, Comp, DevRefTxt.Text, F.Dev, F.DevMode & 0x0F, 0, 0, false);
    DevRefTxtChange();
}

void TBmpSetLogic::Val_RdoClick()
{
    SetMode(ValMode);
    ValType_Box.Index = 0;
    ValLen_Box.Index = 0;
    ResizeStates(std::clamp(TypedCount(), 1, 255));
    const int k = Sel();
    Comp_Txt.Text = k >= 0 ? Work.Vals[k] : QStringLiteral("0");
    DevRefTxt.Text = ModeAddress(FCtx, Comp, DevRefTxt.Text, F.Dev, F.DevMode & 0x0F, 1, Len(), false);
    DevRefTxtChange();
}

void TBmpSetLogic::Lsb_RdoClick()
{
    SetMode(LsbMode);
    ValType_Box.Index = 0;
    ValLen_Box.Index = 0;
    ResizeStates(16);
}

void TBmpSetLogic::FormShow()
{
    const bool lamp = IsLamp();
    Caption = FCtx.ToolHint(lamp ? QStringLiteral("TbLighter") : QStringLiteral("TbActBmp")) + u' ' + FCtx.Msg(196);
    Val_Rdo.Enable(FCtx.PanelModel() != 9);
    Bit_Rdo.Enable(FCtx.BitDevAllowed());
    for (TCtlState* c : {&Txt_Lab, &BmpTxt, &FontTypeBtn}) {
        c->Visible = lamp;
        c->Enable(lamp);
    }
    Comp = TAddrComp::Of(F.Dev);
    WorkFont = FObj.ObjFont;
    DevRefTxt.Text = F.Dev.DevTxt;
    Work.Clear();
    Work.Order = 0;
    Rg_ValSetWay.Index = 0;

    const int n = F.TotalState;
    const int mode = std::min(F.DevMode >> 4, 2);
    const int type = F.ValType & 0x0F;
    const int len = (F.DevMode & 0x0F) == 1 ? 1 : 0;
    RgNum_Txt.Text = QString::number(n);
    bool reverse = false;
    if (mode == BitMode) {
        Bit_RdoClick();
    } else if (mode == ValMode) {
        Val_RdoClick();
        reverse = F.RangeOrder == 1;
        // The values arrive in the stored order already: the order handler changes nothing.
        Work.Order = Rg_ValSetWay.Index = reverse ? 1 : 0;
    } else {
        Lsb_RdoClick();
    }
    // The object's states in the dialog's numbering. An object holding fewer states than
    // the dialog (an LSB object with under 16) gets "0" and nothing for the rest.
    const int cnt = StateCnt();
    if (mode != BitMode && (mode == ValMode || !IsLamp()))
        for (int k = 0; k < cnt; ++k) {
            const int e = reverse ? n - 1 - k : k;
            Work.Vals[k] = e >= 0 && e < n ? ValToTxt(F.StateVal(e), type, len) : QStringLiteral("0");
        }
    const int keep = std::min(n, cnt);
    const int first = reverse ? n - keep : 0;
    Work.LoadBmps(F.StateBmps.mid(first, keep), reverse);
    if (F.StateTxts)
        Work.LoadTxts(F.StateTxts->mid(first, keep), reverse);
    if (mode != BitMode || !IsLamp()) {
        ValType_Box.Select(type);
        ValLen_Box.Select(len);
    }

    State_Box.Select(std::clamp(F.CurPt, 0, std::max(cnt - 1, 0)));
    State_BoxChange();
    const QString addr = DlgDev::AddrToDevTxt(FCtx.Dev(), F.Dev.DevAddr, mode, len, F.Dev.DevBit, F.Dev.DevChk,
                                              F.Dev.MemType);
    // An address the driver cannot name keeps the one the mode gave.
    if (!addr.isEmpty())
        DevRefTxt.Text = addr;
    DevRefTxtChange();
}

void TBmpSetLogic::RgNum_TxtKeyUp()
{
    const int n = Typed(Mode(), RgNum_Txt.Text);
    if (n < 0) {
        RgNum_Txt.Text = QString::number(StateCnt());
        if (Sel() < 0 && StateCnt() > 0)
            State_Box.Index = 0;
        const int k = Sel();
        if (Mode() != BitMode)
            Comp_Txt.Text = k >= 0 ? Work.Vals[k] : QStringLiteral("0");
        return;
    }
    ResizeStates(n);
    State_BoxChange();
}

void TBmpSetLogic::RgNum_UDClick(int step)
{
    ResizeStates(Stepped(Mode(), StateCnt(), step));
    State_BoxChange();
}

void TBmpSetLogic::State_BoxChange()
{
    const int k = Sel();
    if (Mode() != BitMode)
        Comp_Txt.Text = k >= 0 ? Work.Vals[k] : QString();
    BmpTxt.Text = Work.Text(k);
    Preview.Show(FCtx, k >= 0 ? Work.Bmps[k] : TKivBitmap());
    LabPic.Text = Preview.LabPic;
    PanelPic.Text = Preview.PanelPic;
}

void TBmpSetLogic::ValLen_BoxChange()
{
    const TDeviceInfo& dev = FCtx.Dev();
    if (Mode() != ValMode || !dev.StrictLength)
        return;
    DevRefTxt.Text = DlgDev::AddrToDevTxt(dev, F.Dev.DevAddr, 1, Len(), F.Dev.DevBit, F.Dev.DevChk, F.Dev.MemType);
    DevRefTxtChange();
}

void TBmpSetLogic::Rg_ValSetWayClick()
{
    // The values change ends; every state keeps its picture and text.
    if (Work.SetOrder(Rg_ValSetWay.Index))
        State_BoxChange();
}

TDlgMsg TBmpSetLogic::Comp_TxtKeyUp(int key)
{
    const int k = Sel();
    if (StepKey(key, State_Box.Index, StateCnt())) {
        State_BoxChange();
        return {};
    }
    if (k < 0) {
        Comp_Txt.Text.clear();
        return Refuse(89);
    }
    Work.Vals[k] = Comp_Txt.Text.trimmed().toUpper();
    return {};
}

TDlgMsg TBmpSetLogic::BmpTxtKeyUp(int key)
{
    if (StepKey(key, State_Box.Index, StateCnt())) {
        State_BoxChange();
        return {};
    }
    return BmpTxtMouseUp();
}

TDlgMsg TBmpSetLogic::BmpTxtMouseUp()
{
    const int k = Sel();
    if (k < 0)
        return Refuse(89);
    Work.SetText(k, BmpTxt.Text);
    return {};
}

TDlgMsg TBmpSetLogic::BmpRdCheck() const { return Sel() < 0 ? Refuse(64) : TDlgMsg{}; }

TDlgMsg TBmpSetLogic::BmpLoad(const QString& path)
{
    if (const TDlgMsg m = BmpRdCheck(); m.Failed())
        return m;
    // Cut to the panel screen: a larger picture could never be shown whole.
    const TDeviceInfo& dev = FCtx.Dev();
    TKivBitmap pic;
    if (!PicMono::Load(path, dev.Width, dev.Height, pic))
        return {630, FCtx.Msg(630).arg(path)};
    Work.Bmps[Sel()] = pic;
    State_BoxChange();
    return {};
}

TDlgMsg TBmpSetLogic::BtnBmpClearClick()
{
    if (const TDlgMsg m = BmpRdCheck(); m.Failed())
        return m;
    Work.Bmps[Sel()] = TKivBitmap();
    State_BoxChange();
    return {};
}

bool TBmpSetLogic::GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals, QStringList& txts) const
{
    if (StateCnt() < 2)
        return false;
    const bool bit = Mode() == BitMode;
    vals.clear();
    txts.clear();
    for (int k = 0; k < StateCnt(); ++k) {
        vals << Work.Vals[k].toLatin1();
        txts << Work.Text(k);
    }
    g.StateCount = int(State_Box.Count);
    g.ObjType = IsLamp() ? 18 : 6;
    g.Ascending = !bit && Mode() == ValMode && Rg_ValSetWay.Index == 1 ? 1 : 0;
    g.TxtList = IsLamp() ? &txts : nullptr;
    g.ValList = bit ? nullptr : &vals;
    g.ValType = bit ? 0 : std::max(ValType_Box.Index, 0);
    g.ValLen = bit ? 0 : Len();
    g.ColCount = IsLamp() && !bit ? 3 : 2;
    g.ReferVisible = !bit;
    return true;
}

void TBmpSetLogic::GridTake(const TFrmGridTableLogic& g)
{
    if (g.Accepted != 1)
        return;
    const bool bit = Mode() == BitMode;
    for (int r = 0; r < StateCnt() && r < g.StateCount; ++r) {
        if (IsLamp() && bit) {
            Work.SetText(r, g.CellAt(1, r + 1));
        } else {
            Work.Vals[r] = g.CellAt(1, r + 1);
            if (IsLamp())
                Work.SetText(r, g.CellAt(2, r + 1));
        }
    }
    State_BoxChange();
}

TDlgMsg TBmpSetLogic::OkBtnClick() { return StateRules::GuardOk(FCtx, [this] { return Ok(); }); }

TDlgMsg TBmpSetLogic::Ok()
{
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    if (DevRefTxt.Text.isEmpty())
        return Refuse(17);
    TDeviceInfo& dev = FCtx.Dev();
    const QString& text = DevRefTxt.Text;
    const int mode = Mode();
    const int len = Len();
    const int type = std::max(ValType_Box.Index, 0);
    const bool word = (mode == ValMode && DlgDev::DevAddrCheck(dev, text, 16, len, c.DevChk, c.MemType))
                      || (mode == LsbMode && DlgDev::DevAddrCheck(dev, text, 32, 0, c.DevChk, c.MemType));
    if (word) {
        if (mode == ValMode && len < DlgDev::AddrLenClass(dev))
            return Refuse(104);
        if (const TDlgMsg m = RangeTest(FCtx, Work.Vals, type, len, false); m.Failed())
            return m;
        if (const TDlgMsg m = OrderTest(FCtx, Work.Vals, type, Rg_ValSetWay.Index == 1); m.Failed())
            return m;
    } else if (mode != BitMode || !DlgDev::DevAddrCheck(dev, text, 0, len, c.DevChk, c.MemType)) {
        return Refuse(53);
    }
    WriteBack(mode, c, type, len);
    return {};
}

void TBmpSetLogic::WriteBack(int mode, const TAddrComp& c, int type, int len)
{
    TDeviceInfo& dev = FCtx.Dev();
    const int n = StateCnt();
    const bool reverse = mode == ValMode && Rg_ValSetWay.Index == 1;
    F.SetStateNum(n);
    Work.StoreBmps(F.StateBmps, reverse);
    if (F.StateTxts)
        Work.StoreTxts(*F.StateTxts, reverse);
    if (mode == BitMode) {
        F.RangeOrder = 0;
        F.DevMode = 0;
    } else {
        for (int j = 0; j < n; ++j)
            F.SetStateVal(j, TxtToVal(Work.Vals[reverse ? n - 1 - j : j], type));
        F.ValType = quint8(type);
        F.RangeOrder = quint8(reverse ? 1 : 0);
        F.DevMode = quint8(len + (mode == ValMode ? 16 : 32));
    }
    F.Dev.DevTxt = DevRefTxt.Text;
    c.To(F.Dev);
    F.Dev.DevBit = DlgDev::GetDevBit(dev, F.Dev.DevTxt, c.DevChk, c.MemType);
    F.Dev.DevAddr = DlgDev::DevTxtToAddr(dev, F.Dev.DevTxt, mode == BitMode ? 0 : 16, F.Dev.DevBit, c.DevChk,
                                         c.MemType);
    F.SetBmpPt(std::max(Sel(), 0));
    // The main window's state box follows the new count and the state shown.
    if (mode != BitMode)
        FCtx.ObjToolSet(&FObj);
    if (IsLamp())
        FObj.ObjFont = WorkFont;
    FCtx.MarkModified();
    FObj.BmpRePaint();
}

void TBmpSetLogic::RefBtnPreset(TDevRefLogic& p) const
{
    const int mode = Mode();
    PresetPicker(p, DevRefTxt.Text, Comp, mode == BitMode ? 1 : mode == ValMode ? 2 : 0, mode == BitMode ? 0 : Len());
}

void TBmpSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }
