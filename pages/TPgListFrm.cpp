/*
 * Runs the page manager dialog: it lists the project's pages, previews the selected one, opens
 * page windows, and adds, inserts, deletes, renames and moves pages. A page's number is its index
 * in the host's Pages() and also its row in the list. An insert, delete or move therefore
 * deactivates the active window first, then brings page data, macro text, window numbers and
 * captions, and the list back into step. TPgListBox passes mouse and key input to the PgListBx
 * handlers by direct calls, not signals. HmPage names the active page window and decides which row
 * a refilled list selects.
 */
#include "pages/TPgListFrm.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "macros/TMacroTextStore.h"
#include "pages/PgDataStr.h"
#include "pages/THmPage.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageHost.h"
#include "pages/TPageLabel.h"
#include "pages/TPgListHost.h"
#include "pages/TPrntmp.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjData.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <utility>
#include <vector>

TPgListFrm* PgListFrm = nullptr;

namespace {

// The page list: a press selects the entry under the mouse (none below the last) and a
// left press starts a drag; while it lasts the entry under the mouse is selected, and the
// release drops the page there. A release where the press was is a click.
class TPgListBox final : public QListWidget {
public:
    TPgListBox(TPgListFrm& frm, QWidget* parent) : QListWidget(parent), FFrm(frm) {}

protected:
    // The base handler is not called, so Qt's own selection and drag handling stay out of the way
    // of the rules here.
    void mousePressEvent(QMouseEvent* e) override
    {
        // Below the last entry indexAt gives an invalid index, whose row is -1.
        const int row = indexAt(e->position().toPoint()).row();
        setCurrentRow(row);
        if (row < 0)
            clearSelection();
        // The row is selected before PgListBxStartDrag, which takes the drag's source from the
        // selection.
        FDragging = e->button() == Qt::LeftButton && row >= 0;
        if (FDragging)
            FFrm.PgListBxStartDrag(this);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!FDragging || !(e->buttons() & Qt::LeftButton))
            return;
        const int row = indexAt(e->position().toPoint()).row();
        // Off the entries row is -1 and the last entry passed stays selected, so a release there
        // drops on that entry.
        if (row >= 0 && row != currentRow())
            setCurrentRow(row);
        FFrm.PgListBxDragOver(e->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // A drag that comes back to its source row counts as a click. The flag is cleared before
        // the handler, which asks a question, so mouse moves arriving meanwhile drag nothing.
        const bool dropped = FDragging && currentRow() != FFrm.DragFrom;
        FDragging = false;
        if (dropped)
            FFrm.PgListBxEndDrag(this);
        else
            FFrm.PgListBxClick(this);
    }
    // The release that ends a double click finds FDragging false and so runs the click handler
    // once more.
    void mouseDoubleClickEvent(QMouseEvent*) override { FFrm.PgListBxDblClick(this); }
    void keyPressEvent(QKeyEvent* e) override
    {
        // The base class moves the row by key; the click handler is then called by hand so that
        // preview and title follow.
        const int before = currentRow();
        QListWidget::keyPressEvent(e);
        if (currentRow() != before)
            FFrm.PgListBxClick(this);
    }

private:
    TPgListFrm& FFrm;
    bool FDragging = false;
};

// While a page window is made, shown and activated: the area asks every other window to
// repaint its frame at each activation, though only the windows that leave or take the
// active state change their look (the one active before and the chosen one). The windows
// that keep it drop those requests.
class TStillFrames final {
public:
    TStillFrames(QWidget* area, const QList<THmPage*>& windows, int chosen)
    {
        const auto* mdi = qobject_cast<QMdiArea*>(area);
        const QMdiSubWindow* active = mdi ? mdi->activeSubWindow() : nullptr;
        // Hidden windows and those with updates already off are passed over, so the destructor
        // never switches on what this object did not switch off.
        for (THmPage* w : windows)
            if (w != active && w != HmPage && w->PageNo != chosen && w->isVisible() && w->updatesEnabled()) {
                w->setAttribute(Qt::WA_UpdatesDisabled, true);
                FStill.push_back({w, w->geometry()});
            }
    }
    ~TStillFrames()
    {
        // Cleared without the whole repaint that turning updates on again asks for; a
        // window that moved or changed size meanwhile is repainted, as it asked.
        for (const auto& [w, was] : FStill) {
            // The QPointer reads null when the window was deleted in the meantime.
            if (!w)
                continue;
            w->setAttribute(Qt::WA_UpdatesDisabled, false);
            if (w->geometry() != was)
                w->update();
        }
    }
    TStillFrames(const TStillFrames&) = delete;
    TStillFrames& operator=(const TStillFrames&) = delete;

private:
    std::vector<std::pair<QPointer<THmPage>, QRect>> FStill;
};

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, y, 87, 27);
    // Otherwise Enter in the title field would press one of the dialog's buttons.
    b->setAutoDefault(false);
    return b;
}

}

TPgListFrm::TPgListFrm(QWidget* owner, TPgListHost* host)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                         | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , FHost(host)
{
    setObjectName(QStringLiteral("PgListFrm"));
    setWindowTitle(QStringLiteral("Page Manager"));
    setFixedSize(351, 581);

    PgListBx = new TPgListBox(*this, this);
    PgListBx->setObjectName(QStringLiteral("PgListBx"));
    PgListBx->setGeometry(8, 8, 240, 300);
    PgListBx->setSelectionMode(QAbstractItemView::SingleSelection);
    PgListBx->setAutoScroll(false);  // a drag scrolls by its own rule
    AddBtn = Button(this, "AddBtn", QStringLiteral("Add"), 256, 8);
    InsBtn = Button(this, "InsBtn", QStringLiteral("Insert"), 256, 40);
    DelBtn = Button(this, "DelBtn", QStringLiteral("Delete"), 256, 72);
    AllOpenBtn = Button(this, "AllOpenBtn", QStringLiteral("Open all"), 256, 104);
    PgOK = Button(this, "PgOK", QStringLiteral("OK"), 256, 249);
    PgBxClose = Button(this, "PgBxClose", QStringLiteral("Close"), 256, 281);
    Label1 = new QLabel(QStringLiteral("Title"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 314, 240, 18);
    PgTitleTxt = new QLineEdit(this);
    PgTitleTxt->setObjectName(QStringLiteral("PgTitleTxt"));
    PgTitleTxt->setGeometry(8, 334, 335, 24);
    PgTitleTxt->setEnabled(false);
    GpView = new QGroupBox(QStringLiteral("Preview"), this);
    GpView->setObjectName(QStringLiteral("GpView"));
    GpView->setGeometry(8, 366, 276, 152);
    ImgPage = new QLabel(GpView);
    ImgPage->setObjectName(QStringLiteral("ImgPage"));
    ImgPage->setGeometry(10, 18, 256, 128);

    // The page kind switch is driven by the main window and the page windows only.
    RG_Page = new QGroupBox(this);
    RG_Page->setObjectName(QStringLiteral("RG_Page"));
    RG_Page->setGeometry(-400, -400, 100, 60);
    RG_Page->hide();
    FPageKinds = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        // The button ids 0 and 1 are the values PageKind() returns.
        auto* item = new QRadioButton(i == 0 ? QStringLiteral("Pages") : QStringLiteral("Start-up page"), RG_Page);
        FPageKinds->addButton(item, i);
    }
    // Checked before idToggled is connected, so building the form does not run RG_PageClick.
    FPageKinds->button(0)->setChecked(true);

    connect(AddBtn, &QPushButton::clicked, this, [this] { AddBtnClick(AddBtn); });
    connect(InsBtn, &QPushButton::clicked, this, [this] { InsBtnClick(InsBtn); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(DelBtn); });
    connect(AllOpenBtn, &QPushButton::clicked, this, [this] { AllOpenBtnClick(AllOpenBtn); });
    connect(PgOK, &QPushButton::clicked, this, [this] { PgOKClick(PgOK); });
    connect(PgBxClose, &QPushButton::clicked, this, [this] { PgBxCloseClick(PgBxClose); });
    // textEdited comes from user input only; the setText and clear calls in this form do not lead
    // back into PgTitleTxtKeyUp.
    connect(PgTitleTxt, &QLineEdit::textEdited, this, [this] { PgTitleTxtKeyUp(PgTitleTxt); });
    // A switch toggles two buttons, one off and one on; acting on the one turned on runs the
    // handler once.
    connect(FPageKinds, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            RG_PageClick(RG_Page);
    });
}

TPgListFrm::~TPgListFrm()
{
    // The global is cleared only when it still names this form, so another instance stays
    // reachable.
    if (PgListFrm == this)
        PgListFrm = nullptr;
}

// ---- Helpers --------------------------------------------------------------------------------

int TPgListFrm::PageCount() const
{
    return FHost ? int(FHost->Pages().size()) : 0;
}

int TPgListFrm::Selected() const
{
    // The current row can outlive its selection, so both are checked; -1 means that no entry is
    // chosen.
    const int row = PgListBx->currentRow();
    return row >= 0 && PgListBx->item(row)->isSelected() ? row : -1;
}

void TPgListFrm::Select(int row)
{
    // This moves the selection and nothing else: callers refresh the preview and the title field
    // themselves.
    PgListBx->setCurrentRow(row);
    if (row < 0)
        PgListBx->clearSelection();
    else
        PgListBx->scrollToItem(PgListBx->item(row));
}

QString TPgListFrm::EntryTitle(int row) const
{
    // The title comes from the list entry, not from the page data, so it also serves to restore
    // the field after a refused edit.
    const QListWidgetItem* item = PgListBx->item(row);
    return item ? TPageLabel::TitlePart(item->text()) : QString();
}

void TPgListFrm::ClearPreview()
{
    Preview.fill(Qt::white);
    ImgPage->setPixmap(QPixmap::fromImage(Preview));
}

bool TPgListFrm::AtLimit() const
{
    // The message is shown here, so callers simply return when the result is true.
    if (PageCount() < MaxPages)
        return false;
    ShowMsg(293);
    return true;
}

void TPgListFrm::AddFailed()
{
    UiSeams::MessageBox(MsgText(296) + QStringLiteral("\n\n") + MsgText(293));
    close();
}

void TPgListFrm::ReleaseActivePage()
{
    // Must run before pages are renumbered or removed, while HmPage->PageNo still matches the
    // page's index in Pages(). HmPage itself is left set; the callers give it its new value
    // afterwards.
    if (HmPage) {
        HmPage->FormDeactivate(nullptr);
        HmPage->Canvas()->update();
    }
}

void TPgListFrm::Renumber(THmPage& page, int pageNo)
{
    // Number and caption change together because the caption starts with the number.
    page.PageNo = pageNo;
    page.setWindowTitle(TPageLabel::Of(pageNo, page.Title));
}

void TPgListFrm::SortWindows()
{
    // ShowPage finds the place for a new window by assuming ascending page numbers, so this must
    // follow any change that can break that order.
    QList<THmPage*>& windows = FHost->PageWindows();
    std::stable_sort(windows.begin(), windows.end(), [](const THmPage* a, const THmPage* b) {
        return a->PageNo < b->PageNo;
    });
}

// ---- Showing, list and preview ------------------------------------------------------------

void TPgListFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising, and must
    // not refill the list or move the form.
    if (event->spontaneous())
        return;
    // Comes before the centring because Relist may resize the form.
    FormShow(this);
    // Centred on the screen it shows on.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

void TPgListFrm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // close() ends here too, since closing hides the form; minimising sends a spontaneous event
    // and is left out.
    if (!event->spontaneous())
        FormClose(this);
}

void TPgListFrm::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    Relist();
}

void TPgListFrm::Relist()
{
    // Refills the list, fits the form to the panel size and selects the active page, or page 0
    // when there is none.
    RefillList();
    if (PageCount() == 0 || !FHost) {
        GpView->hide();
        // With the list at 8,8 and 240 by 300 this gives 351 by 314, which cuts the form off just
        // above the title row at y 314.
        setFixedSize(std::max(351, PgListBx->geometry().right() + 100), PgListBx->geometry().bottom() + 1 + 6);
        PgTitleTxt->clear();
        PgTitleTxt->setEnabled(false);
        return;
    }
    const TPageEnv env = FHost->PageHost() ? FHost->PageHost()->Env() : TPageEnv::FromProject();
    const QSize panel(env.PanelWidth() * env.GridW(), env.PanelHeight() * env.GridH());
    // Title row and label sit above the preview: keep them clear of it.
    GpView->setGeometry(8, 366, panel.width() + 20, panel.height() + 24);
    GpView->show();
    ImgPage->setGeometry(10, 18, panel.width(), panel.height());
    // A panel of 320 by 240 pixels makes the group 340 by 264 at 8,366, and the form 356 by 636.
    setFixedSize(std::max(351, GpView->geometry().right() + 1 + 8), GpView->geometry().bottom() + 1 + 6);
    Preview = QImage(panel, QImage::Format_RGB32);
    // A number outside the current pages falls back to row 0, so HmPage must be null or point to a
    // living window here.
    const int row = HmPage && HmPage->PageNo >= 0 && HmPage->PageNo < PageCount() ? HmPage->PageNo : 0;
    Select(row);
    PgTitleTxt->setText(EntryTitle(row));
    PgTitleTxt->setEnabled(true);
    DrawPreview(row);
    update();
}

void TPgListFrm::RefillList()
{
    PgListBx->clear();
    if (!FHost)
        return;
    // Entries are added in index order without gaps; the rest of the form relies on this when it
    // uses a row as a page number.
    const auto& pages = FHost->Pages();
    for (size_t i = 0; i < pages.size(); ++i)
        PgListBx->addItem(TPageLabel::Of(int(i), pages[i]->Title));
}

void TPgListFrm::DrawPreview(int pageNo)
{
    // Covers a preview drawn before Relist has given the image its panel size.
    if (Preview.isNull())
        Preview = QImage(ImgPage->size(), QImage::Format_RGB32);
    Preview.fill(Qt::white);
    if (FHost && pageNo >= 0 && pageNo < PageCount()) {
        PgDataStr* entry = FHost->Pages()[size_t(pageNo)].get();
        // Even a mere preview changes the host's current page data, so DelBtnClick checks this
        // pointer before it frees a page.
        FHost->CurPgData() = entry;
        // Every preview decodes the page again: nothing is kept between two.
        TPrntmp host;
        host.PageNo = pageNo;
        host.Scale = 1.0f;
        host.DataToPage(entry->PgData, 0, int(entry->PgData.size()));
        host.DrawPageBmp();
        // When no picture was made the preview stays white.
        if (!host.PageBmp.isNull())
            Preview = host.PageBmp.convertToFormat(QImage::Format_RGB32)
                          .scaled(Preview.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    ImgPage->setPixmap(QPixmap::fromImage(Preview));
    // Painted at once rather than queued, so the preview also advances inside the loop of
    // OpenAllPages.
    ImgPage->repaint();
}

// ---- Opening pages ------------------------------------------------------------------------

THmPage* TPgListFrm::ShowPage(int pageNo)
{
    // Brings up the page's window, making one when none is open yet, and returns it; a number out
    // of range gives null and changes nothing.
    if (!FHost || PageCount() == 0 || pageNo < 0 || pageNo >= PageCount())
        return nullptr;
    // A page that reaches the object limit says so once it is up in its window.
    const THmPage::TLimitMsgBatch limitMsgAfterShow;
    QList<THmPage*>& windows = FHost->PageWindows();
    // Declared after the message batch and so destroyed before it: the frames can repaint again by
    // the time the batch ends.
    const TStillFrames stillFrames(FHost->PageArea(), windows, pageNo);
    for (THmPage* page : std::as_const(windows)) {
        if (page->PageNo != pageNo)
            continue;
        // HmPage is assigned after both calls, so on entry to FormActivate it still names the
        // window that was active before.
        page->FormActivate(page);
        FHost->ShowWindow(*page);
        HmPage = page;
        return page;
    }
    auto* page = new THmPage(FHost->PageArea(), FHost->PageHost());
    page->PageNo = pageNo;
    // Number and current data have to be set before FormActivate, which decodes this page's block.
    FHost->CurPgData() = FHost->Pages()[size_t(pageNo)].get();
    if (TPageHost* host = FHost->PageHost())
        host->Prj().PgMacroLineCount = 0;
    // Keeps the windows in page order: with 0, 2 and 5 open, page 3 goes in before 5. When no
    // number is higher the window goes to the end.
    const auto at = std::find_if(windows.begin(), windows.end(), [pageNo](const THmPage* w) {
        return w->PageNo > pageNo;
    });
    windows.insert(at, page);
    // Activation stores the page that was active and decodes this one's block, title and caption.
    page->FormActivate(page);
    FHost->ShowWindow(*page);
    HmPage = page;
    return page;
}

void TPgListFrm::OpenAllPages()
{
    if (!FHost)
        return;
    const THmPage::TLimitMsgBatch oneLimitMsg;
    for (int i = 0; i < PageCount(); ++i) {
        QList<THmPage*>& windows = FHost->PageWindows();
        // Limits how many windows stay open. The list is in page order, so its first ten have the
        // lowest numbers: starting with none open, 61 windows stand when page 61 is due, pages 0
        // to 9 are closed, and 52 remain once it is shown.
        if (windows.size() > 60) {
            const QList<THmPage*> oldest = windows.mid(0, 10);
            // Taken out of the list before deletion, so the list holds no pointer to a window
            // being destroyed.
            windows.remove(0, 10);
            qDeleteAll(oldest);
        }
        // The loop also works while the form is hidden; the selection and preview are then left
        // alone.
        if (isVisible()) {
            Select(i);
            DrawPreview(i);
        }
        ShowPage(i);
    }
}

void TPgListFrm::AllOpenBtnClick(QObject*)
{
    // Without a selected entry the button does nothing, although the loop itself starts at page 0
    // whatever the selection.
    if (Selected() < 0 || !FHost)
        return;
    const THmPage::TLimitMsgBatch oneLimitMsg;
    OpenAllPages();
    FHost->BuildImage();
    close();
}

void TPgListFrm::PgOKClick(QObject*)
{
    const int row = Selected();
    if (row < 0 || PageCount() == 0)
        return;
    ShowPage(row);
    FHost->BuildImage();
    close();
}

void TPgListFrm::PgBxCloseClick(QObject*)
{
    if (FHost) {
        // A project left without pages is closed instead of being built.
        if (PageCount() > 0)
            FHost->BuildImage();
        else
            FHost->ClosePrj();
    }
    close();
}

void TPgListFrm::FormClose(QObject*)
{
    // Reached from hideEvent, so the tree catches up with title and page changes whichever way the
    // form was closed.
    if (FHost && FHost->TreeShown())
        FHost->RefreshTree();
}

void TPgListFrm::PgListBxClick(QObject*)
{
    // Brings preview and title field in line with the selection; with nothing selected both are
    // emptied and the field is locked.
    const int row = Selected();
    if (PgListBx->count() > 0 && row >= 0) {
        PgTitleTxt->setEnabled(true);
        DrawPreview(row);
        PgTitleTxt->setText(EntryTitle(row));
    } else {
        ClearPreview();
        PgTitleTxt->clear();
        PgTitleTxt->setEnabled(false);
    }
}

void TPgListFrm::PgListBxDblClick(QObject*)
{
    // Unlike OK, this builds no image and leaves the form open. RG_PageClick uses it as well to
    // reopen a page.
    if (const int row = Selected(); row >= 0)
        ShowPage(row);
}

void TPgListFrm::PgTitleTxtKeyUp(QObject*)
{
    const int row = Selected();
    if (!FHost || row < 0 || row >= PageCount())
        return;
    const QString title = PgTitleTxt->text();
    // Runs at each edit, before anything is stored: a refused title is replaced by the one in the
    // list entry, which still holds the last accepted text.
    if (!FHost->TakeTitle(row, title)) {
        PgTitleTxt->setText(EntryTitle(row));
        return;
    }
    FHost->Pages()[size_t(row)]->Title = title;
    PgListBx->item(row)->setText(TPageLabel::Of(row, title));
    // An open window keeps its own copy of the title and its caption, so both are updated beside
    // the page data and the list entry.
    for (THmPage* page : std::as_const(FHost->PageWindows()))
        if (page->PageNo == row) {
            page->Title = title;
            page->setWindowTitle(PgListBx->item(row)->text());
        }
    if (TPageHost* host = FHost->PageHost())
        host->MarkModified();
}

// ---- Changing the page structure ----------------------------------------------------------

void TPgListFrm::AddBtnClick(QObject*)
{
    if (!FHost || AtLimit())
        return;
    // AddPage returns nothing used here, so success is judged by the page count.
    const int before = PageCount();
    if (FHost->PageWindows().isEmpty())
        FHost->LoadDockLayout();
    FHost->AddPage();
    // The add-page command reports its own refusals (page limit, image full).
    if (PageCount() == before)
        return;
    const int last = PageCount() - 1;
    // The new page must also have become the active window, since its caption is used as the list
    // entry below.
    if (!HmPage || HmPage->PageNo != last) {
        AddFailed();
        return;
    }
    PgListBx->addItem(HmPage->windowTitle());
    Select(PgListBx->count() - 1);
    DrawPreview(last);
    // Clearing by code sends no textEdited, so the new page's stored title is untouched.
    PgTitleTxt->clear();
}

void TPgListFrm::InsBtnClick(QObject*)
{
    if (!FHost || AtLimit())
        return;
    // With no selection the page is inserted before page 0.
    const int at = std::max(Selected(), 0);
    QList<THmPage*>& windows = FHost->PageWindows();
    if (windows.isEmpty())
        FHost->LoadDockLayout();
    ReleaseActivePage();

    // The new page is made at the end, then moved before page at.
    const int count = PageCount();
    // While the new page is last, the other numbers remain valid, and a failed compile is undone
    // by removing the last entry without renumbering anything.
    FHost->Pages().push_back(std::make_unique<PgDataStr>());
    auto* page = new THmPage(FHost->PageArea(), FHost->PageHost());
    page->PageNo = count;
    windows.append(page);
    page->FormActivate(page);
    HmPage = page;
    if (page->CompilePage() < 0) {
        windows.removeAll(page);
        delete page;
        FHost->Pages().pop_back();
        AddFailed();
        return;
    }
    // The store is told only after the compile succeeded, so the failure path has no macro text to
    // move back.
    if (TPageHost* host = FHost->PageHost())
        if (TMacroTextStore* text = host->MacroText())
            text->PageInserted(at);
    // With five pages and at 2, windows 2, 3 and 4 become 3, 4 and 5. The new window is left out,
    // as its number 5 would be raised too; it takes 2 below.
    for (THmPage* other : std::as_const(windows))
        if (other != page && other->PageNo >= at)
            Renumber(*other, other->PageNo + 1);
    Renumber(*page, at);
    // In page order: where the window of the old page at was, if one was open.
    SortWindows();
    auto& pages = FHost->Pages();
    // Brings the last entry to position at: A B C N with at 1 becomes A N B C. The vector holds
    // owning pointers, so the page data stays where it is and CurPgData() remains valid.
    std::rotate(pages.begin() + at, pages.end() - 1, pages.end());
    FHost->ShowWindow(*page);
    if (TPageHost* host = FHost->PageHost())
        host->MarkModified();
    FHost->RefreshTree();
    // HmPage is the new page under its final number, so Relist selects its row.
    Relist();
    PgTitleTxt->clear();
}

void TPgListFrm::DelBtnClick(QObject*)
{
    const int n = Selected();
    if (!FHost || PgListBx->count() == 0 || n < 0 || n >= PageCount()) {
        PgTitleTxt->setEnabled(false);
        return;
    }
    PgTitleTxt->setEnabled(true);
    const auto answer = UiSeams::MessageBox(MsgText(72), QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::Question, MsgText(501));
    if (answer == QMessageBox::Yes) {
        ReleaseActivePage();
        // The host's macro text is dropped under the old number, before the windows are
        // renumbered.
        if (TPageHost* host = FHost->PageHost())
            if (TMacroTextStore* text = host->MacroText())
                text->PageRemoved(n);
        QList<THmPage*>& windows = FHost->PageWindows();
        // The loop runs over a copy because it removes windows from the list itself.
        for (THmPage* page : QList<THmPage*>(windows))
            if (page->PageNo == n) {
                windows.removeAll(page);
                delete page;
            }
        auto& pages = FHost->Pages();
        // Cleared before the erase below frees the page data it points to.
        if (FHost->CurPgData() == pages[size_t(n)].get())
            FHost->CurPgData() = nullptr;
        pages.erase(pages.begin() + n);
        // Deleting page 2 turns window 3 into 2 and 4 into 3. The order among the windows does not
        // change, so no sort is needed.
        for (THmPage* page : std::as_const(windows))
            if (page->PageNo > n)
                Renumber(*page, page->PageNo - 1);
        delete PgListBx->takeItem(n);
        if (TPageHost* host = FHost->PageHost())
            host->MarkModified();

        // HmPage may name the window just deleted, and Relist reads its page number, so it is
        // reset first.
        HmPage = nullptr;
        Relist();
        if (PgListBx->count() > 0) {
            // The following page has moved into row n. After deleting the last of five pages (n is
            // 4) four remain and row 3 is selected.
            const int row = std::min(n, PgListBx->count() - 1);
            Select(row);
            DrawPreview(row);
            PgTitleTxt->setText(EntryTitle(row));
        } else {
            Select(-1);
            PgTitleTxt->clear();
        }
        // The window with the highest page number becomes active, which need not be the page
        // selected in the list.
        if (!windows.isEmpty()) {
            THmPage* last = windows.back();
            last->FormActivate(last);
            FHost->ShowWindow(*last);
            HmPage = last;
        }
    }
    FHost->RefreshTree();
}

void TPgListFrm::DeletePage(int pageNo)
{
    // The list is rebuilt first because the form may not be showing current entries; the deletion
    // then asks the same question as the button.
    RefillList();
    Select(pageNo);
    DelBtnClick(this);
}

void TPgListFrm::PgListBxStartDrag(QObject*)
{
    DragFrom = Selected();
}

void TPgListFrm::PgListBxDragOver(int y)
{
    // Lists of 22 entries or fewer are not scrolled during a drag.
    if (PgListBx->count() <= 22)
        return;
    QScrollBar* bar = PgListBx->verticalScrollBar();
    const int row = Selected();
    // Within 10 pixels of the top or bottom edge the bar moves one step per mouse move; holding
    // the mouse still does not scroll.
    if (y < 10 && row >= 0)
        bar->setValue(bar->value() - 1);
    else if (y >= PgListBx->viewport()->height() - 10 && row >= 0 && row < PgListBx->count() - 1)
        bar->setValue(bar->value() + 1);
}

void TPgListFrm::PgListBxEndDrag(QObject*)
{
    const int s = DragFrom;
    const int t = Selected();
    if (!FHost || t == s || t < 0 || s < 0 || s >= PageCount() || t >= PageCount())
        return;
    const auto answer = UiSeams::MessageBox(MsgText(347), QMessageBox::Yes | QMessageBox::No,
                                            QMessageBox::Question, MsgText(501));
    if (answer != QMessageBox::Yes) {
        Select(s);
        return;
    }
    ReleaseActivePage();
    auto& pages = FHost->Pages();
    // Only the stretch between s and t shifts. With A B C D, moving 0 to 2 gives B C A D, and
    // moving 2 to 0 gives C A B D.
    if (s < t)
        std::rotate(pages.begin() + s, pages.begin() + s + 1, pages.begin() + t + 1);
    else
        std::rotate(pages.begin() + t, pages.begin() + s, pages.begin() + s + 1);
    // The entry is taken out before the insertion, so t is its final row in both directions.
    PgListBx->insertItem(t, PgListBx->takeItem(s));
    for (int i = 0; i < PgListBx->count(); ++i) {
        QListWidgetItem* item = PgListBx->item(i);
        // Entries outside the moved stretch keep their number and are not rewritten.
        if (TPageLabel::LeadingNo(item->text()) != i)
            item->setText(TPageLabel::Of(i, TPageLabel::TitlePart(item->text())));
    }
    if (TPageHost* host = FHost->PageHost())
        if (TMacroTextStore* text = host->MacroText())
            text->PageMoved(s, t);
    for (THmPage* page : std::as_const(FHost->PageWindows())) {
        // For a move from 0 to 2, page 0 becomes 2, 1 becomes 0, 2 becomes 1, and 3 stays.
        const int c = TPageLabel::MovedNo(page->PageNo, s, t);
        page->PageNo = c;
        // The caption is copied from the list, so the entries must have been renumbered before
        // this loop.
        page->setWindowTitle(PgListBx->item(c)->text());
    }
    // Has to come before ShowPage, which may insert a window by page order.
    SortWindows();
    Select(t);
    PgTitleTxt->setText(EntryTitle(t));
    DrawPreview(t);
    ShowPage(t);
    if (TPageHost* host = FHost->PageHost())
        host->MarkModified();
}

// ---- Normal pages and the start-up page -------------------------------------------------------

int TPgListFrm::PageKind() const
{
    return FPageKinds->checkedId();
}

void TPgListFrm::SetPageKind(int kind)
{
    // An unknown kind has no button and is ignored. Checking the other button runs RG_PageClick;
    // setting the kind already chosen toggles nothing.
    if (QAbstractButton* item = FPageKinds->button(kind))
        item->setChecked(true);
}

void TPgListFrm::RG_PageClick(QObject*)
{
    const bool normal = PageKind() == 0;
    // The list and page buttons work on normal pages, so they are locked while the start-up page
    // is chosen.
    for (QWidget* c : std::initializer_list<QWidget*>{PgTitleTxt, PgListBx, DelBtn, AddBtn, InsBtn, PgOK,
                                                      PgBxClose, AllOpenBtn})
        c->setEnabled(normal);
    if (!FHost)
        return;
    if (!normal) {
        FHost->ShowStartPage();
        return;
    }
    const int row = HmPage && HmPage->PageNo >= 0 && HmPage->PageNo < PgListBx->count() ? HmPage->PageNo : 0;
    // Back on normal pages the active page is opened again, or page 0. With an empty list nothing
    // is selected, and the double-click handler then does nothing.
    Select(PgListBx->count() > 0 ? row : -1);
    PgListBxDblClick(this);
}
