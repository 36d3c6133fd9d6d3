#include "KivObj/TPanelImage.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

qsizetype TPanelImage::PackedSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    return qsizetype((h + 7) / 8) * w;
}

void TPanelImage::PackBands(const QImage& panel, char* out, int bands)
{
    const int w = panel.width(), h = panel.height();
    const uchar* rows[8];
    for (int band = 0; band < bands; ++band) {
        const int n = std::min(8, h - band * 8);
        for (int k = 0; k < n; ++k)
            rows[k] = panel.constScanLine(band * 8 + k);
        char* dst = out + qsizetype(band) * w;
        for (int xb = 0; xb * 8 < w; ++xb) {
            // One source byte of each row gives eight columns of the band.
            uchar col[8] = {};
            for (int k = 0; k < n; ++k) {
                const uchar v = rows[k][xb];
                for (int c = 0; c < 8; ++c)
                    col[c] |= uchar(((v >> (7 - c)) & 1) << k);
            }
            const int cols = std::min(8, w - xb * 8);
            for (int c = 0; c < cols; ++c)
                dst[xb * 8 + c] = char(col[c]);
        }
    }
}

void TPanelImage::UnpackBands(QImage& img, const char* data, qsizetype size, int bands)
{
    const int w = img.width(), h = img.height();
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (int band = 0; band < bands; ++band) {
        const int n = std::min(8, h - band * 8);
        const qsizetype at = qsizetype(band) * w;
        for (int xb = 0; xb * 8 < w; ++xb) {
            const int cols = std::min(8, w - xb * 8);
            uchar col[8] = {};
            for (int c = 0; c < cols; ++c) {
                const qsizetype i = at + xb * 8 + c;
                col[c] = i < size ? uchar(data[i]) : 0;
            }
            const uchar keep = uchar(0xFF >> cols);  // bits beyond the width stay as they are
            for (int k = 0; k < n; ++k) {
                uchar v = 0;
                for (int c = 0; c < cols; ++c)
                    v |= uchar(((col[c] >> k) & 1) << (7 - c));
                uchar& b = bits[(band * 8 + k) * bpl + xb];
                b = uchar((b & keep) | v);
            }
        }
    }
}

QByteArray TPanelImage::Pack(const QImage& img, int dotW, int dotH)
{
    const QImage mono = TMonoBmp::FromImage(img);
    const QImage panel = dotW <= 1 && dotH <= 1 ? mono : TMonoBmp::SampleCells(mono, dotW, dotH);
    const int w = panel.width(), h = panel.height();
    QByteArray out(PackedSize(w, h), Qt::Uninitialized);
    if (!out.isEmpty())
        PackBands(panel, out.data(), (h + 7) / 8);
    return out;
}

qsizetype TPanelImage::Unpack(QImage& img, QByteArrayView data)
{
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0)
        return 0;
    UnpackBands(img, data.data(), data.size(), (h + 7) / 8);
    return std::min(PackedSize(w, h), data.size());
}
