/*
 * Declares the widgets as public pointers, created in the constructor under Qt parents that delete
 * them, and keeps the values themselves in FLogic.
 */
#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmKivSetLogic.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TTrackBar;
class TUpDown;

// The panel default settings dialog: a thin view over TFrmKivSetLogic.
class TFrmKivSet : public QDialog {
    Q_OBJECT
public:
    TFrmKivSet(QWidget* owner, TKivSetEnv env);

    void FormShow(QObject* Sender);
    void BtnOKClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);

    TFrmKivSetLogic& Logic() { return FLogic; }

    QGroupBox *UnitAddr = nullptr, *gbContrast = nullptr, *gbBackLight = nullptr, *gbEnable = nullptr,
              *gbPassword = nullptr, *RgStartup = nullptr;
    QLabel *HmiUnitAddr_Lab = nullptr, *Label5 = nullptr, *Label1 = nullptr, *Label6 = nullptr, *Label7 = nullptr;
    QLineEdit *HmiUnitAddr_Txt = nullptr, *edtBackLight = nullptr, *EdtPassword = nullptr;
    TUpDown *HmiUnitAddr_UD = nullptr, *UDBacklight = nullptr;
    TTrackBar* tbContrast = nullptr;
    QCheckBox *chkBoxBuzzer = nullptr, *chkBoxTimeSet = nullptr, *chkBoxPassword = nullptr;
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Watches the password edit only, to turn typed letters into capitals and trim its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Widgets to logic; needed before a logic handler that reads the controls.
    void Pull();
    // Logic to widgets; needed after a handler has changed the state.
    void Push();
    TFrmKivSetLogic FLogic;
    TCtlBinder FBinder;
    // Set by the first showEvent, so FormShow runs once from there.
    bool FShown = false;
};
