#include "platform/ui/StillLook.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QToolBar>
#include <QToolButton>

namespace StillLook {

void QuietRefocus(QMdiSubWindow& window)
{
    // The toolkit's own handler, taken off the focus signal by its name and run from here.
    if (!QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), &window,
                             SLOT(_q_processFocusChanged(QWidget*, QWidget*))))
        return;
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window](QWidget* old, QWidget* now) {
        // Looked up by its name once: a look-up at each focus change costs more than the handler.
        static const QMetaMethod handler = QMdiSubWindow::staticMetaObject.method(
            QMdiSubWindow::staticMetaObject.indexOfSlot("_q_processFocusChanged(QWidget*,QWidget*)"));
        const auto handle = [&] {
            handler.invoke(&window, Qt::DirectConnection, Q_ARG(QWidget*, old), Q_ARG(QWidget*, now));
        };
        // Into a window active already: it stays so, nothing of its frame changes. Focus
        // on one of its widgets asks nothing more of the handler (it would only work the
        // frame out again); focus on the window itself still passes it on to a widget.
        const bool active = now && (window.windowState() & Qt::WindowActive);
        if (active && window.isAncestorOf(now))
            return;
        if (active && now == &window)
            Unpainted({&window}, handle);
        else
            handle();
    });
}

namespace {

class TQuietButtons final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* bar = qobject_cast<QWidget*>(watched);
        // What the bar itself would do: paint again where the palette differs.
        if (!bar || !IsActivation(event) || !SameActive(*bar))
            return QObject::eventFilter(watched, event);
        for (QObject* child : bar->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (!w || !w->isVisible() || w->isWindow())
                continue;
            if ((qobject_cast<QToolButton*>(w) || w->inherits("QToolBarSeparator")) && SameActive(*w))
                continue;
            QCoreApplication::sendEvent(w, event);
        }
        return true;
    }
};

}

void QuietToolButtons(QToolBar& bar)
{
    bar.installEventFilter(new TQuietButtons(&bar));
}

}
