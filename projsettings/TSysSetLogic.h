#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "project/TPowerOnRec.h"
#include "project/TSysRespRec.h"

#include <QString>
#include <functional>

class TDeviceInfo;
class TDevRefLogic;

// What the system responses dialog works on. The opener chooses the record: an alarm of
// the active page, a response of the project, or the project's power-on setting (the
// dialog shows its interval group only then).
struct TSysSetEnv {
    int PanelModel = 0;
    int PlcType = 0;
    TDeviceInfo* Dev = nullptr;
    quint8 DefPlcStation = 1;
    quint8 DefPlcPort = 0;
    QString MenuCaption;                 // the opening menu item's caption
    TSysRespRec* Resp = nullptr;         // alarm or response mode
    TPowerOnRec* PowerOn = nullptr;      // power-on mode

    std::function<QString(int)> Msg;
    std::function<void()> MarkModified;   // Modified set, Compiled cleared
    std::function<void()> ObjNumberCheck; // none without an active page
};

// The system responses dialog's logic: one device reference with a bit state or a value
// condition (alarm and response modes) or a value to write at power-on with an interval.
// OK checks everything before it writes the record, which then changes whole; Close
// writes nothing; Cancel setting returns the record to having no device.
//
// Record fields by their names here: DevChk flag = NameFlag, panel-memory flag = MemFlag;
// of a response, kind and length = CmpByte, condition = OpByte, compare value = CmpVal; of
// the power-on setting, kind = ValKind.
class TSysSetLogic final {
public:
    explicit TSysSetLogic(TSysSetEnv env);

    bool PowerOnMode() const { return FEnv.PowerOn != nullptr; }

    TSysRespRec Work{};      // alarm and response modes: the working copy
    TPowerOnRec PWork{};     // power-on mode: the setting as it was when shown
    TAddrComp Ref;           // the address text's station, port and flags
    QString Caption;

    TCtlState DevRefTxt, RefBtn, Bit_Rdo, Val_Rdo, Lsb_Rdo, GB_Condition, On_Rdo, Off_Rdo;
    TCtlState GB_TimeSet, CB_TimeSet, GB_CondVal, Comp_Box, Comp_Txt, Comp_Lab, Cmp_Lab;
    TCtlState GB_SetValue, EdtVal, GB_ValueSet, ValType_Box, ValLen_Box, ValType_Lab, ValLen_Lab;
    TCtlList Controls();

    void FormShow();
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    void ValType_BoxChange();
    void ValLen_BoxChange();
    void DevRefTxtChange();
    // Checks the address, the length and the value, then writes the record; the first
    // refusal (17, 104, 22) leaves it as it was.
    TDlgMsg OkBtnClick();
    void CancelBtnClick();

    void RefPreset(TDevRefLogic& p) const;
    void RefTake(const TDevRefLogic& p);

    int Kind() const;  // 0 bit, 16 value, 32 LSB from the radio buttons
    const TSysSetEnv& Env() const { return FEnv; }

    static constexpr int MsgBadAddr = 17, MsgBadValue = 22, MsgFailed = 21, MsgShortLen = 104;
    static constexpr int MsgBadWriteValue = 948;  // the power-on macro's value to write

private:
    TDlgMsg Refuse(int n) const;
    void Check(TCtlState& rdo);
    void KindClick(int kind);
    void ShowGroups(bool valueEdit);
    QString DefText(int kind) const;
    void Done();

    TSysSetEnv FEnv;
};
