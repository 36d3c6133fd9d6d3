/*
 * Declares the meter dialog's window: its widgets, the slots that answer them, and the logic and
 * binder they work through. The widget pointers are filled once by the constructor and are not
 * owned through these members. The slots ignore their Sender argument.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TMeterSetLogic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;

// The meter dialog of the round and the square meter: a thin view over TMeterSetLogic.
class TMeterSet : public TFormShowDlg {
    Q_OBJECT
public:
    TMeterSet(QWidget* owner, TDlgContext& ctx, TKivObj& obj);

    void FormShow(QObject* Sender) override;
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void ValType_BoxChange(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);

    TMeterSetLogic& Logic() { return FLogic; }

    QGroupBox* DevRefGp = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QGroupBox* StyleGp = nullptr;
    QLabel *ValType_Lab = nullptr, *Int_Lab = nullptr, *Dec_Lab = nullptr, *Max_Lab = nullptr, *Min_Lab = nullptr;
    QLabel *MainS_Lab = nullptr, *SubS_Lab = nullptr, *Font_Lab = nullptr;
    QComboBox *ValType_Box = nullptr, *Int_Box = nullptr, *Dec_Box = nullptr, *Font_Box = nullptr;
    QLineEdit *Max_Txt = nullptr, *Min_Txt = nullptr, *MainS_Txt = nullptr, *SubS_Txt = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    // The context is only referenced and must outlive the dialog. FBinder is declared after
    // FLogic, so it is destroyed first and its pointers to the logic's control states never
    // outlive them.
    TDlgContext& FCtx;
    TMeterSetLogic FLogic;
    TCtlBinder FBinder;
};
