// Save writes the open project and nothing else, and what each editor leaves on disk is its
// own: two editors in two processes on one project with auto-save, an open while another
// editor saves, a save cut off and opened where it cannot be completed, a copy without
// titles, a copy declined, and the recipe dialog left with Cancel.
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "platform/AppFolders.h"
#include "platform/TFileLock.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmRcp.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/MsgFragment.h"
#include "support/shell/NewPrjModel.h"
#include "support/shell/ShownEditor.h"
#include "support/shell/TFatMount.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <thread>
#include <iostream>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;
using Btn = QMessageBox::StandardButton;

constexpr char ChildVar[] = "KIV_LIFECYCLE_CHILD";
const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};

Btn ButtonOf(const QString& word)
{
    return word == QLatin1String("Yes") ? Btn::Yes : word == QLatin1String("Cancel") ? Btn::Cancel : Btn::No;
}

class ProjectLifecycle : public ::testing::Test {
public:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return Answers.isEmpty() ? Btn::No : Answers.takeFirst();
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
    static QString Fragment(int n) { return MsgFragment(n); }
    bool Said(int n) const { return Boxes.join(u'|').contains(Fragment(n)); }
    std::string Told() const { return Boxes.join(u'\n').toStdString(); }
    void PutDemo()
    {
        for (const char* ext : DemoExts)
            Put(P(QStringLiteral("Demo") + ext), Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + ext));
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
    }
    QString Titles(const QString& file) const { return QString::fromUtf8(Bytes(P(file))); }
    // The journals of the project's saves, whoever wrote them, and the temporaries of the
    // project's files.
    QStringList Journals() const { return QDir(Folder).entryList({QStringLiteral("Demo.kve.Jnl*")}, QDir::Files); }
    QStringList Temps() const
    {
        QStringList out;
        for (const QString& f : QDir(Folder).entryList({QStringLiteral("Demo.*.??????*")}, QDir::Files))
            if (!f.startsWith(QLatin1String("Demo.kve.Jnl~")) || f.size() > 25)
                out << f;
        return out;
    }
    void TwoEditorsShareOneProject(bool seam);

    QTemporaryDir Tmp;
    QString Folder;
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Chosen;
    QList<Btn> Answers;
};

// ---- Save writes the project that is open ---------------------------------------------------

struct TRoute {
    const char* Name;
    bool AutoSave;
    const char* Target;  // the project open afterwards
    // From the demo open with an edit, Yes to its save question, to the target open.
    std::function<void(ProjectLifecycle&, TVhm&)> Go;
};

TEST_F(ProjectLifecycle, SaveAfterAnotherProjectWritesOnlyTheOpenOne)
{
    const TRoute routes[] = {
        {"open", false, "Kve0",
         [](ProjectLifecycle& t, TVhm& v) {
             t.Chosen = {t.P("Kve0.kve")};
             v.TbOpenClick(nullptr);
         }},
        {"recent file", false, "Kve0", [](ProjectLifecycle&, TVhm& v) { v.MmFile1Click(v.MmFile2); }},
        {"new with interval auto-save", true, "Kve1", [](ProjectLifecycle&, TVhm& v) { v.MmNewClick(nullptr); }},
    };
    TVhm::SelectModel = NewPrjModel;
    for (const TRoute& r : routes) {
        SCOPED_TRACE(r.Name);
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
        PutDemo();
        NewEditor(r.AutoSave);
        V->RecentFiles.clear();
        V->OpenDlg.InitialDir = Folder;
        // Kve0 made and saved as a new user does, then the demo opened.
        V->MmNewClick(nullptr);
        Chosen = {P("Kve0.kve")};
        V->TbSaveClick(nullptr);
        ASSERT_TRUE(QFile::exists(P("Kve0.kve")));
        Open(QStringLiteral("Kve0.kve"));
        Open();
        ASSERT_EQ(V->PrjName, "Demo") << Told();
        V->PgDataList[0]->Title = QStringLiteral("Moved");
        V->MarkModified();
        const QByteArray kve0 = Bytes(P("Kve0.kve"));
        Boxes.clear();
        Answers = {Btn::Yes};
        r.Go(*this, *V);
        ASSERT_EQ(V->PrjName, r.Target) << Told();
        EXPECT_TRUE(Titles("Demo.Til").contains("Moved"));  // the Yes saved the demo
        EXPECT_EQ(Bytes(P("Kve0.kve")), kve0);
        // The close question named the project's file, not its folder.
        EXPECT_TRUE(Boxes.join(u'|').contains(MsgText(31) + QDir::toNativeSeparators(P("Demo.kve")) + QLatin1Char('?')))
            << Told();
        const QByteArray demo = Bytes(P("Demo.kve"));
        V->PgDataList.push_back(std::make_unique<PgDataStr>());
        V->PgDataList.back()->Title = QStringLiteral("Added");
        V->MarkModified();
        Boxes.clear();
        Chosen.clear();
        V->TbSaveClick(nullptr);
        EXPECT_TRUE(Said(28)) << Told();
        EXPECT_EQ(Bytes(P("Demo.kve")), demo);
        for (const char* ext : {".kve.Sta", ".rcp"})
            EXPECT_TRUE(QFile::exists(P(QStringLiteral("Demo") + ext))) << ext;
        EXPECT_TRUE(Titles(QString::fromLatin1(r.Target) + QStringLiteral(".Til")).contains("Added"));
        EXPECT_FALSE(Titles("Demo.Til").contains("Added"));
        V->MmClosePrjClick(nullptr);
    }
    TVhm::SelectModel = nullptr;
}

// ---- Two editors in two processes ------------------------------------------------------------

// An editor in a process of its own, driven line by line: each command answers "done"
// with the texts of the boxes it showed.
class TEditorProc {
public:
    explicit TEditorProc(const QString& folder)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(ChildVar), folder);
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        FProc.setProcessEnvironment(env);
        FProc.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=ProjectLifecycle.ChildEditor")});
        FProc.waitForStarted(20000);
    }
    ~TEditorProc()
    {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.write("quit\n");
            if (!FProc.waitForFinished(20000))
                FProc.kill();
            FProc.waitForFinished(5000);
        }
    }
    // The boxes the command showed; "paused" lines come back on their own.
    QString Send(const QString& command, const char* until = "done")
    {
        FProc.write(command.toUtf8() + '\n');
        FProc.waitForBytesWritten(5000);
        return Wait(until);
    }
    void Write(const QString& command)
    {
        FProc.write(command.toUtf8() + '\n');
        FProc.waitForBytesWritten(5000);
    }
    QString Wait(const char* until = "done")
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            while (FProc.canReadLine()) {
                const QByteArray line = FProc.readLine().trimmed();
                if (line.startsWith(until))
                    return QString::fromUtf8(line.mid(qsizetype(strlen(until)))).trimmed();
            }
            if (FProc.state() == QProcess::NotRunning)
                return QStringLiteral("<gone>");
            FProc.waitForReadyRead(100);
        }
        return QStringLiteral("<timeout>");
    }
    void Kill()
    {
        FProc.kill();
        FProc.waitForFinished(10000);
    }
    qint64 Pid() const { return FProc.processId(); }

private:
    QProcess FProc;
};

}

// The child side: commands on stdin, one answer line each.
TEST_F(ProjectLifecycle, ChildEditor)
{
    const QString dir = qEnvironmentVariable(ChildVar);
    if (dir.isEmpty())
        GTEST_SKIP() << "the editor process of the two-editor tests";
    Folder = dir;
    NewEditor(true);
    // What the commands below make the writer do: refuse hard links as FAT does, rename
    // slowly as a network share does, or stop for good where the test kills this process.
    bool noLink = false;
    int slowMs = 0;
    QString stopAt;  // "lock-link", "lock-write" or "save:<file>"
    auto stop = [] {
        std::printf("paused\n");
        std::fflush(stdout);
        for (;;)
            QThread::msleep(100);
    };
    auto hook = [&](const QString& target, TSafeFile::TStep step, qint64 written, qint64* chunk) {
        const QString name = QFileInfo(target).fileName();
        const bool lock = name == QLatin1String(".Demo.kve.Lck");
        if (lock && step == TSafeFile::TStep::Link && stopAt == QLatin1String("lock-link"))
            stop();
        if (step == TSafeFile::TStep::Link && (noLink || stopAt == QLatin1String("lock-write")))
            return EPERM;
        // Made by its exclusive create once links are refused: stopped half written.
        if (lock && step == TSafeFile::TStep::Write && stopAt == QLatin1String("lock-write") && !target.contains(u'~')) {
            if (written >= 20)
                stop();
            *chunk = qMin<qint64>(*chunk, 20 - written);
        }
        // "save:<file>": stopped as that file of the set is put in place.
        if (step == TSafeFile::TStep::Rename && stopAt == QLatin1String("save:") + name)
            stop();
        if (step == TSafeFile::TStep::Rename && slowMs > 0)
            QThread::msleep(ulong(slowMs));
        return 0;
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).split(QLatin1Char(' '));
        Boxes.clear();
        if (w[0] == QLatin1String("open")) {
            Answers = {ButtonOf(w.value(2))};
            Chosen = {P(w[1])};
            V->TbOpenClick(nullptr);
        } else if (w[0] == QLatin1String("title")) {
            V->PgDataList[size_t(w[1].toInt())]->Title = w[2];
            V->MarkModified();
        } else if (w[0] == QLatin1String("tick")) {
            V->AutoSaveTimerProc();
        } else if (w[0] == QLatin1String("close")) {
            Answers = {ButtonOf(w.value(1))};
            V->MmClosePrjClick(nullptr);
        } else if (w[0] == QLatin1String("pausesave")) {
            // Held at the first file put in place, once the journal is on disk, until the
            // marker file is there.
            const QString marker = P(w[1]);
            bool held = false;
            TSafeFile::SetFailHook([&](const QString& target, TSafeFile::TStep step, qint64, qint64*) {
                if (!held && step == TSafeFile::TStep::Rename && target.endsWith(QLatin1String(".rcp"))) {
                    held = true;
                    std::printf("paused\n");
                    std::fflush(stdout);
                    while (!QFile::exists(marker))
                        QThread::msleep(10);
                }
                return 0;
            });
            Answers = {Btn::Yes};
            V->TbSaveClick(nullptr);
            TSafeFile::SetFailHook(nullptr);
        } else if (w[0] == QLatin1String("nolink")) {
            noLink = true;
            TSafeFile::SetFailHook(hook);
        } else if (w[0] == QLatin1String("slow")) {
            slowMs = w[1].toInt();
            TSafeFile::SetFailHook(hook);
        } else if (w[0] == QLatin1String("stopat")) {
            stopAt = w[1];
            TSafeFile::SetFailHook(hook);
        } else if (w[0] == QLatin1String("mark")) {
            // One number in the titles and in the recipe: a set on disk is whole when both agree.
            V->PgDataList[0]->Title = QStringLiteral("M") + w[1];
            V->Prj.RcpData[0] = quint16(w[1].toInt());
            V->MarkModified();
        } else if (w[0] == QLatin1String("save")) {
            Answers = {Btn::Yes, Btn::Yes};
            V->TbSaveClick(nullptr);
        } else if (w[0] == QLatin1String("quit")) {
            break;
        }
        // The boxes by their message numbers: the other process reads them in no language.
        QStringList shown;
        for (const QString& box : Boxes)
            for (int n : {28, 31, 121, 451, 525, 949, 950, 975, 976, 977, 978})
                if (box.contains(Fragment(n)))
                    shown << QStringLiteral("m%1").arg(n);
        std::printf("done %s\n", shown.join(u' ').toUtf8().constData());
        std::fflush(stdout);
    }
    V.reset();
}

// A retitles page 0 and B page 1, both with auto-save: A's copy is A's, B writes none
// over it, A's close carries A's work over, and B's No leaves it there.
TEST_F(ProjectLifecycle, TwoEditorsKeepTheirOwnCopiesAndTheSecondIsTold)
{
    PutDemo();
    TEditorProc a(Folder), b(Folder);
    EXPECT_EQ(a.Send(QStringLiteral("open Demo.kve No")), "");
    EXPECT_TRUE(QFile::exists(P("~Demo.kve")));
    // Told that another editor has it; not offered that editor's copy.
    EXPECT_EQ(b.Send(QStringLiteral("open Demo.kve No")), "m949");

    a.Send(QStringLiteral("title 0 AAA"));
    a.Send(QStringLiteral("tick"));
    EXPECT_TRUE(Titles("~Demo.Til").contains("AAA"));
    b.Send(QStringLiteral("title 1 BBB"));
    b.Send(QStringLiteral("tick"));
    EXPECT_TRUE(Titles("~Demo.Til").contains("AAA"));
    EXPECT_FALSE(Titles("~Demo.Til").contains("BBB"));

    EXPECT_EQ(a.Send(QStringLiteral("close No")), "");  // no question: its copy holds it
    EXPECT_TRUE(Titles("Demo.Til").contains("AAA"));
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
    EXPECT_EQ(b.Send(QStringLiteral("close No")), "m31");
    EXPECT_TRUE(Titles("Demo.Til").contains("AAA"));
    EXPECT_FALSE(Titles("Demo.Til").contains("BBB"));
    EXPECT_FALSE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));
}

// The first editor killed with its work in its copy: the second touches none of it, and
// the next open offers it.
TEST_F(ProjectLifecycle, AKilledEditorsCopyOutlivesTheSecondEditor)
{
    PutDemo();
    {
        TEditorProc a(Folder), b(Folder);
        a.Send(QStringLiteral("open Demo.kve No"));
        a.Send(QStringLiteral("title 0 AAA"));
        a.Send(QStringLiteral("tick"));
        const QByteArray copy = Bytes(P("~Demo.Til"));
        ASSERT_TRUE(copy.contains("AAA"));
        EXPECT_EQ(b.Send(QStringLiteral("open Demo.kve No")), "m949");
        a.Kill();
        b.Send(QStringLiteral("tick"));
        b.Send(QStringLiteral("close No"));
        EXPECT_EQ(Bytes(P("~Demo.Til")), copy);
        EXPECT_FALSE(Titles("Demo.Til").contains("AAA"));
    }
    // The dead editor's lock is taken over; its copy is offered.
    NewEditor();
    Answers = {Btn::Yes};
    Open();
    EXPECT_TRUE(Said(121)) << Told();
    EXPECT_FALSE(Said(949)) << Told();
    ASSERT_FALSE(V->PgDataList.empty());
    EXPECT_EQ(V->PgDataList[0]->Title, "AAA");
}

// Opened while another editor is in the middle of its save: the open waits for that save
// and opens its set whole; where the save goes on longer than an editor waits, the open is
// refused with the cause and leaves that save's journal and temporaries alone.
TEST_F(ProjectLifecycle, AnOpenDuringAnotherEditorsSaveLeavesItsSaveAlone)
{
    for (const bool waitsLongEnough : {true, false}) {
        SCOPED_TRACE(waitsLongEnough ? "the save ends while the open waits" : "the open waits too short");
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
        PutDemo();
        TEditorProc a(Folder);
        a.Send(QStringLiteral("open Demo.kve No"));
        a.Send(QStringLiteral("title 0 AAA"));
        ASSERT_EQ(a.Send(QStringLiteral("pausesave go"), "paused"), QString());
        ASSERT_FALSE(Journals().isEmpty());
        const QStringList temps = Temps();
        ASSERT_FALSE(temps.isEmpty());
        NewEditor();
        Boxes.clear();
        TFileLock::SetWaitMs(waitsLongEnough ? 20000 : 300);
        std::thread resume;
        if (waitsLongEnough)
            resume = std::thread([this] {
                QThread::msleep(300);
                Put(P("go"), "go");
            });
        Open();
        if (resume.joinable())
            resume.join();
        TFileLock::SetWaitMs(10000);
        if (waitsLongEnough) {
            EXPECT_TRUE(Said(949)) << Told();
            ASSERT_EQ(V->PgDataList.size(), 3u) << Told();
            EXPECT_EQ(V->PgDataList[0]->Title, "AAA");
        } else {
            EXPECT_TRUE(V->PgDataList.empty());
            EXPECT_TRUE(Said(978)) << Told();
            EXPECT_TRUE(Told().find(TSafeFile::CauseText(TSafeFile::SavedElsewhere).toStdString()) != std::string::npos) << Told();
            EXPECT_FALSE(Journals().isEmpty());
            EXPECT_EQ(Temps(), temps);
            Put(P("go"), "go");
        }
        EXPECT_EQ(a.Wait(), "m28");
        EXPECT_TRUE(Journals().isEmpty());
        EXPECT_TRUE(Temps().isEmpty());
        EXPECT_TRUE(Titles("Demo.Til").contains("AAA"));
        V.reset();
    }
}

// ---- One owner on every file system ---------------------------------------------------------

namespace {
// The start of process pid since boot, as its lock names it.
qint64 StartOf(qint64 pid)
{
    const QByteArray stat = Bytes(QStringLiteral("/proc/%1/stat").arg(pid));
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(19).toLongLong();
}

QByteArray LockText(const QString& host, qint64 pid, qint64 start, const QString& file)
{
    QFile boot(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    boot.open(QIODevice::ReadOnly);
    return "KivLock 2\n" + host.toUtf8() + '\n' + QByteArray::number(pid) + '\n' + QByteArray::number(start) + '\n'
           + boot.readAll().trimmed() + '\n' + file.toUtf8() + "\n2026-01-02T03:04:05Z\nEnd\n";
}
}

// Two editors in two processes on a place where hard links are refused: the lock is made
// all the same, the second editor is told, and takes, writes and removes no copy of the
// first's.
void ProjectLifecycle::TwoEditorsShareOneProject(bool seam)
{
    PutDemo();
    TEditorProc a(Folder), b(Folder);
    if (seam) {
        a.Send(QStringLiteral("nolink"));
        b.Send(QStringLiteral("nolink"));
    }
    EXPECT_EQ(a.Send(QStringLiteral("open Demo.kve No")), "");
    const QByteArray lock = Bytes(TFileLock::LockFile(P("Demo.kve")));
    // Editors of the earlier format read its head and first fields as theirs.
    EXPECT_TRUE(lock.startsWith("KivLock 1\n") && lock.endsWith("\nEnd\n")) << lock.toStdString();
    a.Send(QStringLiteral("title 0 AAA"));
    a.Send(QStringLiteral("tick"));
    const QByteArray copy = Bytes(P("~Demo.Til"));
    ASSERT_TRUE(copy.contains("AAA"));
    EXPECT_EQ(b.Send(QStringLiteral("open Demo.kve No")), "m949");
    b.Send(QStringLiteral("title 1 BBB"));
    b.Send(QStringLiteral("tick"));
    EXPECT_EQ(b.Send(QStringLiteral("close No")), "m31");
    EXPECT_EQ(Bytes(P("~Demo.Til")), copy);
    EXPECT_EQ(a.Send(QStringLiteral("close No")), "");
    EXPECT_TRUE(Titles("Demo.Til").contains("AAA"));
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
    EXPECT_FALSE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));
}

TEST_F(ProjectLifecycle, OneOwnerLockWhereLinksAreRefused)
{
    TwoEditorsShareOneProject(true);
}

TEST_F(ProjectLifecycle, OneOwnerLockOnAFatImage)
{
    TFatMount fat;
    if (!fat.Mounted())
        GTEST_SKIP() << fat.Why;
    Folder = fat.Dir;
    TwoEditorsShareOneProject(false);
}

// A save cut off by a kill at one of its renames, then a lock that only looks live (a pid
// reused, a folder copied, another computer's): the project never opens part old and part
// new.
TEST_F(ProjectLifecycle, OneOwnerStaleLocksNeverOpenAMix)
{
    QProcess other;  // another program that holds a pid
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    struct TCase {
        const char* Name;
        std::function<QByteArray(ProjectLifecycle&)> Lock;
        bool OtherHostJournal;
        QList<Btn> Answers;
        bool Asked, Shared;
        const char* CutAt;  // the file of the set whose renaming the kill stopped
        const char* Opens;  // "new", "old" (the set before the save, whole) or "" (refused)
    };
    const qint64 pid = other.processId();
    auto reused = [pid](ProjectLifecycle& t) { return LockText(QSysInfo::machineHostName(), pid, 1, t.P("Demo.kve")); };
    auto earlier = [pid](ProjectLifecycle&) {
        return "KivLock 1\n" + QSysInfo::machineHostName().toUtf8() + '\n' + QByteArray::number(pid) + '\n';
    };
    auto copied = [pid](ProjectLifecycle& t) {
        return LockText(QSysInfo::machineHostName(), pid, StartOf(pid), t.P("../Elsewhere/Demo.kve"));
    };
    auto far = [](ProjectLifecycle& t) { return LockText(QStringLiteral("far-away"), 4242, 7, t.P("Demo.kve")); };
    const TCase cases[] = {
        {"a reused pid", reused, false, {}, false, false, "Demo.kve", "new"},
        {"a reused pid, earlier lock", earlier, false, {}, false, false, "Demo.Til", "new"},
        {"a copied folder", copied, false, {}, false, false, "Demo.rcp", "new"},
        {"another computer, gone", far, true, {Btn::Yes}, true, false, "Demo.kve.Sta", "new"},
        {"another computer, kept", far, true, {Btn::No}, true, true, "Demo.kve", ""},
        {"another computer, kept, nothing put in place", far, true, {Btn::No}, true, true, "Demo.rcp", "old"},
    };
    const QByteArray oldRcp = Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.rcp"));
    const int oldValue = (quint8(oldRcp[516]) << 8) | quint8(oldRcp[517]);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
        PutDemo();
        {
            TEditorProc a(Folder);
            a.Send(QStringLiteral("open Demo.kve No"));
            a.Send(QStringLiteral("mark 7"));
            a.Send(QStringLiteral("stopat save:") + QLatin1String(c.CutAt));
            ASSERT_EQ(a.Send(QStringLiteral("save"), "paused"), QString());
            a.Kill();
        }
        ASSERT_EQ(Journals().size(), 1);
        if (c.OtherHostJournal) {
            // The cut save as another computer's editor left it.
            const QString tag = Journals().first().section(u'~', 1);
            const QString far = QStringLiteral("zzzz") + tag.mid(4);
            for (const QString& f : QDir(Folder).entryList(QDir::Files))
                if (f.contains(tag)) {
                    QByteArray bytes = Bytes(P(f));
                    bytes.replace(tag.toLatin1(), far.toLatin1());
                    QFile::remove(P(f));
                    Put(P(QString(f).replace(tag, far)), bytes);
                }
        }
        Put(TFileLock::LockFile(P("Demo.kve")), c.Lock(*this));
        QStringList before;
        for (const QString& f : QDir(Folder).entryList(QDir::Files))
            before << f + QLatin1Char(':') + QString::number(Bytes(P(f)).size());
        NewEditor();
        Boxes.clear();
        Answers = c.Answers;
        Open();
        const bool opens = *c.Opens != 0;
        EXPECT_EQ(Said(975), c.Asked) << Told();
        EXPECT_EQ(Said(949), c.Shared && opens) << Told();
        if (opens) {
            // Wholly the new set or wholly the old one: titles and recipe agree.
            const bool fresh = QLatin1String(c.Opens) == QLatin1String("new");
            ASSERT_EQ(V->PgDataList.size(), 3u) << Told();
            EXPECT_EQ(V->PgDataList[0]->Title, fresh ? "M7" : "Main");
            EXPECT_EQ(V->Prj.RcpData[0], fresh ? 7 : oldValue);
            if (!c.Shared) {
                EXPECT_TRUE(Journals().isEmpty());
                EXPECT_TRUE(Temps().isEmpty());
            }
        } else {
            // Neither old nor new: refused with the cause, every file as it was.
            EXPECT_TRUE(V->PgDataList.empty());
            EXPECT_TRUE(Said(978)) << Told();
            QStringList after;
            for (const QString& f : QDir(Folder).entryList(QDir::Files))
                after << f + QLatin1Char(':') + QString::number(Bytes(P(f)).size());
            EXPECT_EQ(after, before);
        }
        EXPECT_EQ(V->PrjFiles.Shared(), c.Shared && opens);
        V.reset();
    }
    other.kill();
    other.waitForFinished();
}

// Two editors save the same project again and again while renames are slow, as on a network
// share: every round one whole set is on disk, an editor whose save lost is told so (not
// that the folder is at fault), and nothing is left beside the project.
TEST_F(ProjectLifecycle, OneOwnerTwoEditorsSavingInALoop)
{
    PutDemo();
    TEditorProc a(Folder), b(Folder);
    a.Send(QStringLiteral("open Demo.kve No"));
    b.Send(QStringLiteral("open Demo.kve No"));
    a.Send(QStringLiteral("slow 60"));
    b.Send(QStringLiteral("slow 60"));
    int lost = 0;
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        const int na = round * 10 + 1, nb = round * 10 + 2;
        a.Send(QStringLiteral("mark %1").arg(na));
        b.Send(QStringLiteral("mark %1").arg(nb));
        a.Write(QStringLiteral("save"));
        b.Write(QStringLiteral("save"));
        const QString ta = a.Wait(), tb = b.Wait();
        for (const QString& told : {ta, tb}) {
            EXPECT_FALSE(told.contains(QLatin1String("m451"))) << told.toStdString();
            EXPECT_TRUE(told.contains(QLatin1String("m28")) || told.contains(QLatin1String("m976"))) << told.toStdString();
        }
        lost += int(ta.contains(QLatin1String("m976"))) + int(tb.contains(QLatin1String("m976")));
        EXPECT_TRUE(ta.contains(QLatin1String("m28")) || tb.contains(QLatin1String("m28")));
        // One set: the titles and the recipe name the same editor's save.
        const QByteArray rcp = Bytes(P("Demo.rcp"));
        ASSERT_GT(rcp.size(), 517);
        const int value = (quint8(rcp[516]) << 8) | quint8(rcp[517]);
        EXPECT_TRUE(value == na || value == nb) << value;
        EXPECT_TRUE(Titles("Demo.Til").contains(QStringLiteral("M%1").arg(value))) << Titles("Demo.Til").toStdString();
        EXPECT_TRUE(Journals().isEmpty());
        EXPECT_TRUE(Temps().isEmpty()) << Temps().join(u' ').toStdString();
    }
    std::cout << "saves that lost the race: " << lost << " of 12\n";
}

// When the editor holding the lock closes, the one still open takes it over at its next
// auto-save tick: a third editor is told of that one.
TEST_F(ProjectLifecycle, OneOwnerLockTakenOverWhenItsOwnerCloses)
{
    PutDemo();
    TEditorProc a(Folder), b(Folder);
    a.Send(QStringLiteral("open Demo.kve No"));
    EXPECT_EQ(b.Send(QStringLiteral("open Demo.kve No")), "m949");
    a.Send(QStringLiteral("close No"));
    b.Send(QStringLiteral("tick"));
    const QList<QByteArray> lock = Bytes(TFileLock::LockFile(P("Demo.kve"))).split('\n');
    EXPECT_EQ(lock.value(2).toLongLong(), b.Pid());
    // Its auto-save writes again: the copies are its own now.
    b.Send(QStringLiteral("title 0 BBB"));
    b.Send(QStringLiteral("tick"));
    EXPECT_TRUE(Titles("~Demo.Til").contains("BBB"));
    NewEditor();
    Boxes.clear();
    Open();
    EXPECT_TRUE(Said(949)) << Told();
    EXPECT_TRUE(Told().find(std::to_string(b.Pid())) != std::string::npos) << Told();
    EXPECT_FALSE(Said(121)) << Told();
}

// No to the copy offered, then edits, auto-save ticks and a kill: the edits come back at
// the next open, and the copy declined is still there to be offered.
TEST_F(ProjectLifecycle, OneOwnerDeclinedCopyThenEditsTicksAndAKill)
{
    PutDemo();
    NewEditor();
    Open();
    V->PgDataList[0]->Title = QStringLiteral("InCopy");
    V->BuildImage();
    ASSERT_TRUE(V->SavePrjFile(P("~Demo")));
    V.reset();
    {
        TEditorProc a(Folder);
        EXPECT_EQ(a.Send(QStringLiteral("open Demo.kve No")), "m121");
        a.Send(QStringLiteral("title 1 Edited"));
        a.Send(QStringLiteral("tick"));
        a.Send(QStringLiteral("title 2 AgainEdited"));
        a.Send(QStringLiteral("tick"));
        a.Kill();
    }
    NewEditor();
    Boxes.clear();
    Answers = {Btn::Yes};
    Open();
    ASSERT_TRUE(Said(121)) << Told();
    ASSERT_EQ(V->PgDataList.size(), 3u);
    EXPECT_EQ(V->PgDataList[1]->Title, "Edited");
    EXPECT_EQ(V->PgDataList[2]->Title, "AgainEdited");
    // The declined copy is kept aside under names of its own.
    EXPECT_TRUE(Titles("~Demo.Til~1").contains("InCopy"));
    V->TbSaveClick(nullptr);
    EXPECT_FALSE(QFile::exists(P("~Demo.kve")));
    // Offered again at the next open until the project is saved with it declined.
    NewEditor();
    Boxes.clear();
    Answers = {Btn::No};
    Open();
    EXPECT_TRUE(Boxes.join(u'|').contains(QStringLiteral("~Demo.kve~1"))) << Told();
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(QDir(Folder).entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
}

// A save keeps the access rights of the files it replaces, whatever the umask; a new file
// gets what the umask allows.
TEST_F(ProjectLifecycle, OneOwnerModesKept)
{
    const mode_t mask = ::umask(022);
    for (const mode_t mode : {mode_t(0664), mode_t(0666)}) {
        SCOPED_TRACE(mode);
        PutDemo();
        for (const char* ext : DemoExts)
            ::chmod(QFile::encodeName(P(QStringLiteral("Demo") + ext)).constData(), mode);
        NewEditor();
        Open();
        V->PgDataList[0]->Title = QStringLiteral("Moved");
        V->MarkModified();
        V->TbSaveClick(nullptr);
        ASSERT_TRUE(Titles("Demo.Til").contains("Moved"));
        for (const char* ext : DemoExts) {
            struct stat st {};
            ::stat(QFile::encodeName(P(QStringLiteral("Demo") + ext)).constData(), &st);
            EXPECT_EQ(st.st_mode & 07777, mode) << ext;
        }
        Chosen = {P("Fresh.kve")};
        V->MmSaveAsClick(nullptr);
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(P("Fresh.kve")).constData(), &st), 0) << Told();
        EXPECT_EQ(st.st_mode & 07777, mode_t(0644));
        V.reset();
        for (const QString& f : QDir(Folder).entryList({QStringLiteral("Fresh*")}, QDir::Files))
            QFile::remove(P(f));
    }
    ::umask(mask);
}

// Where no lock can be made beside a project the user is told once, and the project opens
// and saves all the same.
TEST_F(ProjectLifecycle, OneOwnerNoLockIsToldOnce)
{
    PutDemo();
    NewEditor(true);
    Boxes.clear();
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral(".Demo.kve.Lck"), TSafeFile::TStep::Write, 0, EIO));
    Open();
    ASSERT_EQ(V->PgDataList.size(), 3u) << Told();
    V->PgDataList[0]->Title = QStringLiteral("Moved");
    V->MarkModified();
    V->AutoSaveTimerProc();
    V->TbSaveClick(nullptr);
    TSafeFile::SetFailHook(nullptr);
    EXPECT_EQ(Boxes.filter(Fragment(977)).size(), 1) << Told();
    EXPECT_TRUE(Said(28)) << Told();
    EXPECT_FALSE(QFile::exists(TFileLock::LockFile(P("Demo.kve"))));
}

// An editor killed while it takes the lock, through a hard link or (where links are
// refused) half way through its exclusive create: the next editor takes the lock, and
// nothing of the taking is left beside the project.
TEST_F(ProjectLifecycle, OneOwnerKillWhileTakingTheLock)
{
    for (const char* at : {"lock-link", "lock-write"}) {
        SCOPED_TRACE(at);
        for (const QString& f : QDir(Folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(P(f));
        PutDemo();
        {
            TEditorProc a(Folder);
            a.Send(QStringLiteral("stopat ") + QLatin1String(at));
            ASSERT_EQ(a.Send(QStringLiteral("open Demo.kve No"), "paused"), QString());
            a.Kill();
        }
        EXPECT_FALSE(QDir(Folder).entryList({QStringLiteral(".Demo.kve.Lck*")}, QDir::Files | QDir::Hidden).isEmpty());
        NewEditor();
        Boxes.clear();
        Open();
        EXPECT_FALSE(Said(949)) << Told();
        EXPECT_FALSE(V->PrjFiles.Shared());
        EXPECT_EQ(QDir(Folder).entryList({QStringLiteral(".Demo.kve.Lck*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral(".Demo.kve.Lck")});
        V.reset();
        EXPECT_TRUE(QDir(Folder).entryList({QStringLiteral(".Demo.kve.Lck*")}, QDir::Files | QDir::Hidden).isEmpty());
    }
}

// ---- Cut saves, copies without titles, declined copies ---------------------------------------

// A save cut off after its journal and first files, opened where it cannot be completed:
// refused with the cause, never opened part old and part new; where it can, completed.
TEST_F(ProjectLifecycle, ACutSaveFromAReadOnlyFolderIsRefusedNotMixed)
{
    PutDemo();
    NewEditor();
    Open();
    ASSERT_FALSE(V->PgDataList.empty());
    for (auto& page : V->PgDataList)
        page->Title = QStringLiteral("NEW");
    V->MarkModified();
    TSafeFile::SetFailHook(TSafeFile::FailAt(QStringLiteral("Demo.kve"), TSafeFile::TStep::Rename, 0, EIO));
    V->TbSaveClick(nullptr);
    TSafeFile::SetFailHook(nullptr);
    V.reset();
    ASSERT_FALSE(Journals().isEmpty());
    ASSERT_TRUE(Titles("Demo.Til").contains("NEW"));  // the titles are new, the project file old
    QStringList before;
    for (const QString& f : QDir(Folder).entryList(QDir::Files))
        before << f + QLatin1Char(':') + QString::number(Bytes(P(f)).size());

    // The folder read only: nothing can be renamed or removed there.
    NewEditor();
    Boxes.clear();
    TSafeFile::SetFailHook([](const QString&, TSafeFile::TStep step, qint64, qint64*) {
        return step == TSafeFile::TStep::Rename || step == TSafeFile::TStep::Remove || step == TSafeFile::TStep::Write ? EROFS : 0;
    });
    Open();
    TSafeFile::SetFailHook(nullptr);
    EXPECT_TRUE(V->PgDataList.empty());
    EXPECT_TRUE(Said(950)) << Told();
    EXPECT_TRUE(Boxes.join(u'|').contains(TSafeFile::CauseText(EROFS))) << Told();
    QStringList after;
    for (const QString& f : QDir(Folder).entryList(QDir::Files))
        after << f + QLatin1Char(':') + QString::number(Bytes(P(f)).size());
    EXPECT_EQ(after, before);

    // Writable again: the save is completed and the project opens new, whole.
    Boxes.clear();
    Open();
    ASSERT_FALSE(V->PgDataList.empty()) << Told();
    for (const auto& page : V->PgDataList)
        EXPECT_EQ(page->Title, "NEW");
    EXPECT_TRUE(Journals().isEmpty());
}

// A copy set without "~.Til" (an older editor's): the titles come from the project's own.
TEST_F(ProjectLifecycle, ACopyWithoutTitlesTakesTheProjectsOwn)
{
    PutDemo();
    for (const char* ext : {".kve", ".kve.Sta", ".rcp"})
        Put(P(QStringLiteral("~Demo") + ext), Bytes(P(QStringLiteral("Demo") + ext)));
    const QByteArray til = Bytes(P("Demo.Til"));
    NewEditor();
    Answers = {Btn::Yes};
    Open();
    ASSERT_TRUE(Said(121)) << Told();
    ASSERT_EQ(V->PgDataList.size(), 3u);
    EXPECT_EQ(V->PgDataList[0]->Title, "Main");
    EXPECT_EQ(V->PgDataList[2]->Title, "Text");
    V->TbSaveClick(nullptr);
    EXPECT_EQ(Bytes(P("Demo.Til")), til);
}

// No to the copy means the project's own files, not the copy thrown away: it is kept aside
// through auto-save and a close and offered again, until the project is saved.
TEST_F(ProjectLifecycle, ADeclinedCopyStaysUntilTheProjectIsSaved)
{
    PutDemo();
    NewEditor();
    Open();
    V->PgDataList[0]->Title = QStringLiteral("InCopy");
    V->BuildImage();
    ASSERT_TRUE(V->SavePrjFile(P("~Demo")));
    V.reset();
    auto copyBytes = [this] {
        QList<QByteArray> all;
        for (const QString& f : QDir(Folder).entryList({QStringLiteral("~*")}, QDir::Files))
            all << Bytes(P(f));
        std::sort(all.begin(), all.end());
        return all;
    };
    const QList<QByteArray> declined = copyBytes();
    ASSERT_EQ(declined.size(), 4);

    for (bool autoSave : {false, true}) {
        SCOPED_TRACE(autoSave ? "auto-save on" : "auto-save off");
        NewEditor(autoSave);
        Boxes.clear();
        Answers = {Btn::No};
        Open();
        ASSERT_TRUE(Said(121)) << Told();
        EXPECT_EQ(V->PgDataList[0]->Title, "Main");
        V->AutoSaveTimerProc();
        V->MmClosePrjClick(nullptr);
        EXPECT_EQ(copyBytes(), declined);
    }
    NewEditor();
    Boxes.clear();
    Answers = {Btn::No};
    Open();
    EXPECT_TRUE(Said(121));
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(QDir(Folder).entryList({QStringLiteral("~*")}, QDir::Files).isEmpty());
}

// ---- The recipe dialog ------------------------------------------------------------------------

// Open... a recipe file, then Cancel: the project's recipe and its pointer register are as
// before the dialog.
TEST_F(ProjectLifecycle, RecipeOpenThenCancelKeepsTheRegister)
{
    TPrjData prj;
    prj.RcpReset();
    prj.RcpRec->Addr = 300;
    prj.RcpRec->Station = 2;
    prj.RcpRec->WordsPerRcp = 3;
    prj.RcpRec->RcpCount = 2;
    for (int i = 0; i < 6; ++i)
        prj.RcpData[size_t(i)] = quint16(100 + i);
    const TRcpRec rec = *prj.RcpRec;
    const std::vector<quint16> data = prj.RcpData;
    const QString file = P("Other.rcp");
    Put(file, QByteArray(512, 0) + QByteArray::fromHex("01000100" "0007"));
    auto dev = TVhm::MakeDevInfo(3, 0, false);
    TRcpEnv env;
    env.Dev = dev.get();
    env.Prj = &prj;
    env.PrjName = QStringLiteral("Demo");
    env.RecipeDir = Folder;
    env.Msg = [](int n) { return MsgText(n); };
    env.LoadRcpFile = [&prj](const QString& path) {
        const QByteArray b = Bytes(path);
        prj.RcpRec->WordsPerRcp = 1;
        prj.RcpRec->RcpCount = 1;
        prj.RcpData[0] = quint16((quint8(b[516]) << 8) | quint8(b[517]));
        return true;
    };
    for (const char* close : {"BtnCancel", "title bar"}) {
        SCOPED_TRACE(close);
        TFrmRcp dlg(nullptr, env);
        dlg.show();
        QApplication::processEvents();
        Chosen = {file};
        dlg.BtnOpen->click();
        ASSERT_EQ(prj.RcpRec->RcpCount, 1);
        EXPECT_NE(prj.RcpRec->Addr, 300);  // Open resets the register in the project
        if (std::string(close) == "BtnCancel")
            dlg.BtnCancel->click();
        else
            dlg.close();
        ASSERT_TRUE(prj.RcpRec);
        EXPECT_TRUE(*prj.RcpRec == rec);
        EXPECT_EQ(prj.RcpData, data);
    }
}
