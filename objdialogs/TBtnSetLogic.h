#pragma once
#include "appui/TCtlState.h"
#include "devices/KindValRules.h"
#include "pickers/AddrEdit.h"
#include "objdialogs/TPicPreview.h"
#include "objdialogs/TQKLink.h"
#include "objdialogs/TStateLists.h"

#include <algorithm>
#include <array>
#include <functional>

class TDlgContext;
class TDevRefLogic;
class TFrmGridTableLogic;
class TKivBtnBase;

// What a button linked to a drive product adds to the dialog. Empty hooks: a linked button
// keeps its link, write address, bit and value as they are.
struct TBtnLinkHooks {
    std::function<void()> NewObj;     // a button just placed by the drive parameter picker
    std::function<void()> ReadLink;   // opening a linked button
    std::function<void()> Layout;     // the product-link layout
    std::function<bool()> RefWBtn;    // the write reference button of a linked button
    std::function<void()> OkTail;     // after the write-back
};

// The button dialog's logic: the kind and its layout, the multi-state device kind, the
// state count with the per-state texts and pictures, value type and length, the write,
// read and notify devices, the function key; OK's checks and the write-back. Everything is
// kept in working state until OK has passed every check, so Cancel leaves the button as it
// was.
class TBtnSetLogic final {
public:
    TBtnSetLogic(TDlgContext& ctx, TKivBtnBase& obj);

    enum TRef { Wrt, Read, Notify };

    TCtlState BtnType_Lab, BtnType_Box, DevWR_Gp, DevWt_Lab, DevWritTxt, RefWBtn, DevRd_Chk, DevReadTxt, RefRBtn;
    TCtlState ProdName, QKBitName, QK_BtnBitTxt, RefKey_Chk, RefKey_Box;
    TCtlState ValLen_Lab, ValLen_Box, ValType_Lab, ValType_Box;
    TCtlState State_Lab, State_Box, StaNum_Lab, StaNum_Txt, StaNum_UD, PassSet_Lab, PassTxt;
    TCtlState BtnTxt_Lab, Btn_Txt, BtnSurFace_Box, Font_Box, CB_GraV, CB_GraH, CB_TxtV, CB_TxtH;
    TCtlState LabPic, PanelPic, BmpRdBtn, BtnBmpClear;
    TCtlState CallGp, Call_Chk, CallTxt, Call_Btn, CallOrderGp, CallStateGp;
    TCtlState ComboBox_UserLevel, Label1;
    TCtlState ComplexGp, Bit_Rdo, Val_Rdo, Lsb_Rdo, StateToGp;
    TCtlState ValInGp, Int_Box, Dec_Box, Dec_Lab, Min_Txt, Max_Txt;
    TCtlState NormalGp, Normal_Txt, AddGp, AddVal_Txt, Bound_Txt;
    TCtlState PgChgGp, PgChg_Box, gbScroll, cdScroll, edtLineCnt, udLineCnt, rgRcp;
    TCtlList Controls();

    // Working state.
    int DevKind = 0;                 // 0 bit, 16 word, 32 LSB
    int StateCnt = 0;
    TStateLists Work;                // Txts and Bmps per state
    std::array<TAddrComp, 3> Comp;   // write, read, notify
    TPicPreview Preview;
    TBtnLinkHooks Link;
    TQKLink QK;              // the drive-product link
    QString DevWritHint;     // the write edit's hint: the linked parameter's name

    // Shown when a handler refuses something (key refusals, state needed, no recipe
    // address); the view shows it in a message box.
    std::function<void(const TDlgMsg&)> Notice = [](const TDlgMsg&) {};

    void FormShow();
    void KindLayout();
    void BtnType_BoxChange();
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    void StaNumApply();
    void StaNum_UDClick();
    // A step of the line count's up-down from the count typed, within the panel's lines.
    void udLineCntClick(bool up);
    void SyncStateLists();
    void ValType_BoxChange();
    void ValLen_BoxChange();
    void rgRcpClick();
    void State_BoxChange();
    // Key release in the text edit: 38 Up, 40 Down, anything else stores the text.
    void Btn_TxtKeyUp(int key);
    void Btn_TxtMouseUp();
    // The state table over the working texts; false when the button has one state.
    bool Btn_TxtClickPreset(TFrmGridTableLogic& g, QStringList& texts) const;
    void Btn_TxtClickTake(const TFrmGridTableLogic& g, const QStringList& texts);
    // A picture file for the selected state (cut to the panel screen).
    void BmpLoad(const QString& path);
    void BtnBmpClearClick();
    void DevRd_ChkClick();
    void Call_ChkClick();
    void RefKey_ChkClick();
    void RefKey_BoxChange();
    void DevAddrTxtChange(TRef ref);
    void RefPreset(TRef ref, TDevRefLogic& p) const;
    void RefTake(TRef ref, const TDevRefLogic& p);
    // Checks; the first refusal comes back and nothing is written. Then the write-back.
    TDlgMsg OkBtnClick();
    void CancelBtnClick();

    // A button linked to a drive product (the default link hooks).
    // New linked button: the parameter number in the write edit becomes its register.
    void QKParamToAddr();
    // Opening a linked button: product, parameter and the stored value as the picker's
    // choices; the product name preset by the picker otherwise.
    void ReadQKLink();
    void SetQKLayout();
    // The write reference button: the picker in edit-link mode; its answers back.
    bool RefWBtnLinked();
    void QKTake(const TQKPick& p);
    TQKPick QKPreset() const;
    // After the write-back: the register and the bit.
    void QKOkTail();
    // A click on the write edit of a linked button in a drive project: the hint.
    void DevWritTxtClick();

    // Ticks a radio button of the multi-state group (0 Bit, 1 Value, 2 LSB) as a click does:
    // its handler runs when it was not ticked.
    void CheckRadio(int i);
    int Radio() const;
    bool RecipeKind() const;
    int Kind() const { return BtnType_Box.Index; }
    TKivBtnBase& Obj() { return FObj; }

private:
    TDlgMsg Refuse(int n) const;
    // A refusal naming the field's two bounds.
    TDlgMsg Refuse(int n, const KindValRules::TBounds& b) const;
    QString& RefText(TRef ref);
    void SetOneState();
    void DevLessSteps();
    void ShowPic(int k);
    int Sel() const;
    void KeyBack();
    QString FmtAddr(TRef ref, int kind) const;
    QString InternalTxt(int i) const;
    void EnableTxtPic(bool on);
    int RecordSizeAfter() const;
    void WriteBack(int e);

    TDlgContext& FCtx;
    TKivBtnBase& FObj;
};
