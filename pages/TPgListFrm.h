#pragma once
#include <QDialog>
#include <QImage>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class THmPage;
class TPgListHost;

// The page manager: the project's normal pages as a list of their labels, with a preview
// of the selected page, and the changes of the page structure: add, insert before the
// selected page, delete, move by dragging, retitle, open one page or all. A page's number
// is its place in the page list; every change keeps the list, the page blocks, the list
// entries and the numbers and captions of the open page windows in step with that rule.
// One instance lives from start-up on; the page tree runs its operations too.
class TPgListFrm : public QDialog {
    Q_OBJECT
public:
    explicit TPgListFrm(QWidget* owner = nullptr, TPgListHost* host = nullptr);
    ~TPgListFrm() override;

    void SetHost(TPgListHost* host) { FHost = host; }
    TPgListHost* Host() const { return FHost; }

    // ---- Controls ------------------------------------------------------------------------
    QListWidget* PgListBx = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* PgTitleTxt = nullptr;
    QPushButton *DelBtn = nullptr, *AddBtn = nullptr, *InsBtn = nullptr, *PgOK = nullptr,
                *PgBxClose = nullptr, *AllOpenBtn = nullptr;
    QGroupBox* GpView = nullptr;
    QLabel* ImgPage = nullptr;
    // 0 normal pages, 1 the start-up page; never shown.
    QGroupBox* RG_Page = nullptr;
    QImage Preview;             // what ImgPage shows
    int DragFrom = 0;           // where the last drag started
    static constexpr int MaxPages = 260;

    // ---- Operations ----------------------------------------------------------------------
    void FormShow(QObject* Sender);
    void RefillList();
    void DrawPreview(int pageNo);
    // Shows page n in its window, made and loaded when it is not open; none without pages.
    THmPage* ShowPage(int pageNo);
    void AddBtnClick(QObject* Sender);
    void InsBtnClick(QObject* Sender);
    void DelBtnClick(QObject* Sender);
    void DeletePage(int pageNo);
    void OpenAllPages();
    void AllOpenBtnClick(QObject* Sender);
    void PgOKClick(QObject* Sender);
    void PgBxCloseClick(QObject* Sender);
    void FormClose(QObject* Sender);
    void PgListBxClick(QObject* Sender);
    void PgListBxDblClick(QObject* Sender);
    void PgListBxStartDrag(QObject* Sender);
    // The list scrolls by a line while a drag nears its top or bottom edge (y in the list).
    void PgListBxDragOver(int y);
    void PgListBxEndDrag(QObject* Sender);
    void PgTitleTxtKeyUp(QObject* Sender);
    int PageKind() const;       // RG_Page's item
    void SetPageKind(int kind);
    void RG_PageClick(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The list filled again, the active page chosen and previewed; the window's texts stay
    // as the last show left them.
    void Relist();
    int PageCount() const;
    int Selected() const;
    void Select(int row);
    QString EntryTitle(int row) const;
    void ClearPreview();
    // The active page is stored and its objects released before pages are renumbered.
    void ReleaseActivePage();
    void Renumber(THmPage& page, int pageNo);
    // PageWindows back in page-number order.
    void SortWindows();
    // Add and insert stop at the page limit, after the message.
    bool AtLimit() const;
    void AddFailed();

    TPgListHost* FHost = nullptr;
    QButtonGroup* FPageKinds = nullptr;
};

extern TPgListFrm* PgListFrm;
