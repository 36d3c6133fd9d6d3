/*
 * Draws black text lines onto a white picture; TextOut clips at the bottom edge, so Grow has to
 * make room first.
 */
#include "KivObj/TListBmp.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

// The picture starts one row high, since a QImage of height 0 would be null.
TListBmp::TListBmp(int width, const QFont& font)
    : Image(std::max(width, 1), 1, QImage::Format_RGB32), Font(font)
{
    Image.fill(Qt::white);
}

void TListBmp::Grow(int dh)
{
    if (dh <= 0)
        return;
    QImage n(Image.width(), Image.height() + dh, QImage::Format_RGB32);
    n.fill(Qt::white);
    // The temporary painter ends with this statement, before n is shared with Image.
    QPainter(&n).drawImage(0, 0, Image);
    Image = n;
}

// A line is as high as the font, whatever its characters.
int TListBmp::TextHeight(const QString&) const
{
    return QFontMetrics(Font).height();
}

int TListBmp::FontHeight() const
{
    return QFontInfo(Font).pixelSize();
}

// y is the line's top; drawText takes the baseline, hence the added ascent.
void TListBmp::TextOut(int x, int y, const QString& text)
{
    QPainter p(&Image);
    p.setFont(Font);
    p.setPen(Qt::black);
    p.drawText(x, y + QFontMetrics(Font).ascent(), text);
}
