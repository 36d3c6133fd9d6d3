/*
 * Declares the window of the value-range lamp dialog and the three parts it works with: the
 * context, the logic with its working copies, and the binder between control states and widgets.
 * The logic refers to the lamp and does not own it, so the lamp must outlive the window.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TFormShowDlg.h"
#include "objdialogs/TVrgSetLogic.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TVrgBmp;

// The value-range lamp dialog: a thin view over TVrgSetLogic.
class TVrgSet : public TFormShowDlg {
    Q_OBJECT
public:
    TVrgSet(QWidget* owner, TDlgContext& ctx, TVrgBmp& obj);

    void FormShow(QObject* Sender) override;
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);
    void ValLen_BoxChange(QObject* Sender);
    void State_BoxChange(QObject* Sender);
    void Bmp_BoxChange(QObject* Sender);
    void Comp_TxtKeyUp(QObject* Sender, int key);
    void Comp_TxtDblClick(QObject* Sender);
    void Rg_ValSetWayClick(QObject* Sender);

    TVrgSetLogic& Logic() { return FLogic; }

    QGroupBox* DevRefGp = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QGroupBox* Rg_ValSetWay = nullptr;
    QLabel *ValType_Lab = nullptr, *ValLen_Lab = nullptr, *Bmp_Lab = nullptr, *State_Lab = nullptr, *Comp_Lab = nullptr;
    QComboBox *ValType_Box = nullptr, *ValLen_Box = nullptr, *Bmp_Box = nullptr, *State_Box = nullptr;
    QLineEdit* Comp_Txt = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    // Watches Comp_Txt for key releases and double clicks, for which QLineEdit has no signals.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Push();
    void Show(const TDlgMsg& m);
    TDlgContext& FCtx;
    TVrgSetLogic FLogic;
    // Declared after FLogic, whose control states it is bound to, so it is destroyed first.
    TCtlBinder FBinder;
};
