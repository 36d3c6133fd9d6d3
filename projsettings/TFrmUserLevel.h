#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmUserLevelLogic.h"

#include <QDialog>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

// The user password levels dialog: a thin view over TFrmUserLevelLogic. OK writes the
// table; Cancel and the close box write nothing.
class TFrmUserLevel : public QDialog {
    Q_OBJECT
public:
    TFrmUserLevel(QWidget* owner, TFrmUserLevelLogic::TEnv env);

    void FormShow(QObject* Sender);
    void BtnOKClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);

    TFrmUserLevelLogic& Logic() { return FLogic; }

    std::array<QLineEdit*, TFrmUserLevelLogic::Rows> EditPW{};
    std::array<QComboBox*, TFrmUserLevelLogic::Rows> ComboBox_level{};
    QPushButton *BtnOK = nullptr, *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TFrmUserLevelLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
};
