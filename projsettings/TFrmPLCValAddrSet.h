/*
 * Declares the write-device dialog's widgets and handlers, where the handlers pass user actions to
 * the logic object and the binder carries state between the two.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmPLCValAddrSetLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The write-device dialog: a thin view over TFrmPLCValAddrSetLogic.
class TFrmPLCValAddrSet : public QDialog {
    Q_OBJECT
public:
    TFrmPLCValAddrSet(QWidget* owner, TPLCValAddrSetEnv env);

    void FormShow(QObject* Sender);
    void BtnOKClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);
    void BtnCloseClick(QObject* Sender);
    void RefBtnClick(QObject* Sender);

    TFrmPLCValAddrSetLogic& Logic() { return FLogic; }

    QLineEdit* DevRefTxt = nullptr;
    QPushButton *RefBtn = nullptr, *BtnOK = nullptr, *BtnCancel = nullptr, *BtnClose = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrmPLCValAddrSetLogic FLogic;
    // Bound to control states inside FLogic, so it is declared after FLogic and destroyed before
    // it.
    TCtlBinder FBinder;
    // Set by the first show; it keeps FormShow from running again.
    bool FShown = false;
};
