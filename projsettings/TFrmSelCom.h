#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmSelComLogic.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QSpinBox;

// The default PLC port and station dialog: a thin view over TFrmSelComLogic. The station
// edit and its up-down are one spin box, UD_UID.
class TFrmSelCom : public QDialog {
    Q_OBJECT
public:
    TFrmSelCom(QWidget* owner, TFrmSelComLogic::TEnv env);

    void FormShow(QObject* Sender);
    void BtnOKClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);

    TFrmSelComLogic& Logic() { return FLogic; }

    QGroupBox *RgSelCom = nullptr, *GB_UID = nullptr;
    QCheckBox *ChkBox_Port = nullptr, *ChkBox_UID = nullptr;
    QSpinBox* UD_UID = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Push();
    TFrmSelComLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
};
