#pragma once
#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

namespace ShownPixels {

// Posted events and the paints they ask for, handled without waiting.
inline void Flush()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// The pixels of w in its window's backing store: what the window's paints left there.
inline QImage Of(const QWidget& w)
{
    const QWidget* window = w.window();
    auto* store = window->backingStore() ? dynamic_cast<QImage*>(window->backingStore()->paintDevice()) : nullptr;
    if (!store)
        return {};
    return store->copy(QRect(w.mapTo(window, QPoint()), w.size())).convertToFormat(QImage::Format_RGB32);
}

}
