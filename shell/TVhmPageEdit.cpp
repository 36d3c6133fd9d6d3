// Page editing commands: edit menu, tools, tool bars, zoom and page views.
#include "shell/TVhm.h"

#include "pages/THmPage.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPlainTextEdit>

// ---- Page editing -----------------------------------------------------------------------

// The edit commands go to the window being edited; without one they do nothing.
void TVhm::TbUndoClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopUndoClick(this);
    // Runs without an edited page too, so the position bar is off after the command in either
    // case.
    PosToolBarEnable(false);
}

void TVhm::TbRedoClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopRedoClick(this);
    PosToolBarEnable(false);
}

void TVhm::MmDelClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopDelClick(this);
    PosToolBarEnable(false);
    // Comes after the page's own handler, so that controls it may have switched on while deleting
    // are off in the end.
    ObjControlsOff();
}

void TVhm::MmCutClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopCutClick(this);
}

void TVhm::MmCopyClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopCopyClick(this);
}

void TVhm::MmPasteClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopPasteClick(this);
}

void TVhm::MmMultiCopyClick(QObject* Sender)
{
    // The sender is handed on here, whereas the page's Pop handlers are given the main window as
    // theirs.
    if (THmPage* page = EditedPage())
        page->MmMultiCopyClick(Sender);
}

void TVhm::MmCopyAllClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->MmCopyAllClick(Sender);
}

void TVhm::MmPasteAllClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->MmPasteAllClick(Sender);
}

void TVhm::ObjControlsOff()
{
    // setChecked makes an action emit toggled but not triggered, so unchecking it here does not
    // count as a click on the button.
    TbText->setChecked(false);
    TbBmp->setChecked(false);
    StateControlsEnable(false);
    TbFont_Lab->setEnabled(false);
    TbFont_Box->setEnabled(false);
}
void TVhm::MmMoveUpClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->MmMoveUpClick(Sender);
}

void TVhm::MmMovDnClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->MmMoveDnClick(Sender);
}

void TVhm::MmMovTopClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->MmMovTopClick(Sender);
}

void TVhm::MmMovbuttonClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->MmMovbuttonClick(Sender);
}

void TVhm::MmSelAllClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->PopSelAllClick(this);
    // Has to follow the selection for the same reason as in MmDelClick: the last call decides how
    // the controls stand.
    ObjControlsOff();
}
void TVhm::TbStepUpClick(QObject*)
{
    // StepObjs takes the direction as a number: 0 up, 1 down, 2 left, 3 right. The four step
    // handlers differ in nothing else.
    if (THmPage* page = EditedPage())
        page->StepObjs(0);
}

void TVhm::TbStepDownClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->StepObjs(1);
}

void TVhm::TbStepLeftClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->StepObjs(2);
}

void TVhm::TbStepRightClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->StepObjs(3);
}

void TVhm::TbSideUpClick(QObject*)
{
    // The side numbers go on where the step directions end, in the same order: 4 up, 5 down, 6
    // left, 7 right. AlignObjs is given these, not 0 to 3.
    if (THmPage* page = EditedPage())
        page->AlignObjs(4);
}

void TVhm::TbSideDownClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->AlignObjs(5);
}

void TVhm::TbSideLeftClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->AlignObjs(6);
}

void TVhm::TbSideRightClick(QObject*)
{
    if (THmPage* page = EditedPage())
        page->AlignObjs(7);
}

void TVhm::FormKeyDown(QKeyEvent* event)
{
    // A key the main window gets itself belongs to the active page in edit mode 3. One
    // pressed in a tool window, a tool bar's box or a dialog reaches it only because that
    // widget left it: it stays there.
    quint16 key = TPageCanvas::KeyCodeOf(event->key());
    // Null when no widget of the program has the keyboard focus; the key then counts as the main
    // window's own.
    const QWidget* focus = QApplication::focusWidget();
    const bool ours = !focus || focus == this || MdiArea->isAncestorOf(focus);
    // A key code of 0 means that the canvas has no code for the key, so there is nothing to hand
    // on.
    if (EditMode != 3 || !HmPage || !key || !ours) {
        // Ignoring the event leaves it to Qt's usual handling, while accepting it below ends its
        // way here.
        event->ignore();
        return;
    }
    HmPage->FormKeyDown(key, TPageCanvas::ShiftOf(event->modifiers(), {}));
    event->accept();
}
