// Page zoom and the page view commands: zoom menus and buttons, grid, adding a page, the
// page manager and stepping between pages.
#include "shell/TVhm.h"

#include "KivObj/TKivObj.h"
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "pages/TPgListFrm.h"
#include "pages/TPrntmp.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "shell/TEditRules.h"
#include "shell/TFrameTreeView.h"

#include <QAction>
#include <QMdiArea>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <cmath>

// Sets the zoom of page windows, keeps the zoom buttons and menus in line with it, and adds pages
// or steps between them. The zoom commands and the grid switch end in SetPgZoom, which resizes the
// page and redraws its live objects or, without them, its thumbnail from the stored block. The
// largest zoom follows from the screen width, read through this replaceable pointer: the window's
// screen, then the primary one, then 1024. When pages are stepped or added, the old page is
// deactivated before the new one is activated.
int (*TVhm::ScreenWidth)(const TVhm*) = [](const TVhm* v) {
    const QScreen* screen = v->screen() ? v->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
};

int TVhm::ZoomLimit() const
{
    // Without device data the panel is taken to be 128 wide.
    return TEditRules::ScreenZoomLimit(ScreenWidth(this), DevInfo ? DevInfo->Width : 128);
}

void TVhm::ZoomButtonsFor(int zoom)
{
    const auto b = TEditRules::ZoomButtons(zoom, ZoomLimit(), PanelModel & 0x0F);
    TbZoomIn->setEnabled(b.In);
    TbZoomOut->setEnabled(b.Out);
}

void TVhm::SetPgZoom(THmPage* page, int zoom)
{
    if (!page)
        return;
    // An image page is a THmPage too, so it has to be caught first: it has its own zoom method and
    // menu items and must not run through the steps below.
    if (auto* image = qobject_cast<TImagePage*>(page)) {
        image->SetPgZoom(zoom);
        ImageZoomItems(zoom);
        return;
    }
    ZoomButtonsFor(zoom);
    page->Zoom = zoom;
    // The resize comes before any redraw because RedrawThumbnail takes its picture size from the
    // page's client size.
    page->FormResize(this);
    if (page->isVisible())
        page->FitToArea();
    if (page->ObjList) {
        for (const auto& o : *page->ObjList) {
            o->SetObjSize(float(zoom));
            o->BmpRePaint();
            o->Invalidate();
        }
    } else if (!page->Thumbnail.isNull()) {
        RedrawThumbnail(*page, zoom);
    }
    page->Canvas()->update();
}

// The picture of a page without live objects, drawn again at a new zoom from its block.
void TVhm::RedrawThumbnail(THmPage& page, int zoom)
{
    const QSize size = page.ClientSize();
    QImage pic(size, QImage::Format_RGB32);
    pic.fill(Qt::white);
    // A grid step below 1 is raised to 1: with 0 the loop conditions below would stay true and the
    // loops would not end.
    const int gw = DevInfo ? std::max(DevInfo->GridWidth, 1) : 1;
    const int gh = DevInfo ? std::max(DevInfo->GridHeight, 1) : 1;
    // Dots are drawn only above zoom 1. The counters move by the zoom and are then multiplied by
    // the grid step: zoom 4 with a step of 2 puts dots at 0, 8, 16 and so on.
    if (MmPtEnable->isChecked() && zoom > 1)
        for (int y = 0; y * gh < size.height(); y += zoom)
            for (int x = 0; x * gw < size.width(); x += zoom)
                if (x * gw < size.width() && y * gh < size.height())
                    pic.setPixel(x * gw, y * gh, qRgb(0, 0, 0));
    // A page number outside the list leaves the picture with its white ground and any grid dots.
    if (page.PageNo >= 0 && size_t(page.PageNo) < PgDataList.size()) {
        // A temporary host rebuilds the objects from the block at the new scale, so the page
        // itself gains no live objects. Their pictures are painted in list order, later ones over
        // earlier ones, and the host goes at the end of this block.
        TPrntmp host;
        host.PageNo = page.PageNo;
        CurPgData = PgDataList[size_t(page.PageNo)].get();
        host.Scale = float(zoom);
        host.DataToPage(CurPgData->PgData, 0, int(CurPgData->PgData.size()));
        QPainter p(&pic);
        for (const auto& o : *host.ObjList) {
            const QImage& img = o->ObjBmp.Image();
            if (!img.isNull())
                p.drawImage(QRect(o->Left, o->Top, o->Width, o->Height), img);
        }
    }
    page.Thumbnail = pic;
}

void TVhm::MmPageSizeClick(QObject*)
{
    const QList<QAction*> items = {MmPgSize100, MmPgSize200, MmPgSize400, MmPgSize800, MmPgSize1600};
    for (QAction* act : items)
        act->setChecked(false);
    MmPgSize400->setVisible(PanelModel <= 7);
    if (HmPage)
        for (QAction* act : items)
            if (TEditRules::ZoomOfTag(Tag(act)) == HmPage->Zoom)
                act->setChecked(true);
    ZoomItemsByLimit(items);
}

void TVhm::MmPgSizeAllClick(QObject*)
{
    const QList<QAction*> items = {MmPgSize100All, MmPgSize200All, MmPgSize400All, MmPgSize800All, MmPgSize1600All};
    MmPgSize400All->setVisible(PanelModel < 8);
    ZoomItemsByLimit(items);
    const int def = DevInfo ? int(DevInfo->Default_PageSize) : 1;
    // The second comparison rejects fractions: a default of 1.5 is cut to 1 and would match the
    // item for 1, but 1.0 is not 1.5, so nothing is checked.
    for (QAction* act : items)
        act->setChecked(DevInfo && TEditRules::ZoomOfTag(Tag(act)) == def
                        && float(def) == DevInfo->Default_PageSize);
}

void TVhm::ZoomItemsByLimit(const QList<QAction*>& items)
{
    const int limit = ZoomLimit();
    // A zoom equal to the limit is still allowed: with a limit of 4, the item for 4 is enabled and
    // the one for 8 is not.
    for (QAction* act : items)
        act->setEnabled(limit >= TEditRules::ZoomOfTag(Tag(act)));
}

void TVhm::MmPgSize100Click(QObject* Sender)
{
    const int zoom = TEditRules::ZoomOfTag(Tag(Sender));
    if (THmPage* page = EditedPage())
        SetPgZoom(page, zoom);
}

void TVhm::MmPgSize100AllClick(QObject* Sender)
{
    if (!DevInfo)
        return;
    // The choice is written to the device data, from where the grid switch and the check marks of
    // this menu read it again.
    DevInfo->Default_PageSize = float(TEditRules::ZoomOfTag(Tag(Sender)));
    const int zoom = int(DevInfo->Default_PageSize);
    if (EditMode == 3) {
        for (THmPage* page : PgFormList)
            SetPgZoom(page, zoom);
    } else {
        // The start-up page, or every user-menu page, is what the other modes edit.
        QList<TImagePage*> pages = UserMenuPages;
        // The test for an entry already in the list keeps the current image page from being zoomed
        // twice.
        if (ImagePage && !pages.contains(ImagePage))
            pages << ImagePage;
        for (TImagePage* page : pages)
            SetPgZoom(page, zoom);
    }
    LoadModelBmp();
}

void TVhm::TbZoomInClick(QObject*)
{
    THmPage* page = EditedPage();
    // Doubling stops at 16: 8 still goes to 16, and 16 is refused. The screen limit is not tested
    // here; it works through the button, which ZoomButtonsFor disables.
    if (page && page->Zoom >= 1 && page->Zoom < 16)
        SetPgZoom(page, page->Zoom * 2);
}

void TVhm::TbZoomOutClick(QObject*)
{
    THmPage* page = EditedPage();
    // Halving from 16 runs 8, 4, 2, 1, and a page at zoom 1 stays there.
    if (page && page->Zoom > 1 && page->Zoom <= 16)
        SetPgZoom(page, page->Zoom / 2);
}

void TVhm::GridShown(bool shown)
{
    // The marks have to be set before the loop, since the thumbnail redraw reads MmPtEnable to
    // decide on the dots.
    MmPtEnable->setChecked(shown);
    MmPtDisable->setChecked(!shown);
    const int zoom = DevInfo ? std::max(int(DevInfo->Default_PageSize), 1) : 1;
    // Setting the zoom doubles as the redraw, so a page at another zoom goes back to the default
    // when the grid is switched.
    for (THmPage* page : PgFormList)
        SetPgZoom(page, zoom);
}

void TVhm::MmPtEnableClick(QObject*)
{
    GridShown(true);
}

void TVhm::MmPtDisableClick(QObject*)
{
    GridShown(false);
}

// ---- Pages ---------------------------------------------------------------------------------

void TVhm::MmAddPgClick(QObject*)
{
    Prj.PgMacroLineCount = 0;
    // The limit is 260 pages: with 259 stored, one more is accepted and gets number 259; with 260
    // the command stops at the message.
    if (PgDataList.size() > 259) {
        ShowMsg(293, QMessageBox::Ok);
        return;
    }
    if (ImageSizeOver(0))
        return;
    if (HmPage) {
        // Its objects are released below: the selection goes first, everywhere it shows.
        if (HmPage->CurObj || !HmPage->SelList.empty())
            HmPage->LetGoSelection();
        HmPage->FormDeactivate(nullptr);
        HmPage->Canvas()->update();
    }
    if (PgFormList.isEmpty())
        LoadDockLayout();
    auto* page = new THmPage(MdiArea);
    // Taken before the record is appended, so the number is the index the record is about to get:
    // with 5 pages stored, the new one is page 5.
    page->PageNo = int(PgDataList.size());
    page->setWindowTitle(QString::number(page->PageNo) + QLatin1Char(':'));
    PgFormList.append(page);
    PosToolBarEnable(false);
    // Records are held by pointer, so growing the list does not move those already there. The new
    // one has to be in place before the page is compiled below.
    PgDataList.push_back(std::make_unique<PgDataStr>());
    CurPgData = PgDataList.back().get();
    page->FormActivate(page);
    page->show();
    if (isVisible())
        page->FitToArea();  // else once the main window is on screen
    // Stores the new page at once, without waiting for a first edit.
    page->CompilePage();
    MarkModified();
    if (FrameTreeView)
        FrameTreeView->RefreshTree();
}

void TVhm::MmViewPgClick(QObject*)
{
    // Edits still held by live objects are stored before the page manager opens.
    if (HmPage && HmPage->ObjList && Modified)
        HmPage->CompilePage();
    if (PgListFrm)
        UiSeams::ExecDialog(*PgListFrm);
}

int TVhm::PageWindowIndex(const THmPage* page) const
{
    const qsizetype i = PgFormList.indexOf(const_cast<THmPage*>(page));
    // A page not in the list gives the list's size, one past the end. StepPage relies on this:
    // with 3 windows and no current page, a step of -1 opens index 2, the last, while +1 gives 4
    // and is refused.
    return i < 0 ? int(PgFormList.size()) : int(i);
}

void TVhm::StepPage(int step)
{
    if (EditMode == 2) {
        // The user-menu pages in their order; the buttons follow the position.
        int i = UserMenuWindowIndex(ImagePage);
        if (i + step >= 0 && i + step < UserMenuPages.size()) {
            i += step;
            TImagePage* next = UserMenuPages[i];
            ImagePage = next;
            next->showNormal();
            MdiArea->setActiveSubWindow(next);
        }
        // The buttons are set even when no step was possible. With 3 pages and position 2, the
        // previous button is on and the next one off.
        TbPrePg->setEnabled(i > 0 && i < UserMenuPages.size());
        TbNextPg->setEnabled(i < UserMenuPages.size() - 1);
        return;
    }
    if (EditMode != 3)
        return;
    // The target is worked out and checked before anything is deactivated, so a step past either
    // end leaves the current page active.
    const int i = PageWindowIndex(HmPage) + step;
    if (i < 0 || i >= PgFormList.size())
        return;
    if (HmPage)
        HmPage->FormDeactivate(nullptr);
    THmPage* next = PgFormList[i];
    next->FormActivate(next);
    next->show();
    MdiArea->setActiveSubWindow(next);
}

void TVhm::TbPrePgClick(QObject*)
{
    StepPage(-1);
}

void TVhm::TbNextPgClick(QObject*)
{
    StepPage(1);
}
