#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TMsgSetLogic.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDlgContext;
class TMsgTxt;

// The message dialog: a thin view over TMsgSetLogic.
class TMsgSet : public QDialog {
    Q_OBJECT
public:
    TMsgSet(QWidget* owner, TDlgContext& ctx, TMsgTxt& obj);

    void FormShow(QObject* Sender);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void FontTypeBtnClick(QObject* Sender);
    void Comp_TxtClick(QObject* Sender);

    TMsgSetLogic& Logic() { return FLogic; }

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr;
    QLabel *ValType_Lab = nullptr, *ValLen_Lab = nullptr, *RgNum_Lab = nullptr, *State_Lab = nullptr;
    QComboBox *ValType_Box = nullptr, *ValLen_Box = nullptr, *State_Box = nullptr, *Dir_Box = nullptr, *Int_Box = nullptr;
    QLineEdit* RgNum_Txt = nullptr;
    QWidget* RgNum_UD = nullptr;
    QToolButton *RgNum_Up = nullptr, *RgNum_Dn = nullptr;
    QLabel* Comp_Lab = nullptr;
    QLineEdit* Comp_Txt = nullptr;
    QGroupBox* Rg_ValSetWay = nullptr;
    QRadioButton *Static_Rdo = nullptr, *Shine_Rdo = nullptr, *RunLight_Rdo = nullptr;
    QLabel *Dir_Lab = nullptr, *Int_Lab = nullptr, *Msg_Lab = nullptr;
    QLineEdit* Msg_Txt = nullptr;
    QPushButton* FontTypeBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const std::function<TDlgMsg()>& handler);
    TDlgContext& FCtx;
    TMsgSetLogic FLogic;
    TCtlBinder FBinder;
};
