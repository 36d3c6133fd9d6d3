// Saved work on every path through the editor's own commands: another program changing any
// file of the set before Save or an auto-save Close, recovery of the auto-save copy after a
// kill, projects and settings behind symbolic links, a read-only project file, Save As over
// a project with more side files, ".kve" in another case, and the longest legal name.
#include "appui/ShowMsg.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "shell/TKveIni.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/pages/PageFixture.h"
#include "support/shell/ShownEditor.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using TFiles = std::map<QString, QByteArray>;
using TestFiles::Bytes;
using TestFiles::Put;

const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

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
        n << name;
    return n.join(u' ');
}

// Another program's save: a new file renamed over the old one, or the file removed.
void OtherProgramWrites(const QString& path, const QByteArray& bytes)
{
    Put(path + QStringLiteral(".other"), bytes);
    ASSERT_EQ(::rename(QFile::encodeName(path + QStringLiteral(".other")).constData(), QFile::encodeName(path).constData()), 0);
}

class SaveFaultsEveryPath : public ::testing::Test {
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
    }

    QString P(const QString& name) const { return QDir(Folder).filePath(name); }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgText(n)); }
    std::string Told() const { return Boxes.join(u'\n').toStdString(); }

    void PutDemo(const QString& name = QStringLiteral("Demo"), const QString& kveExt = QStringLiteral(".kve"))
    {
        const QString stem = P(name);
        Put(stem + kveExt, Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.kve")));
        Put(stem + QStringLiteral(".Til"), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.Til")));
        Put(stem + kveExt + QStringLiteral(".Sta"), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.kve.Sta")));
        Put(stem + QStringLiteral(".rcp"), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.rcp")));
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
        ASSERT_FALSE(V->PgDataList.empty()) << Told();
    }
    // An edit of every file of the set.
    void Edit(const QString& title = QStringLiteral("Edited"))
    {
        V->PgDataList[0]->Title = title;
        V->Prj.RcpData[0] ^= 0x5A5A;
        V->StartPgData->PgData = PageBlocks::Clock(4, 4);
        V->Prj.PanelSet.Contrast = quint8(V->Prj.PanelSet.Contrast ^ 3);
        V->MarkModified();
    }
    bool Edited(const QString& title = QStringLiteral("Edited")) const
    {
        return V->PgDataList[0]->Title == title && V->StartPgData->PgData == PageBlocks::Clock(4, 4);
    }

    QTemporaryDir Tmp;
    QString Folder;
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Chosen;
    QList<QMessageBox::StandardButton> Answers;
};

// ---- Another program changed one file of the set --------------------------------------------

enum class TOther { Changes, Removes, Adds, RewritesSame };

struct TOtherCase {
    const char* Ext;
    TOther What;
};

std::string CaseName(const TOtherCase& c)
{
    static const char* const what[] = {"changes", "removes", "adds", "rewrites"};
    std::string ext = c.Ext + 1;
    std::replace(ext.begin(), ext.end(), '.', '_');
    return std::string(what[int(c.What)]) + "_" + ext;
}

class SaveFaultsEveryPathOther : public SaveFaultsEveryPath, public ::testing::WithParamInterface<TOtherCase> {
protected:
    // The project as opened: a file another program will add is not there yet.
    void PutProject()
    {
        PutDemo();
        if (GetParam().What == TOther::Adds)
            QFile::remove(P(QStringLiteral("Demo") + QLatin1String(GetParam().Ext)));
    }
    // What the other program leaves in the file; empty when it removed it.
    QByteArray ActOnFile()
    {
        const QString file = P(QStringLiteral("Demo") + QLatin1String(GetParam().Ext));
        QByteArray bytes = Bytes(file);
        switch (GetParam().What) {
        case TOther::Changes:
            bytes[bytes.size() - 2] = char(bytes[bytes.size() - 2] ^ 0x21);
            break;
        case TOther::Removes:
            EXPECT_TRUE(QFile::remove(file));
            return {};
        case TOther::Adds:
            bytes = Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(GetParam().Ext));
            break;
        case TOther::RewritesSame:
            break;
        }
        OtherProgramWrites(file, bytes);
        return bytes;
    }
    bool Changed() const { return GetParam().What != TOther::RewritesSame; }
    QString File() const { return P(QStringLiteral("Demo") + QLatin1String(GetParam().Ext)); }
};

TEST_P(SaveFaultsEveryPathOther, SaveAsksAndCancelKeepsTheirFile)
{
    PutProject();
    NewEditor();
    Open();
    Edit();
    const QByteArray theirs = ActOnFile();
    const TFiles before = Files(Folder);
    Boxes.clear();
    Answers = {QMessageBox::Cancel};
    V->TbSaveClick(nullptr);
    EXPECT_EQ(Said(525), Changed()) << Told();
    if (!Changed()) {
        EXPECT_TRUE(Said(28)) << Told();
        EXPECT_TRUE(Bytes(P("Demo.Til")).contains("Edited"));
        return;
    }
    // The question names the file that changed; Cancel writes nothing at all.
    EXPECT_TRUE(Boxes.value(0).startsWith(QDir::toNativeSeparators(File()))) << Told();
    EXPECT_FALSE(Said(28));
    EXPECT_TRUE(V->Modified);
    EXPECT_TRUE(Files(Folder) == before) << Names(Files(Folder)).toStdString();
    EXPECT_EQ(QFileInfo::exists(File()), !theirs.isEmpty());

    // Yes replaces it; written by this editor, the set asks nothing next time.
    Boxes.clear();
    Answers = {QMessageBox::Yes};
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(525) && Said(28)) << Told();
    Boxes.clear();
    V->MarkModified();
    V->TbSaveClick(nullptr);
    EXPECT_FALSE(Said(525)) << Told();
}

TEST_P(SaveFaultsEveryPathOther, AutoSaveCloseCarriesNothingOverTheirFile)
{
    for (const bool edited : {false, true}) {
        PutProject();
        NewEditor(true);
        Open();
        ASSERT_TRUE(QFileInfo::exists(P("~Demo.kve")));
        if (edited) {
            Edit();
            V->AutoSaveTimerProc();  // the copy of the edit is on disk
            ASSERT_FALSE(V->Modified);
        }
        const QByteArray theirs = ActOnFile();
        const TFiles before = Files(Folder);
        Boxes.clear();
        Answers = {QMessageBox::No};
        V->MmClosePrjClick(nullptr);
        const std::string at = CaseName(GetParam()) + (edited ? " edited" : "");
        EXPECT_TRUE(V->PgDataList.empty()) << at;
        EXPECT_EQ(QFileInfo::exists(File()), !theirs.isEmpty()) << at;
        if (Changed()) {
            EXPECT_EQ(Bytes(File()), theirs) << at;
            // Nothing of the copy is carried over; work only it held is asked about.
            EXPECT_EQ(Said(31), edited) << at << Told();
            for (const auto& [name, bytes] : before) {
                if (!name.startsWith(u'~')) {
                    EXPECT_EQ(Bytes(P(name)), bytes) << at << " " << name.toStdString();
                }
            }
        } else {
            EXPECT_FALSE(Said(31)) << at << Told();
            EXPECT_EQ(Bytes(P("Demo.Til")).contains("Edited"), edited) << at;
        }
        EXPECT_TRUE(QDir(Folder).entryList({QStringLiteral("~*")}, QDir::Files).isEmpty()) << at;
        V.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, SaveFaultsEveryPathOther, ::testing::Values(
    TOtherCase{".kve", TOther::Changes}, TOtherCase{".Til", TOther::Changes},
    TOtherCase{".kve.Sta", TOther::Changes}, TOtherCase{".rcp", TOther::Changes},
    TOtherCase{".kve.Sta", TOther::Removes}, TOtherCase{".rcp", TOther::Removes},
    TOtherCase{".rcp", TOther::Adds}, TOtherCase{".kve.Sta", TOther::Adds},
    TOtherCase{".Til", TOther::RewritesSame}, TOtherCase{".kve", TOther::RewritesSame}),
    [](const auto& info) { return CaseName(info.param); });

// Two editors on one project: B renames a page and saves (only the titles change), then A.
TEST_F(SaveFaultsEveryPath, TwoEditorsSecondSaveAsks)
{
    PutDemo();
    NewEditor();
    Open();
    V->MarkModified();
    V->TbSaveClick(nullptr);  // the project as this editor writes it
    NewEditor();
    Open();
    std::unique_ptr<TVhm> a = std::move(V);
    NewEditor();
    Open();
    const QByteArray kve = Bytes(P("Demo.kve"));
    V->PgDataList[1]->Title = QStringLiteral("Renamed by B");
    V->MarkModified();
    V->TbSaveClick(nullptr);
    ASSERT_TRUE(Said(28));
    // Only the titles changed, and the project file's record of the title file it names.
    const QByteArray kveNow = Bytes(P("Demo.kve"));
    EXPECT_EQ(kveNow.mid(TPrjFile::HeaderSize), kve.mid(TPrjFile::HeaderSize));
    EXPECT_TRUE(TPrjFile::DecodeHeader(kveNow)->Titles->Names(Bytes(P("Demo.Til"))));
    V.reset();
    V = std::move(a);
    V->PgDataList[2]->Title = QStringLiteral("Renamed by A");
    V->MarkModified();
    Boxes.clear();
    Answers = {QMessageBox::Cancel};
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(525)) << Told();
    EXPECT_TRUE(Boxes.value(0).startsWith(QDir::toNativeSeparators(P("Demo.kve")))) << Told();
    EXPECT_TRUE(Bytes(P("Demo.Til")).contains("Renamed by B"));
}

// ---- Recovery after a kill ------------------------------------------------------------------

constexpr char KillDirVar[] = "KIV_EVERYPATH_DIR";

// Run only as the child of the test below: edits titles, recipe and start-up screen, lets
// auto-save write its copy and dies.
TEST_F(SaveFaultsEveryPath, KilledChildAfterAutoSave)
{
    const QString dir = qEnvironmentVariable(KillDirVar);
    if (dir.isEmpty())
        GTEST_SKIP() << "the child of RecoveryAfterAKillGivesEverythingBack";
    Folder = dir;
    NewEditor(true);
    Open();
    Edit(QStringLiteral("Recovered"));
    V->AutoSaveTimerProc();
    ::raise(SIGKILL);
}

TEST_F(SaveFaultsEveryPath, RecoveryAfterAKillGivesEverythingBack)
{
    PutDemo();
    const TFiles demo = Files(Folder);
    auto killedEditor = [&] {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(KillDirVar), Folder);
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SaveFaultsEveryPath.KilledChildAfterAutoSave")});
        ASSERT_TRUE(child.waitForFinished(120000));
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        for (const char* ext : DemoExts)
            ASSERT_TRUE(QFileInfo::exists(P(QStringLiteral("~Demo") + QLatin1String(ext)))) << ext;
    };
    killedEditor();
    const TFiles copies = Files(Folder);

    // Yes gives titles, recipe and start-up screen back; the copy stays as it was through
    // the open, the auto-save after it, a timer tick and a close the user cancels.
    NewEditor(true);
    Answers = {QMessageBox::Yes};
    Open();
    EXPECT_TRUE(Said(121)) << Told();
    EXPECT_TRUE(Edited(QStringLiteral("Recovered"))) << V->PgDataList[0]->Title.toStdString();
    EXPECT_TRUE(V->Modified);
    EXPECT_TRUE(Files(Folder) == copies) << Names(Files(Folder)).toStdString();
    V->AutoSaveTimerProc();
    EXPECT_TRUE(Files(Folder) == copies);
    Answers = {QMessageBox::Cancel};
    V->MmClosePrjClick(nullptr);
    ASSERT_FALSE(V->PgDataList.empty());
    EXPECT_TRUE(Files(Folder) == copies);
    // No to the save question gives the copy up.
    Boxes.clear();
    Answers = {QMessageBox::No};
    V->MmClosePrjClick(nullptr);
    EXPECT_TRUE(Said(31));
    EXPECT_TRUE(Files(Folder) == demo) << Names(Files(Folder)).toStdString();

    // Taken again and saved: the project's own files hold it, the copy is gone.
    killedEditor();
    NewEditor(true);
    Answers = {QMessageBox::Yes};
    Open();
    Boxes.clear();
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(28)) << Told();
    EXPECT_TRUE(QDir(Folder).entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
    V->MmClosePrjClick(nullptr);
    NewEditor();
    Open();
    EXPECT_FALSE(Said(121));
    EXPECT_TRUE(Edited(QStringLiteral("Recovered")));

    // An edit after the recovery is auto-saved with it; closing carries both over. (The
    // editor above has gone: while it had the project open, the killed one kept no copy.)
    V.reset();
    PutDemo();
    killedEditor();
    NewEditor(true);
    Answers = {QMessageBox::Yes};
    Open();
    V->PgDataList[1]->Title = QStringLiteral("Then this");
    V->MarkModified();
    V->AutoSaveTimerProc();
    EXPECT_TRUE(Bytes(P("~Demo.Til")).contains("Then this"));
    Boxes.clear();
    V->MmClosePrjClick(nullptr);
    EXPECT_FALSE(Said(31)) << Told();
    EXPECT_TRUE(Bytes(P("Demo.Til")).contains("Recovered") && Bytes(P("Demo.Til")).contains("Then this"));
}

// ---- Symbolic links -------------------------------------------------------------------------

TEST_F(SaveFaultsEveryPath, SavesThroughLinksWriteTheTargetsAndKeepTheLinks)
{
    ASSERT_TRUE(QDir(Folder).mkpath("real"));
    ASSERT_TRUE(QDir(Folder).mkpath("prj"));
    Folder = Tmp.path() + QStringLiteral("/real");
    PutDemo();
    Folder = Tmp.path() + QStringLiteral("/prj");
    for (const char* ext : DemoExts) {
        const QString name = QStringLiteral("Demo") + QLatin1String(ext);
        ASSERT_TRUE(QFile::link(QStringLiteral("../real/") + name, P(name)));
    }
    auto expectLinks = [&](const char* at) {
        for (const char* ext : DemoExts) {
            const QString name = QStringLiteral("Demo") + QLatin1String(ext);
            EXPECT_EQ(QFileInfo(P(name)).symLinkTarget(), QDir(Tmp.path()).filePath("real/" + name)) << at << " " << ext;
        }
        EXPECT_EQ(QDir(Tmp.path() + QStringLiteral("/real")).entryList(QDir::Files | QDir::Hidden).size(), 4) << at;
    };
    NewEditor();
    Open();
    Edit();
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(28)) << Told();
    expectLinks("save");
    EXPECT_TRUE(Bytes(Tmp.path() + QStringLiteral("/real/Demo.Til")).contains("Edited"));

    // An auto-save copy carried over at close goes through the links too.
    NewEditor(true);
    Open();
    Edit(QStringLiteral("Carried"));
    V->AutoSaveTimerProc();
    V->MmClosePrjClick(nullptr);
    expectLinks("close");
    EXPECT_TRUE(Bytes(Tmp.path() + QStringLiteral("/real/Demo.Til")).contains("Carried"));
    EXPECT_EQ(Names(Files(Folder)), QStringLiteral("Demo.Til Demo.kve Demo.kve.Sta Demo.rcp"));

    // The settings file behind a link.
    const QString ini = TKveIni::WritePath();
    const QString realIni = Tmp.path() + QStringLiteral("/real/Kve.ini");
    V->close();
    V.reset();
    Put(realIni, Bytes(ini));
    QFile::remove(ini);
    ASSERT_TRUE(QFile::link(realIni, ini));
    NewEditor();
    V->RecentFiles = QStringList{QStringLiteral("/data/Linked.kve")};
    V->close();
    EXPECT_EQ(QFileInfo(ini).symLinkTarget(), realIni);
    EXPECT_TRUE(Bytes(realIni).contains("Linked.kve"));
    V.reset();
    QFile::remove(ini);
}

// ---- A file this user may not write ---------------------------------------------------------

constexpr char AsUserVar[] = "KIV_EVERYPATH_AS_USER";

TEST_F(SaveFaultsEveryPath, AReadOnlyProjectFileIsRefusedNotReplaced)
{
    if (::geteuid() == 0) {
        // Root may write any file: the case runs again as an ordinary user.
        if (!qEnvironmentVariableIsEmpty(AsUserVar))
            GTEST_SKIP() << "still root under setpriv";
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty())
            GTEST_SKIP() << "runs as root and setpriv is missing: the user's case cannot be run";
        QTemporaryDir home;
        ASSERT_EQ(::chown(QFile::encodeName(home.path()).constData(), 65534, 65534), 0);
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"QT_QPA_PLATFORM", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX"})
            env.remove(QLatin1String(v));
        env.insert(QStringLiteral("TMPDIR"), home.path());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QLatin1String(AsUserVar), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(home.path());
        child.start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                              QCoreApplication::applicationFilePath(),
                              QStringLiteral("--gtest_filter=SaveFaultsEveryPath.AReadOnlyProjectFileIsRefusedNotReplaced")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput() + child.readAllStandardError());
        if (!out.contains(QStringLiteral("[ RUN      ]")))
            GTEST_SKIP() << "the test program cannot run as an ordinary user here: " << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] 1 test")) && child.exitCode() == 0) << out.toStdString();
        return;
    }
    for (const char* ext : {".kve", ".Til"}) {
        PutDemo();
        const QString file = P(QStringLiteral("Demo") + QLatin1String(ext));
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
        struct stat was {};
        ::stat(QFile::encodeName(file).constData(), &was);
        const TFiles before = Files(Folder);
        NewEditor();
        Open();
        Edit();
        Boxes.clear();
        V->TbSaveClick(nullptr);
        EXPECT_TRUE(Said(451) && Said(881)) << ext << Told();
        EXPECT_TRUE(Boxes.join(u'|').contains(QFileInfo(file).fileName())) << Told();
        EXPECT_FALSE(Said(28)) << ext;
        EXPECT_TRUE(V->Modified) << ext;
        EXPECT_TRUE(Files(Folder) == before) << ext << Names(Files(Folder)).toStdString();
        struct stat now {};
        ::stat(QFile::encodeName(file).constData(), &now);
        EXPECT_EQ(now.st_ino, was.st_ino) << ext;
        EXPECT_EQ(now.st_mode & 0777, 0444u) << ext;
        V.reset();
        ::chmod(QFile::encodeName(file).constData(), 0644);
    }
}

// ---- Save As over a project that has more side files -------------------------------------

TEST_F(SaveFaultsEveryPath, SaveAsOverAProjectRemovesTheSideFilesTheNewOneLacks)
{
    PutDemo();
    PutDemo(QStringLiteral("Small"));
    QFile::remove(P("Small.rcp"));
    QFile::remove(P("Small.kve.Sta"));
    const TFiles demo = Files(Folder);

    // A save that fails before the set is whole leaves the old project as it was.
    NewEditor();
    Open(QStringLiteral("Small.kve"));
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("Demo.kve"), TSafeFile::TStep::Write, 100));
    Chosen = {P("Demo.kve")};
    Answers = {QMessageBox::Yes};
    V->MmSaveAsClick(nullptr);
    TSafeFile::SetFailHook(nullptr);
    EXPECT_TRUE(Said(451)) << Told();
    EXPECT_TRUE(Files(Folder) == demo) << Names(Files(Folder)).toStdString();

    Boxes.clear();
    Chosen = {P("Demo.kve")};
    Answers = {QMessageBox::Yes};
    V->MmSaveAsClick(nullptr);
    EXPECT_TRUE(Said(77)) << Told();
    EXPECT_EQ(Names(Files(Folder)), QStringLiteral("Demo.Til Demo.kve Small.Til Small.kve"));
    NewEditor();
    Open();
    EXPECT_TRUE(V->StartPgData->PgData.isEmpty());
    EXPECT_EQ(V->Prj.RcpRec->RcpCount * V->Prj.RcpRec->WordsPerRcp, 0);
}

// ---- ".kve" in another case -----------------------------------------------------------------

TEST_F(SaveFaultsEveryPath, UpperCaseExtensionSavesTheFileItOpened)
{
    PutDemo(QStringLiteral("Plant"), QStringLiteral(".KVE"));
    NewEditor();
    Open(QStringLiteral("Plant.KVE"));
    EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("Main"));  // Plant.Til, by the stem
    EXPECT_EQ(V->windowTitle(), QStringLiteral("Plant - KivEditor"));
    Edit();
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(28)) << Told();
    EXPECT_EQ(Names(Files(Folder)), QStringLiteral("Plant.KVE Plant.KVE.Sta Plant.Til Plant.rcp"));
    EXPECT_TRUE(Bytes(P("Plant.Til")).contains("Edited"));
    NewEditor();
    Open(QStringLiteral("Plant.KVE"));
    EXPECT_TRUE(Edited());

    // Plant.kve beside it: the one spelt ".kve" has the stem's titles and recipe.
    const TFiles upper = Files(Folder);
    NewEditor();
    Open(QStringLiteral("Plant.KVE"));
    Chosen = {P("Plant.kve")};
    V->PgDataList[0]->Title = QStringLiteral("Lower");
    V->MarkModified();
    // The stem's titles and recipe are there, made by no editor of Plant.kve: asked first.
    Answers = {QMessageBox::Yes};
    V->MmSaveAsClick(nullptr);
    EXPECT_TRUE(Boxes.join(u'|').contains(QDir::toNativeSeparators(P("Plant.Til")) + MsgText(77))) << Told();
    EXPECT_TRUE(Said(28) || !V->Modified) << Told();
    for (const auto& [name, bytes] : upper) {
        if (name != QStringLiteral("Plant.Til") && name != QStringLiteral("Plant.rcp")) {
            EXPECT_EQ(Bytes(P(name)), bytes) << name.toStdString();
        }
    }
    // The upper-case project keeps its own titles under its whole name from now on.
    Put(P("Plant.KVE.Til"), upper.at(QStringLiteral("Plant.Til")));
    Put(P("Plant.KVE.rcp"), upper.at(QStringLiteral("Plant.rcp")));
    for (const QString& name : {QStringLiteral("Plant.kve"), QStringLiteral("Plant.KVE")}) {
        const QString title = name == QStringLiteral("Plant.kve") ? QStringLiteral("Lower") : QStringLiteral("Upper");
        NewEditor();
        Open(name);
        EXPECT_EQ(V->PgDataList[0]->Title, name == QStringLiteral("Plant.kve") ? "Lower" : "Edited") << name.toStdString();
        V->PgDataList[1]->Title = title;
        V->MarkModified();
        Boxes.clear();
        V->TbSaveClick(nullptr);
        EXPECT_TRUE(Said(28)) << Told();
    }
    EXPECT_TRUE(Bytes(P("Plant.Til")).contains("Lower") && !Bytes(P("Plant.Til")).contains("Upper"));
    EXPECT_TRUE(Bytes(P("Plant.KVE.Til")).contains("Upper") && !Bytes(P("Plant.KVE.Til")).contains("Lower"));
    EXPECT_EQ(Names(Files(Folder)), QStringLiteral("Plant.KVE Plant.KVE.Sta Plant.KVE.Til Plant.KVE.rcp Plant.Til "
                                                   "Plant.kve Plant.kve.Sta Plant.rcp"));
}

// ---- The longest legal name -----------------------------------------------------------------

TEST_F(SaveFaultsEveryPath, ALongestLegalNameSaves)
{
    const QString name = QString(245, u'N');
    ASSERT_EQ((name + QStringLiteral(".kve")).size(), 249);
    PutDemo(name);
    NewEditor(true);
    Open(name + QStringLiteral(".kve"));
    Edit();
    V->AutoSaveTimerProc();
    EXPECT_TRUE(Bytes(P(QStringLiteral("~") + name + QStringLiteral(".Til"))).contains("Edited"));
    Boxes.clear();
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(28)) << Told();
    V->MmClosePrjClick(nullptr);
    EXPECT_EQ(Files(Folder).size(), 4u) << Names(Files(Folder)).toStdString();
    NewEditor();
    Open(name + QStringLiteral(".kve"));
    EXPECT_TRUE(Edited());
}
}
