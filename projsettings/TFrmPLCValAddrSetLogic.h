#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "project/TPlcValSetRec.h"

#include <QString>
#include <functional>

class TDeviceInfo;
class TDevRefLogic;

// What the write-device dialog works on: the project's clock-data device (record code
// 1004) or the active page's page-number device (1006; none without a page window).
struct TPLCValAddrSetEnv {
    static constexpr int ClockMode = 1004, PageNoMode = 1006;

    int Mode = ClockMode;
    int PanelModel = 0;
    int PlcType = 0;
    TDeviceInfo* Dev = nullptr;
    QString MenuCaption;              // the caption of the item of the mode
    TPlcValSetRec* Rec = nullptr;     // the edited record

    std::function<QString(int)> Msg;
    std::function<void()> MarkModified;    // Modified set, Compiled cleared
    std::function<void()> ObjNumberCheck;  // none without an active page
};

// The write-device dialog's logic: one word device into which the panel writes the clock
// data or the page number. Set checks the address and writes the record; Cancel setting
// removes the device; Close writes nothing. Record fields: DevChk flag = NameFlag,
// panel-memory flag = MemFlag.
class TFrmPLCValAddrSetLogic final {
public:
    explicit TFrmPLCValAddrSetLogic(TPLCValAddrSetEnv env);

    TAddrComp Ref;
    QString Caption;
    TCtlState DevRefTxt, RefBtn;
    TCtlList Controls();

    void FormShow();
    TDlgMsg BtnOKClick();  // 17 not a word device, 104 a range that needs 32 bits
    void BtnCancelClick();
    void DevRefTxtChange();
    void RefPreset(TDevRefLogic& p) const;
    void RefTake(const TDevRefLogic& p);

    const TPLCValAddrSetEnv& Env() const { return FEnv; }

private:
    void Done();
    TPLCValAddrSetEnv FEnv;
};
