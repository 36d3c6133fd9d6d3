#pragma once
#include "KivObj/TKivObj.h"

#include <QRegion>
#include <QWidget>

#include <vector>

class THmPage;

// The client area of a page window: paints the page's live objects in z-order over a
// white page (with the grid dots when they are shown), or the page's thumbnail while the
// page holds no objects, and over them what an edit in progress shows (rubber band,
// object outlines, the polyline being drawn). Mouse events go to the object under the
// pointer, the top-most first, or to the page; the object pressed keeps the events until
// the release.
class TPageCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit TPageCanvas(THmPage* page);

    // The top-most visible object at a page point.
    TKivObj* HitTest(const QPoint& pos) const;
    // Paints the page and what is drawn over it (for the canvas and for pictures of it).
    void PaintAll(QPainter& p);
    // The object that got the press, until the release.
    TKivObj* Pressed() const { return FPressed; }
    // The page frees this object (none: all its objects): no event goes to it any more.
    void Forget(const TKivObj* obj = nullptr);

    // A part of the page to paint again. While a batch is open the parts are gathered and
    // asked for once when the last batch closes: the toolkit merges every part asked for
    // into its region one by one, which grows with each of a page's objects, while a paint
    // is clipped to the bounds of that region anyway.
    void Invalidate(const QRect& part);
    // Small places apart (the handles of a selection): painted each alone, not their bounds;
    // a batch gathers a few hundred rectangles of them before it keeps their bounds alone.
    void Invalidate(const QRegion& parts);
    class TBatch {
    public:
        explicit TBatch(TPageCanvas& canvas) : FCanvas(canvas) { ++FCanvas.FBatches; }
        ~TBatch() { FCanvas.EndBatch(); }
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;
    private:
        TPageCanvas& FCanvas;
    };

    // The places of a region to paint each in one pass: its rectangles, those stacked with
    // the same columns joined (the region's area, no more).
    static std::vector<QRect> Places(const QRegion& region);
    // Places that touch or nearly touch joined where the rectangle of both is small or little
    // more than they are: the strips of a handle's ring are put together once, not each
    // alone with the objects beneath; the long edges of an outline stay apart.
    static std::vector<QRect> Gathered(std::vector<QRect> places);

    // Whether one more change of selection at place is worth comparing pixel by pixel: a
    // few objects between two paints are; past them (a whole page selected), or where the
    // open batch paints the place again anyway (objects pasted), painting costs less.
    bool TakeCompare(const QRegion& place);

    static TShiftState ShiftOf(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
    // The Windows key code of a Qt key, 0 for the keys the page has no use for.
    static quint16 KeyCodeOf(int qtKey);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // The page shows no focus: taking or losing it repaints nothing.
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}

private:
    void Press(QMouseEvent* event, TShiftState extra);
    void PaintOverlay(QPainter& p);
    void FollowCursor(const TKivObj* over);
    void EndBatch();

    THmPage* FPage;
    TKivObj* FPressed = nullptr;
    bool FPagePressed = false;
    int FBatches = 0;
    QRect FPending;  // the bounds of the parts asked for in the open batch
    QRegion FPendingParts;  // the small places asked for in the open batch
    static constexpr int MaxCompared = 8;
    int FCompared = 0;  // changes of selection compared since the last paint
};
