// The editor's Save, Save As, auto-save, Close, Exit and settings writes against a disk
// that fails: a seam that fails a chosen write, flush or sync with ENOSPC, a small full
// tmpfs where the test may mount one, and a child process killed at each step of a save.
#include "appui/ShowMsg.h"
#include "platform/IniFile.h"
#include "platform/TFileLock.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "shell/TKveIni.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
using TStep = TSafeFile::TStep;
using TFiles = std::map<QString, QByteArray>;

const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

using TestFiles::Bytes;
using TestFiles::Put;

// Every file of a folder with its bytes.
TFiles Files(const QString& dir)
{
    TFiles out;
    for (const QString& f : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!TestFiles::IsLockFile(f))
            out[f] = Bytes(QDir(dir).filePath(f));
    return out;
}

QString Names(const TFiles& files)
{
    QStringList n;
    for (const auto& [name, bytes] : files)
        n << name + QStringLiteral(":%1").arg(bytes.size());
    return n.join(u' ');
}

// A point where a write of the set fails: the file (its name after the project name),
// the step and, for a write, the bytes that reach the file first.
struct TPoint {
    const char* Ext;
    TStep Step;
    qint64 Byte;
};

std::string PointName(const TPoint& p)
{
    static const char* const steps[] = {"write", "flush", "sync", "rename", "remove", "syncfolder"};
    return std::string(p.Ext) + " " + steps[int(p.Step)] + " at " + std::to_string(p.Byte);
}

// Before, inside and after each file of the set, and the journal that ties them.
const TPoint Points[] = {
    {".rcp", TStep::Write, 0},     {".rcp", TStep::Write, 520},  {".rcp", TStep::Flush, 0},
    {".rcp", TStep::Sync, 0},      {".Til", TStep::Write, 0},    {".Til", TStep::Write, 9},
    {".Til", TStep::Sync, 0},      {".kve.Sta", TStep::Write, 0}, {".kve.Sta", TStep::Write, 513},
    {".kve.Sta", TStep::Sync, 0},  {".kve", TStep::Write, 0},    {".kve", TStep::Write, 512},
    {".kve", TStep::Write, 900},   {".kve", TStep::Flush, 0},    {".kve", TStep::Sync, 0},
    {".kve.Jnl", TStep::Write, 0}, {".kve.Jnl", TStep::Write, 30}, {".kve.Jnl", TStep::Sync, 0},
    {".kve.Jnl", TStep::Rename, 0}, {".Til", TStep::Rename, 0},   {".kve", TStep::Rename, 0},
};

// A failure once the journal is in place: every file is whole on disk.
bool AfterJournal(const TPoint& p)
{
    return p.Step == TStep::Rename && std::string(p.Ext) != ".kve.Jnl";
}

class SaveFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return Answers.isEmpty() ? QMessageBox::No : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen.isEmpty() ? QString() : Chosen.takeFirst(); });
        Folder = Tmp.path();
    }
    void TearDown() override
    {
        TSafeFile::SetFailHook(nullptr);
        V.reset();
        UiSeams::ResetHooks();
        if (Mounted)
            ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
    }

    QString P(const QString& name) const { return QDir(Folder).filePath(name); }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }

    void PutDemo(const QString& name = QStringLiteral("Demo"))
    {
        for (const char* ext : DemoExts)
            Put(P(name + QLatin1String(ext)), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
    }
    void NewEditor(bool autoSave = false)
    {
        V.reset();
        V = ShownEditor(autoSave ? 5 : 0);
    }
    void Open(const QString& name = QStringLiteral("Demo.kve"))
    {
        Chosen = {P(name)};
        V->TbOpenClick(nullptr);
        ASSERT_FALSE(V->PgDataList.empty()) << Boxes.join(u'\n').toStdString();
    }
    // An edit that changes every file of the set but the start-up screen.
    void Edit()
    {
        V->PgDataList[0]->Title += QStringLiteral(" changed");
        V->Prj.RcpData[0] ^= 0x5A5A;
        V->Prj.PanelSet.Contrast = quint8(V->Prj.PanelSet.Contrast ^ 3);
        V->MarkModified();
    }
    void FailAt(const QString& name, const TPoint& p)
    {
        // The journal carries the mark of the editor that writes it.
        QString file = name + QLatin1String(p.Ext);
        if (file.endsWith(QLatin1String(".Jnl")))
            file += QLatin1Char('~') + TProcessId::SelfTag();
        TSafeFile::SetFailHook(TSafeFile::FailAt(file, p.Step, p.Byte));
    }
    // The failure was told with its cause, and nothing was said to be saved.
    void ExpectToldDiskFull(const std::string& at) const
    {
        EXPECT_TRUE(Said(451)) << at << ": " << Boxes.join(u'\n').toStdString();
        EXPECT_TRUE(Said(880)) << at << ": " << Boxes.join(u'\n').toStdString();
        EXPECT_FALSE(Said(28)) << at;
    }

    QTemporaryDir Tmp;
    QString Folder;
    bool Mounted = false;
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Chosen;
    QList<QMessageBox::StandardButton> Answers;
};

TEST_F(SaveFaults, SaveKeepsTheOldSetAtEveryFailurePoint)
{
    for (const TPoint& p : Points) {
        PutDemo();
        const TFiles before = Files(Folder);
        NewEditor();
        Open();
        const QString caption = V->windowTitle();
        Edit();
        Boxes.clear();
        FailAt(QStringLiteral("Demo"), p);
        V->TbSaveClick(nullptr);
        TSafeFile::SetFailHook(nullptr);
        const std::string at = PointName(p);
        ExpectToldDiskFull(at);
        EXPECT_TRUE(V->Modified) << at;
        EXPECT_EQ(V->windowTitle(), caption) << at;
        if (AfterJournal(p)) {
            // Every file was whole on disk: the renames the failure stopped are completed
            // at the next open, which shows the new project.
            NewEditor();
            Open();
            EXPECT_TRUE(V->PgDataList[0]->Title.endsWith(QStringLiteral(" changed"))) << at;
        } else {
            EXPECT_EQ(Names(Files(Folder)), Names(before)) << at;
            EXPECT_TRUE(Files(Folder) == before) << at;
        }
        // The same save without the fault writes the set whole and leaves nothing else.
        Boxes.clear();
        Edit();
        V->TbSaveClick(nullptr);
        EXPECT_TRUE(Said(28)) << at;
        EXPECT_EQ(Files(Folder).size(), 4u) << at << ": " << Names(Files(Folder)).toStdString();
        V.reset();
    }
}

TEST_F(SaveFaults, SaveAsThatFailsKeepsTheNameAndWritesNothing)
{
    for (const TPoint& p : Points) {
        if (AfterJournal(p))
            continue;  // a set whose every file is whole goes forward; shown with Save
        PutDemo();
        const TFiles before = Files(Folder);
        NewEditor();
        Open();
        const QString caption = V->windowTitle();
        Edit();
        Boxes.clear();
        FailAt(QStringLiteral("New"), p);
        Chosen = {P(QStringLiteral("New.kve"))};
        V->MmSaveAsClick(nullptr);
        TSafeFile::SetFailHook(nullptr);
        const std::string at = PointName(p);
        ExpectToldDiskFull(at);
        EXPECT_TRUE(V->Modified) << at;
        EXPECT_EQ(V->windowTitle(), caption) << at;
        EXPECT_EQ(V->PrjName, QStringLiteral("Demo")) << at;
        EXPECT_TRUE(Files(Folder) == before) << at << ": " << Names(Files(Folder)).toStdString();
        // Save goes on to the project's own files.
        Boxes.clear();
        V->TbSaveClick(nullptr);
        EXPECT_TRUE(Said(28)) << at;
        EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("New.kve")))) << at;
        EXPECT_NE(Bytes(P(QStringLiteral("Demo.Til"))), before.at(QStringLiteral("Demo.Til"))) << at;
        V.reset();
    }
}

// The auto-save copy that cannot be written is told once and never carried over the
// project, whether the project was changed or not.
TEST_F(SaveFaults, AutoSaveCopyThatFailsNeverReplacesTheProject)
{
    for (const TPoint& p : Points) {
        if (AfterJournal(p))
            continue;
        for (const bool edited : {false, true}) {
            PutDemo();
            const TFiles before = Files(Folder);
            NewEditor(true);
            Boxes.clear();
            FailAt(QStringLiteral("~Demo"), p);
            Open();
            const std::string at = PointName(p) + (edited ? " edited" : "");
            ExpectToldDiskFull(at);
            EXPECT_TRUE(Said(887)) << at;
            EXPECT_TRUE(Files(Folder) == before) << at << ": " << Names(Files(Folder)).toStdString();
            if (edited)
                Edit();
            // Once: the timer's next copy fails without a word.
            const qsizetype told = Boxes.size();
            V->AutoSaveTimerProc();
            EXPECT_EQ(Boxes.size(), told) << at;
            TSafeFile::SetFailHook(nullptr);
            Answers = {QMessageBox::No};
            V->MmClosePrjClick(nullptr);
            EXPECT_TRUE(Files(Folder) == before) << at << ": " << Names(Files(Folder)).toStdString();
            V.reset();
        }
    }
}

// A whole copy of an earlier run that the user did not take, with a copy of now that
// cannot be written: closing the unchanged project leaves its files as they are.
TEST_F(SaveFaults, AStaleAutoSaveCopyIsNotCarriedOver)
{
    PutDemo();
    NewEditor();
    Open();
    Edit();
    V->WriteBackups();
    V.reset();
    PutDemo();
    const TFiles before = Files(Folder);
    NewEditor(true);
    Answers = {QMessageBox::No};  // the copy offered is not taken
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("~Demo.kve"), TStep::Sync));
    Open();
    TSafeFile::SetFailHook(nullptr);
    V->MmClosePrjClick(nullptr);
    for (const char* ext : DemoExts)
        EXPECT_EQ(Bytes(P(QStringLiteral("Demo") + QLatin1String(ext))), before.at(QStringLiteral("Demo") + QLatin1String(ext))) << ext;
    // Declined is not thrown away: the copy is kept aside to be offered again.
    EXPECT_EQ(Bytes(P(QStringLiteral("~Demo.kve~1"))), before.at(QStringLiteral("~Demo.kve")));
}

// An auto-save copy cut short is not offered, and the project opens from its own files.
TEST_F(SaveFaults, ACutAutoSaveCopyIsNotOffered)
{
    PutDemo();
    const QByteArray kve = Bytes(P(QStringLiteral("Demo.kve")));
    Put(P(QStringLiteral("~Demo.kve")), kve.left(kve.size() - 7));
    for (const char* ext : {".Til", ".rcp"})
        Put(P(QStringLiteral("~Demo") + QLatin1String(ext)), {});
    NewEditor();
    Open();
    EXPECT_FALSE(Said(121)) << Boxes.join(u'\n').toStdString();
    EXPECT_FALSE(V->Modified);
}

// Close with the save question answered Yes: a save that fails keeps the project open.
TEST_F(SaveFaults, CloseWhoseSaveFailsStaysOpen)
{
    PutDemo();
    const TFiles before = Files(Folder);
    NewEditor();
    Open();
    Edit();
    Answers = {QMessageBox::Yes};
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("Demo.Til"), TStep::Write, 4));
    V->MmClosePrjClick(nullptr);
    TSafeFile::SetFailHook(nullptr);
    ExpectToldDiskFull("close");
    EXPECT_FALSE(V->PgDataList.empty());
    EXPECT_TRUE(V->Modified);
    EXPECT_TRUE(Files(Folder) == before);
}

// Exit writes the settings: each file that fails keeps its last whole version.
TEST_F(SaveFaults, ExitKeepsTheLastWholeSettings)
{
    const QString kveIni = TKveIni::WritePath();
    const QString locIni = QFileInfo(kveIni).absolutePath() + QStringLiteral("/Loc.ini");
    for (const TPoint& p : {TPoint{"Kve.ini", TStep::Write, 0}, TPoint{"Kve.ini", TStep::Write, 40},
                            TPoint{"Kve.ini", TStep::Sync, 0}, TPoint{"Loc.ini", TStep::Write, 20},
                            TPoint{"Loc.ini", TStep::Sync, 0}}) {
        NewEditor();
        V->RecentFiles = QStringList{QStringLiteral("/data/Plant.kve")};
        V->LangIndex = 2;
        V->AutoSave = true;
        V->close();
        const QByteArray kve = Bytes(kveIni), loc = Bytes(locIni);
        ASSERT_FALSE(kve.isEmpty());
        NewEditor();
        V->RecentFiles = QStringList{QStringLiteral("/data/Other.kve"), QStringLiteral("/data/Plant.kve")};
        V->EditToolBar->setVisible(false);
        TSafeFile::SetFailHook(TSafeFile::FailAt(QLatin1String(p.Ext), p.Step, p.Byte));
        V->close();
        TSafeFile::SetFailHook(nullptr);
        const bool kveFails = std::string(p.Ext) == "Kve.ini";
        if (kveFails) {
            EXPECT_EQ(Bytes(kveIni), kve) << PointName(p);
        } else {
            EXPECT_TRUE(Bytes(kveIni).contains("Other.kve")) << PointName(p);
        }
        EXPECT_EQ(Bytes(locIni), loc) << PointName(p);
        EXPECT_EQ(QDir(QFileInfo(kveIni).absolutePath()).entryList({QStringLiteral("*.ini.*")}, QDir::Files), QStringList())
            << PointName(p);
    }
    // An ini file of the settings kind the same way.
    const QString edt = QFileInfo(kveIni).absolutePath() + QStringLiteral("/KivEdt110.ini");
    Put(edt, "[UserLevel]\r\nDefaultPassword=123456\r\n");
    IniFile ini(edt);
    ini.WriteString(QStringLiteral("UserLevel"), QStringLiteral("DefaultPassword"), QStringLiteral("654321"));
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("KivEdt110.ini"), TStep::Write, 5));
    EXPECT_FALSE(ini.UpdateFile());
    TSafeFile::SetFailHook(nullptr);
    EXPECT_EQ(Bytes(edt), "[UserLevel]\r\nDefaultPassword=123456\r\n");
}

// A file system that is really full: a 2 MB tmpfs with one free page, where the test
// may mount one (as root).
TEST_F(SaveFaults, AFullDiskKeepsEveryFileAndSaysSo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a tmpfs needs root";
    if (::mount("tmpfs", QFile::encodeName(Folder).constData(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "tmpfs cannot be mounted here";
    Mounted = true;
    PutDemo();
    struct statvfs st {};
    ASSERT_EQ(::statvfs(QFile::encodeName(Folder).constData(), &st), 0);
    const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
    // Room for the editor's lock file and a block more.
    Put(P(QStringLiteral("filler")), QByteArray(free - 8192, 'f'));
    const TFiles before = Files(Folder);

    NewEditor();
    Open();
    const QString caption = V->windowTitle();
    Edit();
    Boxes.clear();
    V->TbSaveClick(nullptr);
    ExpectToldDiskFull("save");
    EXPECT_TRUE(V->Modified);
    EXPECT_TRUE(Files(Folder) == before) << Names(Files(Folder)).toStdString();

    Boxes.clear();
    Chosen = {P(QStringLiteral("New.kve"))};
    V->MmSaveAsClick(nullptr);
    ExpectToldDiskFull("save as");
    EXPECT_EQ(V->windowTitle(), caption);
    EXPECT_TRUE(Files(Folder) == before) << Names(Files(Folder)).toStdString();
    Answers = {QMessageBox::No};
    V->MmClosePrjClick(nullptr);

    // Auto-save on: the copies cannot be written, closing carries nothing over.
    NewEditor(true);
    Boxes.clear();
    Open();
    ExpectToldDiskFull("auto-save");
    EXPECT_TRUE(Said(887));
    V->MmClosePrjClick(nullptr);
    V->close();
    EXPECT_TRUE(Files(Folder) == before) << Names(Files(Folder)).toStdString();
}

// ---- A save killed at each of its steps ----------------------------------------------

constexpr char KillDirVar[] = "KIV_SAVEFAULTS_DIR";
constexpr char KillStepVar[] = "KIV_SAVEFAULTS_KILL";
constexpr int OldPages = 17, NewPages = 18;

// The pages, titles and recipe of a project whose every page title names its set.
void MakeSet(TVhm& v, const QString& tag, int pages, quint16 recipe)
{
    const QByteArray page = v.PgDataList[0]->PgData;
    v.PgDataList.clear();
    for (int i = 0; i < pages; ++i) {
        auto p = std::make_unique<PgDataStr>();
        p->PgData = page;
        p->Title = tag + QString::number(i);
        v.PgDataList.push_back(std::move(p));
    }
    for (int i = 0; i < 8; ++i)
        v.Prj.RcpData[size_t(i)] = recipe;
    v.MarkModified();
}

// Run only as the child of the test below: saves the new set over the old one and is
// killed at the chosen step.
TEST_F(SaveFaults, KilledChildSaves)
{
    const QString dir = qEnvironmentVariable(KillDirVar);
    if (dir.isEmpty())
        GTEST_SKIP() << "the child of KilledSaveLeavesTheOldOrTheNewProject";
    Folder = dir;
    const int killAt = qEnvironmentVariableIntValue(KillStepVar);
    NewEditor();
    Open(QStringLiteral("Big.kve"));
    MakeSet(*V, QStringLiteral("New "), NewPages, 0x2222);
    int steps = 0;
    TSafeFile::SetFailHook([&](const QString&, TStep step, qint64, qint64*) {
        if (step != TStep::Write && ++steps == killAt)
            ::raise(SIGKILL);
        return 0;
    });
    V->TbSaveClick(nullptr);
    TSafeFile::SetFailHook(nullptr);
    EXPECT_TRUE(Said(28));
}

TEST_F(SaveFaults, KilledSaveLeavesTheOldOrTheNewProject)
{
    PutDemo();
    NewEditor();
    Open();
    MakeSet(*V, QStringLiteral("Old "), OldPages, 0x1111);
    Chosen = {P(QStringLiteral("Big.kve"))};
    V->MmSaveAsClick(nullptr);
    V.reset();
    for (const char* ext : DemoExts)
        QFile::remove(P(QStringLiteral("Demo") + QLatin1String(ext)));
    const TFiles old = Files(Folder);
    ASSERT_EQ(old.size(), 4u) << Names(old).toStdString();
    QTemporaryDir childTmp;

    bool finished = false;
    int killed = 0;
    for (int step = 1; step < 60 && !finished; ++step) {
        for (const auto& [name, bytes] : old)
            Put(P(name), bytes);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(KillDirVar), Folder);
        env.insert(QLatin1String(KillStepVar), QString::number(step));
        env.insert(QStringLiteral("TMPDIR"), childTmp.path());
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SaveFaults.KilledChildSaves")});
        ASSERT_TRUE(child.waitForFinished(120000));
        if (child.exitStatus() == QProcess::NormalExit) {
            ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
            finished = true;
        } else {
            ++killed;
        }
        // The next open shows one project whole.
        Boxes.clear();
        NewEditor();
        Open(QStringLiteral("Big.kve"));
        const int n = int(V->PgDataList.size());
        const QString tag = n == NewPages ? QStringLiteral("New ") : QStringLiteral("Old ");
        ASSERT_TRUE(n == OldPages || n == NewPages) << "step " << step << ": " << n;
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(V->PgDataList[size_t(i)]->Title, tag + QString::number(i)) << "step " << step;
        EXPECT_EQ(V->Prj.RcpData[0], n == NewPages ? 0x2222 : 0x1111) << "step " << step;
        EXPECT_EQ(V->StartPgData->PgData.isEmpty(), false) << "step " << step;
        if (finished) {
            EXPECT_EQ(n, NewPages);
        }
        // The next save leaves nothing of the killed one behind.
        V->MarkModified();
        V->TbSaveClick(nullptr);
        EXPECT_EQ(Names(Files(Folder)), QStringLiteral("Big.Til:%1 Big.kve:%2 Big.kve.Sta:%3 Big.rcp:%4")
                                            .arg(Bytes(P(QStringLiteral("Big.Til"))).size())
                                            .arg(Bytes(P(QStringLiteral("Big.kve"))).size())
                                            .arg(Bytes(P(QStringLiteral("Big.kve.Sta"))).size())
                                            .arg(Bytes(P(QStringLiteral("Big.rcp"))).size()))
            << "step " << step;
        V.reset();
    }
    EXPECT_TRUE(finished);
    EXPECT_GT(killed, 8);
}
}
