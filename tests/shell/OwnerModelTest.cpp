// Two editors (and a third as another user) in processes of their own, one of them on
// "another computer", on one project and its namesakes, driven in seeded random orders of
// open, edit, save, Save As, close, exit, auto-save ticks and kills (-9, between commands
// and at a chosen write or rename), every question answered at random, checked after each
// step: the files of each project are one whole set, the last one an editor reported saved
// or a later save cut off (completed at an open), never an older one; no open offers another
// project's copy; a dead editor's copies stay until its project is opened again.
#include "appui/ShowMsg.h"
#include "pages/PgDataStr.h"
#include "platform/TFileLock.h"
#include "platform/TFileNames.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjCopyNote.h"
#include "project/TPrjFile.h"
#include "shell/TVhm.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <random>
#include <sched.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using TestFiles::Bytes;
using TestFiles::Put;
using Btn = QMessageBox::StandardButton;

constexpr char DirVar[] = "KIV_OWNERMODEL_DIR";
constexpr char HostVar[] = "KIV_OWNERMODEL_HOST";
constexpr char UserVar[] = "KIV_OWNERMODEL_USER";
const char* const DemoExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};
// What an edit leaves in the title file and in the project file's header alike: a set is
// whole when both name the same edit.
quint8 StationOf(int k)
{
    return quint8(k % 200 + 1);
}

Btn ButtonOf(const QString& word)
{
    return word == QLatin1String("Y") ? Btn::Yes : word == QLatin1String("C") ? Btn::Cancel : Btn::No;
}

// An editor in a process of its own, as one user on one computer.
class TOwnerProc {
public:
    TOwnerProc(const QString& folder, const QString& host, bool otherUser, QString* why)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(DirVar), folder);
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        if (!host.isEmpty())
            env.insert(QLatin1String(HostVar), host);
        QString program = QCoreApplication::applicationFilePath();
        QStringList args{QStringLiteral("--gtest_filter=OwnerModel.ChildEditor")};
        if (otherUser) {
            // Another user of the folder's group: its own home, the folder's group.
            FHome = std::make_unique<QTemporaryDir>();
            ::chown(QFile::encodeName(FHome->path()).constData(), 65534, 65534);
            for (const char* v : {"XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"})
                env.remove(QLatin1String(v));
            env.insert(QStringLiteral("HOME"), FHome->path());
            env.insert(QStringLiteral("TMPDIR"), FHome->path());
            env.insert(QLatin1String(UserVar), QStringLiteral("1"));
            FProc.setWorkingDirectory(FHome->path());
            args.prepend(program);
            args = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")} + args;
            program = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        }
        FProc.setProcessEnvironment(env);
        FProc.setProcessChannelMode(QProcess::SeparateChannels);
        FProc.start(program, args);
        FProc.waitForStarted(20000);
        const QString ready = Wait("ready");
        FTag = ready.section(u' ', 0, 0);
        if (why && (ready.startsWith(u'<') || FTag.isEmpty()))
            *why = ready + QString::fromLocal8Bit(FProc.readAllStandardError().right(400));
    }
    ~TOwnerProc()
    {
        if (FProc.state() != QProcess::NotRunning) {
            FProc.kill();
            FProc.waitForFinished(10000);
        }
    }
    // The answer line of a command, or "<gone>" when the process died on the way.
    QString Send(const QString& command)
    {
        FProc.write(command.toUtf8() + '\n');
        FProc.waitForBytesWritten(5000);
        return Wait("done");
    }
    void Kill()
    {
        FProc.kill();
        FProc.waitForFinished(10000);
    }
    bool Alive() const { return FProc.state() != QProcess::NotRunning; }
    const QString& Tag() const { return FTag; }

private:
    QString Wait(const char* until)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            while (FProc.canReadLine()) {
                const QByteArray line = FProc.readLine();
                if (line.startsWith(until))
                    return QString::fromUtf8(line.mid(qsizetype(strlen(until)) + 1)).chopped(1);
            }
            if (FProc.state() == QProcess::NotRunning)
                return QStringLiteral("<gone>");
            FProc.waitForReadyRead(50);
        }
        return QStringLiteral("<timeout>");
    }
    std::unique_ptr<QTemporaryDir> FHome;
    QProcess FProc;
    QString FTag;
};

// What the editor shows of the project: its file, its first title, whether it is changed.
struct TShown {
    QString File, Title;
    bool Modified = false;
    QStringList Boxes;
};

TShown Parse(const QString& done)
{
    TShown s;
    const QStringList f = done.split(u'\t');
    s.File = f.value(0);
    s.Title = f.value(1);
    s.Modified = f.value(2) == QLatin1String("1");
    if (!f.value(3).isEmpty())
        s.Boxes = f.value(3).replace(QChar(0x1e), u'\n').split(QChar(0x1f));
    return s;
}

class OwnerModel : public ::testing::Test {
public:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Boxes << c.Text;
            return Answers.isEmpty() ? Btn::No : Answers.takeFirst();
        });
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen.isEmpty() ? QString() : Chosen.takeFirst(); });
    }
    void TearDown() override
    {
        TSafeFile::SetFailHook(nullptr);
        V.reset();
        UiSeams::ResetHooks();
    }
    std::unique_ptr<TVhm> V;
    QStringList Boxes, Chosen;
    QList<Btn> Answers;
};

// ---- The editor process ----------------------------------------------------------------

// Commands on stdin, one "done" line each: the project's file, its first title, whether it
// is changed, and the boxes shown.
TEST_F(OwnerModel, ChildEditor)
{
    const QString dir = qEnvironmentVariable(DirVar);
    if (dir.isEmpty())
        GTEST_SKIP() << "the editor process of the owner model";
    const QString host = qEnvironmentVariable(HostVar);
    if (!host.isEmpty()) {
        // A computer of its own where the system lets this process have one.
        const QByteArray name = host.toUtf8();
        if (::unshare(CLONE_NEWUTS) != 0 || ::sethostname(name.constData(), size_t(name.size())) != 0)
            TProcessId::SetHostForTests(host);
    }
    ::umask(022);
    // Another editor's guard left by a kill is waited for briefly: the save then fails and says so.
    TFileLock::SetWaitMs(300);
    V = std::make_unique<TVhm>();
    V->show();
    QApplication::processEvents();
    V->AppTitle = QStringLiteral("KivEditor");
    V->AutoSave = true;
    V->SaveTimeInterval = 5;
    int killAt = 0;
    TSafeFile::SetFailHook([&](const QString&, TSafeFile::TStep step, qint64 written, qint64*) {
        const bool counted = step == TSafeFile::TStep::Rename || step == TSafeFile::TStep::Link
                             || step == TSafeFile::TStep::Remove || (step == TSafeFile::TStep::Write && written == 0);
        if (counted && killAt > 0 && --killAt == 0)
            ::raise(SIGKILL);
        return 0;
    });
    std::printf("ready %s\n", qPrintable(TProcessId::SelfTag()));
    std::fflush(stdout);
    auto answers = [](const QString& word) {
        QList<Btn> out;
        for (const QChar c : word)
            out << ButtonOf(QString(c));
        return out;
    };
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).split(u' ');
        Boxes.clear();
        Chosen.clear();
        // Save, Save As and Close are no commands of the window without a project.
        const bool none = V->PgDataList.empty();
        if (none && (w[0] == QLatin1String("save") || w[0] == QLatin1String("saveas") || w[0] == QLatin1String("close")))
            killAt = 0;
        else if (w[0] == QLatin1String("open")) {
            Answers = answers(w.value(2));
            Chosen = {QDir(dir).filePath(w[1])};
            V->TbOpenClick(nullptr);
        } else if (w[0] == QLatin1String("edit")) {
            if (!V->PgDataList.empty()) {
                const int k = w[1].toInt();
                V->PgDataList[0]->Title = QStringLiteral("T%1").arg(k);
                V->HmiStation = StationOf(k);
                V->MarkModified();
            }
        } else if (w[0] == QLatin1String("save")) {
            Answers = answers(w.value(1));
            V->TbSaveClick(nullptr);
        } else if (w[0] == QLatin1String("saveas")) {
            Answers = answers(w.value(2));
            Chosen = {QDir(dir).filePath(w[1])};
            V->MmSaveAsClick(nullptr);
        } else if (w[0] == QLatin1String("close")) {
            Answers = answers(w.value(1));
            V->MmClosePrjClick(nullptr);
        } else if (w[0] == QLatin1String("tick")) {
            V->AutoSaveTimerProc();
        } else if (w[0] == QLatin1String("killat")) {
            killAt = w[1].toInt();
        } else if (w[0] == QLatin1String("quit")) {
            break;
        }
        QStringList shown;
        for (const QString& b : Boxes)
            shown << QString(b).replace(u'\n', QChar(0x1e)).replace(u'\t', u' ');
        const bool open = !V->PgDataList.empty();
        std::printf("done %s\t%s\t%d\t%s\n", open ? qPrintable(QFileInfo(V->PrjFile()).fileName()) : "-",
                    open ? qPrintable(V->PgDataList[0]->Title) : "-", V->Modified ? 1 : 0,
                    qPrintable(shown.join(QChar(0x1f))));
        std::fflush(stdout);
    }
    V.reset();
}

// ---- The model -------------------------------------------------------------------------

struct TEditor {
    QString Name, Host;
    bool OtherUser = false;
    std::unique_ptr<TOwnerProc> Proc;
    QString Open;  // the project it has open (its key), empty for none
    QString Title;
};

struct TProject {
    QString Current;           // the title of the set on disk now
    std::set<QString> Pending;  // sets of saves cut off after their journal: may still be completed
};

// A dead editor's copy of unsaved work: its bytes stay on disk until its project is opened.
struct TOrphan {
    QString Project;
    QByteArray Digest;
    QString Name;
};

// The longest piece of a message's text between its place holders.
QString Fragment(int n)
{
    QString best;
    for (const QString& piece : MsgText(n).split(QRegularExpression(QStringLiteral("%[0-9]"))))
        if (piece.size() > best.size())
            best = piece;
    return best;
}

class TOwnerRun {
public:
    TOwnerRun(const QString& dir, bool folds, bool otherUser) : FDir(dir), FFolds(folds), FOtherUser(otherUser) {}

    // The projects by the names an open may use; on a volume that folds case, DEMO.KVE is Demo.kve.
    QStringList Names() const
    {
        QStringList n{QStringLiteral("Demo.kve"), QStringLiteral("Demo~1.kve")};
        if (FFolds)
            n << QStringLiteral("DEMO.KVE");
        return n;
    }
    QString Key(const QString& name) const { return FFolds ? name.toLower() : name; }

    void Put()
    {
        for (const QString& stem : {QStringLiteral("Demo"), QStringLiteral("Demo~1")})
            for (const char* ext : DemoExts)
                TestFiles::Put(FDir + QLatin1Char('/') + stem + QLatin1String(ext),
                               Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
        for (const QString& n : {QStringLiteral("Demo.kve"), QStringLiteral("Demo~1.kve")})
            FProjects[Key(n)].Current = OnDisk(n).first;
    }

    // The first title of the project's set on disk and whether the set is whole.
    std::pair<QString, bool> OnDisk(const QString& name) const
    {
        const QString kve = FDir + QLatin1Char('/') + name;
        const QString til = kve.chopped(4) + QStringLiteral(".Til");
        const std::optional<TPrjHeader> h = TPrjFile::DecodeHeader(Bytes(kve));
        const std::optional<QStringList> t = TPrjFile::DecodeTitles(Bytes(til), 3);
        if (!h || !t || t->isEmpty())
            return {QStringLiteral("<unreadable>"), false};
        const QString title = t->first();
        if (!title.startsWith(u'T'))
            return {title, h->HmiStation == FBaseStation};
        return {title, h->HmiStation == StationOf(title.mid(1).toInt())};
    }

    void Run(unsigned seed, int steps)
    {
        std::mt19937 rng(seed);
        std::cout << "[ OwnerModel ] seed " << seed << (FFolds ? " (a volume that folds case)" : "") << std::endl;
        FBaseStation = TPrjFile::DecodeHeader(Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo.kve")))->HmiStation;
        Put();
        FEditors.resize(FOtherUser ? 3 : 2);
        FEditors[0].Name = QStringLiteral("A");
        FEditors[1].Name = QStringLiteral("B");
        FEditors[1].Host = QStringLiteral("far-computer");
        if (FOtherUser) {
            FEditors[2].Name = QStringLiteral("C");
            FEditors[2].OtherUser = true;
        }
        auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        auto answers = [&](int n) {
            QString a;
            for (int i = 0; i < n; ++i)
                a += QLatin1Char("YNYC"[pick(4)]);
            return a;
        };
        for (int step = 0; step < steps; ++step) {
            TEditor& e = FEditors[size_t(pick(int(FEditors.size())))];
            if (!e.Proc || !e.Proc->Alive()) {
                QString why;
                e.Proc = std::make_unique<TOwnerProc>(FDir, e.Host, e.OtherUser, &why);
                if (!why.isEmpty() && e.OtherUser) {
                    // The test program cannot run as another user here: two editors of one user.
                    std::cout << "[ OwnerModel ] no second user: " << why.toStdString() << std::endl;
                    FEditors.pop_back();
                    continue;
                }
                ASSERT_TRUE(why.isEmpty()) << e.Name.toStdString() << " did not start: " << why.toStdString();
                e.Open.clear();
                e.Title.clear();
                FLog << QStringLiteral("%1 started").arg(e.Name);
                continue;
            }
            QString command;
            // An editor without a project mostly opens one, as a user does.
            const int kind = e.Open.isEmpty() && pick(100) < 80 ? 0 : pick(100);
            const bool armed = pick(100) < 8;  // killed at a write or rename of this command
            if (kind < 18)
                command = QStringLiteral("open %1 %2").arg(Names()[pick(int(Names().size()))], answers(6));
            else if (kind < 40)
                command = QStringLiteral("edit %1").arg(++FEdit);
            else if (kind < 58)
                command = QStringLiteral("save %1").arg(answers(4));
            else if (kind < 63)
                command = QStringLiteral("saveas %1 %2").arg(Names()[pick(int(Names().size()))], answers(5));
            else if (kind < 73)
                command = QStringLiteral("close %1").arg(answers(4));
            else if (kind < 93)
                command = QStringLiteral("tick");
            else if (kind < 97)
                command = QStringLiteral("quit");
            else
                command = QStringLiteral("kill");
            if (armed && command != QLatin1String("kill") && !command.startsWith(QLatin1String("edit")))
                e.Proc->Send(QStringLiteral("killat %1").arg(1 + pick(10)));
            const std::map<QString, QString> before = Current();
            const QString where = QStringLiteral("seed %1 step %2: %3 %4").arg(seed).arg(step).arg(e.Name, command);
            FLog << where;
            QString done;
            if (command == QLatin1String("kill")) {
                OrphansOf(e);
                e.Proc->Kill();
                done = QStringLiteral("<gone>");
            } else if (command == QLatin1String("quit")) {
                // Exit: the close with its question, then the program ends.
                e.Proc->Send(QStringLiteral("close ") + answers(4));
                done = e.Proc->Send(QStringLiteral("quit"));
            } else {
                done = e.Proc->Send(command);
            }
            const bool died = done == QLatin1String("<gone>") && command != QLatin1String("kill") && command != QLatin1String("quit");
            if (died)
                OrphansOf(e);  // what it wrote before the kill
            FKills += died || command == QLatin1String("kill");
            ASSERT_NE(done, QStringLiteral("<timeout>")) << where.toStdString();
            const TShown shown = Parse(done);
            if (qEnvironmentVariableIsSet("KIV_OWNERMODEL_TRACE")) std::cout << where.toStdString() << " => " << done.toStdString() << std::endl;
            Check(e, command, before, done.startsWith(u'<') ? std::nullopt : std::optional(shown), where);
            if (HasFatalFailure())
                return;
            if (done.startsWith(u'<')) {
                e.Open.clear();
            } else {
                e.Open = shown.File == QLatin1String("-") ? QString() : Key(shown.File);
                e.Title = shown.Title;
            }
        }
        for (TEditor& e : FEditors)
            e.Proc.reset();
        std::cout << "[ OwnerModel ] seed " << seed << ": " << FEditors.size() << " editors, " << FKills << " killed;";
        for (const auto& [msg, n] : FSeen)
            std::cout << " " << msg << "x" << n;
        std::cout << std::endl;
    }

    std::string Log() const { return FLog.mid(qMax(0, int(FLog.size()) - 25)).join(u'\n').toStdString(); }

private:
    static bool HasFatalFailure() { return ::testing::Test::HasFatalFailure(); }

    std::map<QString, QString> Current() const
    {
        std::map<QString, QString> out;
        for (const QString& n : {QStringLiteral("Demo.kve"), QStringLiteral("Demo~1.kve")})
            out[Key(n)] = OnDisk(n).first;
        return out;
    }

    // The copies a dying editor leaves: every set whose note it wrote.
    void OrphansOf(const TEditor& e)
    {
        for (const QString& f : QDir(FDir).entryList(QDir::Files | QDir::Hidden)) {
            if (!f.contains(QLatin1String(".Own")))
                continue;
            const auto note = TPrjCopyNote::Decode(Bytes(FDir + QLatin1Char('/') + f));
            if (!note || note->Writer != e.Proc->Tag())
                continue;
            const QString kve = FDir + QLatin1Char('/') + QString(f).replace(QLatin1String(".Own"), QString());
            if (QFileInfo::exists(kve))
                FOrphans.push_back({Key(note->Project), QCryptographicHash::hash(Bytes(kve), QCryptographicHash::Sha256), kve});
        }
    }

    void Check(const TEditor& e, const QString& command, const std::map<QString, QString>& before,
               const std::optional<TShown>& shown, const QString& where)
    {
        const std::string at = where.toStdString() + " (" + (shown ? shown->Boxes.join(u'|').toStdString() : "killed") + ")\nfiles: "
                               + QDir(FDir).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString() + "\n" + Log();
        const bool killedWriting = !shown && !command.startsWith(QLatin1String("edit"));
        // 1. Each project is one whole set: the last reported, or a cut save's completed.
        for (const QString& n : {QStringLiteral("Demo.kve"), QStringLiteral("Demo~1.kve")}) {
            // A save cut off in its renames is whole once an open completes it.
            const QStringList journals = QDir(FDir).entryList({n + QStringLiteral(".Jnl*")}, QDir::Files);
            if (std::any_of(journals.cbegin(), journals.cend(), [](const QString& j) { return !j.contains(QLatin1String(".Aside")); }))
                continue;
            const auto [title, whole] = OnDisk(n);
            ASSERT_TRUE(whole) << n.toStdString() << " holds a mix: " << title.toStdString() << "\n" << at;
            TProject& p = FProjects[Key(n)];
            if (title != p.Current) {
                // Only this editor ran: its state before the step or after it.
                const bool byThis = (shown && shown->Title == title) || e.Title == title;
                ASSERT_TRUE(byThis || p.Pending.count(title) || (killedWriting && e.Title == title))
                    << n.toStdString() << " went from " << p.Current.toStdString() << " to " << title.toStdString()
                    << ", which no editor saved last\n" << at;
                p.Current = title;
                p.Pending.clear();
            }
            // A save reported ends every earlier cut one.
            if (shown && shown->Boxes.contains(MsgText(28)) && Key(shown->File) == Key(n))
                p.Pending.clear();
        }
        // A save cut off with its journal whole may be completed later, until a later save
        // of the same files: never after it.
        if (killedWriting && !e.Title.isEmpty() && e.Title != QLatin1String("-")) {
            if (!e.Open.isEmpty())
                FProjects[e.Open].Pending.insert(e.Title);
            if (command.startsWith(QLatin1String("saveas ")))
                FProjects[Key(command.section(u' ', 1, 1))].Pending.insert(e.Title);
        }
        // A project open in its editor, not shared: that editor decides about its copies.
        if (shown && shown->File != QLatin1String("-") && !shown->Boxes.join(u'|').contains(Fragment(949)))
            std::erase_if(FOrphans, [&](const TOrphan& o) { return o.Project == Key(shown->File); });
        (void)before;
        if (!shown)
            return;
        for (const int msg : {28, 121, 949, 975, 977, 1080, 1081, 1084, 77, 525})
            if (shown->Boxes.join(u'|').contains(Fragment(msg)))
                ++FSeen[msg];
        // 2. An open offers only its own project's copies.
        for (const QString& box : shown->Boxes) {
            const QString ask = MsgText(121);
            if (!box.startsWith(ask))
                continue;
            const QString copy = QDir::fromNativeSeparators(box.mid(ask.size()).section(u'?', 0, 0));
            const auto note = TPrjCopyNote::Decode(Bytes(TPrjCopyNote::NoteFile(copy)));
            ASSERT_TRUE(note.has_value()) << "offered without a note: " << copy.toStdString() << "\n" << at;
            ASSERT_TRUE(command.startsWith(QLatin1String("open ")));
            const QString opened = command.section(u' ', 1, 1);
            ASSERT_TRUE(note->Guards(FDir + QLatin1Char('/') + opened))
                << "an open of " << opened.toStdString() << " offered " << copy.toStdString() << " of "
                << note->Project.toStdString() << "\n" << at;
            // Offered: from here that project's editor decides what becomes of them.
            std::erase_if(FOrphans, [&](const TOrphan& o) { return o.Project == Key(opened); });
        }
        // 3. A dead editor's copies are there until its project is opened again.
        std::set<QByteArray> have;
        for (const QString& f : QDir(FDir).entryList(QDir::Files | QDir::Hidden))
            have.insert(QCryptographicHash::hash(Bytes(FDir + QLatin1Char('/') + f), QCryptographicHash::Sha256));
        for (const TOrphan& o : FOrphans)
            ASSERT_TRUE(have.count(o.Digest)) << "the copy " << o.Name.toStdString() << " of a dead editor is gone\n" << at;
    }

    QString FDir;
    bool FFolds = false, FOtherUser = false;
    quint8 FBaseStation = 0;
    std::vector<TEditor> FEditors;
    std::map<QString, TProject> FProjects;
    std::vector<TOrphan> FOrphans;
    QStringList FLog;
    int FEdit = 0, FKills = 0;
    std::map<int, int> FSeen;
};

// The folder two users share: group-owned by the other user's group and writable by it,
// where the run is root and setpriv is there; else one user.
bool ShareWithAnotherUser(const QString& dir)
{
    if (::geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        return false;
    const QByteArray d = QFile::encodeName(dir);
    // The folders above must let that user pass.
    for (QString up = QFileInfo(dir).absolutePath(); up.size() > 1; up = QFileInfo(up).absolutePath()) {
        struct stat st {};
        if (::stat(QFile::encodeName(up).constData(), &st) == 0 && !(st.st_mode & S_IXOTH))
            return false;
    }
    return ::chown(d.constData(), 0, 65534) == 0 && ::chmod(d.constData(), 02775) == 0;
}
}

TEST_F(OwnerModel, SeededSequencesKeepTheNewestSaveAndEveryOwnersCopies)
{
    if (!qEnvironmentVariableIsEmpty(DirVar))
        GTEST_SKIP();
    // The message texts the boxes are told by.
    V = std::make_unique<TVhm>();
    ASSERT_FALSE(MsgText(121).contains(QLatin1String("121"))) << MsgText(121).toStdString();
    const mode_t mask = ::umask(022);
    // A failing seed once found is kept as a fixed case at the front.
    for (const unsigned seed : {1u, 7u, 20261216u}) {
        // Where another user may reach it: the system's shared temporary folder.
        QTemporaryDir tmp(QStringLiteral("/tmp/KivOwner-XXXXXX"));
        const bool users = ShareWithAnotherUser(tmp.path());
        TOwnerRun run(tmp.path(), false, users);
        run.Run(seed, qEnvironmentVariableIntValue("KIV_OWNERMODEL_STEPS") > 0 ? qEnvironmentVariableIntValue("KIV_OWNERMODEL_STEPS") : 150);
        if (HasFatalFailure())
            break;
    }
    ::umask(mask);
}
