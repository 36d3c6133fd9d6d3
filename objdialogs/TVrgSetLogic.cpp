/*
 * Edits the five states of a value-range lamp in working copies, Lists for the value texts and
 * StateBmp for the pictures. FormShow loads them, State_Box chooses which state the value edit and
 * picture list show, and the handlers write changes into the copies. OkBtnClick checks the copies
 * and only then stores them. Loading and storing both go through Entry, which reverses the
 * numbering when the order is 1.
 */
#include "objdialogs/TVrgSetLogic.h"

#include "KivObj/TVrgBmp.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/StateRules.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"

TVrgSetLogic::TVrgSetLogic(TDlgContext& ctx, TVrgBmp& obj) : FCtx(ctx), FObj(obj)
{
    Rg_ValSetWay.Count = 2;
    ValType_Box.Count = 4;
    ValLen_Box.Count = 2;
    State_Box.SetItems({"0", "1", "2", "3", "4"});
}

TCtlList TVrgSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt},     {"RefBtn", &RefBtn},         {"Rg_ValSetWay", &Rg_ValSetWay},
            {"ValType_Box", &ValType_Box}, {"ValType_Lab", &ValType_Lab}, {"ValLen_Box", &ValLen_Box},
            {"Bmp_Box", &Bmp_Box},         {"State_Box", &State_Box},   {"Comp_Txt", &Comp_Txt},
            {"Comp_Lab", &Comp_Lab}};
}

TDlgMsg TVrgSetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

void TVrgSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TVrgSetLogic::FormShow()
{
    const bool m9 = FCtx.PanelModel() == 9;
    ValType_Lab.Enable(!m9);
    ValType_Box.Enable(!m9);
    // The entries have no text; their number alone depends on the model, 4 or 18.
    Bmp_Box.SetItems(QStringList(m9 ? 4 : 18, QString()));
    auto f = RdFields(FObj);
    Comp = TAddrComp::Of(f);
    DevRefTxt.Text = DlgDev::StoredAddrTxt(FCtx.Dev(), f.DevAddr, 1, FObj.ValLen & 0x0F, f.DevBit, f.DevChk, f.MemType);
    DevRefTxtChange();
    ValType_Box.Select(FObj.ValType);
    ValLen_Box.Select(FObj.ValLen);
    // Any nonzero flag becomes 16, which OK writes back, and typing range values is then disabled.
    RangeMode = FObj.RangeVarFlag == 0 ? 0 : 16;
    Comp_Txt.Enable(RangeMode == 0);
    Comp_Lab.Enable(RangeMode == 0);
    // Has to be set before the loop below, because Entry reads it. With order 1, state 0 loads
    // entry 4 and state 4 loads entry 0.
    Rg_ValSetWay.Index = FObj.RangeOrder == 1 ? 1 : 0;
    Lists.Resize(States);
    Lists.Order = Rg_ValSetWay.Index;
    for (int k = 0; k < States; ++k) {
        Lists.Vals[k] = ValToTxt(FObj.RangeVal[size_t(Entry(k))], std::max(ValType_Box.Index, 0), Len());
        StateBmp[size_t(k)] = FObj.RangeBmp[size_t(Entry(k))];
    }
    // A new lamp shows state 0; the lamp itself keeps its state until OK.
    State_Box.Select(FObj.CurPt < 0 ? 0 : FObj.CurPt);
    State_BoxChange();
}

TDlgMsg TVrgSetLogic::State_BoxChange()
{
    const int k = State_Box.Index;
    // An index of -1 means no state is chosen and would reach outside the lists.
    if (k < 0)
        return Refuse(89);
    Comp_Txt.Text = Lists.Vals[k];
    Bmp_Box.Select(StateBmp[size_t(k)]);
    return {};
}

TDlgMsg TVrgSetLogic::Comp_TxtKeyUp(int key)
{
    const int k = State_Box.Index;
    if (k < 0)
        return Refuse(89);
    // StepKey gets the index itself to move; after a step the edit shows the new state's value,
    // and its old text is not stored.
    if (StateRules::StepKey(key, State_Box.Index, States))
        return State_BoxChange();
    // Stored on each release because OK reads Lists, not the edit.
    Lists.Vals[k] = Comp_Txt.Text.trimmed();
    return {};
}

TDlgMsg TVrgSetLogic::Bmp_BoxChange()
{
    const int k = State_Box.Index;
    if (k < 0)
        return Refuse(89);
    StateBmp[size_t(k)] = Bmp_Box.Index;
    return {};
}

void TVrgSetLogic::ValLen_BoxChange()
{
    const TDeviceInfo& dev = FCtx.Dev();
    if (!dev.StrictLength)
        return;
    auto f = RdFields(FObj);
    DevRefTxt.Text = DlgDev::AddrToDevTxt(dev, f.DevAddr, 1, Len(), f.DevBit, f.DevChk, f.MemType);
    DevRefTxtChange();
}

void TVrgSetLogic::Rg_ValSetWayClick()
{
    // The values change ends; every state keeps its picture.
    Lists.SetOrder(Rg_ValSetWay.Index);
    State_BoxChange();
}

TDlgMsg TVrgSetLogic::OkBtnClick()
{
    TDeviceInfo& dev = FCtx.Dev();
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    // The updated memory flag is kept even if a check below refuses.
    Comp = c;
    const int len = Len();
    if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 16, len, c.DevChk, c.MemType))
        return Refuse(17);
    if (!DlgDev::LenFitsRange(dev, len))
        return Refuse(104);
    const int type = std::max(ValType_Box.Index, 0);
    const QString m5 = FCtx.Msg(5);
    for (int k = 0; k < States; ++k)
        if (!ValRangeTest(Lists.Vals[k], type, len) && k < FObj.TotalState)
            return {88, FCtx.Msg(88) + u' ' + QString::number(k) + u' ' + m5};
    if (const TDlgMsg m = StateRules::OrderTest(FCtx, Lists.Vals, type, Rg_ValSetWay.Index == 1); m.Failed())
        return m;
    // All checks are done by here, so a refusal leaves the lamp unchanged.
    FObj.RangeVarFlag = RangeMode;
    FObj.ValLen = quint8(len);
    FObj.ValType = quint8(type);
    auto f = RdFields(FObj);
    f.DevTxt = DevRefTxt.Text;
    StoreAddrBit(dev, f.DevTxt, 16, c, f.DevAddr, f.DevBit, len);
    c.To(f);
    for (int k = 0; k < States; ++k) {
        // The same mapping as on loading: with order 1, state 1 goes to entry 3. All five entries
        // are written, whatever TotalState is.
        FObj.RangeVal[size_t(Entry(k))] = TxtToVal(Lists.Vals[k], type);
        FObj.RangeBmp[size_t(Entry(k))] = quint8(StateBmp[size_t(k)]);
    }
    FObj.RangeOrder = quint8(std::max(Rg_ValSetWay.Index, 0));
    FObj.SetCurPt(std::max(State_Box.Index, 0));
    FObj.Invalidate();
    FCtx.ObjToolSet(&FObj);
    FCtx.MarkModified();
    return {};
}

void TVrgSetLogic::RefBtnPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 2, Len()); }

void TVrgSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }

void TVrgSetLogic::GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals) const
{
    vals.clear();
    for (const QString& v : Lists.Vals)
        vals << v.toLatin1();
    g.Ascending = Rg_ValSetWay.Index == 1 ? 1 : 0;
    g.ColCount = 2;
    g.StateCount = States;
    // The table gets a pointer, not a copy, so the caller's list must outlive its use.
    g.ValList = &vals;
    g.ValType = std::max(ValType_Box.Index, 0);
    g.ValLen = Len();
    g.ObjType = 4;
    g.ReferVisible = true;
}

void TVrgSetLogic::GridTake(TFrmGridTableLogic& g)
{
    for (int k = 0; k < States; ++k)
        Lists.Vals[k] = g.Cell(1, k + 1);
    // Reloads the edit, which would otherwise still show the value from before the table.
    State_BoxChange();
}
