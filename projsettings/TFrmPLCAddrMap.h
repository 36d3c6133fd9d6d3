#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmPLCAddrMapLogic.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The PLC type change dialog: a thin view over TFrmPLCAddrMapLogic. The device map is a
// two-column grid whose target cells choose from a drop-down list. Only OK changes the
// project; the close box leaves it as it was.
class TFrmPLCAddrMap : public QDialog {
    Q_OBJECT
public:
    TFrmPLCAddrMap(QWidget* owner, TPlcMapEnv env);

    void FormShow(QObject* Sender);
    void CB_PLCTypeChange(int index);
    void BtnOKClick(QObject* Sender);

    TFrmPLCAddrMapLogic& Logic() { return FLogic; }

    QGroupBox *GroupBox1 = nullptr, *GB_Transfer = nullptr;
    QTableWidget* StrGridPLCMap = nullptr;
    QLabel* Lab_TrgPLC = nullptr;
    QComboBox* CB_PLCType = nullptr;
    QPushButton* BtnOK = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillGrid();

    TFrmPLCAddrMapLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
};
