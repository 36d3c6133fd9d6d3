#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TKivTypeLogic.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The new-project dialog: a thin view over TKivTypeLogic. OK commits into the main window
// through the host; Cancel commits nothing. Enter in the file name is OK.
class TKivType : public QDialog {
    Q_OBJECT
public:
    TKivType(QWidget* owner, TKivTypeHost& host);

    void FormShow(QObject* Sender);
    void MMIType_BoxChange(int index);
    void OkBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    TKivTypeLogic& Logic() { return FLogic; }

    QComboBox *PLCType_Box = nullptr, *MMIType_Box = nullptr;
    QLineEdit* FileName_Txt = nullptr;
    QPushButton *OkBtn = nullptr, *CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TKivTypeLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
};
