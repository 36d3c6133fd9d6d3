#include "KivObj/TPixelText.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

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

// Text through a desktop font, rendered once: shaping and rendering cost far more than
// the texts of a project vary. Both caches are emptied when they grow large.
constexpr int CacheLimit = 4096;

struct TRasterKey {
    QFont Font;
    QString Text;
    int W, H, Baseline;
    bool Centred;
    bool operator==(const TRasterKey&) const = default;
};
size_t qHash(const TRasterKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.Font, k.Text, k.W, k.H, k.Baseline, k.Centred);
}

struct TFontInfo {
    QFont Raster;  // the font the text is drawn in
    QFontMetrics Metrics;
    QHash<QString, int> Widths;
};

// Keyed by the object font as given.
TFontInfo& Info(const QFont& font)
{
    thread_local QHash<QFont, std::shared_ptr<TFontInfo>> fonts;
    // Objects measure in the same font many times in a row: the last one is kept at hand.
    thread_local QFont lastFont;
    thread_local std::shared_ptr<TFontInfo> last;
    if (last && font == lastFont)
        return *last;
    auto it = fonts.find(font);
    if (it == fonts.end()) {
        if (fonts.size() >= CacheLimit)
            fonts.clear();
        const QFont rf = TPixelText::RasterFont(font);
        it = fonts.insert(font, std::make_shared<TFontInfo>(TFontInfo{rf, QFontMetrics(rf), {}}));
    }
    lastFont = font;
    last = *it;
    return **it;
}

int Advance(TFontInfo& info, const QString& line)
{
    auto it = info.Widths.find(line);
    if (it == info.Widths.end()) {
        if (info.Widths.size() >= CacheLimit)
            info.Widths.clear();
        it = info.Widths.insert(line, info.Metrics.horizontalAdvance(line));
    }
    return *it;
}

// The black pixels of the text rendered without smoothing on a white w x h picture.
QImage Rendered(const TRasterKey& k)
{
    QImage tmp(k.W, k.H, QImage::Format_RGB32);
    tmp.fill(Qt::white);
    {
        QPainter p(&tmp);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(k.Font);
        p.setPen(Qt::black);
        if (k.Centred)
            p.drawText(QRect(0, 0, k.W, k.H), Qt::AlignCenter, k.Text);
        else
            p.drawText(0, k.Baseline, k.Text);
    }
    QImage mono = TMonoBmp::Make(k.W, k.H);
    TMonoPixels px(mono);
    for (int j = 0; j < k.H; ++j) {
        const QRgb* line = reinterpret_cast<const QRgb*>(tmp.constScanLine(j));
        for (int i = 0; i < k.W; ++i)
            if (qGray(line[i]) < 128)
                px.Set(i, j, true);
    }
    return mono;
}

// Renders text through a desktop font into a white picture and copies its black pixels.
void DrawRaster(QImage& img, int x, int y, int w, int h, const QFont& font, const QString& text,
                int baseline, bool centred)
{
    if (w <= 0 || h <= 0)
        return;
    thread_local QHash<TRasterKey, QImage> cache;
    TRasterKey key{font, text, w, h, baseline, centred};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() >= CacheLimit)
            cache.clear();
        it = cache.insert(key, Rendered(key));
    }
    TMonoBmp::DrawAnd(img, x, y, *it, w, h);
}

QFont FallbackFont(const TPanelFont& pf)
{
    QFont f;
    f.setPixelSize(pf.CellHeight());
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

void DrawPixel(QImage& img, const TPanelFont& pf, const QFont& font, int x, int y, const QString& line)
{
    const int cw = pf.CellWidth(), ch = pf.CellHeight();
    const bool bold = font.bold(), underline = font.underline(), strikeOut = font.strikeOut();
    const int w = img.width(), h = img.height();
    for (char32_t c : line.toUcs4()) {
        const int cells = Cells(pf, c);
        if (const quint8* rows = pf.Glyph(c)) {
            // Each glyph row is a byte mask; bold ones are widened by a column to the right.
            const quint32 cols = quint32(0xFF00u >> cw) & 0xFFu;
            uchar* bits = img.bits();
            const qsizetype bpl = img.bytesPerLine();
            for (int j = std::max(0, -y); j < ch && y + j < h; ++j) {
                quint32 mask = quint32(rows[j] & cols) << 24;
                if (bold)
                    mask |= mask >> 1;
                if (mask)
                    TMonoBmp::OrBits(bits + (y + j) * bpl, w, x, mask, cw + 1);
            }
        } else if (c > 0x20) {
            DrawRaster(img, x, y, cells * cw, ch, FallbackFont(pf), QString::fromUcs4(&c, 1), 0, true);
        }
        if (underline)
            TMonoBmp::FillRect(img, x, y + ch - 1, cells * cw, 1, true);
        if (strikeOut)
            TMonoBmp::FillRect(img, x, y + ch / 2, cells * cw, 1, true);
        x += cells * cw;
    }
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
    if (const TPanelFont* pf = TPanelFont::Of(font))
        return pf->CellHeight();
    return Info(font).Metrics.height();
}

int TPixelText::Width(const QFont& font, const QString& line)
{
    if (const TPanelFont* pf = TPanelFont::Of(font)) {
        int cells = 0;
        for (char32_t c : line.toUcs4())
            cells += Cells(*pf, c);
        return cells * pf->CellWidth();
    }
    return Advance(Info(font), line);
}

void TPixelText::Draw(QImage& img, const QFont& font, int x, int y, const QString& line)
{
    if (line.isEmpty() || TMonoBmp::IsEmpty(img))
        return;
    if (const TPanelFont* pf = TPanelFont::Of(font)) {
        DrawPixel(img, *pf, font, x, y, line);
        return;
    }
    TFontInfo& info = Info(font);
    const QFont& rf = info.Raster;
    const QFontMetrics& fm = info.Metrics;
    // Room for the overhang of italic and bold glyphs.
    const int w = Advance(info, line) + fm.height() / 2 + 2;
    DrawRaster(img, x, y, w, fm.height(), rf, line, fm.ascent(), false);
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
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    const bool oneLine = !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'));
    const QStringList lines = oneLine ? QStringList{text} : text.split(breaks);
    int w = 0;
    for (const QString& line : lines) {
        if (!line.contains(QLatin1Char('&'))) {
            w = std::max(w, Width(font, line));
            continue;
        }
        QString shown;
        for (int i = 0; i < line.size(); ++i) {
            if (line[i] == QLatin1Char('&')) {
                if (++i >= line.size())
                    break;
            }
            shown += line[i];
        }
        w = std::max(w, Width(font, shown));
    }
    return {w, int(lines.size()) * LineHeight(font)};
}
