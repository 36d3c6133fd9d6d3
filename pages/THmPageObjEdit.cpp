// Editing on the objects of a page: selecting by click, dragging the selection, resizing
// one object by its edges and corners, and the arrow keys.
#include "pages/THmPage.h"

#include "KivObj/TGeom.h"
#include "KivObj/TKivBtnBase.h"
#include "pages/TEditGeom.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageHost.h"
#include "appui/ShowMsg.h"

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <cstring>
#include <vector>
#include <utility>

namespace {
// The pixels of area (page coordinates) where two pictures of the part of the page from at
// differ: rows of runs.
QRegion Differing(const QImage& a, const QImage& b, QPoint at, const QRect& area)
{
    std::vector<QRect> runs;
    const int x0 = area.left() - at.x(), x1 = x0 + area.width();
    for (int y = area.top() - at.y(); y <= area.bottom() - at.y(); ++y) {
        const auto* pa = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* pb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = x0; x < x1;) {
            if (pa[x] == pb[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < x1 && pa[x] != pb[x])
                ++x;
            runs.emplace_back(at.x() + from, at.y() + y, x - from, 1);
        }
    }
    // One row a band, in order: a region as it stands, with no union made run by run.
    QRegion differ;
    if (runs.empty())
        return differ;
    differ.setRects(runs.data(), int(runs.size()));
    return differ;
}
}

QRegion THmPage::HandlesChange(TKivObj& obj, const QRegion& place)
{
    // A page not shown paints nothing either way.
    if (!ObjList || !FCanvas->isVisible() || !FCanvas->TakeCompare(place))
        return place;
    // Hidden, it shows no handles.
    if (!obj.Visible)
        return {};
    std::vector<QRect> areas;
    qint64 within = 0;
    for (const QRect& r : place)
        if (const QRect a = r & FCanvas->rect(); !a.isEmpty()) {
            areas.push_back(a);
            within += qint64(a.width()) * a.height();
        }
    if (areas.empty())
        return {};
    // The page is put together there with the handles and without: a handle's ring over a
    // black edge, its white inside over white, or an object above it, changes nothing. The
    // handles of a small control in one picture of them all: each picture costs its set-up
    // and its objects' paints, far more than its few pixels.
    const QRect bound = place.boundingRect() & FCanvas->rect();
    constexpr qint64 OnePicture = 4096;  // pixels
    const std::vector<QRect> parts =
        qint64(bound.width()) * bound.height() <= std::max(OnePicture, 4 * within) ? std::vector<QRect>{bound} : areas;
    const bool now = obj.Selected;
    obj.Selected = true;  // its marks reach as far as they may
    std::vector<std::vector<TKivObj*>> shown(parts.size());
    if (parts.size() == 1) {
        ObjsReaching(parts.data(), 1, shown.data());
    } else {
        // The page walked once for the places together, then the few found for each.
        std::vector<TKivObj*> near;
        ObjsReaching(&bound, 1, &near);
        ObjsReaching(parts.data(), parts.size(), shown.data(), &near);
    }
    QRegion changed;
    QImage with, without;
    for (size_t i = 0; i < parts.size(); ++i) {
        const QRect& part = parts[i];
        obj.Selected = false;
        PutPart(without, part, shown[i]);
        obj.Selected = true;
        if (!shown[i].empty() && shown[i].back() == &obj) {
            // Nothing above reaches the part: the handles go over it as the object's paint
            // ends with them.
            if (with.size() != without.size())
                with = QImage(without.size(), QImage::Format_RGB32);
            std::memcpy(with.bits(), without.constBits(), size_t(without.sizeInBytes()));
            QPainter q(&with);
            q.translate(obj.Left - part.left(), obj.Top - part.top());
            obj.SelRect(q);
        } else {
            PutPart(with, part, shown[i]);
        }
        if (parts.size() == 1)
            for (const QRect& a : areas)
                changed += Differing(with, without, part.topLeft(), a);
        else
            changed += Differing(with, without, part.topLeft(), part);
    }
    obj.Selected = now;
    return changed;
}

void THmPage::PutPart(QImage& picture, const QRect& part, std::vector<TKivObj*> shown)
{
    if (picture.size() != part.size())
        picture = QImage(part.size(), QImage::Format_RGB32);
    const bool background = PutBackground(picture, part, QPointF(0, 0));
    // As the canvas's own painter starts.
    QPainter q(&picture);
    const QPalette& pal = FCanvas->palette();
    q.setPen(QPen(pal.brush(FCanvas->foregroundRole()), 1));
    q.setBackground(pal.brush(FCanvas->backgroundRole()));
    q.setFont(FCanvas->font());
    q.translate(-part.left(), -part.top());
    PaintShown(q, shown, &part, !background);
}

void THmPage::SetOutline(TKivObj* obj, bool on)
{
    if (obj && obj->OutlineOn != on) {
        obj->OutlineOn = on;
        InvalidateOutline(*obj);
    }
}

void THmPage::InvalidateOutline(const TKivObj& obj)
{
    // The outline is drawn over the edges of the corners' rectangle: those edges change,
    // not what lies within them.
    QRect outline(obj.SelRgn[0], obj.SelRgn[0]);
    for (const QPoint& c : obj.SelRgn)
        outline |= QRect(c, QSize(1, 1));
    if (outline.width() <= 2 || outline.height() <= 2) {
        FCanvas->Invalidate(outline);
        return;
    }
    QRegion edges(outline);
    edges -= outline.adjusted(1, 1, -1, -1);
    FCanvas->Invalidate(edges);
}

std::vector<std::array<QPoint, 4>> THmPage::SelRgns() const
{
    std::vector<std::array<QPoint, 4>> rgns;
    for (const TKivObj* o : SelList)
        rgns.push_back({o->SelRgn[0], o->SelRgn[1], o->SelRgn[2], o->SelRgn[3]});
    return rgns;
}

void THmPage::ObjMouseDown(TKivObj* Sender, Qt::MouseButton Button, TShiftState Shift, int X, int Y)
{
    if (TransferGuard() || !Sender)
        return;
    if (CurObj && H().EditMode() == 3 && !IsImagePage())
        InspectorSeam::Run(InspectorSeam::CommitEdit, *this, CurObj);
    ClaimEdit();
    OutlineDue = false;
    if (Button == Qt::LeftButton) {
        PolyLineCancel();
        CurObj = Sender;
    } else if (Button == Qt::RightButton) {
        // The pop-up's one-step z-order commands work among the objects overlapping it.
        OverList.clear();
        if (SelList.size() == 1)
            FillOverList(CurObj);
        return;
    }
    if (Tool != 0 || GeomKind != 0) {
        H().tbPointToClick();
        H().ToolButtonsUp();
        PageCursor = Qt::ArrowCursor;
        Tool = 0;
        GeomKind = 0;
    }
    const TPageEnv env = ProjectEnv();
    const int gx = env.GridW() * Zoom, gy = env.GridH() * Zoom;
    X = TEditGeom::Snap(X, Zoom, env.GridW());
    Y = TEditGeom::Snap(Y, Zoom, env.GridH());

    if (Shift & ssDouble) {
        SetOutline(Sender, true);
        return;
    }
    if (Shift & ssShift) {
        if (Button == Qt::LeftButton) {
            Sender->DragOrg = QPoint(X, Y);
            if (!IsSelected(Sender))
                SelList.push_back(Sender);
            if (!Sender->Selected)
                Sender->SetSelected(true);
        }
    } else if ((Shift & ssLeft) || (Shift & ssAlt)) {
        if (!Sender->Selected || !IsSelected(Sender)) {
            DeselectAll();
            SelList.push_back(Sender);
        }
        FillOverList(Sender);
        Sender->SetSelected(true);
        Sender->DragOrg = QPoint(X, Y);
        ResizeMode = TEditGeom::ResizeModeOf(Sender->Cursor, X, Y, gx, gy);
        // The outlines show from the drag's first move: on the press they would lie on the
        // objects' edges, and a click released where it was would draw and erase them for
        // nothing.
        OutlineDue = true;
    } else {
        DeselectAll();
        SelList.push_back(Sender);
    }

    const bool one = SelList.size() == 1;
    if (one) {
        // The refresh below names the one selected object in the status bar as it brings
        // the commands in line; it is named here only where the refresh did not.
        FStatusObj = nullptr;
        if (auto* g = dynamic_cast<TGeom*>(Sender); g && H().GeomToolBarVisible())
            H().LineWidthBtnSync(g->PenWidth, int(g->PenStyle));
    }
    H().EditMenuRefresh(*this);
    if (one && !FStatusObj)
        ShowObjStatus(*Sender);
}

void THmPage::ObjMouseMove(TKivObj* Sender, TShiftState Shift, int X, int Y)
{
    if (TransferGuard() || !Sender)
        return;
    PageCursor = Qt::ArrowCursor;
    if (!IsLive() || (IsImagePage() && !DragsObjects()))
        return;
    const TPageEnv env = ProjectEnv();
    const int gx = env.GridW() * Zoom, gy = env.GridH() * Zoom;
    X = TEditGeom::Snap(X, Zoom, env.GridW());
    Y = TEditGeom::Snap(Y, Zoom, env.GridH());
    if (Shift & (ssShift | ssDouble))
        return;
    const bool edit = DragsObjects();
    // The zone is chosen while the button is up; a drag keeps the mode of its press.
    if (edit && !(Shift & ssLeft))
        Sender->Cursor = TEditGeom::ZoneCursor(X, Y, Sender->Width, Sender->Height, gx, gy);

    if (edit && (Shift & ssLeft) && IsSelected(Sender)) {
        if (std::exchange(OutlineDue, false)) {
            if (ResizeMode != 0)
                SetOutline(Sender, true);
            else
                for (TKivObj* o : SelList)
                    SetOutline(o, true);
        }
        // The objects stay where they are until the release: only their outlines move,
        // painted again where they were and where they come.
        const TPageCanvas::TBatch batch(*FCanvas);
        const auto outlines = [this] {
            for (const TKivObj* o : SelList)
                if (o->OutlineOn)
                    InvalidateOutline(*o);
        };
        outlines();
        int dx = X - Sender->DragOrg.x(), dy = Y - Sender->DragOrg.y();
        const QSize client = ClientSize();
        if (ResizeMode != 0) {
            const TEditGeom::TRgn rgn{Sender->SelRgn[0], Sender->SelRgn[1], Sender->SelRgn[2], Sender->SelRgn[3]};
            const TEditGeom::TResize r =
                TEditGeom::ResizeRgn(rgn, ResizeMode, dx, dy, client.width(), client.height());
            std::copy(r.Rgn.begin(), r.Rgn.end(), Sender->SelRgn);
            ResizeMode = r.Mode;
            dx = r.Dx;
            dy = r.Dy;
            MarkEdited();
        } else {
            const QPoint d = TEditGeom::ClampMove(TEditGeom::RgnBounds(SelRgns()), dx, dy, client.width(),
                                                  client.height());
            dx = d.x();
            dy = d.y();
            for (TKivObj* o : SelList)
                for (QPoint& c : o->SelRgn)
                    c += d;
            if (dx != 0 || dy != 0)
                MarkEdited();
        }
        Sender->DragOrg += QPoint(dx, dy);
        outlines();
    }

    if (!SelList.empty())
        ShowObjStatus(*SelList.back());
    ShowPointer(Sender->Left + X, Sender->Top + Y);
}

void THmPage::ObjMouseUp(TKivObj* Sender, Qt::MouseButton Button, TShiftState Shift, int, int)
{
    if (TransferGuard() || !Sender)
        return;
    if (Button != Qt::RightButton)
        OutlineDue = false;
    if (Button == Qt::RightButton || !IsLive() || Sender != CurObj)
        return;
    if (Shift & (ssShift | ssRight | ssDouble))
        return;
    FCanvas->setFocus();
    // An image page takes no snapshot of a drag or a resize.
    const bool snapshot = !IsImagePage();
    bool changed = false;
    if (DragsObjects()) {
        if (ResizeMode != 0) {
            const QPoint c0 = Sender->SelRgn[0];
            const int w = Sender->SelRgn[1].x() - c0.x(), h = Sender->SelRgn[3].y() - c0.y();
            auto* btn = dynamic_cast<TKivBtnBase*>(Sender);
            const bool square = Sender->KeepSquare || (btn && btn->Surface == 3);
            // A press on an edge released where it was changes nothing, unless the object
            // is kept square.
            const bool same = QRect(c0, QSize(w, h)) == QRect(Sender->Left, Sender->Top, Sender->Width, Sender->Height);
            changed = square || !same;
            if (snapshot && changed)
                AppendUndo();
            Sender->Cursor = Qt::ArrowCursor;
            SetOutline(Sender, false);
            if (square) {
                // Taken whether or not the drag ended square, so the object follows it.
                const int a = TEditGeom::SquareSide(w, h);
                const int side = int(a / Sender->ObjSize);
                Sender->ObjBmp.SetSize(side, side);
                Sender->SetWidth(a);
                Sender->SetHeight(Sender->DotHeight * a / std::max(Sender->DotWidth, 1));
                Sender->Left = c0.x();
                Sender->Top = c0.y();
                ShowObjStatus(*Sender);
            } else if (Sender->BmpFollowSize) {
                Sender->Left = c0.x();
                Sender->Top = c0.y();
                Sender->SetWidth(w);
                Sender->SetHeight(h);
                ShowObjStatus(*Sender);
            }
            Sender->RecordSelRgn();
        } else {
            auto placeOf = [](const TKivObj* o) {
                return QPoint(std::max(0, o->SelRgn[0].x()), std::max(0, o->SelRgn[0].y()));
            };
            const bool moved = std::any_of(SelList.begin(), SelList.end(),
                                           [&](const TKivObj* o) { return placeOf(o) != QPoint(o->Left, o->Top); });
            // A click that moved nothing takes no snapshot (Undo stays as it was) and paints
            // again only the outlines it took away.
            changed = moved;
            if (snapshot && moved)
                AppendUndo();
            const TPageCanvas::TBatch batch(*FCanvas);
            for (TKivObj* o : SelList) {
                SetOutline(o, false);
                const QPoint to = placeOf(o);
                o->Left = to.x();
                o->Top = to.y();
                o->RecordSelRgn();
            }
            if (moved)
                FCanvas->update();
        }
        // A click that moved and sized nothing leaves the picture as it is.
        if (changed) {
            Sender->BmpRePaint();
            Sender->Invalidate();
        }
    }
    // The press brought the commands, the status bar and the inspector in line with the
    // selection it made; a release that moved and sized nothing leaves them as they are.
    if (changed)
        H().EditMenuRefresh(*this);
}

void THmPage::ObjKeyDown(TKivObj* Sender, quint16& Key, TShiftState Shift)
{
    if (TransferGuard() || !Sender)
        return;
    const TPageEnv env = ProjectEnv();
    const int gx = env.GridW() * Zoom, gy = env.GridH() * Zoom;
    int dx = 0, dy = 0;
    bool firstSnapshot = false;
    switch (Key) {
    case 37: dx = -gx; break;
    case 39: dx = gx; break;
    case 38: dy = -gy; break;
    case 40: dy = gy; break;
    default: return;
    }
    if (Shift & ssShift) {
        // Never below one panel pixel; no undo snapshot.
        for (TKivObj* o : SelList) {
            if (o->Width + dx >= gx)
                o->SetWidth(o->OWidth + dx);
            if (o->Height + dy >= gy)
                o->SetHeight(o->OHeight + dy);
            o->RecordSelRgn();
            o->BmpRePaint();
            o->Invalidate();
        }
    } else {
        const QSize client = ClientSize();
        const QPoint d =
            TEditGeom::ClampMove(TEditGeom::RgnBounds(SelRgns()), dx, dy, client.width(), client.height());
        if (d != QPoint(0, 0)) {
            for (TKivObj* o : SelList)
                for (QPoint& c : o->SelRgn)
                    c += d;
            // The snapshot holds the places before the move.
            firstSnapshot = UndoList.empty();
            AppendUndo();
            for (TKivObj* o : SelList) {
                o->Left = o->SelRgn[0].x();
                o->Top = o->SelRgn[0].y();
                o->Invalidate();
            }
        }
    }
    FCanvas->update();
    MarkEdited();
    if (!SelList.empty()) {
        const TKivObj& last = *SelList.back();
        ShowObjStatus(last);
        ShowPointer(last.Left, last.Top);
    }
    // The inspector's place and size rows follow the keys.
    if (SelList.size() == 1 && SelList.front() == CurObj)
        InspectorSeam::Run(InspectorSeam::Reload, *this, CurObj);
    // A click takes no snapshot: the first move's turns Undo on.
    if (firstSnapshot)
        H().EditMenuRefresh(*this);
}
