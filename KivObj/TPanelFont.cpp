#include "KivObj/TPanelFont.h"

#include "KivObj/TFontProps.h"

#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <array>

#include "KivObj/PanelFontGlyphs.inc"

namespace {
struct TFace {
    const char* Family;
    qsizetype Length;
    int PointSize;
};
const TFace Faces[TPanelFont::Count] = {
    {"Small Fonts", 11, 6}, {"Small Fonts", 11, 7}, {"MS Sans Serif", 13, 8}, {"MS Sans Serif", 13, 10}};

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

namespace {
char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c + 0x20) : c;
}

// Case-insensitive match of a face name with an ASCII one, as QString::compare matches. Two
// ASCII characters match only as ASCII letters do, whatever else the name holds; at the first
// other character Qt's case folding takes over (it matches the long s with "s", for one).
bool IsFace(QStringView family, QLatin1String name)
{
    if (family.size() != name.size())
        return false;  // case folding keeps the length
    for (qsizetype i = 0; i < family.size(); ++i) {
        const char16_t c = family[i].unicode();
        if (c >= 0x80)
            return family.compare(name, Qt::CaseInsensitive) == 0;
        if (AsciiLower(c) != AsciiLower(char16_t(uchar(name.data()[i]))))
            return false;
    }
    return true;
}

// 0 or 2 (the first font of a face), -1 for any other face.
int FaceOf(const QString& family)
{
    if (IsFace(family, QLatin1String(Faces[0].Family, Faces[0].Length)))
        return 0;
    if (IsFace(family, QLatin1String(Faces[2].Family, Faces[2].Length)))
        return 2;
    return -1;
}
}

QStringList TPanelFont::Families()
{
    return {QLatin1String(Faces[0].Family, Faces[0].Length), QLatin1String(Faces[2].Family, Faces[2].Length)};
}

const TPanelFont* TPanelFont::Of(const QFont& font)
{
    const int pt = font.pointSize();
    if (pt <= 0 || pt > 10)
        return nullptr;
    const int face = FaceOf(font.family());
    if (face == 0) {
        if (pt <= 6)
            return Get(0);
        if (pt == 7)
            return Get(1);
    } else if (face == 2) {
        if (pt <= 8)
            return Get(2);
        return Get(3);
    }
    return nullptr;
}

namespace {
// The panel fonts made for the application font of the time: a font costs more to make than
// to copy. Made again when the application font changes.
struct TMadeFonts {
    QMutex Lock;
    QFont Base;
    std::array<QFont, TPanelFont::Count> Fonts;
    bool Made = false;
};

// The holds (TPanelFont::THold) alive on this thread.
thread_local int Holds = 0;
// The fonts the outermost hold on this thread took, while it lives: read without the lock.
thread_local const std::array<QFont, TPanelFont::Count>* HeldFonts = nullptr;

// With the lock held.
const std::array<QFont, TPanelFont::Count>& MadeFonts(TMadeFonts& m)
{
    // The application font's own data, unchanged since the fonts were made, is the common
    // case and cheaper to recognise than comparing every property; the same font in other
    // data is kept as the base, so that the next call recognises it so.
    const QFont app;
    if (m.Made && !app.isCopyOf(m.Base) && app == m.Base)
        m.Base = app;
    if (!m.Made || !app.isCopyOf(m.Base)) {
        m.Base = app;
        for (int i = 0; i < TPanelFont::Count; ++i) {
            QFont f;
            f.setFamily(QString::fromLatin1(Faces[i].Family));
            f.setPointSize(Faces[i].PointSize);
            m.Fonts[size_t(i)] = f;
        }
        m.Made = true;
    }
    return m.Fonts;
}

TMadeFonts& Made()
{
    static TMadeFonts made;
    return made;
}
}

TPanelFont::THold::THold()
{
    if (Holds == 0) {
        // The outermost hold looks at the application font once and keeps the fonts.
        TMadeFonts& m = Made();
        const QMutexLocker hold(&m.Lock);
        FFonts = MadeFonts(m);
        HeldFonts = &FFonts;
    }
    ++Holds;
}

TPanelFont::THold::~THold()
{
    if (--Holds == 0)
        HeldFonts = nullptr;
}

QFont TPanelFont::Font(int n)
{
    if (n < 0 || n >= Count)
        return QFont();
    if (const auto* held = HeldFonts)
        return (*held)[size_t(n)];
    TMadeFonts& m = Made();
    const QMutexLocker hold(&m.Lock);
    return MadeFonts(m)[size_t(n)];
}

namespace {
void SetFaceFrom(const std::array<QFont, TPanelFont::Count>& fonts, QFont& font, int n)
{
    // A font still a copy of a panel font (as objects start out, perhaps with properties
    // marked as set) becomes a copy of font n made alongside it, with those marks and the face
    // and size marked: what setting font n's face and size on it gives, without a font of its
    // own. The fonts made are compared as they are, for whichever application font they were
    // made: a copy of one made for another is the font that one was.
    for (const QFont& made : fonts)
        if (font.isCopyOf(made)) {
            const uint marks = font.resolveMask() | QFont::FamiliesResolved | QFont::SizeResolved;
            font = fonts[size_t(n)];
            font.setResolveMask(marks);
            return;
        }
    // Font n's own family list: what setFamily would make, without making it.
    TFontProps::SetFamiliesAndSize(font, fonts[size_t(n)].families(), Faces[n].PointSize);
}
}

void TPanelFont::SetFace(QFont& font, int n)
{
    if (n < 0 || n >= Count)
        return;
    if (const auto* held = HeldFonts) {
        SetFaceFrom(*held, font, n);
        return;
    }
    TMadeFonts& m = Made();
    const QMutexLocker hold(&m.Lock);
    if (!m.Made)
        MadeFonts(m);
    SetFaceFrom(m.Fonts, font, n);
}

const quint8* TPanelFont::Glyph(char32_t c) const
{
    const int i = TableIndex(c);
    return i < 0 ? nullptr : FTable + i * FCellHeight;
}
