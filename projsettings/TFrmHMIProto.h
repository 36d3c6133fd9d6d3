/*
 * Declares the dialog that owns both the port logic and the binder between it and the widgets;
 * callers pass the line bytes in through TEnv and get them changed in place on OK.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmHMIProtoLogic.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

// The panel protocol dialog: a thin view over TFrmHMIProtoLogic, one page per port.
class TFrmHMIProto : public QDialog {
    Q_OBJECT
public:
    TFrmHMIProto(QWidget* owner, TFrmHMIProtoLogic::TEnv env);

    void FormShow(QObject* Sender);
    void Ok_BtnClick(QObject* Sender);
    void Cancel_BtnClick(QObject* Sender);

    TFrmHMIProtoLogic& Logic() { return FLogic; }

    QTabWidget* PCCom = nullptr;
    std::array<QWidget*, TFrmHMIProtoLogic::Ports> TSCOM{};
    QPushButton *Ok_Btn = nullptr, *Cancel_Btn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrmHMIProtoLogic FLogic;
    TCtlBinder FBinder;
    // Set by the first showEvent so that FormShow isn't run again over the user's choices.
    bool FShown = false;
};
