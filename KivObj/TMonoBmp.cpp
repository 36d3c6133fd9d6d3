#include "KivObj/TMonoBmp.h"

#include <algorithm>

namespace {
const QList<QRgb> MonoColours{qRgb(255, 255, 255), qRgb(0, 0, 0)};

// Only exact black counts; a see-through pixel shows the white page beneath it.
bool IsBlack(QRgb c)
{
    return qAlpha(c) >= 128 && (c & 0xFFFFFF) == 0;
}
}

QImage TMonoBmp::Make(int w, int h)
{
    if (w <= 0 || h <= 0)
        return {};
    QImage img(w, h, QImage::Format_Mono);
    img.setColorTable(MonoColours);
    img.fill(0);
    return img;
}

bool TMonoBmp::Black(const QImage& img, int x, int y)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return false;
    return (img.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void TMonoBmp::SetPixel(QImage& img, int x, int y, bool black)
{
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return;
    uchar& b = img.scanLine(y)[x >> 3];
    const uchar bit = uchar(0x80 >> (x & 7));
    b = black ? uchar(b | bit) : uchar(b & ~bit);
}

void TMonoBmp::Fill(QImage& img, bool black)
{
    if (!IsEmpty(img))
        img.fill(black ? 1 : 0);
}

void TMonoBmp::FillRect(QImage& img, int x, int y, int w, int h, bool black)
{
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = std::min(x + w, img.width()), y1 = std::min(y + h, img.height());
    for (int j = y0; j < y1; ++j)
        for (int i = x0; i < x1; ++i)
            SetPixel(img, i, j, black);
}

void TMonoBmp::SetSize(QImage& img, int w, int h)
{
    if (w == img.width() && h == img.height())
        return;
    QImage n = Make(w, h);
    if (!n.isNull() && !img.isNull())
        Draw(n, 0, 0, img);
    img = n;
}

void TMonoBmp::Draw(QImage& dst, int x, int y, const QImage& src)
{
    CopyRect(dst, x, y, src, 0, 0, src.width(), src.height());
}

void TMonoBmp::CopyRect(QImage& dst, int x, int y, const QImage& src, int sx, int sy, int sw, int sh)
{
    const bool mono = src.format() == QImage::Format_Mono && src.colorTable() == MonoColours;
    for (int j = 0; j < sh; ++j) {
        const int dy = y + j, syy = sy + j;
        if (dy < 0 || dy >= dst.height() || syy < 0 || syy >= src.height())
            continue;
        for (int i = 0; i < sw; ++i) {
            const int dx = x + i, sxx = sx + i;
            if (dx < 0 || dx >= dst.width() || sxx < 0 || sxx >= src.width())
                continue;
            const bool black = mono ? Black(src, sxx, syy) : IsBlack(src.pixel(sxx, syy));
            SetPixel(dst, dx, dy, black);
        }
    }
}

void TMonoBmp::DrawAnd(QImage& dst, int x, int y, const QImage& src, int sw, int sh)
{
    for (int j = 0; j < sh; ++j)
        for (int i = 0; i < sw; ++i)
            if (Black(src, i, j))
                SetPixel(dst, x + i, y + j, true);
}

QImage TMonoBmp::Stretch(const QImage& src, int sw, int sh, int dw, int dh)
{
    QImage out = Make(dw, dh);
    if (out.isNull() || sw <= 0 || sh <= 0)
        return out;
    for (int j = 0; j < dh; ++j) {
        const int syy = int(qint64(j) * sh / dh);
        for (int i = 0; i < dw; ++i)
            if (Black(src, int(qint64(i) * sw / dw), syy))
                SetPixel(out, i, j, true);
    }
    return out;
}

void TMonoBmp::ToDots(QImage& img, int w, int h, int dotW, int dotH)
{
    img = Stretch(img, w, h, w * dotW, h * dotH);
}

void TMonoBmp::ToPanel(QImage& img, int dotW, int dotH)
{
    SetSize(img, img.width() / std::max(dotW, 1), img.height() / std::max(dotH, 1));
}

QImage TMonoBmp::SampleCells(const QImage& img, int dotW, int dotH)
{
    dotW = std::max(dotW, 1);
    dotH = std::max(dotH, 1);
    QImage out = Make(img.width() / dotW, img.height() / dotH);
    for (int j = 0; j < out.height(); ++j)
        for (int i = 0; i < out.width(); ++i)
            if (Black(img, i * dotW, j * dotH))
                SetPixel(out, i, j, true);
    return out;
}

QImage TMonoBmp::FromImage(const QImage& img)
{
    if (img.format() == QImage::Format_Mono && img.colorTable() == MonoColours)
        return img;
    QImage out = Make(img.width(), img.height());
    CopyRect(out, 0, 0, img, 0, 0, img.width(), img.height());
    return out;
}
