// Editing on the page background: the rubber band, placing objects from the current tool,
// drawing a polyline, the keys that reach the page, alignment, steps, z-order, closing the
// window, and the undo snapshots these edits take.
#include "pages/THmPage.h"

#include "KivObj/TGeom.h"
#include "devices/TDeviceInfo.h"
#include "pages/TEditGeom.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageHost.h"
#include "pages/TPageSink.h"
#include "project/TPrjData.h"
#include "appui/ShowMsg.h"

#include <QCloseEvent>
#include <QStringBuilder>

namespace {
constexpr int GeomPolyline = 11;
// The shape tool needs a kind as well: with Tool at 17 and GeomKind at 0 the mouse handlers act as
// if no tool were chosen, so a press and drag selects instead of placing.
constexpr int ShapeTool = 17;
}

// ---- Helpers ---------------------------------------------------------------------------

namespace {
// The owner of a page that has none (a page tested alone): edits stay on the page.
class TNoPageHost final : public TPageHost {
public:
    TPageEnv Env() const override { return TPageEnv::FromProject(); }
    TPrjData& Prj() override { return FPrj; }
    QString PrjName() const override { return {}; }
    PgDataStr* PageEntry(int) override { return nullptr; }
    bool StorePageBlock(int, const QByteArray&) override { return false; }
    // The same mode FormMouseDown asks for on a press, so a page without an owner is in it from
    // the start and SetEditMode has nothing to keep.
    int EditMode() const override { return 3; }
    void SetEditMode(int) override {}
    // Since this stays false, FormClose skips CompilePage for a page without an owner, which has
    // nowhere to store its block.
    bool Modified() const override { return false; }
    void MarkModified() override {}
    bool ImageSizeOver(int) override { return false; }
    void SetObjTypeName(TKivObj*) const override {}
    QString ButtonTypeName() const override { return {}; }
    QList<THmPage*> PageWindows() const override { return {}; }
    void PageClosed(THmPage&) override {}
    bool GridShown() const override { return false; }
    bool PageHiddenChecked() const override { return false; }
    void SetPageHiddenChecked(bool) override {}
    int LineWidth() const override { return 1; }
    int LineStyle() const override { return 0; }
    void LineWidthBtnSync(int, int) override {}
    bool GeomToolBarVisible() const override { return false; }
    QString ToolHint(const QString&) const override { return {}; }
    void PageCreated(THmPage&) override {}
    void PageActivated(THmPage&) override {}
    void ObjToolsAllowed(bool, bool) override {}
    void tbPointToClick() override {}
    void ToolButtonsUp() override {}
    void EditMenuRefresh(THmPage&) override {}
    void PgSetMenuRefresh(THmPage&) override {}
    void ObjToolSet(THmPage&, TKivObj*) override {}
    void FontBoxSet(TKivObj*) override {}
    void PosToolBarSet(TKivObj*) override {}
    void PosToolBarEnable(bool) override {}
    void SideButtonsEnable(bool) override {}
    void TbBmpReadClick(THmPage&) override {}
    void ShowStatus(int, const QString&) override {}
    bool TransferRunning() const override { return false; }

private:
    TPrjData FPrj;
};
}

TPageHost& THmPage::H() const
{
    static TNoPageHost none;
    return FHost ? *FHost : none;
}

// True means the caller must stop. The call also has a side effect: PopAutoPopup is rewritten each
// time, to false while a transfer runs and back to true at the first call after it ends.
bool THmPage::TransferGuard()
{
    PopAutoPopup = !H().TransferRunning();
    return !PopAutoPopup;
}

void THmPage::MarkEdited()
{
    H().MarkModified();
}

// CurObj is left alone, so a caller that drops the selection for good must clear it too, as
// LetGoSelection does. The batch lives until the function returns and so spans every SetSelected
// call.
void THmPage::DeselectAll()
{
    const TPageCanvas::TBatch batch(*FCanvas);
    for (TKivObj* o : SelList)
        o->SetSelected(false);
    SelList.clear();
}

void THmPage::LetGoSelection()
{
    // A shape has no inline edit in the inspector.
    if (CurObj && CurObj->ObjType != 17)
        InspectorSeam::Run(InspectorSeam::CommitEdit, *this, CurObj);
    // This follows the commit above because the inspector's pending edit belongs to CurObj, which
    // must still be set when the edit is written back.
    DeselectAll();
    CurObj = nullptr;
    H().EditMenuRefresh(*this);
}

bool THmPage::IsSelected(const TKivObj* obj) const
{
    // Only addresses are compared and obj is never dereferenced, so a pointer to an object that
    // may already be gone can be passed.
    return std::find(SelList.begin(), SelList.end(), obj) != SelList.end();
}

QString THmPage::ObjStatusText(const TKivObj& o) const
{
    const TPageEnv env = ProjectEnv();
    // Each divisor is held at 1 or more, so an unset zoom or grid cannot divide by zero. Positions
    // are stored zoomed and are brought back by integer division: Left 96 at zoom 4 with a grid
    // width of 2 shows as 96 / 4 / 2 = 12.
    const int z = std::max(Zoom, 1), gw = std::max(env.GridW(), 1), gh = std::max(env.GridH(), 1);
    // Put together in one piece: the bar names the object at every press and pointer move.
    return o.InfoTxt % u" (" % QString::number(o.Left / z / gw) % u", " % QString::number(o.Top / z / gh)
           % u") [W=" % QString::number(o.Width / z / gw) % u", H=" % QString::number(o.Height / z / gh) % u"] ";
}

void THmPage::ShowObjStatus(const TKivObj& obj)
{
    // FStatusObj does not own the object and is not cleared when the object goes away;
    // RefreshSelStatus checks it against SelList before using it.
    FStatusObj = &obj;
    H().ShowStatus(1, ObjStatusText(obj));
}

void THmPage::ShowSelStatus()
{
    // Several selected objects give an empty text here, whereas RefreshSelStatus names one of
    // them.
    if (SelList.size() == 1 && SelList.front()) {
        ShowObjStatus(*SelList.front());
    } else {
        FStatusObj = nullptr;
        H().ShowStatus(1, QString());
    }
}

void THmPage::RefreshSelStatus()
{
    // A drag, an alignment or a paste moved objects after the bar named one; an undo
    // may have replaced them all.
    const TKivObj* named = FStatusObj && IsSelected(FStatusObj) ? FStatusObj
                           : SelList.empty()                    ? nullptr
                                                                : SelList.back();
    // The object already named keeps its place while it is still selected; otherwise the last
    // selected one takes over. An object replaced by an undo is no longer in SelList, so its old
    // address is dropped without being read.
    if (named) {
        ShowObjStatus(*named);
    } else {
        FStatusObj = nullptr;
        H().ShowStatus(1, QString());
    }
}

void THmPage::ShowPointer(int x, int y)
{
    const TPageEnv env = ProjectEnv();
    H().ShowStatus(0, MsgText(394) + QString::number(TEditGeom::PanelPos(x, Zoom, env.GridW()))
                             + QStringLiteral(" , ") + MsgText(395)
                             + QString::number(TEditGeom::PanelPos(y, Zoom, env.GridH())));
}

// Entry i of order is the old index of the object that moves to place i: {2, 0, 1} turns A, B, C
// into C, A, B. It must name each index once, since a repeated one would move from an emptied
// pointer. A list of the wrong size changes nothing. The objects themselves stay where they are in
// memory, so CurObj, SelList and OverList remain valid.
void THmPage::ApplyOrder(const std::vector<int>& order)
{
    if (!ObjList || order.size() != ObjList->size())
        return;
    TObjList sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.push_back(std::move((*ObjList)[size_t(i)]));
    *ObjList = std::move(sorted);
    FCanvas->update();
}

// ---- Undo snapshots --------------------------------------------------------------------

void THmPage::PushUndo()
{
    // The snapshot shows the page as it is now, so this has to be called before the edit, as the
    // placing code does ahead of AddObj.
    PushUndo(UndoSnapshot());
}

// Takes a snapshot made earlier, for a caller that learns only afterwards that an edit happened.
// At UndoDepth entries the oldest is dropped first, and a new edit empties the redo list because
// its states no longer follow from the page. The menu is refreshed last so that it sees both lists
// as they now are.
void THmPage::PushUndo(QByteArray snapshot)
{
    MarkEdited();
    if (UndoList.size() >= size_t(UndoDepth))
        UndoList.erase(UndoList.begin());
    RedoList.clear();
    UndoList.push_back(std::move(snapshot));
    H().EditMenuRefresh(*this);
}

// ---- Drawing over the page -------------------------------------------------------------

void THmPage::DrawRubberBand()
{
    // This is a toggle, not a "show": callers test BandShown first, otherwise a second call would
    // bring back a band that was meant to go.
    BandShown = !BandShown;
    FCanvas->update();
}

void THmPage::DrawObjOutline(TKivObj* obj)
{
    if (!obj)
        return;
    // Also a toggle, so two calls on the same object cancel out.
    obj->OutlineOn = !obj->OutlineOn;
    FCanvas->update();
}

// ---- Mouse on the page background ------------------------------------------------------

void THmPage::FormMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    const bool image = IsImagePage();
    if (!image)
        H().SetEditMode(3);
    if (TransferGuard())
        return;
    // An image page skips this and keeps CurObj; it claims the editing on the release instead. On
    // other pages the open inspector edit is committed before CurObj is cleared, while its object
    // is still known.
    if (!image) {
        if (CurObj)
            InspectorSeam::Run(InspectorSeam::CommitEdit, *this, CurObj);
        CurObj = nullptr;
        HmPage = this;
    }
    FCanvas->setFocus();
    // A right press with the shape tool passes through, because the polyline branch below uses it
    // to cancel. Without that tool an ordinary page stops here, before the selection is cleared,
    // so the selected objects stay selected.
    if (Button == Qt::RightButton && Tool != ShapeTool && GeomKind != GeomPolyline) {
        // A right click on an image page goes on with the pointer tool.
        if (!image)
            return;
        H().tbPointToClick();
        Tool = 0;
        GeomKind = 0;
    }

    IgnoreMouse = 0;
    if (!SelList.empty()) {
        DeselectAll();
        H().PosToolBarEnable(false);
    }
    H().ObjToolSet(*this, nullptr);

    const TPageEnv env = ProjectEnv();
    // The snapped press point is kept in DragX1 and DragY1 until FormMouseUp, which pairs it with
    // the release point to place the object.
    DragX1 = TEditGeom::Snap(X, Zoom, env.GridW());
    DragY1 = TEditGeom::Snap(Y, Zoom, env.GridH());
    if (PlacesObjects() && Tool == ShapeTool && GeomKind == GeomPolyline) {
        // Every press adds a point, including the double click that ends the line and the right
        // press that cancels it. The test keeps the index inside PolyPts.
        if (PolyPtCount < int(PolyPts.size()))
            PolyPts[size_t(PolyPtCount++)] = QPoint(DragX1, DragY1);
        PolyEnd = QPoint(DragX1, DragY1);
        FCanvas->update();
        // A polyline holds at most its last possible point: the one that fills it ends it.
        if ((Shift & ssDouble) || PolyPtCount >= int(PolyPts.size())) {
            // The snapshot comes before AddObj so that undo returns to the page without the line.
            // GeomKind and PolyPtCount are reset only after AddObj, which is not handed the kind
            // or the points and runs while both still stand as drawn.
            PushUndo();
            TKivObj* o = AddObj(ShapeTool, DragX1, DragY1);
            GeomKind = 0;
            PolyPtCount = 0;
            // AddObj may give no object; the tool is then still put back to the pointer below.
            if (o) {
                o->SetSelected(true);
                SelList.push_back(o);
                if (auto* g = dynamic_cast<TGeom*>(o)) {
                    g->PenWidth = H().LineWidth();
                    g->PenStyle = TPenStyle(H().LineStyle());
                }
                o->BmpRePaint();
                o->Invalidate();
            }
            H().tbPointToClick();
            Tool = 0;
        } else if (Button == Qt::RightButton) {
            PolyLineCancel();
            H().tbPointToClick();
            Tool = 0;
        }
        H().EditMenuRefresh(*this);
        return;
    }
    if (Button == Qt::LeftButton) {
        // All four corners start at the press point, so a click without a move leaves a band of no
        // size. The band is also drawn while a placing tool drags out a new object.
        RubberBand.fill(QPoint(DragX1, DragY1));
        if (!BandShown)
            DrawRubberBand();
    }
    H().EditMenuRefresh(*this);
}

void THmPage::FormMouseMove(TShiftState Shift, int X, int Y)
{
    if (TransferGuard())
        return;
    if (!IsLive()) {
        PageCursor = Qt::ArrowCursor;
        return;
    }
    if (IgnoreMouse)
        return;
    const TPageEnv env = ProjectEnv();
    const int x = TEditGeom::Snap(X, Zoom, env.GridW()), y = TEditGeom::Snap(Y, Zoom, env.GridH());
    ShowPointer(x, y);
    const bool places = PlacesObjects();
    // The shape tool counts as a tool only once a kind is chosen, which decides between the cross
    // and the arrow.
    const bool tool = Tool != 0 && (Tool != ShapeTool || GeomKind != 0);
    PageCursor = places && tool ? Qt::CrossCursor : Qt::ArrowCursor;

    // Before the first point there is nothing to draw from, so the free end follows the pointer
    // only from then on, with or without a button held.
    if (places && Tool == ShapeTool && GeomKind == GeomPolyline && PolyPtCount > 0) {
        PolyEnd = QPoint(x, y);
        FCanvas->update();
        return;
    }
    if ((Shift & ssLeft) && SelList.empty() && BandShown) {
        // Corner 0 stays at the press point and the others follow the pointer. Pressed at (10, 10)
        // and moved to (50, 30), the corners are (10, 10), (50, 10), (50, 30) and (10, 30).
        const QPoint c0 = RubberBand[0];
        RubberBand[1] = QPoint(x, c0.y());
        RubberBand[2] = QPoint(x, y);
        RubberBand[3] = QPoint(c0.x(), y);
        FCanvas->update();
    }
    // With nothing selected, the pointer over the background clears the object text.
    if (SelList.empty())
        H().ShowStatus(1, QString());
}

void THmPage::SelObjInRgn()
{
    if (!ObjList)
        return;
    // SelList is expected to be empty here, as the caller checks: objects outside the band lose
    // their Selected flag below but are not taken out of the list. Those inside are added in page
    // order, so SelList.back() is the last of them in ObjList.
    const TEditGeom::TBox box = TEditGeom::BandBox(RubberBand);
    for (const auto& p : *ObjList) {
        TKivObj* o = p.get();
        if (TEditGeom::InBand(box, QRect(o->Left, o->Top, o->Width, o->Height))) {
            o->SetSelected(true);
            if (!IsSelected(o))
                SelList.push_back(o);
        } else if (o->Selected) {
            o->SetSelected(false);
        }
    }
}

void THmPage::FormMouseUp(Qt::MouseButton Button, TShiftState, int X, int Y)
{
    if (TransferGuard())
        return;
    if (!IsLive())
        return;
    // IgnoreMouse swallows the moves and one release; clearing it here lets the next gesture work
    // normally.
    if (IgnoreMouse) {
        IgnoreMouse = 0;
        return;
    }
    PageCursor = Qt::ArrowCursor;
    FCanvas->update();
    const TPageEnv env = ProjectEnv();
    // Copies from before the release, compared at the end to see whether it changed anything.
    const std::vector<TKivObj*> selected = SelList;
    const TKivObj* current = CurObj;
    bool placed = false;

    if (Tool == 0 || (Tool == ShapeTool && GeomKind == 0)) {
        if (SelList.empty()) {
            if (BandShown)
                DrawRubberBand();
            if (Button == Qt::LeftButton)
                SelObjInRgn();
            // Only a single hit becomes the current object; with several, CurObj keeps the value
            // it had.
            if (SelList.size() == 1)
                CurObj = SelList.front();  // the inspector shows it as the commands follow
        }
        ClaimBackground();
    } else {
        const QSize client = ClientSize();
        // A release outside the page counts as one on its edge: with a client width of 960, a
        // snapped X of 1000 becomes 960.
        DragX2 = std::clamp(TEditGeom::Snap(X, Zoom, env.GridW()), 0, client.width());
        DragY2 = std::clamp(TEditGeom::Snap(Y, Zoom, env.GridH()), 0, client.height());
        if (BandShown)
            DrawRubberBand();
        if (PlacesObjects() && !(Tool == ShapeTool && GeomKind == GeomPolyline) && Button == Qt::LeftButton) {
            placed = true;
            PushUndo();
            // Only the origin is used from this first call. Whether the drag also sets a size
            // depends on BmpFollowSize, which is known once the object exists, so Place is called
            // again below for objects that are not shapes.
            const TEditGeom::TPlace first = TEditGeom::Place(DragX1, DragY1, DragX2, DragY2, Zoom, env.GridW(),
                                                             env.GridH(), false);
            TKivObj* o = AddObj(Tool, first.Origin.x(), first.Origin.y());
            CurObj = o;
            if (o) {
                if (auto* g = dynamic_cast<TGeom*>(o)) {
                    g->PenWidth = H().LineWidth();
                    g->PenStyle = TPenStyle(H().LineStyle());
                    o->BmpRePaint();
                } else {
                    const TEditGeom::TPlace p = TEditGeom::Place(DragX1, DragY1, DragX2, DragY2, Zoom, env.GridW(),
                                                                 env.GridH(), o->BmpFollowSize);
                    if (p.Sized) {
                        o->Left = p.Origin.x();
                        o->Top = p.Origin.y();
                        // The bitmap holds the unzoomed size and the object the zoomed one: a
                        // width of 40 at zoom 4 gives a 40 wide bitmap and a Width of 160. The
                        // selection region and the picture are renewed after the new bounds are
                        // set, as both depend on them.
                        o->ObjBmp.SetSize(p.BmpW, p.BmpH);
                        o->SetWidth(p.BmpW * Zoom);
                        o->SetHeight(p.BmpH * Zoom);
                        o->RecordSelRgn();
                        o->BmpRePaint();
                    }
                }
                o->SetSelected(true);
                SelList.push_back(o);
                o->Invalidate();
            }
        }
    }
    // The press brought the commands and the inspector in line with the page; a release that
    // selected and placed nothing leaves them as they are (an image page claims the editing
    // only now: it is brought in line always).
    if (placed || SelList != selected || CurObj != current || IsImagePage())
        H().EditMenuRefresh(*this);
    ObjNumberCheck(this);
}

// Acts only while a polyline is being drawn in its own edit mode. The collected points are dropped
// by resetting the count; Tool and GeomKind stay, so a caller that wants the pointer tool back
// must switch to it itself.
void THmPage::PolyLineCancel()
{
    if (H().EditMode() != PolyLineMode() || Tool != ShapeTool || GeomKind != GeomPolyline)
        return;
    PolyPtCount = 0;
    FCanvas->update();
}

// ---- Keys ------------------------------------------------------------------------------

void THmPage::FormKeyDown(quint16& Key, TShiftState Shift)
{
    if (!TakesKeys() || TransferGuard())
        return;
    if (Key == 46) {
        // An image page takes the key whether or not something is selected.
        if (!SelList.empty() || IsImagePage())
            PopDelClick(this);
        return;
    }
    if (!SelList.empty()) {
        // The key goes to the last selected object. The selection is counted again after the call,
        // since handling the key may change it.
        ObjKeyDown(SelList.back(), Key, Shift);
        H().SideButtonsEnable(SelList.size() > 1);
    }
}

void THmPage::FormKeyUp(quint16& Key, TShiftState)
{
    if (Key == 46)
        ObjNumberCheck(this);
}

// ---- Alignment, steps, z-order ---------------------------------------------------------

void THmPage::AlignObjs(int mode)
{
    if (SelList.empty())
        return;
    std::vector<QRect> rects;
    for (const TKivObj* o : SelList)
        rects.emplace_back(o->Left, o->Top, o->Width, o->Height);
    // The result runs parallel to SelList, so pos[i] belongs to SelList[i], and the rectangles
    // must be gathered in that same order.
    const std::vector<QPoint> pos = TEditGeom::Align(rects, mode);
    for (size_t i = 0; i < SelList.size(); ++i) {
        SelList[i]->Left = pos[i].x();
        SelList[i]->Top = pos[i].y();
        SelList[i]->RecordSelRgn();
    }
    FCanvas->update();
    InspectorSeam::Run(InspectorSeam::AlignRefresh, *this, CurObj);
    RefreshSelStatus();
    MarkEdited();
    FormResize(this);
}

void THmPage::StepObjs(int mode)
{
    const TPageEnv env = ProjectEnv();
    // One panel pixel at the model's default zoom, whatever the window's zoom.
    const int stepY = env.DefaultZoom() * env.GridH(), stepX = env.DefaultZoom() * env.GridW();
    const QSize client = ClientSize();
    for (TKivObj* o : SelList) {
        switch (mode) {
        // Modes 0 and 1 move along the height and 2 and 3 along the width, with the last argument
        // telling the two directions apart. The client size is passed as the limit; another mode
        // leaves the position as it is.
        case 0: o->Top = TEditGeom::StepPos(o->Top, o->Height, stepY, client.height(), false); break;
        case 1: o->Top = TEditGeom::StepPos(o->Top, o->Height, stepY, client.height(), true); break;
        case 2: o->Left = TEditGeom::StepPos(o->Left, o->Width, stepX, client.width(), false); break;
        case 3: o->Left = TEditGeom::StepPos(o->Left, o->Width, stepX, client.width(), true); break;
        default: break;
        }
        o->RecordSelRgn();
    }
    FCanvas->update();
    // The inspector is reloaded only for a single object, whose position it then shows anew.
    if (SelList.size() == 1 && CurObj && !IsImagePage())
        InspectorSeam::Run(InspectorSeam::Reload, *this, CurObj);
    RefreshSelStatus();
    MarkEdited();
    FormResize(this);
}

namespace {
int ZOrderIndexOf(const TObjList& list, const TKivObj* o)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == o)
            return int(i);
    // Means the object is not on this page. Callers pass the value straight on to TEditGeom
    // without testing it.
    return -1;
}
}

// The z-order commands change what the page stores, so they mark the project.
void THmPage::MmMovTopClick(QObject*)
{
    if (!ObjList || !CurObj)
        return;
    // TEditGeom only works out the new order as a list of indices; ApplyOrder then moves the
    // objects.
    ApplyOrder(TEditGeom::MoveTop(int(ObjList->size()), ZOrderIndexOf(*ObjList, CurObj)));
    MarkEdited();
}

void THmPage::MmMovbuttonClick(QObject*)
{
    if (!ObjList || !CurObj)
        return;
    ApplyOrder(TEditGeom::MoveBottom(int(ObjList->size()), ZOrderIndexOf(*ObjList, CurObj)));
    MarkEdited();
}

void THmPage::MoveUPDOWN(int direction)
{
    if (!ObjList || !CurObj)
        return;
    // OverList is rebuilt for the current object before the move, so it holds that object and
    // those overlapping it. The new order itself is computed from the rectangles of the whole
    // page.
    FillOverList(CurObj);
    std::vector<QRect> rects;
    for (const auto& o : *ObjList)
        rects.emplace_back(o->Left, o->Top, o->Width, o->Height);
    const std::vector<int> order = TEditGeom::MoveUpDown(rects, ZOrderIndexOf(*ObjList, CurObj), direction);
    ApplyOrder(order);
    MarkEdited();
}

void THmPage::MmMoveUpClick(QObject*)
{
    MoveUPDOWN(0);
}

void THmPage::MmMoveDnClick(QObject*)
{
    MoveUPDOWN(1);
}

// The object itself is taken in without the overlap test, so the list is not empty when c is on
// the page. Entries follow the page's order and do not own their objects. A null c just empties
// the list.
void THmPage::FillOverList(const TKivObj* c)
{
    OverList.clear();
    if (!ObjList || !c)
        return;
    const QRect cr(c->Left, c->Top, c->Width, c->Height);
    for (const auto& o : *ObjList)
        if (o.get() == c || TEditGeom::Overlaps(QRect(o->Left, o->Top, o->Width, o->Height), cr))
            OverList.push_back(o.get());
}

// ---- Window size and closing -----------------------------------------------------------

void THmPage::FormResize(QObject*)
{
    const TPageEnv env = ProjectEnv();
    // Any zoom other than these five is treated as 4, so the canvas never collapses to nothing: a
    // panel 480 wide with a grid width of 1 and Zoom at 0 gives 480 * 4 = 1920.
    const int z = (Zoom == 1 || Zoom == 2 || Zoom == 4 || Zoom == 8 || Zoom == 16) ? Zoom : 4;
    FCanvas->setFixedSize(env.PanelWidth() * z * env.GridW(), env.PanelHeight() * z * env.GridH());
}

bool THmPage::FormClose(QObject*)
{
    // During a transfer the window is minimized instead of closed, and the page stays alive.
    if (TransferGuard()) {
        showMinimized();
        return false;
    }
    // A page holding edits is stored whether or not it is the active form, and stays
    // open when it cannot be.
    if (ObjList && H().Modified() && CompilePage() < 0)
        return false;
    return true;
}

void THmPage::closeEvent(QCloseEvent* event)
{
    // Ignoring the event is what keeps the window open when FormClose refuses.
    if (!FormClose(this)) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    // The deletion waits for the event loop, because this object's own handler is still running.
    deleteLater();
}
