#include "inspector/TPropGridView.h"

#include "inspector/TDlgProp.h"

#include "KivObj/KivObj.h"
#include "platform/ui/RectClips.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The grid's scroll bar, drawn once for each look it takes and copied at later paints: it
// shows again whenever an object with more rows than fit follows one with fewer, and its
// handle changes with the row count. Held or
// under the pointer, it draws itself as a scroll bar does.
class TGridBar final : public QScrollBar {
public:
    TGridBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {}

protected:
    // The grid paints nothing under the bar (its rows end where the bar begins): what shows
    // there is the bar's paint alone, whatever it covers. Marked opaque, the bar shown or
    // changed is painted by itself, not through the window and the grid beneath it. The
    // style clears the mark as it polishes the bar: it is set again after.
    bool event(QEvent* e) override
    {
        const bool done = QScrollBar::event(e);
        if (e->type() == QEvent::Polish || e->type() == QEvent::StyleChange)
            setAttribute(Qt::WA_OpaquePaintEvent);
        return done;
    }

    void paintEvent(QPaintEvent* e) override
    {
        if (isSliderDown() || underMouse())
            return QScrollBar::paintEvent(e);
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        opt.subControls = QStyle::SC_All;
        const TLook look{opt.rect.size(), opt.minimum, opt.maximum, opt.sliderPosition, opt.pageStep,
                         opt.singleStep, int(opt.state), opt.palette.cacheKey(), style()};
        // Selections alternate between kinds of different row counts: the last few looks
        // are kept, the most recent first.
        auto it = std::find_if(FShown.begin(), FShown.end(), [&](const TShown& s) { return s.Look == look; });
        if (it == FShown.end()) {
            if (FShown.size() >= KeptLooks)
                FShown.pop_back();
            TShown s{look, QImage(opt.rect.size(), QImage::Format_ARGB32_Premultiplied)};
            s.Image.fill(Qt::transparent);
            QPainter q(&s.Image);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &q, this);
            q.end();
            // Drawn opaque, as a style's bar mostly is: the same bytes as a picture without
            // alpha, whose rows are copied at later paints instead of blended.
            if (EveryPixelOpaque(s.Image))
                s.Image.reinterpretAsFormat(QImage::Format_RGB32);
            FShown.insert(FShown.begin(), std::move(s));
        } else if (it != FShown.begin()) {
            std::rotate(FShown.begin(), it, it + 1);
        }
        // Shown whole with nothing over it, the picture's rows are the store's bytes there:
        // copied in without a painter set up.
        const QImage& shown = FShown.front().Image;
        if (const auto place = KeptPaint::PlaceOf(*this, *e);
            place && place->Whole && place->Part == rect() && shown.format() == QImage::Format_RGB32
            && (place->Store->format() == QImage::Format_RGB32
                || place->Store->format() == QImage::Format_ARGB32_Premultiplied)) {
            // An opaque picture's bytes are the same pixels in a store with alpha.
            KeptPaint::Put(*this, *place,
                           QImage(shown.constBits(), shown.width(), shown.height(), shown.bytesPerLine(),
                                  place->Store->format()));
            return;
        }
        QPainter p(this);
        TRectClips(p).Draw(QPoint(0, 0), shown);
    }

private:
    struct TLook {
        QSize Size;
        int Min = 0, Max = 0, Position = 0, Page = 0, Step = 0, State = 0;
        qint64 Palette = 0;
        const QStyle* Style = nullptr;
        bool operator==(const TLook&) const = default;
    };
    struct TShown {
        TLook Look;
        QImage Image;
    };
    static constexpr size_t KeptLooks = 6;
    std::vector<TShown> FShown;
};

}

TPropGridView::TPropGridView(TDlgProp& dlg, QWidget* parent)
    : QWidget(parent), FDlg(dlg)
{
    setObjectName(QStringLiteral("PropStrGrid"));
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    // The grid paints every pixel of itself: the inspector's frames under it need no paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    FBar = new TGridBar(this);
    FBar->hide();
}

int TPropGridView::GridWidth() const
{
    return width() - (FBar->isHidden() ? 0 : FBar->width());
}

bool TPropGridView::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip)
        return QWidget::event(e);
    const auto* help = static_cast<QHelpEvent*>(e);
    const TPropGrid& grid = FDlg.Grid();
    const int step = grid.DefaultRowHeight + grid.GridLineWidth;
    const QPoint at = help->pos();
    const int row = step > 0 && at.y() >= 0 ? grid.TopRow + at.y() / step : -1;
    const int col = at.x() < grid.ColWidths[0] + grid.GridLineWidth ? 0 : 1;
    bool cut = false;
    if (at.x() < GridWidth())
        grid.CellText(col, row, &cut);
    const TPropBase* item = cut ? grid.VisItems[size_t(row)] : nullptr;
    if (!item) {
        QToolTip::hideText();
        e->ignore();
        return true;
    }
    const QString whole = col == 0 ? (item->WideName.isEmpty() ? AnsiToWideNew(item->Name) : item->WideName)
                                   : item->GetText();
    QToolTip::showText(help->globalPos(), whole, this, grid.CellRect(col, row));
    return true;
}

void TPropGridView::paintEvent(QPaintEvent* e)
{
    TPropGrid& grid = FDlg.Grid();
    grid.Font = font();
    const QSize shown(GridWidth(), height());
    const int places = grid.Places(height());
    TLook look{grid.GridLook(), {}, shown};
    look.Rows.reserve(size_t(places));
    for (int i = 0; i < places; ++i)
        look.Rows.push_back(grid.RowLook(grid.TopRow + i));
    // Only the rows in the region asked for: those between two changed rows are not drawn.
    const auto paint = [&] {
        QPainter p(this);
        p.setFont(font());
        // The kept cells are opaque: their rows are copied into the window's picture, not
        // blended through the painter cell by cell.
        TRectClips clips(p);
        grid.Paint(p, shown, e->region(), &look.Rows,
                   [&clips](const QPoint& at, const QImage& cell) { clips.Draw(at, cell); });
    };
    // The rows alone, not the place of the scroll bar (the grid does not paint it).
    if (QRect(QPoint(0, 0), shown).contains(e->rect()))
        FKept.Paint(*this, *e, look, paint);
    else
        paint();
    if (look.Grid != FShownGrid) {
        FShownGrid = look.Grid;
        FShown.clear();
    }
    FShown.resize(size_t(places));
    for (int i = 0; i < places; ++i)
        if (e->region().contains(grid.RowRect(i, shown.width()) & QRect(QPoint(0, 0), shown)))
            FShown[size_t(i)] = look.Rows[size_t(i)];
}

void TPropGridView::Refresh()
{
    if (FHeld > 0)
        FHeldDue = true;
    if (FHeld > 0 || FRefreshDue)
        return;
    FRefreshDue = true;
    QMetaObject::invokeMethod(this, &TPropGridView::PaintChanged, Qt::QueuedConnection);
}

void TPropGridView::LetGoRefresh()
{
    // A call already posted compares the rows when it comes.
    if (--FHeld == 0 && std::exchange(FHeldDue, false) && !FRefreshDue)
        PaintChanged();
}

void TPropGridView::PaintChanged()
{
    FRefreshDue = false;
    // A grid shown again paints whole.
    if (!isVisible())
        return;
    TPropGrid& grid = FDlg.Grid();
    grid.Font = font();
    const int width = GridWidth();
    if (grid.GridLook() != FShownGrid) {
        update(0, 0, width, height());
        return;
    }
    for (size_t i = 0; i < FShown.size(); ++i)
        if (!FShown[i] || *FShown[i] != grid.RowLook(grid.TopRow + int(i)))
            update(grid.RowRect(int(i), width));
}

void TPropGridView::mousePressEvent(QMouseEvent* e)
{
    FDlg.GridMouseDown(e->button(), e->position().toPoint());
}

void TPropGridView::mouseReleaseEvent(QMouseEvent* e)
{
    FDlg.GridMouseUp(e->position().toPoint());
}

void TPropGridView::mouseMoveEvent(QMouseEvent* e)
{
    FDlg.GridMouseMove(e->position().toPoint());
}

void TPropGridView::keyPressEvent(QKeyEvent* e)
{
    // A key pressed in the inspector acts here or nowhere: none goes on to the page.
    FDlg.GridKeyDown(e->key());
    e->accept();
}

void TPropGridView::wheelEvent(QWheelEvent* e)
{
    FBar->setValue(FBar->value() - e->angleDelta().y() / 40);
}

void TPropGridView::resizeEvent(QResizeEvent*)
{
    const int bar = FBar->sizeHint().width();
    FBar->setGeometry(width() - bar, 0, bar, height());
    FDlg.FormResize();
}

bool TPropGridView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == FDlg.EdtTxt()) {
        const bool enter = (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
                           && (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return
                               || static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter);
        // Only a key pressed in the edit commits: the release of the key that closed a
        // refusal's box, arriving here with the focus, does not refuse again.
        if (enter && e->type() == QEvent::KeyPress) {
            FEnterDown = true;
        } else if (enter) {
            if (std::exchange(FEnterDown, false))
                FDlg.EdtTxtEnter();
        } else if (e->type() == QEvent::FocusOut) {
            FDlg.EdtTxtExit();
        }
    }
    return QWidget::eventFilter(watched, e);
}
