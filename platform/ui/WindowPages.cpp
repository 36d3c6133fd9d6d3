/*
 * Has the kernel map the memory behind a window's backing-store image before the first paint, so
 * that painting need not fault it in page by page. MapPictureAtShow, called before the show,
 * attaches a one-use event filter that goes from the widget's Show to its QWindow's Expose, calls
 * MapPicture there and retires. Without Linux's MADV_POPULATE_WRITE, MapPicture does nothing.
 */
#include "platform/ui/WindowPages.h"

#include <QBackingStore>
#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace WindowPages {

namespace {
bool& MapsPictures()
{
    static bool on = true;
    return on;
}

// Watches one showing of a window: its own show handling (title fit, centring) is done when
// the window system exposes it, and its first paint follows from that exposure.
class TMapAtShow final : public QObject {
public:
    explicit TMapAtShow(QWidget& window) : QObject(&window), FWindow(&window)
    {
        setObjectName(QStringLiteral("WindowPagesAtShow"));
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == FWindow && event->type() == QEvent::Show && !event->spontaneous()) {
            // Made by now, with the window.
            if (QWindow* handle = FWindow->windowHandle(); handle && handle != FHandle) {
                FHandle = handle;
                handle->installEventFilter(this);
            }
        } else if (watched == FHandle && event->type() == QEvent::Expose && FHandle->isExposed()
                   && FWindow->isVisible()) {
            MapPicture(*FWindow);
            FHandle->removeEventFilter(this);
            FWindow->removeEventFilter(this);
            // deleteLater leaves this a child until the event loop runs; with the name kept,
            // MapPictureAtShow would find it and add no new watcher.
            setObjectName(QString());
            deleteLater();
        }
        return false;
    }

private:
    QWidget* FWindow;
    QPointer<QWindow> FHandle;
};
}

void SetMapsPictures(bool on)
{
    MapsPictures() = on;
}

void MapPicture(QWidget& window)
{
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (!MapsPictures())
        return;
    QBackingStore* store = window.isWindow() ? window.backingStore() : nullptr;
    if (!store)
        return;
    // The size the first paint gives it: that paint then finds it made.
    if (store->size() != window.size())
        store->resize(window.size());
    const QPaintDevice* device = store->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return;
    const auto* image = static_cast<const QImage*>(device);
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto begin = quintptr(image->constBits());
    // Widened to whole pages, as madvise needs an aligned start: with 4096-byte pages, 8192 bytes
    // at 0x1010 become 0x1000 to 0x4000, three pages.
    const quintptr from = begin & ~(page - 1), to = (begin + quintptr(image->sizeInBytes()) + page - 1) & ~(page - 1);
    if (begin && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)window;
#endif
}

void MapPictureAtShow(QWidget& window)
{
    // The class has no Q_OBJECT, so findChild tells it from other children by name; a repeated
    // call before the exposure adds no second watcher.
    if (window.isWindow() && !window.findChild<TMapAtShow*>(QStringLiteral("WindowPagesAtShow"), Qt::FindDirectChildrenOnly))
        new TMapAtShow(window);
}

}
