/*
 * Carries a button or parameter write (object types 13 and 24) to the inspector's rows and back.
 * Fill writes the object's fields into the rows and decides which of them show; Refusal tests a
 * typed text against the object and the neighbouring rows; Apply reads the rows back into the
 * object. Apply tells a change by comparing the rows with what the object still holds, so the rows
 * must have been filled from that same object. Rows are found by their place in the grid, which
 * ties the place numbers here to BtnKinds and to the stored row table.
 */
#include "inspector/TPropRowsBtn.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropVal.h"
#include "devices/KindValRules.h"
#include "devices/TDeviceInfo.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropRowKit.h"
#include "inspector/TPropRowsNum.h"
#include "objdialogs/BtnModels.h"
#include "objdialogs/TPicPreview.h"

#include <QFileInfo>

namespace PropRowsBtn {

using namespace PropDevRows;
using namespace PropFill;
using K = TPropBase::TKind;

namespace {

// Rows of the table, by place.
enum : size_t {
    // Counting starts at 5 because the five position rows come first. The order must stay that of
    // BtnKinds: RWrMem is 6, RMax 38 and RBmpH 46, and a row inserted in one of them alone makes
    // the later places name the wrong rows.
    RKind = 5, RWrMem, RWrAddr, RWrPort, RWrStation,
    RRdOn, RRdMem, RRdAddr, RRdPort, RRdStation,
    RCallOn, RCallMem, RCallAddr, RCallPort, RCallStation, RCallWhen, RCallWhat,
    RKeyOn, RKey, RLevel, RShape, RFont, RMultiMode, RMultiDir,
    RConst, RStep, RBound, RPage, RValType, RValLen, RIntNum, RDecNum, RMin, RMax,
    RStateNum, RState, RStateTxt, RStatePic, RTxtV, RTxtH, RBmpV, RBmpH
};

// The set refers to the button's own fields, so a helper that changes it changes the button. The
// values are matched by order alone.
TDevFields WrFields(TKivBtnBase& b)
{
    return {b.WrAddr, b.WrAddrTxt, b.WrNameFlag, b.WrBit, b.WrPort, b.WrMemFlag, b.WrStation};
}
TDevFields CallFields(TKivBtnBase& b)
{
    return {b.CallAddr, b.CallAddrTxt, b.CallNameFlag, b.CallBit, b.CallPort, b.CallMemFlag, b.CallStation};
}

// Consecutive message numbers: Run(271, 14) holds 271 to 284. A count of 0 gives an empty list.
QList<int> Run(int from, int count)
{
    QList<int> l;
    for (int i = 0; i < count; ++i)
        l << from + i;
    return l;
}

// The function keys: the button's from the per-model table its dialog uses; the parameter
// write's 23 keys on models 7 and up, 14 on the others.
QList<int> KeyMsgs(const TEnv& env, bool paramSet)
{
    if (!paramSet)
        return BtnModels::KeyMsgs(env.PanelModel);
    return env.Model() >= 7 ? Run(304, 23) : Run(271, 14);
}

bool Recipe(const TEnv& env, int kind)
{
    return BtnModels::IsRecipeKind(env.PanelModel, kind);
}

// The write rows show for kinds with a device; the recipe kind's while it has no read
// device. The parameter write hides them for kind 15 on no model.
bool WriteShown(const TEnv& env, const TKivBtnBase& b, bool paramSet)
{
    const int k = b.BtnKind;
    if (k == 11 || k == 12 || k == 13)
        return false;
    // From model 7 on, a read address of -1 means there is no read device; on lower models the
    // kind never shows the rows.
    if (k == 14)
        return env.Model() >= 7 ? b.RdAddr == -1 : false;
    return !(k == 15 && env.Model() < 7 && !paramSet);
}

// A kind's number is its place in this list, so the list's size bounds the kinds the rows can
// show: 0 to 12 for the parameter write.
QList<int> KindList(const TEnv& env, bool paramSet)
{
    return paramSet ? Run(332, 13) : BtnModels::KindMsgs(env.PanelModel);
}

// The rows show the object as it is: filling them changes nothing in it.
void BtnToGrid(const TPropGrid& g, TKivBtnBase& b, const TEnv& env, bool paramSet)
{
    const int k = b.BtnKind;
    // The length is in the low four bits: a ValLen of 0x11 gives 1.
    const int len = b.ValLen & 0x0F;
    auto& kindRow = RowAt<TPropComboTxt>(g, RKind);
    SetComboMsgRow(kindRow, k, KindList(env, paramSet), env);
    // A kind the list does not hold is shown by its number; no kind shows empty.
    if ((k < 0 || k >= kindRow.List.size()) && k != TKivBtnBase::NoKind)
        kindRow.SetText(QString::number(k));
    // Write device: the memory type row is not filled.
    ShowRow(g, RWrMem, false);
    const TDevFields wr = WrFields(b);
    // Dividing by 16 turns the modes 0, 16 and 32 into 0, 1 and 2, the numbering the mode row uses
    // too.
    wr.DevTxt = AddrText(wr, b.MultiMode / 16, len, env);
    RowAt<TPropText>(g, RWrAddr).SetTextEx(wr.DevTxt, 0);
    SetPortRow(RowAt<TPropComboTxt>(g, RWrPort), b.WrPort, env);
    SetValRow(RowAt<TPropVal>(g, RWrStation), 255, 0, b.WrStation);
    const bool wrShown = WriteShown(env, b, paramSet);
    ShowRow(g, RWrAddr, wrShown);
    // The parameter write loses its port row on panel model 9 but keeps the station row; the
    // button leaves both to PortRowsShown.
    if (paramSet) {
        ShowRow(g, RWrPort, wrShown && env.PanelModel != 9);
        ShowRow(g, RWrStation, wrShown);
    } else {
        ShowRow(g, RWrPort, wrShown && PortRowsShown(env, b.WrPort));
        ShowRow(g, RWrStation, wrShown && PortRowsShown(env, b.WrPort));
    }
    // Read device.
    SetComboRow(g, RRdOn, b.RdOn, 179, 2, env);
    ShowRow(g, RRdOn, !(k == 8 || k >= 11));
    ShowRow(g, RRdMem, false);
    const TDevFields rd = RdFields(b);
    rd.DevTxt = AddrText(rd, b.MultiMode / 16, len, env);
    RowAt<TPropText>(g, RRdAddr).SetTextEx(rd.DevTxt, 0);
    if (paramSet)
        SetComboRow(g, RRdPort, b.RdPort, 171, 2, env);
    else
        SetPortRow(RowAt<TPropComboTxt>(g, RRdPort), b.RdPort, env);
    SetValRow(RowAt<TPropVal>(g, RRdStation), 255, 0, b.RdStation);
    // These follow the object's flag, not the switch row: a kind from 11 on that holds a read
    // device shows them although its switch is hidden.
    for (size_t r : {RRdAddr, RRdPort, RRdStation})
        ShowRow(g, r, b.RdOn != 0);
    // Notify bit.
    SetComboRow(g, RCallOn, b.CallOn, 179, 2, env);
    ShowRow(g, RCallOn, k < 11);
    ShowRow(g, RCallMem, false);
    const TDevFields call = CallFields(b);
    // Mode 0, whatever MultiMode says: the notify address is a bit even on a word button.
    call.DevTxt = AddrText(call, 0, len, env);
    RowAt<TPropText>(g, RCallAddr).SetTextEx(call.DevTxt, 0);
    SetPortRow(RowAt<TPropComboTxt>(g, RCallPort), b.CallPort, env);
    SetValRow(RowAt<TPropVal>(g, RCallStation), 255, 0, b.CallStation);
    // CallOrder packs two choices, the when in the low four bits and the what above them: 0x10
    // shows entry 0 here and entry 1 in the next row.
    SetComboRow(g, RCallWhen, b.CallOrder & 0x0F, 225, 2, env);
    SetComboRow(g, RCallWhat, b.CallOrder >> 4, 227, 2, env);
    for (size_t r : {RCallAddr, RCallPort, RCallStation, RCallWhen, RCallWhat})
        ShowRow(g, r, b.CallOn != 0);
    // Function key, user level, looks.
    SetComboRow(g, RKeyOn, b.FunKey != 255 ? 1 : 0, 179, 2, env);
    SetComboMsgRow(RowAt<TPropComboTxt>(g, RKey), b.FunKey, KeyMsgs(env, paramSet), env);
    // A FunKey of 255 stands for no key: the switch then shows entry 0 and the key row hides.
    ShowRow(g, RKey, b.FunKey != 255);
    SetNumChoiceRow(g, RLevel, b.UserLevel, 0, 5);
    ShowRow(g, RLevel, k != 5);
    SetComboMsgRow(RowAt<TPropComboTxt>(g, RShape), b.Surface,
                   paramSet ? Run(245, 5) : BtnModels::ShapeMsgs(env.PanelModel), env);
    ShowRow(g, RShape, true);
    SetComboRow(g, RFont, b.fontsize, 173, 4, env);
    ShowRow(g, RFont, true);
    // What the kind works.
    SetComboRow(g, RMultiMode, b.MultiMode / 16, 242, 3, env);
    SetComboRow(g, RMultiDir, b.MultiDir, 181, 2, env);
    ShowRow(g, RMultiMode, k == 6);
    ShowRow(g, RMultiDir, k == 6);
    // Value1 and Value2 change meaning with the kind: the constant for 8, step and bound for 9 and
    // 10, the page for 11, maximum and minimum for 7. The rows are filled for all these meanings
    // and the kind decides which show.
    const qint32 upper = TypeLimit(b.ValType, b.ValLen, 1), lower = TypeLimit(b.ValType, b.ValLen, 0);
    SetNumTextRow(g, RConst, upper, lower, b.ValType, b.ValLen, b.Value1);
    SetNumTextRow(g, RStep, upper, lower, b.ValType, b.ValLen, b.Value1);
    SetNumTextRow(g, RBound, upper, lower, b.ValType, b.ValLen, b.Value2);
    ShowRow(g, RConst, k == 8);
    ShowRow(g, RStep, k == 9 || k == 10);
    ShowRow(g, RBound, k == 9 || k == 10);
    SetNumChoiceRow(g, RPage, b.Value1, 0, env.PageCount);
    ShowRow(g, RPage, k == 11);
    const bool valKind = k >= 7 && k <= 10;
    SetComboRow(g, RValType, b.ValType, 250, 4, env);
    // Type 5 has no choice of length: it shows entry 0 whatever ValLen holds, and the row is
    // hidden below.
    SetComboRow(g, RValLen, b.ValType == 5 ? 0 : b.ValLen, 169, 2, env);
    ShowRow(g, RValType, valKind);
    ShowRow(g, RValLen, valKind && b.ValType != 5);
    SetHeldValRow(RowAt<TPropVal>(g, RIntNum), MaxIntDigits(b.ValType, b.ValLen), 1, b.IntNum);
    SetHeldValRow(RowAt<TPropVal>(g, RDecNum), std::max(0, MaxDecDigits(b.ValType, b.ValLen, b.IntNum)), 0, b.DecNum);
    // Each limit bounds the other. With Value2 at 0 and Value1 at 1000, the minimum may go from
    // the type's lower limit up to 1000 and the maximum from 0 up to the type's upper limit.
    SetNumTextRow(g, RMin, b.Value1, lower, b.ValType, b.ValLen, b.Value2);
    SetNumTextRow(g, RMax, upper, b.Value2, b.ValType, b.ValLen, b.Value1);
    ShowRow(g, RIntNum, k == 7 && b.ValType != 5);
    ShowRow(g, RDecNum, k == 7 && b.ValType <= 1);
    ShowRow(g, RMin, k == 7);
    ShowRow(g, RMax, k == 7);
    // States.
    const bool multi = k == 6 && (b.MultiMode == 16 || b.MultiMode == 32);
    // Mode 32 has room for 16 states, and GridToBtn cuts the count to that when the mode changes.
    SetValRow(RowAt<TPropVal>(g, RStateNum), b.MultiMode == 32 ? 16 : 255, 1, b.TotalState);
    ShowRow(g, RStateNum, multi);
    // No state current (-1) shows the first.
    const int s = std::max(0, b.CurPt);
    SetNumChoiceRow(g, RState, s, 0, multi ? b.TotalState : 2);
    ShowRow(g, RState, k < 7);
    // A state beyond the end of the texts or files shows as empty instead of being read past the
    // list.
    RowAt<TPropText>(g, RStateTxt).SetTextEx(s < b.StateTxts.size() ? b.StateTxts[s].WideText : QString(), 0);
    const QString file = s < b.StateFiles.size() ? b.StateFiles[s] : QString();
    SetBmpFileRow(RowAt<TPropBmpDlg>(g, RStatePic), PropRowKit::RowFileName(file), b.BmpHeight(), b.BmpWidth(),
                  env.Msg);
    // Kind 7 with a read device has no state text or picture. GridToBtn uses the same condition
    // and empties the current state's text.
    const bool statePic = !(k == 7 && b.RdOn);
    SetComboRow(g, RTxtV, b.TxtVPos, 166, 3, env);
    SetComboRow(g, RTxtH, b.TxtHPos, 163, 3, env);
    SetComboRow(g, RBmpV, b.BmpVPos, 166, 3, env);
    SetComboRow(g, RBmpH, b.BmpHPos, 163, 3, env);
    for (size_t r : {RStateTxt, RStatePic, RBmpV, RBmpH})
        ShowRow(g, r, statePic);
    ShowRow(g, RTxtV, true);
    ShowRow(g, RTxtH, true);
}

// The function key of the rows, from the per-model tables the button dialog uses.
void TakeKey(const TPropGrid& g, TKivBtnBase& b, const TEnv& env, bool paramSet, int k, bool kindChanged)
{
    // The rules depend on the model and on the kind being applied, so the caller passes the new
    // kind, not the one the button had.
    PropRowsNum::TKeyRules keys;
    keys.KeyCount = int(KeyMsgs(env, paramSet).size());
    keys.UpDown = keys.SearchUpDown = BtnModels::ReservedKeys(env.PanelModel);
    // Other kinds keep the default of TKeyRules here.
    if (k == 5)
        keys.Refused = BtnModels::MaintainedRefused(env.PanelModel);
    keys.ReleaseRefused = kindChanged;
    PropRowsNum::BookKey(b.FunKey, RowIndex(g, RKeyOn) != 0, RowIndex(g, RKey), keys, env);
}

// A kind the rows cannot show (none, or one the model's list lacks) is kept, and with it
// everything the kind gives a meaning: only the rows every kind shares apply.
void GridToKeptKind(const TPropGrid& g, TKivBtnBase& b, const TEnv& env, bool paramSet)
{
    // The kind stays as it is, so the key is booked as for an unchanged kind.
    TakeKey(g, b, env, paramSet, b.BtnKind, false);
    b.UserLevel = LevelRowValue(g, RLevel, env, b.UserLevel);
    b.SetSurface(quint8(RowIndex(g, RShape)));
    b.FontSet(RowIndex(g, RFont));
    if (RowShown(g, RTxtV))
        b.SetTxtVPos(quint8(RowIndex(g, RTxtV)));
    if (RowShown(g, RTxtH))
        b.SetTxtHPos(quint8(RowIndex(g, RTxtH)));
}

// A reference after a change of the device kind, as the dialog's kind change gives it;
// an address the driver refuses (the kind row refused it first) takes the driver's default,
// a controller address.
void KindRef(const TDevFields& f, bool word, int valLen, const TEnv& env)
{
    // A true result means the reference was carried over to the new mode, and nothing is left to
    // do.
    if (KindChangeRef(f, word ? 1 : 0, valLen, env))
        return;
    ResetRef(f, true, word, env);
    f.MemType = 0;
}

// The device mode (0 bit, 16 word, 32 either) a kind chosen in the kind row gives the button.
int ModeAfterKind(const TKivBtnBase& b, int k)
{
    if (k == b.BtnKind)
        return b.MultiMode;
    // Kinds 7 to 10 work on words and kinds up to 5 on bits; 6 and those from 11 on keep the mode
    // held. From kind 2 in mode 0, kind 8 gives 16 and kind 6 gives 0. Refusal relies on this
    // agreeing with the mode step at the start of GridToBtn.
    return k >= 7 && k <= 10 ? 16 : k <= 5 ? 0 : b.MultiMode;
}

// The order of steps matters: the kind and its mode first, then the device references read in that
// mode, then the kind's values, type, length and states, and last the addresses once more. The
// rows were filled for the old kind and mode, so after a change of either, many steps take start
// values instead of reading them.
void GridToBtn(const TPropGrid& g, TKivBtnBase& b, const TEnv& env, bool paramSet)
{
    // Taken before anything is written: the later steps tell a change by comparing with these.
    const int kind0 = b.BtnKind, mode0 = b.MultiMode, cur0 = b.CurPt;
    const bool rd0 = b.RdOn != 0, call0 = b.CallOn != 0;
    const TDevFields wr = WrFields(b), rd = RdFields(b), call = CallFields(b);
    const int k = RowIndex(g, RKind);
    const bool kindChanged = k != kind0;
    // Leaves before the kind, references, values or states are touched. The parameter write lists
    // 13 kinds, so an unchanged kind 13 ends here.
    if (!kindChanged && (k < 0 || k >= KindList(env, paramSet).size())) {
        GridToKeptKind(g, b, env, paramSet);
        return;
    }
    const bool recipe = Recipe(env, k);
    b.BtnKind = quint8(k);
    // The mode a kind works in follows a change of kind; an unchanged kind keeps the
    // mode it holds.
    if (kindChanged && k >= 7 && k <= 10)
        b.MultiMode = 16;
    else if (kindChanged && k <= 5)
        b.MultiMode = 0;
    // Asked anew at each use, because the multi-state step below may change the mode again.
    auto word = [&b] { return b.MultiMode == 16; };
    if (RowShown(g, RWrMem)) {
        const quint8 mem = RowIndex(g, RWrMem) != 0 ? 1 : 0;
        const bool changed = mem != b.WrMemFlag;
        b.WrMemFlag = mem;
        if (changed && k < 11) {
            if (mem)
                SetPanelAddr(wr, word());
            else
                SetDefaultAddr(wr, word(), env);
        }
    }
    // Write device. The recipe kind reads through it: its rows apply while they show.
    const QString wrText = g.Items.at(RWrAddr)->GetText();
    if (recipe) {
        if (RowShown(g, RWrAddr)) {
            TakeAddr(wrText, wr, b.MultiMode, b.ValLen, env, true);
            b.WrPort = quint8(RowIndex(g, RWrPort));
            b.WrStation = quint8(RowValue(g, RWrStation));
        }
    } else if (k >= 12) {
        ResetRef(wr, false, false, env);
        wr.DevChk = 1;
    } else if (b.MultiMode != mode0) {
        // The row's text was made for the old mode, so the held reference is converted instead of
        // the text being read.
        KindRef(wr, word(), b.ValLen, env);
    } else {
        TakeAddr(wrText, wr, b.MultiMode, b.ValLen, env, true);
        b.WrPort = quint8(RowIndex(g, RWrPort));
        b.WrStation = quint8(RowValue(g, RWrStation));
    }
    // Read device. The recipe kind keeps the one its dialog gave it.
    const bool rdOn = recipe ? rd0 : !(k == 8 || k >= 11) && RowIndex(g, RRdOn) != 0;
    // The condition is the one by which BtnToGrid hides the switch, so a hidden switch left on
    // does not keep a read device.
    b.RdOn = rdOn ? 1 : 0;
    if (RowShown(g, RRdMem))
        b.RdMemFlag = RowIndex(g, RRdMem) != 0 ? 1 : 0;
    if (!rdOn) {
        ResetRef(rd, false, false, env);
        rd.DevChk = 1;
    } else if (!rd0) {
        // Switched on just now: the address rows were hidden and offer no choice yet, so the
        // reference starts from a default in the current mode.
        ResetRef(rd, true, word(), env);
    } else if (b.MultiMode != mode0) {
        KindRef(rd, word(), b.ValLen, env);
    } else {
        TakeAddr(g.Items.at(RRdAddr)->GetText(), rd, b.MultiMode, b.ValLen, env, true);
        b.RdPort = quint8(RowIndex(g, RRdPort));
        b.RdStation = quint8(RowValue(g, RRdStation));
    }
    // Notify bit: its when and what go together with the state the dialog shows.
    const bool callOn = k < 11 && RowIndex(g, RCallOn) != 0;
    b.CallOn = callOn ? 1 : 0;
    if (RowShown(g, RCallMem))
        b.CallMemFlag = RowIndex(g, RCallMem) != 0 ? 1 : 0;
    // The rows are read only when the notify bit was on before and stays on. Going off or just
    // coming on, it starts afresh with order and state 0.
    if (!callOn || !call0) {
        ResetRef(call, callOn, false, env);
        call.DevChk = 1;
        b.CallOrder = 0;
        b.CallState = 0;
    } else {
        TakeAddr(g.Items.at(RCallAddr)->GetText(), call, 0, 0, env, true);
        b.CallPort = quint8(RowIndex(g, RCallPort));
        b.CallStation = quint8(RowValue(g, RCallStation));
        // The reverse of the split in BtnToGrid: entry 1 in both rows gives 1 + 16 = 17.
        b.CallOrder = quint8(RowIndex(g, RCallWhen) + (RowIndex(g, RCallWhat) << 4));
        b.CallState = quint8(RowIndex(g, RCallWhat));
    }
    TakeKey(g, b, env, paramSet, k, kindChanged);
    // A maintained button takes no level: its row is hidden.
    b.UserLevel = k == 5 ? 0 : LevelRowValue(g, RLevel, env, b.UserLevel);
    b.SetSurface(quint8(RowIndex(g, RShape)));
    b.FontSet(RowIndex(g, RFont));
    // The multi-state device kind.
    if (k == 6) {
        // Entries 0, 1 and 2 are the modes 0, 16 and 32. The references were taken in the old mode
        // above, so a new mode converts them here.
        const quint8 mode = quint8(RowIndex(g, RMultiMode) * 16);
        if (mode != b.MultiMode) {
            b.MultiMode = mode;
            KindRef(wr, word(), b.ValLen, env);
            if (b.RdOn)
                KindRef(rd, word(), b.ValLen, env);
        }
    } else if (kindChanged) {
        // Kinds 7 to 10 have 16 already; this gives it to the kinds from 11 on as well, after
        // their references were dealt with.
        b.MultiMode = k <= 5 ? 0 : 16;
    }
    // Valid only from here on, where the mode is final. From kind 2 in mode 0 to kind 11 it is
    // true, although the write step above still saw the old mode.
    const bool modeChanged = b.MultiMode != mode0;
    b.MultiDir = k == 6 && RowIndex(g, RMultiDir) != 0 ? 1 : 0;
    // The kind's values. Kinds from 12 on keep what their dialog set, which no row shows:
    // the scroll direction and lines, the recipe direction.
    if (k >= 12) {
        if (kindChanged) {
            b.Value1 = 0;
            b.Value2 = k == 13 ? 1 : 0;
        }
    } else {
        // Saved before the zeroing, which leaves 0 in what the kind does not use. The held values
        // are needed for reading the rows, and kind 7 gets them back for its limits below.
        const qint32 v1 = b.Value1, v2 = b.Value2;
        b.Value1 = 0;
        b.Value2 = 0;
        if (k == 8)
            b.Value1 = kindChanged ? 0 : HeldTextValue(g, RConst, v1);
        else if (k == 9 || k == 10) {
            // After a change of kind a step of 0 would move nothing, so it starts at 1. The
            // bound's 0 is replaced below for kind 10.
            b.Value1 = kindChanged ? 1 : HeldTextValue(g, RStep, v1);
            b.Value2 = kindChanged ? 0 : HeldTextValue(g, RBound, v2);
        } else if (k == 11) {
            b.Value1 = kindChanged ? 0 : RowAt<TPropComboVal>(g, RPage).ItemIndex;
        } else if (k == 7) {
            b.Value1 = v1;
            b.Value2 = v2;
        }
    }
    // The digit rows were filled under these, so their old bounds can still be worked out once
    // type and length have changed.
    const int oldType = b.ValType, oldLen = b.ValLen, oldInt = b.IntNum;
    const bool valRows = b.MultiMode == 16 && !modeChanged;
    const bool keepsVal = !kindChanged && !modeChanged;
    // Three cases: an unchanged word mode reads the row, an unchanged button keeps its value, and
    // anything else starts at 0. A change from kind 8 to 9 in mode 16 reads the row; from kind 2
    // to 8 it gives 0.
    b.ValType = valRows ? quint8(RowIndex(g, RValType)) : keepsVal ? b.ValType : quint8(0);
    b.ValLen = valRows ? quint8(RowIndex(g, RValLen)) : keepsVal ? b.ValLen : quint8(0);
    // Has to follow the type and length, which decide the limit: kind 10 starts with its bound at
    // the top of the range.
    if (k == 10 && kindChanged)
        b.Value2 = TypeLimit(b.ValType, b.ValLen, 1);
    if (k == 7) {
        if (kindChanged) {
            // A new input field starts with 5 whole digits, no decimals and limits of 0 and 1000;
            // the rows still hold the old kind's numbers.
            b.IntNum = 5;
            b.DecNum = 0;
            b.Value2 = 0;
            b.Value1 = 1000;
        } else {
            b.IntNum = quint8(
                HeldRowValue(g, RIntNum, MaxIntDigits(oldType, oldLen), MaxIntDigits(b.ValType, b.ValLen), 1));
            // Follows IntNum, because the new maximum of decimals depends on the whole digits just
            // taken.
            b.DecNum = quint8(HeldRowValue(g, RDecNum, std::max(0, MaxDecDigits(oldType, oldLen, oldInt)),
                                           std::max(0, MaxDecDigits(b.ValType, b.ValLen, b.IntNum)), 0));
            b.Value2 = HeldTextValue(g, RMin, b.Value2);
            b.Value1 = HeldTextValue(g, RMax, b.Value1);
        }
    }
    // States.
    auto& state = RowAt<TPropComboVal>(g, RState);
    // The choice counts only for kinds below 7 whose kind and mode stay; otherwise the first state
    // is taken.
    if (k >= 7 || kindChanged || modeChanged)
        state.ItemIndex = 0;
    const int chosen = state.ItemIndex;
    if (k <= 5 || (k == 6 && b.MultiMode == 0)) {
        // A current state of -1 was shown as 0, so 0 in the row is no new choice then: the button
        // keeps its -1.
        if (chosen != std::max(0, cur0) || kindChanged || modeChanged)
            b.SetBtnPt(chosen >= 0 && chosen < 2 ? chosen : 0);
        if (kindChanged || modeChanged)
            b.SetStateNum(2);
    } else if (k == 6) {
        if (!kindChanged && !modeChanged) {
            const int n = RowValue(g, RStateNum);
            // The count may have been lowered in the same go: with 4 states left, a chosen 5 falls
            // back to 0.
            b.SetBtnPt(chosen >= 0 && chosen < n ? chosen : 0);
            b.SetStateNum(quint8(n));
        } else {
            b.SetBtnPt(0);
            // From bit mode the button starts with two states. Between modes 16 and 32 it keeps
            // its count, cut for mode 32: 40 states become 16.
            if (mode0 == 0)
                b.SetStateNum(2);
            if (b.MultiMode == 32 && b.TotalState > 16)
                b.SetStateNum(16);
        }
    } else if (kindChanged || modeChanged) {
        // Kinds from 7 on have a single state, so a change leads back to the first before the
        // count is cut to 1.
        b.SetBtnPt(0);
        b.SetStateNum(1);
    }
    // The current state's text and picture, unless another state was just chosen.
    const int s = b.CurPt;
    // The text and picture rows were filled for the state current before. Applied after another
    // was chosen, they would overwrite that one's own text and picture.
    const bool statePic = !(k == 7 && b.RdOn);
    if (!statePic) {
        if (s >= 0 && s < b.StateTxts.size())
            b.StateTxts[s] = TnvLine{};
    } else if (s == cur0 && s >= 0 && s < b.StateTxts.size()) {
        const QString text = g.Items.at(RStateTxt)->GetText();
        if (text != b.StateTxts[s].WideText) {
            b.StateTxts[s].WideText = text;
            // Length counts UTF-16 units and has to follow each change of the text.
            b.StateTxts[s].Length = qint32(text.size());
        }
    }
    if (statePic && s == cur0 && s >= 0 && s < b.StateFiles.size()) {
        const QString file = AnsiToWideNew(RowAt<TPropBmpDlg>(g, RStatePic).FileName);
        // Loaded apart from the button, so that a missing file or a failed load leaves the state's
        // name and picture as they were. Without a device the cut is to 128 x 64.
        TKivBitmap pic;
        // Cut to the panel's screen, as the button dialog reads pictures.
        if (file != b.StateFiles[s] && QFileInfo(file).isFile()
            && PicMono::Load(file, env.Dev ? env.Dev->Width : 128, env.Dev ? env.Dev->Height : 64, pic)) {
            b.StateFiles[s] = file;
            b.StateBmps[s] = pic;
        }
    }
    // The addresses again with the final length.
    if (!modeChanged && (!recipe || RowShown(g, RWrAddr)))
        TakeAddr(wrText, wr, b.MultiMode, b.ValLen, env, true);
    // A read device switched on in this call is left out: its row text predates the default
    // address given above.
    if (b.RdOn && !modeChanged && rd0)
        TakeAddr(g.Items.at(RRdAddr)->GetText(), rd, b.MultiMode, b.ValLen, env, true);
    if (RowShown(g, RTxtV))
        b.SetTxtVPos(quint8(RowIndex(g, RTxtV)));
    if (RowShown(g, RTxtH))
        b.SetTxtHPos(quint8(RowIndex(g, RTxtH)));
    // The picture position rows hide for kind 7 with a read device, and the button then keeps the
    // positions it has.
    if (RowShown(g, RBmpV))
        b.SetBmpVPos(quint8(RowIndex(g, RBmpV)));
    if (RowShown(g, RBmpH))
        b.SetBmpHPos(quint8(RowIndex(g, RBmpH)));
}

}

// The 42 rows after the position rows, in the order of the place numbers above. PropRows::Load
// refuses a table whose kinds differ from these, so a new row has to be added here, in the enum
// and in the tables of both object types.
std::vector<quint8> BtnKinds()
{
    return {K::pkComboTxt,                                                           // kind 5
            K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,                      // write 6-9
            K::pkComboTxt, K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,       // read 10-14
            K::pkComboTxt, K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,       // notify 15-19
            K::pkComboTxt, K::pkComboTxt,                                           // 20-21
            K::pkComboTxt, K::pkComboTxt, K::pkComboVal,                            // key, level 22-24
            K::pkComboTxt, K::pkComboTxt, K::pkComboTxt, K::pkComboTxt,             // looks, states 25-28
            K::pkTextVal, K::pkTextVal, K::pkTextVal, K::pkComboVal,                // values 29-32
            K::pkComboTxt, K::pkComboTxt, K::pkVal, K::pkVal, K::pkTextVal, K::pkTextVal,  // input 33-38
            K::pkVal, K::pkComboVal, K::pkText, K::pkBmpDlg,                        // states 39-42
            K::pkComboTxt, K::pkComboTxt, K::pkComboTxt, K::pkComboTxt};            // positions 43-46
}

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    if (obj.ObjType != 13 && obj.ObjType != 24)
        return false;
    // An object of these types that is no TKivBtnBase leaves the rows unfilled, yet the type
    // counts as handled.
    if (auto* b = dynamic_cast<TKivBtnBase*>(&obj))
        BtnToGrid(grid, *b, env, obj.ObjType == 24);
    return true;
}

// An empty result means the text is not refused. The row has to be one of the grid's own, since it
// is recognised by its address, and neither the grid nor the object is changed.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TEnv& env)
{
    const auto* b = dynamic_cast<const TKivBtnBase*>(&obj);
    // RMax is the highest place used below, so a grid of 39 rows or more covers every access.
    if (!b || (obj.ObjType != 13 && obj.ObjType != 24) || grid.Items.size() <= RMax)
        return {};
    // Without a message source the number itself stands for the text.
    auto msg = [&env](int n) { return env.Msg ? env.Msg(n) : QString::number(n); };
    auto is = [&](size_t r) { return grid.Items[r].get() == &row; };
    // Reduced to the two lengths the rules know: 0x11 gives 1, and 2 gives 0.
    const int type = b->ValType, len = (b->ValLen & 0x0F) == 1 ? 1 : 0;
    // The button dialog's rules for the same fields, with its messages.
    if (is(RStep)) {
        const std::optional<int> n = KindValRules::StepRefusal(typed, type);
        return n ? KindValRules::WithBounds(msg(*n), KindValRules::StepBounds(type)) : QString();
    }
    if (is(RConst))
        return KindValRules::Value(typed, type, len) ? QString() : msg(10);
    if (is(RBound))
        return KindValRules::Value(typed, type, len) ? QString() : msg(12);
    if (is(RLevel))
        return LevelRefusal(typed, env);
    // A kind that changes the device mode takes the write address the button dialog's kind
    // change gives it, refused as its OK refuses it.
    if (is(RKind) && b->DriveLink == 0) {
        bool ok = false;
        // For the kind row the typed text is the kind's number; anything else passes this check.
        const int k = typed.toInt(&ok);
        const int mode = ModeAfterKind(*b, k);
        // A check is needed only where applying would convert the write reference: the mode
        // changes, an address is set (not -1), and the kind is below 11 and not the recipe kind.
        if (ok && k < 11 && !Recipe(env, k) && mode != b->MultiMode && b->WrAddr != -1) {
            qint32 addr = b->WrAddr;
            QString txt = b->WrAddrTxt;
            // KindChangeRef writes through the references it is given, so it works on copies and
            // the object stays untouched.
            quint8 chk = b->WrNameFlag, bit = b->WrBit, port = b->WrPort, mem = b->WrMemFlag, st = b->WrStation;
            if (!KindChangeRef({addr, txt, chk, bit, port, mem, st}, mode == 16 ? 1 : 0, b->ValLen, env))
                return msg(8);
        }
    }
    if (is(RMax) || is(RMin) || is(RIntNum) || is(RDecNum)) {
        // The digit rows take the limits' rule with the digits typed.
        int intD = b->IntNum, decD = b->DecNum;
        if (is(RIntNum) || is(RDecNum)) {
            bool ok = false;
            const int d = typed.trimmed().toInt(&ok);
            // A text that is not a whole number cannot be weighed against the limits, so no
            // message comes from here.
            if (!ok)
                return {};
            (is(RIntNum) ? intD : decD) = d;
        }
        // The edited row still holds its old text, so the typed one stands in for it while the
        // other limit comes from its row. With 3 typed as the whole digits, both limits are tested
        // against 3.
        const QString maxT = is(RMax) ? typed : grid.Items[RMax]->GetText();
        const QString minT = is(RMin) ? typed : grid.Items[RMin]->GetText();
        const std::optional<int> n = KindValRules::InputLimits(maxT, minT, type, len, intD, decD);
        return n ? KindValRules::WithBounds(msg(*n), KindValRules::DigitBounds(intD, decD)) : QString();
    }
    return {};
}

bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    // False leaves the object to another routine; true means the type belongs here.
    if (obj.ObjType != 13 && obj.ObjType != 24)
        return false;
    // The parameter write's rows apply as the button's.
    if (auto* b = dynamic_cast<TKivBtnBase*>(&obj))
        GridToBtn(grid, *b, env, obj.ObjType == 24);
    return true;
}

}
