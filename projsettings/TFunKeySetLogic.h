#pragma once
#include "appui/TCtlState.h"
#include "devices/KindValRules.h"
#include "pickers/AddrEdit.h"
#include "projsettings/TFunKeyEnv.h"

#include <QStringList>
#include <utility>
#include <vector>

class TDevRefLogic;

// What the function key dialog does per panel model: how many keys it copies in and back,
// how many the grid shows and their names, the button types offered, the scroll line
// maximum and which rows are the panel's up/down keys for the grid, the type choice and Set.
struct TFunKeyModel {
    int Copied = 0;
    int Rows = 0;
    int NameBase = 0;              // message of the key in row 0
    std::vector<int> TypeMsgs;     // the type box's items; the index is the button type
    int LineMax = 8;               // maximum of the scroll line count
    std::vector<int> GridUD, ChoiceUD, SetUD;

    static TFunKeyModel Of(int panelModel);
    // The panel's up/down key pair, the keys that become redefinable or stay reserved.
    static std::pair<int, int> UpDownKeys(int panelModel);
};

// The function key dialog's logic: a working copy of one key set (the project's or the
// active page's), the key grid, the editing controls of the selected key and its working
// device references, and the Set, Clear and Clear all commands. Nothing reaches the
// project's tables until FormDestroy.
//
// TFunKeyRec names its fields apart from the dialog:
//   WrDevChk, RdDevChk, CallDevChk   WrNameFlag, RdNameFlag, NtNameFlag
//   WrInternal, RdInternal, CallInternal   WrMemFlag, RdMemFlag, NtMemFlag
//   Call* (addr, station, bit, port)  Nt*
//   KeyPwd                           Password
//   ValKind                          MultiKind
//   Value1, Value2                   ValA, ValB
//   RdEnable, CallEnable             RdUsed, NtUsed
//   CallOrder, CallState, StateTo    NtOrder, NtState, MultiDir
//   IntDigits, DecDigits             IntNum, DecNum
//   RcpReadBack, StateCount          RdCheck, StateNum
// and TDeviceInfo: PortMode = AddrMode, AddrDigits = FixDigits, LenAddrFlag = StrictLength,
// MinWordLen = LastRangeAttr after a check (see DlgNames.h).
class TFunKeySetLogic final {
public:
    explicit TFunKeySetLogic(TFunKeyEnv env);

    // --- working state --------------------------------------------------------------
    TFunKeyEnv::TKeys Keys{};
    TFunKeyEnv::TUsed Used{};
    TAddrComp Wr, Rd, Call;   // working station, port, device-name and panel-memory flags
    TFunKeyModel Rules;
    QList<int> Notices;                // messages the handlers showed, in order
    QString Caption;
    QStringList GridNames, GridTypes;  // the grid's two columns
    int DefAddr = -1;                  // default address of the type choice; -1 none

    // --- controls -------------------------------------------------------------------
    TCtlState FunKey_Grid;  // Index: the selected row
    TCtlState GroupBox3, BtnType_Box, BtnType_Lab;
    TCtlState DevWR_Gp, DevWt_Lab, DevWritTxt, RefWBtn, DevRd_Chk, DevReadTxt, RefRBtn;
    TCtlState GroupBox1, ValType_Box, ValLen_Box, ValType_Lab, ValLen_Lab;
    TCtlState GroupBox4, StaNum_Txt, StaNum_UD, StaNum_Lab, State_Box, State_Lab;
    TCtlState GroupBox5, ComboBox_UserLevel, Label1;
    TCtlState CallGp, Call_Chk, CallTxt, Call_Btn, CallOrderGp, CallStateGp;
    TCtlState ComplexGp, Bit_Rdo, Val_Rdo, Lsb_Rdo, StateToGp;
    TCtlState ValInGp, Int_Box, Dec_Box, Int_Lab, Dec_Lab, GroupBox2, Min_Txt, Max_Txt;
    TCtlState NormalGp, Normal_Txt, AddGp, AddVal_Txt, Bound_Txt;
    TCtlState PgChgGp, PgChg_Box, gbScroll, cdScroll, edtLineCnt, udLineCnt, rgRcp;
    TCtlState PassSet_Lab, PassTxt;
    int StaNumPos = 1;   // StaNum_UD's position, -1 .. 256 so a click can wrap
    int LineCnt = 1;     // udLineCnt's position, 1 .. Rules.LineMax
    TCtlList Controls();

    // --- handlers -------------------------------------------------------------------
    void FormShow();
    void FormClose();     // both ways of closing: the page's object limit
    void FormDestroy();   // the working table back to the chosen set
    void GridFill();
    void FunKey_GridClick();
    void SelectRow(int row);  // a row change runs the key loading
    void BtnType_BoxChange();
    void ValType_BoxChange();
    void TypeGroupsReset();
    void StateListFill();
    void DevRd_ChkClick();
    void Call_ChkClick();
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    void StaNum_UDClick();
    // A count typed in the line edit moves the up-down there, so a step starts from it.
    void edtLineCntChange();
    void StaNum_TxtKeyUp();
    void rgRcpClick();
    void DevWritTxtChange() { LimitEdit(DevWritTxt); }
    void DevReadTxtChange() { LimitEdit(DevReadTxt); }
    void CallTxtChange() { LimitEdit(CallTxt); }
    TDlgMsg SetBtnClick();
    void DelBtnClick();
    void DelAllBtnClick();

    // The three pickers: which reference (0 write, 1 read, 2 notify).
    void RefPreset(int ref, TDevRefLogic& p) const;
    void RefTake(int ref, const TDevRefLogic& p);

    // Code's own changes behave as the user's: a changed check mark, radio choice or radio
    // group item runs the control's handler; an edit's new text its change handler.
    void Tick(TCtlState& box, bool on);
    void Choose(TCtlState& rdo);
    void SetGroup(TCtlState& group, int item);
    void SetText(TCtlState& edit, const QString& text);

    int Type() const { return BtnType_Box.Index; }
    int Row() const { return FunKey_Grid.Index; }
    bool Sys() const { return FEnv.SysSetScope != 0; }
    bool RcpType(int t) const;
    const TFunKeyEnv& Env() const { return FEnv; }

private:
    TFunKeyRec& Cur();
    QString M(int n) const;
    TDlgMsg Refuse(int n) const;
    // A refusal naming the field's two bounds.
    TDlgMsg Refuse(int n, const KindValRules::TBounds& b) const;
    void Notify(int n);
    void LimitEdit(TCtlState& edit);
    void ClearFormat();
    void LoadRefText(TCtlState& edit, qint32 addr, int kind, const TAddrComp& c, int bit, int len);
    void ResetKey(TFunKeyRec& k) const;
    std::span<TFunKeyRec> SetKeys() const;
    std::span<quint8> SetUsed() const;

    TFunKeyEnv FEnv;
    bool FLoading = false;
};
