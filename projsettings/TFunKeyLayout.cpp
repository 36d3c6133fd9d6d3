// The function key dialog's layouts: the key loading, the type choice and its layout reset,
// the value format, the check boxes, the multi-state choices, the state count and the
// recipe mode.
#include "projsettings/TFunKeySetLogic.h"

#include "projsettings/FunKeyHelp.h"

#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"

#include <algorithm>

using namespace FunKeyHelp;

namespace {
// Sets the Visible state on each control in the list. Groups of controls are always switched
// together here, so a label never stays behind without its edit or button.
void Show(std::initializer_list<TCtlState*> list, bool on)
{
    for (TCtlState* c : list)
        c->Visible = on;
}
// The Enabled counterpart of Show. The two are independent: a control shown again keeps whatever
// Enabled value it had, so layouts that change both must call both.
void Enable(std::initializer_list<TCtlState*> list, bool on)
{
    for (TCtlState* c : list)
        c->Enabled = on;
}
}

// Loads the current key into the control states. The order matters: type and state list first,
// then TypeGroupsReset, then the device texts, then the values belonging to the type. Some steps
// run handlers written for user input, which overwrite fields, so those fields are loaded again
// afterwards.
void TFunKeySetLogic::FunKey_GridClick()
{
    TFunKeyRec& k = Cur();
    Show({&DevWt_Lab, &DevWritTxt, &RefWBtn, &DevRd_Chk, &DevReadTxt, &RefRBtn}, true);
    // An unused key carries NoType, which is turned into -1 for the type list and user level 0. A
    // stored level is clamped to 0..4, so a record holding 9 shows as 4.
    const bool used = k.BtnType != NoType;
    Enable({&ComboBox_UserLevel, &Label1}, used);
    ComboBox_UserLevel.Index = used ? std::clamp(int(k.UserLevel), 0, 4) : 0;
    BtnType_Box.Select(used ? k.BtnType : -1);
    // Copies of the three stored references are kept apart from the working Wr, Rd and Call,
    // because handlers run during the load can change the working ones. They are put back at the
    // end.
    const TAddrComp wr{k.WrNameFlag, k.WrMemFlag, k.WrPort, k.WrStation, {}};
    const TAddrComp rd{k.RdNameFlag, k.RdMemFlag, k.RdPort, k.RdStation, {}};
    const TAddrComp nt{k.NtNameFlag, k.NtMemFlag, k.NtPort, k.NtStation, {}};
    Wr = wr;
    Rd = rd;
    Call = nt;
    StaNum_Txt.Text = QString::number(k.StateNum);
    State_Box.SetItems(Numbers(k.StateNum));
    State_Box.Select(0);
    // Must come after the type and state lists are set, since it picks the layout from them, and
    // before the read and notify fields are loaded, since it unticks Call_Chk and empties CallTxt.
    TypeGroupsReset();

    // The address kind sits in the high four bits of MultiKind: 16 gives 1, 0 gives 0. The length
    // is the low four bits of ValLen, so 0x21 would give 1.
    const int kind = k.MultiKind / 16;
    const int len = k.ValLen & 0x0F;
    auto readText = [&] { LoadRefText(DevReadTxt, k.RdAddr, kind, rd, k.RdBit, len); };
    auto callText = [&] { LoadRefText(CallTxt, k.NtAddr, 0, nt, k.NtBit, len); };
    if (k.RdUsed) {
        Tick(DevRd_Chk, true);
        DevReadTxt.Enabled = true;
        readText();
        RefRBtn.Enabled = true;
    } else {
        Tick(DevRd_Chk, false);
        DevReadTxt.Enabled = false;
        SetText(DevReadTxt, QString());
        RefRBtn.Enabled = false;
    }
    CallStateGp.Index = k.NtState ? 1 : 0;
    CallOrderGp.Index = k.NtOrder ? 1 : 0;
    if (k.NtUsed) {
        Tick(Call_Chk, true);
        callText();
    } else {
        Tick(Call_Chk, false);
        SetText(CallTxt, QString());
    }
    Enable({&CallTxt, &CallStateGp, &CallOrderGp, &Call_Btn}, k.NtUsed != 0);
    auto writeText = [&] { LoadRefText(DevWritTxt, k.WrAddr, kind, wr, k.WrBit, len); };
    writeText();
    // A first byte of 0xFF marks a key without a password and leaves the edit empty. Otherwise
    // exactly four bytes are taken, with no terminator needed.
    PassTxt.Text = k.Password[0] == 0xFF ? QString() : QString::fromLatin1(reinterpret_cast<const char*>(k.Password.data()), 4);

    const int t = used ? k.BtnType : -1;
    auto formats = [&] {
        ValLen_Box.Select(k.ValLen);
        ValType_Box.Select(k.ValType);
    };
    if (t == 5) {
        Enable({&ComboBox_UserLevel, &Label1}, false);
        ComboBox_UserLevel.Index = 0;
    } else if (t == 6) {
        StateToGp.Index = k.MultiDir ? 1 : 0;
        // Only 16 and 0 have radios of their own; another MultiKind value selects Lsb_Rdo. The
        // device texts are loaded again after this choice, because the radio handlers put the
        // default device text into the edits.
        Choose(k.MultiKind == 16 ? Val_Rdo : k.MultiKind == 0 ? Bit_Rdo : Lsb_Rdo);
        writeText();
        if (DevRd_Chk.Checked)
            readText();
        if (Call_Chk.Checked)
            callText();
    } else if (t == 7) {
        formats();
        // IntNum counts from 1 and the list index from 0, so a stored 5 selects index 4. DecNum
        // already starts at 0 and is used as it is.
        Int_Box.Select(k.IntNum - 1);
        Dec_Box.Select(k.DecNum);
        // ValA and ValB change meaning with the type: upper and lower limit here, the single value
        // for type 8, step and bound for types 9 and 10, and page, recipe mode or scroll settings
        // further down.
        Max_Txt.Text = ValToTxt(quint32(k.ValA), k.ValType, k.ValLen);
        Min_Txt.Text = ValToTxt(quint32(k.ValB), k.ValType, k.ValLen);
    } else if (t == 8) {
        Normal_Txt.Text = ValToTxt(quint32(k.ValA), k.ValType, k.ValLen);
        formats();
    } else if (t == 9 || t == 10) {
        AddVal_Txt.Text = ValToTxt(quint32(k.ValA), k.ValType, 0);
        Bound_Txt.Text = ValToTxt(quint32(k.ValB), k.ValType, k.ValLen);
        formats();
    } else if (t == 11) {
        // The change handler sets the user level to 0 and selects the first page, so the stored
        // level and page are loaded after it. It also writes a StateNum of 1 into the key.
        BtnType_BoxChange();
        PgChg_Box.SetItems(Numbers(FEnv.PageCount));
        ComboBox_UserLevel.Index = std::clamp(int(k.UserLevel), 0, 4);
        PgChg_Box.Select(k.ValA);
    } else if (RcpType(t)) {
        ComboBox_UserLevel.Index = std::clamp(int(k.UserLevel), 0, 4);
        SetGroup(rgRcp, k.ValA ? 1 : 0);
        Tick(DevRd_Chk, k.RdUsed != 0);
        ValType_Box.Index = 0;
        ValLen_Box.Index = 0;
        // Only one device side is shown for a recipe key: with mode 1 the write controls are
        // hidden, otherwise the read controls are.
        if (rgRcp.Index == 1)
            Show({&DevWt_Lab, &DevWritTxt, &RefWBtn}, false);
        else
            Show({&DevRd_Chk, &DevReadTxt, &RefRBtn}, false);
    } else if (t == 13) {
        BtnType_BoxChange();
        ComboBox_UserLevel.Index = std::clamp(int(k.UserLevel), 0, 4);
        cdScroll.Index = k.ValA ? 1 : 0;
        // The stored line count is brought into 1..LineMax, so an empty record's 0 becomes 1.
        // LineCnt and the edit's text must agree, because the dialog takes the count from its
        // spinner.
        LineCnt = std::clamp(int(k.ValB), 1, Rules.LineMax);
        edtLineCnt.Text = QString::number(LineCnt);
    } else if (t >= 12) {
        BtnType_BoxChange();
        ComboBox_UserLevel.Index = std::clamp(int(k.UserLevel), 0, 4);
    }
    // The check boxes' handlers copied the write reference over the others: after
    // loading, the working references are the key's own.
    Wr = wr;
    Rd = rd;
    Call = nt;
    // Shown is read from the edits, so this has to follow the last change to their text. Hold then
    // gets the stored address, bit and flags for the same reference.
    Wr.Shown = DevWritTxt.Text;
    Rd.Shown = DevReadTxt.Text;
    Call.Shown = CallTxt.Text;
    Wr.Hold(k.WrAddr, k.WrBit, k.WrNameFlag, k.WrMemFlag);
    Rd.Hold(k.RdAddr, k.RdBit, k.RdNameFlag, k.RdMemFlag);
    Call.Hold(k.NtAddr, k.NtBit, k.NtNameFlag, k.NtMemFlag);
}

// Sets the enabled and visible states that follow from the button type. It first returns to a
// common base, hides the type groups and clears the notify fields, then shows at most one group.
// Both loading a key and changing its type come through here, so nothing from the previous type's
// layout may be relied on afterwards.
void TFunKeySetLogic::TypeGroupsReset()
{
    Enable({&CallGp, &DevWR_Gp}, true);
    Show({&ComplexGp, &ValInGp, &NormalGp, &AddGp, &PgChgGp, &gbScroll, &rgRcp}, false);
    Enable({&ValType_Box, &ValLen_Box, &ValType_Lab, &ValLen_Lab}, false);
    Enable({&StaNum_Lab, &StaNum_Txt, &StaNum_UD}, false);
    Enable({&DevRd_Chk, &DevWt_Lab, &RefWBtn, &RefRBtn, &DevReadTxt, &Call_Chk}, true);
    SetText(CallTxt, QString());
    Tick(Call_Chk, false);
    const int t = Type();
    auto formats = [&] { Enable({&ValType_Box, &ValLen_Box, &ValType_Lab, &ValLen_Lab}, true); };
    // For types that act on no device: the write and notify texts are emptied and their check
    // boxes locked, so a reference from the former type does not linger in the edits.
    auto noDevice = [&] {
        DevRd_Chk.Enabled = false;
        CallGp.Enabled = false;
        SetText(DevWritTxt, QString());
        Tick(Call_Chk, false);
        Call_Chk.Enabled = false;
        SetText(CallTxt, QString());
        Enable({&CallTxt, &CallStateGp, &CallOrderGp}, false);
    };
    if (t == 6) {
        Enable({&StaNum_Lab, &StaNum_Txt, &StaNum_UD, &State_Lab, &State_Box}, true);
        ComplexGp.Visible = true;
        // The length of State_Box decides the first choice: up to 2 entries means a bit, 3 or more
        // a value. The list must therefore be filled before this runs; when a key is loaded, its
        // MultiKind then overrides the choice.
        Choose(State_Box.Count <= 2 ? Bit_Rdo : Val_Rdo);
    } else if (t == 7) {
        formats();
        ValInGp.Visible = true;
        Choose(Val_Rdo);
        Enable({&StaNum_Lab, &StaNum_Txt, &StaNum_UD}, false);
    } else if (t == 8) {
        formats();
        Tick(DevRd_Chk, false);
        Enable({&DevRd_Chk, &RefRBtn, &DevReadTxt}, false);
        NormalGp.Visible = true;
    } else if (t == 9 || t == 10) {
        formats();
        AddGp.Visible = true;
    } else if (t == 11) {
        PgChgGp.Visible = true;
        noDevice();
    } else if (t == 13) {
        gbScroll.Visible = true;
        noDevice();
    } else if (RcpType(t)) {
        rgRcp.Visible = true;
        rgRcp.Enabled = true;
        CallGp.Enabled = false;
        Tick(Call_Chk, false);
        Call_Chk.Enabled = false;
        SetText(CallTxt, QString());
        Enable({&CallTxt, &CallStateGp, &CallOrderGp}, false);
    } else if (t >= 12) {
        noDevice();
    }
}

// Handles a newly chosen button type. It refuses types the key cannot take, resets the layout and
// state count, applies the defaults of the type and ends with a default device text. The refusals
// return before the layout or the key is touched.
void TFunKeySetLogic::BtnType_BoxChange()
{
    Show({&DevRd_Chk, &DevReadTxt, &RefRBtn}, true);
    const int r = Row();
    TFunKeyRec& k = Cur();
    const int t = Type();
    const int stored = k.BtnType == NoType ? -1 : k.BtnType;
    const bool ud = In(Rules.ChoiceUD, r);
    const int model = FEnv.PanelModel;
    // The rows in ChoiceUD take no type while EnableUD is off, so the list goes back to no
    // selection. The next refusal differs: it restores the type stored in the key.
    if (ud && !FEnv.EnableUD) {
        BtnType_Box.Index = -1;
        Notify(122);
        return;
    }
    // Type 5 is refused on the ChoiceUD rows, and on panel models 0 and 1 also on rows 10 to 13.
    // Row 12 on model 1 is refused, for example, while the same row on model 2 passes unless it is
    // in ChoiceUD.
    if ((ud && t == 5) || ((model == 0 || model == 1) && r >= 10 && r <= 13 && t == 5)) {
        Notify(300);
        BtnType_Box.Select(stored);
        return;
    }
    // Outside the Sys() case a key marked in KeyObjUsed cannot be given a type. The row is checked
    // for being 0 or more first, since it is used as the index.
    if (!Sys() && FEnv.KeyObjUsed && r >= 0 && (*FEnv.KeyObjUsed)[size_t(r)]) {
        Notify(14);
        BtnType_Box.Index = -1;
        return;
    }
    Enable({&CallStateGp, &CallOrderGp}, false);
    Enable({&ComboBox_UserLevel, &Label1}, true);
    DefAddr = -1;
    // Runs before StateNum becomes 1, so for type 6 the old length of State_Box still decides
    // between bit and value. The branch for type 6 below depends on that choice.
    TypeGroupsReset();
    StaNum_Txt.Text = QStringLiteral("1");
    k.StateNum = 1;
    StateListFill();
    DevRd_ChkClick();
    if (t >= 0) {
        ComboBox_UserLevel.Enabled = true;
        ComboBox_UserLevel.Index = 0;
    }
    Wr.MemType = 0;
    Tick(DevRd_Chk, false);
    DevRd_Chk.Enabled = true;
    Show({&DevRd_Chk, &DevReadTxt, &RefRBtn, &DevWt_Lab, &RefWBtn, &DevWritTxt}, true);
    // This reopens controls that TypeGroupsReset may have closed for the new type. The branches
    // below therefore close them once more where needed, which is why noDevice and noBits exist
    // here too.
    Enable({&DevWritTxt, &DevReadTxt, &DevWR_Gp, &ComplexGp}, true);

    TDeviceInfo* dev = FEnv.Dev;
    // Without a device the default addresses are -1 and the device text stays empty further down.
    const int defBit = dev ? dev->DefBitAddr : -1;
    const int defWord = dev ? dev->DefWordAddr : -1;
    auto noBits = [&] {
        Choose(Val_Rdo);
        Enable({&DevWR_Gp, &DevWt_Lab, &RefWBtn, &RefRBtn, &DevRd_Chk, &ComplexGp}, false);
    };
    auto noDevice = [&] {
        ClearFormat();
        StaNum_Txt.Text = QStringLiteral("1");
        Tick(DevRd_Chk, false);
        Enable({&DevWR_Gp, &DevWt_Lab, &RefWBtn, &RefRBtn, &DevRd_Chk}, false);
        SetText(DevReadTxt, QString());
        StateListFill();
    };
    if (t >= 0 && t <= 5) {
        if (t == 5) {
            Enable({&ComboBox_UserLevel, &Label1}, false);
            ComboBox_UserLevel.Index = 0;
        }
        // Types 0 to 5 work on a single bit: address kind 0 and one state. MultiKind is cleared in
        // the key now because the address text at the end is built from it.
        k.MultiKind = 0;
        DefAddr = defBit;
        k.StateNum = 1;
        StateListFill();
        if (!FEnv.BitDevAllowed)
            noBits();
    } else if (t == 6) {
        if (!FEnv.BitDevAllowed)
            noBits();
        // With a value or Lsb_Rdo choice the type starts as a value on a word address; otherwise
        // it starts as a bit. Lsb_Rdo is thus not carried over to a newly chosen type.
        if (Lsb_Rdo.Checked || Val_Rdo.Checked) {
            Choose(Val_Rdo);
            DefAddr = defWord;
            StateListFill();
            Val_RdoClick();
        } else {
            DefAddr = defBit;
            ClearFormat();
            StateListFill();
            Bit_RdoClick();
        }
    } else if (t == 7) {
        Enable({&ValType_Box, &ValLen_Box, &ValType_Lab, &ValLen_Lab}, true);
        DefAddr = defWord;
        // Index 4 stands for an IntNum of 5. ValType_BoxChange is called last because it works out
        // the limits from the type and length indexes set here.
        Int_Box.Index = 4;
        Dec_Box.Index = 0;
        ValType_Box.Index = 0;
        ValLen_Box.Index = 0;
        ValType_BoxChange();
    } else if (t == 8) {
        Enable({&DevRd_Chk, &DevReadTxt}, false);
        DefAddr = defWord;
        ValType_Box.Select(k.ValType);
        ValLen_Box.Index = 0;
        ValType_BoxChange();
    } else if (t == 9 || t == 10) {
        DefAddr = defWord;
        ValType_Box.Index = 0;
        ValLen_Box.Index = 0;
        StaNum_Txt.Text = QStringLiteral("1");
        StateListFill();
        ValType_BoxChange();
    } else if (t == 11) {
        PgChg_Box.SetItems(Numbers(FEnv.PageCount));
        PgChg_Box.Select(0);
        noDevice();
    } else if (t == 13) {
        cdScroll.Index = 0;
        LineCnt = 1;
        edtLineCnt.Text = QStringLiteral("1");
        ComboBox_UserLevel.Enabled = true;
        noDevice();
    } else if (RcpType(t)) {
        ComboBox_UserLevel.Enabled = true;
        ValType_Box.Index = 0;
        ValLen_Box.Index = 0;
        StaNum_Txt.Text = QStringLiteral("1");
        StateListFill();
        // Without a recipe address the user is told and the device and mode controls are locked.
        // With one, the mode decides which side is usable: mode 1 the read side, otherwise the
        // write side.
        if (!FEnv.RcpAddrSet) {
            Notify(230);
            Enable({&DevWt_Lab, &RefWBtn, &RefRBtn}, false);
            Tick(DevRd_Chk, false);
            Enable({&DevWR_Gp, &DevRd_Chk, &DevReadTxt, &DevWritTxt, &rgRcp}, false);
        } else if (rgRcp.Index != 1) {
            Show({&RefRBtn, &DevRd_Chk, &DevReadTxt}, false);
            Enable({&DevWR_Gp, &DevWt_Lab, &RefWBtn, &DevWritTxt}, true);
            Show({&DevWritTxt, &DevWt_Lab, &RefWBtn}, true);
        } else {
            Show({&DevWt_Lab, &RefWBtn, &DevWritTxt}, false);
            Enable({&DevWR_Gp, &DevReadTxt, &RefRBtn}, true);
            Show({&DevRd_Chk, &DevReadTxt}, true);
        }
    } else if (t >= 12) {
        ComboBox_UserLevel.Enabled = true;
        noDevice();
    }

    // Types 11 and up, apart from the recipe ones, have no device text. For the others the text is
    // built from DefAddr, and if that gives nothing the device's ready default text is used. This
    // replaces what the radio handlers put into the edit. Recipe types leave DefAddr at -1.
    if ((t >= 0 && t <= 10) || RcpType(t)) {
        QString text = dev ? DlgDev::AddrToDevTxt(*dev, DefAddr, k.MultiKind / 16, k.ValLen & 0x0F, k.WrBit,
                                                 k.WrNameFlag, k.WrMemFlag)
                           : QString();
        if (text.isEmpty() && dev) {
            const bool word = (t >= 7 && t <= 10) || RcpType(t) || (t == 6 && !FEnv.BitDevAllowed);
            text = word ? dev->DefWordText : dev->DefBitText;
        }
        SetText(DevWritTxt, text);
        if (DevRd_Chk.Checked)
            SetText(DevReadTxt, DevWritTxt.Text);
    }
}

// Refills the limits and number format after a change of value type or length. An index of -1, no
// selection, counts as 0, so limits can be worked out in that case as well.
void TFunKeySetLogic::ValType_BoxChange()
{
    const int t = Type();
    const int vt = std::max(0, ValType_Box.Index);
    const int len = std::max(0, ValLen_Box.Index);
    if (t == 7)
        Enable({&Dec_Box, &Dec_Lab}, vt < 2);
    Max_Txt.Text = ValLimitTxt(vt, len, 1);
    Min_Txt.Text = ValLimitTxt(vt, len, 0);
    AddVal_Txt.Text = QStringLiteral("1");
    if (t == 7 || t == 9) {
        // Length index 1 gives index 9, an IntNum of 10, and other lengths give index 4, an IntNum
        // of 5. Types 7 and 9 start with the upper limit as bound, the others with the lower one.
        Int_Box.Index = len == 1 ? 9 : 4;
        Dec_Box.Index = 0;
        Bound_Txt.Text = Max_Txt.Text;
    } else {
        Bound_Txt.Text = Min_Txt.Text;
    }
    // On a device with StrictLength the write address depends on the value length, so it is
    // rebuilt from the default word address. An address typed before is replaced.
    if (TDeviceInfo* dev = FEnv.Dev; dev && dev->StrictLength) {
        const TFunKeyRec& k = Cur();
        SetText(DevWritTxt, DlgDev::AddrToDevTxt(*dev, dev->DefWordAddr, 1, len, k.WrBit, k.WrNameFlag, k.WrMemFlag));
    }
}

// Rebuilds the state list from the key's count and moves the spinner position along with it. Call
// it after each change of StateNum, or the next spinner step would start from the old count.
void TFunKeySetLogic::StateListFill()
{
    const int n = Cur().StateNum;
    State_Box.SetItems(Numbers(n));
    State_Box.Select(0);
    StaNumPos = n;
}

// ---- check boxes, multi-state, state count, recipe mode -------------------------------

void TFunKeySetLogic::DevRd_ChkClick()
{
    if (DevRd_Chk.Checked) {
        const int t = Type();
        // Decides which default text is used if the write edit is empty: bit for types 0 to 5 and
        // for type 6 with a bit or Lsb_Rdo choice, word otherwise.
        const bool bit = (t >= 0 && t <= 5) || (t == 6 && (Lsb_Rdo.Checked || Bit_Rdo.Checked));
        QString text = DevWritTxt.Text;
        if (text.isEmpty() && FEnv.Dev)
            text = bit ? FEnv.Dev->DefBitText : FEnv.Dev->DefWordText;
        SetText(DevReadTxt, text);
        Enable({&DevReadTxt, &RefRBtn}, true);
        // Reading starts at the same station, port and memory type as writing. This copy is what
        // makes FunKey_GridClick restore the key's own references after a load.
        Rd.Station = Wr.Station;
        Rd.Port = Wr.Port;
        Rd.MemType = Wr.MemType;
    } else {
        SetText(DevReadTxt, QString());
        Enable({&DevReadTxt, &RefRBtn}, false);
    }
}

// Ticking starts the notify reference with the default bit text and the write side's station and
// port. Unticking empties the text, so an address typed before is not kept.
void TFunKeySetLogic::Call_ChkClick()
{
    if (Call_Chk.Checked) {
        CallTxt.Enabled = true;
        SetText(CallTxt, FEnv.Dev ? FEnv.Dev->DefBitText : QString());
        Enable({&Call_Btn, &CallOrderGp, &CallStateGp}, true);
        Call.Station = Wr.Station;
        Call.Port = Wr.Port;
    } else {
        SetText(CallTxt, QString());
        Enable({&CallTxt, &Call_Btn, &CallOrderGp, &CallStateGp}, false);
    }
}

// A bit has two states, so the count is fixed at 2 in both the edit and the key, and the count and
// format controls are locked.
void TFunKeySetLogic::Bit_RdoClick()
{
    StaNum_Txt.Text = QStringLiteral("2");
    Cur().StateNum = 2;
    StateListFill();
    Enable({&ValLen_Lab, &ValLen_Box, &ValType_Lab, &ValType_Box, &StaNum_Txt, &StaNum_UD}, false);
    ClearFormat();
    SetText(DevWritTxt, FEnv.Dev ? FEnv.Dev->DefBitText : QString());
    if (DevRd_Chk.Checked)
        SetText(DevReadTxt, DevWritTxt.Text);
}

// Leaves the state count alone but opens it for editing, and shows the value format stored in the
// key.
void TFunKeySetLogic::Val_RdoClick()
{
    Enable({&StaNum_Txt, &StaNum_UD}, true);
    ValLen_Box.Select(Cur().ValLen);
    ValType_Box.Select(Cur().ValType);
    SetText(DevWritTxt, FEnv.Dev ? FEnv.Dev->DefWordText : QString());
    if (DevRd_Chk.Checked)
        SetText(DevReadTxt, DevWritTxt.Text);
}

void TFunKeySetLogic::Lsb_RdoClick()
{
    Enable({&ValType_Box, &ValLen_Box, &ValType_Lab, &ValLen_Lab}, false);
    Enable({&StaNum_Txt, &StaNum_UD}, true);
    bool ok = false;
    // Here 16 is the highest count, so 40 in the edit becomes 16. The conversion runs before ok is
    // tested, and text that is no number is left as it is.
    if (StaNum_Txt.Text.toInt(&ok) > 16 && ok)
        StaNum_Txt.Text = QStringLiteral("16");
    ValLen_Box.Index = 0;
    ValType_Box.Index = 0;
    SetText(DevWritTxt, FEnv.Dev ? FEnv.Dev->DefBitText : QString());
    if (DevRd_Chk.Checked)
        SetText(DevReadTxt, DevWritTxt.Text);
}

// Makes the spinner go round within the range of the chosen kind. For a bit the top is 2, so a
// step from 2 to 3 gives 0, and a step from 0 to -1 gives 2. With no kind chosen nothing happens.
void TFunKeySetLogic::StaNum_UDClick()
{
    const int top = Bit_Rdo.Checked ? 2 : Val_Rdo.Checked ? 256 : Lsb_Rdo.Checked ? 16 : -1;
    if (top < 0)
        return;
    if (StaNumPos > top)
        StaNumPos = 0;
    else if (StaNumPos < 0)
        StaNumPos = top;
    StaNum_Txt.Text = QString::number(StaNumPos);
}

void TFunKeySetLogic::StaNum_TxtKeyUp()
{
    TFunKeyRec& k = Cur();
    const QString text = StaNum_Txt.Text;
    if (IsDecTxt(text)) {
        // More than six characters count as 256 without being converted. Values of 256 and above
        // reset the count to 1, so what reaches the quint8 is 1 to 255: 12 is stored, 300 becomes
        // 1.
        const qint64 n = text.size() > 6 ? 256 : text.toLongLong();
        if (n >= 256) {
            StaNum_Txt.Text = QStringLiteral("1");
            k.StateNum = 1;
        } else {
            // A count of 0 stays in the edit for Set to refuse; the key keeps its count.
            if (n > 0)
                k.StateNum = quint8(n);
            // A count above 2 selects Val_Rdo. If it was already selected, its handler is called
            // directly, so the format and device text are set again in that case too.
            if (n > 2) {
                const bool was = Val_Rdo.Checked;
                Choose(Val_Rdo);
                if (was)
                    Val_RdoClick();
            }
        }
    } else {
        StaNum_Txt.Text = QStringLiteral("1");
        k.StateNum = 1;
    }
    StateListFill();
}

// Switches a recipe key between its two sides. The side being left is emptied as well as hidden,
// so no reference remains there unseen.
void TFunKeySetLogic::rgRcpClick()
{
    if (rgRcp.Index == 1) {
        SetText(DevWritTxt, QString());
        RefWBtn.Enabled = false;
        Show({&DevWt_Lab, &RefWBtn, &DevWritTxt}, false);
        DevWR_Gp.Enabled = true;
        DevReadTxt.Visible = true;
        // The read edit stays locked until DevRd_Chk is ticked; DevRd_ChkClick then opens it
        // together with its button.
        DevReadTxt.Enabled = false;
        RefRBtn.Visible = true;
        DevRd_Chk.Enabled = DevRd_Chk.Visible = true;
    } else {
        Tick(DevRd_Chk, false);
        SetText(DevReadTxt, QString());
        RefRBtn.Enabled = false;
        Show({&RefRBtn, &DevRd_Chk, &DevReadTxt}, false);
        Enable({&DevWt_Lab, &RefWBtn, &DevWR_Gp, &DevWritTxt}, true);
        Show({&DevWritTxt, &RefWBtn, &DevWt_Lab}, true);
    }
}
