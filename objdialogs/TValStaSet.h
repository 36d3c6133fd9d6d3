/*
 * Declares the window that edits one numeric display object: its widgets, the handlers for the
 * user's actions, and the logic object that holds the dialog's working state. The logic keeps a
 * reference to the edited object, and the window one to the context, so both must outlive the
 * window.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TValStaSetLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TKivValBase;

// The numeric display dialog: a thin view over TValStaSetLogic.
class TValStaSet : public TFormShowDlg {
    Q_OBJECT
public:
    TValStaSet(QWidget* owner, TDlgContext& ctx, TKivValBase& obj);

    void FormShow(QObject* Sender) override;
    void ValStOKClick(QObject* Sender);
    void ValStCancelClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);
    void DevRefTxtClick(QObject*) {}
    void ValType_BoxChange(QObject* Sender);
    void ValLen_BoxChange(QObject* Sender);
    void chbOPSetClick(QObject* Sender);
    void BtnSetClick(QObject* Sender);

    // Hands out the live logic object, not a copy, so a change made through it acts on this
    // dialog's state.
    TValStaSetLogic& Logic() { return FLogic; }

    QLabel* DevRef_Lab = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QLabel* ProdName = nullptr;
    QLabel* ValType_Lab = nullptr;
    QComboBox* ValType_Box = nullptr;
    QLabel* ValLen_Lab = nullptr;
    QComboBox* ValLen_Box = nullptr;
    QLabel* Int_Lab = nullptr;
    QComboBox* Int_Box = nullptr;
    QLabel* Dec_Lab = nullptr;
    QComboBox* Dec_Box = nullptr;
    QLabel* Frame_Lab = nullptr;
    QComboBox* Frame_Box = nullptr;
    QLabel* Font_Lab = nullptr;
    QComboBox* Font_Box = nullptr;
    QLabel* HPos_Lab = nullptr;
    QComboBox* HPos_Box = nullptr;
    QComboBox* VPos_Box = nullptr;
    QCheckBox* HZeroBtn = nullptr;
    QCheckBox* ShineBtn = nullptr;
    QCheckBox* chbOPSet = nullptr;
    QPushButton* BtnSet = nullptr;
    QPushButton* ValStOK = nullptr;
    QPushButton* ValStCancel = nullptr;

private:
    TDlgContext& FCtx;
    TValStaSetLogic FLogic;
    // Declared after FLogic, so it is destroyed first; the list from FLogic.Controls() holds
    // pointers into FLogic.
    TCtlBinder FBinder;
};
