#include "KivObj/TKivGetValBase.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TLight.h"
#include "KivObj/TMsgTxt.h"
#include "KivObj/TStTxt.h"
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/TObjRecWriters.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/ui/Tag.h"
#include "project/TPrjFile.h"
#include "project/TSysBlockWriter.h"
#include "projsettings/TFrmSelCom.h"
#include "shell/TFrmAutoSaveSet.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/pages/PageFixture.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {
const char* const Exts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

using TestFiles::Bytes;
using TestFiles::Put;

// The main window with every question and file chooser answered from the test's lists.
class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return Answers.isEmpty() ? QMessageBox::No : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) {
            ++FileAsks;
            return Files.isEmpty() ? QString() : Files.takeFirst();
        });
        V = ShownEditor(0);
    }
    void TearDown() override
    {
        TSafeFile::SetFailHook(nullptr);
        V.reset();
        DevInfo.reset();
        UiSeams::ResetHooks();
    }
    bool Shown(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }
    QString P(const QString& name) const { return Dir.filePath(name); }

    // Three pages (one empty) with titles, a start-up screen, recipe values, passwords,
    // panel settings and a project-level record.
    void MakeProject(const QString& name = QStringLiteral("Demo"))
    {
        V->PlcType = 3;
        V->PanelModel = 0;
        V->MemOption = false;
        V->LoadDevInfo();
        V->ImageBufAlloc();
        const QByteArray pages[] = {PageBlocks::FullPage(true), PageBlocks::Clock(2, 2) + PageBlocks::Lamp(50, 2), {}};
        const QString titles[] = {QStringLiteral("Main"), QStringLiteral("0"), QString()};
        for (int i = 0; i < 3; ++i) {
            auto page = std::make_unique<PgDataStr>();
            page->PgData = pages[i];
            page->Title = titles[i];
            V->PgDataList.push_back(std::move(page));
        }
        V->StartPgData->PgData = PageBlocks::Clock(4, 4);
        V->Prj.RcpReset();
        V->Prj.RcpRec->WordsPerRcp = 2;
        V->Prj.RcpRec->RcpCount = 3;
        for (int i = 0; i < 6; ++i)
            V->Prj.RcpData[size_t(i)] = quint16(0x1100 + i);
        V->Prj.UserPwd[1].Password = {'2', '4', '6', '8', '1', '0'};
        V->Prj.UserPwd[1].Level = 3;
        V->Prj.PanelSet.Contrast = 7;
        V->Prj.PanelSet.ComAddr = 2;
        V->Prj.ParaData.Addr = 0x50;
        V->Prj.ParaData.NameFlag = 1;
        V->Prj.ParaData.Value = 9;
        V->PrjName = name;
        V->OpenDlg.InitialDir = Dir.path();
        V->OpenDlg.FileName = P(name + ".kve");
        V->PrjVersion = V->CurVersion;
        V->HasFileName = false;
        V->Modified = true;
    }
    void SaveAs(const QString& base)
    {
        V->BuildImage();
        ASSERT_TRUE(V->SavePrjFile(base)) << Boxes.join(u'\n').toStdString();
    }
    void Open(const QString& path)
    {
        V->OpenDlg.FileName = path;
        ASSERT_TRUE(V->LoadPrjFile()) << Boxes.join(u'\n').toStdString();
    }
    // A file of an older version: its header and one empty project block, then pages.
    QByteArray OldFile(quint32 version, quint16 model, const std::vector<QByteArray>& pages)
    {
        TPrjHeader h;
        h.PlcType = 3;
        h.PanelSet.Contrast = 9;  // ignored before 110
        QByteArray file = TPrjFile::EncodeHeader(h);
        for (int i = 0; i < 4; ++i)
            file[4 + i] = char((version >> (8 * i)) & 0xFF);
        file[2] = char(model);
        TByteWriter w(file);
        w.U32LE(0);
        w.U32LE(0);
        quint32 at = 0;
        for (const QByteArray& p : pages) {
            w.U32LE(at);
            w.U32LE(at + quint32(p.size()));
            w.Bytes(p);
            at += quint32(p.size());
        }
        return file;
    }

    // A new main window, as the program has at its start.
    void FreshMain()
    {
        V.reset();
        Boxes.clear();
        V = std::make_unique<TVhm>();
        V->AppTitle = QStringLiteral("KivEditor");
        V->AutoSave = false;
        V->SaveTimeInterval = -1;
    }

    void CreatePages()
    {
        for (int i = 0; i < int(V->PgDataList.size()); ++i)
            V->CreatePageForm(i);
    }

    QTemporaryDir Dir;
    std::unique_ptr<TVhm> V;
    QStringList Boxes;
    QList<QMessageBox::StandardButton> Answers;  // No once they run out
    QStringList Files;                           // cancel once they run out
    int FileAsks = 0;
};
}

TEST_F(ProjectFile, AProjectReadsBackEqualAndWritesTheSameBytesAgain)
{
    MakeProject();
    SaveAs(P("Demo"));
    EXPECT_FALSE(V->Modified);
    EXPECT_TRUE(V->HasFileName);
    for (const char* ext : Exts)
        EXPECT_TRUE(QFile::exists(P(QStringLiteral("Demo") + ext))) << ext;
    EXPECT_EQ(Bytes(P("Demo.Til")), "[Title]\r\nMain\r\n0\r\n\r\n");
    EXPECT_EQ(Bytes(P("Demo.rcp")).size(), 516 + 12);

    const QByteArray sys = TSysBlockWriter::SysToImage(V->Prj);
    std::vector<QByteArray> blocks;
    for (const auto& p : V->PgDataList)
        blocks.push_back(p->PgData);
    const QByteArray start = V->StartPgData->PgData;
    const auto pwd = V->Prj.UserPwd;
    const auto panel = V->Prj.PanelSet;
    const auto para = V->Prj.ParaData;
    const std::vector<quint16> rcp(V->Prj.RcpData.begin(), V->Prj.RcpData.begin() + 6);

    V->ClearPrj();
    ASSERT_TRUE(V->PgDataList.empty());
    Open(P("Demo.kve"));
    EXPECT_EQ(V->PrjName, "Demo");
    EXPECT_EQ(V->windowTitle(), "Demo - KivEditor");
    EXPECT_FALSE(V->Modified);
    EXPECT_FALSE(V->Compiled);
    EXPECT_TRUE(V->HasFileName);
    EXPECT_EQ(V->PlcType, 3);
    ASSERT_EQ(V->PgDataList.size(), 3u);
    EXPECT_EQ(V->PgFormList.size(), 1);  // a current file of several pages opens the first only
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(V->PgDataList[i]->PgData, blocks[i]) << i;
    EXPECT_EQ(V->PgDataList[0]->Title, "Main");
    EXPECT_EQ(V->PgDataList[1]->Title, "0");
    EXPECT_EQ(V->PgDataList[2]->Title, "");
    EXPECT_EQ(V->StartPgData->PgData, start);
    EXPECT_EQ(V->Prj.UserPwd, pwd);
    EXPECT_EQ(V->Prj.PanelSet, panel);
    EXPECT_EQ(V->Prj.ParaData, para);
    EXPECT_EQ(TSysBlockWriter::SysToImage(V->Prj), sys);
    EXPECT_EQ(V->Prj.RcpRec->WordsPerRcp, 2);
    EXPECT_EQ(V->Prj.RcpRec->RcpCount, 3);
    EXPECT_EQ(std::vector<quint16>(V->Prj.RcpData.begin(), V->Prj.RcpData.begin() + 6), rcp);

    ASSERT_TRUE(QDir(Dir.path()).mkdir("again"));
    SaveAs(P("again/Demo"));
    for (const char* ext : Exts)
        EXPECT_EQ(Bytes(P(QStringLiteral("Demo") + ext)), Bytes(P(QStringLiteral("again/Demo") + ext))) << ext;
    EXPECT_TRUE(Boxes.isEmpty()) << Boxes.join(u'\n').toStdString();
}

TEST_F(ProjectFile, SideFileNamesFollowTheKindOfCopy)
{
    MakeProject();
    V->BuildImage();
    // Log copies are the program's own, in its log folder.
    const QString log = TVhm::LogDir();
    ASSERT_TRUE(QDir().mkpath(log));
    auto L = [&](const QString& name) { return log + QLatin1Char('/') + name; };
    ASSERT_TRUE(V->SavePrjFile(L("log_3.log")));
    for (const char* name : {"log_3.log", "log_3.Til", "log_3.log.Sta", "log_3.rcp"})
        EXPECT_TRUE(QFile::exists(L(name))) << name;
    V->SimuSave = true;
    ASSERT_TRUE(V->SavePrjFile(P("kiv109.tmp")));
    for (const char* name : {"kiv109.tmp", "kiv109.tmp.Til", "kiv109.tmp.Sta", "kiv109.tmp.rcp"})
        EXPECT_TRUE(QFile::exists(P(name))) << name;
    V->SimuSave = false;
    // No recipe and no start-up page: those two files are not written, and a log copy
    // loses the recipe file of the project logged before.
    V->Prj.RcpRec->WordsPerRcp = 0;
    ASSERT_TRUE(V->SavePrjFile(L("log_3.log")));
    EXPECT_FALSE(QFile::exists(L("log_3.rcp")));
    QDir(log).removeRecursively();
    V->StartPgData->PgData.clear();
    ASSERT_TRUE(V->SavePrjFile(P("Bare")));
    EXPECT_TRUE(QFile::exists(P("Bare.kve")));
    EXPECT_FALSE(QFile::exists(P("Bare.rcp")));
    EXPECT_FALSE(QFile::exists(P("Bare.kve.Sta")));
}

TEST_F(ProjectFile, BrokenFilesAreRefusedAndTheOpenProjectStays)
{
    MakeProject(QStringLiteral("Keep"));
    SaveAs(P("Keep"));
    const QByteArray good = Bytes(P("Keep.kve"));
    const int lastEnd = int(good.size()) - int(V->PgDataList[2]->PgData.size()) - 4;
    auto patched = [&](int at, quint32 v) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = char((v >> (8 * i)) & 0xFF);
        return b;
    };
    struct TCase {
        const char* Name;
        QByteArray Kve;
        QByteArray Rcp;  // a recipe file beside it when not empty
    };
    TByteWriter bigRcp;
    bigRcp.Fill(0, 512);
    bigRcp.U16LE(40);
    bigRcp.U16LE(125);
    const TCase cases[] = {
        {"cut in a page", good.chopped(3), {}},
        {"cut in the header", good.left(300), {}},
        {"page past the panel memory", patched(lastEnd, 0x7FFFFFF0), {}},
        {"project block past the memory", patched(516, 0x00FFFFFF), {}},
        {"pages not in a row", patched(lastEnd - 4, 1), {}},
        {"recipe larger than the table", good, bigRcp.Data()},
    };
    for (const TCase& c : cases) {
        Boxes.clear();
        Put(P("Bad.kve"), c.Kve);
        QFile::remove(P("Bad.rcp"));
        if (!c.Rcp.isEmpty())
            Put(P("Bad.rcp"), c.Rcp);
        V->OpenDlg.FileName = P("Bad.kve");
        EXPECT_FALSE(V->LoadPrjFile()) << c.Name;
        EXPECT_TRUE(Shown(502)) << c.Name;
        EXPECT_EQ(V->PrjName, "Keep") << c.Name;
        EXPECT_EQ(V->PgDataList.size(), 3u) << c.Name;
        EXPECT_EQ(V->PgDataList[0]->Title, "Main") << c.Name;
    }
    // A file that is there but cannot be read is reported, not opened empty.
    Boxes.clear();
    V->OpenDlg.FileName = Dir.path();
    EXPECT_FALSE(V->LoadPrjFile());
    EXPECT_TRUE(Shown(502));
    EXPECT_EQ(V->PgDataList.size(), 3u);
    // A format older than this editor's reader is refused by the reader loader.
    Boxes.clear();
    QByteArray v103 = good;
    v103[4] = char(103);
    Put(P("Old.kve"), v103);
    V->OpenDlg.FileName = P("Old.kve");
    EXPECT_FALSE(V->LoadPrjFile());
    ASSERT_EQ(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].contains("Recread103"));
    EXPECT_EQ(V->PrjName, "Keep");
}

TEST_F(ProjectFile, AFailedWriteKeepsTheOldFileAndTheModifiedFlag)
{
    MakeProject();
    SaveAs(P("Demo"));
    const QByteArray before = Bytes(P("Demo.kve"));
    V->PgDataList[0]->PgData = PageBlocks::Clock(9, 9);
    V->Modified = true;
    TSafeFile::SetFailHook(TSafeFile::FailAt({}, TSafeFile::TStep::Write, 1));
    V->SaveDlg.FileName = P("Demo.kve");
    V->TbSaveClick(V->TbSave);
    EXPECT_TRUE(Shown(451));
    EXPECT_FALSE(Shown(28));  // a failed save never reports success
    EXPECT_TRUE(V->Modified);
    EXPECT_EQ(Bytes(P("Demo.kve")), before);
    EXPECT_EQ(QDir(Dir.path()).entryList({"*.kve"}, QDir::Files), QStringList{"Demo.kve"});
}

struct TOldCase {
    quint32 Version;
    quint16 Model;
    int Pages;
    int Model2;        // the model after renumbering
    int Windows;       // page windows opened
    bool Question;     // the many-pages question
    int VersionAfter;
};

class OldVersions : public ProjectFile, public ::testing::WithParamInterface<TOldCase> {};

TEST_P(OldVersions, OpenWithTheirGatesAndModelNumbers)
{
    const TOldCase& c = GetParam();
    std::vector<QByteArray> pages(size_t(c.Pages));
    pages[0] = PageBlocks::Clock(2, 2);
    Put(P("Old.kve"), OldFile(c.Version, c.Model, pages));
    Answers = {QMessageBox::No};
    // Versions 102-104 ask for the default port and station once while loading.
    int portAsks = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        portAsks += qobject_cast<TFrmSelCom*>(&d) != nullptr;
        return int(QDialog::Rejected);
    });
    Open(P("Old.kve"));
    EXPECT_EQ(portAsks, c.Version < 105 ? 1 : 0);
    EXPECT_EQ(V->PanelModel, c.Model2);
    EXPECT_EQ(int(V->PgDataList.size()), c.Pages);
    EXPECT_EQ(V->PgFormList.size(), c.Windows);
    EXPECT_EQ(Shown(297), c.Question);
    EXPECT_EQ(V->PrjVersion, c.VersionAfter);
    if (c.Version < 110) {
        EXPECT_EQ(V->Prj.PanelSet.Contrast, 5);
        EXPECT_EQ(V->Prj.PanelSet.ComAddr, 1);
        EXPECT_FALSE(V->MmEnableUD->isChecked());
    } else {
        EXPECT_EQ(V->Prj.PanelSet.Contrast, 9);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OldVersions, ::testing::Values(
    TOldCase{104, 2, 1, 7, 1, false, 150},
    TOldCase{109, 3, 2, 8, 1, false, 109},     // stored in the current page format
    TOldCase{107, 0, 3, 0, 3, false, 150},      // older pages: every one recompiled
    TOldCase{130, 5, 1, 7, 1, false, 150},
    TOldCase{140, 3, 50, 3, 1, false, 140},     // stored in the current page format
    TOldCase{107, 0, 100, 0, 1, false, 107}));  // a hundred pages or more: the first only

TEST_F(ProjectFile, SaveQuestionsAndFlags)
{
    // A new project has no name yet: Save asks for one, and cancelling writes nothing.
    MakeProject();
    V->TbSaveClick(V->TbSave);
    EXPECT_EQ(FileAsks, 1);
    EXPECT_TRUE(V->Modified);
    EXPECT_FALSE(QFile::exists(P("Demo.kve")));

    Files = {P("Named")};
    V->TbSaveClick(V->TbSave);
    EXPECT_TRUE(QFile::exists(P("Named.kve")));
    EXPECT_EQ(V->PrjName, "Named");
    EXPECT_EQ(V->windowTitle(), "Named - KivEditor");
    EXPECT_FALSE(V->Modified);

    // With a name Save writes straight back and says so.
    V->Modified = true;
    Boxes.clear();
    V->TbSaveClick(V->TbSave);
    EXPECT_EQ(FileAsks, 2);
    EXPECT_TRUE(Shown(28));
    EXPECT_FALSE(V->Modified);

    // Save As onto an existing file writes only after Yes, and then marks the image current.
    V->Modified = true;
    V->PgDataList[1]->Title = QStringLiteral("Changed");
    const QByteArray before = Bytes(P("Named.Til"));
    for (auto answer : {QMessageBox::No, QMessageBox::Cancel}) {
        Files = {P("Named.kve")};
        Answers = {answer};
        V->MmSaveAsClick(V->MmSaveAs);
        EXPECT_EQ(Bytes(P("Named.Til")), before);
        EXPECT_TRUE(V->Modified);
        EXPECT_FALSE(V->Compiled);
    }
    Files = {P("Named.kve")};
    Answers = {QMessageBox::Yes};
    V->MmSaveAsClick(V->MmSaveAs);
    EXPECT_NE(Bytes(P("Named.Til")), before);
    EXPECT_FALSE(V->Modified);
    EXPECT_TRUE(V->Compiled);
    EXPECT_TRUE(V->HasFileName);

    // A folder that has gone asks for a new place instead of writing elsewhere.
    V->SetPrjFile(P("gone/Named.kve"));
    V->Modified = true;
    const int asked = FileAsks;
    V->TbSaveClick(V->TbSave);
    EXPECT_EQ(FileAsks, asked + 1);
    EXPECT_TRUE(V->Modified);
}

struct TCloseCase {
    const char* Name;
    QList<QMessageBox::StandardButton> Answers;
    QStringList Files;
    bool Closed;
    bool Written;
};

class CloseQuestion : public ProjectFile, public ::testing::WithParamInterface<TCloseCase> {};

TEST_P(CloseQuestion, OnlyAnAnswerThatLetsGoClosesTheProject)
{
    const TCloseCase& c = GetParam();
    MakeProject();
    CreatePages();
    Answers = c.Answers;
    for (const QString& f : c.Files)
        Files << P(f);
    V->MmClosePrjClick(V->MmClosePrj);
    ASSERT_GE(Boxes.size(), 1);
    EXPECT_TRUE(Boxes[0].startsWith(MsgText(31)));
    EXPECT_EQ(V->PgDataList.empty(), c.Closed);
    EXPECT_EQ(QFile::exists(P("Saved.kve")), c.Written);
    if (c.Closed) {
        EXPECT_EQ(V->windowTitle(), "KivEditor");
        EXPECT_TRUE(V->PrjName.isEmpty());
        EXPECT_EQ(V->EditMode, 3);
    } else {
        EXPECT_EQ(V->PrjName, c.Written ? "Saved" : "Demo");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion, ::testing::Values(
    TCloseCase{"Cancel", {QMessageBox::Cancel}, {}, false, false},
    TCloseCase{"No", {QMessageBox::No}, {}, true, false},
    TCloseCase{"YesThenCancelTheName", {QMessageBox::Yes}, {}, false, false},
    TCloseCase{"YesAndAName", {QMessageBox::Yes}, {"Saved"}, true, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ProjectFile, OpenAndRecentFiles)
{
    MakeProject();
    SaveAs(P("Demo"));
    V->ClearPrj();

    // Open reads the file, names the window and heads the recent list.
    Files = {P("Demo.kve")};
    V->TbOpenClick(V->TbOpen);
    EXPECT_EQ(V->PgDataList.size(), 3u);
    EXPECT_EQ(V->windowTitle(), "Demo - KivEditor");
    EXPECT_EQ(V->RecentFiles.value(0), P("Demo.kve"));
    EXPECT_TRUE(V->HasFileName);
    EXPECT_FALSE(V->Compiled);
    EXPECT_EQ(Tag(V.get()), 15);

    // Cancelling the next Open leaves the project and its flags as they were.
    V->Modified = true;
    V->Compiled = true;
    Answers = {QMessageBox::No};
    V->TbOpenClick(V->TbOpen);
    EXPECT_EQ(V->PgDataList.size(), 3u);
    EXPECT_TRUE(V->Modified);
    EXPECT_TRUE(V->Compiled);

    // A recent file that has gone empties the project with message 82.
    V->Modified = false;
    V->AddRecentFile(P("Gone.kve"));
    Boxes.clear();
    V->MmFile1Click(V->MmFile1);
    EXPECT_TRUE(Shown(82)) << Boxes.join(u'\n').toStdString();
    EXPECT_TRUE(V->PgDataList.empty());

    // A project without pages opens as such through Open.
    Put(P("Empty.kve"), OldFile(150, 0, {}));
    Files = {P("Empty.kve")};
    V->TbOpenClick(V->TbOpen);
    EXPECT_EQ(V->PrjName, "Empty");
    EXPECT_TRUE(V->PgDataList.empty());
}

TEST_F(ProjectFile, RecentFilesKeepFiveNewestFirst)
{
    for (int i = 1; i <= 6; ++i)
        V->AddRecentFile(QStringLiteral("/p/%1.kve").arg(i));
    EXPECT_EQ(V->RecentFiles, (QStringList{"/p/6.kve", "/p/5.kve", "/p/4.kve", "/p/3.kve", "/p/2.kve"}));
    V->AddRecentFile(QStringLiteral("/p/4.kve"));
    EXPECT_EQ(V->RecentFiles, (QStringList{"/p/4.kve", "/p/6.kve", "/p/5.kve", "/p/3.kve", "/p/2.kve"}));
    V->AddRecentFile(QStringLiteral("/P/4.kve"));  // another case is another entry
    EXPECT_EQ(V->RecentFiles.size(), 5);
    EXPECT_EQ(V->RecentFiles[0], "/P/4.kve");
    EXPECT_EQ(V->RecentFiles[1], "/p/4.kve");
}

TEST_F(ProjectFile, NewProjectsTakeTheFirstFreeName)
{
    Put(P("Kve0.kve"), "x");
    Put(P("Kve1.kve"), "x");
    V->OpenDlg.InitialDir = Dir.path();
    V->NewPrjName();
    EXPECT_EQ(V->PrjName, "Kve2");

    // New through the model dialog: cancelled, nothing; confirmed, a fresh project.
    TVhm::SelectModel = [](TVhm*) { return false; };
    V->MmNewClick(V->MmNew);
    EXPECT_TRUE(V->PgDataList.empty());
    TVhm::SelectModel = [](TVhm* v) {
        v->PlcType = 3;
        v->PanelModel = 0;
        v->LoadDevInfo();
        v->PgDataList.push_back(std::make_unique<PgDataStr>());
        v->CreatePageForm(0);
        return true;
    };
    V->MmNewClick(V->MmNew);
    TVhm::SelectModel = nullptr;
    EXPECT_EQ(V->PgDataList.size(), 1u);
    EXPECT_FALSE(V->Modified);
    EXPECT_FALSE(V->Compiled);
    EXPECT_FALSE(V->HasFileName);
    EXPECT_EQ(V->PrjVersion, 150);
    EXPECT_EQ(V->EditMode, 3);
}

// Auto-save starts as at every other open: the copies at once, the timer at the interval.
TEST_F(ProjectFile, TheCommandLineProjectOpensUncompiledWithCopiesAsEveryOpen)
{
    MakeProject();
    SaveAs(P("Demo"));
    V->ClearPrj();
    V->AutoSave = true;
    V->SaveTimeInterval = 3;
    V->OpenCmdLinePrj(P("Demo.kve"));
    EXPECT_EQ(V->PgDataList.size(), 3u);
    EXPECT_FALSE(V->Compiled);
    EXPECT_TRUE(V->HasFileName);
    EXPECT_TRUE(QFile::exists(P("~Demo.kve")));
    EXPECT_TRUE(V->AutoSaveTimer->isActive());
    EXPECT_EQ(V->AutoSaveTimer->interval(), 3 * 60000);
    EXPECT_EQ(V->RecentFiles.value(0), P("Demo.kve"));
}

TEST_F(ProjectFile, AutoSaveCopiesAndTheirWayBackOnClose)
{
    MakeProject();
    SaveAs(P("Demo"));
    V->ClearPrj();
    V->AutoSave = true;
    V->SaveTimeInterval = 3;
    Files = {P("Demo.kve")};
    V->TbOpenClick(V->TbOpen);
    // The copies are there at once, the timer runs at the interval.
    for (const char* ext : Exts)
        EXPECT_TRUE(QFile::exists(P(QStringLiteral("~Demo") + ext))) << ext;
    EXPECT_TRUE(V->AutoSaveTimer->isActive());
    EXPECT_EQ(V->AutoSaveTimer->interval(), 3 * 60000);

    // An unchanged project writes nothing; a changed one its copies.
    QFile::remove(P("~Demo.kve"));
    V->AutoSaveTimerProc();
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
    V->PgDataList[1]->Title = QStringLiteral("Edited");
    V->Modified = true;
    V->AutoSaveTimerProc();
    EXPECT_TRUE(QFile::exists(P("~Demo.kve")));
    EXPECT_FALSE(V->Modified);

    // User-menu pages never write over the project's copies.
    V->EditMode = 2;
    V->Modified = true;
    QFile::remove(P("~Demo.kve"));
    V->AutoSaveTimerProc();
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
    V->EditMode = 3;
    V->Modified = false;
    V->AutoSaveBeforeCompile();
    EXPECT_TRUE(QFile::exists(P("~Demo.kve")));

    // Closing unchanged carries the copies into the project's files and removes them.
    V->MmClosePrjClick(V->MmClosePrj);
    EXPECT_TRUE(V->PgDataList.empty());
    EXPECT_TRUE(Bytes(P("Demo.Til")).contains("Edited"));
    for (const char* ext : Exts)
        EXPECT_FALSE(QFile::exists(P(QStringLiteral("~Demo") + ext))) << ext;
    EXPECT_FALSE(V->AutoSaveTimer->isActive());
}

TEST_F(ProjectFile, AnExplicitSaveIsNeverUndoneByAnOlderCopy)
{
    MakeProject();
    SaveAs(P("Demo"));
    V->ClearPrj();
    V->AutoSave = true;
    V->SaveTimeInterval = 3;
    Files = {P("Demo.kve")};
    V->TbOpenClick(V->TbOpen);
    V->PgDataList[1]->Title = QStringLiteral("Copied");
    V->Modified = true;
    V->AutoSaveTimerProc();
    V->PgDataList[1]->Title = QStringLiteral("Saved");
    V->Modified = true;
    V->TbSaveClick(V->TbSave);
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
    V->MmClosePrjClick(V->MmClosePrj);
    EXPECT_TRUE(Bytes(P("Demo.Til")).contains("Saved"));

    // Closing changed and answering No drops the copies and leaves the files.
    Files = {P("Demo.kve")};
    V->TbOpenClick(V->TbOpen);
    V->Modified = true;
    Answers = {QMessageBox::No};
    const QByteArray before = Bytes(P("Demo.kve"));
    V->MmClosePrjClick(V->MmClosePrj);
    EXPECT_EQ(Bytes(P("Demo.kve")), before);
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
}

TEST_F(ProjectFile, OpeningWithACopyAsksWhichToRead)
{
    MakeProject();
    SaveAs(P("Demo"));
    V->PgDataList[1]->Title = QStringLiteral("InCopy");
    V->BuildImage();
    ASSERT_TRUE(V->SavePrjFile(P("~Demo")));
    V->ClearPrj();
    Answers = {QMessageBox::Yes};
    Open(P("Demo.kve"));
    EXPECT_TRUE(Boxes.value(0).startsWith(MsgText(121)));
    EXPECT_TRUE(V->Modified);
    // The titles come with the copy they were written with.
    EXPECT_EQ(V->PgDataList[1]->Title, "InCopy");
    Answers = {QMessageBox::No};
    Open(P("Demo.kve"));
    EXPECT_FALSE(V->Modified);
}

TEST(AutoSaveDialog, MinutesStepWithinTheirRangeAndModesStore)
{
    TFrmAutoSaveSet dlg;
    dlg.Load(true, 10);
    EXPECT_TRUE(dlg.RgInterval->isChecked());
    dlg.CSpinBtnUpClick();
    EXPECT_EQ(dlg.EdtTime->text(), "11");
    dlg.CSpinBtnDownClick();
    dlg.CSpinBtnDownClick();
    EXPECT_EQ(dlg.EdtTime->text(), "9");
    bool on = false;
    int minutes = 0;
    dlg.Store(on, minutes);
    EXPECT_TRUE(on);
    EXPECT_EQ(minutes, 9);
    dlg.Load(true, 200);
    dlg.CSpinBtnUpClick();
    EXPECT_EQ(dlg.Minutes(), 200);
    dlg.Load(true, 1);
    dlg.CSpinBtnDownClick();
    EXPECT_EQ(dlg.Minutes(), 1);
    dlg.RgCompile->setChecked(true);
    dlg.Rg_SetClick();
    EXPECT_FALSE(dlg.EdtTime->isVisibleTo(&dlg));
    dlg.Store(on, minutes);
    EXPECT_EQ(minutes, -1);
    dlg.ChkBox_Save->setChecked(false);
    dlg.ChkBox_SaveClick();
    EXPECT_FALSE(dlg.Rg_Set->isEnabled());
    dlg.Store(on, minutes);
    EXPECT_FALSE(on);
    EXPECT_EQ(minutes, -1);
}

TEST_F(ProjectFile, TheSettingsDialogRestartsOneTimer)
{
    MakeProject();
    SaveAs(P("Demo"));
    UiSeams::SetExecHook([](QDialog& d) {
        auto& dlg = static_cast<TFrmAutoSaveSet&>(d);
        dlg.ChkBox_Save->setChecked(true);
        dlg.RgInterval->setChecked(true);
        return int(QDialog::Accepted);
    });
    V->MmAutoSaveClick(V->MmAutoSave);
    V->MmAutoSaveClick(V->MmAutoSave);
    EXPECT_TRUE(V->AutoSave);
    EXPECT_EQ(V->SaveTimeInterval, 3);
    EXPECT_TRUE(V->AutoSaveTimer->isActive());
    EXPECT_EQ(V->findChildren<QTimer*>("AutoSaveTimer").size(), 1);
    UiSeams::SetExecHook([](QDialog& d) {
        static_cast<TFrmAutoSaveSet&>(d).ChkBox_Save->setChecked(false);
        return int(QDialog::Accepted);
    });
    V->MmAutoSaveClick(V->MmAutoSave);
    EXPECT_FALSE(V->AutoSave);
    EXPECT_FALSE(V->AutoSaveTimer->isActive());
}

TEST_F(ProjectFile, ModelToolsAndFilesFollowTheModelAndDriver)
{
    struct TCase {
        int Model, Plc;
        bool CirMeter, Curves, Bit, QuickKey;
    };
    const TCase cases[] = {
        {0, 3, true, true, true, false},
        {1, 3, false, false, true, false},
        {9, 3, false, false, false, false},
        {0, 41, true, true, false, false},
        {7, 200, true, true, true, true},
    };
    for (const TCase& c : cases) {
        V->PanelModel = c.Model;
        V->PlcType = c.Plc;
        V->ShowModelTools();
        EXPECT_EQ(V->TbCirMeter->isVisible(), c.CirMeter) << c.Model << "/" << c.Plc;
        EXPECT_EQ(V->TbCurves->isVisible(), c.Curves) << c.Model << "/" << c.Plc;
        EXPECT_EQ(V->TbBit->isVisible(), c.Bit) << c.Model << "/" << c.Plc;
        EXPECT_EQ(V->TbQuickKey->isVisible(), c.QuickKey) << c.Model << "/" << c.Plc;
    }
    EXPECT_EQ(TVhm::MachineListFile(2), "HMI/MachineList_31_NX_K.hmi");
    EXPECT_EQ(TVhm::MachineListFile(10), "HMI/MachineList.hmi");
    EXPECT_EQ(TVhm::MachineListFile(-1), "HMI/MachineList.hmi");
    EXPECT_EQ(TVhm::ModelBmpFile(0, 2), "Kiv31S_2.bmp");
    EXPECT_EQ(TVhm::ModelBmpFile(0, 4), "Kiv31S_NX_4.bmp");
    EXPECT_EQ(TVhm::ModelBmpFile(7, 4), "Kiv39S_4.bmp");
    EXPECT_EQ(TVhm::ModelBmpFile(9, 4), "Kiv31S_4.bmp");
    EXPECT_EQ(TVhm::ModelBmpFile(8, 4), "");
    EXPECT_EQ(TVhm::ModelBmpFile(10, 2), "");

    // The picture lies behind the page from its top left corner.
    MakeProject();
    V->CreatePageForm(0);
    EXPECT_EQ(V->ModelBmp.size(), HmPage->ClientSize());
    EXPECT_EQ(V->ModelBmp.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(V->ModelBmp.pixelColor(20, 20), QColor(Qt::white));
}

// Each model's picture is as large as its page window at the model's default zoom (and the
// 39S's at 400 %), so that its frame lies on the page's edges.
// The picture behind the page follows its file and the model: a model without a picture
// shows none, the first model's shows again, a picture file rewritten in place shows anew.
TEST_F(ProjectFile, ModelPictureFollowsTheModelAndItsFile)
{
    MakeProject();
    V->CreatePageForm(0);
    ASSERT_TRUE(HmPage);
    const QString name = TVhm::ModelBmpFile(V->PanelModel, DevInfo->Default_PageSize);
    ASSERT_FALSE(name.isEmpty());
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("KIVEDIT_HOME");
    const auto restore = qScopeGuard([&] { qputenv("KIVEDIT_HOME", oldHome); });
    qputenv("KIVEDIT_HOME", home.path().toLocal8Bit());
    auto picture = [&](QColor corner) {
        QImage pic(4, 4, QImage::Format_RGB32);
        pic.fill(Qt::white);
        pic.setPixelColor(0, 0, corner);
        ASSERT_TRUE(pic.save(home.filePath(name), "BMP"));
    };
    picture(Qt::black);
    V->LoadModelBmp();
    EXPECT_EQ(V->ModelBmp.size(), HmPage->ClientSize());
    EXPECT_EQ(V->ModelBmp.pixelColor(0, 0), QColor(Qt::black));

    const int model = V->PanelModel;
    V->PanelModel = 8;  // no picture
    V->LoadModelBmp();
    EXPECT_EQ(V->ModelBmp.pixelColor(0, 0), QColor(Qt::white));
    V->PanelModel = model;
    V->LoadModelBmp();
    EXPECT_EQ(V->ModelBmp.pixelColor(0, 0), QColor(Qt::black));

    picture(Qt::red);  // as a later write: the same size, another time
    QFile(home.filePath(name)).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    V->LoadModelBmp();
    EXPECT_EQ(V->ModelBmp.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(V->ModelBmp.pixelColor(2, 2), QColor(Qt::white));
}

TEST_F(ProjectFile, ModelPicturesFitTheirPageWindows)
{
    int pictures = 0;
    for (int model = 0; model <= 8; ++model) {
        const auto dev = TVhm::MakeDevInfo(3, model, false);
        ASSERT_TRUE(dev);
        QList<int> zooms{int(dev->Default_PageSize)};
        if (model == 7)
            zooms << 4;
        for (int zoom : zooms) {
            const QString name = TVhm::ModelBmpFile(model, float(zoom));
            if (name.isEmpty())
                continue;
            const QImage picture(AppFolders::DataFile(name));
            EXPECT_EQ(picture.size(), QSize(dev->Width * zoom * dev->GridWidth, dev->Height * zoom * dev->GridHeight))
                << name.toStdString();
            ++pictures;
        }
    }
    EXPECT_EQ(pictures, 10);
}

TEST_F(ProjectFile, UserMenuPagesSaveBackToTheFileTheyCameFrom)
{
    const QString user = AppFolders::UserFile(QStringLiteral("UserMenu"));
    QDir(user).removeRecursively();
    V->Kiv311Click(V->Kiv171);
    ASSERT_EQ(V->EditMode, 2) << Boxes.join(u'\n').toStdString();
    EXPECT_EQ(V->windowTitle(), "KivEditor - " + MsgText(194));
    EXPECT_EQ(V->PanelModel, 1);
    EXPECT_FALSE(V->UserMenuPgDataList.empty());
    // The project is empty meanwhile: no auto-save copy may be written.
    V->AutoSave = true;
    V->SaveTimeInterval = 1;
    V->StartAutoSave();
    EXPECT_FALSE(V->AutoSaveTimer->isActive());

    // Unchanged, closing asks nothing and writes nothing.
    V->MmClosePrjClick(V->MmClosePrj);
    EXPECT_TRUE(Boxes.isEmpty());
    EXPECT_FALSE(QFile::exists(user + "/Kiv-17/UserMenu.Men"));

    V->Kiv311Click(V->Kiv312);
    ASSERT_EQ(V->EditMode, 2);
    EXPECT_EQ(V->PanelModel, 2);
    V->Modified = true;
    Answers = {QMessageBox::Cancel};
    V->MmClosePrjClick(V->MmClosePrj);
    EXPECT_EQ(V->EditMode, 2);  // cancelled: the pages stay
    Answers = {QMessageBox::Yes};
    V->MmClosePrjClick(V->MmClosePrj);
    EXPECT_EQ(V->EditMode, 3);
    // Written to the series it was opened from, in the user's folder.
    const QByteArray written = Bytes(user + "/Kiv-39/UserMenu.Men");
    ASSERT_GE(written.size(), 520);
    EXPECT_EQ(quint8(written[2]), 2);
    EXPECT_EQ(quint8(written[4]), 150);
    EXPECT_EQ(quint8(written[511]), 1);
    EXPECT_FALSE(QFile::exists(user + "/Kiv-39S/UserMenu.Men"));
    QDir(user).removeRecursively();
}

// Every project file of the corpus opens and is written back unchanged.
namespace {
// The corpus files under root, those under a "refused" folder apart.
void CorpusFiles(const QString& root, QStringList& good, QStringList& refused)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    QDirIterator it(root, {"*.kve"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        if (QFileInfo(f).fileName().startsWith(u'~'))
            continue;
        const bool isRefused = QDir(root).relativeFilePath(f).split(u'/').contains(QStringLiteral("refused"),
                                                                                   Qt::CaseInsensitive);
        (isRefused ? refused : good) << f;
    }
}

// Header bytes the reader never takes: the saving PC's serial line (9-16), the device
// references and the zeros after them (27-431), the pages-current byte, whose meaning the
// version gives, and the saving PC's screen (509-511).
QByteArray ReadHeaderBytes(QByteArray kve)
{
    if (kve.size() < TPrjFile::HeaderSize)
        return kve;
    for (auto [from, to] : {std::pair{9, 17}, std::pair{27, 432}, std::pair{509, 512}})
        kve.replace(from, to - from, QByteArray(to - from, '\0'));
    return kve;
}

// A project file as the editor reads it: the header bytes it takes, the project block and
// every page with the numeric kinds an opened project holds (older 2 and 20 become 22 and
// 23, record for record).
struct TReadFile {
    QByteArray Header, Sys;
    std::vector<QByteArray> Pages;
    std::vector<int> Starts;
    bool operator==(const TReadFile&) const = default;
};
TReadFile AsRead(const QByteArray& kve)
{
    TReadFile r;
    r.Header = ReadHeaderBytes(kve.left(TPrjFile::HeaderSize));
    const auto header = TPrjFile::DecodeHeader(kve);
    const auto blocks = header ? TPrjFile::DecodeBlocks(kve, header->Version, 0x7FFFFFFF) : std::nullopt;
    if (!blocks)
        return r;
    r.Sys = blocks->SysBlock;
    r.Pages = blocks->Pages;
    for (QByteArray& page : r.Pages)
        TVhm::NumericKinds(page, true);
    return r;
}
}

// Every corpus file opens into a fresh editor and saves back as it was read; files under a
// "refused" folder are refused with nothing written and the open project kept.
TEST_F(ProjectFile, CorpusFilesWriteBackUnchanged)
{
    QStringList files, refused;
    for (const QString& root : {TestEnv::DataDir() + "/shell/projects", TestEnv::CorpusDir()})
        CorpusFiles(root, files, refused);
    ASSERT_FALSE(files.isEmpty());
    ASSERT_FALSE(refused.isEmpty());
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QFileInfo fi(file);
        const QString base = fi.completeBaseName();
        QTemporaryDir in, out;
        for (const char* ext : Exts)
            QFile::copy(fi.absolutePath() + "/" + base + ext, in.filePath(base + ext));
        FreshMain();
        V->OpenDlg.FileName = in.filePath(base + ".kve");
        const QByteArray original = Bytes(V->OpenDlg.FileName);
        const int version = original.size() >= 8 ? int(quint8(original[4])) | int(quint8(original[5])) << 8 : 0;
        if (!V->LoadPrjFile()) {
            ADD_FAILURE() << Boxes.join(u'\n').toStdString();
            continue;
        }
        V->BuildImage();
        ASSERT_TRUE(V->SavePrjFile(out.filePath(base)));
        if (version != TPrjFile::CurVersion)
            continue;  // older files come back in the current format
        EXPECT_EQ(AsRead(original), AsRead(Bytes(out.filePath(base + ".kve"))));
        for (const char* ext : Exts)
            if (QLatin1String(ext) != QLatin1String(".kve")) {
                EXPECT_EQ(Bytes(in.filePath(base + ext)), Bytes(out.filePath(base + ext))) << ext;
            }
    }
    for (const QString& file : refused) {
        SCOPED_TRACE(file.toStdString());
        const QFileInfo fi(file);
        const QString base = fi.completeBaseName();
        QTemporaryDir in;
        for (const char* ext : Exts)
            QFile::copy(fi.absolutePath() + "/" + base + ext, in.filePath(base + ext));
        const QStringList before = QDir(in.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        FreshMain();
        MakeProject();
        const QByteArray page0 = V->PgDataList[0]->PgData;
        V->OpenDlg.FileName = in.filePath(base + ".kve");
        EXPECT_FALSE(V->LoadPrjFile());
        EXPECT_TRUE(Shown(502)) << Boxes.join(u'\n').toStdString();
        EXPECT_EQ(QDir(in.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), before);
        for (const QString& name : before)
            EXPECT_EQ(Bytes(in.filePath(name)), Bytes(fi.absolutePath() + "/" + name)) << name.toStdString();
        ASSERT_EQ(V->PgDataList.size(), 3u);
        EXPECT_EQ(V->PgDataList[0]->PgData, page0);
    }
}

namespace {
// A static text stored in the narrow form of projects whose pages are not current: each
// line its characters in the legacy code page, ended by a zero.
QByteArray NarrowStTxt(const QStringList& lines)
{
    TByteWriter w;
    PageBlocks::Head(w, 1, 4, 4, 60, 24);
    w.U8(0);  // no frame
    w.U8(0);
    w.U8(0);
    w.U8(0);
    QByteArray text("Arial");
    text.append('\0');
    for (const QString& l : lines) {
        text.append(l.toLatin1());
        text.append('\0');
    }
    w.U16BE(quint16(text.size()));
    w.Bytes(text);
    w.U16BE(0);  // no picture: it is drawn again
    return PageBlocks::End(w);
}

// The record of a record case file of the record reader tests.
QByteArray CaseRecord(const QString& name)
{
    QFile f(TestEnv::DataDir() + QStringLiteral("/recread/objrec/") + name + QStringLiteral(".objrec"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype at = text.indexOf(QStringLiteral("record:"));
    const qsizetype end = text.indexOf(QStringLiteral("expect:"), at);
    // The blanks and line ends between the digits are skipped.
    return QByteArray::fromHex(text.mid(at + 7, end - at - 7).toLatin1());
}

struct TPageTexts {
    QStringList Static, Lamp, Message;
};

TPageTexts TextsOf(const QByteArray& block)
{
    TPrntmp host;
    EXPECT_TRUE(host.DataToPage(block, 0, int(block.size())));
    TPageTexts t;
    for (const auto& o : *host.ObjList) {
        if (auto* s = dynamic_cast<const TStTxt*>(o.get()))
            for (const TnvLine& l : s->Lines)
                t.Static << l.WideText;
        if (auto* l = dynamic_cast<const TLight*>(o.get()))
            for (int i = 0; i < l->TotalState; ++i)
                t.Lamp << l->StateText(i);
        if (auto* m = dynamic_cast<const TMsgTxt*>(o.get()))
            for (int i = 0; i < m->TotalState; ++i)
                t.Message << m->StateText(i);
    }
    return t;
}
}

// A project of an older version with a hundred pages or more opens only its first page and
// recompiles nothing; saved in the current version, every page is stored in the current
// form first, so the texts come back as they were.
TEST_F(ProjectFile, OldPagesAreMadeCurrentBeforeTheFileSaysSo)
{
    std::vector<QByteArray> pages(101);
    pages[0] = PageBlocks::Clock(2, 2);
    pages[1] = NarrowStTxt({"Old text", "Line 2"}) + CaseRecord("light-narrow") + CaseRecord("msg-forms");
    Put(P("Old.kve"), OldFile(107, 0, pages));
    Open(P("Old.kve"));
    ASSERT_EQ(V->PgFormList.size(), 1);
    ASSERT_FALSE(V->PagesCurrent);
    const TPageTexts before = TextsOf(V->PgDataList[1]->PgData);
    EXPECT_EQ(before.Static, (QStringList{"Old text", "Line 2"}));
    EXPECT_EQ(before.Lamp, (QStringList{"OFF", "ON"}));
    EXPECT_EQ(before.Message, (QStringList{"AB", "CD"}));

    SaveAs(P("New"));
    EXPECT_TRUE(V->PagesCurrent);
    V->ClearPrj();
    Open(P("New.kve"));
    EXPECT_EQ(V->PrjVersion, TPrjFile::CurVersion);
    const TPageTexts after = TextsOf(V->PgDataList[1]->PgData);
    EXPECT_EQ(after.Static, before.Static);
    EXPECT_EQ(after.Lamp, before.Lamp);
    EXPECT_EQ(after.Message, before.Message);
}

// Pages holding the older numeric kinds open with the current ones in their windows; the
// panel's copy takes its model's kinds, and a copy saved again reopens the same.
TEST_F(ProjectFile, OlderNumericKindsOpenCurrentAndGoToThePanelByModel)
{
    TPrntmp maker;
    const auto input = maker.CreateObj(23);
    QByteArray input20;
    ASSERT_GT(TObjRecWriters::Write(maker, *input, input20), 0);
    input20[1] = 20;
    const QByteArray display2 = PageBlocks::Num2(10, 30);
    const QByteArray page = PageBlocks::Clock(2, 2) + display2 + input20;
    Put(P("Kinds.kve"), OldFile(150, 0, {page}));
    Open(P("Kinds.kve"));

    QByteArray current = page;
    TVhm::NumericKinds(current, true);
    EXPECT_EQ(V->PgDataList[0]->PgData, current);
    ASSERT_EQ(V->PgFormList.size(), 1);
    auto kinds = [](const TPageData& p) {
        std::vector<int> k;
        for (const auto& o : *p.ObjList)
            k.push_back(o->ObjType);
        return k;
    };
    THmPage* window = V->PgFormList[0];
    ASSERT_TRUE(window->ObjList);
    EXPECT_EQ(kinds(*window), (std::vector<int>{16, 22, 23}));

    // Model 0 panels take the older kinds, laid out as the current records are (a display
    // without link carries no product index).
    ASSERT_TRUE(V->BuildImage());
    ASSERT_TRUE(V->WriteImagePages());
    QByteArray older = current;
    TVhm::NumericKinds(older, false);
    EXPECT_EQ(older.size(), page.size() - 1);
    EXPECT_EQ(V->ImageBuf.mid(V->SysBlockLen, older.size()), older);
    EXPECT_EQ(V->PgDataList[0]->PgData, current);

    SaveAs(P("Again"));
    FreshMain();
    Open(P("Again.kve"));
    EXPECT_EQ(V->PgDataList[0]->PgData, current);
    ASSERT_EQ(V->PgFormList.size(), 1);
    EXPECT_EQ(kinds(*V->PgFormList[0]), (std::vector<int>{16, 22, 23}));
}

// The older numeric records of a page opened in its window and saved are the records that
// fresh displays and inputs of the current form write, whether the page was edited or not:
// an unlinked older display loses its product index, a linked one keeps it last.
TEST_F(ProjectFile, OlderNumericRecordsSaveAsFreshCurrentOnes)
{
    TPrntmp maker;
    auto fresh = [&maker](int type, quint8 link) {
        const auto o = maker.CreateObj(type);
        if (auto* d = dynamic_cast<TKivValBase*>(o.get())) {
            d->RdAddr = 0x200;
            d->ValType = 1;
            d->IntNum = 6;
            d->DecNum = 1;
            d->DriveLink = link;
            d->QKProd = link == 1 ? 9 : 0;
        }
        if (auto* i = dynamic_cast<TKivGetValBase*>(o.get())) {
            i->WrAddr = 0x210;
            i->FunKey = 3;
            i->MaxVal = 999;
        }
        QByteArray rec;
        EXPECT_GT(TObjRecWriters::Write(maker, *o, rec), 0);
        return rec;
    };
    auto older = [](QByteArray rec, int type) {
        rec[1] = char(type);
        return rec;
    };
    const QByteArray display = fresh(22, 0), linked = fresh(22, 1), input = fresh(23, 0);
    ASSERT_EQ(display.size(), 31);
    ASSERT_EQ(linked.size(), 32);
    ASSERT_EQ(input.size(), 63);
    // The older display ends with the product index whether it is linked or not.
    const QByteArray display2 = WithLength(older(display, 2) + QByteArray(1, 9), 32);
    const QByteArray page = PageBlocks::Clock(2, 2) + display2 + older(linked, 2) + older(input, 20);
    const QByteArray current = PageBlocks::Clock(2, 2) + display + linked + input;
    Put(P("Older.kve"), OldFile(150, 0, {page}));

    for (bool edited : {false, true}) {
        FreshMain();
        Open(P("Older.kve"));
        ASSERT_TRUE(HmPage && HmPage->ObjList);
        ASSERT_EQ(HmPage->ObjList->size(), 4u);
        if (edited) {
            V->MarkModified();
            ASSERT_GE(HmPage->CompilePage(), 0);
        }
        SaveAs(P("Saved"));
        FreshMain();
        Open(P("Saved.kve"));
        EXPECT_EQ(V->PgDataList[0]->PgData.toHex(' '), current.toHex(' ')) << edited;
    }
}
