/*
 * Holds the dialog's state between the controls and the project's or page's key tables. The
 * constructor takes the rules of the panel model, FormShow copies the chosen tables into Keys and
 * Used and opens a row, and FormDestroy copies the same number of entries back. FormShow has to
 * run first, or the initial working arrays would overwrite the stored keys. Tick, Choose, SetGroup
 * and SetText change a control from code and run its handler only when the value really changes.
 */
#include "projsettings/TFunKeySetLogic.h"

#include "projsettings/FunKeyHelp.h"

#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"

#include <algorithm>

using namespace FunKeyHelp;

namespace {
// Both ends are included, so Range(332, 344) gives 13 messages for types 0 to 12. It is empty when
// from is above to.
std::vector<int> Range(int from, int to)
{
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        v.push_back(i);
    return v;
}
}

// The key layout goes by the low four bits of the model, the type list and line maximum by the
// whole number. Model 23 thus has the 23-key layout of model 7, but the short type list and a
// maximum of 8.
TFunKeyModel TFunKeyModel::Of(int panelModel)
{
    TFunKeyModel m;
    const int low = panelModel & 0x0F;
    switch (low) {
    case 0: case 1: m = {14, 14, 271, {}, 8, {10, 11}, {10, 11}, {10, 11}}; break;
    case 2: case 3: m = {9, 9, 404, {}, 8, {5, 6}, {5, 6}, {5, 6}}; break;
    case 4: case 5: m = {16, 16, 426, {}, 8, {10, 11}, {10, 11}, {10, 11}}; break;
    case 6: m = {15, 15, 455, {}, 8, {10, 11, 12, 13}, {10, 11}, {10, 11}}; break;
    case 7: case 8: m = {23, 23, 304, {}, 8, {16, 17}, {16, 17}, {16, 17}}; break;
    // Keys 8 to 22 are copied in and back here without having a grid row.
    case 9: m = {23, 8, 442, {}, 8, {4, 5}, {4, 5}, {16, 17}}; break;
    default: m = {23, 14, 271, {}, 8, {10, 11}, {10, 11}, {16, 17}}; break;
    }
    // The type list and the scroll maximum compare the whole model number.
    if (panelModel == 7 || panelModel == 8) {
        m.TypeMsgs = Range(332, 346);
    } else if (panelModel >= 2 && panelModel <= 6) {
        m.TypeMsgs = Range(332, 345);
        // The position in the list is the button type. 332 to 345 fill types 0 to 13, so message
        // 396 becomes type 14, and for model 6 message 454 becomes type 15.
        m.TypeMsgs.push_back(396);
        if (panelModel == 6)
            m.TypeMsgs.push_back(454);
    } else {
        m.TypeMsgs = Range(332, 344);
    }
    if (panelModel >= 2 && panelModel <= 6)
        m.LineMax = 4;
    else if (panelModel == 7)
        m.LineMax = 5;
    return m;
}

// Looks only at the low four bits: model 18 counts as 2 and gives keys 5 and 6.
std::pair<int, int> TFunKeyModel::UpDownKeys(int panelModel)
{
    const int m = panelModel & 0x0F;
    if (m >= 7)
        return {16, 17};
    if (m == 2 || m == 3)
        return {5, 6};
    return {10, 11};
}

// Rules is declared before FEnv, so it reads env before env is moved from. The body must use FEnv,
// not env.
TFunKeySetLogic::TFunKeySetLogic(TFunKeyEnv env) : Rules(TFunKeyModel::Of(env.PanelModel)), FEnv(std::move(env))
{
    for (TAddrComp* c : {&Wr, &Rd, &Call}) {
        c->Port = FEnv.DefPlcPort;
        c->Station = FEnv.DefPlcStation;
    }
    ValType_Box.Count = 4;
    ValLen_Box.Count = 2;
    ComboBox_UserLevel.SetItems(Numbers(5));
    Int_Box.SetItems({});
    // Items 0 to 9 stand for 1 to 10 digits, which is why Set adds one to the index. Count is set
    // by hand because the items are appended directly.
    for (int i = 1; i <= 10; ++i)
        Int_Box.Items << QString::number(i);
    Int_Box.Count = 10;
    Dec_Box.SetItems(Numbers(6));
    CallOrderGp.Index = 0;
    CallStateGp.Index = 1;
    StateToGp.Index = 0;
    rgRcp.Index = 0;
    cdScroll.Index = 0;
    Bit_Rdo.Checked = true;
    PassTxt.Visible = PassSet_Lab.Visible = false;
    State_Box.Visible = State_Lab.Visible = false;
    StaNum_Txt.ReadOnly = true;
    StaNum_Txt.Text = QStringLiteral("1");
    edtLineCnt.Text = QStringLiteral("1");
}

// The list points into this object and must not outlive it. FunKey_Grid is not in it.
TCtlList TFunKeySetLogic::Controls()
{
    return {{"GroupBox3", &GroupBox3}, {"BtnType_Box", &BtnType_Box}, {"BtnType_Lab", &BtnType_Lab},
            {"DevWR_Gp", &DevWR_Gp}, {"DevWt_Lab", &DevWt_Lab}, {"DevWritTxt", &DevWritTxt},
            {"RefWBtn", &RefWBtn}, {"DevRd_Chk", &DevRd_Chk}, {"DevReadTxt", &DevReadTxt},
            {"RefRBtn", &RefRBtn}, {"GroupBox1", &GroupBox1}, {"ValType_Box", &ValType_Box},
            {"ValLen_Box", &ValLen_Box}, {"ValType_Lab", &ValType_Lab}, {"ValLen_Lab", &ValLen_Lab},
            {"GroupBox4", &GroupBox4}, {"StaNum_Txt", &StaNum_Txt}, {"StaNum_UD", &StaNum_UD},
            {"StaNum_Lab", &StaNum_Lab}, {"State_Box", &State_Box}, {"State_Lab", &State_Lab},
            {"GroupBox5", &GroupBox5}, {"ComboBox_UserLevel", &ComboBox_UserLevel}, {"Label1", &Label1},
            {"CallGp", &CallGp}, {"Call_Chk", &Call_Chk}, {"CallTxt", &CallTxt}, {"Call_Btn", &Call_Btn},
            {"CallOrderGp", &CallOrderGp}, {"CallStateGp", &CallStateGp}, {"ComplexGp", &ComplexGp},
            {"Bit_Rdo", &Bit_Rdo}, {"Val_Rdo", &Val_Rdo}, {"Lsb_Rdo", &Lsb_Rdo}, {"StateToGp", &StateToGp},
            {"ValInGp", &ValInGp}, {"Int_Box", &Int_Box}, {"Dec_Box", &Dec_Box}, {"Int_Lab", &Int_Lab},
            {"Dec_Lab", &Dec_Lab}, {"GroupBox2", &GroupBox2}, {"Min_Txt", &Min_Txt}, {"Max_Txt", &Max_Txt},
            {"NormalGp", &NormalGp}, {"Normal_Txt", &Normal_Txt}, {"AddGp", &AddGp},
            {"AddVal_Txt", &AddVal_Txt}, {"Bound_Txt", &Bound_Txt}, {"PgChgGp", &PgChgGp},
            {"PgChg_Box", &PgChg_Box}, {"gbScroll", &gbScroll}, {"cdScroll", &cdScroll},
            {"edtLineCnt", &edtLineCnt}, {"udLineCnt", &udLineCnt}, {"rgRcp", &rgRcp},
            {"PassSet_Lab", &PassSet_Lab}, {"PassTxt", &PassTxt}};
}

// ---- helpers --------------------------------------------------------------------------

QString TFunKeySetLogic::M(int n) const { return FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n); }

// Only builds the answer for the caller to return. Without FEnv.Msg the text is the number itself,
// such as "#90".
TDlgMsg TFunKeySetLogic::Refuse(int n) const { return {n, M(n)}; }

// A text that is not an allowed count leaves LineCnt at the last good value; Set tests the text
// again and refuses it.
void TFunKeySetLogic::edtLineCntChange()
{
    if (const std::optional<int> n = KindValRules::LineCount(edtLineCnt.Text, Rules.LineMax))
        LineCnt = *n;
}

TDlgMsg TFunKeySetLogic::Refuse(int n, const KindValRules::TBounds& b) const
{
    return {n, KindValRules::WithBounds(M(n), b)};
}

// The number is recorded even when no ShowText is there to display the text.
void TFunKeySetLogic::Notify(int n)
{
    Notices << n;
    if (FEnv.ShowText)
        FEnv.ShowText(M(n));
}

// With no row selected this gives key 0, so Set and Clear test Row() before they write through it.
// The reference stays on its key when the selection moves.
TFunKeyRec& TFunKeySetLogic::Cur() { return Keys[size_t(std::clamp(Row(), 0, TFunKeyEnv::MaxKeys - 1))]; }

// Type 14 has this meaning only above model 6; on models 2 to 6 the same index is message 396. The
// size test excludes models whose list ends earlier, such as 9 with 13 types.
bool TFunKeySetLogic::RcpType(int t) const { return t == 14 && FEnv.PanelModel > 6 && t < int(Rules.TypeMsgs.size()); }

// The spans are views, so FormDestroy writes through them into the real tables. SetUsed chooses by
// the same Sys(), which keeps keys and marks from one set.
std::span<TFunKeyRec> TFunKeySetLogic::SetKeys() const { return Sys() ? FEnv.SysKeys : FEnv.PgKeys; }
std::span<quint8> TFunKeySetLogic::SetUsed() const { return Sys() ? FEnv.SysUsed : FEnv.PgUsed; }

// The new state is stored before the handler runs, so the handler sees it.
void TFunKeySetLogic::Tick(TCtlState& box, bool on)
{
    if (box.Checked == on)
        return;
    box.Checked = on;
    if (&box == &DevRd_Chk)
        DevRd_ChkClick();
    else if (&box == &Call_Chk)
        Call_ChkClick();
}

// Expects one of the three radio buttons. It keeps them exclusive and runs only the handler of the
// one now checked.
void TFunKeySetLogic::Choose(TCtlState& rdo)
{
    if (rdo.Checked)
        return;
    Bit_Rdo.Checked = &rdo == &Bit_Rdo;
    Val_Rdo.Checked = &rdo == &Val_Rdo;
    Lsb_Rdo.Checked = &rdo == &Lsb_Rdo;
    if (&rdo == &Bit_Rdo)
        Bit_RdoClick();
    else if (&rdo == &Val_Rdo)
        Val_RdoClick();
    else
        Lsb_RdoClick();
}

void TFunKeySetLogic::SetGroup(TCtlState& group, int item)
{
    if (group.Index == item)
        return;
    group.Index = item;
    if (&group == &rgRcp)
        rgRcpClick();
}

// Only the three address boxes have their text limited. LimitEdit assigns the text directly, so it
// does not come back here.
void TFunKeySetLogic::SetText(TCtlState& edit, const QString& text)
{
    if (edit.Text == text)
        return;
    edit.Text = text;
    if (&edit == &DevWritTxt || &edit == &DevReadTxt || &edit == &CallTxt)
        LimitEdit(edit);
}

void TFunKeySetLogic::LimitEdit(TCtlState& edit)
{
    if (FEnv.Dev)
        edit.Text = LimitAddressText(edit.Text, FEnv.Dev->FixDigits);
}

void TFunKeySetLogic::LoadRefText(TCtlState& edit, qint32 addr, int kind, const TAddrComp& c, int bit, int len)
{
    SetText(edit, FEnv.Dev ? DlgDev::StoredAddrTxt(*FEnv.Dev, addr, kind, len, bit, c.DevChk, c.MemType) : QString());
}

// Set reads an index of -1 as 0, so cleared boxes count there as their first items.
void TFunKeySetLogic::ClearFormat()
{
    ValType_Box.Index = -1;
    ValLen_Box.Index = -1;
}

// ---- show, grid, close ----------------------------------------------------------------

void TFunKeySetLogic::FormShow()
{
    // The type names must be in the box before GridFill, which looks them up there.
    QStringList types;
    for (int n : Rules.TypeMsgs)
        types << M(n);
    BtnType_Box.SetItems(types);
    const std::span<TFunKeyRec> keys = SetKeys();
    const std::span<quint8> used = SetUsed();
    // The smaller of Rules.Copied and the table's size limits the copy, so a short table leaves
    // the remaining working keys as they were.
    std::copy_n(keys.begin(), std::min<size_t>(size_t(Rules.Copied), keys.size()), Keys.begin());
    std::copy_n(used.begin(), std::min<size_t>(size_t(Rules.Copied), used.size()), Used.begin());
    Caption = M(Sys() ? 108 : 109);
    GridFill();
    if (FEnv.Dev)
        Wr.MemType = Rd.MemType = Call.MemType = FEnv.Dev->AddrMode != 0 ? 1 : 0;
    // The grid opens on the row its filling ended on: the last key in use, else the first.
    FunKey_Grid.Index = std::max(0, FunKey_Grid.Index);
    // Setting Index directly loads nothing, so the key is loaded here.
    FunKey_GridClick();
}

// Refills both columns and, as a side effect, moves the selection. With keys 2 and 5 in use it
// loads 2, then 5, and ends on 5; with no key in use the row stays. Callers that need their own
// row must select it again.
void TFunKeySetLogic::GridFill()
{
    GridNames.clear();
    GridTypes.clear();
    // All rows get their texts first, since selecting a row below already runs the key loading.
    for (int r = 0; r < Rules.Rows; ++r) {
        GridNames << M(Rules.NameBase + r);
        GridTypes << QString();
    }
    FunKey_Grid.Count = Rules.Rows;
    for (int r = 0; r < Rules.Rows; ++r) {
        const TFunKeyRec& k = Keys[size_t(r)];
        if (k.BtnType != NoType) {
            // A type the model does not list (the model changed) shows as its number.
            GridTypes[r] = k.BtnType < BtnType_Box.Items.size() ? BtnType_Box.Items[k.BtnType]
                                                                 : QStringLiteral("? %1").arg(k.BtnType);
            SelectRow(r);
        } else if (!Sys() && FEnv.KeyObjUsed && (*FEnv.KeyObjUsed)[size_t(r)]) {
            GridTypes[r] = M(14);
        }
    }
    // This comes last because it replaces whatever type text the up/down rows were given above.
    if (!FEnv.EnableUD)
        for (int r : Rules.GridUD)
            if (r < Rules.Rows)
                GridTypes[r] = M(122);
}

// Ignores the present row and rows outside the grid, so a reload of the same key needs a direct
// FunKey_GridClick.
void TFunKeySetLogic::SelectRow(int row)
{
    if (row == FunKey_Grid.Index || row < 0 || row >= Rules.Rows)
        return;
    FunKey_Grid.Index = row;
    FunKey_GridClick();
}

void TFunKeySetLogic::FormClose()
{
    // The working table is what the page counts: it goes back before the check.
    FormDestroy();
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
}

// Uses the same limits as FormShow, so table entries past Rules.Copied are not touched. It runs
// from FormClose and can run again later, writing the working table once more.
void TFunKeySetLogic::FormDestroy()
{
    const std::span<TFunKeyRec> keys = SetKeys();
    const std::span<quint8> used = SetUsed();
    std::copy_n(Keys.begin(), std::min<size_t>(size_t(Rules.Copied), keys.size()), keys.begin());
    std::copy_n(Used.begin(), std::min<size_t>(size_t(Rules.Copied), used.size()), used.begin());
}
