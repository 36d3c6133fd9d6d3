/*
 * Declares the curve dialog as a set of widget pointers around one logic object and one binder.
 * The constructor fills the pointers, FormShow() loads the values, and the click handlers pass the
 * work on to the logic.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TCurveSetLogic.h"
#include "objdialogs/TFormShowDlg.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TKivCurve;

// The curve dialog of the trend and the X-Y curve: a thin view over TCurveSetLogic.
class TCurveSet : public TFormShowDlg {
    Q_OBJECT
public:
    TCurveSet(QWidget* owner, TDlgContext& ctx, TKivCurve& obj);

    void FormShow(QObject* Sender) override;
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);

    TCurveSetLogic& Logic() { return FLogic; }

    // Qt's parent and child tree owns the widgets, so these pointers are not deleted here.
    QGroupBox* DevRefGp = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QLabel *VMax_Lab = nullptr, *VMin_Lab = nullptr, *HMax_Lab = nullptr, *HMin_Lab = nullptr;
    QLineEdit *VMax_Txt = nullptr, *VMin_Txt = nullptr, *HMax_Txt = nullptr, *HMin_Txt = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QComboBox *Trig_Box = nullptr, *Reset_Box = nullptr;
    QLineEdit* MaxPt_Txt = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    // Held by reference: the context must outlive the dialog.
    TDlgContext& FCtx;
    TCurveSetLogic FLogic;
    // Declared after FLogic, so it is destroyed first. It is bound to the addresses of FLogic's
    // control states, which must still exist while it does.
    TCtlBinder FBinder;
};
