#include "platform/ui/TAreaFilter.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>

TAreaFilter::TAreaFilter(QMdiArea& area) : QObject(&area), FArea(area) {}

void TAreaFilter::Take(QMdiArea& area)
{
    qApp->removeEventFilter(&area);
    qApp->installEventFilter(new TAreaFilter(area));
}

bool TAreaFilter::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // Ctrl, Tab and Escape with it: the switch between windows.
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    // The program's activation: the area's current window with it.
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationDeactivate:
    // A window of the area: its scroll bars, its tab.
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::Close:
    case QEvent::WindowTitleChange:
    case QEvent::WindowIconChange:
    case QEvent::ModifiedChange:
    // The area's own scroll bars.
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
        return FArea.eventFilter(watched, event);
    default:
        return false;
    }
}
