#include "KivObj/TKivBitmap.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

namespace {
// A one-to-one stretch of a whole one-bit picture gives the picture back with the bits
// past each row's pixels white; those are cleared where they stand instead.
void ClearPastRows(QImage& img)
{
    const int w = img.width(), h = img.height(), used = (w + 7) / 8;
    const qsizetype bpl = img.bytesPerLine();
    const uchar keep = w % 8 ? uchar(0xFF << (8 - w % 8)) : uchar(0xFF);
    const uchar* bits = img.constBits();  // read without detaching; the first dirty row detaches
    uchar* out = nullptr;
    for (int y = 0; y < h; ++y) {
        const uchar* row = bits + y * bpl;
        bool dirty = (row[used - 1] & ~keep) != 0;
        for (qsizetype i = used; i < bpl && !dirty; ++i)
            dirty = row[i] != 0;
        if (!dirty)
            continue;
        if (!out) {
            out = img.bits();
            bits = out;
        }
        uchar* r = out + y * bpl;
        r[used - 1] &= keep;
        std::fill(r + used, r + bpl, uchar(0));
    }
}
}

TKivBitmap::TKivBitmap(int w, int h)
{
    SetSize(w, h);
}

TKivBitmap::TKivBitmap(const QImage& picture)
{
    const QImage mono = TMonoBmp::FromImage(picture);
    FWidth = mono.width();
    FHeight = mono.height();
    FImage = mono;
    SetSize(FWidth, FHeight);
}

QImage& TKivBitmap::Made() const
{
    if (FImage.isNull() && !Empty())
        FImage = TMonoBmp::Make(FWidth, FHeight);
    return FImage;
}

void TKivBitmap::SetSize(int w, int h)
{
    w = std::clamp(w, 0, MaxSide);
    h = std::clamp(h, 0, MaxSide);
    FWidth = w;
    FHeight = h;
    // Still all white: it stays so at any size.
    if (!FImage.isNull())
        TMonoBmp::SetSize(FImage, w, h);
}

void TKivBitmap::Renew(int w, int h)
{
    FWidth = std::clamp(w, 0, MaxSide);
    FHeight = std::clamp(h, 0, MaxSide);
    FImage = TMonoBmp::Make(FWidth, FHeight);
}

bool TKivBitmap::Black(int x, int y) const
{
    return TMonoBmp::Black(FImage, x, y);
}

void TKivBitmap::SetPixel(int x, int y, bool black)
{
    if (black || !FImage.isNull())
        TMonoBmp::SetPixel(Made(), x, y, black);
}

void TKivBitmap::Fill(bool black)
{
    // A picture already made is filled where it stands: callers may hold it.
    if (black || !FImage.isNull())
        TMonoBmp::Fill(Made(), black);
}

void TKivBitmap::ToDots(int w, int h, int dotW, int dotH)
{
    dotW = std::max(dotW, 1);
    dotH = std::max(dotH, 1);
    const int dw = std::clamp(w * dotW, 0, MaxSide), dh = std::clamp(h * dotH, 0, MaxSide);
    if (!FImage.isNull() && dw == FImage.width() && dh == FImage.height() && w == dw && h == dh
        && TMonoBmp::IsMono(FImage))
        ClearPastRows(FImage);
    else if (!FImage.isNull())
        FImage = TMonoBmp::Stretch(FImage, w, h, dw, dh);
    FWidth = dw;
    FHeight = dh;
}

void TKivBitmap::StretchPanel(int w, int h)
{
    if (Empty() || FImage.isNull())
        return;
    if (w == FWidth && h == FHeight && FImage.width() == w && FImage.height() == h && TMonoBmp::IsMono(FImage))
        ClearPastRows(FImage);
    else
        FImage = TMonoBmp::Stretch(FImage, w, h, FWidth, FHeight);
}

void TKivBitmap::ToPanel(int dotW, int dotH)
{
    SetSize(FWidth / std::max(dotW, 1), FHeight / std::max(dotH, 1));
}
