// The button dialog's OK: every check first, then the write-back.
#include "KivObj/TKivBtnBase.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "objdialogs/BtnModels.h"
#include "objdialogs/TBtnSetLogic.h"
#include "objdialogs/TDlgContext.h"

#include <algorithm>

namespace {
// A record longer than this cannot be stored in a page.
constexpr int MaxBtnRecord = 65535;
// This is a message number handed to Refuse, not a size; the size limit is MaxBtnRecord.
constexpr int RecordTooLarge = 563;
}

// The checks run in a fixed order and the first one that fails decides the message, so moving one
// changes what the user sees. FObj is only read here; WriteBack does the writing once every check
// has passed. Two checks do touch working controls on the way: the password text is cleared or put
// in capitals, and the line count takes the number typed.
TDlgMsg TBtnSetLogic::OkBtnClick()
{
    const int k = Kind();
    const int model = FCtx.PanelModel();
    TDeviceInfo& dev = FCtx.Dev();
    // No selection (-1) counts as 0 both here and for the type. WriteBack derives len and type the
    // same way, so the values checked are the values stored.
    const int len = ValLen_Box.Index == 1 ? 1 : 0;
    const int type = std::max(ValType_Box.Index, 0);

    // FormShow selects -1 for a button whose stored kind is 255, so a button that never got a kind
    // is stopped here.
    if (k < 0)
        return Refuse(90);
    // One table of reserved keys serves the key list and OK.
    if (!FCtx.MmEnableUD() && RefKey_Box.Index >= 0 && BtnModels::ReservedKeys(model).contains(RefKey_Box.Index))
        return Refuse(122);
    // A password is either absent or exactly four characters; any other length empties the edit as
    // well as refusing.
    if (PassTxt.Text.size() != 0 && PassTxt.Text.size() != 4) {
        PassTxt.Text.clear();
        return Refuse(79);
    }
    PassTxt.Text = PassTxt.Text.toUpper();
    if (!IsAlnumTxt(PassTxt.Text)) {
        PassTxt.Text.clear();
        return Refuse(79);
    }

    // The access kind of the device checks and the write-back.
    int e = 32;
    // Panel-memory flags as the checks set them; they reach the working state only on success.
    std::array<TAddrComp, 3> comp = Comp;
    // For a linked button the write address is neither required nor checked below, and WriteBack
    // leaves the stored one alone.
    const bool linked = FObj.DriveLink != 0;
    // Kinds that skip this block get no device check and pass e to WriteBack with its starting
    // value of 32.
    if ((k <= 10 || RecipeKind()) && !BtnModels::Deviceless(model, k)) {
        const bool recipe = RecipeKind();
        if (!linked && DevWritTxt.Text.isEmpty() && !recipe)
            return Refuse(9);
        // The values are 0 for bit, 16 for word and 32 for LSB. Kinds 0 to 5 give 0, kind 6
        // follows its radio buttons, and the rest that get here, kinds 7 to 10 and the recipe
        // kinds, give 16.
        e = k <= 5 ? 0 : (k == 6 ? (Bit_Rdo.Checked ? 0 : (Val_Rdo.Checked ? 16 : 32)) : 16);
        // A recipe button needs only one of its two addresses. With rgRcp at 1, or with the write
        // edit empty, the read address is the one that must pass; otherwise the write address is.
        if (recipe && (rgRcp.Index == 1 || DevWritTxt.Text.isEmpty())) {
            comp[Read].MemType = MemFlagOf(DevReadTxt.Text, comp[Read].MemType, comp[Read].Shown);
            if (!DlgDev::DevAddrCheck(dev, DevReadTxt.Text, e, len, comp[Read].DevChk, comp[Read].MemType))
                return Refuse(6);
        } else if (!linked) {
            comp[Wrt].MemType = MemFlagOf(DevWritTxt.Text, comp[Wrt].MemType, comp[Wrt].Shown);
            if (!DlgDev::DevAddrCheck(dev, DevWritTxt.Text, e, len, comp[Wrt].DevChk, comp[Wrt].MemType))
                return Refuse(8);
        }
        // Only word access has a length to test, so bit and LSB access pass by.
        if (e == 16 && !DlgDev::LenFitsRange(dev, len))
            return Refuse(104);
        if (DevRd_Chk.Checked) {
            comp[Read].MemType = MemFlagOf(DevReadTxt.Text, comp[Read].MemType, comp[Read].Shown);
            if (!DlgDev::DevAddrCheck(dev, DevReadTxt.Text, e, len, comp[Read].DevChk, comp[Read].MemType))
                return Refuse(6);
            if (e == 16 && !DlgDev::LenFitsRange(dev, len))
                return Refuse(104);
        }
        if (Call_Chk.Checked) {
            comp[Notify].MemType = MemFlagOf(CallTxt.Text, comp[Notify].MemType, comp[Notify].Shown);
            // The notify device is checked as a bit (0) whatever e is, and WriteBack stores it
            // with the same 0.
            if (!DlgDev::DevAddrCheck(dev, CallTxt.Text, 0, len, comp[Notify].DevChk, comp[Notify].MemType))
                return Refuse(7);
        }
    }
    // Level 0 and no selection need no permission; a higher level must be one that UserLevelHeld
    // accepts.
    if (ComboBox_UserLevel.Index > 0 && !FCtx.UserLevelHeld(ComboBox_UserLevel.Index))
        return Refuse(107);

    if (k == 7) {
        const int intD = Int_Box.Index + 1, decD = std::max(Dec_Box.Index, 0);
        // Types 0 and 1 count integer and decimal digits together: 4 + 2 = 6 is refused with len
        // 0, where 5 is the most, but passes with len 1, where 10 is. For the other types the
        // decimals are left out and the limit is 4 or 8.
        const bool digitsOk = type < 2 ? intD + decD <= (len ? 10 : 5) : intD <= (len ? 8 : 4);
        if (!digitsOk)
            return Refuse(87);
        if (const std::optional<int> n = KindValRules::InputLimits(Max_Txt.Text, Min_Txt.Text, type, len, intD, decD))
            return Refuse(*n, KindValRules::DigitBounds(intD, decD));
    } else if (k == 8) {
        if (!KindValRules::Value(Normal_Txt.Text, type, len))
            return Refuse(10);
    } else if (k == 9 || k == 10) {
        if (const std::optional<int> n = KindValRules::StepRefusal(AddVal_Txt.Text, type))
            return Refuse(*n, KindValRules::StepBounds(type));
        if (!KindValRules::Value(Bound_Txt.Text, type, len))
            return Refuse(12);
    } else if (k == 11) {
        if (PgChg_Box.Index < 0)
            return Refuse(13);
    } else if (RecipeKind()) {
        if (FCtx.RcpAddr() == -1)
            return Refuse(230);
    } else if (k == 13) {
        // The panel's maximum is raised to at least 1, so the range offered in the refusal is
        // never empty.
        const int most = std::max(udLineCnt.Count, 1);
        const std::optional<int> lines = KindValRules::LineCount(edtLineCnt.Text, most);
        if (!lines)
            return Refuse(229, KindValRules::LineBounds(most));
        // WriteBack stores this index as Value2, so it has to hold the parsed number and not just
        // the text typed.
        udLineCnt.Index = *lines;
    }
    // State pictures so large that the record could not be stored would lose the button.
    if (RecordSizeAfter() > MaxBtnRecord)
        return Refuse(RecordTooLarge);

    // WriteBack reads the flags from the member, so the checked copy must be in place before the
    // call.
    Comp = comp;
    WriteBack(e);
    return {};
}

// Nothing here can refuse: the texts are converted without testing, so it relies on OkBtnClick
// having passed them. e is the access kind worked out there.
void TBtnSetLogic::WriteBack(int e)
{
    const int k = Kind();
    const int model = FCtx.PanelModel();
    const TDeviceInfo& dev = FCtx.Dev();
    const int len = ValLen_Box.Index == 1 ? 1 : 0;
    const int type = std::max(ValType_Box.Index, 0);
    const bool linked = FObj.DriveLink != 0;

    FObj.RdOn = DevRd_Chk.Checked ? 1 : 0;
    FObj.CallOn = Call_Chk.Checked ? 1 : 0;
    // Word is the default; the bit kinds and the Bit and LSB choices of kind 6 replace it below.
    // FormShow reads this field back into DevKind.
    FObj.MultiMode = 16;
    if (k <= 5) {
        FObj.MultiMode = 0;
    } else if (k == 6) {
        FObj.MultiDir = StateToGp.Index == 1 ? 1 : 0;
        if (Bit_Rdo.Checked) {
            FObj.MultiMode = 0;
        } else if (Val_Rdo.Checked) {
            FObj.ValType = quint8(type);
            FObj.ValLen = quint8(len);
        } else {
            FObj.MultiMode = 32;
        }
    } else if (k == 7) {
        // The box counts from 0 and the field from 1, so index 3 is stored as 4; FormShow
        // subtracts the 1 again.
        FObj.IntNum = quint8(Int_Box.Index + 1);
        FObj.DecNum = quint8(std::max(Dec_Box.Index, 0));
        FObj.ValType = quint8(type);
        FObj.ValLen = quint8(len);
        // Value1 is the maximum and Value2 the minimum; FormShow reads them back in that order,
        // through a cast to quint32.
        FObj.Value1 = qint32(TxtToVal(Max_Txt.Text, type));
        FObj.Value2 = qint32(TxtToVal(Min_Txt.Text, type));
    } else if (k == 8) {
        Normal_Txt.Text = Normal_Txt.Text.trimmed();
        FObj.Value1 = qint32(TxtToVal(Normal_Txt.Text, type));
        FObj.ValType = quint8(type);
        FObj.ValLen = quint8(len);
    } else if (k == 9 || k == 10) {
        AddVal_Txt.Text = AddVal_Txt.Text.trimmed();
        Bound_Txt.Text = Bound_Txt.Text.trimmed();
        FObj.Value1 = qint32(TxtToVal(AddVal_Txt.Text, type));
        FObj.Value2 = qint32(TxtToVal(Bound_Txt.Text, type));
        FObj.ValType = quint8(type);
        FObj.ValLen = quint8(len);
    } else if (k == 11) {
        FObj.Value1 = PgChg_Box.Index;
    } else if (RecipeKind()) {
        FObj.Value1 = std::max(rgRcp.Index, 0);
    } else if (k == 13) {
        FObj.Value1 = std::max(cdScroll.Index, 0);
        FObj.Value2 = udLineCnt.Index;
    }

    FObj.WrStation = Comp[Wrt].Station;
    FObj.RdStation = Comp[Read].Station;
    FObj.CallStation = Comp[Notify].Station;
    FObj.WrPort = Comp[Wrt].Port;
    FObj.RdPort = Comp[Read].Port;
    FObj.CallPort = Comp[Notify].Port;
    FObj.WrMemFlag = Comp[Wrt].MemType;
    FObj.RdMemFlag = Comp[Read].MemType;
    FObj.CallMemFlag = Comp[Notify].MemType;

    // An empty text is stored as address -1 and leaves the bit as it was; otherwise StoreAddrBit
    // fills in address and bit from the trimmed text.
    auto store = [&dev, len](const QString& text, const TAddrComp& c, int kind, qint32& addr, QString& txt,
                             quint8& chk, quint8& bit) {
        txt = text.trimmed();
        chk = c.DevChk;
        if (txt.isEmpty()) {
            addr = -1;
            return;
        }
        StoreAddrBit(dev, txt, kind, c, addr, bit, len);
    };
    if (!linked)
        store(DevWritTxt.Text, Comp[Wrt], e, FObj.WrAddr, FObj.WrAddrTxt, FObj.WrNameFlag, FObj.WrBit);
    // A first byte of 0xFF means no password, which is how FormShow recognises it. "AB12" is
    // stored as 65, 66, 49, 50.
    FObj.FillBytes.fill(0xFF);
    if (PassTxt.Text.size() == 4)
        for (int i = 0; i < 4; ++i)
            FObj.FillBytes[size_t(i)] = quint8(PassTxt.Text[i].toLatin1());
    if (DevRd_Chk.Checked) {
        store(DevReadTxt.Text, Comp[Read], e, FObj.RdAddr, FObj.RdAddrTxt, FObj.RdNameFlag, FObj.RdBit);
    } else {
        FObj.RdAddrTxt.clear();
        FObj.RdAddr = -1;
    }
    if (Call_Chk.Checked) {
        store(CallTxt.Text, Comp[Notify], 0, FObj.CallAddr, FObj.CallAddrTxt, FObj.CallNameFlag, FObj.CallBit);
    } else {
        FObj.CallAddrTxt.clear();
        FObj.CallAddr = -1;
    }
    FObj.BtnKind = quint8(k);

    // A ticked key box without a key holds no key: the button keeps none either.
    if (FObj.FunKey != 255)
        FCtx.SetPgBtnKeyUsed(FObj.FunKey, false);
    // The old key was released just before this. Were the new one marked first, a button keeping
    // its key would end up with that key marked free.
    if (RefKey_Chk.Checked && RefKey_Box.Index >= 0) {
        FCtx.SetPgBtnKeyUsed(RefKey_Box.Index, true);
        FObj.FunKey = quint8(RefKey_Box.Index);
    } else {
        FObj.FunKey = 255;
    }

    FObj.SetStateNum(quint8(StateCnt));
    Work.StoreBmps(FObj.StateBmps, false);
    Work.StoreTxts(FObj.StateTxts, false);
    // While the picture button is disabled the stored picture position is kept; the text position
    // is written regardless.
    if (BmpRdBtn.Enabled) {
        FObj.SetBmpVPos(quint8(std::max(CB_GraV.Index, 0)));
        FObj.SetBmpHPos(quint8(std::max(CB_GraH.Index, 0)));
    }
    FObj.SetTxtVPos(quint8(std::max(CB_TxtV.Index, 0)));
    FObj.SetTxtHPos(quint8(std::max(CB_TxtH.Index, 0)));
    FObj.UserLevel = std::max(ComboBox_UserLevel.Index, 0);
    FObj.CallState = CallStateGp.Index == 1 ? 1 : 0;
    // The state goes in the high four bits and the order in the low four: state 1 with order 2
    // gives 18. FormShow masks with 0x0F and gets the 2 back.
    FObj.CallOrder = quint8(std::max(CallStateGp.Index, 0) * 16 + std::max(CallOrderGp.Index, 0));
    FCtx.MarkModified();
    FObj.SetBtnPt(StateCnt >= 2 ? std::max(State_Box.Index, 0) : 0);
    FCtx.ObjToolSet(&FObj);
    FObj.FontSet(std::max(Font_Box.Index, 0));
    FCtx.FontBoxSet(&FObj);

    const int shape = std::max(BtnSurFace_Box.Index, 0);
    FObj.SetSurface(quint8(shape));
    if (shape == 3) {
        // Square in panel pixels: the smaller side in panel pixels, times the dot size and zoom.
        const int dw = std::max(FObj.DotWidth, 1), dh = std::max(FObj.DotHeight, 1);
        // Dots need not be square, so the sides are compared in panel pixels. At zoom 1, a 120 by
        // 50 face with dots 2 wide and 1 high is 60 by 50 pixels; the side becomes 50 and the new
        // size 100 by 50.
        const int pw = FObj.BmpWidth() / dw, ph = FObj.BmpHeight() / dh;
        const int side = std::min(pw, ph);
        FObj.SetWidth(int(side * dw * FObj.ObjSize));
        FObj.SetHeight(int(side * dh * FObj.ObjSize));
    }
    FObj.InfoTxt = FCtx.Msg(48) + QStringLiteral("[") + BtnType_Box.Items.value(k) + QStringLiteral("]");
    FObj.BmpRePaint();
    if (linked && Link.OkTail)
        Link.OkTail();
    (void)model;
}

// Only the working count and lists are dropped. The key marks are changed in WriteBack, so there
// is nothing to give back here.
void TBtnSetLogic::CancelBtnClick()
{
    StateCnt = 0;
    Work.Clear();
}
