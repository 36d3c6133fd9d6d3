// The main window's own events (activation, showing, closing, drags, keys), its menu
// pop-ups, tool-bar toggles and the arrangement of the page windows.
#include "shell/TVhm.h"

#include "pages/THmPage.h"
#include "platform/ui/StillLook.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

bool TVhm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate(this);
    // A modal window coming or going: the window system's side (input refused while it is
    // up) is done before the window hears of it, and no widget in the window acts on it.
    // Passed on, it would go to each of the window's hundreds of widgets at every box.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        return true;
    // An activation change: the window would repaint only where its palette differs; of its
    // widgets, those that look and act the same either way are not told.
    if (StillLook::IsActivation(event) && StillLook::SameActive(*this)) {
        if (FActivationWalk)
            FActivationWalk->PassOn(event);
        else
            StillLook::PassOn(*this, event);
        return true;
    }
    return QMainWindow::event(event);
}

bool TVhm::eventFilter(QObject* watched, QEvent* event)
{
    // On screen now: the window system manages it, floating tool windows may be put up.
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed())
        ShowWaitingToolWins();
    return QMainWindow::eventFilter(watched, event);
}

void TVhm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (QWindow* handle = windowHandle()) {
        handle->removeEventFilter(this);
        handle->installEventFilter(this);
    }
    if (!event->spontaneous()) {
        FormShow(this);
        // Unless the user sized it: wide enough for the widest tool bar, so each shows
        // whole in the top area.
        int widest = 0;
        for (QToolBar* bar : ToolBars())
            if (!bar->isWindow())
                widest = std::max(widest, bar->sizeHint().width());
        if (!FSizeSaved && width() < widest + 8)
            resize(widest + 8, height());
    }
    KeepOnScreen();
    // Once laid out at its size on screen: page windows made before fit the area, and
    // findings of a check made before are shown over the window.
    const bool first = !event->spontaneous();
    QTimer::singleShot(0, this, [this, first] {
        KeepOnScreen();
        // Tool windows belong to it (they are put up only once it is on screen).
        for (QDockWidget* tool : {FPageTree.data(), FObjInspector.data()})
            if (tool)
                TToolWinPlace::KeepAbove(this, tool);
        ShowWaitingToolWins();
        // Shown by the program (not back from minimised): the column as the file says.
        if (first)
            ApplyDockedSizes();
        for (THmPage* page : std::as_const(PgFormList))
            page->FitToArea();
        if (!FPendingFindings.isEmpty())
            ShowMsgWindow(FPendingFindings);
    });
}

void TVhm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Back from maximised: the normal place lies on the screen.
    if (event->type() == QEvent::WindowStateChange
        && (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMaximized)
        && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // The window system gives the normal size back after the change: placed again then.
        FRestoring = true;
        QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
    }
}

void TVhm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (FRestoring && !isMaximized()) {
        FRestoring = false;
        QTimer::singleShot(0, this, [this] { KeepOnScreen(); });
    }
}

void TVhm::closeEvent(QCloseEvent* event)
{
    TCloseAction action = caFree;
    FormClose(this, action);
    if (action == caNone) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void TVhm::dragEnterEvent(QDragEnterEvent* event)
{
    FormDragOver(event);
}

void TVhm::dragMoveEvent(QDragMoveEvent* event)
{
    FormDragOver(event);
}

void TVhm::dropEvent(QDropEvent* event)
{
    FormDragDrop(event);
}

void TVhm::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

// Whatever the editor itself drags may be dropped anywhere over the main window, where
// the drop does nothing; drags from other programs are not taken.
void TVhm::FormDragOver(QDragMoveEvent* event)
{
    if (event->source())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVhm::FormDragDrop(QDropEvent*)
{
}

// ---- Menu pop-ups, tool-bar toggles, window arrangement -------------------------------

void TVhm::MmfileClick(QObject*)
{
    const bool project = !PgDataList.empty();
    if (project)
        MmMenuSet->setVisible((PanelModel & 0x0F) != 9);
    for (QAction* act : {MmSave, MmPgDataSave, MmSaveAs, MmClosePrj})
        act->setEnabled(project);
    if (EditMode == 2) {
        MmClosePrj->setEnabled(true);
        if (!UserMenuPgDataList.empty())
            MmSave->setEnabled(true);
    }
    ShowRecentFiles();
}

void TVhm::MmEditClick(QObject*)
{
    if (EditMode != 3)
        return;
    MmAddPg->setEnabled(true);
    if (!PgFormList.isEmpty()) {
        if (HmPage && HmPage->ObjCount() > 0)
            MmSelAll->setEnabled(true);
        return;
    }
    for (QAction* act : {MmPgData, MmPgJump, MmFunKeyEt, MmHide, MmBuzzerSet, MmLedSet, MmUndo,
                         MmRedo, MmDel, MmCut, MmCopy, MmPaste, MmSelAll})
        act->setEnabled(false);
}

void TVhm::MmViewClick(QObject*)
{
    const bool windows = !PgFormList.isEmpty();
    MmFullScreen->setEnabled(windows);
    MmFullScrnNpoint->setEnabled(windows);
    BarMarksFollowBars();
    if (!windows)
        return;
    MmObjInspector->setVisible(true);
}

void TVhm::BarMarksFollowBars()
{
    StandTbarSet->setChecked(EditToolBar->isVisibleTo(this));
    PostTBarSet->setChecked(PostSetToolBar->isVisibleTo(this));
    ObjTBarSet->setChecked(ObjToolBar->isVisibleTo(this));
    GeomTBarSet->setChecked(GeomToolBar->isVisibleTo(this));
    PosTBarSet->setChecked(PosTooBar->isVisibleTo(this));
}

// Each toggle turns its bar over from what the bar shows now and the mark follows: the
// key alone (the View menu never opened) alternates too.
void TVhm::ToggleBar(QToolBar* bar)
{
    bar->setVisible(!bar->isVisibleTo(this));
    BarMarksFollowBars();
}

void TVhm::StandTbarSetClick(QObject*)
{
    ToggleBar(EditToolBar);
}

void TVhm::ObjTBarSetClick(QObject*)
{
    ToggleBar(ObjToolBar);
}

void TVhm::GeomTBarSetClick(QObject*)
{
    ToggleBar(GeomToolBar);
}

void TVhm::PosTBarSetClick(QObject*)
{
    ToggleBar(PosTooBar);
}

void TVhm::PostTBarSetClick(QObject*)
{
    ToggleBar(PostSetToolBar);
}

// Page windows one above the other (horizontal) or side by side (vertical), each
// spanning the client area the other way.
void TVhm::TileSubWindows(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : MdiArea->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = area.height() * i / n;
            w->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            w->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
        }
    }
}

void TVhm::MmVertClick(QObject*)
{
    TileSubWindows(Qt::Horizontal);
}

void TVhm::MmHorzClick(QObject*)
{
    TileSubWindows(Qt::Vertical);
}

void TVhm::MmCascadeClick(QObject*)
{
    MdiArea->cascadeSubWindows();
}

void TVhm::MmUserStartSetClick(QObject*)
{
    MmUserStartSet->setChecked(!MmUserStartSet->isChecked());
}

void TVhm::MmUserMenuSetClick(QObject*)
{
    MmUserMenuSet->setChecked(!MmUserMenuSet->isChecked());
}

void TVhm::MmTimeOutClick(QObject*)
{
    MmTimeOut->setChecked(!MmTimeOut->isChecked());
}

void TVhm::MmPLCRangeSetClick(QObject*)
{
}
