#include "KivObj/TPanelImage.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

qsizetype TPanelImage::PackedSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    return qsizetype((h + 7) / 8) * w;
}

QByteArray TPanelImage::Pack(const QImage& img, int dotW, int dotH)
{
    const QImage panel = TMonoBmp::SampleCells(TMonoBmp::FromImage(img), dotW, dotH);
    const int w = panel.width(), h = panel.height();
    QByteArray out;
    out.reserve(PackedSize(w, h));
    for (int band = 0; band < h; band += 8) {
        const int rows = std::min(8, h - band);
        for (int x = 0; x < w; ++x) {
            quint8 b = 0;
            for (int k = 0; k < rows; ++k)
                if (TMonoBmp::Black(panel, x, band + k))
                    b |= quint8(1 << k);
            out.append(char(b));
        }
    }
    return out;
}

qsizetype TPanelImage::Unpack(QImage& img, QByteArrayView data)
{
    const int w = img.width(), h = img.height();
    qsizetype used = 0;
    for (int band = 0; band < h; band += 8) {
        const int rows = std::min(8, h - band);
        for (int x = 0; x < w; ++x) {
            const quint8 b = used < data.size() ? quint8(data[used++]) : 0;
            for (int k = 0; k < rows; ++k)
                TMonoBmp::SetPixel(img, x, band + k, (b >> k) & 1);
        }
    }
    return used;
}
