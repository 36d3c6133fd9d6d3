#pragma once
#include "macros/TDlgMarcoLogic.h"

#include <QDialog>

class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QSplitter;
class QTableWidget;
class QToolBar;
class QWidget;

// The macro editor: one macro as 50 text lines in a grid, the error list of the last
// check below it. A thin view over TDlgMarcoLogic, which holds the rows and the rules.
class TDlgMarco final : public QDialog {
    Q_OBJECT
public:
    TDlgMarco(TMarcoHost& host, bool sysMacro, QWidget* owner = nullptr);
    ~TDlgMarco() override;

    TDlgMarcoLogic Logic;

    // Shows the model: rows, current row, command states, error list, caption.
    void Refresh();

    void MmOpenClick(QObject* Sender);
    void MmSaveSubClick(QObject* Sender);
    void tbSaveAsClick(QObject* Sender);
    void MmExitClick(QObject* Sender);
    void MmCloseClick(QObject* Sender);
    void MmInstSetClick(QObject* Sender);
    void MmCompilerClick(QObject* Sender);
    void tbUpClick(QObject* Sender);
    void tbDownClick(QObject* Sender);
    void tbDelClick(QObject* Sender);
    void tbInsertClick(QObject* Sender);
    void tbReplaceClick(QObject* Sender);
    void sgMarcoClick(QObject* Sender);
    void lsbErrClick(QObject* Sender);

    QMenuBar* MmMarco = nullptr;
    QMenu *MmFile = nullptr, *MmEdit = nullptr, *MmTool = nullptr, *MmSubMarco = nullptr, *MmHelp = nullptr;
    QAction *MmOpenPrj = nullptr, *MmClose = nullptr, *MmSave = nullptr, *MmSaveAs = nullptr, *MmExit = nullptr;
    QAction *MmInstSet = nullptr, *MmUp = nullptr, *MmDown = nullptr, *MmIns = nullptr, *MmReplace = nullptr,
            *MmDel = nullptr;
    QAction *MmCompiler = nullptr, *MmOpen = nullptr, *MmSaveSub = nullptr, *MmAbout = nullptr;
    QToolBar* tbMarco = nullptr;
    QAction *tbOpen = nullptr, *tbSave = nullptr, *tbSaveAs = nullptr, *tbUp = nullptr, *tbDown = nullptr,
            *tbInsert = nullptr, *tbReplace = nullptr, *tbDel = nullptr, *tbInstSetClick = nullptr;
    QListWidget* lsbMarcoList = nullptr;
    QSplitter* spErr = nullptr;
    QWidget* PanelMain = nullptr;
    QTableWidget* sgMarco = nullptr;
    QPushButton* BtnInst = nullptr;
    QWidget* PanelErr = nullptr;
    QListWidget* lsbErr = nullptr;

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void TakeGrid();
    void EditCurrent();
    bool FRefreshing = false;
    bool FClosed = false;
};

// The editor being shown; the instruction dialog edits its rows.
extern TDlgMarco* DlgMarco;
