#include "pages/TPageCanvas.h"

#include "pages/THmPage.h"
#include "platform/ui/StillLook.h"
#include "platform/ui/TStdIconStyle.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <cstddef>
#include <algorithm>
#include <utility>

TPageCanvas::TPageCanvas(THmPage* page) : QWidget(page), FPage(page)
{
    setObjectName(QStringLiteral("PageCanvas"));
    StillLook::StillKind<TPageCanvas>();
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // The page window asks no tips over its page (its title bar has its own).
    TStdIconStyle::ShowsNoTips(*this);
}

TKivObj* TPageCanvas::HitTest(const QPoint& pos) const
{
    if (!FPage->ObjList)
        return nullptr;
    const TObjList& list = *FPage->ObjList;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        TKivObj* o = it->get();
        if (o->Visible && QRect(o->Left, o->Top, o->Width, o->Height).contains(pos))
            return o;
    }
    return nullptr;
}

void TPageCanvas::Forget(const TKivObj* obj)
{
    if (!obj || FPressed == obj)
        FPressed = nullptr;
}

TShiftState TPageCanvas::ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
{
    TShiftState s = 0;
    if (mods & Qt::ShiftModifier)
        s |= ssShift;
    if (mods & Qt::AltModifier)
        s |= ssAlt;
    if (mods & Qt::ControlModifier)
        s |= ssCtrl;
    if (buttons & Qt::LeftButton)
        s |= ssLeft;
    if (buttons & Qt::RightButton)
        s |= ssRight;
    if (buttons & Qt::MiddleButton)
        s |= ssMiddle;
    return s;
}

quint16 TPageCanvas::KeyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    default: return 0;
    }
}

void TPageCanvas::Press(QMouseEvent* event, TShiftState extra)
{
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons()) | extra;
    setFocus(Qt::MouseFocusReason);
    TKivObj* o = HitTest(pos);
    FPressed = o;
    FPagePressed = !o;
    if (o) {
        FPage->ObjMouseDown(o, event->button(), shift, pos.x() - o->Left, pos.y() - o->Top);
        // The double click follows the second press, as the object's own event.
        if ((extra & ssDouble) && FPressed == o)
            FPage->OpenObjDlg(o);
    } else {
        FPage->FormMouseDown(event->button(), shift, pos.x(), pos.y());
    }
}

void TPageCanvas::mousePressEvent(QMouseEvent* event)
{
    Press(event, 0);
}

void TPageCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    Press(event, ssDouble);
}

void TPageCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    TKivObj* o = FPressed ? FPressed : FPagePressed ? nullptr : HitTest(pos);
    if (o)
        FPage->ObjMouseMove(o, shift, pos.x() - o->Left, pos.y() - o->Top);
    else
        FPage->FormMouseMove(shift, pos.x(), pos.y());
    FollowCursor(o);
}

void TPageCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const TShiftState shift = ShiftOf(event->modifiers(), event->buttons());
    TKivObj* o = FPressed;
    const bool page = FPagePressed;
    FPressed = nullptr;
    FPagePressed = false;
    if (o)
        FPage->ObjMouseUp(o, event->button(), shift, pos.x() - o->Left, pos.y() - o->Top);
    else if (page)
        FPage->FormMouseUp(event->button(), shift, pos.x(), pos.y());
    FollowCursor(HitTest(pos));
}

void TPageCanvas::FollowCursor(const TKivObj* over)
{
    // Over an object its zone shows; elsewhere the page's own cursor. Set only when it
    // changes: a move over the page sets the same one again and again.
    const Qt::CursorShape shape = over ? over->Cursor : FPage->PageCursor;
    if (!testAttribute(Qt::WA_SetCursor) || cursor().shape() != shape)
        setCursor(shape);
}

void TPageCanvas::keyPressEvent(QKeyEvent* event)
{
    quint16 key = KeyCodeOf(event->key());
    if (!key) {
        QWidget::keyPressEvent(event);
        return;
    }
    FPage->FormKeyDown(key, ShiftOf(event->modifiers(), {}));
}

void TPageCanvas::keyReleaseEvent(QKeyEvent* event)
{
    quint16 key = KeyCodeOf(event->key());
    if (key)
        FPage->FormKeyUp(key, ShiftOf(event->modifiers(), {}));
    else
        QWidget::keyReleaseEvent(event);
}

void TPageCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (FPage->PopAutoPopup && FPage->PgPopMm)
        FPage->PgPopMm->popup(event->globalPos());
}

void TPageCanvas::Invalidate(const QRect& part)
{
    if (FBatches == 0)
        update(part);
    else if (!part.isEmpty())
        FPending |= part;
}

void TPageCanvas::Invalidate(const QRegion& parts)
{
    if (FBatches == 0) {
        update(parts);
        return;
    }
    // A region of many rectangles costs more to grow than its bounds paint: past a few
    // objects' handles the places go into the bounds.
    constexpr int MaxParts = 256;
    if (FPendingParts.rectCount() + parts.rectCount() > MaxParts) {
        FPending |= FPendingParts.boundingRect() | parts.boundingRect();
        FPendingParts = QRegion();
    } else {
        FPendingParts += parts;
    }
}

bool TPageCanvas::TakeCompare(const QRegion& place)
{
    if (FBatches > 0
        && (FPending.contains(place.boundingRect())
            || (!FPendingParts.isEmpty() && (place - FPendingParts).isEmpty())))
        return false;
    return FCompared++ < MaxCompared;
}

void TPageCanvas::EndBatch()
{
    if (--FBatches > 0)
        return;
    if (!FPending.isEmpty())
        update(std::exchange(FPending, QRect()));
    if (!FPendingParts.isEmpty())
        update(std::exchange(FPendingParts, QRegion()));
}

void TPageCanvas::paintEvent(QPaintEvent* event)
{
    FCompared = 0;
    QPainter p(this);
    // Places far apart (the object left and the object chosen, or their handles and
    // outline edges) are painted each alone: their bounding rectangle may hold most of the
    // page. A place may reach past the region: the painter keeps to it.
    constexpr size_t MaxPlaces = 48;
    std::vector<QRect> parts = Places(event->region());
    if (parts.size() <= 4 * MaxPlaces)
        parts = Gathered(std::move(parts));
    const QRect bound = event->rect();
    qint64 area = 0;
    for (const QRect& r : parts)
        area += qint64(r.width()) * r.height();
    if (FPage->ObjList && parts.size() > 1 && parts.size() <= MaxPlaces
        && area * 2 < qint64(bound.width()) * bound.height()) {
        // The places together, the page's objects walked once: the region given is theirs,
        // so what is drawn over the page needs no clip of each place either (the polyline
        // being drawn excepted: a clip may move the pixels of a line).
        if (FPage->PolyPtCount <= 0 && FPage->PaintPlaces(p, parts)) {
            PaintOverlay(p);
            return;
        }
        for (const QRect& r : parts) {
            p.setClipRect(r);
            PaintAll(p);
        }
        return;
    }
    p.setClipRect(bound);
    PaintAll(p);
}

std::vector<QRect> TPageCanvas::Places(const QRegion& region)
{
    // The toolkit cuts a region into bands of rows: two objects side by side come as four
    // rectangles, each object's two halves painted apart (the objects beneath them twice).
    // Rectangles stacked on one another with the same columns are one place again.
    std::vector<QRect> places;
    for (const QRect& r : region) {
        const auto above = std::find_if(places.begin(), places.end(), [&r](const QRect& p) {
            return p.left() == r.left() && p.right() == r.right() && p.bottom() + 1 == r.top();
        });
        if (above != places.end())
            above->setBottom(r.bottom());
        else
            places.push_back(r);
    }
    return places;
}

std::vector<QRect> TPageCanvas::Gathered(std::vector<QRect> places)
{
    constexpr int Near = 2;        // pixels between places that go together
    constexpr qint64 Small = 256;  // a rectangle of both this small joins them anyway
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    for (size_t i = 0; i < places.size(); ++i) {
        // Joined ones may reach further places: those before i are looked at again.
        for (size_t j = 0; j < places.size(); ++j) {
            if (j == i || !places[i].adjusted(-Near, -Near, Near, Near).intersects(places[j]))
                continue;
            const QRect both = places[i] | places[j];
            if (area(both) > std::max(Small, 4 * (area(places[i]) + area(places[j]))))
                continue;
            places[i] = both;
            places.erase(places.begin() + std::ptrdiff_t(j));
            if (j < i)
                --i;
            j = size_t(-1);
        }
    }
    return places;
}

void TPageCanvas::PaintAll(QPainter& p)
{
    FPage->PaintPage(p);
    PaintOverlay(p);
}

namespace {
// The edges of an axis-aligned outline as four one-pixel strips that do not overlap, so
// that inverting them inverts each pixel of the outline once. Strips fill much faster than
// a pen under the inverting mode.
void InvertOutline(QPainter& p, const QPoint* c)
{
    const int l = std::min(c[0].x(), c[2].x()), r = std::max(c[0].x(), c[2].x());
    const int t = std::min(c[0].y(), c[2].y()), b = std::max(c[0].y(), c[2].y());
    p.fillRect(QRect(l, t, r - l + 1, 1), Qt::black);
    if (b > t)
        p.fillRect(QRect(l, b, r - l + 1, 1), Qt::black);
    if (b - t > 1) {
        p.fillRect(QRect(l, t + 1, 1, b - t - 1), Qt::black);
        if (r > l)
            p.fillRect(QRect(r, t + 1, 1, b - t - 1), Qt::black);
    }
}
}

void TPageCanvas::PaintOverlay(QPainter& p)
{
    // What an edit shows over the page is inverted: black over white, white over black.
    p.save();
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    if (FPage->ObjList)
        for (const auto& o : *FPage->ObjList)
            if (o->OutlineOn)
                InvertOutline(p, o->SelRgn);
    if (FPage->BandShown)
        InvertOutline(p, FPage->RubberBand.data());
    if (FPage->PolyPtCount > 0) {
        p.setPen(QPen(Qt::black, 1));
        const int n = std::min(FPage->PolyPtCount, int(FPage->PolyPts.size()));
        if (n > 1)
            p.drawPolyline(FPage->PolyPts.data(), n);
        p.drawLine(FPage->PolyPts[size_t(n - 1)], FPage->PolyEnd);
    }
    p.restore();
}
