/*
 * Edits one word-device reference held in a record that the caller owns. FormShow turns the record
 * into text and the Ref components, the picker methods exchange both with the device picker, and
 * BtnOKClick checks the text before it writes the record. Setting and removing the device both end
 * in Done, which reports the change.
 */
#include "projsettings/TFrmPLCValAddrSetLogic.h"

#include "devices/TDeviceInfo.h"
#include "pickers/DlgNames.h"
#include "pickers/TDevRefLogic.h"
#include "projsettings/TPgJumpLogic.h"

TFrmPLCValAddrSetLogic::TFrmPLCValAddrSetLogic(TPLCValAddrSetEnv env) : FEnv(std::move(env)) {}

TCtlList TFrmPLCValAddrSetLogic::Controls() { return {{"DevRefTxt", &DevRefTxt}, {"RefBtn", &RefBtn}}; }

void TFrmPLCValAddrSetLogic::FormShow()
{
    Caption = TPgJumpLogic::StripAccel(FEnv.MenuCaption);
    DevRefTxt.Text.clear();
    if (const TPlcValSetRec* r = FEnv.Rec) {
        if (FEnv.Dev)
            DevRefTxt.Text = DlgDev::StoredAddrTxt(*FEnv.Dev, r->Addr, 1, 0, r->Bit, r->NameFlag, r->MemFlag);
        // Ref keeps the text as shown beside the flags, and Hold gives it the stored address they
        // came from.
        Ref = {r->NameFlag, r->MemFlag, r->Port, r->Station, DevRefTxt.Text};
        Ref.Hold(r->Addr, r->Bit, r->NameFlag, r->MemFlag);
    }
    // Covers a missing record as well as an address that yields no text.
    if (DevRefTxt.Text.isEmpty() && FEnv.Dev)
        DevRefTxt.Text = FEnv.Dev->DefWordText;
}

void TFrmPLCValAddrSetLogic::Done()
{
    if (FEnv.MarkModified)
        FEnv.MarkModified();
    if (FEnv.ObjNumberCheck)
        FEnv.ObjNumberCheck();
}

TDlgMsg TFrmPLCValAddrSetLogic::BtnOKClick()
{
    // Must come before the check and the store, as both work with Ref.MemType.
    UpdateMemFlag(Ref, DevRefTxt.Text, FEnv.PanelModel);
    const QString text = DevRefTxt.Text.trimmed().toUpper();
    const auto refuse = [this](int n) {
        return TDlgMsg{n, FEnv.Msg ? FEnv.Msg(n) : QStringLiteral("#%1").arg(n)};
    };
    TDeviceInfo* dev = FEnv.Dev;
    // Both refusals return before the record is touched, so a failed check leaves it as it was.
    if (!dev || !DlgDev::DevAddrCheck(*dev, text, 16, 0, Ref.DevChk, Ref.MemType))
        return refuse(17);
    if (!DlgDev::LenFitsRange(*dev, 0))
        return refuse(104);
    if (TPlcValSetRec* r = FEnv.Rec) {
        StoreAddrBit(*dev, text, 16, Ref, r->Addr, r->Bit);
        r->NameFlag = Ref.DevChk;
        r->Station = Ref.Station;
        r->Port = Ref.Port;
        r->MemFlag = Ref.MemType;
    }
    Done();
    return {};
}

void TFrmPLCValAddrSetLogic::BtnCancelClick()
{
    // An address of -1 marks the device as not set; the other fields keep their values.
    if (FEnv.Rec)
        FEnv.Rec->Addr = -1;
    Done();
}

void TFrmPLCValAddrSetLogic::DevRefTxtChange()
{
    if (FEnv.Dev)
        DevRefTxt.Text = LimitAddressText(DevRefTxt.Text, FEnv.Dev->FixDigits);
}

void TFrmPLCValAddrSetLogic::RefPreset(TDevRefLogic& p) const { PresetPicker(p, DevRefTxt.Text, Ref, 2, 0); }

void TFrmPLCValAddrSetLogic::RefTake(const TDevRefLogic& p)
{
    TakePicker(p, DevRefTxt.Text, Ref, FEnv.Dev ? FEnv.Dev->FixDigits : 0);
}
