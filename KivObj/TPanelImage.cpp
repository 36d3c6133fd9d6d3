#include "KivObj/TPanelImage.h"

#include "KivObj/TMonoBmp.h"
#include "KivObj/TPixelText.h"
#include "devices/TByteWriter.h"
#include "platform/FontDb.h"

#include <QMutex>

#include <QtEndian>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Transposes the 8 x 8 bit matrix whose rows are the bytes of x, the first row in the
// highest byte and column 0 in each byte's highest bit.
quint64 Transpose8(quint64 x)
{
    quint64 t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

#if defined(__SSE2__)
// The cols (at most 64) columns of a band whose pixels are the eight bytes from byte xb of
// its first n rows. The row bytes are interleaved into eight-byte columns of bytes, row k
// in byte k; shifting one left by c brings the pixels of column c to the bytes' top bits,
// which the sign mask gathers: bit k for row k, as the band's byte wants it.
void PackChunk(const uchar* rows, qsizetype bpl, int n, int xb, char* dst, int cols)
{
    __m128i r[8];
    const auto load = [&](int k) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(rows + k * bpl + xb)); };
    if (n == 8) {
        for (int k = 0; k < 8; ++k)
            r[k] = load(k);
    } else {
        for (int k = 0; k < 8; ++k)
            r[k] = k < n ? load(k) : _mm_setzero_si128();
    }
    const __m128i a01 = _mm_unpacklo_epi8(r[0], r[1]), a23 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i a45 = _mm_unpacklo_epi8(r[4], r[5]), a67 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i q0 = _mm_unpacklo_epi16(a01, a23), q1 = _mm_unpackhi_epi16(a01, a23);
    const __m128i q2 = _mm_unpacklo_epi16(a45, a67), q3 = _mm_unpackhi_epi16(a45, a67);
    // Byte columns 2t and 2t + 1, rows 0-7 each.
    const __m128i v[4] = {_mm_unpacklo_epi32(q0, q2), _mm_unpackhi_epi32(q0, q2), _mm_unpacklo_epi32(q1, q3),
                          _mm_unpackhi_epi32(q1, q3)};
    uchar packed[64];
    for (int t = 0; t < 4 && t * 16 < cols; ++t)
        for (int c = 0; c < 8; ++c) {
            const int m = _mm_movemask_epi8(_mm_slli_epi64(v[t], c));
            packed[t * 16 + c] = uchar(m);
            packed[t * 16 + 8 + c] = uchar(m >> 8);
        }
    std::memcpy(dst, packed, size_t(cols));
}
#endif

// The first bands bands of the top-left w x h pixels of one-bit rows (bits, bpl apart);
// rows below h are 0. Bits beyond w in a row's last byte are never looked at.
void PackRows(const uchar* bits, qsizetype bpl, int w, int h, char* out, int bands)
{
    const int xbs = (w + 7) / 8;
    for (int band = 0; band < bands; ++band) {
        char* dst = out + qsizetype(band) * w;
        const int n = std::min(8, h - band * 8);
        if (n <= 0) {
            std::memset(dst, 0, size_t(w));
            continue;
        }
        const uchar* rows = bits + qsizetype(band) * 8 * bpl;
        int xb = 0;
#if defined(__SSE2__)
        // Sixty-four columns at a time while eight whole bytes of each row can be read
        // (narrower pictures go faster byte by byte).
        for (; xb + 8 <= bpl && xb < xbs; xb += 8)
            PackChunk(rows, bpl, n, xb, dst + xb * 8, std::min(64, w - xb * 8));
#endif
        for (; xb < xbs; ++xb) {
            // One source byte of each row gives eight columns of the band: row k of the
            // band becomes bit k of each column.
            quint64 m = 0;
            if (n == 8) {
                for (int k = 0; k < 8; ++k)
                    m |= quint64(rows[k * bpl + xb]) << (8 * k);
            } else {
                for (int k = 0; k < n; ++k)
                    m |= quint64(rows[k * bpl + xb]) << (8 * k);
            }
            m = Transpose8(m);
            if (xb * 8 + 8 <= w) {
                qToBigEndian(m, dst + xb * 8);  // column 0 in the highest byte
            } else {
                for (int c = 0; c < w - xb * 8; ++c)
                    dst[xb * 8 + c] = char(uchar(m >> (8 * (7 - c))));
            }
        }
    }
}
}

qsizetype TPanelImage::PackedSize(int w, int h)
{
    if (w <= 0 || h <= 0)
        return 0;
    return qsizetype((h + 7) / 8) * w;
}

namespace {
// The top-left w x h pixels of a one-bit picture at least that large, packed onto out.
void PackMono(QByteArray& out, const QImage& mono, int w, int h)
{
    const qsizetype at = out.size(), n = TPanelImage::PackedSize(w, h);
    if (n <= 0)
        return;
    out.resize(at + n);
    PackRows(mono.constBits(), mono.bytesPerLine(), w, h, out.data() + at, (h + 7) / 8);
}
}

void TPanelImage::PackBands(const QImage& panel, char* out, int bands)
{
    PackRows(panel.constBits(), panel.bytesPerLine(), panel.width(), panel.height(), out, bands);
}

void TPanelImage::UnpackBands(QImage& img, const char* data, qsizetype size, int bands)
{
    const int w = img.width(), h = img.height();
    uchar* bits = img.bits();
    const qsizetype bpl = img.bytesPerLine();
    for (int band = 0; band < bands; ++band) {
        const int n = std::min(8, h - band * 8);
        const qsizetype at = qsizetype(band) * w;
        for (int xb = 0; xb * 8 < w; ++xb) {
            const int cols = std::min(8, w - xb * 8);
            const qsizetype from = at + xb * 8;
            quint64 m = 0;
            if (cols == 8 && from + 8 <= size) {
                m = qFromBigEndian<quint64>(data + from);  // column 0 in the highest byte
            } else {
                for (int c = 0; c < cols; ++c)
                    if (from + c < size)
                        m |= quint64(uchar(data[from + c])) << (8 * (7 - c));
            }
            m = Transpose8(m);  // bit k of each column becomes row k of the band
            if (cols == 8) {
                for (int k = 0; k < n; ++k)
                    bits[(band * 8 + k) * bpl + xb] = uchar(m >> (8 * k));
                continue;
            }
            const uchar keep = uchar(0xFF >> cols);  // bits beyond the width stay as they are
            for (int k = 0; k < n; ++k) {
                uchar& b = bits[(band * 8 + k) * bpl + xb];
                b = uchar((b & keep) | uchar(m >> (8 * k)));
            }
        }
    }
}

QByteArray TPanelImage::Pack(const QImage& img, int dotW, int dotH)
{
    QByteArray out;
    PackTo(out, img, dotW, dotH);
    return out;
}

void TPanelImage::PackTo(QByteArray& out, const QImage& img, int dotW, int dotH)
{
    // Most pictures are one-bit at one pixel a dot already: packed from their own rows.
    if (dotW <= 1 && dotH <= 1 && TMonoBmp::IsMono(img)) {
        PackMono(out, img, img.width(), img.height());
        return;
    }
    const QImage mono = TMonoBmp::FromImage(img);
    const QImage panel = dotW <= 1 && dotH <= 1 ? mono : TMonoBmp::SampleCells(mono, dotW, dotH);
    PackMono(out, panel, panel.width(), panel.height());
}

void TPanelImage::PackAreaTo(QByteArray& out, const QImage& img, int w, int h)
{
    w = std::min(w, img.width());
    h = std::min(h, img.height());
    if (PackedSize(w, h) > 0)
        PackMono(out, TMonoBmp::FromImage(img), w, h);
}

void TPanelImage::PackTextTo(QByteArray& out, const QFont& font, const QString& text, int w, int h, QImage& scratch)
{
    if (w <= 0 || h <= 0)
        return;
    TMonoBmp::Scratch(scratch, w, h);
    TPixelText::Draw(scratch, font, 0, 0, text);
    PackMono(out, scratch, w, h);  // one-bit already: its rows are packed as they are
}

qsizetype TPanelImage::Unpack(QImage& img, QByteArrayView data)
{
    const int w = img.width(), h = img.height();
    if (w <= 0 || h <= 0)
        return 0;
    UnpackBands(img, data.data(), data.size(), (h + 7) / 8);
    return std::min(PackedSize(w, h), data.size());
}

bool TRunPacks::Keep(const QByteArray& out, qsizetype at, TSpan& span)
{
    if (FPictures.size() >= MaxEntries)
        return false;
    span = {FBytes.size(), out.size() - at};
    TByteWriter(FBytes).Bytes(out.constData() + at, span.Size);
    return true;
}

namespace {
// The packed pictures of texts in panel pixel fonts, kept for every run and thread until the
// desktop's fonts change (a pixel font draws the characters its tables lack through them): a
// Compile All after the first draws none of its texts again. (Those in desktop fonts are kept
// with the shaped lines.) The bytes of every entry lie in one array; texts are found by text
// first (hashing a font costs more than comparing copies of one font), then along the entries
// of the same text. Emptied when it is full.
struct TTextPacks {
    struct TText {
        QFont Font;
        int W = 0, H = 0;
        qsizetype At = 0, Size = 0;
        int Next = -1;  // the entry of the same text made before
    };
    static constexpr size_t MaxEntries = 32768;
    static constexpr qsizetype MaxBytes = 8 << 20;

    QMutex Lock;
    quint64 FontDbGeneration = 0;
    QByteArray Bytes;
    QHash<QString, int> First;
    std::vector<TText> Texts;

    void Clear()
    {
        Bytes.clear();
        First.clear();
        Texts.clear();
    }
};

TTextPacks& TextPacks()
{
    static TTextPacks store;
    return store;
}
}

void TRunPacks::PackText(QByteArray& out, const QFont& font, const QString& text, int w, int h)
{
    if (w <= 0 || h <= 0)
        return;
    struct TCall {
        const QFont& Font;
        const QString& Text;
        int W, H;
        QImage& Pic;
    } call{font, text, w, h, FPic};
    const auto pack = [](void* c, QByteArray& to) {
        const TCall& k = *static_cast<TCall*>(c);
        TPanelImage::PackTextTo(to, k.Font, k.Text, k.W, k.H, k.Pic);
    };
    if (TPixelText::PackedLine(font, text, w, h, out, pack, &call))
        return;
    TTextPacks& st = TextPacks();
    const QMutexLocker hold(&st.Lock);
    if (const quint64 gen = FontDb::Generation(); gen != st.FontDbGeneration) {
        st.Clear();
        st.FontDbGeneration = gen;
    }
    const auto first = st.First.constFind(text);
    const int head = first == st.First.constEnd() ? -1 : *first;
    for (int i = head; i >= 0; i = st.Texts[size_t(i)].Next) {
        const TTextPacks::TText& t = st.Texts[size_t(i)];
        if (t.W == w && t.H == h && t.Font == font) {
            TByteWriter(out).Bytes(st.Bytes.constData() + t.At, t.Size);
            return;
        }
    }
    const qsizetype at = out.size();
    TPanelImage::PackTextTo(out, font, text, w, h, FPic);
    const qsizetype size = out.size() - at;
    if (st.Texts.size() >= TTextPacks::MaxEntries || st.Bytes.size() + size > TTextPacks::MaxBytes) {
        st.Clear();
        st.Texts.push_back({font, w, h, 0, size, -1});
    } else {
        st.Texts.push_back({font, w, h, st.Bytes.size(), size, head});
    }
    st.Bytes.append(out.constData() + at, size);
    st.First.insert(text, int(st.Texts.size() - 1));
}

void TRunPacks::PackPicture(QByteArray& out, const QImage& img, int dotW, int dotH)
{
    if (img.isNull())
        return;
    // A picture no other object holds is packed as it is.
    if (!FKeepPictures || img.isDetached()) {
        TPanelImage::PackTo(out, img, dotW, dotH);
        return;
    }
    const std::pair<qint64, int> key{img.cacheKey(), (dotW << 16) ^ dotH};
    if (const auto it = FPictures.constFind(key); it != FPictures.constEnd()) {
        TByteWriter(out).Bytes(FBytes.constData() + it->At, it->Size);
        return;
    }
    const qsizetype at = out.size();
    TPanelImage::PackTo(out, img, dotW, dotH);
    TSpan span;
    if (Keep(out, at, span))
        FPictures.insert(key, span);
}
