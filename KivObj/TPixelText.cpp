#include "KivObj/TPixelText.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"
#include "devices/TByteWriter.h"
#include "platform/FontDb.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QRawFont>
#include <QScopeGuard>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

namespace {

// East Asian wide characters take two cells of a pixel font.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
           || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
           || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

int Cells(const TPanelFont& pf, char32_t c)
{
    return pf.Glyph(c) || !IsWide(c) ? 1 : 2;
}

// The characters of a text as QString::toUcs4 gives them (a surrogate without its pair is a
// replacement character), without making the list.
template <class F>
void ForEachChar(QStringView text, F&& f)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if ((u & 0xF800) != 0xD800) {
            f(char32_t(u));
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            f(QChar::surrogateToUcs4(u, text[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(QChar::ReplacementCharacter));
        }
    }
}

// Desktop-font metrics and renderings, kept per object font: shaping and rendering cost far
// more than the texts of a project vary. One store for every thread, behind a lock; it is
// emptied when it grows large or the desktop's fonts change. Another font is another entry, so
// nothing kept for one font answers for a changed one.
constexpr int CacheLimit = 4096;
// Shaped lines kept per font: as many as the texts of the largest project in one font (255
// pages of 255 objects, about 9,000 distinct lines), so that a Compile All after the first
// shapes none again. A line with its glyphs' places takes a few hundred bytes.
constexpr int LineLimit = 16384;

// A text rendered through a desktop font: its place in the rendering and its black pixels.
struct TRasterKey {
    QString Text;
    int W, H, Baseline;
    bool Centred;
    bool operator==(const TRasterKey&) const = default;
};
size_t qHash(const TRasterKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Text, k.W, k.H, k.Baseline, k.Centred);
}

// The black pixels of a rendering, from its row Y on; none when Pixels is null.
struct TInk {
    QImage Pixels;
    int Y = 0;
    // The rows shifted right by 0-7 columns into whole bytes, each row's bytes after the
    // last, made when the ink is first drawn at that shift: or-ed straight into a picture's
    // bytes where the ink lies wholly inside it.
    std::array<QByteArray, 8> Shifted;
};

// One glyph as the painter draws it without smoothing, from a pen position at a column's left
// edge plus a fraction: its black pixels from (Dx, Dy) off the pen position on the baseline,
// each row in 32-column words, the leftmost column in the top bit.
struct TGlyphMask {
    int Dx = 0, Dy = 0, W = 0, H = 0;
    std::vector<quint32> Rows;
    bool Fits = true;  // false when the glyph reached past the picture it was drawn in
    bool operator==(const TGlyphMask&) const = default;
};

// Whether a face's glyphs come out the same whatever fraction of a pixel the pen stands at
// (the painter draws them then from the column alone), as its own glyphs have shown: a glyph
// drawn again at a fraction in another quarter of the pixel came out the same, FreeDraws
// times and never otherwise.
constexpr int FreeDraws = 4;
struct TFaceDraws {
    int Same = 0;
    bool Differs = false;
    bool Free() const { return !Differs && Same >= FreeDraws; }
};

// A glyph of a shaped line: its mask and the column of its pen position.
struct TPlaced {
    int X;
    const TGlyphMask* Mask;
};

// A stored picture of a line: the line drawn at the top left of a white W x H picture, packed.
struct TLinePack {
    int W = 0, H = 0;
    QByteArray Bytes;
};

// A line shaped once: its advance and, where it can be drawn glyph by glyph, the glyphs
// placed as the painter places them; and its stored pictures, as they were made.
struct TLine {
    int Width = 0;
    bool Composed = false;
    std::vector<TPlaced> Glyphs;
    std::vector<TLinePack> Packs;
};

// A text drawn without smoothing is the union of its glyphs' pixels: every glyph is drawn in
// plain black at the place its shaped position gives. Kept no larger than this many glyph
// masks over every font.
constexpr size_t GlyphLimit = 16384;
// Stored pictures of lines kept, in bytes over every font.
constexpr qint64 PackLimit = 16 << 20;

bool ComposesLines(const QFont& raster)
{
    return raster.pixelSize() > 0 && raster.pixelSize() < 64 && !raster.underline() && !raster.overline()
           && !raster.strikeOut() && raster.letterSpacing() == 0 && raster.wordSpacing() == 0
           && (raster.stretch() == 0 || raster.stretch() == 100);
}

struct TFontInfo {
    explicit TFontInfo(const QFont& raster)
        : Raster(raster), Metrics(raster), Height(Metrics.height()), Ascent(Metrics.ascent()),
          Composes(ComposesLines(raster))
    {
    }
    QFont Raster;  // the font the text is drawn in
    QFontMetrics Metrics;
    int Height;    // of a line, with the metrics' ascent
    int Ascent;
    int AmpWidth = -1;  // of "&", measured when first asked for
    bool Composes;  // lines in plain scripts are drawn glyph by glyph
    QHash<QString, TLine> Lines;         // one line's advance and glyphs
    // An object draws the line it has just measured: the last line looked up, its string
    // data kept alive (and so unchanged) by LastLine, and its entry, until Lines changes.
    QString LastLine;
    TLine* LastLineAt = nullptr;
    QHash<QString, int> MnemonicWidths;  // a whole text's, as MeasureMnemonic measures
    // An object measures its text several times in a row, the same string each time.
    QString LastText;
    int LastWidth = 0;
    QHash<TRasterKey, TInk> Rasters;  // drawn in another font (a panel font's fallback)
    QHash<QString, TInk> Drawn;        // a line as Draw draws it in this font
};

int AmpWidth(TFontInfo& info)
{
    if (info.AmpWidth < 0)
        info.AmpWidth = info.Metrics.horizontalAdvance(QStringLiteral("&"));
    return info.AmpWidth;
}

// What a font measures and draws with: a panel pixel font, or a desktop font's entry in the
// store (which stays valid while the store's lock is held).
struct TFace {
    const TPanelFont* Panel = nullptr;
    TFontInfo* Info = nullptr;
};

struct TFontStore {
    QMutex Lock;
    QHash<QFont, std::shared_ptr<TFontInfo>> Fonts;
    qsizetype RasterCount = 0;  // over every font
    // The faces the glyph masks come from, over every font: fonts that the desktop draws
    // from the same face at the same size share its masks. By face, the size its masks are
    // drawn for and how its glyphs come out at other fractions; by face and glyph, the first
    // mask drawn and its fraction.
    struct TFaceMasks {
        QRawFont Face;
        int Px = 0;
        TFaceDraws Draws;
    };
    std::vector<TFaceMasks> Faces;
    std::unordered_map<quint64, TGlyphMask> Masks;  // by face, glyph and fraction
    std::unordered_map<quint64, std::pair<const TGlyphMask*, int>> FirstMasks;
    // White pictures the masks are drawn on, by side, made white again after each drawing:
    // a picture (and its painter's engine) made and filled for every glyph cost more than
    // the glyph's drawing.
    struct TCanvas {
        QImage Img;
        std::vector<QRgb> White;  // one row
    };
    std::array<TCanvas, 4> Canvases;
    size_t NextCanvas = 0;
    // Objects measure and draw in their own font several times in a row: the last font's
    // face is kept at hand, and so is the last desktop font's entry.
    QFont LastFont;
    TFace LastFace;
    bool HasLast = false;
    QFont LastInfoFont;
    TFontInfo* LastInfo = nullptr;
    // The faces of the last few fonts: the objects of a page take turns in a few fonts,
    // most of them sharing their font's data with others of their kind.
    struct TRecent {
        QFont Font;  // kept, so that its data stays as it was
        TFace Face;
    };
    std::array<TRecent, 8> Recent;
    size_t RecentCount = 0, RecentNext = 0;
    // The bytes of the lines' stored pictures made since they were last let go, over every
    // font (lines let go on their own take theirs along, still counted): past PackLimit every
    // line's are let go, the lines kept.
    qint64 PackBytes = 0;
    quint64 FontDbGeneration = 0;  // what the desktop's fonts were when these were measured

    void Clear()
    {
        Fonts.clear();
        RasterCount = 0;
        ClearMasks();
        HasLast = false;
        LastInfo = nullptr;
        RecentCount = RecentNext = 0;
        PackBytes = 0;
    }
    // Lines point into the masks: they go too.
    void ClearMasks()
    {
        for (const auto& f : std::as_const(Fonts)) {
            f->Lines.clear();
            f->LastLineAt = nullptr;
        }
        Masks.clear();
        FirstMasks.clear();
        Faces.clear();
    }
};
TFontStore& Store()
{
    static TFontStore store;
    return store;
}

// Keyed by the object font as given. With the store's lock held.
TFontInfo& Info(TFontStore& st, const QFont& font)
{
    if (const quint64 gen = FontDb::Generation(); gen != st.FontDbGeneration) {
        st.Clear();
        st.FontDbGeneration = gen;
    }
    if (st.LastInfo && font == st.LastInfoFont)
        return *st.LastInfo;
    auto it = st.Fonts.find(font);
    if (it == st.Fonts.end()) {
        if (st.Fonts.size() >= CacheLimit)
            st.Clear();
        it = st.Fonts.insert(font, std::make_shared<TFontInfo>(TPixelText::RasterFont(font)));
    }
    st.LastInfoFont = font;
    st.LastInfo = it->get();
    return **it;
}

// With the store's lock held.
TFace Face(TFontStore& st, const QFont& font)
{
    if (const quint64 gen = FontDb::Generation(); gen != st.FontDbGeneration) {
        st.Clear();
        st.FontDbGeneration = gen;
    }
    // The same font data as last time: LastFont keeps it alive, and so unchanged (a font
    // that shares its data copies it before it changes).
    if (st.HasLast && font.isCopyOf(st.LastFont))
        return st.LastFace;
    TFace face;
    const auto recent = std::find_if(st.Recent.begin(), st.Recent.begin() + qsizetype(st.RecentCount),
                                     [&font](const TFontStore::TRecent& r) { return font.isCopyOf(r.Font); });
    if (recent != st.Recent.begin() + qsizetype(st.RecentCount)) {
        face = recent->Face;
    } else {
        face = {TPanelFont::Of(font), nullptr};
        if (!face.Panel)
            face.Info = &Info(st, font);
        st.Recent[st.RecentNext] = {font, face};
        st.RecentNext = (st.RecentNext + 1) % st.Recent.size();
        st.RecentCount = std::max(st.RecentCount, st.RecentNext == 0 ? st.Recent.size() : st.RecentNext);
    }
    st.LastFont = font;
    st.LastFace = face;
    st.HasLast = true;
    return face;
}

// Scripts laid out left to right, a glyph after another on one baseline, with nothing the
// painter's text path treats apart (tabs, controls, soft hyphens, length variants).
bool PlainLine(QStringView line)
{
    for (const QChar c : line) {
        const char16_t u = c.unicode();
        const bool plain = (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0x24F && u != 0xAD)
                           || (u >= 0x400 && u <= 0x4FF) || (u >= 0x3000 && u <= 0x303F)
                           || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF5E);
        if (!plain)
            return false;
    }
    return true;
}

// With the store's lock held.
int FaceIndex(TFontStore& st, const TFontInfo& info, const QRawFont& face)
{
    for (size_t i = 0; i < st.Faces.size(); ++i)
        if (st.Faces[i].Face == face)
            return int(i);
    if (st.Faces.size() >= 0xFFFF)
        return -1;
    const int px = std::max(info.Raster.pixelSize(), int(std::ceil(face.pixelSize())));
    st.Faces.push_back({face, px, {}});
    return int(st.Faces.size() - 1);
}

// A pixel of a rendering on white that counts as black (white, as filled, is the common case).
bool Inked(QRgb p)
{
    return p != 0xFFFFFFFFu && qGray(p) < 128;
}

// A white side x side picture. With the store's lock held.
TFontStore::TCanvas& Canvas(TFontStore& st, int side)
{
    for (TFontStore::TCanvas& c : st.Canvases)
        if (c.Img.width() == side)
            return c;
    TFontStore::TCanvas& c = st.Canvases[st.NextCanvas++ % st.Canvases.size()];
    c.Img = QImage(side, side, QImage::Format_RGB32);
    c.Img.fill(Qt::white);
    c.White.assign(size_t(side), 0xFFFFFFFFu);
    return c;
}

// The glyph drawn once on its own, as the painter draws it inside a text. With the store's
// lock held.
TGlyphMask DrawnGlyph(TFontStore& st, const QRawFont& face, quint32 glyph, int frac, int px)
{
    const int margin = 2 * px + 16, side = 5 * px + 32;
    TFontStore::TCanvas& canvas = Canvas(st, side);
    QImage& tmp = canvas.Img;
    {
        QPainter p(&tmp);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::black);
        QGlyphRun run;
        run.setRawFont(face);
        run.setGlyphIndexes({glyph});
        run.setPositions({QPointF(frac / 64.0, 0)});
        p.drawGlyphRun(QPointF(margin, margin), run);
    }
    // The glyph inks a few rows of the picture: a row left all white is passed over whole,
    // and an inked row is read from either end to its first inked pixel.
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    int touched0 = side, touched1 = -1;  // the rows not left white
    const QRgb* white = canvas.White.data();
    for (int j = 0; j < side; ++j) {
        const QRgb* line = reinterpret_cast<const QRgb*>(tmp.constScanLine(j));
        if (std::memcmp(line, white, size_t(side) * sizeof(QRgb)) == 0)
            continue;
        touched0 = std::min(touched0, j);
        touched1 = j;
        int first = 0;
        while (first < side && !Inked(line[first]))
            ++first;
        if (first == side)
            continue;
        int last = side - 1;
        while (!Inked(line[last]))
            --last;
        x0 = std::min(x0, first);
        x1 = std::max(x1, last);
        y0 = std::min(y0, j);
        y1 = std::max(y1, j);
    }
    TGlyphMask m;
    // The picture is made white again when the mask has been read from it.
    const auto whiten = qScopeGuard([&] {
        for (int j = touched0; j <= touched1; ++j)
            std::memcpy(tmp.scanLine(j), white, size_t(side) * sizeof(QRgb));
    });
    if (x1 < 0)
        return m;
    m.Fits = x0 > 0 && y0 > 0 && x1 < side - 1 && y1 < side - 1;
    m.Dx = x0 - margin;
    m.Dy = y0 - margin;
    m.W = x1 - x0 + 1;
    m.H = y1 - y0 + 1;
    const int words = (m.W + 31) / 32;
    m.Rows.assign(size_t(words) * size_t(m.H), 0);
    for (int j = 0; j < m.H; ++j) {
        const QRgb* line = reinterpret_cast<const QRgb*>(tmp.constScanLine(y0 + j));
        quint32* row = m.Rows.data() + size_t(j) * size_t(words);
        for (int i = 0; i < m.W; ++i)
            if (Inked(line[x0 + i]))
                row[i / 32] |= 0x80000000u >> (i % 32);
    }
    return m;
}

// With the store's lock held.
const TGlyphMask& Mask(TFontStore& st, int face, quint32 glyph, int frac)
{
    const quint64 key = quint64(face) << 40 | quint64(frac) << 32 | glyph;
    auto it = st.Masks.find(key);
    if (it != st.Masks.end())
        return it->second;
    TFontStore::TFaceMasks& f = st.Faces[size_t(face)];
    TFaceDraws& draws = f.Draws;
    const quint64 glyphKey = quint64(face) << 32 | glyph;
    const auto first = st.FirstMasks.find(glyphKey);
    // A face whose glyphs have shown they do not depend on the fraction takes the glyph's
    // mask at any fraction: the painter draws the glyph alike at every fraction.
    if (first != st.FirstMasks.end() && draws.Free())
        return *first->second.first;
    it = st.Masks.emplace(key, DrawnGlyph(st, f.Face, glyph, frac, f.Px)).first;
    if (first == st.FirstMasks.end()) {
        st.FirstMasks.emplace(glyphKey, std::make_pair(&it->second, frac));
    } else if (!draws.Differs && (first->second.second >> 4) != (frac >> 4)) {
        if (*first->second.first == it->second)
            ++draws.Same;
        else
            draws.Differs = true;
    }
    return it->second;
}

// The line laid out as QPainter::drawText lays it out (left to right, no wrapping, trailing
// spaces counted as QFontMetrics counts them) and, where every glyph sits on the baseline and
// fits its mask, its glyphs placed. With the store's lock held.
// A line the glyphs cannot draw: measured only.
TLine WidthOnly(const TLine& r)
{
    TLine plain;
    plain.Width = r.Width;
    return plain;
}

TLine Shaped(TFontStore& st, TFontInfo& info, const QString& line)
{
    TLine r;
    if (!info.Composes || !PlainLine(line)) {
        r.Width = info.Metrics.horizontalAdvance(line);
        return r;
    }
    QTextLayout layout(line, info.Raster);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    option.setTextDirection(Qt::LeftToRight);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);  // the glyphs are read after the layout
    layout.beginLayout();
    const QTextLine shaped = layout.createLine();
    layout.endLayout();
    r.Width = qRound(shaped.horizontalAdvance());
    const qreal ascent = shaped.ascent();
    const QList<QGlyphRun> runs = shaped.glyphRuns();
    for (const QGlyphRun& run : runs) {
        const int face = FaceIndex(st, info, run.rawFont());
        if (face < 0)
            return WidthOnly(r);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype k = 0; k < glyphs.size(); ++k) {
            if (at[k].y() != ascent)
                return WidthOnly(r);
            // Positions are in 64ths of a pixel, as the painter keeps them; it draws a glyph
            // from the column a position falls in, as the engine draws it for the fraction.
            const qreal x = at[k].x();
            const int col = int(std::floor(x)), frac = int(std::lround((x - col) * 64)) & 63;
            const TGlyphMask& m = Mask(st, face, glyphs[k], frac);
            if (!m.Fits)
                return WidthOnly(r);
            if (m.W > 0)
                r.Glyphs.push_back({col, &m});
        }
    }
    r.Composed = true;
    return r;
}

// With the store's lock held; the line stays valid while it is held.
TLine& Line(TFontInfo& info, const QString& line)
{
    // Only string data of its own counts as the same (borrowed raw data may change).
    const auto same = [](const QString& a, const QString& b) {
        return a.data_ptr().isMutable() && a.isSharedWith(b) && a.constData() == b.constData() && a.size() == b.size();
    };
    if (info.LastLineAt && same(line, info.LastLine))
        return *info.LastLineAt;
    auto it = info.Lines.find(line);
    if (it == info.Lines.end()) {
        TFontStore& st = Store();
        if (st.Masks.size() >= GlyphLimit)
            st.ClearMasks();
        if (info.Lines.size() >= LineLimit)
            info.Lines.clear();
        it = info.Lines.insert(line, Shaped(st, info, line));
    }
    info.LastLine = line;
    info.LastLineAt = &*it;
    return *it;
}

int Advance(TFontInfo& info, const QString& line)
{
    return Line(info, line).Width;
}

// The glyphs of a line drawn from (x, y), as far as the w x h rendering of the line there
// reaches.
void DrawComposed(QImage& img, int x, int y, const TLine& line, int w, int h, int ascent)
{
    const int left = std::max(0, x), right = std::min(img.width(), x + w);
    const int top = std::max(0, y), bottom = std::min(img.height(), y + h);
    if (left >= right || top >= bottom)
        return;
    uchar* const bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (const TPlaced& g : line.Glyphs) {
        const TGlyphMask& m = *g.Mask;
        const int gx = x + g.X + m.Dx, gy = y + ascent + m.Dy, words = (m.W + 31) / 32;
        const int j0 = std::max(0, top - gy), j1 = std::min(m.H, bottom - gy);
        if (j0 >= j1)
            continue;
        const quint32* from = m.Rows.data() + size_t(j0) * size_t(words);
        uchar* row = bits + qsizetype(gy + j0) * bpl;
        if (words == 1 && gx >= left && gx + m.W <= right) {
            // The common glyph: one word a row, wholly inside.
            uchar* at = row + (gx >> 3);
            const int shift = gx & 7, last = (shift + m.W - 1) >> 3;
            if ((gx >> 3) + 8 <= bpl) {
                // Eight bytes of the row at once: the bytes past the glyph's are or-ed with 0.
                for (int j = j0; j < j1; ++j, at += bpl, ++from) {
                    quint64 cur;
                    std::memcpy(&cur, at, 8);
                    cur |= qToBigEndian(quint64(*from) << (32 - shift));
                    std::memcpy(at, &cur, 8);
                }
                continue;
            }
            for (int j = j0; j < j1; ++j, at += bpl, ++from) {
                const quint64 v = quint64(*from) << (32 - shift);
                for (int i = 0; i <= last; ++i)
                    at[i] |= uchar(v >> (56 - 8 * i));
            }
            continue;
        }
        for (int j = j0; j < j1; ++j, row += bpl, from += words)
            for (int k = 0; k < words; ++k) {
                int cx = gx + 32 * k, n = std::min(32, m.W - 32 * k);
                quint32 b = from[k];
                if (cx < left) {
                    const int cut = left - cx;
                    if (cut >= n)
                        continue;
                    b <<= cut;
                    n -= cut;
                    cx = left;
                }
                TMonoBmp::OrBits(row, right, cx, b, n);
            }
    }
}

// The black pixels of the text rendered without smoothing on a white w x h picture: the rows
// and the columns up to the last that hold any, and where they lie in the rendering. Only
// black pixels are drawn, so the white around them need not be.
TInk Rendered(const QFont& font, const TRasterKey& k)
{
    QImage tmp(k.W, k.H, QImage::Format_RGB32);
    tmp.fill(Qt::white);
    {
        QPainter p(&tmp);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        if (k.Centred)
            p.drawText(QRect(0, 0, k.W, k.H), Qt::AlignCenter, k.Text);
        else
            p.drawText(0, k.Baseline, k.Text);
    }
    // Thresholded row by row into packed bits.
    const int w = tmp.width(), h = tmp.height(), rowBytes = (w + 7) / 8;
    std::vector<uchar> packed(size_t(h) * size_t(rowBytes), 0);
    int y0 = h, y1 = -1, x1 = -1;
    for (int j = 0; j < h; ++j) {
        const QRgb* line = reinterpret_cast<const QRgb*>(tmp.constScanLine(j));
        uchar* out = packed.data() + size_t(j) * size_t(rowBytes);
        int last = -1;
        for (int i = 0; i < w; ++i) {
            if (Inked(line[i])) {
                out[i >> 3] |= uchar(0x80 >> (i & 7));
                last = i;
            }
        }
        if (last >= 0) {
            x1 = std::max(x1, last);
            y0 = std::min(y0, j);
            y1 = j;
        }
    }
    TInk ink;
    if (x1 < 0)
        return ink;
    // Rows start where the rendering's do, which keeps them aligned as the caller's are; no
    // bit past the last inked column is set, so whole bytes are copied.
    ink.Y = y0;
    ink.Pixels = TMonoBmp::Make(x1 + 1, y1 - y0 + 1);
    uchar* bits = ink.Pixels.bits();
    const qsizetype bpl = ink.Pixels.bytesPerLine();
    const size_t used = size_t(x1 + 8) / 8;
    for (int j = y0; j <= y1; ++j)
        std::memcpy(bits + (j - y0) * bpl, packed.data() + size_t(j) * size_t(rowBytes), used);
    return ink;
}

// Room for one more rendering. With the store's lock held.
void RoomForRendering(TFontStore& st)
{
    if (st.RasterCount >= CacheLimit) {
        for (const auto& f : std::as_const(st.Fonts)) {
            f->Rasters.clear();
            f->Drawn.clear();
        }
        st.RasterCount = 0;
    }
    ++st.RasterCount;
}

// The rendering of a text through a desktop font, made once. With the store's lock held.
TInk Raster(TFontStore& st, TFontInfo& info, const QFont& font, const TRasterKey& key)
{
    auto it = info.Rasters.find(key);
    if (it != info.Rasters.end())
        return *it;
    RoomForRendering(st);
    return *info.Rasters.insert(key, Rendered(font, key));
}

// The ink's rows shifted right by shift columns.
QByteArray ShiftedRows(const QImage& pixels, int shift)
{
    const int w = pixels.width(), h = pixels.height(), n = (w + shift + 7) / 8;
    QByteArray out(qsizetype(h) * n, '\0');
    uchar* to = reinterpret_cast<uchar*>(out.data());
    // Whole bytes: an ink row has no bit set past its width.
    const int bytes = (w + 7) / 8;
    for (int j = 0; j < h; ++j, to += n) {
        const uchar* from = pixels.constScanLine(j);
        for (int k = 0; k < bytes; ++k) {
            const uint b = from[k];
            to[k] |= uchar(b >> shift);
            if (shift && k + 1 < n)
                to[k + 1] |= uchar(b << (8 - shift));
        }
    }
    return out;
}

// The ink at (x, y + inkY); shifted, when not null, holds its rows shifted for x.
void DrawInk(QImage& img, int x, int y, const QImage& pixels, int inkY, const QByteArray& shifted = {})
{
    if (pixels.isNull())
        return;
    const int w = pixels.width(), h = pixels.height(), top = y + inkY;
    if (shifted.isNull() || x < 0 || top < 0 || x + w > img.width() || top + h > img.height()) {
        TMonoBmp::DrawAnd(img, x, top, pixels, w, h);
        return;
    }
    const qsizetype n = shifted.size() / h;
    uchar* bits = img.bits() + qsizetype(top) * img.bytesPerLine() + (x >> 3);
    const qsizetype bpl = img.bytesPerLine();
    const uchar* from = reinterpret_cast<const uchar*>(shifted.constData());
    for (int j = 0; j < h; ++j, bits += bpl, from += n)
        for (qsizetype k = 0; k < n; ++k)
            bits[k] |= from[k];
}

// Renders text through a desktop font into a white picture and copies its black pixels.
void DrawRaster(QImage& img, int x, int y, const QFont& objFont, const QFont& font, const QString& text,
                int w, int h, int baseline, bool centred)
{
    if (w <= 0 || h <= 0)
        return;
    TInk ink;
    {
        TFontStore& st = Store();
        const QMutexLocker hold(&st.Lock);
        ink = Raster(st, Info(st, objFont), font, TRasterKey{text, w, h, baseline, centred});
    }
    DrawInk(img, x, y, ink.Pixels, ink.Y);
}

// Walks a text as the desktop's layout shows it: "\r\n", "\r" and "\n" end lines, "&" marks a
// mnemonic and is not shown ("&&" shows one "&", a last "&" nothing). unit(c) is called for
// each UTF-16 unit shown, endLine() after each line.
// A text that is not valid UTF-16 is not split (the layout's pattern matching refuses it):
// it is one line, its breaks shown as characters.
bool ValidUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if ((u & 0xF800) != 0xD800)
            continue;
        if (!QChar::isHighSurrogate(u) || i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode()))
            return false;
        ++i;
    }
    return true;
}

template <class TUnit, class TEnd>
void ShownUnits(QStringView text, TUnit&& unit, TEnd&& endLine)
{
    const qsizetype n = text.size();
    const bool split = ValidUtf16(text);
    qsizetype i = 0;
    for (;;) {
        qsizetype e = i;
        while (e < n && (!split || (text[e] != u'\n' && text[e] != u'\r')))
            ++e;
        for (qsizetype k = i; k < e; ++k) {
            if (text[k] == u'&' && ++k >= e)
                break;
            unit(text[k].unicode());
        }
        endLine();
        if (e >= n)
            return;
        i = e + (text[e] == u'\r' && e + 1 < n && text[e + 1] == u'\n' ? 2 : 1);
    }
}

struct TShown {
    int Lines = 0;
    int WidestCells = 0;  // in a pixel font
};

// Lines and the cells of the widest one, characters taken as QString::toUcs4 takes them
// (a surrogate without its pair is one replacement character).
TShown ShownCells(const TPanelFont& pf, QStringView text)
{
    TShown r;
    int cells = 0;
    char16_t high = 0;
    ShownUnits(
        text,
        [&](char16_t u) {
            if (high) {
                const char16_t h = high;
                high = 0;
                if (QChar::isLowSurrogate(u)) {
                    cells += Cells(pf, QChar::surrogateToUcs4(h, u));
                    return;
                }
                ++cells;
            }
            if (QChar::isHighSurrogate(u))
                high = u;
            else
                cells += Cells(pf, u);
        },
        [&] {
            if (high) {
                ++cells;
                high = 0;
            }
            ++r.Lines;
            r.WidestCells = std::max(r.WidestCells, cells);
            cells = 0;
        });
    return r;
}

int CountLines(QStringView text)
{
    // Most texts are one line: nothing to walk.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'\n' || c == u'\r'; }))
        return 1;
    int lines = 0;
    ShownUnits(text, [](char16_t) {}, [&] { ++lines; });
    return lines;
}

// The widest line of a text in a desktop font, as MeasureMnemonic measures it. With the
// store's lock held.
int MnemonicWidth(TFontInfo& info, const QString& text)
{
    // The same string data, kept alive (and so unchanged) by LastText.
    if (text.isSharedWith(info.LastText) && text.constData() == info.LastText.constData()
        && text.size() == info.LastText.size())
        return info.LastWidth;
    // A text with no mark and no break shows as it stands: its width is its one line's (and
    // only the others are kept below).
    const bool asItStands = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'&' || c == u'\n' || c == u'\r';
    });
    if (asItStands) {
        info.LastText = text;
        info.LastWidth = Advance(info, text);
        return info.LastWidth;
    }
    auto it = info.MnemonicWidths.find(text);
    if (it != info.MnemonicWidths.end()) {
        info.LastText = text;
        info.LastWidth = *it;
        return *it;
    }
    int w = 0;
    QString shown;
    ShownUnits(
        text, [&](char16_t u) { shown += QChar(u); },
        [&] {
            w = std::max(w, Advance(info, shown));
            shown.clear();
        });
    if (info.MnemonicWidths.size() >= CacheLimit)
        info.MnemonicWidths.clear();
    info.MnemonicWidths.insert(text, w);
    info.LastText = text;
    info.LastWidth = w;
    return w;
}

QFont FallbackFont(const TPanelFont& pf)
{
    QFont f;
    f.setPixelSize(pf.CellHeight());
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

// The rows of one glyph or-ed into the picture's rows (bit 7 of a glyph row is its leftmost
// column). Everything comes in by value, so the compiler keeps it in registers while it
// writes the picture's bytes.
void OrGlyph(uchar* bits, qsizetype bpl, int w, int h, int x, int y, const quint8* rows, int cw, int ch, bool bold)
{
    const quint32 cols = quint32(0xFF00u >> cw) & 0xFFu;
    // Inside the picture's width the (up to 9) columns reach two bytes at most.
    const bool inside = x >= 0 && x + cw + 1 <= w;
    const int byte = x >> 3, shift = x & 7;
    for (int j = std::max(0, -y); j < ch && y + j < h; ++j) {
        quint32 mask = quint32(rows[j] & cols) << 24;
        // Bold glyphs are widened by a column to the right.
        if (bold)
            mask |= mask >> 1;
        if (!mask)
            continue;
        uchar* row = bits + (y + j) * bpl;
        if (inside) {
            const quint32 v = mask >> shift;
            row[byte] |= uchar(v >> 24);
            if (const uchar next = uchar(v >> 16))
                row[byte + 1] |= next;
        } else {
            TMonoBmp::OrBits(row, w, x, mask, cw + 1);
        }
    }
}

void DrawPixel(QImage& img, const TPanelFont& pf, const QFont& font, int x, int y, const QString& line)
{
    const int cw = pf.CellWidth(), ch = pf.CellHeight();
    const bool bold = font.bold(), underline = font.underline(), strikeOut = font.strikeOut();
    const int w = img.width(), h = img.height();
    uchar* const bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    ForEachChar(line, [&](char32_t c) {
        const int cells = Cells(pf, c);
        if (const quint8* rows = pf.Glyph(c)) {
            OrGlyph(bits, bpl, w, h, x, y, rows, cw, ch, bold);
        } else if (c > 0x20) {
            const QFont fallback = FallbackFont(pf);
            DrawRaster(img, x, y, fallback, fallback, QString::fromUcs4(&c, 1), cells * cw, ch, 0, true);
        }
        if (underline)
            TMonoBmp::FillRect(img, x, y + ch - 1, cells * cw, 1, true);
        if (strikeOut)
            TMonoBmp::FillRect(img, x, y + ch / 2, cells * cw, 1, true);
        x += cells * cw;
    });
}

} // namespace

QFont TPixelText::RasterFont(const QFont& font)
{
    QFont f = font;
    f.setStyleStrategy(QFont::NoAntialias);
    if (font.pointSize() > 0)
        f.setPixelSize((font.pointSize() * 96 + 36) / 72);
    return f;
}

int TPixelText::LineHeight(const QFont& font)
{
    TFontStore& st = Store();
    const QMutexLocker hold(&st.Lock);
    const TFace face = Face(st, font);
    return face.Panel ? face.Panel->CellHeight() : face.Info->Height;
}

int TPixelText::Width(const QFont& font, const QString& line)
{
    TFontStore& st = Store();
    QMutexLocker hold(&st.Lock);
    const TFace face = Face(st, font);
    if (face.Info)
        return Advance(*face.Info, line);
    hold.unlock();
    int cells = 0;
    ForEachChar(line, [&](char32_t c) { cells += Cells(*face.Panel, c); });
    return cells * face.Panel->CellWidth();
}

void TPixelText::Draw(QImage& img, const QFont& font, int x, int y, const QString& line)
{
    if (line.isEmpty() || TMonoBmp::IsEmpty(img))
        return;
    QImage pixels;
    int inkY = 0;
    QByteArray shifted;
    {
        TFontStore& st = Store();
        QMutexLocker hold(&st.Lock);
        const TFace face = Face(st, font);
        if (face.Panel) {
            hold.unlock();
            DrawPixel(img, *face.Panel, font, x, y, line);
            return;
        }
        TFontInfo& info = *face.Info;
        const TLine& shaped = Line(info, line);
        // Room for the overhang of italic and bold glyphs.
        const int w = shaped.Width + info.Height / 2 + 2, h = info.Height;
        if (w <= 0 || h <= 0)
            return;
        if (shaped.Composed) {
            DrawComposed(img, x, y, shaped, w, h, info.Ascent);
            return;
        }
        auto it = info.Drawn.find(line);
        if (it == info.Drawn.end()) {
            TInk made = Rendered(info.Raster, TRasterKey{line, w, h, info.Ascent, false});
            RoomForRendering(st);
            it = info.Drawn.insert(line, made);
        }
        QByteArray& kept = it->Shifted[size_t(x & 7)];
        if (kept.isNull() && !it->Pixels.isNull())
            kept = ShiftedRows(it->Pixels, x & 7);
        pixels = it->Pixels;
        inkY = it->Y;
        shifted = kept;
    }
    DrawInk(img, x, y, pixels, inkY, shifted);
}

bool TPixelText::PackedLine(const QFont& font, const QString& line, int w, int h, QByteArray& out, TPack pack,
                            void* context)
{
    TFontStore& st = Store();
    {
        const QMutexLocker hold(&st.Lock);
        const TFace face = Face(st, font);
        if (!face.Info)
            return false;
        for (const TLinePack& p : Line(*face.Info, line).Packs)
            if (p.W == w && p.H == h) {
                TByteWriter(out).Bytes(p.Bytes);
                return true;
            }
    }
    const qsizetype at = out.size();
    pack(context, out);
    // Looked up again: the store may have let the line go meanwhile.
    const QMutexLocker hold(&st.Lock);
    const TFace face = Face(st, font);
    if (!face.Info)
        return true;
    if (st.PackBytes > PackLimit) {
        for (const auto& f : std::as_const(st.Fonts))
            for (TLine& l : f->Lines)
                l.Packs.clear();
        st.PackBytes = 0;
    }
    Line(*face.Info, line).Packs.push_back({w, h, out.sliced(at)});
    st.PackBytes += out.size() - at;
    return true;
}

QSize TPixelText::FullWidthChar(const QFont& font)
{
    const QString sample(QChar(0x5F35));
    return {Width(font, sample), LineHeight(font)};
}

QSize TPixelText::MeasureMnemonic(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return {0, 0};
    TFontStore& st = Store();
    QMutexLocker hold(&st.Lock);
    const TFace face = Face(st, font);
    if (face.Info)
        return {MnemonicWidth(*face.Info, text), CountLines(text) * face.Info->Height};
    hold.unlock();
    const TShown r = ShownCells(*face.Panel, text);
    return {r.WidestCells * face.Panel->CellWidth(), r.Lines * face.Panel->CellHeight()};
}

int TPixelText::WideWidth(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    const int amps = int(std::count(text.cbegin(), text.cend(), QLatin1Char('&')));
    TFontStore& st = Store();
    QMutexLocker hold(&st.Lock);
    const TFace face = Face(st, font);
    if (face.Info)
        return MnemonicWidth(*face.Info, text) + (amps ? amps * AmpWidth(*face.Info) : 0);
    hold.unlock();
    return (ShownCells(*face.Panel, text).WidestCells + amps) * face.Panel->CellWidth();
}

int TPixelText::WideHeight(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return 0;
    return CountLines(text) * LineHeight(font);
}

QSize TPixelText::WideSize(const QFont& font, const QString& text)
{
    if (text.isEmpty())
        return {0, 0};
    const int amps = int(std::count(text.cbegin(), text.cend(), QLatin1Char('&')));
    const int lines = CountLines(text);
    TFontStore& st = Store();
    QMutexLocker hold(&st.Lock);
    const TFace face = Face(st, font);
    if (face.Info)
        return {MnemonicWidth(*face.Info, text) + (amps ? amps * AmpWidth(*face.Info) : 0), lines * face.Info->Height};
    hold.unlock();
    return {(ShownCells(*face.Panel, text).WidestCells + amps) * face.Panel->CellWidth(), lines * face.Panel->CellHeight()};
}
