/*
 * Checks how the editor's settings are written to text and read back. Reading goes line by line
 * into optional fields, so a line that is absent, damaged or out of range leaves its own field
 * unset and the others intact. The recent files are the exception in form: a count followed by
 * bare path lines. Most tests hand text straight to Parse through a helper, while the round trip
 * also goes through a file. The log number depends on a folder as well, so those tests prepare
 * one.
 */
#include "platform/AppFolders.h"
#include "shell/TKveIni.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

namespace {
// Ends with a slash because the default picture folder is appended to it directly.
const QString App = QStringLiteral("/opt/kiv/");

// Gives the writable settings recognisable values that lie within their ranges, so they survive
// reading. One path holds Chinese characters to show that the text is UTF-8.
TKveIni FullSettings()
{
    TKveIni k;
    k.Version = 150;
    k.ComPort = 3;
    k.Baud = 38400;
    k.WindowState = 2;
    k.Width = 1024;
    k.Height = 700;
    k.Path = QStringLiteral("/home/op/projects");
    k.BmpPath = QStringLiteral("/home/op/pictures");
    k.RecentFiles = {QStringLiteral("/home/op/projects/a.kve"), QStringLiteral("/home/op/工程/b.kve")};
    k.FontCht = QStringLiteral("AR PL UMing TW");
    k.FontChs = QStringLiteral("WenQuanYi Micro Hei");
    k.FontEng = QStringLiteral("DejaVu Sans");
    k.FontGen = QStringLiteral("DejaVu Serif");
    k.FontSize = 11;
    k.AutoSave = true;
    k.SaveTimeInterval = 5;
    k.Language = 3;
    k.LogNum = 7;
    return k;
}

// A log folder in three states: Path does not exist at first, mkpath makes it empty, and Fill puts
// a file in it. The temporary folder is deleted with the object.
struct TLogDir {
    QTemporaryDir Dir;
    QString Path() const { return Dir.path() + QStringLiteral("/Log"); }
    void Fill() const
    {
        QDir().mkpath(Path());
        // Opening for writing creates the file; its content does not matter.
        QFile f(Path() + QStringLiteral("/log_0.log"));
        (void)f.open(QIODevice::WriteOnly);
    }
};

TKveIni Parsed(const QByteArray& text, const QString& logDir = QString())
{
    TKveIni k;
    k.Parse(text, App, logDir);
    return k;
}
}

TEST(KveIni, WritesEverySettingInItsLineOrder)
{
    const QStringList lines = QString::fromUtf8(FullSettings().Text()).split(QStringLiteral("\r\n"));
    // The two paths after the count have no key of their own, so their place right behind it
    // matters. The empty last entry comes from the line end after the last setting.
    const QStringList expected = {
        "[Version]=150", "[COM]=3", "[Baud]=38400", "[WindowState]=2", "[Width]=1024",
        "[Height]=700", "[Path]=/home/op/projects", "[BmpPath]=/home/op/pictures", "[Files]=2",
        "/home/op/projects/a.kve", QStringLiteral("/home/op/工程/b.kve"), "[Font_CHT]=AR PL UMing TW",
        "[Font_CHS]=WenQuanYi Micro Hei", "[Font_ENG]=DejaVu Sans", "[Font_GEN]=DejaVu Serif",
        "[FontSize]=11", "[AutoSave]=1", "[SaveTimeInterval]=5", "[Language]=3", "[LogNum]=7",
        "[LogMax]=10", ""};
    EXPECT_EQ(lines, expected);
}

TEST(KveIni, RoundTripsEverySetting)
{
    TLogDir log;
    // Without a file in the log folder the log number 7 would read back as 0.
    log.Fill();
    QTemporaryDir dir;
    const QString path = dir.filePath("Kve.ini");
    const TKveIni out = FullSettings();
    ASSERT_TRUE(out.Write(path));
    TKveIni in;
    ASSERT_TRUE(in.Read(path, App, log.Path()));
    EXPECT_EQ(in.Version, 150);
    EXPECT_EQ(in.ComPort, 3);
    EXPECT_EQ(in.Baud, 38400);
    EXPECT_EQ(in.WindowState, 2);
    EXPECT_EQ(in.Width, 1024);
    EXPECT_EQ(in.Height, 700);
    EXPECT_EQ(in.Path, out.Path);
    EXPECT_EQ(in.BmpPath, out.BmpPath);
    EXPECT_EQ(in.RecentFiles, out.RecentFiles);
    EXPECT_EQ(in.FontCht, out.FontCht);
    EXPECT_EQ(in.FontChs, out.FontChs);
    EXPECT_EQ(in.FontEng, out.FontEng);
    EXPECT_EQ(in.FontGen, out.FontGen);
    EXPECT_EQ(in.FontSize, 11);
    EXPECT_EQ(in.AutoSave, true);
    EXPECT_EQ(in.SaveTimeInterval, 5);
    EXPECT_EQ(in.Language, 3);
    EXPECT_EQ(in.LogNum, 7);
    EXPECT_EQ(in.Text(), out.Text());
}

TEST(KveIni, MissingFileSetsNothing)
{
    TKveIni k;
    EXPECT_FALSE(k.Read(QStringLiteral("/nonexistent/Kve.ini"), App, QString()));
    EXPECT_FALSE(k.Language.has_value());
    EXPECT_FALSE(k.Width.has_value());
}

TEST(KveIni, LongPathShiftsNothing)
{
    TKveIni k = FullSettings();
    // Values of 300 and 400 characters must come back whole, and the settings behind them must
    // still be found in their own lines.
    k.Path = QStringLiteral("/home/op/") + QString(300, QLatin1Char('p'));
    k.RecentFiles = {QStringLiteral("/x/") + QString(400, QLatin1Char('r')) + QStringLiteral(".kve")};
    const TKveIni back = Parsed(k.Text());
    EXPECT_EQ(back.Path, k.Path);
    EXPECT_EQ(back.RecentFiles, k.RecentFiles);
    EXPECT_EQ(back.FontCht, k.FontCht);
    EXPECT_EQ(back.Language, 3);
    EXPECT_EQ(back.SaveTimeInterval, 5);
}

TEST(KveIni, TruncatedFileKeepsWhatItHolds)
{
    const QByteArray whole = FullSettings().Text();
    // The key with its brackets and equals sign has 10 characters, so 4 of the value remain:
    // "/hom". Whatever is written after it is absent and stays unset.
    const QByteArray cut = whole.left(whole.indexOf("[BmpPath]=") + 14);  // mid-value
    const TKveIni k = Parsed(cut);
    EXPECT_EQ(k.Baud, 38400);
    EXPECT_EQ(k.Path, QStringLiteral("/home/op/projects"));
    EXPECT_EQ(k.BmpPath, QStringLiteral("/hom"));
    EXPECT_TRUE(k.RecentFiles.isEmpty());
    EXPECT_FALSE(k.Language.has_value());
    EXPECT_FALSE(k.AutoSave.has_value());
    EXPECT_FALSE(k.LogNum.has_value());
}

TEST(KveIni, DamagedLinesCostOnlyTheirSetting)
{
    // Plain line feeds end the lines here, and they are accepted like the written CR LF. An empty
    // number leaves the width unset, and an automatic save of 7 counts as on.
    const TKveIni k = Parsed(
        "[Version]=150\n[COM]=x1\n[Baud]=9600baud\n\x01\xff garbage\n[Width]=\n[Height]=480\n"
        "[Files]=2\n/a.kve\n[Font_CHT]=Ming\n[Language]=-1\n[AutoSave]=7\n[SaveTimeInterval]=-1\n");
    EXPECT_FALSE(k.ComPort.has_value());  // not a number
    EXPECT_EQ(k.Baud, 9600);              // leading number taken
    EXPECT_FALSE(k.Width.has_value());
    EXPECT_EQ(k.Height, 480);
    EXPECT_EQ(k.RecentFiles, QStringList{"/a.kve"});  // the next key ends the list
    EXPECT_EQ(k.FontCht, QStringLiteral("Ming"));
    EXPECT_EQ(k.Language, -1);
    EXPECT_EQ(k.AutoSave, true);
    EXPECT_EQ(k.SaveTimeInterval, -1);
    EXPECT_FALSE(k.WindowState.has_value());
}

TEST(KveIni, RecentFileCountIsBounded)
{
    // The count promises far more than the 8 paths that follow. Reading keeps the first
    // MaxRecentFiles, passes over the rest and still finds the font and language.
    QByteArray text = "[Files]=100000\n";
    for (int i = 0; i < 8; ++i)
        text += "/p/" + QByteArray::number(i) + ".kve\r\n";
    text += "[Font_CHT]=Ming\r\n[Language]=1\r\n";
    TKveIni k = Parsed(text);
    EXPECT_EQ(k.RecentFiles.size(), TKveIni::MaxRecentFiles);
    EXPECT_EQ(k.RecentFiles.first(), "/p/0.kve");
    EXPECT_EQ(k.FontCht, QStringLiteral("Ming"));
    EXPECT_EQ(k.Language, 1);

    // A negative count takes no path, and the path line behind it is skipped. With a count of 1
    // the second path is skipped in the same way.
    k = Parsed("[Files]=-4\n/p/a.kve\n[Language]=2\n");
    EXPECT_TRUE(k.RecentFiles.isEmpty());
    EXPECT_EQ(k.Language, 2);
    k = Parsed("[Files]=1\n/p/a.kve\n/p/b.kve\n[Language]=2\n");
    EXPECT_EQ(k.RecentFiles, QStringList{"/p/a.kve"});

    TKveIni many = FullSettings();
    many.RecentFiles.clear();
    for (int i = 0; i < 9; ++i)
        many.RecentFiles << QStringLiteral("/p/%1.kve").arg(i);
    many.RecentFiles << QStringLiteral("/p/line\nbreak.kve");
    // Writing is bounded too: ten paths are set, and the text announces five, beginning with the
    // first.
    EXPECT_TRUE(many.Text().contains("[Files]=5\r\n/p/0.kve"));
    EXPECT_FALSE(many.Text().contains("break"));
}

TEST(KveIni, EmptyFoldersGetTheDocumentsAndInstalledPictureFolders)
{
    // Unlike an empty number, an empty folder is replaced by a default.
    const TKveIni k = Parsed("[Path]=\r\n[BmpPath]=\r\n");
    EXPECT_EQ(k.Path, AppFolders::DocumentsDir());
    EXPECT_EQ(k.BmpPath, App + "BmpGroup/darrow");
}

TEST(KveIni, LogNumberIsCheckedAgainstTheLogFolder)
{
    TLogDir log;
    // The order matters, as the folder goes from absent to empty to filled. Unlike other settings,
    // a number that cannot be used becomes 0 and not unset: 7 is kept once a file exists, 12 and
    // -3 are not.
    EXPECT_EQ(Parsed("[LogNum]=7\n", log.Path()).LogNum, 0);  // no folder
    QDir().mkpath(log.Path());
    EXPECT_EQ(Parsed("[LogNum]=7\n", log.Path()).LogNum, 0);  // empty folder
    log.Fill();
    EXPECT_EQ(Parsed("[LogNum]=7\n", log.Path()).LogNum, 7);
    EXPECT_EQ(Parsed("[LogNum]=12\n", log.Path()).LogNum, 0);
    EXPECT_EQ(Parsed("[LogNum]=-3\n", log.Path()).LogNum, 0);
}

TEST(KveIni, ReadsLegacyCodePageFile)
{
    // Names the code page, so the result does not depend on the machine's locale. The path's bytes
    // are not valid UTF-8 and have to be read in pairs as CP950. The variable is removed again for
    // the later tests.
    qputenv("KIVEDIT_CODEPAGE", "CP950");
    const TKveIni k = Parsed("[Path]=C:\\\xB7\xC5\xAB\xD7\r\n[Language]=0\r\n");
    qunsetenv("KIVEDIT_CODEPAGE");
    EXPECT_EQ(k.Path, QStringLiteral("C:\\溫度"));
    EXPECT_EQ(k.Language, 0);
}

// A value outside its setting's range is read as a missing line: the setting stays unset
// and the others are read as they stand.
TEST(KveIni, ValuesOutsideTheirRangesAreNotTaken)
{
    struct TCase {
        const char* Line;
        // A pointer to the member lets one loop check different fields; an empty Read means the
        // field stays unset. The cases sit on both sides of the limits: 255 and 256 for the port,
        // 200 and 201 for the interval.
        std::optional<int> TKveIni::*Field;
        std::optional<int> Read;
    };
    const TCase cases[] = {
        {"[Version]=-5", &TKveIni::Version, {}},
        {"[Version]=0", &TKveIni::Version, {}},
        {"[Version]=151", &TKveIni::Version, {}},
        {"[Version]=104", &TKveIni::Version, 104},
        {"[COM]=-7", &TKveIni::ComPort, {}},
        {"[COM]=0", &TKveIni::ComPort, {}},
        {"[COM]=256", &TKveIni::ComPort, {}},
        {"[COM]=255", &TKveIni::ComPort, 255},
        {"[Language]=2147483647", &TKveIni::Language, {}},
        {"[Language]=256", &TKveIni::Language, {}},
        {"[Language]=4", &TKveIni::Language, 4},
        {"[Language]=-2147483648", &TKveIni::Language, INT_MIN},  // the system's language
        {"[SaveTimeInterval]=35792", &TKveIni::SaveTimeInterval, {}},
        {"[SaveTimeInterval]=2147483647", &TKveIni::SaveTimeInterval, {}},
        {"[SaveTimeInterval]=201", &TKveIni::SaveTimeInterval, {}},
        {"[SaveTimeInterval]=-2", &TKveIni::SaveTimeInterval, {}},
        {"[SaveTimeInterval]=200", &TKveIni::SaveTimeInterval, 200},
        {"[SaveTimeInterval]=-1", &TKveIni::SaveTimeInterval, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line);
        // The tested line stands between good ones, so the checks below show that refusing it
        // disturbs neither the settings before it nor the one after.
        const TKveIni k = Parsed(QByteArray("[Baud]=19200\r\n[AutoSave]=1\r\n") + c.Line + "\r\n[FontSize]=10\r\n");
        EXPECT_EQ(k.*c.Field, c.Read);
        EXPECT_EQ(k.Baud, 19200);
        EXPECT_EQ(k.AutoSave, true);
        EXPECT_EQ(k.FontSize, 10);
    }
}
