/*
 * Checks how settings files are parsed, written and cached, how text moves between Unicode and
 * legacy code pages, how locales map to Windows language ids, and how installed files are found
 * whatever their case. Most tests build real files in a temporary directory and read them back
 * through the platform classes. The environment is the shared state: KIVEDIT_CODEPAGE fixes the
 * legacy code page and KIVEDIT_HOME the program folder, so a test sets them before the calls that
 * depend on them and resets them at its end.
 */
#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniCache.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(IniFile, MatchesNamesCaselesslyAndKeepsRawValues)
{
    // The braces matter: with QString() this line would declare a function, not an object. The
    // text comes from SetText, so no file is involved.
    IniFile ini(QString{});
    // Mixes a byte-order mark, both line endings, and blanks around a key and its value. The
    // blanks are trimmed, while the quotes and the backslash belong to the value.
    ini.SetText(QStringLiteral("\xFEFF; comment\n[Main]\nCaption = Page 1, \"two\"\\x \nkey=first\r\n"
                               "KEY=second\n[main]\nOther=3\n"));
    EXPECT_EQ(ini.ReadString("MAIN", "caption", "?"), "Page 1, \"two\"\\x");
    EXPECT_EQ(ini.ReadString("main", "Key", "?"), "first");  // first duplicate wins
    EXPECT_EQ(ini.ReadInteger("Main", "other", 0), 3);       // repeated section merges
    // A default of -7 tells the fallback from a failed conversion that yields 0.
    EXPECT_EQ(ini.ReadInteger("Main", "caption", -7), -7);   // not a number
    EXPECT_EQ(ini.ReadString("None", "x", "def"), "def");
    // Names keep their first spelling and order; KEY adds no second entry, and Other from the
    // repeated section is appended.
    EXPECT_EQ(ini.ReadSection("main"), QStringList({"Caption", "key", "Other"}));
}

TEST(IniFile, WritesThroughAndRereads)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Loc.ini");
    {
        IniFile ini(path);
        // A missing file leaves the object usable: it reports not loaded, yet takes the writes
        // below.
        EXPECT_FALSE(ini.Loaded());
        ini.WriteInteger("ToolBar1", "Left", 12);
        ini.WriteString("ToolBar1", "Name", QStringLiteral("工具"));
        ini.WriteBool("Msg", "Float", true);
        // Must replace the 12 written above despite the other spelling. Were it added as a second
        // key, the first duplicate would win and the reread would give 12.
        ini.WriteInteger("toolbar1", "LEFT", 13);
        ASSERT_TRUE(ini.UpdateFile());
    }
    IniFile back(path);
    EXPECT_TRUE(back.Loaded());
    EXPECT_EQ(back.ReadInteger("ToolBar1", "Left", 0), 13);
    EXPECT_EQ(back.ReadString("ToolBar1", "Name", ""), QStringLiteral("工具"));
    EXPECT_TRUE(back.ReadBool("Msg", "Float", false));
    // Both removals match caselessly and show at once in this object, with no UpdateFile in
    // between.
    back.EraseSection("msg");
    back.DeleteKey("TOOLBAR1", "name");
    EXPECT_EQ(back.ReadSections(), QStringList({"ToolBar1"}));
    EXPECT_FALSE(back.ValueExists("ToolBar1", "Name"));
}

// A file read through the cache is parsed once while it stays as it is, and read again
// after the editor writes it, after another program replaces or rewrites it, and once it
// is there when it was missing.
TEST(IniCache, ReadsAgainWhateverChangedTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("KivEdt110.ini");
    // Even a missing file yields an object to ask. This miss must not be remembered once the file
    // appears below.
    EXPECT_FALSE(IniCache::Read(path)->Loaded());
    // QSaveFile writes a temporary and renames it over the path on commit, so the path then names
    // a different file, as when another program replaces it.
    auto replace = [&](const QByteArray& text) {
        QSaveFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        ASSERT_TRUE(f.commit());
    };
    replace("[UserLevel]\nDefaultPassword=111111\n");
    const auto first = IniCache::Read(path);
    ASSERT_TRUE(first->Loaded());
    EXPECT_EQ(first->ReadString("UserLevel", "DefaultPassword", ""), "111111");
    EXPECT_EQ(IniCache::Read(path), first);  // unchanged: the same parse

    // Each change below keeps the size: only the file itself tells it from the last.
    IniFile ini(path);
    ini.WriteString("UserLevel", "DefaultPassword", "222222");
    ASSERT_TRUE(ini.UpdateFile());
    EXPECT_EQ(IniCache::Read(path)->ReadString("UserLevel", "DefaultPassword", ""), "222222");
    replace("[UserLevel]\nDefaultPassword=333333\n");
    EXPECT_EQ(IniCache::Read(path)->ReadString("UserLevel", "DefaultPassword", ""), "333333");
    {
        // Overwrites the first digit at offset 12 + 16 = 28, turning 333333 into 433333 in the
        // same file. ReadWrite keeps the other bytes, where WriteOnly would truncate. The scope
        // closes the file, so the buffered byte is on disk before the cache looks.
        QFile inPlace(path);
        ASSERT_TRUE(inPlace.open(QIODevice::ReadWrite));
        inPlace.seek(QByteArray("[UserLevel]\nDefaultPassword=").size());
        inPlace.write("4");
    }
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    EXPECT_EQ(IniCache::Read(path)->ReadString("UserLevel", "DefaultPassword", ""), "433333");
    // The parse handed out before stays as it was for whoever holds it.
    EXPECT_EQ(first->ReadString("UserLevel", "DefaultPassword", ""), "111111");
}

TEST(IniFile, ReadsLegacyCodePageWhenNotUtf8)
{
    qputenv("KIVEDIT_CODEPAGE", "CP1251");
    QTemporaryDir dir;
    QFile f(dir.filePath("DATA4Rus.Lan"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // CF opens a two-byte UTF-8 sequence but F0 cannot continue it, so the text is not valid UTF-8
    // and the code page set above applies.
    f.write("[Form]\nCaption=\xCF\xF0\xE8\xE2\xE5\xF2\n");  // "Привет" in CP1251
    f.close();
    EXPECT_EQ(IniFile(f.fileName()).ReadString("Form", "Caption", ""), QStringLiteral("Привет"));
    qunsetenv("KIVEDIT_CODEPAGE");
}

TEST(CodePage, FollowsLocaleAndRoundTrips)
{
    // Language alone is not enough for Chinese: the territory decides between CP950 and CP936.
    EXPECT_EQ(CodePage::LegacyNameForLocale("zh_TW"), "CP950");
    EXPECT_EQ(CodePage::LegacyNameForLocale("zh_CN"), "CP936");
    EXPECT_EQ(CodePage::LegacyNameForLocale("ru_RU"), "CP1251");
    EXPECT_EQ(CodePage::LegacyNameForLocale("ja_JP"), "CP932");
    EXPECT_EQ(CodePage::LegacyNameForLocale("ko_KR"), "CP949");
    EXPECT_EQ(CodePage::LegacyNameForLocale("de_DE"), "CP1252");

    const QString text = QStringLiteral("溫度 A1");
    const QByteArray big5 = CodePage::ToCodePage(text, "CP950");
    // Two bytes for each Chinese character and one for each ASCII character: 4 + 3 = 7. The blank
    // also ends the hex escape, which would otherwise swallow A1.
    EXPECT_EQ(big5, QByteArray("\xB7\xC5\xAB\xD7 A1"));
    EXPECT_EQ(CodePage::FromCodePage(big5, "CP950"), text);
    // What the code page cannot hold becomes '?', and a cut double-byte character U+FFFD.
    EXPECT_EQ(CodePage::ToCodePage(QStringLiteral("aЖb"), "CP1252"), QByteArray("a?b"));
    EXPECT_EQ(CodePage::FromCodePage(QByteArray("a\xB7"), "CP950"), QStringLiteral("a\uFFFD"));

    qputenv("KIVEDIT_CODEPAGE", "CP936");
    EXPECT_EQ(CodePage::LegacyName(), "CP936");
    qunsetenv("KIVEDIT_CODEPAGE");
}

TEST(LangId, MapsLocalesToWindowsIdentifiers)
{
    struct TCase { const char* Locale; int Id; };
    // A Windows id is the primary language plus 1024 times the sublanguage: Chinese is 4, so zh_TW
    // is 4 + 1024 = 1028 and zh_CN 4 + 2048 = 2052.
    const TCase cases[] = {
        {"zh_TW", 1028}, {"zh_CN", 2052}, {"zh_HK", 3076}, {"zh_SG", 4100}, {"ja_JP", 1041},
        {"ko_KR", 1042}, {"ru_RU", 1049}, {"en_US", 1033}, {"en_GB", 2057}, {"de_DE", 1031},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LangId::FromLocale(QLocale(QString::fromLatin1(c.Locale))), c.Id) << c.Locale;
}

TEST(AppFolders, FindsInstalledFilesCaselesslyAndPrefersUserCopies)
{
    QTemporaryDir app;
    QDir(app.path()).mkpath("HMI");
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(app.filePath("HMI/HMI.hmi")).open(QIODevice::WriteOnly);
    QFile(app.filePath("Kve.ini")).open(QIODevice::WriteOnly);
    const QByteArray oldHome = qgetenv("KIVEDIT_HOME");
    qputenv("KIVEDIT_HOME", app.path().toLocal8Bit());

    EXPECT_EQ(AppFolders::AppDir(), app.path() + "/");
    EXPECT_EQ(AppFolders::DataFile("hmi\\hmi.HMI"), app.path() + "/HMI/HMI.hmi");
    // With no match the asked path still comes back, its backslashes turned into slashes;
    // FindNoCase below returns an empty string instead.
    EXPECT_EQ(AppFolders::DataFile("nothing\\here.txt"), app.path() + "/nothing/here.txt");
    // No user copy exists yet, so the installed file is the answer; once the next line creates
    // one, the user copy wins.
    EXPECT_EQ(AppFolders::UserOrDataFile("KVE.INI"), app.path() + "/Kve.ini");
    QFile(AppFolders::UserFile("Kve.ini")).open(QIODevice::WriteOnly);
    EXPECT_EQ(AppFolders::UserOrDataFile("kve.ini"), AppFolders::UserDir() + "Kve.ini");

    // Of names that differ in case only, the last in name order; a link to nothing and a
    // pipe are no files.
    QDir(app.path()).mkpath("Lan");
    // Capitals sort before small letters, so the order is DATA3ENU.lan, Data3Enu.lan,
    // data3enu.LAN.
    for (const char* name : {"Lan/DATA3ENU.lan", "Lan/Data3Enu.lan", "Lan/data3enu.LAN"})
        QFile(app.filePath(name)).open(QIODevice::WriteOnly);
    EXPECT_EQ(AppFolders::DataFile("LAN/data3enu.lAn"), app.path() + "/Lan/data3enu.LAN");
    // By name order zz.txt comes last and would win over Zz.txt, so the lookup has to pass over
    // the dangling link.
    QFile::link(app.filePath("gone.txt"), app.filePath("Lan/zz.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(app.filePath("Lan/ZZ.TXT")).constData(), 0600), 0);
    QFile(app.filePath("Lan/Zz.txt")).open(QIODevice::WriteOnly);
    EXPECT_EQ(AppFolders::DataFile("lan/zZ.TXT"), app.path() + "/Lan/Zz.txt");
    // With the regular file gone, just the link and the pipe match, and neither may be returned.
    QFile::remove(app.filePath("Lan/Zz.txt"));
    EXPECT_EQ(AppFolders::FindNoCase(app.path(), "lan/zZ.TXT"), QString());

    qputenv("KIVEDIT_HOME", oldHome);
}
