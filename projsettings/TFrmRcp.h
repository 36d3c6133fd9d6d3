#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmRcpLogic.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TUpDown;

// The recipe dialog: a thin view over TFrmRcpLogic. The grid sgRcp is read only; the
// hidden edit edtCell is laid over the clicked cell as its editor.
class TFrmRcp : public QDialog {
    Q_OBJECT
public:
    TFrmRcp(QWidget* owner, TRcpEnv env);

    void FormShow(QObject* Sender);
    void cbEnableClick(QObject* Sender);
    void BtnRefClick(QObject* Sender);
    void BtnInputClick(QObject* Sender);
    void BtnOkClick(QObject* Sender);
    void BtnCancelClick(QObject* Sender);
    void BtnOpenClick(QObject* Sender);
    void BtnSaveClick(QObject* Sender);
    void BtnReSetClick(QObject* Sender);
    void BtnClearClick(QObject* Sender);
    void BtnOutwordClick(QObject* Sender);
    void sgRcpClick(int row, int col);
    void edtCellExit(QObject* Sender);
    // Enter in the cell editor: the edit ends and the next cell opens.
    void CellEnter();

    TFrmRcpLogic& Logic() { return FLogic; }
    void reject() override;

    QGroupBox *gbRcpSet = nullptr, *gbPoint = nullptr, *gbBlock = nullptr, *gbRcpContent = nullptr;
    QCheckBox* cbEnable = nullptr;
    QLineEdit *DevRefTxt = nullptr, *edtLength = nullptr, *edtGroup = nullptr, *edtCell = nullptr;
    QLabel *Label1 = nullptr, *LabLength = nullptr, *LabGroup = nullptr;
    TUpDown *udLength = nullptr, *udGroup = nullptr;
    QTableWidget* sgRcp = nullptr;
    QPushButton *BtnInput = nullptr, *BtnRef = nullptr, *BtnOpen = nullptr, *BtnSave = nullptr, *BtnReSet = nullptr,
                *BtnClear = nullptr, *BtnOutword = nullptr, *BtnOk = nullptr, *BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Pull();
    void Push();
    void PushGrid();
    void AddShownCells();
    void PlaceCell();
    void Run(void (TFrmRcpLogic::*handler)());
    TFrmRcpLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
    bool FPushing = false;
};
