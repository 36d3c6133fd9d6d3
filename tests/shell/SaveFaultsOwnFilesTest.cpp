// A project's files are its own: side files named from its own name wherever it lies, the
// auto-save copies of a name it left, another program's version of its file, a file cut
// between two pages, and outside files too large to show.
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "platform/TFileStamp.h"
#include "project/TPrjFile.h"
#include "shell/TKveIni.h"
#include "support/pages/PageFixture.h"
#include "support/RunClock.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define KIV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_TEST_ASAN 1
#endif
#endif

namespace {
// The sanitized build runs several times slower and keeps freed memory in quarantine.
#ifdef KIV_TEST_ASAN
constexpr int Slowdown = 5;
constexpr bool MemoryMeasured = false;
#else
constexpr int Slowdown = 1;
constexpr bool MemoryMeasured = true;
#endif

const char* const SideExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

using TestFiles::Bytes;
using TestFiles::Put;

// Every file below dir, relative to it.
QStringList Files(const QString& dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        if (const QString f = QDir(dir).relativeFilePath(it.next()); !TestFiles::IsLockFile(QFileInfo(f).fileName()))
            out << f;
    out.sort();
    return out;
}

qint64 PeakRssKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// The main window with its questions and file choosers answered from the test's lists.
class SaveFaultsOwnFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return Answers.isEmpty() ? QMessageBox::No : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) {
            return Chosen.isEmpty() ? QString() : Chosen.takeFirst();
        });
        V = std::make_unique<TVhm>();
        V->AppTitle = QStringLiteral("KivEditor");
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
    }
    void TearDown() override
    {
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    QString P(const QString& name) const { return Dir.filePath(name); }
    bool Shown(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }

    // Three pages titled after the project, a start-up screen and a recipe whose values
    // carry the mark; the project file is folder/name.kve, not yet written.
    void MakeProject(const QString& folder, const QString& name, quint16 mark)
    {
        V->ClearPrj();
        V->PlcType = 3;
        V->PanelModel = 0;
        V->MemOption = false;
        V->LoadDevInfo();
        V->ImageBufAlloc();
        const QByteArray pages[] = {PageBlocks::FullPage(true), PageBlocks::Clock(2, 2) + PageBlocks::Lamp(50, 2), {}};
        for (int i = 0; i < 3; ++i) {
            auto page = std::make_unique<PgDataStr>();
            page->PgData = pages[i];
            page->Title = QStringLiteral("%1 page %2").arg(name).arg(i);
            V->PgDataList.push_back(std::move(page));
        }
        V->StartPgData->PgData = PageBlocks::Clock(4, 4);
        V->Prj.RcpReset();
        V->Prj.RcpRec->WordsPerRcp = 2;
        V->Prj.RcpRec->RcpCount = 3;
        for (int i = 0; i < 6; ++i)
            V->Prj.RcpData[size_t(i)] = quint16(mark + i);
        V->PrjName = name;
        V->OpenDlg.InitialDir = folder;
        V->OpenDlg.FileName = folder + QLatin1Char('/') + name + QStringLiteral(".kve");
        V->SaveDlg.FileName.clear();
        V->PrjVersion = V->CurVersion;
        V->HasFileName = false;
        V->Modified = true;
    }
    // Writes the open project through the main window's Save As.
    void SaveAsCmd(const QString& kve)
    {
        Chosen = {kve};
        V->MmSaveAsClick(V->MmSaveAs);
        ASSERT_FALSE(V->Modified) << Boxes.join(u'\n').toStdString();
    }
    // Opens through the main window's Open; the project may be refused.
    void OpenCmd(const QString& kve)
    {
        Chosen = {kve};
        V->TbOpenClick(V->TbOpen);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
    QList<QMessageBox::StandardButton> Answers;  // No once they run out
    QStringList Chosen;                          // cancel once they run out
};

// ---- Side files named from the project's own name -----------------------------------------

struct TNameCase {
    const char* Folder;     // below the test folder
    const char* Name;       // the project file's name without ".kve"
    const char* Neighbour;  // a project beside it, whose files a wrong name would hit
    const char* NeighbourFolder;
};

class SaveFaultsNames : public SaveFaultsOwnFiles, public ::testing::WithParamInterface<TNameCase> {};

TEST_P(SaveFaultsNames, EachProjectWritesAndReadsExactlyItsOwnSideFiles)
{
    const TNameCase& c = GetParam();
    const QString folder = P(QString::fromUtf8(c.Folder));
    const QString nFolder = P(QString::fromUtf8(c.NeighbourFolder));
    const QString name = QString::fromUtf8(c.Name), neighbour = QString::fromUtf8(c.Neighbour);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(nFolder));

    MakeProject(nFolder, neighbour, 0x4400);
    SaveAsCmd(nFolder + QLatin1Char('/') + neighbour + QStringLiteral(".kve"));
    QMap<QString, QByteArray> before;
    for (const QString& f : Files(Dir.path()))
        before[f] = Bytes(P(f));
    ASSERT_EQ(before.size(), 4);

    // Saved under its name with Save As, changed, saved again with Save, opened again.
    MakeProject(folder, name, 0x1100);
    const QString kve = folder + QLatin1Char('/') + name + QStringLiteral(".kve");
    SaveAsCmd(kve);
    V->PgDataList[1]->Title = QStringLiteral("Changed");
    V->Prj.RcpData[0] = 0x7777;
    V->Modified = true;
    V->TbSaveClick(V->TbSave);
    EXPECT_FALSE(V->Modified);
    EXPECT_TRUE(Shown(28)) << Boxes.join(u'\n').toStdString();
    V->Modified = false;
    OpenCmd(kve);
    ASSERT_EQ(V->PgDataList.size(), 3u) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(V->PrjName, name);
    EXPECT_EQ(V->PgDataList[1]->Title, "Changed");
    EXPECT_EQ(V->PgDataList[2]->Title, name + " page 2");
    EXPECT_EQ(V->Prj.RcpData[0], 0x7777);
    EXPECT_EQ(V->Prj.RcpData[1], 0x1101);
    EXPECT_EQ(V->StartPgData->PgData, PageBlocks::Clock(4, 4));

    // Exactly the four files of each project, and the neighbour's as they were.
    QStringList expected = before.keys();
    for (const char* ext : SideExts)
        expected << QDir(Dir.path()).relativeFilePath(folder + QLatin1Char('/') + name + QLatin1String(ext));
    expected.sort();
    EXPECT_EQ(Files(Dir.path()), expected);
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(Bytes(P(it.key())), it.value()) << it.key().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultsNames, ::testing::Values(
    TNameCase{"a", "Plant.logic", "Plant", "a"},       // ".log" inside the name
    TNameCase{"b", "Mix.rcpt", "Mix", "b"},            // ".rcp" inside the name
    TNameCase{"site.logs", "Line", "site", "."},       // ".log" in the folder: the one above
    TNameCase{"X.rcp", "Line", "Other", "X.rcp"},      // ".rcp" in the folder
    TNameCase{"c", "Pump.kve.v2", "Pump", "c"}));      // ".kve" inside the name

TEST_F(SaveFaultsOwnFiles, TheProgramsOwnLogCopyKeepsItsLogNames)
{
    MakeProject(P("."), QStringLiteral("Demo"), 0x2200);
    V->BuildImage();
    const QString log = TVhm::LogDir();
    ASSERT_TRUE(QDir().mkpath(log));
    const QString copy = log + QStringLiteral("/log_4.log");
    ASSERT_TRUE(V->SavePrjFile(copy));
    QStringList written = Files(log);
    EXPECT_EQ(written, (QStringList{"log_4.Til", "log_4.log", "log_4.log.Sta", "log_4.rcp"}));
    V->Modified = false;
    V->HasFileName = true;
    OpenCmd(copy);
    ASSERT_EQ(V->PgDataList.size(), 3u) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(V->PgDataList[2]->Title, "Demo page 2");
    EXPECT_EQ(V->Prj.RcpData[5], 0x2205);
    EXPECT_EQ(V->StartPgData->PgData, PageBlocks::Clock(4, 4));
    QDir(log).removeRecursively();
}

// ---- Save As leaves no copies under the old name ---------------------------------------------

struct TSaveAsCase {
    const char* Name;
    const char* Target;  // chosen in the dialog; empty: cancelled
    bool TargetExists;
    QMessageBox::StandardButton Replace;  // the answer to "already exists"
    bool Saved;
};

class SaveFaultsSaveAs : public SaveFaultsOwnFiles, public ::testing::WithParamInterface<TSaveAsCase> {};

TEST_P(SaveFaultsSaveAs, TheOldNamesCopiesGoOnlyOnceTheNewSetIsWritten)
{
    const TSaveAsCase& c = GetParam();
    MakeProject(Dir.path(), QStringLiteral("Demo"), 0x3300);
    SaveAsCmd(P("Demo.kve"));
    if (c.TargetExists)
        Put(P(QString::fromUtf8(c.Target)), "another project");
    V->AutoSave = true;
    V->SaveTimeInterval = 3;
    V->StartAutoSave();
    for (const char* ext : SideExts)
        ASSERT_TRUE(QFile::exists(P(QStringLiteral("~Demo") + ext))) << ext;

    V->PgDataList[0]->Title = QStringLiteral("For B");
    V->Modified = true;
    Chosen = {QString::fromUtf8(c.Target).isEmpty() ? QString() : P(QString::fromUtf8(c.Target))};
    Answers = {c.Replace};
    V->MmSaveAsClick(V->MmSaveAs);
    EXPECT_EQ(V->Modified, !c.Saved) << c.Name;
    for (const char* ext : SideExts)
        EXPECT_EQ(QFile::exists(P(QStringLiteral("~Demo") + ext)), !c.Saved) << c.Name << ext;
    if (!c.Saved)
        return;

    // Demo.kve opens as it was saved, without offering a copy.
    V->StopAutoSave();
    V->AutoSave = false;
    V->Modified = false;
    Boxes.clear();
    OpenCmd(P("Demo.kve"));
    EXPECT_FALSE(Shown(121)) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(V->Modified);
    ASSERT_FALSE(V->PgDataList.empty());
    EXPECT_EQ(V->PgDataList[0]->Title, "Demo page 0");
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultsSaveAs, ::testing::Values(
    TSaveAsCase{"new name", "DemoB.kve", false, QMessageBox::No, true},
    TSaveAsCase{"over an existing file, Yes", "DemoB.kve", true, QMessageBox::Yes, true},
    TSaveAsCase{"over an existing file, No", "DemoB.kve", true, QMessageBox::No, false},
    TSaveAsCase{"dialog cancelled", "", false, QMessageBox::No, false}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// ---- Another program changed the project file ------------------------------------------------

struct TDiskCase {
    const char* Name;
    int Change;  // 0 none, 1 other bytes, 2 the same bytes written again
    QMessageBox::StandardButton Answer;
    bool Asked;
    const char* InFile;  // whose project Demo.kve holds afterwards: "ours", "theirs"
    bool SavedAs;        // written under the other name
};

class SaveFaultsTwoEditors : public SaveFaultsOwnFiles, public ::testing::WithParamInterface<TDiskCase> {};

TEST_P(SaveFaultsTwoEditors, ASaveOverAnotherProgramsVersionAsks)
{
    const TDiskCase& c = GetParam();
    MakeProject(Dir.path(), QStringLiteral("Demo"), 0x5500);
    SaveAsCmd(P("Demo.kve"));
    const QByteArray ours0 = Bytes(P("Demo.kve"));
    QByteArray theirs = ours0;
    theirs[theirs.size() - 1] = char(theirs[theirs.size() - 1] ^ 0x5A);  // another editor's save
    if (c.Change == 1) {
        Put(P("Demo.kve.other"), theirs);
        ASSERT_TRUE(QFile::rename(P("Demo.kve"), P("Demo.kve.old")));
        ASSERT_TRUE(QFile::rename(P("Demo.kve.other"), P("Demo.kve")));
        QFile::remove(P("Demo.kve.old"));
    } else if (c.Change == 2) {
        QFile::remove(P("Demo.kve"));
        Put(P("Demo.kve"), ours0);
    }

    V->PgDataList[0]->Title = QStringLiteral("Ours");
    V->Modified = true;
    Boxes.clear();
    Answers = {c.Answer};
    Chosen = {P("Elsewhere.kve")};
    V->TbSaveClick(V->TbSave);
    EXPECT_EQ(Shown(525), c.Asked) << c.Name << Boxes.join(u'\n').toStdString();
    if (c.Asked) {
        EXPECT_TRUE(Boxes.value(0).startsWith(QDir::toNativeSeparators(P("Demo.kve")))) << c.Name;
    }
    const bool ours = QByteArray(c.InFile) == "ours";
    EXPECT_EQ(Bytes(P("Demo.Til")).contains("Ours"), ours) << c.Name;
    EXPECT_EQ(Bytes(P("Demo.kve")) == theirs, !ours) << c.Name;
    EXPECT_EQ(Bytes(P("Elsewhere.Til")).contains("Ours"), c.SavedAs) << c.Name;
    EXPECT_EQ(V->Modified, !ours && !c.SavedAs) << c.Name;

    // Once written, the file is this editor's again: the next save asks nothing.
    if (ours || c.SavedAs) {
        Boxes.clear();
        V->Modified = true;
        V->TbSaveClick(V->TbSave);
        EXPECT_FALSE(Shown(525)) << c.Name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultsTwoEditors, ::testing::Values(
    TDiskCase{"unchanged", 0, QMessageBox::Cancel, false, "ours", false},
    TDiskCase{"written again with the same bytes", 2, QMessageBox::Cancel, false, "ours", false},
    TDiskCase{"changed, overwrite", 1, QMessageBox::Yes, true, "ours", false},
    TDiskCase{"changed, save as", 1, QMessageBox::No, true, "theirs", true},
    TDiskCase{"changed, cancel", 1, QMessageBox::Cancel, true, "theirs", false}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// ---- A file cut between two blocks -----------------------------------------------------------

struct TCutCase {
    const char* Name;
    int Blocks;       // blocks the cut file keeps: 1 the project block only, 2 and page 0, ...
    bool Sealed;      // the header keeps its page count (else an older file)
    bool Titles;      // the title file of the whole project lies beside it
    bool Opens;
};

class SaveFaultsCut : public SaveFaultsOwnFiles, public ::testing::WithParamInterface<TCutCase> {};

TEST_P(SaveFaultsCut, AFileEndingBeforeItsPagesIsRefusedOrNamed)
{
    const TCutCase& c = GetParam();
    MakeProject(Dir.path(), QStringLiteral("Whole"), 0x6600);
    SaveAsCmd(P("Whole.kve"));
    QByteArray file = Bytes(P("Whole.kve"));
    // Block ends: the project block, then each page's.
    std::vector<qsizetype> ends;
    for (qsizetype at = 512; at < file.size();) {
        const quint32 start = quint32(uchar(file[at])) | quint32(uchar(file[at + 1])) << 8;
        const quint32 end = quint32(uchar(file[at + 4])) | quint32(uchar(file[at + 5])) << 8;
        at += 8 + qsizetype(end - start);
        ends.push_back(at);
    }
    ASSERT_EQ(ends.size(), 4u);
    file.truncate(ends[size_t(c.Blocks - 1)]);
    if (!c.Sealed)
        file.replace(63, 12, QByteArray(12, '\0'));
    Put(P("Cut.kve"), file);
    if (c.Titles)
        QFile::copy(P("Whole.Til"), P("Cut.Til"));

    V->Modified = false;
    Boxes.clear();
    OpenCmd(P("Cut.kve"));
    if (c.Opens) {
        EXPECT_EQ(V->PrjName, "Cut") << c.Name << Boxes.join(u'\n').toStdString();
        EXPECT_EQ(V->PgDataList.size(), size_t(c.Blocks - 1)) << c.Name;
        // An older file cannot tell a cut from a title file of more titles: opened, with
        // the possible loss named. A file of this editor with pages and no title file beside
        // it is named too.
        EXPECT_EQ(Shown(896), (!c.Sealed && c.Blocks < 4) || (c.Sealed && !c.Titles && c.Blocks > 1))
            << c.Name << Boxes.join(u'\n').toStdString();
        return;
    }
    EXPECT_TRUE(Shown(502)) << c.Name;
    EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("of its 3 pages"))
                || Boxes.join(u'|').contains(QStringLiteral("its title file names 3")))
        << c.Name << Boxes.join(u'\n').toStdString();
    // The project open before stays.
    EXPECT_EQ(V->PrjName, "Whole") << c.Name;
    EXPECT_EQ(V->PgDataList.size(), 3u) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultsCut, ::testing::Values(
    TCutCase{"no page", 1, true, false, false},
    TCutCase{"one of three", 2, true, false, false},
    TCutCase{"two of three (the last is empty)", 3, true, false, false},
    TCutCase{"whole", 4, true, false, true},
    TCutCase{"older file, no page, titles of three", 1, false, true, true},
    TCutCase{"older file, one of three, titles of three", 2, false, true, true},
    TCutCase{"older file, whole", 4, false, true, true}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// ---- Side files that cannot be read --------------------------------------------------------

class SaveFaultsSideFolder : public SaveFaultsOwnFiles, public ::testing::WithParamInterface<const char*> {};

TEST_P(SaveFaultsSideFolder, ASideFileThatIsAFolderIsNamedWithItsCause)
{
    MakeProject(Dir.path(), QStringLiteral("Demo"), 0x7700);
    SaveAsCmd(P("Demo.kve"));
    const QString side = P(QStringLiteral("Demo") + QLatin1String(GetParam()));
    QFile::remove(side);
    ASSERT_TRUE(QDir().mkdir(side));
    V->Modified = false;
    Boxes.clear();
    OpenCmd(P("Demo.kve"));
    ASSERT_EQ(Boxes.size(), 1) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(Boxes[0].contains(QDir::toNativeSeparators(side))) << Boxes[0].toStdString();
    EXPECT_TRUE(Boxes[0].contains(ReadCauseText(EISDIR))) << Boxes[0].toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFaultsSideFolder, ::testing::Values(".Til", ".kve.Sta", ".rcp"),
                         [](const auto& info) { return std::string("ext") + std::to_string(info.index); });

// ---- Outside files of absurd size ------------------------------------------------------------

TEST_F(SaveFaultsOwnFiles, LongTitlesOpenQuicklyCutToTheirBound)
{
    MakeProject(Dir.path(), QStringLiteral("Demo"), 0x8800);
    SaveAsCmd(P("Demo.kve"));
    for (const qsizetype big : {qsizetype(1) << 20, qsizetype(5) << 20}) {
        QByteArray til = "[Title]\r\n";
        for (int i = 0; i < 3; ++i)
            til += QByteArray(big, char('a' + i)) + "\r\n";
        Put(P("Demo.Til"), til);
        V->Modified = false;
        const qint64 rss = PeakRssKb();
        // The processor's time and the disk's, not a loaded machine's queue.
        const TRunClock t;
        OpenCmd(P("Demo.kve"));
        const qint64 ms = t.elapsed();
        ASSERT_EQ(V->PgDataList.size(), 3u) << Boxes.join(u'\n').toStdString();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(V->PgDataList[size_t(i)]->Title, QString(TPrjFile::MaxTitleLen, QChar('a' + i))) << i;
        EXPECT_LT(ms, 1000 * Slowdown) << big;
        if (MemoryMeasured) {
            EXPECT_LT(PeakRssKb() - rss, 100 * 1024) << big;
        }
    }
}

TEST_F(SaveFaultsOwnFiles, UnreadableRecentFilesAreDropped)
{
    const QByteArray longLine = "/p/" + QByteArray(TKveIni::MaxPathBytes, 'x') + ".kve";
    const QByteArray text = "[Version]=150\r\n[Files]=6\r\n/p/a.kve\r\n\x01\x02\xfe\xff\x80junk\r\n"
                            "/p/\xe5\xb7\xa5\xe7\xa8\x8b.kve\r\n/p/tab\there.kve\r\n"
                            + longLine + "\r\n/p/\xc3(bad.kve\r\n[Font_CHT]=Ming\r\n[Language]=2\r\n";
    TRunClock t;
    TKveIni k;
    k.Parse(text, QStringLiteral("/app/"), QString());
    EXPECT_EQ(k.RecentFiles, (QStringList{"/p/a.kve", QStringLiteral("/p/工程.kve")}));
    EXPECT_EQ(k.FontCht, QStringLiteral("Ming"));
    EXPECT_EQ(k.Language, 2);
    // What reads back is written back; nothing else.
    k.RecentFiles << QStringLiteral("/p/bell\a.kve");
    const QByteArray out = k.Text();
    EXPECT_TRUE(out.contains("[Files]=2\r\n/p/a.kve\r\n/p/\xe5\xb7\xa5\xe7\xa8\x8b.kve\r\n[Font_CHT]")) << out.toStdString();

    EXPECT_LT(t.elapsed(), 1000 * Slowdown);

    // A settings file with an endless line is read past it, in bounded time and memory.
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("Kve.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Files]=2\n/p/a.kve\n");
        const QByteArray chunk(1 << 20, '\x01');
        for (int i = 0; i < 50; ++i)
            f.write(chunk);
        f.write("\n[Language]=1\n");
    }
    const qint64 rss = PeakRssKb();
    t.start();
    TKveIni huge;
    ASSERT_TRUE(huge.Read(ini, QStringLiteral("/app/"), QString()));
    EXPECT_LT(t.elapsed(), 1000 * Slowdown);
    if (MemoryMeasured) {
        EXPECT_LT(PeakRssKb() - rss, 100 * 1024);
    }
    EXPECT_EQ(huge.RecentFiles, QStringList{"/p/a.kve"});
    EXPECT_EQ(huge.Language, 1);
}
}
