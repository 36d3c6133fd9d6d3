#include "platform/CodePage.h"

#include <QLocale>

#include <cerrno>
#include <iconv.h>

namespace {
// One iconv conversion; on an invalid or unconvertible sequence it writes `bad` and
// skips one input unit, so the result is always complete.
QByteArray Convert(const QByteArray& in, const char* to, const char* from, const QByteArray& bad,
                   int unitSize)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    out.reserve(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char buf[4096];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, int(dst - buf));
        if (r == size_t(-1) && errno != E2BIG) {
            out.append(bad);
            const size_t skip = std::min(srcLeft, size_t(unitSize));
            src += skip;
            srcLeft -= skip;
        }
    }
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, int(dst - buf));
    iconv_close(cd);
    return out;
}
}

namespace CodePage {

QString LegacyNameForLocale(const QString& localeName)
{
    const QLocale loc(localeName);
    switch (loc.language()) {
    case QLocale::Chinese:
        if (loc.script() == QLocale::TraditionalChineseScript || loc.territory() == QLocale::Taiwan
            || loc.territory() == QLocale::HongKong || loc.territory() == QLocale::Macao)
            return QStringLiteral("CP950");
        return QStringLiteral("CP936");
    case QLocale::Russian:
        return QStringLiteral("CP1251");
    case QLocale::Japanese:
        return QStringLiteral("CP932");
    case QLocale::Korean:
        return QStringLiteral("CP949");
    default:
        return QStringLiteral("CP1252");
    }
}

QString LegacyName()
{
    const QString forced = qEnvironmentVariable("KIVEDIT_CODEPAGE");
    if (!forced.isEmpty())
        return forced;
    return LegacyNameForLocale(QLocale::system().name());
}

QByteArray ToCodePage(const QString& text, const QString& codePage)
{
    const QByteArray utf32 = QByteArray(reinterpret_cast<const char*>(text.toUcs4().constData()),
                                        text.toUcs4().size() * 4);
    return Convert(utf32, codePage.toLatin1().constData(), "UCS-4LE", QByteArray("?"), 4);
}

QString FromCodePage(const QByteArray& bytes, const QString& codePage)
{
    const QByteArray utf8 = Convert(bytes, "UTF-8", codePage.toLatin1().constData(),
                                    QByteArray("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}

QByteArray ToLegacy(const QString& text) { return ToCodePage(text, LegacyName()); }
QString FromLegacy(const QByteArray& bytes) { return FromCodePage(bytes, LegacyName()); }

}
