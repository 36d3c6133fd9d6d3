// Object tools, shape tools, line buttons, the state box and the panel font box.
#include "shell/TVhm.h"

#include "KivObj/KivObj.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "platform/ui/Tag.h"
#include "shell/TEditRules.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QToolBar>

// Turns tool bar and menu choices into the drawing state of the edited page, and applies line,
// state and font choices to objects already placed. EditMode decides the page: 1 takes FirstPage,
// or ImagePage when there is none, 2 takes ImagePage, and other modes take HmPage, so callers must
// allow for null. Tool choices go to that page, while line, state and font changes work on HmPage.
// After changing an object they repaint it, mark the project modified and reload the inspector, in
// that order.
THmPage* TVhm::EditedPage() const
{
    switch (EditMode) {
    case 1: return FirstPage ? FirstPage : ImagePage;
    case 2: return ImagePage;
    default: return HmPage;
    }
}

// ToolButtonsUp and LimitedTools both build on this list, so a new object tool left out of it
// would neither pop up when another is chosen nor follow the page's object limit.
QList<QAction*> TVhm::ObjToolButtons() const
{
    return {TbStTxt, TbVal, TbBit, TbValRange, TbStBmp, TbActBmp, TbScale, TbProgBar, TbCirMeter,
            TbMsg, TbBtn, TbRtc, TbLighter, TbMetrol, TbXyCurve, TbCurves, TbInputVal, TbLine,
            TbRect, TbRectF, TbCir, TbCirF, TbCurve, TbChord, TbChordF, TbPie, TbPieF, TbPoly};
}

void TVhm::ToolButtonsUp()
{
    // The pointer is left pressed, so a caller that goes on to choose a tool has to release it
    // afterwards.
    tbPointTo->setChecked(true);
    for (QAction* act : ObjToolButtons())
        act->setChecked(false);
}

void TVhm::SelectTool(QObject* Sender)
{
    if (THmPage* page = EditedPage()) {
        // A polyline in progress is cancelled before the tool changes, so its points are not
        // carried into the next tool.
        page->PolyLineCancel();
        page->Tool = qint16(Tag(Sender));
    }
}

void TVhm::TbStTxtClick(QObject* Sender)
{
    ToolButtonsUp();
    if (auto* act = qobject_cast<QAction*>(Sender))
        act->setChecked(true);
    tbPointTo->setChecked(false);
    SelectTool(Sender);
}

void TVhm::MmStTxtClick(QObject* Sender)
{
    // Chosen from the menu, the tool has no button pressed in, and the pointer is released as
    // well.
    ToolButtonsUp();
    tbPointTo->setChecked(false);
    SelectTool(Sender);
}

void TVhm::ChooseShape(QObject* Sender, bool pushDown)
{
    ToolButtonsUp();
    tbPointTo->setChecked(false);
    if (auto* act = qobject_cast<QAction*>(Sender); act && pushDown)
        act->setChecked(true);
    if (THmPage* page = EditedPage()) {
        // A polyline begun with another kind is abandoned by the count alone.
        page->Tool = 17;
        page->GeomKind = Tag(Sender);
        page->PolyPtCount = 0;
    }
}

void TVhm::TbPolyClick(QObject* Sender)
{
    ChooseShape(Sender, true);
}

void TVhm::MmPolyClick(QObject* Sender)
{
    ChooseShape(Sender, false);
}

void TVhm::tbPointToClick(QObject*)
{
    tbPointTo->setChecked(true);
    if (THmPage* page = EditedPage()) {
        page->PolyLineCancel();
        page->PageCursor = Qt::ArrowCursor;
        // Asked at each focus the page tree takes back (a box's closing over it): a canvas
        // that shows the arrow already is not told of a change.
        if (QWidget* canvas = page->Canvas();
            !canvas->testAttribute(Qt::WA_SetCursor) || canvas->cursor().shape() != Qt::ArrowCursor)
            canvas->setCursor(Qt::ArrowCursor);
        page->Tool = 0;
        page->GeomKind = 0;
    }
    ToolButtonsUp();
}


void TVhm::TbSLineClick(QObject* Sender)
{
    const int tag = Tag(Sender);
    // Tag 4 stands for the dotted line, style 2 at width 1. Other tags are the width of a solid
    // line: tag 3 gives width 3 and style 0.
    if (tag == 4) {
        LineStyle = 2;
        LineWidth = 1;
    } else {
        LineWidth = tag;
        LineStyle = 0;
    }
    LineWidthBtnSync();
    if (HmPage && HmPage->ObjList) {
        for (TKivObj* o : HmPage->SelList) {
            auto* g = dynamic_cast<TGeom*>(o);
            // A mixed selection is allowed: objects that are not shapes are passed over and keep
            // their look.
            if (!g || o->ObjType != 17)
                continue;
            g->PenWidth = LineWidth;
            g->PenStyle = TPenStyle(LineStyle);
            g->BmpRePaint();
            g->Invalidate();
        }
    }
    MarkModified();
    if (HmPage)
        InspectorSeam::Run(InspectorSeam::Reload, *HmPage, HmPage->CurObj);
}

void TVhm::LineWidthBtnSync()
{
    for (QAction* act : {TbSLine, TbDLine, TbTLine, TbDot})
        act->setChecked(false);
    QAction* down = nullptr;
    if (LineStyle == 2)
        down = TbDot;
    else if (LineStyle == 0)
        down = LineWidth == 1 ? TbSLine : LineWidth == 2 ? TbDLine : LineWidth == 3 ? TbTLine : nullptr;
    if (down)
        down->setChecked(true);
}

void TVhm::ObjToolBarEnable(bool enable)
{
    // A pressed pointer is released when the bar is disabled; one that is already up is not
    // pressed by enabling.
    if (tbPointTo->isChecked())
        tbPointTo->setChecked(enable);
    for (QAction* act : ObjToolBar->actions())
        act->setEnabled(enable);
}

void TVhm::PageToolsReset()
{
    for (QToolBar* bar : {ObjToolBar, GeomToolBar, PosTooBar, PostSetToolBar})
        bar->setEnabled(true);
    tbPointTo->setChecked(true);
}

QList<QAction*> TVhm::LimitedTools() const
{
    QList<QAction*> tools = ObjToolButtons();
    tools += {tbPointTo, TbPgNum, TbSLine, TbDLine, TbTLine, TbDot, MmEle, MmPageSet, MmGlobalSet, TbQuickKey};
    return tools;
}

void TVhm::ObjToolsAllowed(bool pasteForbidden, bool curveOnPage)
{
    const QList<QAction*> tools = LimitedTools();
    if (pasteForbidden) {
        tbPointTo->setChecked(true);
        tbPointToClick(this);
    }
    // This sets the whole list, curve tools included, so the narrower curve rule further down has
    // to come after it or it would be undone.
    for (QAction* act : tools)
        act->setEnabled(!pasteForbidden);
    // Copy and Paste on the tool bar also need a selection and a clipboard: they follow
    // their Edit menu items, which the page keeps in line with both.
    TbCopy->setEnabled(!pasteForbidden && MmCopy->isEnabled());
    TbPaste->setEnabled(!pasteForbidden && MmPaste->isEnabled());
    // Kept beyond this call, because the Objects menu reads it to disable its own curve items on
    // models 2 to 6.
    CurveOnPage = curveOnPage ? 1 : 0;
    if (CurveOnPage || pasteForbidden) {
        tbPointToClick(this);
        TbCurves->setEnabled(false);
        TbXyCurve->setEnabled(false);
    } else {
        TbCurves->setEnabled(true);
        TbXyCurve->setEnabled(true);
    }
}

// ---- State box and panel font box ---------------------------------------------------------

void TVhm::LoadTextBoxLine(const QList<TnvLine>& lines, int index, bool enabled)
{
    // Filling the box from code must not reach its listeners as if the user had typed; the block
    // ends with the function.
    const QSignalBlocker block(TbMemo);
    TbMemo->setEnabled(enabled);
    TbMemo->clear();
    // A state without a line of its own shows nothing.
    if (index >= 0 && index < lines.size())
        TbMemo->setPlainText(lines[index].WideText);
}

void TVhm::TbState_BoxChange(QObject*)
{
    const int n = TbState_Box->currentIndex();
    tbPointToClick(this);
    THmPage* page = HmPage;
    TKivObj* o = page ? page->CurObj : nullptr;
    // Without a current object the choice has nowhere to go, though the pointer tool has been
    // restored by then.
    if (!o)
        return;
    switch (o->ObjType) {
    case 6:
        if (auto* a = dynamic_cast<TActBmp*>(o)) {
            a->SetBmpPt(n);
            page->Canvas()->update();
        }
        break;
    case 4:
        if (auto* v = dynamic_cast<TVrgBmp*>(o))
            v->SetCurPt(n);
        break;
    case 3:
        if (auto* d = dynamic_cast<TKivDevBmp*>(o)) {
            d->SetCurPt(n);
            d->Invalidate();
        }
        break;
    case 18:
        if (auto* l = dynamic_cast<TLight*>(o)) {
            l->SetBmpPt(n);
            l->BmpRePaint();
            // Reversed lights count their texts from the far end: with 4 states and CurPt 1, the
            // line is 4 - 1 - 1 = 2. CurPt is read after SetBmpPt so that the text belongs to the
            // new state.
            LoadTextBoxLine(l->StateTxts, l->Reverse ? l->TotalState - 1 - l->CurPt : l->CurPt, n != -1);
        }
        break;
    case 13:
        if (auto* b = dynamic_cast<TKivBtnBase*>(o)) {
            b->SetBtnPt(n);
            LoadTextBoxLine(b->StateTxts, b->CurPt, n != -1);
        }
        break;
    case 12:
        if (auto* m = dynamic_cast<TMsgTxt*>(o)) {
            m->SetMsgPt(n);
            LoadTextBoxLine(m->StateTxts, m->Reverse ? m->TotalState - 1 - m->CurPt : m->CurPt, n != -1);
        }
        break;
    default:
        // Types without a case leave here, before the project is marked modified.
        return;
    }
    o->Invalidate();
    // The state shown is stored with the object.
    MarkModified();
    InspectorSeam::Run(InspectorSeam::Reload, *page, o);
    EditMenuRefresh(*page);
}

void TVhm::TbState_UDChangingEx(int direction)
{
    tbPointToClick(this);
    const int count = TbState_Box->count();
    int n = TbState_Box->currentIndex() + (direction == 1 ? 1 : -1);
    // The lower bound is applied before the upper one, so an empty box ends at -1, no selection.
    // With 5 states, stepping up from index 4 gives 5, which is pulled back to 4.
    if (n <= 0)
        n = 0;
    if (n >= count)
        n = count - 1;
    {
        // The signal is held back and the handler called directly below, so it runs once per step,
        // even at an end where the index does not move.
        const QSignalBlocker block(TbState_Box);
        TbState_Box->setCurrentIndex(n);
    }
    TbState_BoxChange(TbState_Box);
}

void TVhm::TbFont_BoxChange(QObject*)
{
    const int n = TbFont_Box->currentIndex();
    tbPointToClick(this);
    // Only the current object is given the font, not the rest of a multiple selection.
    TKivObj* o = HmPage ? HmPage->CurObj : nullptr;
    if (!o)
        return;
    if (TEditRules::TakesPanelFont(o->ObjType))
        o->FontSet(n);
    o->BmpRePaint();
    o->Invalidate();
    MarkModified();
    InspectorSeam::Run(InspectorSeam::Reload, *HmPage, o);
}
