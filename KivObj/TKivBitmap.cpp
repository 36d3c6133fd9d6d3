#include "KivObj/TKivBitmap.h"

#include "KivObj/TMonoBmp.h"

#include <algorithm>

TKivBitmap::TKivBitmap(int w, int h)
{
    SetSize(w, h);
}

TKivBitmap::TKivBitmap(const QImage& picture)
    : FWidth(picture.width()), FHeight(picture.height()), FImage(TMonoBmp::FromImage(picture))
{
}

void TKivBitmap::SetSize(int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    FWidth = w;
    FHeight = h;
    TMonoBmp::SetSize(FImage, w, h);
}

bool TKivBitmap::Black(int x, int y) const
{
    return TMonoBmp::Black(FImage, x, y);
}

void TKivBitmap::SetPixel(int x, int y, bool black)
{
    TMonoBmp::SetPixel(FImage, x, y, black);
}

void TKivBitmap::Fill(bool black)
{
    TMonoBmp::Fill(FImage, black);
}

void TKivBitmap::ToDots(int w, int h, int dotW, int dotH)
{
    dotW = std::max(dotW, 1);
    dotH = std::max(dotH, 1);
    FImage = TMonoBmp::Stretch(FImage, w, h, w * dotW, h * dotH);
    FWidth = std::max(w * dotW, 0);
    FHeight = std::max(h * dotH, 0);
}

void TKivBitmap::StretchPanel(int w, int h)
{
    if (!Empty())
        FImage = TMonoBmp::Stretch(FImage, w, h, FWidth, FHeight);
}

void TKivBitmap::ToPanel(int dotW, int dotH)
{
    SetSize(FWidth / std::max(dotW, 1), FHeight / std::max(dotH, 1));
}
