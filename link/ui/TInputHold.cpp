#include "link/ui/TInputHold.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {
// Whether a window could act on the event: a press, a key, a drag... A pointer passing
// over with no button held only shows where it is.
bool IsInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::TabletMove:
        return static_cast<const QSinglePointEvent&>(event).buttons() != Qt::NoButton;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::Gesture:
    case QEvent::GestureOverride:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// Whether w is inside, or opened from (a pop-up's parent chain), the window.
bool Within(const QWidget* w, const QWidget* window)
{
    for (; w && window; w = w->parentWidget())
        if (w == window)
            return true;
    return false;
}
}

TInputHold::TInputHold(QWidget* open, QObject* parent) : QObject(parent), FOpen(open)
{
    qApp->installEventFilter(this);
}

TInputHold::~TInputHold()
{
    qApp->removeEventFilter(this);
}

bool TInputHold::Lets(QObject* target, const QEvent& event) const
{
    if (!IsInput(event))
        return true;
    const QEvent::Type eventType = event.type();
    auto* w = qobject_cast<QWidget*>(target);
    if (!w) {
        // Input for a window reaches its widgets next, and is judged there; a shortcut goes
        // to an action or a shortcut object, none of which the open windows own.
        return eventType != QEvent::Shortcut;
    }
    return Within(w, FOpen) || Within(w, QApplication::activeModalWidget());
}

bool TInputHold::eventFilter(QObject* watched, QEvent* event)
{
    if (Lets(watched, *event))
        return QObject::eventFilter(watched, event);
    event->ignore();
    return true;
}
