#include "shell/TPageTreeWidget.h"

#include "platform/ui/StillLook.h"
#include "shell/TFrameTreeView.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QStyleOptionFrame>
#include <QTimer>

namespace {

enum : int { Known = 1, HoverShown = 2, FocusShown = 4, BorderFocusShown = 8 };

// Whether draw paints otherwise with the state than without, on a piece of the list's ground.
template <class TDraw>
bool Differs(QSize size, const QColor& ground, TDraw&& draw)
{
    QImage with(size, QImage::Format_ARGB32_Premultiplied), without(size, QImage::Format_ARGB32_Premultiplied);
    for (const bool on : {true, false}) {
        QImage& image = on ? with : without;
        image.fill(ground);
        QPainter p(&image);
        draw(p, on);
    }
    return with != without;
}

// Draws a node as the style does, but without the pointer's state where rows look the same
// under the pointer: a node is then drawn in one state wherever the pointer is, and the
// application's style keeps one look of it, not one with the pointer on it and one without.
class TRowDelegate final : public QStyledItemDelegate {
public:
    explicit TRowDelegate(TPageTreeWidget& tree) : QStyledItemDelegate(&tree), FTree(tree) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool away = (option.state & QStyle::State_MouseOver) && !FTree.PointerShows();
        const bool focus = !(option.state & QStyle::State_HasFocus) && FTree.FocusShownAt(index);
        if (away || focus) {
            QStyleOptionViewItem o = option;
            if (away)
                o.state &= ~QStyle::State_MouseOver;
            if (focus)
                o.state |= QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, o, index);
            return;
        }
        QStyledItemDelegate::paint(painter, option, index);
    }

private:
    const TPageTreeWidget& FTree;
};

}

TPageTreeWidget::TPageTreeWidget(TFrameTreeView& frame, QWidget* parent) : QTreeWidget(parent), FFrame(frame)
{
    setItemDelegate(new TRowDelegate(*this));
}

QItemSelectionModel::SelectionFlags TPageTreeWidget::selectionCommand(const QModelIndex& index,
                                                                      const QEvent* event) const
{
    if (index.isValid() && !FFrame.TreeViewPageChanging(itemFromIndex(index)))
        return QItemSelectionModel::NoUpdate;
    return QTreeWidget::selectionCommand(index, event);
}

bool TPageTreeWidget::PointerShows() const
{
    // While the rows are drawn to find out, they are drawn as the style draws them.
    return FProbing || RowShows(QStyle::State_MouseOver);
}

bool TPageTreeWidget::RowShows(QStyle::StateFlag state) const
{
    if (!(FShows & Known)) {
        FShows = Known;
        FProbing = true;
        const auto probed = qScopeGuard([this] { FProbing = false; });
        // A node as the tree shows it: a page's, or a root's while there is none.
        QModelIndex index = model()->index(0, 0);
        if (model()->rowCount(index) > 0)
            index = model()->index(0, 0, index);
        QStyleOptionViewItem row;
        initViewItemOption(&row);
        const int height = qMax(visualRect(index).height(), fontMetrics().height() + 4);
        row.rect = QRect(indentation(), 0, 8 * fontMetrics().averageCharWidth() + 40, height);
        const QSize size(row.rect.right() + 1, height);
        const QColor ground = viewport()->palette().color(viewport()->backgroundRole());
        QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
        const auto shows = [&](QStyle::StateFlag flag) {
            for (const bool active : {true, false})
                for (const bool selected : {false, true}) {
                    QStyleOptionViewItem o = row;
                    o.state.setFlag(QStyle::State_Active, active);
                    o.state.setFlag(QStyle::State_Selected, selected);
                    const bool differs = Differs(size, ground, [&](QPainter& p, bool on) {
                        QStyleOptionViewItem item = o;
                        item.state.setFlag(flag, on);
                        style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &item, &p, this);
                        QStyleOption branch = item;
                        branch.rect = QRect(0, 0, indentation(), height);
                        branch.state |= QStyle::State_Item | QStyle::State_Children | QStyle::State_Open;
                        style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &p, this);
                        if (delegate && index.isValid())
                            delegate->paint(&p, item, index);
                    });
                    if (differs)
                        return true;
                }
            return false;
        };
        if (shows(QStyle::State_MouseOver))
            FShows |= HoverShown;
        if (shows(QStyle::State_HasFocus))
            FShows |= FocusShown;
        QStyleOptionFrame border;
        initStyleOption(&border);
        border.rect = QRect(0, 0, 40, 40);
        if (Differs(border.rect.size(), ground, [&](QPainter& p, bool on) {
                QStyleOptionFrame o = border;
                o.state.setFlag(QStyle::State_HasFocus, on);
                style()->drawControl(QStyle::CE_ShapedFrame, &o, &p, this);
            }))
            FShows |= BorderFocusShown;
    }
    return FShows & (state == QStyle::State_MouseOver ? HoverShown : FocusShown);
}

bool TPageTreeWidget::BorderShowsFocus() const
{
    RowShows(QStyle::State_HasFocus);
    return FShows & BorderFocusShown;
}

void TPageTreeWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange
        || event->type() == QEvent::FontChange)
        FShows = 0;
    QTreeWidget::changeEvent(event);
}

bool TPageTreeWidget::ViewFocus() const
{
    // As the view decides whether its current node shows the focus.
    return hasFocus() || viewport()->hasFocus();
}

QRect TPageTreeWidget::CurrentCell() const
{
    // The view shows the focus in the current node's cell.
    return visualRect(currentIndex());
}

bool TPageTreeWidget::NodeFocus() const
{
    if (ViewFocus())
        return true;
    const QWidget* focus = window()->focusWidget();
    if (focus != this && focus != viewport())
        return false;
    // Away from its window the focus comes back to the tree: over a box or a dialog of ours,
    // which gives it back when it closes, and while another application is in front. Only
    // another window of ours made active takes it for good.
    const QWidget* active = QApplication::activeWindow();
    if (active == window())
        return false;
    return !active || !active->isVisible() || active->isModal();
}

bool TPageTreeWidget::FocusShownAt(const QModelIndex& index) const
{
    // While the rows are drawn to find out, they are drawn with the states asked for.
    return !FProbing && index.isValid() && index == currentIndex() && NodeFocus();
}

template <class TStep>
void TPageTreeWidget::Refocus(TStep&& step)
{
    StillLook::Unpainted({viewport(), this}, step);
    if (BorderShowsFocus()) {
        const int border = frameWidth();
        update(QRegion(rect()) - QRegion(rect().adjusted(border, border, -border, -border)));
    }
    SettleFocus();
}

void TPageTreeWidget::SettleFocus()
{
    // The focus often goes and comes back at once (a page window made active from the tree
    // hands it back): the node is looked at once that is over.
    if (!FFocusPending) {
        FFocusPending = true;
        QTimer::singleShot(0, this, [this] {
            FFocusPending = false;
            FocusSettled();
        });
    }
}

void TPageTreeWidget::FocusSettled()
{
    if (NodeFocus() != FShownFocus && RowShows(QStyle::State_HasFocus))
        viewport()->update(CurrentCell());
}

void TPageTreeWidget::mouseMoveEvent(QMouseEvent* event)
{
    // With no button held a move only follows the row under the pointer.
    if (event->buttons() == Qt::NoButton && state() == NoState && !RowShows(QStyle::State_MouseOver))
        StillLook::Unpainted({viewport()}, [&] { QTreeWidget::mouseMoveEvent(event); });
    else
        QTreeWidget::mouseMoveEvent(event);
}

void TPageTreeWidget::focusInEvent(QFocusEvent* event)
{
    Refocus([&] { QTreeWidget::focusInEvent(event); });
}

void TPageTreeWidget::focusOutEvent(QFocusEvent* event)
{
    Refocus([&] { QTreeWidget::focusOutEvent(event); });
}

bool TPageTreeWidget::event(QEvent* event)
{
    // The view's own handlers leave an activation change to its viewport: its scroll bars
    // are told only where they act on it.
    if (StillLook::IsActivation(event) && StillLook::SameActive(*this)) {
        StillLook::PassOn(*this, event);
        return true;
    }
    return QTreeWidget::event(event);
}

bool TPageTreeWidget::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // The window's focus widget may have changed while it was inactive.
        SettleFocus();
        // The rows look the same in an inactive window when the palette does.
        if (StillLook::SameActive(*viewport()))
            return false;
        break;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::Leave:
        // The row under the pointer is still followed, and painted only if it shows.
        if (!RowShows(QStyle::State_MouseOver))
            return StillLook::Unpainted({viewport()}, [&] { return QTreeWidget::viewportEvent(event); });
        break;
    case QEvent::Paint:
        if (const QRect cell = CurrentCell();
            !cell.isEmpty() && (QRegion(cell) - static_cast<QPaintEvent*>(event)->region()).isEmpty())
            FShownFocus = NodeFocus();
        break;
    default:
        break;
    }
    return QTreeWidget::viewportEvent(event);
}
