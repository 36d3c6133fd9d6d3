#pragma once
#include "appui/TCtlBinder.h"
#include "projsettings/TFrmKivMapLogic.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

// The model conversion dialog: a thin view over TFrmKivMapLogic. The key grid draws the
// logic's property grid; a press on a choice cell's button opens a list over the cell.
// There is no Cancel: the close box converts nothing.
class TFrmKivMap : public QDialog {
    Q_OBJECT
public:
    TFrmKivMap(QWidget* owner, TKivMapEnv env);
    ~TFrmKivMap() override;

    void FormShow(QObject* Sender);
    void CB_KivTypeChange(int index);
    void BtnOKClick(QObject* Sender);
    void FormResize(QObject* Sender);
    // The grid's mouse, in grid pixels.
    void StrGridKivMapMouseDown(QPoint at);
    void StrGridKivMapMouseMove(QPoint at);
    void StrGridKivMapMouseUp(QPoint at);
    // A pick in the open list.
    void ListMouseDown(int index);

    TFrmKivMapLogic& Logic() { return FLogic; }
    bool ListShown() const;

    QGroupBox *GroupBox1 = nullptr, *GB_Transfer = nullptr;
    QComboBox* CB_KivType = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* StrGridKivMap = nullptr;
    QPushButton* BtnOK = nullptr;
    QListWidget* FList = nullptr;  // the drop-down of a choice cell, hidden while closed
    QScrollBar* FScroll = nullptr; // the grid's rows, shown while they do not all fit

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowList(int row);
    int VisibleRows() const;
    void UpdateScroll();
    TFrmKivMapLogic FLogic;
    TCtlBinder FBinder;
    bool FShown = false;
    bool FColDrag = false;
    int FListRow = -1;
    int FDownCol = 1, FDownRow = 0;
};
