/*
 * Carries the bar graph dialog's rules on plain control states, without touching widgets. FormShow
 * loads the object into the states, the change handlers and the picker adjust them, and
 * ValStOKClick checks them before writing the object. Comp carries the station, port and memory
 * type that belong to the address text, so the two have to travel together.
 */
#include "objdialogs/TProgBarSetLogic.h"

#include "KivObj/TProgBar.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/LimitFields.h"
#include "objdialogs/TDlgContext.h"

// The direction box has four fixed items; the type and length boxes get theirs in FormShow.
TProgBarSetLogic::TProgBarSetLogic(TDlgContext& ctx, TProgBar& obj) : FCtx(ctx), FObj(obj) { Pos_Box.Count = 4; }

TCtlList TProgBarSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn}, {"ValType_Box", &ValType_Box},
            {"ValLen_Box", &ValLen_Box}, {"Pos_Box", &Pos_Box}, {"Max_Txt", &Max_Txt}, {"Min_Txt", &Min_Txt}};
}

void TProgBarSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TProgBarSetLogic::FormShow()
{
    // Model 9 offers two value types and one length; other models offer four types and two
    // lengths.
    const bool m9 = FCtx.PanelModel() == 9;
    QStringList types, lens;
    for (int n = 250; n <= (m9 ? 251 : 253); ++n)
        types << FCtx.Msg(n);
    for (int n = 169; n <= (m9 ? 169 : 170); ++n)
        lens << FCtx.Msg(n);
    ValType_Box.SetItems(types);
    ValLen_Box.SetItems(lens);
    auto f = RdFields(FObj);
    Comp = TAddrComp::Of(f);
    DevRefTxt.Text = DlgDev::StoredAddrTxt(FCtx.Dev(), f.DevAddr, 1, FObj.ValLen & 0x0F, f.DevBit, f.DevChk, f.MemType);
    DevRefTxtChange();
    Pos_Box.Select(FObj.ProgBarDirect);
    // Type and length are selected before the limits are filled, because ValToTxt formats the
    // limits by the selected indexes.
    ValType_Box.Select(FObj.ValType);
    ValLen_Box.Select(FObj.ValLen);
    Max_Txt.Text = ValToTxt(quint32(FObj.MaxVal), ValType_Box.Index, Len());
    Min_Txt.Text = ValToTxt(quint32(FObj.MinVal), ValType_Box.Index, Len());
}

void TProgBarSetLogic::ValType_BoxChange()
{
    LimitFields::Refill(Max_Txt, Min_Txt, ValType_Box.Index, ValLen_Box.Index);
    const TDeviceInfo& dev = FCtx.Dev();
    if (dev.StrictLength) {
        // The driver's default word address for the new length, with the object's own
        // companions.
        auto f = RdFields(FObj);
        DevRefTxt.Text = DlgDev::AddrToDevTxt(dev, dev.DefWordAddr, 1, Len(), f.DevBit, f.DevChk, f.MemType);
        DevRefTxtChange();
    }
}

TDlgMsg TProgBarSetLogic::ValStOKClick()
{
    // The address, the length and the limits are checked before the first write to the object, so
    // a refused OK leaves it unchanged. The normalised text and the updated Comp stay in the
    // dialog.
    TDeviceInfo& dev = FCtx.Dev();
    DevRefTxt.Text = DevRefTxt.Text.trimmed().toUpper();
    TAddrComp c = Comp;
    UpdateMemFlag(c, DevRefTxt.Text, FCtx.PanelModel());
    Comp = c;
    if (!DlgDev::DevAddrCheck(dev, DevRefTxt.Text, 16, Len(), c.DevChk, c.MemType))
        return {17, FCtx.Msg(17)};
    if (!DlgDev::LenFitsRange(dev, Len()))
        return {104, FCtx.Msg(104)};
    // No selection (-1) counts as item 0.
    const int type = std::max(ValType_Box.Index, 0);
    const int len = Len();
    if (TDlgMsg m = LimitFields::Check(FCtx, Max_Txt, Min_Txt, KindValRules::TGauge::Bar, type, len, 0, 0);
        m.Failed())
        return m;
    auto f = RdFields(FObj);
    f.DevTxt = DevRefTxt.Text;
    f.DevChk = c.DevChk;
    f.MemType = c.MemType;
    // The bar stores the number of a word address (kind 1 here, as the bar has always).
    StoreAddrBit(dev, f.DevTxt, 1, c, f.DevAddr, f.DevBit, len);
    FObj.SetBarDir(quint8(std::max(Pos_Box.Index, 0)));
    FObj.ValType = quint8(type);
    FObj.ValLen = quint8(len);
    // The limits are stored as signed 32-bit numbers; FormShow casts them back to unsigned for
    // ValToTxt.
    FObj.MaxVal = qint32(TxtToVal(Max_Txt.Text, type));
    FObj.MinVal = qint32(TxtToVal(Min_Txt.Text, type));
    f.StationNo = c.Station;
    f.HmiComPort = c.Port;
    FCtx.MarkModified();
    FObj.BmpRePaint();
    return {};
}

void TProgBarSetLogic::RefBtnPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 2, Len()); }

// Changes the text and Comp; the object is written at OK.
void TProgBarSetLogic::RefBtnTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }
