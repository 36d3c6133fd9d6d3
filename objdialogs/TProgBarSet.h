/*
 * Declares the bar graph dialog: public widget pointers, handlers for their signals, and the
 * private logic and binder behind them. The handlers ignore Sender, so they can be called directly
 * without a click.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TProgBarSetLogic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TProgBar;

// The bar graph dialog: a thin view over TProgBarSetLogic.
class TProgBarSet : public TFormShowDlg {
    Q_OBJECT
public:
    // ctx and obj are held by reference and must outlive the dialog.
    TProgBarSet(QWidget* owner, TDlgContext& ctx, TProgBar& obj);

    void FormShow(QObject* Sender) override;
    void ValStOKClick(QObject* Sender);
    void ValStCancelClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void ValType_BoxChange(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);

    TProgBarSetLogic& Logic() { return FLogic; }

    QGroupBox* DevRefGp = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QLabel* ValType_Lab = nullptr;
    QComboBox* ValType_Box = nullptr;
    QLabel* ValLen_Lab = nullptr;
    QComboBox* ValLen_Box = nullptr;
    QLabel* Pos_Lab = nullptr;
    QComboBox* Pos_Box = nullptr;
    QLabel* Max_Lab = nullptr;
    QLineEdit* Max_Txt = nullptr;
    QLabel* Min_Lab = nullptr;
    QLineEdit* Min_Txt = nullptr;
    QPushButton* ValStOK = nullptr;
    QPushButton* ValStCancel = nullptr;

private:
    TDlgContext& FCtx;
    // Declared before FBinder, which is handed pointers to its control states, so it is destroyed
    // after the binder.
    TProgBarSetLogic FLogic;
    TCtlBinder FBinder;
};
