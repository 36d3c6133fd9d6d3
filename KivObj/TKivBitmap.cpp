#include "KivObj/TKivBitmap.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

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
    // FImage is already set, so this also crops the picture when a side exceeds MaxSide.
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
    // At dot size 1 a picture already of the right size is kept in place. Otherwise a 20 x 12
    // region with 4 x 4 dots is stretched to 80 x 48.
    if (!FImage.isNull() && dw == FImage.width() && dh == FImage.height() && w == dw && h == dh
        && TMonoBmp::IsMono(FImage))
        TMonoBmp::ClearPastRows(FImage);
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
        TMonoBmp::ClearPastRows(FImage);
    else
        FImage = TMonoBmp::Stretch(FImage, w, h, FWidth, FHeight);
}

void TKivBitmap::ToPanel(int dotW, int dotH)
{
    // Crops, does not scale: 80 x 48 at 4 x 4 dots keeps only the top-left 20 x 12 pixels, so the
    // content has to be redrawn.
    SetSize(FWidth / std::max(dotW, 1), FHeight / std::max(dotH, 1));
}
