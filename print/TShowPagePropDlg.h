#pragma once
#include "print/TPagePropList.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TPagePropModel;

// The page property listing: the items of the chosen page, of the project-wide records or
// of the whole project in one table, with the chosen page's and the start-up screen's
// pictures, and the export of the whole listing.
class TShowPagePropDlg : public QDialog {
    Q_OBJECT
public:
    enum { PageTab = 0, StartTab = 1, AllTab = 2 };

    TShowPagePropDlg(QWidget* owner, TPagePropEnv env);
    ~TShowPagePropDlg() override;

    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void RG_SetDispClick(QObject* Sender);
    void FillGrid();
    void ResetGrid();
    void BtnSaveAsClick(QObject* Sender);
    void OKBtnClick(QObject* Sender);
    void CancelBtnClick(QObject* Sender);

    const TPagePropList& List() const { return FList; }
    int DispChoice() const;
    void SetDispChoice(int choice);

    QWidget* Panel1 = nullptr;
    QTabWidget* PgCtrlDB = nullptr;
    QWidget *TabSheetPage = nullptr, *TabSheetStartPage = nullptr, *TabSheetAll = nullptr;
    QGroupBox *RG_SetDisp = nullptr, *GroupBox1 = nullptr, *GB_PageSelect = nullptr, *GroupBox2 = nullptr;
    QRadioButton* DispItems[2] = {nullptr, nullptr};
    QLabel *ImgPage = nullptr, *Label1 = nullptr, *ImgStartPage = nullptr, *Label2 = nullptr;
    QListWidget* LsbPageSelect = nullptr;
    QTableView* StrGridNormal = nullptr;
    QPushButton *OKBtn = nullptr, *CancelBtn = nullptr, *HelpBtn = nullptr, *BtnSaveAs = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PlaceGrid(int top, int height);
    void ShowPicture(QLabel* img, const QImage& pic);

    TPagePropList FList;
    TPagePropModel* FModel = nullptr;
    bool FShown = false;
};

extern TShowPagePropDlg* ShowPagePropDlg;
