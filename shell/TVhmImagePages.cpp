// The start-up page and the user-menu pages: opening their windows, the commands and
// tool bars their windows allow, storing them before the project or the menu is saved,
// and packing them for the panel.
#include "shell/TVhm.h"

#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "pages/TImagePage.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPgListFrm.h"
#include "pages/TPrntmp.h"
#include "shell/TVhmPageHost.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>

// ---- Opening the windows ---------------------------------------------------------------

void TVhm::MmStartPgClick(QObject*)
{
    // Mode 1 belongs to the start-up page, as in CompileStartPage and ImagePageEntry; it is set
    // whichever way the window is then opened.
    SetEditMode(1);
    // The page manager's own choice opens it while the manager is shown.
    if (PgListFrm && PgListFrm->isVisible()) {
        PgListFrm->SetPageKind(1);
        return;
    }
    TImagePage::OpenStartPage(MdiArea, FPageHost.get(), MsgText(270));
}

void TVhm::ShowStartPageFromManager()
{
    // An MDI child like every page window, captioned as the manager's command names it.
    TImagePage::OpenStartPage(MdiArea, FPageHost.get(), TLangFile::PlainCaption(MmStartPg->text()));
}

// Returns to the project's pages in three tries: an open page window (the current one, else the
// first in the list), then page 0 through the page manager, and with neither available the view
// page command. Mode 3 is set here only for the first two.
void TVhm::MmKveClick(QObject*)
{
    if (!PgFormList.isEmpty()) {
        THmPage* page = HmPage ? HmPage : PgFormList.front();
        SetEditMode(3);
        page->show();
        MdiArea->setActiveSubWindow(page);
        return;
    }
    if (!PgDataList.empty() && PgListFrm) {
        SetEditMode(3);
        PgListFrm->ShowPage(0);
        return;
    }
    MmViewPgClick(this);
}

// Opens one window for each stored entry, in entry order. Windows are appended, so the list has to
// be empty beforehand for a window's place in it to equal its UserMenuIndex. ImagePage ends up as
// the last window opened.
void TVhm::OpenUserMenuPages()
{
    // The zoom never falls below 1: a missing device or a Default_PageSize of 0 both give 1.
    const int zoom = DevInfo ? std::max(int(DevInfo->Default_PageSize), 1) : 1;
    for (size_t i = 0; i < UserMenuPgDataList.size(); ++i) {
        auto* page = new TImagePage(MdiArea, FPageHost.get());
        UserMenuPages.append(page);
        ImagePage = page;
        page->UserMenuIndex = int(i);
        page->SetPgZoom(zoom);
        page->setWindowTitle(UserMenuPageCaption(int(i)));
        PgDataStr& entry = *UserMenuPgDataList[i];
        const QByteArray block = entry.PgData;
        page->DataToPage(block, 0, int(block.size()));
        // The menu's pages are kept as this editor writes them, unless they could not be
        // read whole: those stay as stored.
        if (!page->DataKept())
            entry.PgData = page->ObjListDataChx();
        page->show();
        page->FitToArea();
    }
}

// Numbers count from 0, so the first entry's caption ends in " - 0".
QString TVhm::UserMenuPageCaption(int index)
{
    return MsgText(194) + QStringLiteral(" - ") + QString::number(index);
}

// A page that is not in the list gets the list's size, one past the last valid index, so the
// result must be checked before it is used to index. The const_cast is only there because the list
// holds non-const pointers; the page is not changed.
int TVhm::UserMenuWindowIndex(const TImagePage* page) const
{
    const qsizetype i = UserMenuPages.indexOf(const_cast<TImagePage*>(page));
    return i < 0 ? int(UserMenuPages.size()) : int(i);
}

void TVhm::FreeImagePages()
{
    // The list is emptied before the windows are deleted, so code that runs during their
    // destruction finds no pointers to windows already gone.
    const QList<TImagePage*> menu = UserMenuPages;
    UserMenuPages.clear();
    qDeleteAll(menu);
    delete FirstPage;  // clears FirstPage and ImagePage
}

// ---- Storing ---------------------------------------------------------------------------

bool TVhm::CompileStartPage()
{
    // Without a window there is nothing to compile, and that counts as success.
    if (!FirstPage)
        return true;
    // CompilePage runs under the start-up page's mode whatever is being edited at the moment; the
    // former mode comes back on success and on failure alike.
    const int mode = EditMode;
    EditMode = 1;
    const int r = FirstPage->CompilePage();
    EditMode = mode;
    return r >= 0;
}

// Stops at the first page that fails, and the pages before it stay compiled. An empty list
// succeeds. The break, rather than a return, lets the former mode be put back in either case.
bool TVhm::CompileUserMenuPages()
{
    const int mode = EditMode;
    EditMode = 2;
    bool ok = true;
    for (TImagePage* page : UserMenuPages)
        if (page->CompilePage() < 0) {
            ok = false;
            break;
        }
    EditMode = mode;
    return ok;
}

// Finds the stored entry behind an image page: mode 1 ignores the index, mode 2 needs one within
// the list, and anything else gives null. The pointer is borrowed; the entry stays owned by this
// window's members.
PgDataStr* TVhm::ImagePageEntry(int mode, int index)
{
    if (mode == 1)
        return StartPgData.get();
    if (mode == 2 && index >= 0 && size_t(index) < UserMenuPgDataList.size())
        return UserMenuPgDataList[size_t(index)].get();
    return nullptr;
}

// ---- Packing for the panel -------------------------------------------------------------

QByteArray TVhm::PackImagePages(TLinkJob job, qsizetype limit) const
{
    QList<TImagePage*> windows;
    if (job == TLinkJob::StartScreen && FirstPage)
        windows = {FirstPage};
    else if (job == TLinkJob::UserMenu && !UserMenuPages.isEmpty())
        windows = UserMenuPages;
    // Reached with no open window for the job, or with a job of another kind: the stored data is
    // packed instead.
    if (windows.isEmpty())
        return PackStoredImagePages(job, limit);
    // The windows hold what the user sees, saved or not; each page follows the one before.
    QByteArray buf(std::max<qsizetype>(limit, 0), '\0');
    int pos = 0;
    for (TImagePage* page : windows) {
        // The result is the offset where the next page starts. If two pages end at 300 and 800 and
        // a third returns a negative value, pos stays 800 and the buffer is cut there, so the
        // failed page adds nothing.
        const int next = page->PaintPageData(buf, pos);
        if (next < 0)
            break;
        pos = next;
    }
    buf.truncate(pos);
    return buf;
}

// ---- Commands and tool bars of an image page -------------------------------------------

void TVhm::ImagePageCommandState(TImagePage& page)
{
    // The steps build on each other: later blocks override states set by earlier ones, so their
    // order matters. Mode 2 leaves early with its own set, and the rest applies to the start-up
    // page.
    const int mode = EditMode;
    if (page.SelList.empty()) {
        TbText->setChecked(false);
        TbBmp->setChecked(false);
        PosToolBarEnable(false);
        SetMemoText(QString());
    } else if (page.CurObj) {
        ImageObjToolSet(page, page.CurObj);
    }
    TbZoomIn->setEnabled(page.Zoom != 4);
    TbZoomOut->setEnabled(page.Zoom != 1);
    for (QAction* act : {MmSave, MmPgDataSave, TbSave, MmClosePrj})
        act->setEnabled(true);
    if (mode != 2) {
        ObjToolBarEnable(true);
        for (QAction* act : GeomToolBar->actions())
            act->setEnabled(true);
    }
    // Off for both kinds of page at first; the print commands are switched on again further down
    // unless the mode is 2.
    for (QAction* act : {MmAddPg, TbAddPg, MmComRead, TbComRead, MmComWrt, TbComWrt, TbTranslate, MmTranslate,
                         TbCompAll, MmCompAll, MmPrint, TbPrint, MmPgJump, MmBuzzerSet, MmLedSet})
        act->setEnabled(false);
    if (mode == 2) {
        for (QAction* act : {MmView, MmPageSet, MmGlobalSet, TbViewPg, MmSaveAs})
            act->setEnabled(false);
        MmWin->setEnabled(true);
        MmClosePrj->setEnabled(true);
        PosToolBarEnable(false);
        // With three windows, index 0 allows only next, index 1 both, and index 2 only previous.
        const int i = UserMenuWindowIndex(&page);
        TbNextPg->setEnabled(i < UserMenuPages.size() - 1);
        TbPrePg->setEnabled(i >= 1);
        return;
    }
    for (QAction* act : {MmPrint, TbPrint, MmView, MmPageSet, MmGlobalSet, MmWin, TbViewPg, MmSaveAs})
        act->setEnabled(true);
    PosToolBarEnable(false);
    // The start-up page takes static texts, static pictures and shapes.
    ObjToolBarEnable(false);
    // These three come back on after the whole object bar was disabled, so this loop has to follow
    // that call.
    for (QAction* act : {tbPointTo, TbStTxt, TbStBmp})
        act->setEnabled(true);
    if (QMenu* compile = MmCompile->menu())
        for (QAction* act : compile->actions())
            act->setEnabled(false);
    for (QAction* act : {MmEle, MmStTxt, MmBmp, MmStBmp})
        act->setEnabled(true);
    MmActBmp->setEnabled(false);
}

// Derives the edit commands from the number of selected objects, the clipboard and the undo lists.
// The main window's actions and the page's own popup actions share the lists below, so both always
// change together.
void TVhm::ImageEditMenuRefresh(TImagePage& page)
{
    MmCopyAll->setVisible(false);
    MmPasteAll->setVisible(false);
    MmPgRatio->setEnabled(true);
    MmPt->setEnabled(true);
    const QList<QAction*> zOrder = {MmMultiCopy, MmMoveUp, MmMovDn, MmMovTop, MmMovbutton,
                                    page.MmMultiCopy, page.MmMoveUp, page.MmMoveDn, page.MmMovTop, page.MmMovbutton};
    const QList<QAction*> delCutCopy = {TbDel, TbCut, TbCopy, MmDel, MmCut, MmCopy, page.PopDel, page.PopCut,
                                        page.PopCopy};
    const QList<QAction*> paste = {TbPaste, MmPaste, page.PopPaste};
    const QList<QAction*> steps = {TbStepUp, TbStepDown, TbStepLeft, TbStepRight};
    const QList<QAction*> sides = {TbSideUp, TbSideDown, TbSideLeft, TbSideRight};

    if (EditMode == 2) {
        // The user menu is looked at, not edited: undo and redo keep their state.
        for (QAction* act : zOrder + delCutCopy + paste + steps + sides)
            act->setEnabled(false);
        for (QAction* act : {TbUndo, TbRedo, page.PopSelAll})
            act->setEnabled(false);
        return;
    }

    page.PopSelAll->setEnabled(page.ObjCount() > 0);
    // Switched off for every selection and on again below only when exactly one object is
    // selected.
    for (QAction* act : zOrder)
        act->setEnabled(false);
    for (QAction* act : {MmAddPg, TbAddPg, MmPageSet, TbPrePg, TbNextPg, TbComWrt, TbComRead})
        act->setEnabled(false);
    const size_t selected = page.SelList.size();
    for (QAction* act : delCutCopy + steps)
        act->setEnabled(selected > 0);
    PostSetToolBar->setEnabled(selected > 0);
    // One selected object enables the step commands but not these; two enable both, while the
    // z-order commands stay off.
    for (QAction* act : sides)
        act->setEnabled(selected > 1);
    if (selected == 1) {
        for (QAction* act : zOrder)
            act->setEnabled(true);
        ImageObjToolSet(page, page.SelList.front());
    } else {
        if (selected == 0) {
            StateControlsEnable(false);
            TbFont_Lab->setEnabled(false);
            TbFont_Box->setEnabled(false);
        }
        // With none or several selected there is no current object, so the inspector call below
        // receives null.
        page.CurObj = nullptr;
        TbText->setChecked(false);
        TbBmp->setChecked(false);
        SetMemoText(QString());
        PosToolBarEnable(false);
    }
    InspectorSeam::Run(InspectorSeam::ShowObj, page, page.CurObj);

    // Pasting needs an image page, no open user-menu windows and a clipboard holding the editor's
    // own format.
    const bool objects = ImagePage && UserMenuPages.isEmpty() && ClipboardHolds(CfMyFormat);
    for (QAction* act : paste)
        act->setEnabled(objects);
    const bool undo = !page.UndoList.empty(), redo = !page.RedoList.empty();
    for (QAction* act : {MmUndo, TbUndo, page.PopUndo})
        act->setEnabled(undo);
    for (QAction* act : {MmRedo, TbRedo, page.PopRedo})
        act->setEnabled(redo);
}

void TVhm::ImageObjToolSet(TImagePage&, TKivObj* obj)
{
    StateControlsEnable(false);
    TbMemo_Lab->setEnabled(true);
    TbMemo->setEnabled(true);
    TbMemo_UD->hide();
    // The type number is tested first and the cast confirms the class; a null object or a mismatch
    // in either leaves text null, and the memo controls are disabled.
    auto* text = obj && obj->ObjType == 1 ? dynamic_cast<TStTxt*>(obj) : nullptr;
    if (!text) {
        TbMemo_Lab->setEnabled(false);
        TbMemo->setEnabled(false);
        return;
    }
    TbMemo_UD->show();
    {
        // Resetting the spin box must not emit its change signal, which would run connected
        // handlers as if the user had picked another line. Value 0 matches the first line shown
        // below.
        const QSignalBlocker block(TbMemo_UD);
        TbMemo_UD->setValue(0);
    }
    // A text may have no lines, and front() must not be called on an empty list.
    SetMemoText(text->Lines.isEmpty() ? QString() : text->Lines.front().WideText);
}

void TVhm::ImageZoomItems(int zoom)
{
    for (QAction* act : {MmPgSize100, MmPgSize200, MmPgSize400})
        act->setChecked(false);
    // The top zoom is the limit capped at 16, and a limit of 0 or less also gives 16. With 16,
    // zoom 8 marks the 400 item and leaves both buttons on, while zoom 16 marks the 1600 item and
    // disables zooming in.
    const int m = ZoomLimit() > 0 ? std::min(ZoomLimit(), 16) : 16;
    if (zoom == 1) {
        MmPgSize100->setChecked(true);
        TbZoomIn->setEnabled(true);
        TbZoomOut->setEnabled(false);
    } else if (zoom > 1 && zoom < m) {
        // An in-between zoom such as 3 marks no item, but both buttons still work.
        if (zoom == 2)
            MmPgSize200->setChecked(true);
        else if (zoom == 4 || zoom == 8)
            MmPgSize400->setChecked(true);
        TbZoomIn->setEnabled(true);
        TbZoomOut->setEnabled(true);
    } else if (zoom == m) {
        MmPgSize1600->setChecked(true);
        TbZoomIn->setEnabled(false);
        TbZoomOut->setEnabled(true);
    } else {
        MmPgSize400->setChecked(true);
        TbZoomIn->setEnabled(false);
        TbZoomOut->setEnabled(true);
    }
}
