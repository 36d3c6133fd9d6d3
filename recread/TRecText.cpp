#include "recread/TRecText.h"

#include "platform/CodePage.h"

#include <algorithm>

quint16 TRecText::U16(QByteArrayView rec, qsizetype pos)
{
    if (pos < 0 || pos + 2 > rec.size())
        return 0;
    return quint16(quint8(rec[pos]) << 8 | quint8(rec[pos + 1]));
}

QString TRecText::Wide(QByteArrayView rec, qsizetype pos, qsizetype n, int maxChars)
{
    QString s;
    if (pos < 0 || pos >= rec.size() || n <= 0)
        return s;
    const qsizetype chars = std::min<qsizetype>({n / 2, (rec.size() - pos) / 2, qsizetype(maxChars) - 1});
    s.reserve(chars);
    for (qsizetype i = 0; i < chars; ++i) {
        const char16_t c = char16_t(quint8(rec[pos + 2 * i]) << 8 | quint8(rec[pos + 2 * i + 1]));
        if (c == 0)
            break;
        s.append(QChar(c));
    }
    return s;
}

QByteArray TRecText::Narrow(QByteArrayView rec, qsizetype pos, qsizetype end)
{
    const qsizetype stop = end < 0 ? rec.size() : std::min(end, rec.size());
    if (pos < 0 || pos >= stop)
        return {};
    qsizetype i = pos;
    while (i < stop && rec[i] != 0)
        ++i;
    return rec.sliced(pos, i - pos).toByteArray();
}

QString TRecText::FromNarrow(const QByteArray& text)
{
    return text.isEmpty() ? QString() : CodePage::FromLegacy(text);
}

TnvLine TRecText::Entry(QByteArrayView rec, qsizetype pos, qsizetype n, int maxChars, bool wideKnown, bool& wide)
{
    if (!wideKnown) {
        const QByteArray narrow = Narrow(rec, pos);
        if (narrow.size() == n - 1) {
            wide = false;
            const QString s = FromNarrow(narrow.left(maxChars - 1));
            return Line(s.left(maxChars - 1));
        }
    }
    wide = true;
    return Line(Wide(rec, pos, n, maxChars));
}
