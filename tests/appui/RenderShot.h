#pragma once
#include <QImage>
#include <QWidget>

// The widget as it paints into an image, as into its window's backing store (where kept
// paints are put back; a grab paints into a pixmap, where they are not).
inline QImage Shot(QWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image);
    return image;
}
