/*
 * Edits the states of an animated picture or a lamp in working copies and writes them to the
 * object on OK. Fields gives both types one set of references, and later code tells a lamp by its
 * text list. FormShow loads the object, turning a reversed list into the dialog's order; the
 * handlers change Work, and State_BoxChange shows the selected state again. Ok runs its checks on
 * these copies, and WriteBack reverses the order once more where needed.
 */
#include "objdialogs/TBmpSetLogic.h"

#include "KivObj/TActBmp.h"
#include "KivObj/TLight.h"
#include "appui/ShowMsg.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "objdialogs/TDlgContext.h"

#include <algorithm>

using namespace StateRules;

namespace {
// Binds the same-named members of either class. The references and the lambdas point into o, so
// the result must not outlive it. Reading a value outside the list gives 0 and writing one does
// nothing.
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
    // The reference cast throws std::bad_cast for any other type of object.
    return CommonFields(dynamic_cast<TActBmp&>(obj), nullptr);
}

// Fields is called anew for the base's arguments because F is not initialised until the base has
// been built.
TBmpSetLogic::TBmpSetLogic(TDlgContext& ctx, TKivObj& obj)
    : TStateDlgLogic(ctx, Fields(obj).Dev, Fields(obj).DevMode,
                     {dynamic_cast<TLight*>(&obj) ? 18 : 6, dynamic_cast<TLight*>(&obj) != nullptr, false, false}),
      FObj(obj), F(Fields(obj))
{
    LabPic.OwnItems = PanelPic.OwnItems = true;
}

TCtlList TBmpSetLogic::Controls()
{
    TCtlList l = StateControls();
    l.insert(l.end(), {{"LabPic", &LabPic},
                       {"PanelPic", &PanelPic},
                       {"BmpRdBtn", &BmpRdBtn},
                       {"BtnBmpClear", &BtnBmpClear},
                       {"Txt_Lab", &Txt_Lab},
                       {"BmpTxt", &BmpTxt},
                       {"FontTypeBtn", &FontTypeBtn}});
    return l;
}

int TBmpSetLogic::Sel() const
{
    // -1 also for an index left beyond the current count, so callers test one value.
    const int k = State_Box.Index;
    return k >= 0 && k < StateCnt() ? k : -1;
}

// All three working lists to n entries (new ones "0", no text, no picture); the state list
// follows with its first state chosen.
void TBmpSetLogic::StateSet(int n)
{
    const int was = Work.Count();
    Work.Resize(n);
    for (int k = was; k < n; ++k)
        Work.Vals[k] = QStringLiteral("0");
    State_Box.SetItems(TCtlState::Numbers(0, n - 1));
    State_Box.Index = n > 0 ? 0 : -1;
    RgNum_Txt.Text = QString::number(n);
}

// The mode's click handler runs before the states are copied in, because the number of states the
// dialog shows, and so how much is loaded, is read after it. The selected state and the address
// are set last, over what that handler put there.
void TBmpSetLogic::FormShow()
{
    const bool lamp = IsLamp();
    Caption = FCtx.ToolHint(ToolButton());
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
    // DevMode 33 gives mode 2 and length 1; a mode above 2 is taken as 2.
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
    // A bit object, and a lamp in the LSB mode, keep the values the mode set up.
    if (mode != BitMode && (mode == ValMode || !IsLamp()))
        for (int k = 0; k < cnt; ++k) {
            // With 5 states reversed, k 0 reads entry 4 and k 4 entry 0.
            const int e = reverse ? n - 1 - k : k;
            Work.Vals[k] = e >= 0 && e < n ? ValToTxt(F.StateVal(e), type, len) : QStringLiteral("0");
        }
    const int keep = std::min(n, cnt);
    // Reversed, 5 entries shown in 3 states skip the first 2: entries 2 to 4 are loaded backwards,
    // so state 0 is entry 4, as for the values.
    const int first = reverse ? n - keep : 0;
    Work.LoadBmps(F.StateBmps.mid(first, keep), reverse);
    if (F.StateTxts)
        Work.LoadTxts(F.StateTxts->mid(first, keep), reverse);
    // Shown in every mode; in the bit mode they are disabled.
    ValType_Box.Select(type);
    ValLen_Box.Select(len);

    State_Box.Select(std::clamp(F.CurPt, 0, std::max(cnt - 1, 0)));
    State_BoxChange();
    const QString addr = DlgDev::StoredAddrTxt(FCtx.Dev(), F.Dev.DevAddr, mode, len, F.Dev.DevBit, F.Dev.DevChk,
                                              F.Dev.MemType);
    // No stored address keeps the one the mode gave.
    if (!addr.isEmpty())
        DevRefTxt.Text = addr;
    DevRefTxtChange();
}

TDlgMsg TBmpSetLogic::State_BoxChange()
{
    const int k = Sel();
    if (Mode() != BitMode)
        Comp_Txt.Text = k >= 0 ? Work.Vals[k] : QString();
    BmpTxt.Text = Work.Text(k);
    Preview.Show(FCtx, k >= 0 ? Work.Bmps[k] : TKivBitmap());
    LabPic.Text = Preview.LabPic;
    PanelPic.Text = Preview.PanelPic;
    return {};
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
    // Stored even when half typed; RangeTest judges it at OK.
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
    // Read into a local picture, so a failed load leaves the state's old one.
    if (!PicMono::Load(path, dev.Width, dev.Height, pic))
        return {630, FCtx.Msg(630).arg(ShownPath(path))};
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

TDlgMsg TBmpSetLogic::OkBtnClick() { return StateRules::GuardOk(FCtx, [this] { return Ok(); }); }

TDlgMsg TBmpSetLogic::Ok()
{
    // A copy, so that a refusal leaves Comp as it was.
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    if (DevRefTxt.Text.isEmpty())
        return Refuse(17);
    TDeviceInfo& dev = FCtx.Dev();
    const QString& text = DevRefTxt.Text;
    const int mode = Mode();
    const int len = Len();
    const int type = std::max(ValType_Box.Index, 0);
    // In the bit mode word is false without any address check; its address is checked in the else
    // branch below.
    const bool word = (mode == ValMode && DlgDev::DevAddrCheck(dev, text, 16, len, c.DevChk, c.MemType))
                      || (mode == LsbMode && DlgDev::DevAddrCheck(dev, text, 32, 0, c.DevChk, c.MemType));
    if (word) {
        if (mode == ValMode && !DlgDev::LenFitsRange(dev, len))
            return Refuse(104);
        // Work.Vals is in the dialog's order, so the state named in a message is the one in the
        // list.
        if (const TDlgMsg m = RangeTest(FCtx, Work.Vals, type, len, false); m.Failed())
            return m;
        // Index 1 asks for ascending values; WriteBack then turns them round, so the object holds
        // 20, 10, 0 for 0, 10, 20.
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
    // The count comes first: SetStateVal drops an index beyond the object's list.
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
        // Value mode with length 1 stores 17, LSB with length 1 stores 33.
        F.DevMode = quint8(len + (mode == ValMode ? 16 : 32));
    }
    // StoreAddrBit reads this text, so it is set first.
    F.Dev.DevTxt = DevRefTxt.Text;
    c.To(F.Dev);
    StoreAddrBit(dev, F.Dev.DevTxt, mode == BitMode ? 0 : 16, c, F.Dev.DevAddr, F.Dev.DevBit, len);
    // Without a selected state (-1) the object shows state 0.
    F.SetBmpPt(std::max(Sel(), 0));
    // The main window's state box follows the new count and the state shown.
    if (mode != BitMode)
        FCtx.ObjToolSet(&FObj);
    if (IsLamp())
        FObj.ObjFont = WorkFont;
    FCtx.MarkModified();
    FObj.BmpRePaint();
}
