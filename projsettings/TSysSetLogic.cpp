/*
 * Edits one of two records with the same controls: the power-on setting, which writes a state or
 * value, or a system response, which compares one. PowerOnMode() picks the record and most steps
 * branch on it. FormShow copies the record into PWork or Work and loads Ref and the controls, with
 * the kind handlers enabling what fits. OkBtnClick checks all input before it replaces the record
 * in FEnv, and CancelBtnClick resets that record to unset, which an address of -1 marks.
 */
#include "projsettings/TSysSetLogic.h"

#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "projsettings/TPgJumpLogic.h"

#include <exception>

TSysSetLogic::TSysSetLogic(TSysSetEnv env) : FEnv(std::move(env))
{
    Ref.Port = FEnv.DefPlcPort;
    Ref.Station = FEnv.DefPlcStation;
    Bit_Rdo.Checked = true;
    Off_Rdo.Checked = true;
    Lsb_Rdo.Visible = false;
    CB_TimeSet.Count = 4;
    CB_TimeSet.Index = 0;
    ValType_Box.Count = 4;
    ValLen_Box.Count = 2;
    // Shares the list of the page-jump dialog, so OpByte counts the comparisons in the same order
    // as CmpOp does there.
    Comp_Box.SetItems(TPgJumpLogic::CmpTexts());
    GB_TimeSet.Visible = PowerOnMode();
}

TCtlList TSysSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt},     {"RefBtn", &RefBtn},           {"Bit_Rdo", &Bit_Rdo},
            {"Val_Rdo", &Val_Rdo},         {"Lsb_Rdo", &Lsb_Rdo},         {"GB_Condition", &GB_Condition},
            {"On_Rdo", &On_Rdo},           {"Off_Rdo", &Off_Rdo},         {"GB_TimeSet", &GB_TimeSet},
            {"CB_TimeSet", &CB_TimeSet},   {"GB_CondVal", &GB_CondVal},   {"Comp_Box", &Comp_Box},
            {"Comp_Txt", &Comp_Txt},       {"Comp_Lab", &Comp_Lab},       {"Cmp_Lab", &Cmp_Lab},
            {"GB_SetValue", &GB_SetValue}, {"EdtVal", &EdtVal},           {"GB_ValueSet", &GB_ValueSet},
            {"ValType_Box", &ValType_Box}, {"ValLen_Box", &ValLen_Box},   {"ValType_Lab", &ValType_Lab},
            {"ValLen_Lab", &ValLen_Lab}};
}

// The steps of 16 leave the low four bits free, so a length can share one byte with the kind: a
// value of length 1 is stored as 17.
int TSysSetLogic::Kind() const
{
    if (Val_Rdo.Checked)
        return 16;
    if (Lsb_Rdo.Checked)
        return 32;
    return 0;
}

// The kind handlers do not set the buttons themselves, so FormShow calls this beside them.
void TSysSetLogic::Check(TCtlState& rdo)
{
    Bit_Rdo.Checked = &rdo == &Bit_Rdo;
    Val_Rdo.Checked = &rdo == &Val_Rdo;
    Lsb_Rdo.Checked = &rdo == &Lsb_Rdo;
}

QString TSysSetLogic::DefText(int kind) const
{
    if (!FEnv.Dev)
        return {};
    // LSB, 32, gets the word text here; DefText of TPgJumpLogic gives the bit text for it.
    return kind == 0 ? FEnv.Dev->DefBitText : FEnv.Dev->DefWordText;
}

// Hands the message back to the caller and does not show it; "#" and the number stand in when
// there is no text source.
TDlgMsg TSysSetLogic::Refuse(int n) const
{
    return {n, FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n)};
}

// ---- show ---------------------------------------------------------------------------------

void TSysSetLogic::FormShow()
{
    Caption = TPgJumpLogic::StripAccel(FEnv.MenuCaption);
    GB_TimeSet.Visible = PowerOnMode();
    const TDeviceInfo* dev = FEnv.Dev;
    if (PowerOnMode()) {
        // PowerOnMode() must be true only with FEnv.PowerOn set, as the pointer is used here and
        // in the handlers without a further test.
        PWork = *FEnv.PowerOn;
        const TPowerOnRec& p = PWork;
        // Filled by position: name flag, memory flag, port, station. A new order of TAddrComp's
        // members would mix them up without a compile error.
        Ref = {p.NameFlag, p.MemFlag, p.Port, p.Station, {}};
        DevRefTxt.Text = dev ? DlgDev::StoredAddrTxt(*dev, p.Addr, p.ValKind / 16, p.ValLen, p.Bit, p.NameFlag,
                                                     p.MemFlag)
                             : QString();
        Ref.Shown = DevRefTxt.Text;
        Ref.Hold(p.Addr, p.Bit, p.NameFlag, p.MemFlag);
        CB_TimeSet.Select(p.Interval);
        // A setting never made opens as a bit state, whatever its kind byte says.
        const int kind = p.Addr == -1 ? 0 : p.ValKind >> 4;
        // The high four bits hold the kind: 16 gives 1 for a value, 32 gives 2 for LSB. In the
        // branches the handler runs first, because it resets the boxes that the record's values
        // then fill.
        if (kind == 1) {
            Val_RdoClick();
            Check(Val_Rdo);
            ValType_Box.Select(p.ValType & 0x0F);
            ValLen_Box.Select(p.ValLen);
            EdtVal.Text = ValToTxt(quint32(p.Value), p.ValType & 0x0F, p.ValLen);
        } else if (kind == 2) {
            // An LSB setting of a stored project stays one.
            Lsb_RdoClick();
            Check(Lsb_Rdo);
            EdtVal.Text = ValToTxt(quint32(p.Value), 0, 0);
        } else {
            Bit_RdoClick();
            Check(Bit_Rdo);
            // A bit has no type, length or comparison, so nothing is selected; code that reads
            // these boxes later turns -1 into 0.
            ValType_Box.Index = ValLen_Box.Index = Comp_Box.Index = -1;
            Comp_Txt.Text.clear();
            On_Rdo.Checked = p.OnOff > 0;
            Off_Rdo.Checked = !On_Rdo.Checked;
            EdtVal.Text = QStringLiteral("0");
        }
    } else {
        if (FEnv.Resp)
            Work = *FEnv.Resp;
        const TSysRespRec& r = Work;
        Ref = {r.NameFlag, r.MemFlag, r.Port, r.Station, {}};
        // CmpByte carries two things: 0x11 splits into kind 1, a value, and length 1.
        DevRefTxt.Text = dev ? DlgDev::StoredAddrTxt(*dev, r.Addr, r.CmpByte >> 4, r.CmpByte & 0x0F, r.Bit,
                                                     r.NameFlag, r.MemFlag)
                             : QString();
        Ref.Shown = DevRefTxt.Text;
        Ref.Hold(r.Addr, r.Bit, r.NameFlag, r.MemFlag);
        const int kind = r.Addr == -1 ? 0 : r.CmpByte >> 4;
        if (kind == 1) {
            Val_RdoClick();
            Check(Val_Rdo);
            ValLen_Box.Select(r.CmpByte & 0x01);
            ValType_Box.Select(r.ValType & 0x0F);
            // OpByte depends on the kind: a comparison index for value and LSB, ON or OFF for a
            // bit, where 1 is ON.
            Comp_Box.Select(r.OpByte);
            Comp_Txt.Text = ValToTxt(quint32(r.CmpVal), r.ValType & 0x0F, r.CmpByte & 0x01);
        } else if (kind == 2) {
            Lsb_RdoClick();
            Check(Lsb_Rdo);
            ValType_Box.Select(0);
            ValLen_Box.Select(0);
            Comp_Box.Select(r.OpByte);
            Comp_Txt.Text = ValToTxt(quint32(r.CmpVal), 0, 0);
        } else {
            Bit_RdoClick();
            Check(Bit_Rdo);
            ValType_Box.Index = ValLen_Box.Index = Comp_Box.Index = -1;
            Comp_Txt.Text.clear();
            On_Rdo.Checked = r.OpByte == 1;
            Off_Rdo.Checked = !On_Rdo.Checked;
        }
    }
    // Comes last because the fallback depends on the button checked above.
    if (DevRefTxt.Text.isEmpty())
        DevRefTxt.Text = DefText(Kind() == 16 || Kind() == 32 ? 16 : 0);
}

// ---- kind ---------------------------------------------------------------------------------

void TSysSetLogic::ShowGroups(bool valueEdit)
{
    // A power-on setting shows the value to write, a response the comparison, so the two groups
    // are never visible together.
    GB_SetValue.Visible = PowerOnMode();
    GB_CondVal.Visible = !PowerOnMode();
    GB_CondVal.Enabled = true;
    EdtVal.Enabled = valueEdit;
}

void TSysSetLogic::Bit_RdoClick() { KindClick(0); }
void TSysSetLogic::Val_RdoClick() { KindClick(16); }

// Switches between bit, 0, and value, 16. A response gets its address text rebuilt, while a
// power-on setting keeps its text as long as it passes the check at the end.
void TSysSetLogic::KindClick(int kind)
{
    const bool val = kind == 16;
    for (TCtlState* c : {&GB_ValueSet, &ValType_Box, &ValLen_Box, &Comp_Box, &Comp_Txt, &ValType_Lab, &ValLen_Lab,
                         &Comp_Lab, &Cmp_Lab})
        c->Enabled = val;
    for (TCtlState* c : {&GB_Condition, &On_Rdo, &Off_Rdo})
        c->Enabled = !val;
    // Going to bit leaves the old choices in the disabled boxes.
    if (val) {
        ValType_Box.Select(0);
        ValLen_Box.Select(0);
        Comp_Box.Select(0);
    }
    ShowGroups(val);
    TDeviceInfo* dev = FEnv.Dev;
    // The shift binds tighter than ==, so the clicked kind is compared with the stored one:
    // CmpByte 17 gives 1 and matches value. A stored LSB gives 2 and matches neither, and an unset
    // record has no address to show.
    if (!PowerOnMode() && dev && Work.Addr != -1 && (val ? 1 : 0) == Work.CmpByte >> 4) {
        // The kind the condition stores shows its own address, named or raw.
        Ref.DevChk = Work.NameFlag;
        Ref.MemType = Work.MemFlag;
        DevRefTxt.Text = DlgDev::StoredAddrTxt(*dev, Work.Addr, val ? 1 : 0, Work.CmpByte & 0x0F, Work.Bit,
                                               Ref.DevChk, Ref.MemType);
    } else if (!PowerOnMode()) {
        // Must see the text before it is replaced, because MemType decides which of the two
        // sources below is used.
        UpdateMemFlag(Ref, DevRefTxt.Text, FEnv.PanelModel);
        if (Ref.MemType) {
            const DevRec& d = TDeviceInfo::InternalDev()[val ? 1 : 0];
            DevRefTxt.Text = d.Name + QString::number(d.RangeFrom.empty() ? 0 : d.RangeFrom[0]);
        } else if (dev) {
            // Writes the stored address in the other kind; it may not exist there, or may be the
            // unset -1, and the check below decides whether it stays.
            DevRefTxt.Text = DlgDev::AddrToDevTxt(*dev, Work.Addr, val ? 1 : 0, Work.CmpByte & 0x0F, Work.Bit,
                                                  Ref.DevChk, Ref.MemType);
        }
    }
    // Runs in both modes. For a value the length is 0 at this point, since the box was reset
    // above.
    if (dev && !DlgDev::DevAddrCheck(*dev, DevRefTxt.Text, val ? 16 : 0, val ? std::max(0, ValLen_Box.Index) : 0,
                                     Ref.DevChk, Ref.MemType))
        DevRefTxt.Text = DefText(kind);
}

// Unlike KindClick, this leaves the address text alone.
void TSysSetLogic::Lsb_RdoClick()
{
    for (TCtlState* c : {&ValType_Box, &ValLen_Box, &ValType_Lab, &ValLen_Lab, &On_Rdo, &Off_Rdo})
        c->Enabled = false;
    for (TCtlState* c : {&Comp_Box, &Comp_Txt, &Comp_Lab, &Cmp_Lab})
        c->Enabled = true;
    // The type and length boxes are disabled and stay at 0, so OK stores a response's CmpByte as 0
    // + 32.
    ValType_Box.Select(0);
    ValLen_Box.Select(0);
    Comp_Box.Select(0);
    ShowGroups(true);
}

// Writes the value held in the working record in the new type, so a number typed but not yet
// stored gives way to it.
void TSysSetLogic::ValType_BoxChange()
{
    const int type = std::max(0, ValType_Box.Index), len = std::max(0, ValLen_Box.Index);
    if (PowerOnMode())
        EdtVal.Text = ValToTxt(quint32(PWork.Value), type, len);
    else
        Comp_Txt.Text = ValToTxt(quint32(Work.CmpVal), type, len);
}

void TSysSetLogic::ValLen_BoxChange()
{
    if (!FEnv.Dev || !FEnv.Dev->StrictLength)
        return;
    // The flags come from the record being edited. The address itself is the device's default word
    // address, not the one in the edit.
    const quint8 bit = PowerOnMode() ? PWork.Bit : Work.Bit;
    const quint8 name = PowerOnMode() ? PWork.NameFlag : Work.NameFlag;
    const quint8 mem = PowerOnMode() ? PWork.MemFlag : Work.MemFlag;
    DevRefTxt.Text = DlgDev::AddrToDevTxt(*FEnv.Dev, FEnv.Dev->DefWordAddr, 1, std::max(0, ValLen_Box.Index), bit,
                                          name, mem);
}

void TSysSetLogic::DevRefTxtChange()
{
    if (FEnv.Dev)
        DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FEnv.Dev->FixDigits);
}

void TSysSetLogic::RefPreset(TDevRefLogic& p) const
{
    const int kind = Kind(), len = std::max(0, ValLen_Box.Index);
    // For a bit the length goes in as 0, as the disabled box may still hold a value's choice.
    PresetPicker(p, DevRefTxt.Text, Ref, kind == 0 && len == 0 ? 1 : kind == 16 ? 2 : 0, kind == 0 ? 0 : len);
}

void TSysSetLogic::RefTake(const TDevRefLogic& p)
{
    TakePicker(p, DevRefTxt.Text, Ref, FEnv.Dev ? FEnv.Dev->FixDigits : 0);
}

// ---- OK, cancel setting ---------------------------------------------------------------------

void TSysSetLogic::Done()
{
    // Called once the record has been written, so both callbacks run against the new setting.
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
}

// Returns an empty message on success and a numbered one on refusal. The order is address, length,
// value, then storing, so a refused input leaves the record untouched.
TDlgMsg TSysSetLogic::OkBtnClick()
{
    try {
        // Comes first because MemType goes into both the address check and the stored record.
        UpdateMemFlag(Ref, DevRefTxt.Text, FEnv.PanelModel);
        const QString text = DevRefTxt.Text.trimmed().toUpper();
        const int kind = Kind();
        const int len = kind == 0 ? 0 : std::max(0, ValLen_Box.Index);
        const int type = kind == 0 ? 0 : std::max(0, ValType_Box.Index);
        TDeviceInfo* dev = FEnv.Dev;
        // The null test must stay in front: dev is dereferenced by this check and by the steps
        // below.
        if (!dev || !DlgDev::DevAddrCheck(*dev, text, kind, std::max(0, ValLen_Box.Index), Ref.DevChk, Ref.MemType)) {
            if (FEnv.ObjNumberCheck)
                FEnv.ObjNumberCheck();
            return Refuse(MsgBadAddr);
        }
        // LSB needs no such test, because its length is fixed at 0.
        if (kind == 16 && !DlgDev::LenFitsRange(*dev, len))
            return Refuse(MsgShortLen);
        QString value;
        if (kind != 0) {
            value = (PowerOnMode() ? EdtVal.Text : Comp_Txt.Text).trimmed().toUpper();
            // The range is tested in the chosen type and length before TxtToVal converts the same
            // text.
            if (!ValRangeTest(value, type, len))
                return Refuse(PowerOnMode() ? MsgBadWriteValue : MsgBadValue);
        }
        // Every check passed: the record changes whole.
        quint8 bit = 0;
        qint32 addr = -1;
        // Address storage knows bit and word only, so LSB goes in as 16, though the address check
        // above was given 32.
        StoreAddrBit(*dev, text, kind == 0 ? 0 : 16, Ref, addr, bit, len);
        if (PowerOnMode()) {
            // The edit is made on a copy and assigned in one go, so an exception on the way leaves
            // the record as it was. Fields not set here, such as OnOff for a value, keep what they
            // had.
            TPowerOnRec p = *FEnv.PowerOn;
            p.Bit = bit;
            p.Addr = addr;
            p.ValKind = quint8(kind);
            p.ValLen = quint8(len);
            p.ValType = quint8(type);
            p.Value = kind == 0 ? 0 : qint32(TxtToVal(value, type));
            if (kind == 0)
                p.OnOff = Off_Rdo.Checked ? 0 : 1;
            p.NameFlag = Ref.DevChk;
            p.Station = Ref.Station;
            p.Port = Ref.Port;
            p.MemFlag = Ref.MemType;
            p.Interval = quint8(std::max(0, CB_TimeSet.Index));
            *FEnv.PowerOn = p;
        } else {
            // Starts from the working copy, so a bit condition keeps the ValType and CmpVal of an
            // earlier value condition.
            TSysRespRec r = Work;
            r.Bit = bit;
            r.Addr = addr;
            if (kind == 0) {
                r.CmpByte = 0;
                r.OpByte = Off_Rdo.Checked ? 0 : 1;
            } else {
                // Length 1 and kind 16 give 17, which FormShow takes apart again with >> 4 and &
                // 0x01.
                r.CmpByte = quint8(len + kind);
                r.ValType = quint8(type);
                r.OpByte = quint8(std::max(0, Comp_Box.Index));
                r.CmpVal = qint32(TxtToVal(value, type));
            }
            r.NameFlag = Ref.DevChk;
            r.MemFlag = Ref.MemType;
            r.Station = Ref.Station;
            r.Port = Ref.Port;
            if (FEnv.Resp)
                *FEnv.Resp = r;
            // Keeps the copy equal to the stored record, as the kind and type handlers read from
            // Work.
            Work = r;
        }
        Done();
        return {};
    } catch (const std::exception&) {
        // A standard exception from any step above becomes a refusal and does not reach the
        // window's event code.
        return Refuse(MsgFailed);
    }
}

void TSysSetLogic::CancelBtnClick()
{
    if (PowerOnMode()) {
        TPowerOnRec& p = *FEnv.PowerOn;
        // An address of -1 marks the setting as unset, and FormShow then opens it as a bit
        // whatever the kind says.
        p.Addr = -1;
        p.NameFlag = 1;
        p.Station = FEnv.DefPlcStation;
        p.Port = FEnv.DefPlcPort;
        p.Bit = p.Spare = p.Interval = p.ValType = p.ValLen = p.ValKind = p.OnOff = 0;
        p.Value = 0;
    } else if (FEnv.Resp) {
        // The kind, operator and flags stay in the record; the address of -1 alone makes FormShow
        // treat it as unset.
        TSysRespRec& r = *FEnv.Resp;
        r.Addr = -1;
        r.CmpVal = 0;
        r.Station = FEnv.DefPlcStation;
        r.Port = FEnv.DefPlcPort;
    }
    Done();
}
