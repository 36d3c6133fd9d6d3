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

// A picture of every colour, the same for the same seed.
inline QImage Noise(QSize size, quint32 seed = 12345)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return image;
}
