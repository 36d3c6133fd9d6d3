#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "project/TPgJumpRec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TDeviceInfo;
class TDevRefLogic;

// What the page-change dialog reads of the main window and the active page, and what it
// tells them. The opener fills it in; tests fill it with their own list.
struct TPgJumpEnv {
    using TList = std::vector<std::unique_ptr<TPgJumpRec>>;

    int PanelModel = 0;
    int PlcType = 0;
    int SysSetScope = 0;       // 1 the project's list, 0 the active page's
    TDeviceInfo* Dev = nullptr;
    quint8 DefPlcStation = 1;
    quint8 DefPlcPort = 0;
    int PageCount = 0;
    QString MenuCaption;       // the opening menu item's caption
    TList* List = nullptr;     // the edited list; written only by Close

    std::function<QString(int)> Msg;
    std::function<void(const QString&)> ShowText;  // a handler's message box
    std::function<void()> MarkModified;            // Modified set, Compiled cleared
    std::function<void()> ObjNumberCheck;          // the active page's object limit
};

// The page-change dialog's logic: a working copy of one condition list (the project's or
// the active page's), the editing controls of the current condition and its device
// reference. The edited list is replaced by the working copy on Close only; the close box
// and a refused Add leave it as it was.
//
// TPgJumpRec names its fields apart from the dialog: DevChk flag = NameFlag, panel-memory
// flag = MemFlag, compare value = CmpVal, operator = CmpOp, target page = TargetPg; and
// TDeviceInfo: DigitMode = FixDigits, LenAddrFlag = StrictLength, the range flag of a
// check = LastRangeAttr (see DlgNames.h).
class TPgJumpLogic final {
public:
    static constexpr int MaxConds = 20;

    explicit TPgJumpLogic(TPgJumpEnv env);

    // --- working state --------------------------------------------------------------
    std::vector<TPgJumpRec> Work;  // the working list, in list order
    int Cur = -1;                  // the current condition; -1 none
    TAddrComp Ref;                 // the address text's station, port and flags
    bool RefPicked = false;        // Ref holds the picker's answer, not a row's
    QString Caption;
    QList<int> Notices;            // messages the handlers showed, in order

    // --- controls -------------------------------------------------------------------
    TCtlState DevRefTxt, RefBtn, Bit_Rdo, Val_Rdo, Lsb_Rdo, PgChg_Box;
    TCtlState DevCondGp, ValCondGp, ValLen_Box, ValType_Box, ValLen_Lab, ValType_Lab, Cmp_Box, Comp_Txt;
    TCtlState PgChgList;  // Items: the list texts; Index: the selection
    TCtlState PgRef_Chk, PgRef_Box;
    TCtlList Controls();

    // --- handlers -------------------------------------------------------------------
    void FormShow();
    void PgChgListClick();
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    void ValLen_BoxChange();
    void DevRefTxtChange();
    bool CheckPgJmp(int skip = -1);  // skip: an entry never counted as a duplicate
    void UpdateBtnClick();
    void AddInBtnClick();
    void DelBtnClick();
    void DelAllBtnClick();
    void CloseBtnClick();  // the working list becomes the edited list
    void FormClose();      // every close: the working list is dropped

    // The address picker.
    void RefPreset(TDevRefLogic& p) const;
    void RefTake(const TDevRefLogic& p);

    // Selects a list row as the user does (the row's condition is loaded).
    void SelectRow(int row);
    // The list text of a condition.
    QString PgJmpToText(const TPgJumpRec& r) const;
    // What follows the address in that text: the state, or the comparison and its value.
    static QString CondText(const TPgJumpRec& r);
    int Kind() const;  // 0 bit, 16 value, 32 LSB from the radio buttons
    const TPgJumpEnv& Env() const { return FEnv; }

    // A menu item's caption as a window caption: without its accelerator suffix and "...".
    static QString StripAccel(const QString& caption);
    // The comparisons a condition offers, in the order of their stored numbers (CmpOp).
    static const QStringList& CmpTexts();

private:
    QString M(int n) const;
    void Notify(int n);
    void NewPgJmp();
    void Modified();
    void KindClick(int kind);
    void Check(TCtlState& rdo);
    QString DefText(int kind) const;
    QString AddrText(const TPgJumpRec& r, int kind) const;
    void RowText(int row);
    bool Dup(int skip);
    void Update(int skip);

    TPgJumpEnv FEnv;
};
