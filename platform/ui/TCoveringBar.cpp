#include "platform/ui/TCoveringBar.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionToolBar>
#include <QToolBar>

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
    // the bar asks for it (no more: the bar is not made to paint aside).
    QImage drawn(bar.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QStyleOptionToolBar opt;
        (bar.*(&TBarOption::initStyleOption))(&opt);
        QPainter p(&drawn);
        bar.style()->drawControl(QStyle::CE_ToolBar, &opt, &p, &bar);
    }
    for (int y = 0; y < drawn.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(drawn.constScanLine(y));
        for (int x = 0; x < drawn.width(); ++x)
            if (qAlpha(line[x]) != 0xff)
                return false;
    }
    return true;
}

void TCoveringBar::LookAgain()
{
    if (FLooking)
        return;
    FLooking = true;
    // Looked at as it shows: a hidden bar is painted by nobody (nor drawn aside here, which
    // would polish it before its window).
    FBar.setAttribute(Qt::WA_OpaquePaintEvent, FBar.isVisible() && Covers(FBar));
    FLooking = false;
}

bool TCoveringBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &FBar)
        return false;
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Resize:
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
