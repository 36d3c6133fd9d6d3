/*
 * Holds the rules of the clock dialog without touching a widget. FormShow unpacks the object into
 * control states, the click methods keep the source, check box and address consistent with each
 * other, and OkBtnClick checks the address and packs everything back. The time source and the time
 * format share one byte, TimeMode, with the source in the high four bits. Until OK succeeds, the
 * edits live only in the states and in Comp, which holds the parts of the address besides its
 * text.
 */
#include "objdialogs/TRtcSetLogic.h"

#include "KivObj/TRtc.h"
#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/TDlgContext.h"

TRtcSetLogic::TRtcSetLogic(TDlgContext& ctx, TRtc& obj) : FCtx(ctx), FObj(obj)
{
    TimeTypeGp.Count = 3;
    HPos_Box.Count = 3;
    Font_Box.Count = 4;
    Dev_Lab.OwnItems = true;
}

// The list points at members of this object, so it is valid only while the object lives and stays
// in place.
TCtlList TRtcSetLogic::Controls()
{
    return {{"DevRefTxt", &DevRefTxt}, {"BtnRef", &BtnRef}, {"Dev_Lab", &Dev_Lab},
            {"ChkBox_Writ", &ChkBox_Writ}, {"TimeRefGp", &TimeRefGp}, {"TimeTypeGp", &TimeTypeGp},
            {"Frame_Box", &Frame_Box}, {"HPos_Box", &HPos_Box}, {"Font_Box", &Font_Box}};
}

bool TRtcSetLogic::ModelRtc() const { return FCtx.Dev().RTC; }

TDlgMsg TRtcSetLogic::Refuse(int n) const { return {n, FCtx.Msg(n)}; }

// Text set by the program passes through the same limit as text the user types.
void TRtcSetLogic::SetDevText(const QString& text)
{
    DevRefTxt.Text = text;
    DevRefTxtChange();
}

void TRtcSetLogic::DevRefTxtChange() { DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FCtx.Dev().FixDigits); }

void TRtcSetLogic::FormShow()
{
    if (ShowType != 16)
        return;
    const int model = FCtx.PanelModel();
    const bool rtc = ModelRtc();
    SetDevText(FObj.RdAddrTxt);
    TimeRefGp.SetItems({FCtx.Msg(105), FCtx.Msg(106)});
    QStringList frames;
    // Model 9 is offered two frames, messages 153 and 154; the others get six, 153 to 158.
    for (int n = 153; n <= (model == 9 ? 154 : 158); ++n)
        frames << FCtx.Msg(n);
    Frame_Box.SetItems(frames);
    // Of the four branches below, only the one for model 9 leaves this setting as it is; the
    // others set it anew.
    TimeRefGp.Enable(model != 9);
    // Positions 0 and 1 show as stored, and any larger value shows as the third entry.
    HPos_Box.Index = FObj.HPos <= 1 ? FObj.HPos : 2;
    Frame_Box.Select(FObj.ObjFrame);
    Comp.MemType = FObj.RdMemFlag;
    ChkBox_Writ.Text = FCtx.Msg(54);

    // The source is 0 for panel time written to an address, 1 for a device and 2 for panel time
    // without writing. A TimeMode of 0x21 gives source 2 here and format 1 further down.
    const int s = FObj.TimeMode >> 4;
    bool clearAddr = false;
    // Source 0 on model 7 fails this test and is shown as a device source by the third branch.
    // Model 9 reaches its own branch only with a source other than 0 and 2.
    if (rtc && (s == 2 || (s == 0 && model != 7))) {
        Dev_Lab.Visible = false;
        ChkBox_Writ.Visible = true;
        TimeRefGp.Enable(true);
        TimeRefGp.Index = 0;
        ChkBox_Writ.Checked = s == 0;
        DevRefTxt.Enable(s == 0);
        BtnRef.Enable(s == 0);
        if (s == 2)
            DevRefTxt.Text.clear();
    } else if (rtc && model == 9) {
        // The panel's own clock only; the address is given up on OK, not while the dialog
        // is open, so Cancel keeps it.
        ChkBox_Writ.Checked = false;
        ChkBox_Writ.Visible = false;
        DevRefTxt.Text.clear();
        DevRefTxt.Enable(false);
        BtnRef.Enable(false);
        Dev_Lab.Text.clear();
        TimeRefGp.Index = 0;
        clearAddr = true;
    } else if (rtc) {
        Dev_Lab.Visible = true;
        Dev_Lab.Text = FCtx.Msg(55);
        ChkBox_Writ.Visible = false;
        TimeRefGp.Enable(false);
        TimeRefGp.Index = 1;
        DevRefTxt.Enable(true);
        BtnRef.Enable(true);
    } else {
        Dev_Lab.Visible = true;
        Dev_Lab.Text = FCtx.Msg(55);
        ChkBox_Writ.Visible = false;
        DevRefTxt.Enable(true);
        BtnRef.Enable(true);
        TimeRefGp.Enable(true);
        // Without a clock the list has one entry, so index 0 means the device here and panel time
        // elsewhere. OkBtnClick has to tell the two apart.
        TimeRefGp.SetItems({FCtx.Msg(106)});
        TimeRefGp.Index = 0;
    }
    TimeTypeGp.Select(FObj.TimeMode & 0x0F);
    auto f = RdFields(FObj);
    Comp = TAddrComp::Of(f);
    // An address of -1 means that none is stored. Otherwise the text is rebuilt from the stored
    // fields, unless the model 9 branch asked for an empty edit.
    if (!clearAddr && f.DevAddr != -1)
        SetDevText(DlgDev::StoredAddrTxt(FCtx.Dev(), f.DevAddr, 1, 0, f.DevBit, f.DevChk, f.MemType));
    else
        DevRefTxt.Text.clear();
    // The panel time without writing shows no address, whatever the object keeps.
    if (!ChkBox_Writ.Checked && ChkBox_Writ.Visible)
        DevRefTxt.Text.clear();
    Font_Box.Select(FObj.fontsize);
}

// Adjusts the other controls to the chosen source. A default address is filled in only where the
// edit is empty, so a device address already typed survives the click.
void TRtcSetLogic::TimeRefGpClick()
{
    const QString def = FCtx.Dev().DefWordText;
    if (!ModelRtc()) {
        Dev_Lab.Text = FCtx.Msg(55);
        if (DevRefTxt.Text.isEmpty())
            SetDevText(def);
        return;
    }
    if (TimeRefGp.Index == 0) {
        Dev_Lab.Visible = false;
        Dev_Lab.Text = FCtx.Msg(55);
        ChkBox_Writ.Visible = true;
        TimeRefGp.Enable(true);
        // Choosing panel time switches writing on. If it was off, the check box handler also puts
        // the default word address in the edit; if it was on, the text stays.
        if (!ChkBox_Writ.Checked) {
            ChkBox_Writ.Checked = true;
            ChkBox_WritClick();
        }
        DevRefTxt.Enable(ChkBox_Writ.Checked);
        BtnRef.Enable(ChkBox_Writ.Checked);
    } else if (TimeRefGp.Index == 1) {
        // Shown with its caption whichever layout the dialog opened in.
        Dev_Lab.Visible = true;
        Dev_Lab.Text = FCtx.Msg(55);
        ChkBox_Writ.Visible = false;
        ChkBox_Writ.Text = FCtx.Msg(54);
        TimeRefGp.Enable(true);
        DevRefTxt.Enable(true);
        if (DevRefTxt.Text.isEmpty())
            SetDevText(def);
        BtnRef.Enable(true);
    }
    // Stands last because it overrides what either branch above has set.
    if (FCtx.PanelModel() == 9) {
        TimeRefGp.Enable(false);
        ChkBox_Writ.Checked = false;
        ChkBox_Writ.Visible = false;
        DevRefTxt.Text.clear();
    }
}

// Also called by TimeRefGpClick. Switching writing off discards the address, and switching it on
// again brings the driver's default word, not the earlier text.
void TRtcSetLogic::ChkBox_WritClick()
{
    if (ChkBox_Writ.Checked) {
        SetDevText(FCtx.Dev().DefWordText);
    } else {
        DevRefTxt.Text.clear();
    }
    DevRefTxt.Enable(ChkBox_Writ.Checked);
    BtnRef.Enable(ChkBox_Writ.Checked);
}

// Checks first and stores afterwards: a refusal returns before Comp or the object has changed, so
// the user can correct the entry or cancel.
TDlgMsg TRtcSetLogic::OkBtnClick()
{
    if (ShowType != 16)
        return {};
    TDeviceInfo& dev = FCtx.Dev();
    const QString text = DevRefTxt.Text;
    TAddrComp c = Comp;
    UpdateMemFlag(c, text, FCtx.PanelModel());
    // The count matters because on a model without a clock index 0 is the device, which must have
    // an address.
    const bool panelTime = TimeRefGp.Index == 0 && TimeRefGp.Count > 1;
    // The length is tested only after a check made now: an empty panel-time address is
    // accepted without one.
    if (!(panelTime && text.isEmpty())) {
        if (!DlgDev::DevAddrCheck(dev, text, 16, 0, c.DevChk, c.MemType))
            return Refuse(17);
        if (!DlgDev::LenFitsRange(dev, 0))
            return Refuse(104);
    }
    Comp = c;
    // An index of -1, nothing selected, is stored as 0; the other lists below are treated alike.
    FObj.HPos = quint8(std::max(HPos_Box.Index, 0));
    int s = 1;
    if (ModelRtc())
        s = TimeRefGp.Index == 0 ? (ChkBox_Writ.Checked ? 0 : 2) : 1;
    auto f = RdFields(FObj);
    // Panel time without writing keeps no address: the number becomes -1, and station and port
    // return to the defaults.
    if (s == 2) {
        f.DevAddr = -1;
        f.DevChk = 1;
        f.StationNo = FCtx.DefPlcStation();
        f.HmiComPort = FCtx.DefPlcPort();
        f.MemType = 0;
        f.DevTxt.clear();
        f.DevBit = 0;
    } else {
        f.StationNo = c.Station;
        f.HmiComPort = c.Port;
        f.DevTxt = text;
        f.MemType = c.MemType;
        f.DevBit = 0;
        // Set beforehand, so that an empty text leaves the object without an address.
        f.DevAddr = -1;
        if (!text.isEmpty())
            StoreAddrBit(dev, text, 16, c, f.DevAddr, f.DevBit);
        f.DevChk = c.DevChk;
    }
    // Source 2 with the second format gives 2 * 16 + 1 = 33, or 0x21, which FormShow splits again.
    FObj.TimeMode = quint8(s * 16 + std::max(TimeTypeGp.Index, 0));
    FObj.SetObjFrame(quint8(std::max(Frame_Box.Index, 0)));
    FObj.FontSet(std::max(Font_Box.Index, 0));
    FCtx.FontBoxSet(&FObj);
    FCtx.MarkModified();
    FObj.BmpRePaint();
    return {};
}

void TRtcSetLogic::BtnRefPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Comp, 2, 0); }

// Text and Comp are taken together, so that OK checks the picked address with its own station,
// port and memory type.
void TRtcSetLogic::BtnRefTake(const TDevRefLogic& p) { TakePicker(p, DevRefTxt.Text, Comp, FCtx.Dev().FixDigits); }
