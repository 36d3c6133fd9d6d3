/*
 * Edits a message object's device, states, range values, texts, display effect and font in working
 * copies. FormShow unpacks the object into Work, WorkFont, Comp and the control states. The key
 * handlers write each edit into Work at the selected state, and State_BoxChange shows the entry
 * for a new selection. Ok checks everything and then writes the object in one pass. Descending
 * value lists are kept reversed in the object, so loading and storing must mirror the index in the
 * same way.
 */
#include "objdialogs/TMsgSetLogic.h"

#include "KivObj/TMsgTxt.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "objdialogs/StateRules.h"
#include "objdialogs/TDlgContext.h"


namespace {
constexpr int MaxWidth = 250;
}

TMsgSetLogic::TMsgSetLogic(TDlgContext& ctx, TMsgTxt& obj)
    : TStateDlgLogic(ctx, RdFields(obj), obj.ValKind, {12, true, true, true}), FObj(obj)
{
    Dir_Box.Count = 4;
    Int_Box.Count = 5;
}

TCtlList TMsgSetLogic::Controls()
{
    TCtlList l = StateControls();
    l.insert(l.end(), {{"Static_Rdo", &Static_Rdo},
                       {"Shine_Rdo", &Shine_Rdo},
                       {"RunLight_Rdo", &RunLight_Rdo},
                       {"Dir_Box", &Dir_Box},
                       {"Int_Box", &Int_Box},
                       {"Int_Lab", &Int_Lab},
                       {"Msg_Txt", &Msg_Txt}});
    return l;
}

// The states' list and working copies to count entries (new ones "0" and empty); the
// selection stays on the object's shown message where it can.
void TMsgSetLogic::StateSet(int count)
{
    const int was = Work.Count();
    Work.Resize(count);
    // Runs only when the list grows: from 3 to 5 states it sets entries 3 and 4 and leaves the
    // first three as edited.
    for (int k = was; k < count; ++k)
        Work.Vals[k] = QStringLiteral("0");
    QStringList items;
    for (int k = 0; k < count; ++k)
        items << QString::number(k);
    State_Box.SetItems(items);
    State_Box.Select(std::max(FObj.CurPt, 0));
    // Falls back to the first state when the object's current one is not in the new list. An empty
    // list keeps no selection.
    if (State_Box.Index < 0 && count > 0)
        State_Box.Index = 0;
    RgNum_Txt.Text = QString::number(count);
}

void TMsgSetLogic::ShowModeClick()
{
    // Direction and interval apply only to the marquee, so the other two modes disable them.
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
    Work.Clear();
    Work.Order = 0;
    Rg_ValSetWay.Index = 0;
    const int n = FObj.TotalState;
    RgNum_Txt.Text = QString::number(n);
    bool reverse = false;
    // The high four bits of ValKind hold the mode and the low four the value length: 0x11 is value
    // mode with length 1, 0x21 the lowest-set-bit mode with length 1.
    switch (FObj.ValKind >> 4) {
    case 0:
        Bit_RdoClick();
        break;
    case 1:
        Val_RdoClick();
        reverse = FObj.Reverse != 0;
        // The messages arrive in the stored order already: the order handler changes nothing.
        Work.Order = Rg_ValSetWay.Index = reverse ? 1 : 0;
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
        // With 4 stored states in reverse, i = 0 reads entry 3 and i = 3 reads entry 0. At i = 4
        // the index is -1, so the entry is padded.
        const int e = reverse ? n - 1 - i : i;
        const bool stored = e >= 0 && e < n;
        Work.Vals[i] = stored && e < FObj.StateVals.size() ? ValToTxt(FObj.StateVals[e], type, len)
                                                            : QStringLiteral("0");
        Work.Txts[i] = stored && e < FObj.StateTxts.size() ? FObj.StateTxts[e] : TnvLine{};
    }
    // Shown in every mode; in the bit mode they are disabled.
    ValType_Box.Select(FObj.ValType & 0x0F);
    ValLen_Box.Select(FObj.ValKind & 0x0F);
    Int_Box.Select(FObj.Interval);
    // The high four bits of Effect hold the show mode and the low four the direction: 0x23 is the
    // marquee with direction 3.
    const int effect = FObj.Effect >> 4;
    Static_Rdo.Checked = effect == 0;
    Shine_Rdo.Checked = effect == 1;
    RunLight_Rdo.Checked = effect == 2;
    // Checking the buttons from code does not call the handler, so the enabling is done here.
    ShowModeClick();
    Dir_Box.Select(FObj.Effect & 0x0F);
    State_Box.Select(std::max(FObj.CurPt, 0));
    State_BoxChange();
}

// Copies the selected entry of Work into the edit fields, or refuses when the selection is outside
// the list. The range value is left alone in bit mode, which has none.
TDlgMsg TMsgSetLogic::State_BoxChange()
{
    const int k = State_Box.Index;
    if (k < 0 || k >= StateCnt())
        return Refuse(89);
    if (Mode() != BitMode)
        Comp_Txt.Text = Work.Vals[k];
    Msg_Txt.Text = Work.Text(k);
    return {};
}

TDlgMsg TMsgSetLogic::Comp_TxtKeyUp(int key)
{
    const int k = State_Box.Index;
    if (k < 0)
        return Refuse(89);
    // A key that StepKey accepts moves the selection and shows that state. Any other key stores
    // the text under the state selected before the call.
    if (StateRules::StepKey(key, State_Box.Index, StateCnt()))
        return State_BoxChange();
    Work.Vals[k] = Comp_Txt.Text.trimmed();
    return {};
}

TDlgMsg TMsgSetLogic::Msg_TxtKeyUp(int key)
{
    const int k = State_Box.Index;
    if (k < 0) {
        // With no state selected there is no entry to hold the text, so it is cleared.
        Msg_Txt.Text.clear();
        return Refuse(64);
    }
    if (StateRules::StepKey(key, State_Box.Index, StateCnt()))
        return State_BoxChange();
    Work.SetText(k, Msg_Txt.Text);
    return {};
}

TDlgMsg TMsgSetLogic::OkBtnClick() { return StateRules::GuardOk(FCtx, [this] { return Ok(); }); }

// Checks in order the range values, the text widths, the device address and the order of the
// values, and returns at the first failure. Nothing is written to the object before the last check
// has passed.
TDlgMsg TMsgSetLogic::Ok()
{
    const int n = StateCnt();
    const int type = std::max(ValType_Box.Index, 0);
    const int len = Len();
    const bool reverse = Mode() == ValMode && Rg_ValSetWay.Index == 1;
    const QString m5 = FCtx.Msg(5);
    // Bit mode has no range values to test.
    if (Mode() != BitMode)
        if (const TDlgMsg m = StateRules::RangeTest(FCtx, Work.Vals, type, len, reverse); m.Failed())
            return m;
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    // Measured in the font OK applies.
    for (int i = 0; i < n; ++i)
        if (TKivObj::WideTextWidth(WorkFont, Work.Text(i)) > MaxWidth)
            return {88, FCtx.Msg(88) + QString::number(i) + FCtx.Msg(99)};
    TDeviceInfo& dev = FCtx.Dev();
    const int mode = Mode();
    if (mode == BitMode) {
        if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 0, 0, c.DevChk, c.MemType))
            return Refuse(53);
    } else {
        if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, mode == ValMode ? 16 : 32, len, c.DevChk, c.MemType))
            return Refuse(53);
        if (mode == ValMode && !DlgDev::LenFitsRange(dev, len))
            return Refuse(104);
        // Type 1 is signed. With length 0 only the low 16 bits count, so 0xFFFB compares as -5 and
        // not as 65531.
        const bool signed16 = type == 1 && len == 0;
        for (int r = 1; mode == ValMode && r < n; ++r) {
            const quint32 cu = TxtToVal(Work.Vals[r], type);
            const quint32 pu = TxtToVal(Work.Vals[r - 1], type);
            const qint64 cur = signed16 ? qint16(cu) : type == 1 ? qint64(qint32(cu)) : qint64(cu);
            const qint64 prev = signed16 ? qint16(pu) : type == 1 ? qint64(qint32(pu)) : qint64(pu);
            // Neighbours are compared in the chosen order: no value may rise in order 0 or fall in
            // the other, and equal values pass. For 100, 50, 60 in order 0 the refusal names state
            // 2.
            if (Rg_ValSetWay.Index == 0 ? cur > prev : cur < prev)
                return {4, FCtx.Msg(4) + u' ' + QString::number(r) + u' ' + m5};
        }
    }
    // Every check passed: the object takes everything at once.
    FObj.ObjFont = WorkFont;
    // Comes before the loop, which writes entries 0 to n - 1 of the object's lists.
    FObj.SetStateNum(quint8(n));
    for (int r = 0; r < n; ++r) {
        // Ascending 10, 20, 30 is stored as 30, 20, 10 with Reverse set, and FormShow turns it
        // back.
        const int w = reverse ? n - 1 - r : r;
        FObj.StateTxts[r] = Work.Txts[w];
        if (mode != BitMode)
            FObj.StateVals[r] = TxtToVal(Work.Vals[w], type);
    }
    auto f = RdFields(FObj);
    f.DevTxt = DevRefTxt.Text;
    c.To(f);
    const int kind = mode == BitMode ? 0 : 16;
    StoreAddrBit(dev, f.DevTxt, kind, c, f.DevAddr, f.DevBit, len);
    if (mode == BitMode) {
        FObj.ValKind = 0;
        FObj.Reverse = 0;
    } else {
        // Packs what FormShow unpacks: value mode with length 1 gives 17, the lowest-set-bit mode
        // 33.
        FObj.ValKind = quint8(len + (mode == ValMode ? 16 : 32));
        FObj.Reverse = quint8(mode == ValMode ? Rg_ValSetWay.Index : 0);
        FObj.ValType = quint8(type);
    }
    const int effect = Shine_Rdo.Checked ? 16 : RunLight_Rdo.Checked ? 32 : 0;
    // The marquee with direction 2 gives 34. A list without a selection counts as 0.
    FObj.Effect = quint8(std::max(Dir_Box.Index, 0) + effect);
    FObj.Interval = quint8(std::max(Int_Box.Index, 0));
    if (mode != BitMode)
        FObj.SetMsgPt(std::max(State_Box.Index, 0));
    // Repainting and the state box refresh come last, when the object already holds the new
    // fields.
    FObj.BmpRePaint();
    FObj.Invalidate();
    FCtx.StateBoxSet(&FObj);
    FCtx.MarkModified();
    return {};
}
