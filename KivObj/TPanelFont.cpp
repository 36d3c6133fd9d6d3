#include "KivObj/TPanelFont.h"

#include <QtGlobal>
#include <array>

#include "KivObj/PanelFontGlyphs.inc"

namespace {
struct TFace {
    const char* Family;
    int PointSize;
};
const TFace Faces[TPanelFont::Count] = {
    {"Small Fonts", 6}, {"Small Fonts", 7}, {"MS Sans Serif", 8}, {"MS Sans Serif", 10}};

// The tables hold 0x20-0x7E, then 0xA0-0xFF.
int TableIndex(char32_t c)
{
    if (c >= 0x20 && c <= 0x7E)
        return int(c - 0x20);
    if (c >= 0xA0 && c <= 0xFF)
        return int(c - 0xA0 + 0x5F);
    return -1;
}
}

const TPanelFont* TPanelFont::Get(int n)
{
    static const TPanelFont fonts[Count] = {
        TPanelFont(0, 5, 8, &Font5x8[0][0]), TPanelFont(1, 8, 8, &Font8x8[0][0]),
        TPanelFont(2, 8, 12, &Font8x12[0][0]), TPanelFont(3, 8, 16, &Font8x16[0][0])};
    return n >= 0 && n < Count ? &fonts[n] : nullptr;
}

const TPanelFont* TPanelFont::Of(const QFont& font)
{
    const int pt = font.pointSize();
    if (pt <= 0 || pt > 10)
        return nullptr;
    // Objects ask for the same family again and again: the face of the last one asked
    // for is kept (0 or 2, -1 for none).
    thread_local QString lastFamily;
    thread_local int lastFace = -1;
    const QString family = font.family();
    if (family != lastFamily || lastFamily.isNull()) {
        lastFace = family.compare(QLatin1String(Faces[0].Family), Qt::CaseInsensitive) == 0   ? 0
                   : family.compare(QLatin1String(Faces[2].Family), Qt::CaseInsensitive) == 0 ? 2
                                                                                               : -1;
        lastFamily = family;
    }
    if (lastFace == 0) {
        if (pt <= 6)
            return Get(0);
        if (pt == 7)
            return Get(1);
    } else if (lastFace == 2) {
        if (pt <= 8)
            return Get(2);
        return Get(3);
    }
    return nullptr;
}

QFont TPanelFont::Font(int n)
{
    if (n < 0 || n >= Count)
        return QFont();
    // Made once for the application font of the time: a font costs more to make than to copy.
    thread_local QFont base;
    thread_local std::array<QFont, Count> fonts;
    thread_local bool made = false;
    const QFont app;
    if (!made || app != base) {
        base = app;
        for (int i = 0; i < Count; ++i) {
            QFont f;
            f.setFamily(QString::fromLatin1(Faces[i].Family));
            f.setPointSize(Faces[i].PointSize);
            fonts[size_t(i)] = f;
        }
        made = true;
    }
    return fonts[size_t(n)];
}

const quint8* TPanelFont::Glyph(char32_t c) const
{
    const int i = TableIndex(c);
    return i < 0 ? nullptr : FTable + i * FCellHeight;
}
