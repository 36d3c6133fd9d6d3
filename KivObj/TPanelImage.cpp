#include "KivObj/TPanelImage.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPixelText.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {
// Transposes the 8 x 8 bit matrix whose rows are the bytes of x, the first row in the
// highest byte and column 0 in each byte's highest bit.
quint64 Transpose8(quint64 x)
{
    quint64 t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

// The first bands bands of the top-left w x h pixels of one-bit rows (bits, bpl apart);
// rows below h are 0. Bits beyond w in a row's last byte are never looked at.
void PackRows(const uchar* bits, qsizetype bpl, int w, int h, char* out, int bands)
{
    const int xbs = (w + 7) / 8;
    for (int band = 0; band < bands; ++band) {
        char* dst = out + qsizetype(band) * w;
        const int n = std::min(8, h - band * 8);
        if (n <= 0) {
            std::memset(dst, 0, size_t(w));
            continue;
        }
        const uchar* rows = bits + qsizetype(band) * 8 * bpl;
        for (int xb = 0; xb < xbs; ++xb) {
            // One source byte of each row gives eight columns of the band: row k of the
            // band becomes bit k of each column.
            quint64 m = 0;
            if (n == 8) {
                for (int k = 0; k < 8; ++k)
                    m |= quint64(rows[k * bpl + xb]) << (8 * k);
            } else {
                for (int k = 0; k < n; ++k)
                    m |= quint64(rows[k * bpl + xb]) << (8 * k);
            }
            m = Transpose8(m);
            if (xb * 8 + 8 <= w) {
                qToBigEndian(m, dst + xb * 8);  // column 0 in the highest byte
            } else {
                for (int c = 0; c < w - xb * 8; ++c)
                    dst[xb * 8 + c] = char(uchar(m >> (8 * (7 - c))));
            }
        }
    }
}
}

qsizetype TPanelImage::PackedSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    return qsizetype((h + 7) / 8) * w;
}

void TPanelImage::PackBands(const QImage& panel, char* out, int bands)
{
    PackRows(panel.constBits(), panel.bytesPerLine(), panel.width(), panel.height(), out, bands);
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
            quint64 m = 0;
            for (int c = 0; c < cols; ++c) {
                const qsizetype i = at + xb * 8 + c;
                if (i < size)
                    m |= quint64(uchar(data[i])) << (8 * (7 - c));
            }
            m = Transpose8(m);  // bit k of each column becomes row k of the band
            const uchar keep = uchar(0xFF >> cols);  // bits beyond the width stay as they are
            for (int k = 0; k < n; ++k) {
                uchar& b = bits[(band * 8 + k) * bpl + xb];
                b = uchar((b & keep) | uchar(m >> (8 * k)));
            }
        }
    }
}

QByteArray TPanelImage::Pack(const QImage& img, int dotW, int dotH)
{
    QByteArray out;
    PackTo(out, img, dotW, dotH);
    return out;
}

void TPanelImage::PackTo(QByteArray& out, const QImage& img, int dotW, int dotH)
{
    const QImage mono = TMonoBmp::FromImage(img);
    const QImage panel = dotW <= 1 && dotH <= 1 ? mono : TMonoBmp::SampleCells(mono, dotW, dotH);
    const int w = panel.width(), h = panel.height();
    const qsizetype at = out.size(), n = PackedSize(w, h);
    if (n <= 0)
        return;
    out.resize(at + n);
    PackBands(panel, out.data() + at, (h + 7) / 8);
}

void TPanelImage::PackAreaTo(QByteArray& out, const QImage& img, int w, int h)
{
    w = std::min(w, img.width());
    h = std::min(h, img.height());
    const qsizetype at = out.size(), n = PackedSize(w, h);
    if (n <= 0)
        return;
    const QImage mono = TMonoBmp::FromImage(img);
    out.resize(at + n);
    PackRows(mono.constBits(), mono.bytesPerLine(), w, h, out.data() + at, (h + 7) / 8);
}

void TPanelImage::PackTextTo(QByteArray& out, const QFont& font, const QString& text, int w, int h, QImage& scratch)
{
    if (w <= 0 || h <= 0)
        return;
    TMonoBmp::Scratch(scratch, w, h);
    TPixelText::Draw(scratch, font, 0, 0, text);
    PackAreaTo(out, scratch, w, h);
}

qsizetype TPanelImage::Unpack(QImage& img, QByteArrayView data)
{
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0)
        return 0;
    UnpackBands(img, data.data(), data.size(), (h + 7) / 8);
    return std::min(PackedSize(w, h), data.size());
}
