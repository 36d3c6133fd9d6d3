/*
 * Keeps the state and rules of a numeric input dialog apart from its widgets: the controls are
 * plain TCtlState values, and refusals come back as TDlgMsg for the caller to show. PrepareLists
 * sizes the type and frame lists and has to run before FormShow, which loads the object into the
 * controls. The change handlers then keep dependent controls in step. CheckEntries judges the
 * result and WriteBack stores it. The device companions in Comp and the operation Chain are
 * working copies shared by pickers, checks and storing, so a cancelled dialog leaves the object's
 * own untouched.
 */
#include "objdialogs/TValStGetLogic.h"

#include "KivObj/TKivGetOPVal.h"
#include "devices/KindValRules.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TDlgOperLogic.h"

#include <algorithm>

namespace {
// Position of the float type in ValType_Box. The object stores that type as code 7, so loading
// maps 7 to 4 and WriteBack maps 4 back to 7.
constexpr int InFloatIndex = 4;
}

TValStGetLogic::TValStGetLogic(TDlgContext& ctx, TKivGetOPVal& obj) : FCtx(ctx), FObj(obj)
{
    ValType_Box.Count = 4;
    ValType_Box.Index = 3;
    ValLen_Box.Count = 2;
    ValLen_Box.Index = 0;
    Int_Box.SetItems(TCtlState::Numbers(1, 10));
    // The index is the digit count minus one, so 5 stands for six integer digits. Dec_Box starts
    // at zero, so there the index is the count itself.
    Int_Box.Index = 5;
    Dec_Box.SetItems(TCtlState::Numbers(0, 5));
    Dec_Box.Index = 0;
    Frame_Box.Count = 6;
    Frame_Box.Index = 0;
    Font_Box.Count = 4;
    Font_Box.Index = 0;
    HPos_Box.Count = 3;
    HPos_Box.Index = 2;
    VPos_Box.Count = 3;
    VPos_Box.Index = 0;
    RefKey_Box.Index = 0;
    CallOrderGp.Count = 2;
    CallOrderGp.Index = 0;
    CallStateGp.Count = 2;
    CallStateGp.Index = 0;
    ComboBox_UserLevel.SetItems(TCtlState::Numbers(0, 4));
    Min_Txt.Text = QStringLiteral("0");
    Max_Txt.Text = QStringLiteral("9999");
    // These controls are hidden but not idle: FormShow loads the flags and the password into three
    // of them and WriteBack stores them again, so an edit does not lose them.
    for (TCtlState* c : {&ShineBtn, &HZeroBtn, &PassTxt, &BtnOp, &chkBoxOp})
        c->Visible = false;
    for (TAddrComp& c : Comp)
        c.DevChk = 1;
}

TCtlList TValStGetLogic::Controls()
{
    return {{"DevWriteTxt", &DevWriteTxt}, {"WriteBtn", &WriteBtn}, {"DevRd_Chk", &DevRd_Chk},
            {"DevReadTxt", &DevReadTxt}, {"ReadBtn", &ReadBtn}, {"RefKey_Chk", &RefKey_Chk},
            {"RefKey_Box", &RefKey_Box}, {"chbOPSet", &chbOPSet}, {"BtnSet", &BtnSet},
            {"ValType_Box", &ValType_Box}, {"ValLen_Box", &ValLen_Box}, {"Int_Box", &Int_Box},
            {"Int_Lab", &Int_Lab}, {"Dec_Box", &Dec_Box}, {"Dec_Lab", &Dec_Lab}, {"Min_Txt", &Min_Txt},
            {"Max_Txt", &Max_Txt}, {"Frame_Box", &Frame_Box}, {"Font_Box", &Font_Box},
            {"VPos_Box", &VPos_Box}, {"HPos_Box", &HPos_Box}, {"Call_Chk", &Call_Chk},
            {"DevCallTxt", &DevCallTxt}, {"CallBtn", &CallBtn}, {"CallOrderGp", &CallOrderGp},
            {"CallStateGp", &CallStateGp}, {"ComboBox_UserLevel", &ComboBox_UserLevel},
            {"ShineBtn", &ShineBtn}, {"HZeroBtn", &HZeroBtn}, {"PassTxt", &PassTxt}, {"BtnOp", &BtnOp},
            {"chkBoxOp", &chkBoxOp}};
}

int TValStGetLogic::Model() const { return FCtx.PanelModel(); }

TDlgMsg TValStGetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

// Both numbers are inclusive, and a message's position in the range is the key number kept in
// FunKey. For 304 to 326 the list has 23 keys, numbered 0 to 22, so shifting a range would change
// the meaning of stored keys.
QPair<int, int> TValStGetLogic::KeyMsgs(int m)
{
    // Only the 7 and 8 families are matched by the low four bits: 0x17 counts as 7 here, while
    // 0x12 is not taken for 2 and gets the default range.
    const int low = m & 0x0F;
    if (low == 7 || low == 8)
        return {304, 326};
    if (m == 2 || m == 3)
        return {404, 412};
    if (m == 4 || m == 5 || m == 6)
        return {426, 441};
    if (m == 9)
        return {442, 449};
    return {271, 284};
}

// The numbers are positions in the list that KeyMsgs describes for the same model, so the two
// functions must branch alike.
QList<int> TValStGetLogic::ReservedKeys(int m)
{
    const int low = m & 0x0F;
    if (low == 7 || low == 8)
        return {16, 17};
    if (m == 2 || m == 3)
        return {5, 6};
    if (m == 6)
        return {10, 11, 12, 13};
    if (m == 9)
        return {4, 5};
    return {10, 11};
}

// Returns a reference to the control's own text, so assigning to the result changes the control.
QString& TValStGetLogic::RefText(TRef ref)
{
    return ref == Read ? DevReadTxt.Text : (ref == Notify ? DevCallTxt.Text : DevWriteTxt.Text);
}

// Text set by code passes through the same length limit as typed text, so loading, picking and
// copying cannot bypass AddrTxtChange.
void TValStGetLogic::SetRefText(TRef ref, const QString& text)
{
    RefText(ref) = text;
    AddrTxtChange(ref);
}

void TValStGetLogic::AddrTxtChange(TRef ref) { RefText(ref) = LimitAddressText(RefText(ref), FCtx.Dev().FixDigits); }

void TValStGetLogic::PrepareLists()
{
    const int m = Model();
    // A count of 5 brings in the float entry at index 4. Model 9 stops at index 2, and other
    // models keep the four types set by the constructor.
    if (m >= 2 && m <= 6)
        ValType_Box.Count = 5;
    else if (m == 9)
        ValType_Box.Count = 3;
    QStringList frames;
    // Model 9 gets two frames, messages 153 and 154; the other models get six, 153 to 158.
    for (int n = 153; n <= (m == 9 ? 154 : 158); ++n)
        frames << FCtx.Msg(n);
    Frame_Box.SetItems(frames);
}

void TValStGetLogic::FormShow()
{
    const TDeviceInfo& dev = FCtx.Dev();
    const int len = FObj.ValLen & 0x0F;
    QStringList keys;
    const auto [first, last] = KeyMsgs(Model());
    for (int n = first; n <= last; ++n)
        keys << FCtx.Msg(n);
    RefKey_Box.SetItems(keys);

    auto n = NotifyFields(FObj);
    if (FObj.CallOn) {
        Call_Chk.Checked = true;
        DevCallTxt.Enable(true);
        // The notify device is handled as a bit, hence the 0 here where the read and write devices
        // pass 1.
        n.DevTxt = DlgDev::StoredAddrTxt(dev, n.DevAddr, 0, len, n.DevBit, n.DevChk, n.MemType);
        SetRefText(Notify, n.DevTxt);
        CallOrderGp.Enable(true);
        // CallMode packs two choices: the low four bits hold the order and the high four the
        // state. A value of 0x10 selects order 0 and state 1.
        CallOrderGp.Select(FObj.CallMode & 0x0F);
        CallStateGp.Enable(true);
        CallStateGp.Select(FObj.CallMode >> 4);
        CallBtn.Enable(true);
    } else {
        Call_Chk.Checked = false;
        DevCallTxt.Text.clear();
        DevCallTxt.Enable(false);
        CallOrderGp.Enable(false);
        CallOrderGp.Index = 0;
        CallStateGp.Enable(false);
        CallStateGp.Index = 0;
        CallBtn.Enable(false);
    }

    auto r = ReadFields(FObj);
    if (FObj.RdOn) {
        DevRd_Chk.Checked = true;
        DevReadTxt.Enable(true);
        r.DevTxt = DlgDev::StoredAddrTxt(dev, r.DevAddr, 1, len, r.DevBit, r.DevChk, r.MemType);
        SetRefText(Read, r.DevTxt);
        ReadBtn.Enable(true);
    } else {
        DevRd_Chk.Checked = false;
        DevReadTxt.Enable(false);
        SetRefText(Read, r.DevTxt);
        ReadBtn.Enable(false);
    }

    // 255 means that no function key is assigned; the list shows this as index -1.
    if (FObj.FunKey == 255) {
        RefKey_Chk.Checked = false;
        RefKey_Box.Enable(false);
        RefKey_Box.Index = -1;
    } else {
        RefKey_Chk.Checked = true;
        RefKey_Box.Enable(true);
        RefKey_Box.Select(FObj.FunKey);
    }

    auto w = WrtFields(FObj);
    w.DevTxt = DlgDev::StoredAddrTxt(dev, w.DevAddr, 1, len, w.DevBit, w.DevChk, w.MemType);
    SetRefText(Wrt, w.DevTxt);
    // From here on the pickers and CheckEntries work on these copies. The object gets them back
    // through To in WriteBack.
    Comp[Wrt] = TAddrComp::Of(w);
    Comp[Read] = TAddrComp::Of(r);
    Comp[Notify] = TAddrComp::Of(n);

    // Stored codes outside a list show its first item.
    ValType_Box.Select(FObj.ValType == 7 ? InFloatIndex : FObj.ValType);
    if (ValType_Box.Index < 0)
        ValType_Box.Index = 0;
    ValLen_Box.Index = FObj.ValLen == 1 ? 1 : 0;
    ComboBox_UserLevel.Select(FObj.UserLevel);
    if (ComboBox_UserLevel.Index < 0)
        ComboBox_UserLevel.Index = 0;
    // Clamping keeps a stored count outside the list selectable: 6 gives index 5, while 0 gives
    // index 0 and 12 gives index 9, the last of ten.
    Int_Box.Index = std::clamp(int(FObj.IntNum) - 1, 0, Int_Box.Count - 1);
    Dec_Box.Index = std::clamp(int(FObj.DecNum), 0, Dec_Box.Count - 1);
    Max_Txt.Text = LimitToTxt(FObj.MaxVal, FObj.ValType & 0x0F, FObj.ValLen);
    Min_Txt.Text = LimitToTxt(FObj.MinVal, FObj.ValType & 0x0F, FObj.ValLen);
    Frame_Box.Select(FObj.ObjFrame);
    Font_Box.Select(FObj.fontsize);
    HPos_Box.Select(FObj.HPos);
    VPos_Box.Select(FObj.VPos);
    // Bit 0 is the ShineBtn flag and bit 1 the HZeroBtn flag, so a value of 3 ticks both.
    ShineBtn.Checked = FObj.ShowFlags & 1;
    HZeroBtn.Checked = FObj.ShowFlags & 2;
    PassTxt.Text.clear();
    // 0xFF in the first byte marks an object without a password; WriteBack fills all the bytes
    // with it before storing one.
    if (FObj.FillBytes[0] != 0xFF)
        for (quint8 b : FObj.FillBytes)
            PassTxt.Text += QChar(b);

    Chain = TOpChain::Of(FObj);
    // The operation chain is offered for exactly models 7 and 8. Here the whole model number
    // counts, not its low four bits as in KeyMsgs.
    if (Model() == 7 || Model() == 8) {
        chbOPSet.Enable(true);
        if (Chain.Count > 0) {
            chbOPSet.Checked = true;
            BtnSet.Enable(true);
        } else {
            BtnSet.Enable(false);
            Chain.ClearCodes();
        }
    } else {
        chbOPSet.Enable(false);
        BtnSet.Enable(false);
    }
    // The enabled states are set directly. Calling ValType_BoxChange instead would end in
    // ValLen_BoxChange and replace the limits just loaded with the full range of the type.
    if (ValType_Box.Index == InFloatIndex)
        ValLen_Box.Enable(false);
    if (ValType_Box.Index == 2 || ValType_Box.Index == 3)
        Dec_Box.Enable(false);
}

void TValStGetLogic::ValType_BoxChange()
{
    switch (ValType_Box.Index) {
    // Types 2 and 3, whose limits run to FFFF and 9999 for 16 bits, take no decimals, so a count
    // left from another type is reset as well as locked.
    case 2:
    case 3:
        Int_Box.Enable(true);
        Int_Lab.Enable(true);
        Dec_Box.Enable(false);
        Dec_Lab.Enable(false);
        Dec_Box.Index = 0;
        ValLen_Box.Enable(true);
        break;
    case InFloatIndex:
        for (TCtlState* c : {&Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab})
            c->Enable(true);
        Dec_Box.Index = 0;
        // A float is held to 32 bits: the length is set first and then locked, so the user cannot
        // pick 16 bits for it.
        ValLen_Box.Index = 1;
        ValLen_Box.Enable(false);
        break;
    default:
        for (TCtlState* c : {&Int_Box, &Int_Lab, &Dec_Box, &Dec_Lab})
            c->Enable(true);
        Dec_Box.Index = std::clamp(int(FObj.DecNum), 0, Dec_Box.Count - 1);
        ValLen_Box.Enable(true);
        break;
    }
    // Has to come last, because it picks the limits and the digit count by the type and length
    // settled above.
    ValLen_BoxChange();
}

// Choosing a type or a length discards the typed limits and puts in the full range. Type 1 with 16
// bits gives 32767, -32768 and five digits, so Int_Box gets index 4.
void TValStGetLogic::ValLen_BoxChange()
{
    struct TRow {
        const char* Max;
        const char* Min;
        int Digits;
    };
    static const TRow rows32[] = {{"4294967295", "0", 10}, {"2147483647", "-2147483648", 10},
                                  {"FFFFFFFF", "0", 8}, {"99999999", "0", 8}, {"2147483647", "-2147483648", 10}};
    static const TRow rows16[] = {{"65535", "0", 5}, {"32767", "-32768", 5}, {"FFFF", "0", 4},
                                  {"9999", "0", 4}, {"32767", "-32768", 5}};
    const int type = ValType_Box.Index;
    // An empty selection has index -1 and no table row; the limits and digits then stay as they
    // are.
    if (type >= 0 && type <= 4) {
        const TRow& row = ValLen_Box.Index == 1 ? rows32[type] : rows16[type];
        Max_Txt.Enable(true);
        Min_Txt.Enable(true);
        Max_Txt.Text = QLatin1String(row.Max);
        Min_Txt.Text = QLatin1String(row.Min);
        Int_Box.Index = row.Digits - 1;
    }
    const TDeviceInfo& dev = FCtx.Dev();
    if (dev.StrictLength) {
        auto w = WrtFields(FObj);
        SetRefText(Wrt, DlgDev::AddrToDevTxt(dev, w.DevAddr, 1, ValLen_Box.Index == 1 ? 1 : 0, w.DevBit, w.DevChk, w.MemType));
    }
}

void TValStGetLogic::DevRd_ChkClick()
{
    if (!DevRd_Chk.Checked) {
        DevReadTxt.Text.clear();
        DevReadTxt.Enable(false);
        ReadBtn.Enable(false);
        return;
    }
    // Reading starts at the write address, or at the device's default word address when none is
    // typed. Station, port and memory type are copied below so that both addresses refer to the
    // same place.
    SetRefText(Read, DevWriteTxt.Text.isEmpty() ? FCtx.Dev().DefWordText : DevWriteTxt.Text);
    DevReadTxt.Enable(true);
    ReadBtn.Enable(true);
    Comp[Read].Station = Comp[Wrt].Station;
    Comp[Read].Port = Comp[Wrt].Port;
    Comp[Read].MemType = Comp[Wrt].MemType;
}

void TValStGetLogic::Call_ChkClick()
{
    const bool on = Call_Chk.Checked;
    if (on) {
        // Notify needs a bit, so it starts from the default bit address rather than the write
        // address, and takes over only station and port.
        SetRefText(Notify, FCtx.Dev().DefBitText);
        Comp[Notify].Station = Comp[Wrt].Station;
        Comp[Notify].Port = Comp[Wrt].Port;
    } else {
        DevCallTxt.Text.clear();
    }
    DevCallTxt.Enable(on);
    CallBtn.Enable(on);
    CallOrderGp.Enable(on);
    CallStateGp.Enable(on);
}

void TValStGetLogic::RefKey_ChkClick()
{
    RefKey_Box.Enable(RefKey_Chk.Checked);
    if (!RefKey_Chk.Checked)
        RefKey_Box.Index = -1;
}

// Goes back to the key stored in the object, not to the previous selection. With key 3 stored,
// choosing 5 and then a refused 10 ends at 3.
void TValStGetLogic::KeyBack()
{
    if (FObj.FunKey == 255) {
        RefKey_Box.Index = -1;
        RefKey_Chk.Checked = false;
        RefKey_ChkClick();
    } else {
        RefKey_Box.Select(FObj.FunKey);
    }
}

TDlgMsg TValStGetLogic::RefKey_BoxChange()
{
    const int key = RefKey_Box.Index;
    if (key < 0)
        return {};
    if (!FCtx.MmEnableUD() && ReservedKeys(Model()).contains(key)) {
        KeyBack();
        return Refuse(122);
    }
    // The object's own key is marked as used too, so without the last condition choosing it again
    // would be refused.
    if ((FCtx.PgBtnKeyUsed(key) || FCtx.PgFunKeyUsed(key)) && key != FObj.FunKey) {
        KeyBack();
        return Refuse(14);
    }
    return {};
}

void TValStGetLogic::chbOPSetClick()
{
    BtnSet.Enable(chbOPSet.Checked);
    if (!chbOPSet.Checked)
        Chain.ClearCodes();
}

// Chooses the text by hand because RefText is not const. The notify device is preset as a single
// bit, the others with the chosen length.
void TValStGetLogic::RefPreset(TRef ref, TDevRefLogic& p) const
{
    const QString& text = ref == Read ? DevReadTxt.Text : (ref == Notify ? DevCallTxt.Text : DevWriteTxt.Text);
    if (ref == Notify)
        PresetPicker(p, text, Comp[Notify], 1, 0);
    else
        PresetPicker(p, text, Comp[ref], 2, ValLen_Box.Index == 1 ? 1 : 0);
}

void TValStGetLogic::RefTake(TRef ref, const TDevRefLogic& p)
{
    QString text;
    TakePicker(p, text, Comp[ref], FCtx.Dev().FixDigits);
    SetRefText(ref, text);
}

// Runs the full check first, so the operation dialog does not open on entries that OK would
// refuse. The check also passes Comp[Wrt] to UpdateMemFlag before its memory type is used here.
TDlgMsg TValStGetLogic::BtnSetPreset(TDlgOperLogic& d)
{
    if (TDlgMsg m = CheckEntries(); m.Failed())
        return m;
    d.DestText = DevWriteTxt.Text;
    d.SrcText = DevReadTxt.Text.isEmpty() ? DevWriteTxt.Text : DevReadTxt.Text;
    d.DevNameMode = Comp[Wrt].DevChk;
    d.IsFloat = 0;
    d.ValLen = quint8(ValLen_Box.Index == 1 ? 1 : 0);
    // Blanks each row before the chain is laid over the first Chain.Count rows. Those rows keep
    // the station and port of the write device set here.
    for (int i = 0; i < TDlgOperLogic::Rows; ++i) {
        d.OpCode[size_t(i)] = 0xFF;
        OPStruct& e = d.OpEntry[size_t(i)];
        e.OpValue = 0xFFFFFFFF;
        e.OpPort = Comp[Wrt].Port;
        e.OpStation = Comp[Wrt].Station;
        e.OpForm = 0;
        e.OpKind = Comp[Wrt].MemType ? 1 : 0;
    }
    for (int i = 0; i < Chain.Count; ++i) {
        d.OpCode[size_t(i)] = Chain.Code[size_t(i)];
        OPStruct& e = d.OpEntry[size_t(i)];
        const OPStruct& w = Chain.Entry[size_t(i)];
        e.OpFlag = 1;
        e.OpKind = w.OpKind;
        e.OpForm = w.OpForm;
        e.OpValue = w.OpValue;
    }
    return {};
}

void TValStGetLogic::BtnSetTake(const TDlgOperLogic& d) { Chain = d.Complete(); }

// Tests run from the coarse to the fine and the first failure decides the message. Number 0 is a
// real refusal, so callers must ask whether a value is present, not whether it is nonzero.
std::optional<int> TValStGetLogic::LimitsRefusal(const QString& maxT, const QString& minT, int type, int is32,
                                                 int intIndex, int decIndex)
{
    const int decDigits = decIndex < 0 ? 0 : decIndex;
    // The total digits allowed: intIndex 3 and decIndex 1 give 4 + 1 = 5. A decIndex of -1 counts
    // as no decimals.
    const int sum = intIndex + 1 + decDigits;
    if (type == InFloatIndex) {
        if (!FloatLimitTest(minT, intIndex, decIndex))
            return 1;
        if (!FloatLimitTest(maxT, intIndex, decIndex))
            return 0;
        if (FloatLimitCompare(maxT, minT) != 0)
            return 2;
    }
    // The digit test is switched off here, so this refusal means that the text is empty or no
    // value of the type. The digit counts are judged further down, once the order is known to be
    // right.
    if (minT.isEmpty() || maxT.isEmpty() || !LimitTxtTest(minT, type, is32, 0, 0, false)
        || !LimitTxtTest(maxT, type, is32, 0, 0, false))
        return 65;
    if (!LimitOrderTest(maxT, minT, type, decDigits))
        return 2;
    // Values of the type that the digits do not hold: the digits are the cause.
    if (!LimitTxtTest(maxT, type, is32, sum, 0, true))
        return KindValRules::MaxDigits;
    if (!LimitTxtTest(minT, type, is32, sum, 0, true))
        return KindValRules::MinDigits;
    return std::nullopt;
}

// Stops at the first refusal, in the order digits, limits, password, key, addresses and user
// level. It is not a pure test: it raises the password to upper case, empties a refused one and
// updates the companions' memory flags.
TDlgMsg TValStGetLogic::CheckEntries()
{
    const int type = ValType_Box.Index;
    const int is32 = ValLen_Box.Index == 1 ? 1 : 0;
    const int intDigits = Int_Box.Index + 1;
    const int decDigits = Dec_Box.Index < 0 ? 0 : Dec_Box.Index;
    const int sum = intDigits + decDigits;
    bool digitsOk = Int_Box.Index >= 0;
    // The digits the object holds pass as they are: OK without a change keeps the record.
    const bool held = type == (FObj.ValType == 7 ? InFloatIndex : FObj.ValType) && is32 == (FObj.ValLen == 1 ? 1 : 0)
                      && intDigits == FObj.IntNum && decDigits == FObj.DecNum;
    if (!held) {
        // Types 2 and 3 fit 4 digits in 16 bits and 8 in 32; the other integer types fit 5 and 10.
        // Four integer digits with two decimals make 6, which a 16-bit decimal type refuses.
        if (type == 2 || type == 3)
            digitsOk = digitsOk && sum <= (is32 ? 8 : 4);
        else if (type == InFloatIndex)
            digitsOk = digitsOk && decDigits <= 5;
        else
            digitsOk = digitsOk && sum <= (is32 ? 10 : 5);
    }
    if (!digitsOk)
        return Refuse(87);

    if (const std::optional<int> n = LimitsRefusal(Max_Txt.Text, Min_Txt.Text, type, is32, Int_Box.Index, Dec_Box.Index))
        return {*n, KindValRules::WithBounds(FCtx.Msg(*n), KindValRules::DigitBounds(intDigits, decDigits))};

    // A password is either absent or exactly four characters long, as WriteBack stores it in four
    // bytes.
    if (PassTxt.Text.size() != 0 && PassTxt.Text.size() != 4) {
        PassTxt.Text.clear();
        return Refuse(79);
    }
    PassTxt.Text = PassTxt.Text.toUpper();
    if (!IsAlnumTxt(PassTxt.Text)) {
        PassTxt.Text.clear();
        return Refuse(79);
    }

    const int low = Model() & 0x0F;
    const int key = RefKey_Box.Index;
    if (!FCtx.MmEnableUD()
        && ((low < 7 && (key == 10 || key == 11)) || (low == 7 && (key == 16 || key == 17))))
        return Refuse(122);

    TDeviceInfo& dev = FCtx.Dev();
    const int pm = Model();
    if (DevWriteTxt.Text.isEmpty())
        return Refuse(9);
    // The flag update has to precede the check, which is given Comp[Wrt].MemType.
    UpdateMemFlag(Comp[Wrt], DevWriteTxt.Text, pm);
    if (!DlgDev::DevAddrCheck(dev, DevWriteTxt.Text, 16, is32, Comp[Wrt].DevChk, Comp[Wrt].MemType))
        return Refuse(8);
    if (!DlgDev::LenFitsRange(dev, is32))
        return Refuse(104);
    if (DevRd_Chk.Checked) {
        UpdateMemFlag(Comp[Read], DevReadTxt.Text, pm);
        if (!DlgDev::DevAddrCheck(dev, DevReadTxt.Text, 16, is32, Comp[Read].DevChk, Comp[Read].MemType))
            return Refuse(6);
    }
    if (!DlgDev::LenFitsRange(dev, is32))
        return Refuse(104);
    if (Call_Chk.Checked) {
        UpdateMemFlag(Comp[Notify], DevCallTxt.Text, pm);
        if (!DlgDev::DevAddrCheck(dev, DevCallTxt.Text, 0, is32, Comp[Notify].DevChk, Comp[Notify].MemType))
            return Refuse(7);
    }
    // A level no user password grants could never be entered on the panel.
    if (ComboBox_UserLevel.Index > 0 && !FCtx.UserLevelHeld(ComboBox_UserLevel.Index))
        return Refuse(107);
    return {};
}

// Expects entries that CheckEntries has accepted, since it reports no failure itself. Lists
// without a selection are stored as 0.
void TValStGetLogic::WriteBack()
{
    const TDeviceInfo& dev = FCtx.Dev();
    // Nothing later copies w, r or n into FObj, so storing relies on these helpers handing out
    // references to the object's fields.
    auto w = WrtFields(FObj);
    w.DevTxt = DevWriteTxt.Text.trimmed();
    if (!w.DevTxt.isEmpty()) {
        StoreAddrBit(dev, w.DevTxt, 16, Comp[Wrt], w.DevAddr, w.DevBit, FObj.ValLen);
    } else {
        w.DevAddr = -1;
    }
    auto r = ReadFields(FObj);
    auto n = NotifyFields(FObj);
    Comp[Wrt].To(w);
    Comp[Read].To(r);
    Comp[Notify].To(n);

    if (DevRd_Chk.Checked) {
        r.DevTxt = DevReadTxt.Text.trimmed();
        FObj.RdOn = 1;
        StoreAddrBit(dev, r.DevTxt, 16, Comp[Read], r.DevAddr, r.DevBit, FObj.ValLen);
    } else {
        r.DevTxt.clear();
        FObj.RdOn = 0;
        r.DevAddr = -1;
    }
    if (Call_Chk.Checked) {
        FObj.CallOn = 1;
        n.DevTxt = DevCallTxt.Text.trimmed();
        StoreAddrBit(dev, n.DevTxt, 0, Comp[Notify], n.DevAddr, n.DevBit);
        // The reverse of the split in FormShow: state 1 with order 1 gives 1 * 16 + 1 = 17.
        FObj.CallMode = quint8(std::max(CallStateGp.Index, 0) * 16 + std::max(CallOrderGp.Index, 0));
    } else {
        n.DevTxt.clear();
        FObj.CallOn = 0;
        n.DevAddr = -1;
    }

    // A ticked key box without a key holds no key: the object keeps none either.
    if (FObj.FunKey != 255)
        FCtx.SetPgBtnKeyUsed(FObj.FunKey, false);
    // The old key is released above before the new one is claimed. In the reverse order, an
    // unchanged key would end up marked as free.
    if (RefKey_Chk.Checked && RefKey_Box.Index >= 0) {
        FCtx.SetPgBtnKeyUsed(RefKey_Box.Index, true);
        FObj.FunKey = quint8(RefKey_Box.Index);
    } else {
        FObj.FunKey = 255;
    }

    const int type = ValType_Box.Index;
    const int dec = Dec_Box.Index < 0 ? 0 : Dec_Box.Index;
    if (type == InFloatIndex) {
        FObj.ValType = 7;
        auto toFloat = [](const QString& t) {
            bool ok = false;
            const float v = t.trimmed().toFloat(&ok);
            return ok ? v : 0.0f;
        };
        FObj.FloatLimits[0] = toFloat(Max_Txt.Text);
        FObj.FloatLimits[1] = toFloat(Min_Txt.Text);
        // The last two slots carry just a sign, as a negative or positive zero, and the two
        // compare equal. With one decimal a minimum of "-0.5" stores -0.0f in slot 3; with no
        // decimals it stores 0.0f.
        FObj.FloatLimits[2] = dec > 0 && Max_Txt.Text.trimmed().startsWith(u'-') ? -0.0f : 0.0f;
        FObj.FloatLimits[3] = dec > 0 && Min_Txt.Text.trimmed().startsWith(u'-') ? -0.0f : 0.0f;
    } else {
        FObj.ValType = quint8(std::max(type, 0));
    }
    FObj.ValLen = quint8(ValLen_Box.Index == 1 ? 1 : 0);
    FObj.IntNum = quint8(Int_Box.Index + 1);
    FObj.DecNum = quint8(dec);
    FObj.UserLevel = std::max(ComboBox_UserLevel.Index, 0);
    FObj.MaxVal = TxtToLimit(Max_Txt.Text, type);
    FObj.MinVal = TxtToLimit(Min_Txt.Text, type);
    FObj.SetObjFrame(quint8(std::max(Frame_Box.Index, 0)));
    FObj.FontSet(std::max(Font_Box.Index, 0));
    FObj.HPos = quint8(std::max(HPos_Box.Index, 0));
    FObj.VPos = quint8(std::max(VPos_Box.Index, 0));
    FObj.ShowFlags = quint8((ShineBtn.Checked ? 1 : 0) + (HZeroBtn.Checked ? 2 : 0));
    // Filling first makes a removed password leave 0xFF in the first byte, which FormShow reads as
    // none.
    FObj.FillBytes.fill(0xFF);
    if (PassTxt.Text.size() == 4)
        for (int i = 0; i < 4; ++i)
            FObj.FillBytes[size_t(i)] = quint8(PassTxt.Text[i].toLatin1());
    // An unticked box stores an empty chain, whatever the working copy still holds.
    if (!chbOPSet.Checked)
        Chain.Count = 0;
    Chain.To(FObj);
    FCtx.FontBoxSet(&FObj);
    FObj.BmpRePaint();
    FCtx.SetObjTypeName(&FObj);
}

// A refusal returns before the object is touched, though the controls may already show a cleared
// or upper-cased password.
TDlgMsg TValStGetLogic::ValStOKClick()
{
    if (TDlgMsg m = CheckEntries(); m.Failed())
        return m;
    WriteBack();
    FCtx.MarkModified();
    return {};
}
