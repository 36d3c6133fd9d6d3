#include "KivObj/TKivRes.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"

#include <QHash>
#include <algorithm>
#include <vector>

namespace {

struct TPicture {
    const char* Name;
    int Width;
    int Height;
    const char16_t* Text;
    int Font;  // a panel font on its cell grid, or -1 for the label style
};

// Unit pictures: the unit's name packed tightly, centred. Clock placeholders: the cells of the
// panel font whose cell the name gives ("_805" is 5 wide and 8 high).
const TPicture Pictures[] = {
    {"SLENGTH_1", 14, 10, u"KM", -1},   {"SLENGTH_2", 7, 10, u"M", -1},
    {"SLENGTH_3", 14, 10, u"CM", -1},   {"SLENGTH_4", 15, 10, u"MM", -1},
    {"SLENGTH_5", 24, 10, u"MILE", -1}, {"SLENGTH_6", 12, 10, u"FT", -1},
    {"SLENGTH_7", 11, 10, u"IN", -1},
    {"SSQUARE_1", 17, 12, u"KM\u00B2", -1}, {"SSQUARE_2", 11, 10, u"M\u00B2", -1},
    {"SSQUARE_3", 17, 10, u"CM\u00B2", -1}, {"SSQUARE_4", 23, 10, u"MILE\u00B2", -1},
    {"SSQUARE_5", 14, 10, u"FT\u00B2", -1}, {"SSQUARE_6", 15, 10, u"IN\u00B2", -1},
    {"SCUBIC_1", 11, 10, u"M\u00B3", -1},   {"SCUBIC_2", 17, 10, u"CM\u00B3", -1},
    {"SCUBIC_3", 14, 10, u"FT\u00B3", -1},  {"SCUBIC_4", 13, 10, u"IN\u00B3", -1},
    {"SWEIGHT_1", 12, 13, u"kg", -1}, {"SWEIGHT_2", 5, 12, u"g", -1},
    {"SWEIGHT_3", 16, 11, u"mg", -1}, {"SWEIGHT_4", 5, 9, u"b", -1},
    {"SSPD_1", 23, 12, u"KM/sec", -1}, {"SSPD_2", 20, 12, u"M/sec", -1},
    {"SSPD_3", 24, 12, u"FT/sec", -1}, {"SSPD_4", 28, 14, u"MILE/sec", -1},
    {"STIME_1", 18, 10, u"ms", -1}, {"STIME_2", 8, 10, u"s", -1},
    {"STIME_3", 22, 10, u"min", -1}, {"STIME_4", 8, 10, u"h", -1},
    {"STEMP_1", 9, 10, u"\u00B0C", -1}, {"STEMP_2", 9, 10, u"\u00B0F", -1},
    {"HHMMSS_805", 40, 8, u"HH:MM:SS", 0},       {"HHMMSS_808", 64, 8, u"HH:MM:SS", 1},
    {"HHMMSS_1208", 64, 12, u"HH:MM:SS", 2},     {"HHMMSS_1608", 64, 16, u"HH:MM:SS", 3},
    {"SUN_805", 15, 8, u"SUN", 0},               {"SUN_808", 24, 8, u"SUN", 1},
    {"SUN_1208", 24, 12, u"SUN", 2},             {"SUN_1608", 24, 16, u"SUN", 3},
    {"YYYYMMSS_805", 50, 8, u"YYYY/MM/DD", 0},   {"YYYYMMSS_808", 80, 8, u"YYYY/MM/DD", 1},
    {"YYYYMMSS_1208", 80, 12, u"YYYY/MM/DD", 2}, {"YYYYMMSS_1608", 80, 16, u"YYYY/MM/DD", 3},
};

const TPicture* Find(const QString& name)
{
    for (const TPicture& p : Pictures)
        if (name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void DrawGlyph(QImage& img, const TPanelFont& pf, char32_t c, int x, int y, int fromCol = 0)
{
    const quint8* rows = pf.Glyph(c);
    if (!rows)
        return;
    const int cw = pf.CellWidth();
    const quint32 cols = quint32(0xFF00u >> cw) & (0xFFu >> fromCol);
    for (int j = 0; j < pf.CellHeight(); ++j)
        if (const quint32 bits = quint32(rows[j] & cols) << (24 + fromCol))
            TMonoBmp::OrBits(img, x, y + j, bits, cw - fromCol);
}

// The text in one pixel font with the empty columns of each glyph taken out and one blank
// column between glyphs, trimmed to its ink.
QImage PackedLabel(const TPanelFont& pf, const std::u32string& text)
{
    const int ch = pf.CellHeight();
    QImage line = TMonoBmp::Make(int(text.size()) * (pf.CellWidth() + 1) + 1, ch);
    int x = 0;
    for (char32_t c : text) {
        const quint8* rows = pf.Glyph(c);
        if (!rows)
            continue;
        quint8 used = 0;
        for (int j = 0; j < ch; ++j)
            used |= rows[j];
        if (!used)
            continue;
        int first = 0, last = pf.CellWidth() - 1;
        while (!(used & (0x80 >> first)))
            ++first;
        while (!(used & (0x80 >> last)))
            --last;
        DrawGlyph(line, pf, c, x, 0, first);
        x += last - first + 2;
    }
    int top = ch, bottom = -1, right = -1;
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < line.width(); ++i)
            if (TMonoBmp::Black(line, i, j)) {
                top = std::min(top, j);
                bottom = std::max(bottom, j);
                right = std::max(right, i);
            }
    if (bottom < 0)
        return {};
    return line.copy(0, top, right + 1, bottom - top + 1);
}

QImage Draw(const TPicture& p)
{
    QImage img = TMonoBmp::Make(p.Width, p.Height);
    const std::u32string text(QString::fromUtf16(p.Text).toStdU32String());
    if (p.Font >= 0) {
        const TPanelFont* pf = TPanelFont::Get(p.Font);
        int x = 0;
        for (char32_t c : text) {
            DrawGlyph(img, *pf, c, x, 0);
            x += pf->CellWidth();
        }
        return img;
    }
    // The largest font whose packed label fits on one line.
    for (int f : {2, 1, 0}) {
        const QImage label = PackedLabel(*TPanelFont::Get(f), text);
        if (label.isNull() || label.width() > p.Width || label.height() > p.Height)
            continue;
        TMonoBmp::Draw(img, (p.Width - label.width()) / 2, (p.Height - label.height()) / 2, label);
        return img;
    }
    // A rate too long for one line steps down: the quantity at the top left, the slash and
    // the time unit at the bottom right.
    const size_t slash = text.find(U'/');
    for (int f : {2, 1, 0}) {
        if (slash == std::u32string::npos)
            break;
        const TPanelFont& pf = *TPanelFont::Get(f);
        const QImage num = PackedLabel(pf, text.substr(0, slash));
        const QImage den = PackedLabel(pf, text.substr(slash));
        if (num.isNull() || den.isNull() || num.width() > p.Width || den.width() > p.Width
            || num.height() + den.height() > p.Height)
            continue;
        TMonoBmp::Draw(img, 0, 0, num);
        TMonoBmp::Draw(img, p.Width - den.width(), p.Height - den.height(), den);
        return img;
    }
    TMonoBmp::Draw(img, 0, 0, PackedLabel(*TPanelFont::Get(0), text));
    return img;
}

} // namespace

QImage TKivRes::Bitmap(const QString& name)
{
    // Kept by the picture's own name and by each name it was asked for (clocks and units
    // ask for the same few names as they are made and painted), all sharing one picture.
    static QHash<QString, QImage> cache;
    if (const auto asked = cache.constFind(name); asked != cache.cend())
        return *asked;
    const TPicture* p = Find(name);
    if (!p)
        return {};
    const QString key = QLatin1String(p->Name);
    auto it = cache.find(key);
    if (it == cache.end()) {
        // Clean past its rows, so that objects showing it one to one share it as it is
        // instead of each clearing a copy of its own.
        QImage img = Draw(*p);
        TMonoBmp::ClearPastRows(img);
        it = cache.insert(key, img);
    }
    const QImage img = *it;
    cache.insert(name, img);
    return img;
}

bool TKivRes::Exists(const QString& name)
{
    return Find(name) != nullptr;
}
