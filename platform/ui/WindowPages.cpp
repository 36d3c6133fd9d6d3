#include "platform/ui/WindowPages.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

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
    const quintptr from = begin & ~(page - 1), to = (begin + quintptr(image->sizeInBytes()) + page - 1) & ~(page - 1);
    if (begin && to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)window;
#endif
}

}
