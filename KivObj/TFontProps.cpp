#include "KivObj/TFontProps.h"

namespace {
void MarkSet(QFont& font, QFont::ResolveProperties p)
{
    font.setResolveMask(font.resolveMask() | uint(p));
}
}

void TFontProps::SetBold(QFont& font, bool on)
{
    if (font.weight() == (on ? QFont::Bold : QFont::Normal))
        MarkSet(font, QFont::WeightResolved);
    else
        font.setBold(on);
}

void TFontProps::SetItalic(QFont& font, bool on)
{
    if (font.style() == (on ? QFont::StyleItalic : QFont::StyleNormal))
        MarkSet(font, QFont::StyleResolved);
    else
        font.setItalic(on);
}

void TFontProps::SetUnderline(QFont& font, bool on)
{
    if (font.underline() == on)
        MarkSet(font, QFont::UnderlineResolved);
    else
        font.setUnderline(on);
}

void TFontProps::SetStrikeOut(QFont& font, bool on)
{
    if (font.strikeOut() == on)
        MarkSet(font, QFont::StrikeOutResolved);
    else
        font.setStrikeOut(on);
}

void TFontProps::SetPointSize(QFont& font, int size)
{
    // The setter also drops a pixel size; one that refuses the size warns as it does.
    if (size > 0 && font.pointSizeF() == qreal(size) && font.pixelSize() == -1)
        MarkSet(font, QFont::SizeResolved);
    else
        font.setPointSize(size);
}
