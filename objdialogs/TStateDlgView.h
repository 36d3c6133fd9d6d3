#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"

#include <functional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TDlgContext;
class TStateDlgLogic;
struct TDlgMsg;

// The view the message dialog and the picture and lamp dialog share over their logic's
// common part: the address, the mode buttons, value type and length, the count, the state
// list, the range value and the state's text, the order of the ranges, the font, OK and
// Cancel, with their handlers and the state table on a double click. A dialog adds its own
// widgets, lays everything out and binds.
class TStateDlgView : public TFormShowDlg {
    Q_OBJECT
public:
    void FormShow(QObject* Sender) override;
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void FontTypeBtnClick(QObject* Sender);
    // The state table (double click on the range value or the text).
    void Comp_TxtClick(QObject* Sender);

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QWidget* ModeBox = nullptr;
    QRadioButton *Bit_Rdo = nullptr, *Val_Rdo = nullptr, *Lsb_Rdo = nullptr;
    QLabel *ValType_Lab = nullptr, *ValLen_Lab = nullptr, *RgNum_Lab = nullptr, *State_Lab = nullptr;
    QComboBox *ValType_Box = nullptr, *ValLen_Box = nullptr, *State_Box = nullptr;
    QLineEdit* RgNum_Txt = nullptr;
    QWidget* RgNum_UD = nullptr;
    QToolButton *RgNum_Up = nullptr, *RgNum_Dn = nullptr;
    QLabel* Comp_Lab = nullptr;
    QLineEdit* Comp_Txt = nullptr;
    QLabel* TextLab = nullptr;    // the state's text: "Msg_Lab" or "Txt_Lab"
    QLineEdit* TextEdit = nullptr; // "Msg_Txt" or "BmpTxt"
    QGroupBox* Rg_ValSetWay = nullptr;
    QPushButton* FontTypeBtn = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    TStateDlgView(QWidget* owner, TDlgContext& ctx, TStateDlgLogic& logic, const char* textLab, const char* textEdit);
    QHBoxLayout* OkRow = nullptr;  // OK and Cancel at the right, for the dialog to place
    // Value type, length, count, state, range value and text, one row each.
    QGridLayout* StateRows();
    // The binder over the controls and the shared handlers; after every widget is made.
    void Bind(const TCtlList& controls);
    // A handler between the widgets' values and the logic's state; its message shown.
    void Run(const std::function<TDlgMsg()>& handler);
    // The logic's state to the widgets (a dialog adds what the binder does not carry).
    virtual void Push();

    bool eventFilter(QObject* watched, QEvent* event) override;

    TDlgContext& FCtx;
    TCtlBinder FBinder;

private:
    TStateDlgLogic& FStates;
};
