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
#include "support/shell/NewPrjModel.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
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
    // The longest piece of a message's text between its place holders.
    static QString Fragment(int n)
    {
        QString best;
        for (const QString& piece : MsgText(n).split(QRegularExpression(QStringLiteral("%[0-9]"))))
            if (piece.size() > best.size())
                best = piece;
        return best;
    }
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
        V = std::make_unique<TVhm>();
        V->show();
        QApplication::processEvents();
        V->AppTitle = QStringLiteral("KivEditor");
        V->AutoSave = autoSave;
        V->SaveTimeInterval = autoSave ? 5 : -1;
    }
    void Open(const QString& name = QStringLiteral("Demo.kve"))
    {
        Chosen = {P(name)};
        V->TbOpenClick(nullptr);
    }
    QString Titles(const QString& file) const { return QString::fromUtf8(Bytes(P(file))); }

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
        } else if (w[0] == QLatin1String("quit")) {
            break;
        }
        // The boxes by their message numbers: the other process reads them in no language.
        QStringList shown;
        for (const QString& box : Boxes)
            for (int n : {28, 31, 121, 451, 525, 949})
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

// Opened while another editor is in the middle of its save: the open leaves that save's
// journal and temporaries alone, and the save ends whole.
TEST_F(ProjectLifecycle, AnOpenDuringAnotherEditorsSaveLeavesItsSaveAlone)
{
    PutDemo();
    TEditorProc a(Folder);
    a.Send(QStringLiteral("open Demo.kve No"));
    a.Send(QStringLiteral("title 0 AAA"));
    ASSERT_EQ(a.Send(QStringLiteral("pausesave go"), "paused"), QString());
    ASSERT_TRUE(QFile::exists(P("Demo.kve.Jnl")));
    const QStringList temps = QDir(Folder).entryList({QStringLiteral("Demo.*.??????")}, QDir::Files);
    ASSERT_FALSE(temps.isEmpty());
    NewEditor();
    Open();
    EXPECT_TRUE(Said(949)) << Told();
    EXPECT_TRUE(QFile::exists(P("Demo.kve.Jnl")));
    EXPECT_EQ(QDir(Folder).entryList({QStringLiteral("Demo.*.??????")}, QDir::Files), temps);
    Put(P("go"), "go");
    EXPECT_EQ(a.Wait(), "m28");
    EXPECT_FALSE(QFile::exists(P("Demo.kve.Jnl")));
    EXPECT_TRUE(Titles("Demo.Til").contains("AAA"));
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
    ASSERT_TRUE(QFile::exists(P("Demo.kve.Jnl")));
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
    EXPECT_FALSE(QFile::exists(P("Demo.kve.Jnl")));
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

// No to the copy means the project's own files, not the copy thrown away: it stays through
// a close and is offered again, until the project is saved.
TEST_F(ProjectLifecycle, ADeclinedCopyStaysUntilTheProjectIsSaved)
{
    PutDemo();
    NewEditor();
    Open();
    V->PgDataList[0]->Title = QStringLiteral("InCopy");
    V->BuildImage();
    ASSERT_TRUE(V->SavePrjFile(P("~Demo")));
    V.reset();
    QStringList copies = QDir(Folder).entryList({QStringLiteral("~*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 4);
    std::map<QString, QByteArray> bytes;
    for (const QString& f : copies)
        bytes[f] = Bytes(P(f));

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
        for (const auto& [f, b] : bytes)
            EXPECT_EQ(Bytes(P(f)), b) << f.toStdString();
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
