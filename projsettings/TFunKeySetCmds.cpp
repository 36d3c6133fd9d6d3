// The function key dialog's commands: Set, Clear, Clear all and the three address pickers.
#include "projsettings/TFunKeySetLogic.h"

#include "projsettings/FunKeyHelp.h"

#include "devices/KindValRules.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"

#include <algorithm>

using namespace FunKeyHelp;

namespace {
// Refused: a state count the key's one-byte field cannot hold (0, 256).
constexpr int MsgStateCount = 611;
}

// Stores the controls into the selected key and returns an empty message, or returns a refusal
// with its number and text. Tests run from row and type through password and level to addresses,
// values and state count. The key itself is written only after the last of them, though a refusal
// can already have changed a control: the type box and the password box are reset below.
TDlgMsg TFunKeySetLogic::SetBtnClick()
{
    const int r = Row();
    if (r < 0)
        return Refuse(90);
    TFunKeyRec& k = Cur();
    const int t = Type();
    const int model = FEnv.PanelModel;
    if (In(Rules.SetUD, r) && !FEnv.EnableUD)
        return Refuse(122);
    // Type 5 cannot go on these rows. The type box returns to what the key holds, and to no
    // selection for a key without a type.
    if (In(Rules.SetUD, r) && t == 5) {
        BtnType_Box.Select(k.BtnType == NoType ? -1 : k.BtnType);
        return Refuse(300);
    }
    if (t < 0)
        return Refuse(90);
    // The text is raised to upper case before it is tested and stored, so "ab12" becomes "AB12".
    // Only an empty text or exactly four characters pass; "ab1" is refused.
    const QString pwd = PassTxt.Text.toUpper();
    if (!(pwd.isEmpty() || pwd.size() == 4) || !IsAlnumTxt(pwd)) {
        PassTxt.Text.clear();
        return Refuse(79);
    }
    // No selection counts as level 0. A higher level needs LevelHasPwd to be set and to answer
    // true, so without that callback each level above 0 is refused.
    const int level = std::max(0, ComboBox_UserLevel.Index);
    if (level > 0 && !(FEnv.LevelHasPwd && FEnv.LevelHasPwd(level)))
        return Refuse(107);

    // Everything is stored into a copy: a refused Set leaves the key as it was.
    TFunKeyRec n = k;
    // With no device in the environment a default one stands in, so the checks below have an
    // object to work on.
    TDeviceInfo none;
    TDeviceInfo& dev = FEnv.Dev ? *FEnv.Dev : none;
    const bool rcp = RcpType(t);
    const int len = std::max(0, ValLen_Box.Index);
    const int vt = std::max(0, ValType_Box.Index);
    // Types that skip the address block keep the kind already in the record.
    int v = n.MultiKind;
    if ((t >= 0 && t <= 10) || rcp) {
        if (DevWritTxt.Text.isEmpty() && !rcp)
            return Refuse(9);
        // Types 0 to 5 use kind 0, type 6 takes 0, 16 or 32 from its radio buttons, and the rest
        // use 16. The same v later decides how the write and read addresses are stored.
        v = t <= 5 ? 0 : t == 6 ? (Bit_Rdo.Checked ? 0 : Val_Rdo.Checked ? 16 : 32) : 16;
        n.MultiKind = quint8(v);
        // Other types get here with a write address, so theirs is checked. A RcpType key has it
        // checked only with rgRcp on item 0 and text in the box; otherwise its read address is
        // checked instead.
        if ((!rcp || rgRcp.Index == 0) && !DevWritTxt.Text.isEmpty()) {
            UpdateMemFlag(Wr, DevWritTxt.Text, model);
            if (!DlgDev::DevAddrCheck(dev, DevWritTxt.Text, v, len, Wr.DevChk, Wr.MemType))
                return Refuse(8);
        } else if (rcp) {
            UpdateMemFlag(Rd, DevReadTxt.Text, model);
            if (!DlgDev::DevAddrCheck(dev, DevReadTxt.Text, v, len, Rd.DevChk, Rd.MemType))
                return Refuse(6);
        }
        // This call takes no address: it goes by what the address check just before it left in
        // dev. Each length test must therefore directly follow the check of its own address.
        if (v == 16 && !DlgDev::LenFitsRange(dev, len))
            return Refuse(104);
        if (DevRd_Chk.Checked) {
            UpdateMemFlag(Rd, DevReadTxt.Text, model);
            if (!DlgDev::DevAddrCheck(dev, DevReadTxt.Text, v, len, Rd.DevChk, Rd.MemType))
                return Refuse(6);
            if (v == 16 && !DlgDev::LenFitsRange(dev, len))
                return Refuse(104);
            n.RdUsed = 1;
        } else {
            n.RdUsed = 0;
            n.RdAddr = -1;
        }
        if (Call_Chk.Checked) {
            UpdateMemFlag(Call, CallTxt.Text, model);
            // The notify address is checked as kind 0 whatever the key's own kind, and it is
            // stored as kind 0 below.
            if (!DlgDev::DevAddrCheck(dev, CallTxt.Text, 0, len, Call.DevChk, Call.MemType))
                return Refuse(7);
            n.NtUsed = 1;
        } else {
            n.NtUsed = 0;
            n.NtAddr = -1;
        }
    }

    // This first test knows only value type and length. Type 7 tests its limits again with a digit
    // total, once that total is known to be allowed.
    auto value = [&](const QString& text, int is32) { return ValTxtTest(text, vt, is32, 0, false); };
    if (t == 6) {
        n.MultiDir = StateToGp.Index == 1 ? 1 : 0;
        n.MultiKind = quint8(v);
    } else if (t == 7) {
        // Each refusal names the field it is about.
        if (Min_Txt.Text.isEmpty())
            return Refuse(59);
        if (Max_Txt.Text.isEmpty())
            return Refuse(58);
        if (!value(Min_Txt.Text, len))
            return Refuse(1);
        if (!value(Max_Txt.Text, len))
            return Refuse(0);
        const int dec = std::max(0, Dec_Box.Index);
        if (!MaxMinTest(Max_Txt.Text, Min_Txt.Text, vt, dec))
            return Refuse(2);
        // Item 0 of Int_Box means one digit. For value types 0 and 1 the decimals count too: item
        // 4 with one decimal makes 5 + 1 = 6, over the limit of 5 for length item 0. Other value
        // types compare the integer digits alone, with 4 or 8.
        const int digits = std::max(0, Int_Box.Index) + 1;
        if (vt < 2 ? digits + dec > (len ? 10 : 5) : digits > (len ? 8 : 4))
            return Refuse(87);
        if (!ValTxtTest(Max_Txt.Text, vt, len, digits + dec, true))
            return Refuse(0);
        if (!ValTxtTest(Min_Txt.Text, vt, len, digits + dec, true))
            return Refuse(1);
        n.ValA = qint32(TxtToVal(Max_Txt.Text, vt));
        n.ValB = qint32(TxtToVal(Min_Txt.Text, vt));
        n.ValType = quint8(vt);
        n.ValLen = quint8(len);
        n.IntNum = quint8(digits);
        n.DecNum = quint8(dec);
        n.MultiKind = 16;
    } else if (t == 8) {
        if (Normal_Txt.Text.isEmpty() || !value(Normal_Txt.Text, len))
            return Refuse(10);
        n.ValA = qint32(TxtToVal(Normal_Txt.Text, vt));
        n.MultiKind = 16;
        n.ValType = quint8(vt);
        n.ValLen = quint8(len);
    } else if (t == 9 || t == 10) {
        // The dereference below relies on StepRefusal having a message for whatever text Step
        // turns down.
        const std::optional<quint32> step = KindValRules::Step(AddVal_Txt.Text, vt);
        if (!step)
            return Refuse(*KindValRules::StepRefusal(AddVal_Txt.Text, vt), KindValRules::StepBounds(vt));
        // The cast keeps the 32 bits, so a step of 4294967295 is held as -1 and must be read back
        // as unsigned.
        n.ValA = qint32(*step);
        n.MultiKind = 16;
        if (Bound_Txt.Text.isEmpty() || !value(Bound_Txt.Text, len))
            return Refuse(12);
        n.ValB = qint32(TxtToVal(Bound_Txt.Text, vt));
        n.ValType = quint8(vt);
        n.ValLen = quint8(len);
    } else if (t == 11) {
        if (PgChg_Box.Index < 0)
            return Refuse(13);
        n.ValA = PgChg_Box.Index;
    } else if (rcp) {
        if (!FEnv.RcpAddrSet)
            return Refuse(230);
        n.RdCheck = DevRd_Chk.Checked ? 1 : 0;
        n.ValA = std::max(0, rgRcp.Index);
    } else if (t == 13) {
        // What the edit shows is what is stored: a typed count outside the spinner's range
        // is refused, not replaced by the spinner's position.
        const std::optional<int> lines = KindValRules::LineCount(edtLineCnt.Text, Rules.LineMax);
        if (!lines)
            return Refuse(229, KindValRules::LineBounds(Rules.LineMax));
        LineCnt = *lines;
        n.ValA = std::max(0, cdScroll.Index);
        n.ValB = LineCnt;
    }
    bool ok = false;
    // Blank or non-numeric text leaves ok false and gets the same refusal as a count out of range.
    const int states = StaNum_Txt.Text.trimmed().toInt(&ok);
    if (!ok || states < 1 || states > 255)
        return Refuse(MsgStateCount);

    // Four 0xFF bytes mean no password, the same pattern ResetKey writes. An empty box therefore
    // removes an earlier password.
    n.Password.fill(0xFF);
    if (pwd.size() == 4)
        for (int i = 0; i < 4; ++i)
            n.Password[size_t(i)] = quint8(pwd[i].toLatin1());
    n.UserLevel = level;
    // Type 11 uses no device, so all three references are cleared and its ValA holds the chosen
    // page item.
    if (t == 11) {
        n.WrBit = n.RdBit = n.NtBit = 0;
        n.WrAddr = n.RdAddr = n.NtAddr = -1;
        n.WrNameFlag = n.RdNameFlag = n.NtNameFlag = 1;
    } else {
        // An empty text is stored as address -1, the mark of no address. The length is passed on
        // only for kind 16; other kinds store with 0.
        auto store = [&](const QString& text, int kind, const TAddrComp& c, qint32& addr, quint8& bit) {
            const QString s = text.trimmed();
            if (s.isEmpty()) {
                bit = DlgDev::GetDevBit(dev, s, c.DevChk, c.MemType);
                addr = -1;
                return;
            }
            StoreAddrBit(dev, s, kind, c, addr, bit, kind == 16 ? len : 0);
        };
        n.WrStation = Wr.Station;
        n.WrPort = Wr.Port;
        n.WrNameFlag = Wr.DevChk;
        n.WrMemFlag = Wr.MemType;
        store(DevWritTxt.Text, v, Wr, n.WrAddr, n.WrBit);
        if (DevRd_Chk.Checked) {
            n.RdStation = Rd.Station;
            n.RdPort = Rd.Port;
            n.RdNameFlag = Rd.DevChk;
            store(DevReadTxt.Text, v, Rd, n.RdAddr, n.RdBit);
            n.RdMemFlag = Rd.MemType;
        } else {
            n.RdBit = 0;
            n.RdAddr = -1;
            n.RdNameFlag = 1;
        }
        if (Call_Chk.Checked) {
            n.NtStation = Call.Station;
            n.NtPort = Call.Port;
            n.NtNameFlag = Call.DevChk;
            n.NtMemFlag = Call.MemType;
            store(CallTxt.Text, 0, Call, n.NtAddr, n.NtBit);
        } else {
            n.NtBit = 0;
            n.NtAddr = -1;
            n.NtNameFlag = 1;
        }
    }
    n.BtnType = quint8(t);
    n.StateNum = quint8(states);
    n.NtOrder = CallOrderGp.Index == 1 ? 1 : 0;
    n.NtState = CallStateGp.Index == 1 ? 1 : 0;
    // The key is committed before GridFill, which reads Keys and may move the selection.
    // FunKey_GridClick reloads the controls even if the row did not change, and SelectRow(r) then
    // returns to the key just set.
    k = n;
    Used[size_t(r)] = 1;
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    GridFill();
    FunKey_GridClick();
    SelectRow(r);
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
    return {};
}

// Makes the key unused through NoType and address -1, with the default station and port. Fields
// not named here, such as ValA and MultiKind, keep their values, and the Used mark is left to the
// caller.
void TFunKeySetLogic::ResetKey(TFunKeyRec& k) const
{
    k.BtnType = NoType;
    k.WrStation = k.RdStation = k.NtStation = FEnv.DefPlcStation;
    k.WrAddr = k.RdAddr = k.NtAddr = -1;
    k.WrPort = k.RdPort = k.NtPort = FEnv.DefPlcPort;
    k.WrNameFlag = k.RdNameFlag = k.NtNameFlag = 1;
    k.StateNum = 1;
    k.UserLevel = 0;
    k.Password.fill(0xFF);
}

// Clears the selected key in the working table only. The type box is emptied before GridFill
// because that call may select another used key and load its type into the box.
void TFunKeySetLogic::DelBtnClick()
{
    const int r = Row();
    if (r < 0)
        return;
    ResetKey(Cur());
    Used[size_t(r)] = 0;
    BtnType_Box.Index = -1;
    GridFill();
    if (FEnv.MarkModified)
        FEnv.MarkModified();
}

// Goes over all copied keys, including those the grid has no row for. A key that has no type is
// skipped, and its Used mark stays as it is.
void TFunKeySetLogic::DelAllBtnClick()
{
    for (int i = 0; i < Rules.Copied; ++i)
        if (Keys[size_t(i)].BtnType != NoType) {
            ResetKey(Keys[size_t(i)]);
            Used[size_t(i)] = 0;
        }
    BtnType_Box.Index = -1;
    GridFill();
    if (FEnv.MarkModified)
        FEnv.MarkModified();
}

// Prepares the picker from the address box and the working reference. With no row selected the
// clamp reads key 0, and nothing is written to the key.
void TFunKeySetLogic::RefPreset(int ref, TDevRefLogic& p) const
{
    const TFunKeyRec& k = Keys[size_t(std::clamp(Row(), 0, TFunKeyEnv::MaxKeys - 1))];
    const int len = std::max(0, ValLen_Box.Index);
    if (ref == 2) {
        TAddrComp c = Call;
        c.MemType = k.NtMemFlag;
        PresetPicker(p, CallTxt.Text, c, 1, 0);
        return;
    }
    // The memory comes from the stored key; what the picker returns goes to the working one.
    TAddrComp c = ref == 0 ? Wr : Rd;
    c.MemType = ref == 0 ? k.WrMemFlag : k.RdMemFlag;
    const int t = Type();
    // Types 11, 12, 13 and 15 keep the picker's present kind, so it is read before PresetPicker
    // sets one. With no type chosen t is -1, which falls under the first case and gives kind 1.
    const quint8 keepKind = p.KindSel;
    int kind = 2;
    int valLen = len;
    if (t <= 5 || (t == 6 && Bit_Rdo.Checked)) {
        kind = 1;
        valLen = 0;
    } else if (t == 6 && Lsb_Rdo.Checked) {
        kind = 3;
    } else if (t == 11 || t == 12 || t == 13 || t == 15) {
        kind = keepKind;
    }
    PresetPicker(p, ref == 0 ? DevWritTxt.Text : DevReadTxt.Text, c, kind, valLen);
}

// Puts the picker's result into the address box and the working reference; the key changes only
// when Set is pressed. A ref other than 0 or 1 goes to the notify reference.
void TFunKeySetLogic::RefTake(int ref, const TDevRefLogic& p)
{
    const quint8 fix = FEnv.Dev ? FEnv.Dev->FixDigits : 0;
    TCtlState& edit = ref == 0 ? DevWritTxt : ref == 1 ? DevReadTxt : CallTxt;
    TAddrComp& c = ref == 0 ? Wr : ref == 1 ? Rd : Call;
    TakePicker(p, edit.Text, c, fix);
}
