#include "platform/ui/StillLook.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace StillLook {

void QuietRefocus(QMdiSubWindow& window)
{
    // The toolkit's own handler, taken off the focus signal by its name and run from here.
    if (!QObject::disconnect(qApp, SIGNAL(focusChanged(QWidget*, QWidget*)), &window,
                             SLOT(_q_processFocusChanged(QWidget*, QWidget*))))
        return;
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window](QWidget* old, QWidget* now) {
        const auto handle = [&] {
            QMetaObject::invokeMethod(&window, "_q_processFocusChanged", Qt::DirectConnection, Q_ARG(QWidget*, old),
                                      Q_ARG(QWidget*, now));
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

}
