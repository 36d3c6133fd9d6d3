#include "platform/CodePage.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Converters are kept open between conversions: each answer still belongs to the code page
// asked for, whatever was converted before and on whichever thread.
TEST(CodePageConverters, EachConversionInItsOwnCodePage)
{
    const QString text = QStringLiteral("Жар 25\u00B0");
    EXPECT_EQ(CodePage::ToCodePage(text, "CP1251"), QByteArray("\xC6\xE0\xF0 25\xB0"));
    EXPECT_EQ(CodePage::ToCodePage(text, "CP1252"), QByteArray("??? 25\xB0"));
    EXPECT_EQ(CodePage::FromCodePage("\xC6\xE0\xF0", "CP1251"), QStringLiteral("Жар"));
    EXPECT_EQ(CodePage::FromCodePage("\xC6\xE0\xF0", "CP1252"), QStringLiteral("Æàð"));

    // The legacy code page is read afresh at each conversion.
    qputenv("KIVEDIT_CODEPAGE", "CP1251");
    EXPECT_EQ(CodePage::ToLegacy(text), QByteArray("\xC6\xE0\xF0 25\xB0"));
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    EXPECT_EQ(CodePage::ToLegacy(text), QByteArray("??? 25\xB0"));
    EXPECT_EQ(CodePage::FromLegacy("\xC6"), QStringLiteral("Æ"));
    // ASCII too is converted when the code page does not keep it.
    qputenv("KIVEDIT_CODEPAGE", "UTF-16LE");
    EXPECT_EQ(CodePage::ToLegacy(QStringLiteral("AB")), QByteArray("A\0B\0", 4));
    EXPECT_EQ(CodePage::FromLegacy(QByteArray("A\0", 2)), QStringLiteral("A"));
    qunsetenv("KIVEDIT_CODEPAGE");
    EXPECT_EQ(CodePage::ToLegacy(QStringLiteral("AB")), QByteArray("AB"));
    EXPECT_EQ(CodePage::FromLegacy(QByteArray("AB")), QStringLiteral("AB"));

    // ASCII passes unchanged only through code pages that keep it; a half-converted state
    // (a cut character, a shift) does not carry over into the next conversion.
    EXPECT_EQ(CodePage::ToCodePage(QStringLiteral("AB"), "UTF-16LE"), QByteArray("A\0B\0", 4));
    EXPECT_EQ(CodePage::ToCodePage(QStringLiteral("a+b"), "UTF-7"), QByteArray("a+-b"));
    EXPECT_EQ(CodePage::FromCodePage("a+-b", "UTF-7"), QStringLiteral("a+b"));
    EXPECT_EQ(CodePage::FromCodePage(QByteArray("A\0", 2), "UTF-16LE"), QStringLiteral("A"));
    EXPECT_EQ(CodePage::FromCodePage("a\xB7", "CP950"), QStringLiteral("a\uFFFD"));
    EXPECT_EQ(CodePage::FromCodePage("a", "CP950"), QStringLiteral("a"));
    EXPECT_TRUE(CodePage::ToCodePage(QStringLiteral("日"), "ISO-2022-JP").startsWith("\x1B$B"));
    EXPECT_EQ(CodePage::ToCodePage(QStringLiteral("x"), "ISO-2022-JP"), QByteArray("x"));
    EXPECT_EQ(CodePage::ToCodePage(QStringLiteral("a\0b"), "CP1252"), QByteArray("a\0b", 3));
    EXPECT_EQ(CodePage::FromCodePage(QByteArray("a\0b", 3), "CP1252"), QString(QStringLiteral("a\0b")));
    // A name iconv does not know converts to nothing.
    EXPECT_TRUE(CodePage::ToCodePage(QStringLiteral("abc"), "NO-SUCH-CODEPAGE").isEmpty());
    EXPECT_TRUE(CodePage::FromCodePage("abc", "NO-SUCH-CODEPAGE").isEmpty());
}

TEST(CodePageConverters, ConversionsOnSeveralThreads)
{
    struct TCase {
        QString Text;
        const char* CodePage;
        QByteArray Bytes;
    };
    const std::vector<TCase> cases = {
        {QStringLiteral("溫度 A1"), "CP950", QByteArray("\xB7\xC5\xAB\xD7 A1")},
        {QStringLiteral("Жар"), "CP1251", QByteArray("\xC6\xE0\xF0")},
        {QStringLiteral("25\u00B0C"), "CP1252", QByteArray("25\xB0" "C")},
        {QStringLiteral("温度"), "CP936", QByteArray("\xCE\xC2\xB6\xC8")},
    };
    std::vector<int> bad(8, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 400; ++i) {
                const TCase& c = cases[size_t(i + t) % cases.size()];
                bad[size_t(t)] += CodePage::ToCodePage(c.Text, c.CodePage) != c.Bytes;
                bad[size_t(t)] += CodePage::FromCodePage(c.Bytes, c.CodePage) != c.Text;
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(bad[size_t(t)], 0) << t;
}

// A batch command holds the legacy code page of its start, nested holds included, on its
// own thread; once the outermost hold ends, a code page forced since is followed.
TEST(CodePageHold, ABatchConvertsInTheCodePageOfItsStart)
{
    const QString text = QStringLiteral("Жар");
    const QByteArray cp1251("\xC6\xE0\xF0"), cp1252("???");
    qputenv("KIVEDIT_CODEPAGE", "CP1251");
    {
        const CodePage::THold outer;
        qputenv("KIVEDIT_CODEPAGE", "CP1252");
        {
            const CodePage::THold inner;
            EXPECT_EQ(CodePage::LegacyName(), "CP1251");
        }
        EXPECT_EQ(CodePage::ToLegacy(text), cp1251);
        EXPECT_EQ(CodePage::FromLegacy(cp1251), text);
        // ASCII too: a code page that does not keep it stays out of the held batch.
        qputenv("KIVEDIT_CODEPAGE", "UTF-16LE");
        EXPECT_EQ(CodePage::ToLegacy(QStringLiteral("AB")), QByteArray("AB"));
        // Another thread follows the code page as it is now.
        QByteArray elsewhere;
        std::thread([&] { elsewhere = CodePage::ToLegacy(QStringLiteral("AB")); }).join();
        EXPECT_EQ(elsewhere, QByteArray("A\0B\0", 4));
        qputenv("KIVEDIT_CODEPAGE", "CP1252");
    }
    EXPECT_EQ(CodePage::ToLegacy(text), cp1252);
    EXPECT_EQ(CodePage::LegacyName(), "CP1252");
    qunsetenv("KIVEDIT_CODEPAGE");
}
