/*
 * Declares the device lamp dialog: widget pointers, the logic that decides, and the binder between
 * them. FormShow() has to run before the handlers have loaded values to work on.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "objdialogs/TDevStaSetLogic.h"
#include "objdialogs/TFormShowDlg.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TDlgContext;
class TKivDevBmp;

// The device lamp dialog: a thin view over TDevStaSetLogic.
class TDevStaSet : public TFormShowDlg {
    Q_OBJECT
public:
    TDevStaSet(QWidget* owner, TDlgContext& ctx, TKivDevBmp& obj);

    void FormShow(QObject* Sender) override;
    void DevStOKClick(QObject* Sender);
    void DevStCancelClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);
    void DevRefTxtChange(QObject* Sender);
    void DevRefTxtClick(QObject*) {}

    TDevStaSetLogic& Logic() { return FLogic; }

    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* DevRefTxt = nullptr;
    QPushButton* RefBtn = nullptr;
    QLabel* ProdName = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* QK_StaBitTxt = nullptr;
    QLabel *ON_Lab = nullptr, *OFF_Lab = nullptr;
    QComboBox *ON_Box = nullptr, *OFF_Box = nullptr;
    QPushButton* DevStOK = nullptr;
    QPushButton* DevStCancel = nullptr;

private:
    // Use this instead of a bare FBinder.Push() when the picture boxes may be refreshed, since it
    // also sets their icons.
    void Push();
    TDlgContext& FCtx;
    TDevStaSetLogic FLogic;
    // Declared after FLogic, whose control states it is bound to, so it is destroyed before them.
    TCtlBinder FBinder;
};
