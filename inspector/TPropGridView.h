#pragma once
#include "KivObj/TPropGrid.h"
#include "platform/ui/TKeptPaint.h"

#include <QWidget>

#include <optional>
#include <vector>

class QScrollBar;
class TDlgProp;

// The Object Inspector's grid on screen: paints the grid and hands mouse, keys and the
// inline edit box's Enter and leaving to the inspector.
class TPropGridView final : public QWidget {
    Q_OBJECT
public:
    TPropGridView(TDlgProp& dlg, QWidget* parent);

    // The grid changed: the rows whose look changed are painted again once the change is
    // done (the inspector empties and refills the grid for each object), the others not.
    void Refresh();
    // Changes made in one go (an object put up): the rows are compared once, where the last
    // hold is let go, not in a call posted for later (the paints come after it either way).
    void HoldRefresh() { ++FHeld; }
    void LetGoRefresh();
    // The grid's scroll bar lies over the view's right edge while it shows: showing or
    // hiding it lays out nothing but the grid (it needs no room of the inspector's).
    QScrollBar* Bar() const { return FBar; }
    // The width the grid's rows take: the view's, less the scroll bar while it shows.
    int GridWidth() const;

protected:
    // A text cut to its cell shows whole in a tool tip.
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void PaintChanged();

    TDlgProp& FDlg;
    QScrollBar* FBar = nullptr;
    bool FRefreshDue = false;  // a call posted
    int FHeld = 0;
    bool FHeldDue = false;  // asked while held
    bool FEnterDown = false;  // Return or Enter pressed in the edit, not yet released
    // What each place from the top showed when it was last painted whole; none where it was
    // not, and none at all once the grid's own look changed.
    TPropGrid::TGridLook FShownGrid;
    std::vector<std::optional<TPropGrid::TRowLook>> FShown;
    // The rows as painted for the objects shown last: clicked in turn, each paints its
    // rows whole, as they were. Kept once a look comes again: clicks over many kinds of
    // objects show each look after many others.
    struct TLook {
        TPropGrid::TGridLook Grid;
        std::vector<TPropGrid::TRowLook> Rows;
        QSize Shown;
        bool operator==(const TLook&) const = default;
    };
    TKeptPaint<TLook> FKept{4, true, false, true};
};
