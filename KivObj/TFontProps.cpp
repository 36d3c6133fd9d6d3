#include "KivObj/TFontProps.h"

#include <QMutex>
#include <algorithm>
#include <array>

namespace {
void MarkSet(QFont& font, QFont::ResolveProperties p)
{
    font.setResolveMask(font.resolveMask() | uint(p));
}

// Fonts the setters made from others, so that the next font that is a copy of the same one,
// with the same properties marked as set, gets the same result by sharing its data: the
// objects of a page start from a few fonts and change them the few ways their records say,
// and a font of their own each would cost an allocation and a copy. What a setter makes
// depends on nothing but the font's data and marks and the value set.
enum TSetter { Bold, Italic, Underline, StrikeOut, PointSize, Family, Face, StyleAndSize };

struct TMade {
    QFont From;  // kept, so that its data stays as it was
    uint FromMask = 0;
    int Setter = -1;
    int Value = 0;
    QString Text;
    QFont To;
};

struct TMadeFonts {
    QMutex Lock;
    std::array<TMade, 32> Made;
    size_t Next = 0;

    // With the lock held. The cheap comparisons first: most entries differ in the value.
    const TMade* Find(const QFont& font, int setter, int value, uint mask, const QString& text) const
    {
        for (const TMade& e : Made)
            if (e.Value == value && e.Setter == setter && e.FromMask == mask && font.isCopyOf(e.From)
                && e.Text.size() == text.size() && (text.isEmpty() || e.Text == text))
                return &e;
        return nullptr;
    }

    // With the lock held: the entry to fill, taking the place of the oldest.
    TMade& Add() { return Made[Next++ % Made.size()]; }
};

TMadeFonts& Made()
{
    static TMadeFonts made;
    return made;
}

// The results of SetStyleAndSize, apart: each is made through the others.
TMadeFonts& MadeStyles()
{
    static TMadeFonts made;
    return made;
}

template <class F>
void Through(QFont& font, TSetter setter, int value, const QString& text, F&& set)
{
    TMadeFonts& m = Made();
    const QMutexLocker hold(&m.Lock);
    const uint mask = font.resolveMask();
    if (const TMade* e = m.Find(font, setter, value, mask, text)) {
        font = e->To;
        return;
    }
    TMade& e = m.Add();
    e.From = font;
    e.FromMask = mask;
    e.Setter = setter;
    e.Value = value;
    e.Text = text;
    set(font);
    e.To = font;
}
}

void TFontProps::SetBold(QFont& font, bool on)
{
    if (font.weight() == (on ? QFont::Bold : QFont::Normal))
        MarkSet(font, QFont::WeightResolved);
    else
        Through(font, Bold, on, {}, [on](QFont& f) { f.setBold(on); });
}

void TFontProps::SetItalic(QFont& font, bool on)
{
    if (font.style() == (on ? QFont::StyleItalic : QFont::StyleNormal))
        MarkSet(font, QFont::StyleResolved);
    else
        Through(font, Italic, on, {}, [on](QFont& f) { f.setItalic(on); });
}

void TFontProps::SetUnderline(QFont& font, bool on)
{
    if (font.underline() == on)
        MarkSet(font, QFont::UnderlineResolved);
    else
        Through(font, Underline, on, {}, [on](QFont& f) { f.setUnderline(on); });
}

void TFontProps::SetStrikeOut(QFont& font, bool on)
{
    if (font.strikeOut() == on)
        MarkSet(font, QFont::StrikeOutResolved);
    else
        Through(font, StrikeOut, on, {}, [on](QFont& f) { f.setStrikeOut(on); });
}

void TFontProps::SetPointSize(QFont& font, int size)
{
    // The setter also drops a pixel size; one that refuses the size warns as it does.
    if (size > 0 && font.pointSizeF() == qreal(size) && font.pixelSize() == -1)
        MarkSet(font, QFont::SizeResolved);
    else if (size <= 0)
        font.setPointSize(size);
    else
        Through(font, PointSize, size, {}, [size](QFont& f) { f.setPointSize(size); });
}

void TFontProps::SetFamily(QFont& font, const QString& family)
{
    Through(font, Family, 0, family, [&family](QFont& f) { f.setFamily(family); });
}

void TFontProps::SetFamiliesAndSize(QFont& font, const QStringList& families, int pointSize)
{
    const auto set = [&](QFont& f) {
        f.setFamilies(families);
        f.setPointSize(pointSize);
    };
    if (families.size() == 1 && pointSize > 0)
        Through(font, Face, pointSize, families.front(), set);
    else
        set(font);
}

void TFontProps::SetStyleAndSize(QFont& font, int style, int size)
{
    const int value = (style & 0x0F) | (std::max(size, 0) << 4);
    const uint mask = font.resolveMask();
    TMadeFonts& m = MadeStyles();
    {
        const QMutexLocker hold(&m.Lock);
        if (const TMade* e = m.Find(font, StyleAndSize, value, mask, {})) {
            font = e->To;
            return;
        }
    }
    const QFont from = font;
    SetBold(font, style & 1);
    SetItalic(font, style & 2);
    SetUnderline(font, style & 4);
    SetStrikeOut(font, style & 8);
    if (size > 0)
        SetPointSize(font, size);
    const QMutexLocker hold(&m.Lock);
    TMade& e = m.Add();
    e.From = from;
    e.FromMask = mask;
    e.Setter = StyleAndSize;
    e.Value = value;
    e.Text.clear();
    e.To = font;
}
