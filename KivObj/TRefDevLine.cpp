/*
 * Prints the device address as one listing line, growing the bitmap before it draws the text
 * there.
 */
#include "KivObj/TRefDevLine.h"

#include "KivObj/TListBmp.h"

#include <cstdlib>

int TRefDevLine::Append(TListBmp& bmp, int x, int y, const QString& addrTxt)
{
    bmp.Grow(std::abs(bmp.FontHeight()));
    const QString line = QStringLiteral("Reference Device:") + addrTxt;
    bmp.TextOut(x, y, line);
    return y + bmp.TextHeight(line);
}
