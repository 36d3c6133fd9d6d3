/*
 * Implements the part shared by dialogs whose object changes state with a device value. The chosen
 * mode decides how many states there are, which controls are enabled and what form the address
 * takes. Mode clicks set the controls first, then resize the working lists through the virtual
 * StateSet, and then derive the address. Values and texts are edited in Work alone, and derived
 * classes refresh the display through State_BoxChange.
 */
#include "objdialogs/TStateDlgLogic.h"

#include "devices/TDeviceInfo.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"

#include <algorithm>

// devMode stays a reference, so the byte it refers to must outlive this object.
TStateDlgLogic::TStateDlgLogic(TDlgContext& ctx, const TDevFields& dev, const quint8& devMode, TKind kind)
    : FCtx(ctx), FDev(dev), FDevMode(devMode), FKind(kind)
{
    ValType_Box.Count = 4;
    ValLen_Box.Count = 2;
    Rg_ValSetWay.Count = 2;
    // Nothing in this class shows the button again; a dialog that offers LSB mode has to do so
    // itself.
    Lsb_Rdo.Visible = false;
}

TCtlList TStateDlgLogic::StateControls()
{
    return {{"DevRefTxt", &DevRefTxt},     {"RefBtn", &RefBtn},         {"Bit_Rdo", &Bit_Rdo},
            {"Val_Rdo", &Val_Rdo},         {"Lsb_Rdo", &Lsb_Rdo},       {"ValType_Box", &ValType_Box},
            {"ValType_Lab", &ValType_Lab}, {"ValLen_Box", &ValLen_Box}, {"ValLen_Lab", &ValLen_Lab},
            {"RgNum_Lab", &RgNum_Lab},     {"RgNum_Txt", &RgNum_Txt},   {"RgNum_UD", &RgNum_UD},
            {"State_Lab", &State_Lab},     {"State_Box", &State_Box},   {"Comp_Lab", &Comp_Lab},
            {"Comp_Txt", &Comp_Txt},       {"Rg_ValSetWay", &Rg_ValSetWay}};
}

TDlgMsg TStateDlgLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

// The radio buttons are the only record of the mode. With neither of the other two checked it
// counts as bit mode.
int TStateDlgLogic::Mode() const { return Val_Rdo.Checked ? ValMode : Lsb_Rdo.Checked ? LsbMode : BitMode; }

QString TStateDlgLogic::ToolButton() const
{
    return QLatin1String(FKind.ObjType == 12 ? "TbMsg" : FKind.ObjType == 18 ? "TbLighter" : "TbActBmp");
}

void TStateDlgLogic::DevRefTxtChange()
{
    DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits);
}

// Changes neither the number of states nor the address; the click handlers do that after calling
// it.
void TStateDlgLogic::SetMode(int mode)
{
    Bit_Rdo.Checked = mode == BitMode;
    Val_Rdo.Checked = mode == ValMode;
    Lsb_Rdo.Checked = mode == LsbMode;
    const bool val = mode == ValMode;
    for (TCtlState* c : {&ValType_Box, &ValType_Lab, &ValLen_Box, &ValLen_Lab, &Comp_Txt, &Comp_Lab})
        c->Enable(val);
    // The count can be edited in value and LSB mode, but is fixed in bit mode.
    for (TCtlState* c : {&RgNum_Lab, &RgNum_Txt, &RgNum_UD})
        c->Enable(mode != BitMode);
    Rg_ValSetWay.Visible = val;
    // Set by program, the order runs its handler: the range values follow.
    Rg_ValSetWay.Index = 0;
    Work.SetOrder(0);
}

void TStateDlgLogic::Bit_RdoClick()
{
    SetMode(BitMode);
    // A bit reads as a 16-bit unsigned word would: shown, disabled.
    ValType_Box.Index = 0;
    ValLen_Box.Index = 0;
    Comp_Txt.Text.clear();
    StateSet(2);
    DevRefTxt.Text = StateRules::ModeAddress(FCtx, Comp, DevRefTxt.Text, FDev, FDevMode, 0, 0, false);
    DevRefTxtChange();
}

void TStateDlgLogic::Val_RdoClick()
{
    SetMode(ValMode);
    ValType_Box.Index = 0;
    // Must precede the ModeAddress call, because Len() reads this box.
    ValLen_Box.Index = 0;
    // A typed 300 becomes 255 and a 0 becomes 1. Coming from bit mode with its count of 2, the two
    // states remain.
    StateSet(std::clamp(TypedCount(), 1, 255));
    DevRefTxt.Text =
        StateRules::ModeAddress(FCtx, Comp, DevRefTxt.Text, FDev, FDevMode, 1, Len(), FKind.AddrByLen);
    DevRefTxtChange();
    State_BoxChange();
}

void TStateDlgLogic::Lsb_RdoClick()
{
    SetMode(LsbMode);
    ValType_Box.Index = 0;
    ValLen_Box.Index = 0;
    // Sixteen states in the dialog; the object takes them on OK only.
    StateSet(16);
    // Where the kind does not ask for it, the address text stays as it was.
    if (!FKind.LsbAddr)
        return;
    DevRefTxt.Text = StateRules::ModeAddress(FCtx, Comp, DevRefTxt.Text, FDev, FDevMode, 2, 0, false);
    DevRefTxtChange();
}

int TStateDlgLogic::TypedCount() const
{
    bool ok = false;
    const int n = RgNum_Txt.Text.trimmed().toInt(&ok);
    // Text such as "abc", an empty edit or a number too large for an int falls back to the present
    // count. The range is not checked here, so the caller has to clamp the result.
    return ok ? n : StateCnt();
}

void TStateDlgLogic::RgNum_TxtKeyUp()
{
    const int n = StateRules::Typed(Mode(), RgNum_Txt.Text);
    // A negative result marks an entry that cannot be used: the edit returns to the present count,
    // and the first state is selected if none was.
    if (n < 0) {
        RgNum_Txt.Text = QString::number(StateCnt());
        if (State_Box.Index < 0 && StateCnt() > 0)
            State_Box.Index = 0;
    } else {
        StateSet(n);
    }
    State_BoxChange();
}

void TStateDlgLogic::RgNum_UDClick(int step)
{
    // Steps from the working count and not from the edit, so a half-typed number has no effect.
    StateSet(StateRules::Stepped(Mode(), StateCnt(), step));
    State_BoxChange();
}

void TStateDlgLogic::Rg_ValSetWayClick()
{
    // The display is refreshed only when SetOrder returns true.
    if (Work.SetOrder(Rg_ValSetWay.Index))
        State_BoxChange();
}

void TStateDlgLogic::ValLen_BoxChange()
{
    const TDeviceInfo& dev = FCtx.Dev();
    if (Mode() != ValMode || !dev.StrictLength)
        return;
    // Built from the stored address fields, so it replaces whatever text the edit held.
    DevRefTxt.Text = DlgDev::AddrToDevTxt(dev, FDev.DevAddr, 1, Len(), FDev.DevBit, FDev.DevChk, FDev.MemType);
    DevRefTxtChange();
}

void TStateDlgLogic::RefBtnPreset(TDevRefLogic& p) const
{
    const int mode = Mode();
    PresetPicker(p, DevRefTxt.Text, Comp, mode == BitMode ? 1 : mode == ValMode ? 2 : 0, mode == BitMode ? 0 : Len());
}

void TStateDlgLogic::RefBtnTake(const TDevRefLogic& p)
{
    TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits);
}

// Fills the caller's lists and gives g pointers to them, so both lists must live as long as g uses
// them. Below two states it returns false and leaves all three arguments untouched.
bool TStateDlgLogic::GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals, QStringList& txts) const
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
    g.StateCount = State_Box.Count;
    g.ObjType = FKind.ObjType;
    g.Ascending = Mode() == ValMode && Rg_ValSetWay.Index == 1 ? 1 : 0;
    g.TxtList = FKind.Texts ? &txts : nullptr;
    g.ValList = bit ? nullptr : &vals;
    g.ValType = bit ? 0 : std::max(ValType_Box.Index, 0);
    g.ValLen = bit ? 0 : Len();
    // Three columns are needed only for values together with texts; otherwise column 1 carries the
    // one that is there. GridTake reads by the same column numbers.
    g.ColCount = FKind.Texts && !bit ? 3 : 2;
    g.ReferVisible = !bit;
    return true;
}

void TStateDlgLogic::GridTake(const TFrmGridTableLogic& g)
{
    if (g.Accepted != 1)
        return;
    const bool bit = Mode() == BitMode;
    // Table row 0 holds no state, so state 0 comes from row 1. Stopping at the smaller of the two
    // counts keeps the index inside both the working lists and the table.
    for (int r = 0; r < StateCnt() && r < g.StateCount; ++r) {
        if (bit) {
            Work.SetText(r, g.CellAt(1, r + 1));
        } else {
            Work.Vals[r] = g.CellAt(1, r + 1);
            if (FKind.Texts)
                Work.SetText(r, g.CellAt(2, r + 1));
        }
    }
    // Shows the selected state again with the values and texts just taken over.
    State_BoxChange();
}
