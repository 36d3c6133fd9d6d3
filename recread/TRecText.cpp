/*
 * Turns byte ranges of a record into text, holding each range to the record before reading from
 * it. Wide text is decoded straight from big-endian UTF-16; narrow text is measured by NarrowLen
 * and converted by the code page in FromNarrow. Entry chooses between the two forms by where the
 * first zero byte lies.
 */
#include "recread/TRecText.h"

#include "platform/CodePage.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {
// Bytes from pos up to the first zero byte or stop.
qsizetype NarrowLen(QByteArrayView rec, qsizetype pos, qsizetype stop)
{
    // Callers pass pos < stop; a negative difference would become a huge size_t.
    const void* zero = std::memchr(rec.data() + pos, 0, size_t(stop - pos));
    return zero ? static_cast<const char*>(zero) - (rec.data() + pos) : stop - pos;
}
}

quint16 TRecText::U16(QByteArrayView rec, qsizetype pos)
{
    if (pos < 0 || pos + 2 > rec.size())
        return 0;
    // The bytes 01 2C give 300. The quint8 casts keep bytes from 0x80 up from being sign-extended.
    return quint16(quint8(rec[pos]) << 8 | quint8(rec[pos + 1]));
}

QString TRecText::Wide(QByteArrayView rec, qsizetype pos, qsizetype n, int maxChars)
{
    QString s;
    if (pos < 0 || pos >= rec.size() || n <= 0)
        return s;
    // An odd last byte is dropped: n = 7 gives 3 characters.
    const qsizetype chars = std::min<qsizetype>({n / 2, (rec.size() - pos) / 2, qsizetype(maxChars) - 1});
    s.reserve(chars);
    const uchar* p = reinterpret_cast<const uchar*>(rec.data() + pos);
    qsizetype len = 0;
    // Only two zero bytes end the text; U+0100 has a zero low byte and is kept.
    while (len < chars && (p[2 * len] | p[2 * len + 1]) != 0)
        ++len;
    if (len > 0) {
        s.resize(len);
        qFromBigEndian<char16_t>(p, len, s.data());
    }
    return s;
}

QByteArray TRecText::Narrow(QByteArrayView rec, qsizetype pos, qsizetype end)
{
    const qsizetype stop = end < 0 ? rec.size() : std::min(end, rec.size());
    if (pos < 0 || pos >= stop)
        return {};
    return rec.sliced(pos, NarrowLen(rec, pos, stop)).toByteArray();
}

QString TRecText::FromNarrow(const QByteArray& text)
{
    return text.isEmpty() ? QString() : CodePage::FromLegacy(text);
}

QString TRecText::NarrowText(QByteArrayView rec, qsizetype pos, qsizetype end, qsizetype* bytes)
{
    const qsizetype stop = end < 0 ? rec.size() : std::min(end, rec.size());
    const QByteArrayView text = pos < 0 || pos >= stop ? QByteArrayView() : rec.sliced(pos, NarrowLen(rec, pos, stop));
    if (bytes)
        *bytes = text.size();
    // Font names mostly are ASCII, which most code pages keep as it is.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    if (!text.isEmpty() && ascii && CodePage::LegacyKeepsAscii())
        return QString::fromLatin1(text);
    return FromNarrow(text.toByteArray());
}

TnvLine TRecText::Entry(QByteArrayView rec, qsizetype pos, qsizetype n, int maxChars, bool wideKnown, bool& wide)
{
    // Measured in place: most entries are wide, and their bytes need no copy.
    const bool inside = pos >= 0 && pos < rec.size();
    // 41 42 00 with n = 3 measures 2, which is n - 1, so it is narrow; the wide 00 41 with n = 2
    // measures 0.
    if (!wideKnown && (inside ? NarrowLen(rec, pos, rec.size()) : 0) == n - 1) {
        wide = false;
        const QString s = FromNarrow(Narrow(rec, pos).left(maxChars - 1));
        return Line(s.left(maxChars - 1));
    }
    wide = true;
    return Line(Wide(rec, pos, n, maxChars));
}
