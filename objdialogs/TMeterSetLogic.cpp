/*
 * Loads a meter's fields into control states, keeps those states consistent while the user edits,
 * and checks and stores them on OK. Round and square meters share one path, because Fields() binds
 * either class to the same set of references. FormShow must run first, since it fills the states
 * and Comp, the address parts that the picker and OK work on. OkBtnClick makes every check before
 * its first write to the object, so a refusal leaves the meter unchanged.
 */
#include "objdialogs/TMeterSetLogic.h"

#include "KivObj/TCirMeter.h"
#include "KivObj/TRectMeter.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/LimitFields.h"
#include "objdialogs/TDlgContext.h"

namespace {
// Value types without decimals. The numbers are both the stored ValType and the position in
// ValType_Box.
constexpr int HexType = 2;
constexpr int BcdType = 3;

// Both ends are included: Numbers(1, 5) gives "1" to "5". A from above to gives an empty list.
QStringList Numbers(int from, int to)
{
    QStringList l;
    for (int i = from; i <= to; ++i)
        l << QString::number(i);
    return l;
}
}

// The casts bind limits declared with another type to quint32 references without copying, so
// writes through F reach the object with the bits unchanged. An object of neither class makes the
// reference dynamic_cast throw std::bad_cast.
TMeterFields TMeterSetLogic::Fields(TKivObj& obj)
{
    if (auto* r = dynamic_cast<TRectMeter*>(&obj))
        return {RdFields(*r), r->ValType, reinterpret_cast<quint32&>(r->MaxVal), reinterpret_cast<quint32&>(r->MinVal),
                r->MainScale, r->SubScale, r->IntNum, r->DecNum, r->MeterStyle};
    auto& c = dynamic_cast<TCirMeter&>(obj);
    return {RdFields(c), c.ValType, c.MaxVal, reinterpret_cast<quint32&>(c.MinVal),
            c.MainScale, c.SubScale, c.IntNum, c.DecNum, c.MeterStyle};
}

TMeterSetLogic::TMeterSetLogic(TDlgContext& ctx, TKivObj& obj) : FCtx(ctx), FObj(obj), F(Fields(obj))
{
    StyleGp.Count = 2;
    ValType_Box.Count = 4;
    // This list starts at 1, so its index is the digit count less one. The decimals list starts at
    // 0, so there the index is the count itself.
    Int_Box.SetItems(Numbers(1, 5));
    Dec_Box.SetItems(Numbers(0, 5));
    Font_Box.Count = 4;
}

TCtlList TMeterSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn}, {"StyleGp", &StyleGp}, {"ValType_Box", &ValType_Box},
            {"Int_Box", &Int_Box}, {"Dec_Box", &Dec_Box}, {"Dec_Lab", &Dec_Lab}, {"Max_Txt", &Max_Txt},
            {"Min_Txt", &Min_Txt}, {"MainS_Txt", &MainS_Txt}, {"SubS_Txt", &SubS_Txt}, {"Font_Box", &Font_Box}};
}

void TMeterSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TMeterSetLogic::FormShow()
{
    Comp = TAddrComp::Of(F.Dev);
    DevRefTxt.Text = DlgDev::StoredAddrTxt(FCtx.Dev(), F.Dev.DevAddr, 1, 0, F.Dev.DevBit, F.Dev.DevChk, F.Dev.MemType);
    DevRefTxtChange();
    ValType_Box.Select(F.ValType);
    const int type = ValType_Box.Index;
    const bool noDec = type == HexType || type == BcdType;
    Dec_Box.Enable(!noDec);
    Dec_Lab.Enable(!noDec);
    // BCD limits are stored as plain numbers, so they are printed directly and skip ValToTxt.
    if (type == BcdType) {
        Max_Txt.Text = QString::number(qint32(F.MaxVal));
        Min_Txt.Text = QString::number(qint32(F.MinVal));
    } else {
        Max_Txt.Text = ValToTxt(F.MaxVal, type, 0);
        Min_Txt.Text = ValToTxt(F.MinVal, type, 0);
    }
    MainS_Txt.Text = QString::number(F.MainScale);
    SubS_Txt.Text = QString::number(F.SubScale);
    const bool round = FObj.ObjType == 9;
    StyleGp.Enable(round);
    // The dial style is a choice only for type 9. Other meters show no selection, and a nonzero
    // stored style selects the second button.
    StyleGp.Index = round ? (F.MeterStyle == 0 ? 0 : 1) : -1;
    Int_Box.Select(F.IntDigits - 1);
    Dec_Box.Select(F.DecDigits);
    Font_Box.Select(FObj.fontsize);
}

// Puts the digits at a default for the new type: index 3 is 4 integer digits with no decimals for
// hex and BCD, index 4 is 5 integer digits for the others. The limits are then refilled for that
// type.
void TMeterSetLogic::ValType_BoxChange()
{
    const int type = ValType_Box.Index;
    const bool noDec = type == HexType || type == BcdType;
    Dec_Box.Enable(!noDec);
    Dec_Lab.Enable(!noDec);
    if (noDec) {
        Dec_Box.Index = 0;
        Int_Box.Index = 3;
    } else {
        Int_Box.Index = 4;
    }
    LimitFields::Refill(Max_Txt, Min_Txt, type, 0);
}

// Returns the first failed check as a message number with its text, or an empty message once
// everything is stored. The address text is normalised and Comp refreshed even when a later check
// refuses.
TDlgMsg TMeterSetLogic::OkBtnClick()
{
    auto refuse = [this](int n) { return TDlgMsg{n, FCtx.Msg(n)}; };
    TDeviceInfo& dev = FCtx.Dev();
    DevRefTxt.Text = DevRefTxt.Text.trimmed().toUpper();
    int mainN = 0, subN = 0;
    if (!LimitFields::CountOk(MainS_Txt.Text, 2, mainN))
        return refuse(56);
    if (!LimitFields::CountOk(SubS_Txt.Text, 0, subN))
        return refuse(57);
    const int type = std::max(ValType_Box.Index, 0);
    const int intN = Int_Box.Index + 1;
    const int decN = std::max(Dec_Box.Index, 0);
    // Integer and decimal digits share one total: 3 + 2 passes for a decimal type and 4 + 2 is
    // refused. Hex allows 4 in all, so 5 integer digits are refused.
    if (Int_Box.Index < 0 || intN + decN > (type == HexType ? 4 : 5))
        return refuse(87);
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    Comp = c;
    if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 16, 0, c.DevChk, c.MemType))
        return refuse(17);
    if (!DlgDev::LenFitsRange(dev, 0))
        return refuse(104);
    if (TDlgMsg m = LimitFields::Check(FCtx, Max_Txt, Min_Txt, KindValRules::TGauge::Meter, type, 0, intN, decN);
        m.Failed())
        return m;
    F.Dev.StationNo = c.Station;
    F.Dev.DevTxt = DevRefTxt.Text;
    // Reads the address text stored just above and fills the numeric address and bit from it, so
    // the text must be written first.
    StoreAddrBit(dev, F.Dev.DevTxt, 16, c, F.Dev.DevAddr, F.Dev.DevBit);
    F.Dev.DevChk = c.DevChk;
    F.ValType = quint8(type);
    F.Dev.HmiComPort = c.Port;
    F.Dev.MemType = c.MemType;
    // The text "1234" is stored as 1234, not as 0x1234, which matches how FormShow prints it.
    if (type == BcdType) {
        // A BCD meter keeps the decimal number the text shows, not its BCD coding.
        F.MaxVal = quint32(Max_Txt.Text.toInt());
        F.MinVal = quint32(Min_Txt.Text.toInt());
    } else {
        F.MaxVal = TxtToVal(Max_Txt.Text, type);
        F.MinVal = TxtToVal(Min_Txt.Text, type);
    }
    F.MainScale = quint8(mainN);
    F.SubScale = quint8(subN);
    // Any index but 0 stores style 1, including the -1 of a meter without the choice.
    F.MeterStyle = StyleGp.Index == 0 ? 0 : 1;
    F.IntDigits = quint8(intN);
    F.DecDigits = quint8(decN);
    FObj.FontSet(std::max(Font_Box.Index, 0));
    FCtx.MarkModified();
    FCtx.FontBoxSet(&FObj);
    FObj.BmpRePaint();
    return {};
}

// Both picker methods work on the dialog's text and Comp only; the object sees a picked address on
// OK.
void TMeterSetLogic::RefBtnPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 2, 0); }

void TMeterSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }
