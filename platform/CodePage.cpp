#include "platform/CodePage.h"

#include <QHash>
#include <QLocale>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>
#include <iconv.h>

namespace {
// iconv converters are kept open: opening one costs far more than most conversions. A
// converter holds the state of one conversion, so each is lent to one conversion at a time:
// taken from the pool under the lock and given back, in its initial state, afterwards.
struct TConverter {
    QByteArray To, From;
    iconv_t Cd;
};

struct TPool {
    QMutex Lock;
    std::vector<TConverter> Idle;
    // Code pages that hold ASCII as ASCII, in each direction, once tried.
    QHash<QByteArray, bool> AsciiTo, AsciiFrom;
    // Closed at exit, so that no converter outlives the program's own memory.
    ~TPool()
    {
        for (const TConverter& c : Idle)
            iconv_close(c.Cd);
    }
};
TPool& Pool()
{
    static TPool pool;
    return pool;
}
constexpr size_t IdleLimit = 16;

iconv_t Take(const QByteArray& to, const QByteArray& from)
{
    TPool& p = Pool();
    {
        const QMutexLocker hold(&p.Lock);
        for (auto it = p.Idle.rbegin(); it != p.Idle.rend(); ++it)
            if (it->To == to && it->From == from) {
                const iconv_t cd = it->Cd;
                p.Idle.erase(std::next(it).base());
                return cd;
            }
    }
    return iconv_open(to.constData(), from.constData());
}

void GiveBack(const QByteArray& to, const QByteArray& from, iconv_t cd)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    TPool& p = Pool();
    {
        const QMutexLocker hold(&p.Lock);
        if (p.Idle.size() < IdleLimit) {
            p.Idle.push_back({to, from, cd});
            return;
        }
    }
    iconv_close(cd);
}

// One iconv conversion; on an invalid or unconvertible sequence it writes `bad` and
// skips one input unit, so the result is always complete.
QByteArray Convert(const QByteArray& in, const QByteArray& to, const QByteArray& from, const QByteArray& bad,
                   int unitSize)
{
    iconv_t cd = Take(to, from);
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
    GiveBack(to, from, cd);
    return out;
}

QByteArray Utf32(const QString& text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return QByteArray(reinterpret_cast<const char*>(ucs4.constData()), ucs4.size() * 4);
}

// The code pages the locales map to.
enum TLocalePage { Cp950, Cp936, Cp1251, Cp932, Cp949, Cp1252, LocalePageCount };
const char* const LocalePages[LocalePageCount] = {"CP950", "CP936", "CP1251", "CP932", "CP949", "CP1252"};

const QByteArray Ucs4Name = QByteArrayLiteral("UCS-4LE");
const QByteArray Utf8Name = QByteArrayLiteral("UTF-8");

// Whether the code page turns every ASCII character into the same byte, and back (most do;
// a forced name may be any iconv encoding). Tried once per code page and direction.
bool AsciiAsIs(const QByteArray& codePage, bool to)
{
    TPool& p = Pool();
    {
        const QMutexLocker hold(&p.Lock);
        const QHash<QByteArray, bool>& known = to ? p.AsciiTo : p.AsciiFrom;
        if (const auto it = known.constFind(codePage); it != known.cend())
            return *it;
    }
    QByteArray ascii(128, Qt::Uninitialized);
    for (int c = 0; c < 128; ++c)
        ascii[c] = char(c);
    const bool asIs = to ? Convert(Utf32(QString::fromLatin1(ascii)), codePage, Ucs4Name, "?", 4) == ascii
                         : Convert(ascii, Utf8Name, codePage, "\xEF\xBF\xBD", 1) == ascii;
    const QMutexLocker hold(&p.Lock);
    (to ? p.AsciiTo : p.AsciiFrom).insert(codePage, asIs);
    return asIs;
}

bool IsAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

bool IsAscii(QByteArrayView bytes)
{
    for (const char c : bytes)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}
}

namespace CodePage {

QString LegacyNameForLocale(const QString& localeName)
{
    const QLocale loc(localeName);
    TLocalePage page = Cp1252;
    switch (loc.language()) {
    case QLocale::Chinese:
        if (loc.script() == QLocale::TraditionalChineseScript || loc.territory() == QLocale::Taiwan
            || loc.territory() == QLocale::HongKong || loc.territory() == QLocale::Macao)
            page = Cp950;
        else
            page = Cp936;
        break;
    case QLocale::Russian:
        page = Cp1251;
        break;
    case QLocale::Japanese:
        page = Cp932;
        break;
    case QLocale::Korean:
        page = Cp949;
        break;
    default:
        break;
    }
    return QString::fromLatin1(LocalePages[page]);
}

namespace {
// The code page of the holds alive on this thread (THold).
struct THeld {
    int Depth = 0;
    QString Name;
    bool KeepsAscii = false;
};
thread_local THeld Held;
}

THold::THold()
{
    if (Held.Depth == 0) {
        Held.Name = LegacyName();
        Held.KeepsAscii = LegacyKeepsAscii();
    }
    ++Held.Depth;
}

THold::~THold()
{
    if (--Held.Depth == 0)
        Held.Name.clear();
}

QString LegacyName()
{
    if (Held.Depth > 0)
        return Held.Name;
    // Read at each call: the name may be forced at any time. (getenv without Qt's lock:
    // conversions read it often, and nothing sets it while they run.)
    if (const char* forced = std::getenv("KIVEDIT_CODEPAGE"); forced && *forced)
        return QString::fromLocal8Bit(forced);
    // The system locale's name is mapped once per name.
    static QMutex lock;
    static QString lastLocale, lastName;
    const QString locale = QLocale::system().name();
    {
        const QMutexLocker hold(&lock);
        if (!lastName.isEmpty() && locale == lastLocale)
            return lastName;
    }
    const QString name = LegacyNameForLocale(locale);
    const QMutexLocker hold(&lock);
    lastLocale = locale;
    lastName = name;
    return name;
}

QByteArray ToCodePage(const QString& text, const QString& codePage)
{
    const QByteArray cp = codePage.toLatin1();
    // ASCII text in a code page that keeps ASCII needs no converter.
    if (!text.isEmpty() && IsAscii(text) && AsciiAsIs(cp, true))
        return text.toLatin1();
    return Convert(Utf32(text), cp, Ucs4Name, QByteArray("?"), 4);
}

QString FromCodePage(const QByteArray& bytes, const QString& codePage)
{
    const QByteArray cp = codePage.toLatin1();
    if (!bytes.isEmpty() && IsAscii(bytes) && AsciiAsIs(cp, false))
        return QString::fromLatin1(bytes);
    const QByteArray utf8 = Convert(bytes, Utf8Name, cp, QByteArray("\xEF\xBF\xBD"), 1);
    return QString::fromUtf8(utf8);
}

// ASCII converts as it stands in the legacy code page, without working out which it is: none
// is forced and every code page a locale maps to keeps ASCII (tried once).
bool LegacyKeepsAscii()
{
    if (Held.Depth > 0)
        return Held.KeepsAscii;
    if (const char* forced = std::getenv("KIVEDIT_CODEPAGE"); forced && *forced) {
        const QByteArray cp = QString::fromLocal8Bit(forced).toLatin1();
        return AsciiAsIs(cp, true) && AsciiAsIs(cp, false);
    }
    static const bool all = std::all_of(std::begin(LocalePages), std::end(LocalePages), [](const char* cp) {
        return AsciiAsIs(cp, true) && AsciiAsIs(cp, false);
    });
    return all;
}

QByteArray ToLegacy(const QString& text)
{
    if (!text.isEmpty() && IsAscii(text) && LegacyKeepsAscii())
        return text.toLatin1();
    return ToCodePage(text, LegacyName());
}

QString FromLegacy(const QByteArray& bytes)
{
    if (!bytes.isEmpty() && IsAscii(bytes) && LegacyKeepsAscii())
        return QString::fromLatin1(bytes);
    return FromCodePage(bytes, LegacyName());
}

}
