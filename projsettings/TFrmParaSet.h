/*
 * Declares the system parameter dialog, whose widgets mirror the control states of the logic
 * object and whose handlers only pass actions on to it.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmParaSetLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The system parameter dialog: a thin view over TFrmParaSetLogic.
class TFrmParaSet : public QDialog {
    Q_OBJECT
public:
    TFrmParaSet(QWidget* owner, TParaSetEnv env);

    void FormShow(QObject* Sender);
    void RefBtnClick(QObject* Sender);  // the five picker buttons, told apart by their tag
    void BtnOKClick(QObject* Sender);
    void BtnCloseClick(QObject* Sender);

    TFrmParaSetLogic& Logic() { return FLogic; }

    // The widgets are owned by their Qt parents; these pointers only give access and are set in
    // the constructor.
    QGroupBox *gbGlobal = nullptr, *gbPgChange = nullptr, *gbRW = nullptr;
    QCheckBox *chkBoxPgChg = nullptr, *chkBoxRead = nullptr, *chkBoxWrite = nullptr;
    QLineEdit *DevRefTxt = nullptr, *edtRAddr = nullptr, *edtEndAddr = nullptr, *edtWAddr = nullptr,
              *edtWEndAddr = nullptr;
    QPushButton *RefBtn = nullptr, *BtnRdAddr = nullptr, *BtnRdEndAddr = nullptr, *BtnWStartAddr = nullptr,
                *BtnWEndAddr = nullptr, *BtnOK = nullptr, *BtnClose = nullptr;
    QLabel *LabAddr = nullptr, *LabEnd = nullptr, *LabReadLen = nullptr, *Label1 = nullptr, *Label3 = nullptr,
           *LabWriteLen = nullptr;
    QComboBox *cbLeng1 = nullptr, *cbLeng2 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Use this instead of FBinder.Push, as it also refreshes the two check box captions.
    void Push();
    // Declared before the binder, which is bound to states inside it and so has to be destroyed
    // first.
    TFrmParaSetLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
};
