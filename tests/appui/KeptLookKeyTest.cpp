// A kept look's key: the bytes it is looked up and kept by are the values put into it one
// after another, however long it grows, and what is kept by it stays apart from other looks.
#include "platform/ui/TKeptLooks.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>

namespace {

// The bytes a key is to give: each number as its eight bytes, each text as its length and
// then its characters.
struct TExpected {
    QByteArray Bytes;
    TExpected& operator<<(qint64 v)
    {
        Bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
        return *this;
    }
    TExpected& operator<<(const QString& s)
    {
        *this << qint64(s.size());
        Bytes.append(reinterpret_cast<const char*>(s.constData()), s.size() * qsizetype(sizeof(QChar)));
        return *this;
    }
};

struct TKeyCase {
    const char* Name;
    std::function<void(TKeptLooks::TKey&, TExpected&)> Put;
};

// Numbers enough to pass n bytes in all.
void Numbers(TKeptLooks::TKey& key, TExpected& expected, int n, qint64 last = 7)
{
    for (int i = 0; i + 8 < n; i += 8) {
        key << qint64(i) * 1000003;
        expected << qint64(i) * 1000003;
    }
    key << last;
    expected << last;
}

const TKeyCase KeyCases[] = {
    {"nothing", [](TKeptLooks::TKey&, TExpected&) {}},
    {"numbers, a flag and an enum",
     [](TKeptLooks::TKey& k, TExpected& e) {
         k << -1 << qint64(1) << 40000000000LL << true << Qt::RightToLeft;
         e << -1 << 1 << 40000000000LL << 1 << qint64(Qt::RightToLeft);
     }},
    {"a rectangle",
     [](TKeptLooks::TKey& k, TExpected& e) {
         k << QRect(-3, 4, 150, 90);
         e << -3 << 4 << 150 << 90;
     }},
    {"texts: empty, odd length, not Latin",
     [](TKeptLooks::TKey& k, TExpected& e) {
         for (const QString& s : {QString(), QStringLiteral("abc"), QStringLiteral("页面 Страница")}) {
             k << s;
             e << s;
         }
     }},
    {"a font as its key's text, asked twice",
     [](TKeptLooks::TKey& k, TExpected& e) {
         QFont font(QStringLiteral("DejaVu Sans"), 11);
         font.setBold(true);
         k << font << font;
         e << font.key() << font.key();
     }},
    {"just the room a key keeps within", [](TKeptLooks::TKey& k, TExpected& e) { Numbers(k, e, 512); }},
    {"a byte past that room",
     [](TKeptLooks::TKey& k, TExpected& e) {
         Numbers(k, e, 504);
         k << QStringLiteral("x");
         e << QStringLiteral("x");
     }},
    {"far past it, a long text last",
     [](TKeptLooks::TKey& k, TExpected& e) {
         Numbers(k, e, 3000);
         const QString s(700, QLatin1Char('w'));
         k << s;
         e << s;
     }},
};

class KeptLookKey : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(KeptLookKey, GivesTheValuesBytesAndAKeptCopyOutlivesIt)
{
    const TKeyCase& c = GetParam();
    TExpected expected;
    // The keys in one place, one after the other, as a drawing's keys lie.
    std::optional<TKeptLooks::TKey> key;
    key.emplace();
    c.Put(*key, expected);
    EXPECT_EQ(key->View(), expected.Bytes);
    EXPECT_EQ(key->Size(), expected.Bytes.size());
    const QByteArray kept = key->Bytes();
    {
        // A copy of the key is a key of its own: a value put in it later is not in the first.
        TKeptLooks::TKey more = *key;
        more << 5;
        EXPECT_EQ(key->View(), expected.Bytes);
        EXPECT_EQ(more.Size(), expected.Bytes.size() + 8);
    }
    key.reset();
    // Another key of other bytes where the first one lay.
    key.emplace();
    TExpected other;
    Numbers(*key, other, expected.Bytes.size() + 64, -99);
    EXPECT_EQ(key->View(), other.Bytes);
    EXPECT_EQ(kept, expected.Bytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptLookKey, ::testing::ValuesIn(KeyCases),
                         [](const ::testing::TestParamInfo<TKeyCase>& info) {
                             std::string name;
                             for (const char* p = info.param.Name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Looks whose keys differ only far past the room a key keeps within, each a colour of its
// own, drawn in turn again and again: each copies as its own drawing, and each is kept once.
TEST(KeptLookKeys, LongKeysThatDifferLateKeepLooksApart)
{
    const QColor colours[] = {QColor(200, 30, 30), QColor(20, 40, 250, 100), QColor(250, 250, 250, 60)};
    TKeptLooks looks;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 3; ++i) {
            TKeptLooks::TKey key;
            TExpected unused;
            Numbers(key, unused, 1500, i);
            const auto draw = [&](QPainter& p) { p.fillRect(QRect(2, 3, 40, 12), colours[i]); };
            QImage kept(60, 30, QImage::Format_ARGB32_Premultiplied);
            kept.fill(qRgb(239, 239, 239));
            QImage own = kept;
            {
                QPainter p(&kept);
                looks.Draw(p, QRect(0, 0, 50, 20), key, draw);
            }
            {
                QPainter p(&own);
                draw(p);
            }
            EXPECT_EQ(kept, own) << "look " << i << ", round " << round;
        }
    EXPECT_EQ(looks.Count(), 3);
}

}
