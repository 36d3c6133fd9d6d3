/*
 * Declares a dialog that owns its logic and binder and forwards each user action to the logic. The
 * address buttons meet in PickRef, which needs only to know which of the three addresses is meant.
 * The object and the context are references supplied by the caller and must outlive the dialog.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TValStGetLogic.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TKivGetOPVal;

// The numeric input dialog: a thin view over TValStGetLogic.
class TValStGet : public TFormShowDlg {
    Q_OBJECT
public:
    TValStGet(QWidget* owner, TDlgContext& ctx, TKivGetOPVal& obj);

    // Has to run before the user edits anything, since the constructor only builds and connects
    // the widgets and loads no values.
    void FormShow(QObject* Sender) override;
    void ValStOKClick(QObject* Sender);
    void ValStCancelClick(QObject* Sender);
    // The three address buttons differ only in the constant they pass, so a change to picking
    // belongs in PickRef.
    void WriteBtnClick(QObject*) { PickRef(TValStGetLogic::Wrt); }
    void ReadBtnClick(QObject*) { PickRef(TValStGetLogic::Read); }
    void CallBtnClick(QObject*) { PickRef(TValStGetLogic::Notify); }
    void DevRd_ChkClick(QObject* Sender);
    void Call_ChkClick(QObject* Sender);
    void RefKey_ChkClick(QObject* Sender);
    void RefKey_BoxChange(QObject* Sender);
    void ValType_BoxChange(QObject* Sender);
    void ValLen_BoxChange(QObject* Sender);
    void chbOPSetClick(QObject* Sender);
    void BtnSetClick(QObject* Sender);
    // Empty because its button is hidden by the constructor.
    void BtnOpClick(QObject*) {}

    // Gives access to the state behind the widgets; the reference ends with the dialog.
    TValStGetLogic& Logic() { return FLogic; }

    // Null only until the constructor has run; as children of the dialog the widgets are deleted
    // by Qt, not by this class.
    QLabel* DevWrite_Lab = nullptr;
    QLineEdit* DevWriteTxt = nullptr;
    QPushButton* WriteBtn = nullptr;
    QCheckBox* DevRd_Chk = nullptr;
    QLineEdit* DevReadTxt = nullptr;
    QPushButton* ReadBtn = nullptr;
    QCheckBox* Call_Chk = nullptr;
    QLineEdit* DevCallTxt = nullptr;
    QPushButton* CallBtn = nullptr;
    QGroupBox* CallOrderGp = nullptr;
    QGroupBox* CallStateGp = nullptr;
    QCheckBox* RefKey_Chk = nullptr;
    QComboBox* RefKey_Box = nullptr;
    QLabel* UserLevel_Lab = nullptr;
    QComboBox* ComboBox_UserLevel = nullptr;
    QCheckBox* chbOPSet = nullptr;
    QPushButton* BtnSet = nullptr;
    QLabel* ValType_Lab = nullptr;
    QComboBox* ValType_Box = nullptr;
    QLabel* ValLen_Lab = nullptr;
    QComboBox* ValLen_Box = nullptr;
    QLabel* Int_Lab = nullptr;
    QComboBox* Int_Box = nullptr;
    QLabel* Dec_Lab = nullptr;
    QComboBox* Dec_Box = nullptr;
    QLabel* Min_Lab = nullptr;
    QLineEdit* Min_Txt = nullptr;
    QLabel* Max_Lab = nullptr;
    QLineEdit* Max_Txt = nullptr;
    QLabel* Frame_Lab = nullptr;
    QComboBox* Frame_Box = nullptr;
    QLabel* Font_Lab = nullptr;
    QComboBox* Font_Box = nullptr;
    QLabel* VPos_Lab = nullptr;
    QComboBox* VPos_Box = nullptr;
    QLabel* HPos_Lab = nullptr;
    QComboBox* HPos_Box = nullptr;
    // This and the next four widgets are created but kept hidden.
    QCheckBox* ShineBtn = nullptr;
    QCheckBox* HZeroBtn = nullptr;
    QLineEdit* PassTxt = nullptr;
    QPushButton* BtnOp = nullptr;
    QCheckBox* chkBoxOp = nullptr;
    QPushButton* ValStOK = nullptr;
    QPushButton* ValStCancel = nullptr;

private:
    void PickRef(TValStGetLogic::TRef ref);

    TDlgContext& FCtx;
    // Must stay above the binder: members are destroyed in reverse order, so the binder goes
    // before the control states it was bound to.
    TValStGetLogic FLogic;
    TCtlBinder FBinder;
};
