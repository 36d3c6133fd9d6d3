#include "platform/ui/TCoveringBar.h"

#include "platform/ui/RectClips.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>

#include <algorithm>

TCoveringBar::TCoveringBar(QToolBar& bar) : QObject(&bar), FBar(bar)
{
    bar.installEventFilter(this);
}

void TCoveringBar::Watch(QToolBar& bar)
{
    (new TCoveringBar(bar))->LookAgain();
}

namespace {
struct TBarOption : QToolBar {
    using QToolBar::initStyleOption;
};
}

bool TCoveringBar::Covers(QToolBar& bar)
{
    if (bar.width() <= 0 || bar.height() <= 0)
        return false;
    // The ground the bar's paint lays under its handle: the style's drawing of the bar, as
    // the bar asks for it, looked at in three strips across it (its two ends and its
    // middle), each as the drawing of the whole bar gives it there.
    QStyleOptionToolBar opt;
    (bar.*(&TBarOption::initStyleOption))(&opt);
    const bool across = bar.orientation() == Qt::Horizontal;
    const int length = across ? bar.width() : bar.height();
    const int strip = std::min(length, 16);
    QImage drawn(across ? QSize(strip, bar.height()) : QSize(bar.width(), strip), QImage::Format_ARGB32_Premultiplied);
    for (const int at : {0, (length - strip) / 2, length - strip}) {
        drawn.fill(Qt::transparent);
        {
            QPainter p(&drawn);
            p.translate(across ? -at : 0, across ? 0 : -at);
            bar.style()->drawControl(QStyle::CE_ToolBar, &opt, &p, &bar);
        }
        if (!EveryPixelOpaque(drawn))
            return false;
    }
    return true;
}

void TCoveringBar::LookAgain()
{
    if (FLooking)
        return;
    FLooking = true;
    // Looked at as it shows: a hidden bar is painted by nobody.
    const bool shown = FBar.isVisible();
    FBar.setAttribute(Qt::WA_OpaquePaintEvent, shown && Covers(FBar));
    FSeen = shown ? std::optional(FBar.orientation()) : std::nullopt;
    FLooking = false;
}

bool TCoveringBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &FBar)
        return false;
    switch (event->type()) {
    case QEvent::Resize:
        if (FSeen != FBar.orientation())
            LookAgain();
        break;
    case QEvent::Show:
    case QEvent::ParentChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        LookAgain();
        break;
    default:
        break;
    }
    return false;
}
