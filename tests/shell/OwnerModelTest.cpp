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
#include "platform/TSafeFileSet.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjCopyNote.h"
#include "project/TPrjFile.h"
#include "project/TPrjFiles.h"
#include "shell/TVhm.h"
#include "support/TCodePageScope.h"
#include "support/TestEnv.h"
#include "support/TestFiles.h"
#include "support/shell/MsgFragment.h"
#include "support/shell/ShownEditor.h"
#include "support/shell/TFatMount.h"
#include "support/shell/TOwnerProc.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

using TOwnerProcVars::DirVar;
using TOwnerProcVars::HostVar;
using TOwnerProcVars::UserVar;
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
    s.File = QFile::decodeName(QByteArray::fromPercentEncoding(f.value(0).toUtf8()));
    s.Title = f.value(1);
    s.Modified = f.value(2) == QLatin1String("1");
    if (!f.value(3).isEmpty())
        for (const QString& b : f.value(3).split(QChar(0x1f)))
            s.Boxes << QString::fromUtf8(QByteArray::fromPercentEncoding(b.toLatin1()));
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
    void PutDemo(const QString& dir, const QString& stem = QStringLiteral("Demo"), const QByteArray& til = {})
    {
        for (const char* ext : DemoExts)
            TestFiles::Put(dir + QLatin1Char('/') + stem + QLatin1String(ext),
                           QLatin1String(ext) == QLatin1String(".Til") && !til.isEmpty()
                               ? til
                               : Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
    }
    void NewEditor(bool autoSave = false)
    {
        V.reset();
        V = ShownEditor(autoSave ? 5 : 0);
    }
    void Open(const QString& path, QList<Btn> answers = {})
    {
        Boxes.clear();
        Answers = std::move(answers);
        Chosen = {path};
        V->TbOpenClick(nullptr);
    }
    void Edit(const QString& title)
    {
        V->PgDataList[0]->Title = title;
        V->MarkModified();
    }
    bool Said(int n) const { return Boxes.join(u'|').contains(MsgFragment(n)); }
    std::string Told() const { return Boxes.join(u'\n').toStdString(); }
    static QString FirstTitle(const QString& til)
    {
        const std::optional<QStringList> t = TPrjFile::DecodeTitles(Bytes(til), 3);
        return t && !t->isEmpty() ? t->first() : QString();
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
    bool octal = false;
    const int mask = qEnvironmentVariable(TOwnerProcVars::UmaskVar).toInt(&octal, 8);
    ::umask(octal ? mode_t(mask) : mode_t(022));
    // Another editor's guard left by a kill is waited for briefly: the save then fails and says so.
    TFileLock::SetWaitMs(300);
    V = ShownEditor(5);
    int killAt = 0;
    QString cutAt;  // the file whose putting in place the kill stops
    TSafeFile::SetFailHook([&](const QString& target, TSafeFile::TStep step, qint64 written, qint64*) {
        if (step == TSafeFile::TStep::Rename && !cutAt.isEmpty() && QFileInfo(target).fileName() == cutAt)
            ::raise(SIGKILL);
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
        // Names come percent-encoded: a tab, a line end or a space is part of a name.
        QStringList w = QString::fromStdString(line).split(u' ');
        for (QString& word : w)
            word = QFile::decodeName(QByteArray::fromPercentEncoding(word.toUtf8()));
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
        } else if (w[0] == QLatin1String("cutat")) {
            cutAt = w[1];
        } else if (w[0] == QLatin1String("killat")) {
            killAt = w[1].toInt();
        } else if (w[0] == QLatin1String("quit")) {
            break;
        }
        QStringList shown;
        for (const QString& b : Boxes)
            shown << QString::fromLatin1(b.toUtf8().toPercentEncoding());
        const bool open = !V->PgDataList.empty();
        std::printf("done %s\t%s\t%d\t%s\n",
                    open ? QFile::encodeName(QFileInfo(V->PrjFile()).fileName()).toPercentEncoding().constData() : "-",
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
    bool Edited = false;  // an edit (or a copy taken) since its last open or reported save
    int Umask = 022;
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


class TOwnerRun {
public:
    TOwnerRun(const QString& dir, bool folds, bool otherUser) : FDir(dir), FFolds(folds), FOtherUser(otherUser) {}

    // The projects of the folder: two namesakes, and where the volume takes any name, one
    // whose name holds a tab, a line end and a backslash (copied in from elsewhere).
    QStringList Projects() const
    {
        QStringList n{QStringLiteral("Demo.kve"), QStringLiteral("Demo~1.kve")};
        if (!FFolds)
            n << QStringLiteral("Odd\tna\\me\nhere.kve");
        return n;
    }
    // The projects by the names an open may use; on a volume that folds case, DEMO.KVE is Demo.kve.
    QStringList Names() const
    {
        QStringList n = Projects();
        if (FFolds)
            n << QStringLiteral("DEMO.KVE");
        return n;
    }
    // A name as a word of an editor's command.
    static QString Word(const QString& name) { return QString::fromLatin1(QFile::encodeName(name).toPercentEncoding()); }
    QString Key(const QString& name) const { return FFolds ? name.toLower() : name; }
    // The copy a question offering one names, as it shows it.
    static QString ShownCopy(const QString& box) { return box.mid(MsgText(121).size()).section(u'?', 0, 0); }
    // The file of the folder a message names as shown (control characters escaped).
    QString Named(const QString& shown) const
    {
        const QString name = shown.section(u'/', -1);
        for (const QString& f : QDir(FDir).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (ShownPath(f) == name)
                return FDir + QLatin1Char('/') + f;
        return shown;
    }

    void Put()
    {
        for (const QString& n : Projects())
            for (const char* ext : DemoExts)
                TestFiles::Put(FDir + QLatin1Char('/') + n.chopped(4) + QLatin1String(ext),
                               Bytes(TestEnv::ProjectsDir() + QStringLiteral("/Demo") + QLatin1String(ext)));
        for (const QString& n : Projects())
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
        // A and the other user C under umask 077: what each writes anew only its owner reads
        // (C cannot read A's lock, copies or journals; A, as root, reads C's).
        FEditors[0].Umask = 077;
        if (FOtherUser) {
            FEditors[2].Name = QStringLiteral("C");
            FEditors[2].OtherUser = true;
            FEditors[2].Umask = 077;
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
                e.Proc = std::make_unique<TOwnerProc>(FDir, e.Host, e.OtherUser, &why, e.Umask);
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
                command = QStringLiteral("open %1 %2").arg(Word(Names()[pick(int(Names().size()))]), answers(6));
            else if (kind < 40)
                command = QStringLiteral("edit %1").arg(++FEdit);
            else if (kind < 58)
                command = QStringLiteral("save %1").arg(answers(4));
            else if (kind < 63)
                command = QStringLiteral("saveas %1 %2").arg(Word(Names()[pick(int(Names().size()))]), answers(5));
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
            const TSnap pre = Snap();
            const bool wasModified = e.Edited;
            const QString openBefore = e.Open;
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
            if (qEnvironmentVariableIsSet("KIV_OWNERMODEL_TRACE"))
                std::cout << where.toStdString() << " => " << done.toStdString() << "\n    "
                          << QDir(FDir).entryList({QStringLiteral("~*")}, QDir::Files).join(u' ').toStdString() << std::endl;
            const std::optional<TShown> seen = done.startsWith(u'<') ? std::nullopt : std::optional(shown);
            Check(e, command, before, seen, where);
            if (HasFatalFailure())
                return;
            CheckNeverShown(e, command, pre, seen, wasModified, openBefore, where);
            if (HasFatalFailure())
                return;
            if (done.startsWith(u'<')) {
                e.Open.clear();
                e.Edited = false;
            } else {
                e.Open = shown.File == QLatin1String("-") ? QString() : Key(shown.File);
                e.Title = shown.Title;
                if (command.startsWith(QLatin1String("open ")) || e.Open.isEmpty())
                    e.Edited = shown.Modified;
                else if (command.startsWith(QLatin1String("edit ")))
                    e.Edited = true;
                else if (shown.Boxes.contains(MsgText(28)))
                    e.Edited = false;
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
        for (const QString& n : Projects())
            out[Key(n)] = OnDisk(n).first;
        return out;
    }

    // The folder before a step: every file's bytes, and of each lock whether the other user
    // may read it.
    struct TSnap {
        std::map<QString, QByteArray> Files;
        std::map<QString, bool> LockReadable;  // by the other user
    };
    TSnap Snap() const
    {
        TSnap s;
        for (const QString& f : QDir(FDir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            const QString path = FDir + QLatin1Char('/') + f;
            s.Files[f] = Bytes(path);
            if (f.startsWith(u'.') && f.endsWith(QLatin1String(".Lck"))) {
                struct stat st {};
                ::stat(QFile::encodeName(path).constData(), &st);
                s.LockReadable[f] = st.st_uid == 65534 || (st.st_mode & S_IROTH) || (st.st_gid == 65534 && (st.st_mode & S_IRGRP));
            }
        }
        return s;
    }
    static bool IsNote(const QString& f) { return f.startsWith(u'~') && f.endsWith(QLatin1String(".Own")); }

    // What no editor does to work it was never shown: a copy set leaves its place only in a
    // session that was offered it (or its writer's own); a lock that exists goes only when
    // its owner is known dead (to the editor that removes it); a cut save set aside is named;
    // a close with no edit writes no byte of the project.
    void CheckNeverShown(const TEditor& e, const QString& command, const TSnap& pre, const std::optional<TShown>& shown,
                         bool wasModified, const QString& openBefore, const QString& where)
    {
        const TSnap post = Snap();
        const std::string at = where.toStdString() + " (" + (shown ? shown->Boxes.join(u'|').toStdString() : "killed")
                               + ")\n" + Log();
        const QString tag = e.Proc ? e.Proc->Tag() : QString();
        const QString boxes = shown ? shown->Boxes.join(u'|') : QString();
        // Offered in this step: the set each question named, as it was before the step.
        if (shown)
            for (const QString& box : shown->Boxes)
                if (box.startsWith(MsgText(121))) {
                    // As it was before, or as the open's recovery completed it (the box shows
                    // the name with its control characters escaped).
                    const QString note = TPrjCopyNote::NoteFile(ShownCopy(box)).section(u'/', -1);
                    for (const TSnap* snap : {&pre, &post})
                        for (const auto& [f, bytes] : snap->Files)
                            if (ShownPath(f).compare(note, FFolds ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0)
                                FOffered[tag].insert(bytes);
                }
        for (const auto& [f, bytes] : pre.Files) {
            // A set is its project file's copy with its note: what a removal cut off left of
            // one (no project file) is nothing an open could offer.
            if (!IsNote(f) || !pre.Files.count(f.chopped(4)))
                continue;
            const auto it = post.Files.find(f);
            if (it != post.Files.end() && it->second == bytes)
                continue;
            const std::optional<TPrjCopyNote> was = TPrjCopyNote::Decode(bytes);
            if ((was && was->Writer == tag) || FOffered[tag].count(bytes))
                continue;
            // Its own writer's later set in its place: a cut write of that writer completed.
            const std::optional<TPrjCopyNote> now = it != post.Files.end() ? TPrjCopyNote::Decode(it->second) : std::nullopt;
            if (was && now && now->Writer == was->Writer)
                continue;
            FAIL() << "the copy set " << f.toStdString() << " of " << (was ? was->Writer.toStdString() : "?")
                          << " was moved or removed by " << e.Name.toStdString() << ", which was never shown it\n" << at;

        }
        for (const auto& [f, readable] : pre.LockReadable) {
            const QByteArray& bytes = pre.Files.at(f);
            const auto it = post.Files.find(f);
            if (it != post.Files.end() && it->second == bytes)
                continue;
            const qint64 pid = bytes.split('\n').value(2).toLongLong();
            if (e.Proc && pid == e.Proc->Pid())
                continue;  // its own, released
            ASSERT_TRUE(readable || !e.OtherUser)
                << "the lock " << f.toStdString() << ", which " << e.Name.toStdString() << " cannot read, was removed by it\n" << at;
            // The user said that the other computer's editor had gone (killed on the way, the
            // editor may have been told so without a box to show for it).
            const QString lockHost = QString::fromUtf8(bytes.split('\n').value(1));
            const QString actorHost = e.Host.isEmpty() ? TProcessId::Self().Host : e.Host;
            if (lockHost != actorHost && (boxes.contains(MsgFragment(975)) || (!shown && command.contains(u'Y'))))
                continue;
            for (const TEditor& o : FEditors)
                ASSERT_FALSE(o.Proc && o.Proc->Alive() && o.Proc->Pid() == pid)
                    << "the lock " << f.toStdString() << " of the live editor " << o.Name.toStdString() << " was removed by "
                    << e.Name.toStdString() << "\n" << at;
        }
        // A cut save kept aside is named to the user of the editor that set it aside.
        if (shown)
            for (const auto& [f, bytes] : post.Files)
                if (f.contains(QLatin1String(".Aside-")) && f.contains(QLatin1String(".Jnl")) && !pre.Files.count(f))
                    ASSERT_TRUE(boxes.contains(MsgFragment(1080)) || boxes.contains(MsgFragment(1085))
                                || boxes.contains(MsgFragment(1081)))
                        << f.toStdString() << " was kept aside unnamed\n" << at;
        // A close with no edit writes nothing of the project.
        const bool closes = command.startsWith(QLatin1String("close")) || command == QLatin1String("quit");
        if (closes && shown && !wasModified && !openBefore.isEmpty())
            for (const QString& n : Projects()) {
                if (Key(n) != openBefore)
                    continue;
                for (const char* ext : DemoExts) {
                    const QString f = n.chopped(4) + QLatin1String(ext);
                    const auto a = pre.Files.find(f), b = post.Files.find(f);
                    ASSERT_TRUE((a == pre.Files.end()) == (b == post.Files.end()) && (a == pre.Files.end() || a->second == b->second))
                        << "a close with no edit wrote " << f.toStdString() << "\n" << at;
                }
            }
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
        for (const QString& n : Projects()) {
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
                FProjects[Key(QFile::decodeName(QByteArray::fromPercentEncoding(command.section(u' ', 1, 1).toUtf8())))]
                    .Pending.insert(e.Title);
        }
        // A project open in its editor, not shared: that editor decides about its copies.
        if (shown && shown->File != QLatin1String("-") && !shown->Boxes.join(u'|').contains(MsgFragment(949)))
            std::erase_if(FOrphans, [&](const TOrphan& o) { return o.Project == Key(shown->File); });
        (void)before;
        if (!shown)
            return;
        for (const int msg : {28, 121, 949, 975, 977, 1080, 1081, 1084, 77, 525})
            if (shown->Boxes.join(u'|').contains(MsgFragment(msg)))
                ++FSeen[msg];
        // 2. An open offers only its own project's copies.
        for (const QString& box : shown->Boxes) {
            const QString ask = MsgText(121);
            if (!box.startsWith(ask))
                continue;
            const QString copy = Named(ShownCopy(box));
            const auto note = TPrjCopyNote::Decode(Bytes(TPrjCopyNote::NoteFile(copy)));
            ASSERT_TRUE(note.has_value()) << "offered without a note: " << copy.toStdString() << "\n" << at;
            ASSERT_TRUE(command.startsWith(QLatin1String("open ")));
            const QString opened = QFile::decodeName(QByteArray::fromPercentEncoding(command.section(u' ', 1, 1).toUtf8()));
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
    std::map<QString, std::set<QByteArray>> FOffered;  // by an editor process's mark: the notes of the sets it was shown
    QStringList FLog;
    int FEdit = 0, FKills = 0;
    std::map<int, int> FSeen;
};

int Steps()
{
    const int n = qEnvironmentVariableIntValue("KIV_OWNERMODEL_STEPS");
    return n > 0 ? n : 150;
}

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

TEST_F(OwnerModel, SeededSequencesKeepTheNewestSaveAndNeverShownWorkOfEveryOwner)
{
    if (!qEnvironmentVariableIsEmpty(DirVar))
        GTEST_SKIP();
    // The message texts the boxes are told by.
    V = std::make_unique<TVhm>();
    ASSERT_FALSE(MsgText(121).contains(QLatin1String("121"))) << MsgText(121).toStdString();
    const mode_t mask = ::umask(022);
    // Seeds run on every build; a seed that once failed stays (seed 5 on the volume that
    // folds case found DEMO.KVE read as another project), and so does its fixed case below.
    // The system's shared temporary folder (where another user may reach it), then a
    // volume held in memory where the system has one.
    const bool tmpfs = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    const std::pair<const char*, unsigned> runs[] = {
        {"/tmp", 1u}, {"/tmp", 7u}, {"/tmp", 20261216u}, {"/dev/shm", 20261218u}, {"/dev/shm", 11u}};
    for (const auto& [place, seed] : runs) {
        if (!tmpfs && QLatin1String(place) == QLatin1String("/dev/shm"))
            continue;
        QTemporaryDir tmp(QLatin1String(place) + QStringLiteral("/KivOwner-XXXXXX"));
        const bool users = ShareWithAnotherUser(tmp.path());
        std::cout << "[ OwnerModel ] in " << place << std::endl;
        TOwnerRun run(tmp.path(), false, users);
        run.Run(seed, Steps());
        if (HasFatalFailure())
            break;
    }
    // On a volume that folds case, DEMO.KVE is Demo.kve: opened by either name, one project.
    TFatMount fat;
    if (!fat.Mounted()) {
        std::cout << "[ OwnerModel ] no volume that folds case: " << fat.Why << std::endl;
    } else if (!HasFatalFailure()) {
        TOwnerRun run(fat.Dir, true, false);
        run.Run(5u, Steps());
        EXPECT_EQ(TFileNames::CaseOf(fat.Dir), Qt::CaseInsensitive);
    }
    ::umask(mask);
}

// ---- The project's files object, driven directly ----------------------------------------

namespace {
// Two editors of two computers (this process standing for each by its host name) on two
// namesake projects, driven through the project's files object as the window's routes drive
// it: open (another computer's lock taken over only once its editor is gone, as its user
// knows), auto-save ticks, save, close and kill. The model holds which editor process wrote
// each copy file and whether that process still runs.
class TFilesRun {
public:
    explicit TFilesRun(const QString& dir) : FDir(dir) {}
    ~TFilesRun() { TProcessId::SetHostForTests({}); }

    void Run(unsigned seed, int steps)
    {
        std::mt19937 rng(seed);
        std::cout << "[ OwnerModel ] files object, seed " << seed << std::endl;
        auto pick = [&rng](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
        const QString stems[] = {QStringLiteral("Demo"), QStringLiteral("Demo~1")};
        for (const QString& stem : stems)
            for (const char* ext : DemoExts)
                TestFiles::Put(FDir + QLatin1Char('/') + stem + QLatin1String(ext), QByteArray("project ") + ext);
        FEds[1].Host = QStringLiteral("far-computer");
        int kills = 0, removedOrphans = 0;
        for (int step = 0; step < steps; ++step) {
            const int who = pick(2);
            TEd& e = FEds[who];
            TProcessId::SetHostForTests(e.Host);
            const int kind = !e.Files ? 0 : pick(100);
            const QString where = QStringLiteral("seed %1 step %2: %3 ").arg(seed).arg(step).arg(QChar(who ? u'B' : u'A'));
            // Every copy file another editor process wrote, as it is before this step.
            std::map<QString, std::pair<int, QByteArray>> others;
            for (const auto& [file, w] : FWriter)
                if (w.first != e.Id && Digest(file) == w.second)
                    others[file] = w;
            bool saved = false;
            if (kind < 20) {
                Close(who);
                Open(who, stems[pick(2)]);
                FLog << where + QStringLiteral("open ") + e.Stem + (e.Files->Shared() ? QStringLiteral(" (shared)") : QString());
            } else if (kind < 55) {
                Tick(who, step);
                FLog << where + QStringLiteral("tick");
            } else if (kind < 75) {
                saved = e.Files->Owns();
                if (saved) {
                    e.Files->SavedOverCopies();
                    // A save leaves none of its own copies.
                    for (const QString& f : CopyFiles(e.Stem))
                        EXPECT_FALSE(FWriter.count(f) && FWriter[f].first == e.Id && QFileInfo::exists(f))
                            << (where + f).toStdString() << "\n" << Log();
                }
                FLog << where + QStringLiteral("save");
            } else if (kind < 92) {
                Close(who);
                FLog << where + QStringLiteral("close");
            } else {
                // Killed: its lock and copies stay as they were.
                e.Files.reset();
                FLive.erase(e.Id);
                ++kills;
                FLog << where + QStringLiteral("kill");
            }
            // A live editor's copy is removed or changed by no other; a dead editor's only by
            // a save of the editor that holds its project now.
            for (const auto& [file, w] : others) {
                if (Digest(file) == w.second)
                    continue;
                const bool ownProject = saved && CopyFiles(e.Stem).contains(file) && e.Files->Holds(Kve(e.Stem));
                ASSERT_TRUE(!FLive.count(w.first) && ownProject && !QFileInfo::exists(file))
                    << (where + file).toStdString() << " of " << w.first << "\n" << Log();
                ++removedOrphans;
            }
            // One editor holds a project; the copies it wrote are still its own.
            std::map<QString, int> holders;
            for (TEd& x : FEds)
                if (x.Files && x.Files->Holds(Kve(x.Stem))) {
                    ASSERT_EQ(++holders[x.Stem], 1) << where.toStdString() << "\n" << Log();
                    if (!x.Files->CopyOwn().empty()) {
                        EXPECT_TRUE(x.Files->CopiesAsWritten(CopyFiles(x.Stem), true)) << where.toStdString() << "\n" << Log();
                    }
                }
        }
        for (int who : {0, 1}) {
            TProcessId::SetHostForTests(FEds[who].Host);
            Close(who);
        }
        TProcessId::SetHostForTests({});
        std::cout << "[ OwnerModel ] files object, seed " << seed << ": " << kills << " killed, " << removedOrphans
                  << " copies of killed editors removed by their project's save" << std::endl;
    }

private:
    struct TEd {
        QString Host, Stem;
        int Id = 0;  // the editor process: a new one after a kill
        std::unique_ptr<TPrjFiles> Files;
    };
    QString Kve(const QString& stem) const { return FDir + QLatin1Char('/') + stem + QStringLiteral(".kve"); }
    QStringList CopyFiles(const QString& stem) const
    {
        QStringList out;
        for (const char* ext : DemoExts)
            out << FDir + QStringLiteral("/~") + stem + QLatin1String(ext);
        return out;
    }
    static QByteArray Digest(const QString& file)
    {
        return QFileInfo::exists(file) ? TSafeFileSet::Digest(Bytes(file)) : QByteArray();
    }
    std::string Log() const { return FLog.mid(qMax(0, int(FLog.size()) - 15)).join(u'\n').toStdString(); }

    void Open(int who, const QString& stem)
    {
        TEd& e = FEds[who];
        if (!FLive.count(e.Id)) {
            e.Id = ++FLastId;
            FLive.insert(e.Id);
        }
        e.Stem = stem;
        e.Files = std::make_unique<TPrjFiles>();
        e.Files->Name(Kve(stem));
        TFileLock::TOwner owner;
        TFileLock::TTake took = TFileLock::Take(Kve(stem), &owner);
        // Another computer's lock: its user knows whether that editor still runs.
        const bool holderLives = std::any_of(std::begin(FEds), std::end(FEds), [&](const TEd& x) {
            return &x != &e && x.Files && x.Stem == stem && x.Files->Holds(Kve(stem));
        });
        if (took == TFileLock::TTake::OtherHost && !holderLives)
            took = TFileLock::Take(Kve(stem), &owner, true);
        e.Files->LockTaken(took, owner);
        // Declined at the open: the copies there stay until the project is saved.
        TPrjFiles::TDigests declined;
        if (!e.Files->Shared())
            for (const QString& f : CopyFiles(stem))
                if (QFileInfo::exists(f))
                    declined.emplace_back(f, Digest(f));
        e.Files->CopiesOpened({}, declined);
    }
    void Tick(int who, int step)
    {
        TEd& e = FEds[who];
        const QStringList files = CopyFiles(e.Stem);
        // The window sets copies that are not its own aside first; here they are left.
        if (!e.Files->Owns() || !e.Files->CopiesAsWritten(files, false))
            return;
        TSafeFileSet set(files.first() + QStringLiteral(".Jnl"));
        for (const QString& f : files)
            set.Add(f, QByteArray::number(step) + ' ' + f.toUtf8());
        ASSERT_TRUE(set.Commit());
        e.Files->CopyFilesWritten(set.Digests());
        e.Files->CopyWritten(true);
        for (const auto& [file, digest] : set.Digests())
            FWriter[file] = {e.Id, digest};
    }
    void Close(int who)
    {
        TEd& e = FEds[who];
        if (!e.Files)
            return;
        e.Files->DropCopies();
        e.Files->Forget();
        e.Files.reset();
    }

    QString FDir;
    TEd FEds[2];
    int FLastId = 0;
    std::set<int> FLive;
    std::map<QString, std::pair<int, QByteArray>> FWriter;  // copy file: the editor process that wrote it, its digest
    QStringList FLog;
};
}

TEST_F(OwnerModel, SeededSequencesOfTheFilesObjectKeepEveryOwnersCopies)
{
    if (!qEnvironmentVariableIsEmpty(DirVar))
        GTEST_SKIP();
    // In memory where the system has it: what is tested here is who removes what, not the disk.
    const bool shm = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    for (const unsigned seed : {1u, 7u, 20261216u}) {
        QTemporaryDir tmp(shm ? QStringLiteral("/dev/shm/KivFiles-XXXXXX") : QDir::tempPath() + QStringLiteral("/KivFiles-XXXXXX"));
        TFilesRun run(tmp.path());
        run.Run(seed, 300);
        if (HasFatalFailure())
            break;
    }
}

// ---- The losses found, as fixed cases -----------------------------------------------------

// Another computer's editor is cut off in the middle of a save; here the project is opened
// beside it and saved: only with the user's word, and its older save never comes back over
// this one. Without that word nothing is saved, and the cut save is completed once that
// editor is let go.
TEST_F(OwnerModel, AnotherComputersCutSaveNeverReplacesALaterSave)
{
    for (const char* cut : {"Demo.rcp", "Demo.Til"}) {
        for (const Btn word : {Btn::Yes, Btn::No}) {
            SCOPED_TRACE(std::string(cut) + (word == Btn::Yes ? " saved over" : " not saved"));
            QTemporaryDir tmp;
            const QString dir = tmp.path();
            PutDemo(dir);
            {
                TOwnerProc far(dir, QStringLiteral("far-computer"), false, nullptr);
                far.Send(QStringLiteral("open Demo.kve"));
                far.Send(QStringLiteral("edit 5"));
                far.Send(QStringLiteral("cutat ") + QLatin1String(cut));
                ASSERT_EQ(far.Send(QStringLiteral("save Y")), QStringLiteral("<gone>"));
            }
            NewEditor();
            Open(dir + QStringLiteral("/Demo.kve"), {Btn::No});
            ASSERT_TRUE(Said(975)) << Told();
            if (QLatin1String(cut) != QLatin1String("Demo.rcp")) {
                // Part of that save is in place: never opened as a mix beside its editor;
                // let go, it is completed whole.
                EXPECT_TRUE(Said(978) && V->PgDataList.empty()) << Told();
                Open(dir + QStringLiteral("/Demo.kve"), {Btn::Yes});
                ASSERT_FALSE(V->PgDataList.empty()) << Told();
                EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T5"));
                EXPECT_EQ(TPrjFile::DecodeHeader(Bytes(dir + QStringLiteral("/Demo.kve")))->HmiStation, StationOf(5));
                V.reset();
                continue;
            }
            ASSERT_TRUE(Said(949)) << Told();
            ASSERT_FALSE(V->PgDataList.empty()) << Told();
            Edit(QStringLiteral("Later"));
            Boxes.clear();
            Answers = {word};
            V->TbSaveClick(nullptr);
            EXPECT_TRUE(Said(1081)) << Told();
            EXPECT_EQ(Said(28), word == Btn::Yes) << Told();
            V.reset();
            // That editor is let go: what is on disk is the newest save.
            NewEditor();
            Open(dir + QStringLiteral("/Demo.kve"), {Btn::Yes});
            ASSERT_FALSE(V->PgDataList.empty()) << Told();
            const QString want = word == Btn::Yes ? QStringLiteral("Later") : QStringLiteral("T5");
            EXPECT_EQ(V->PgDataList[0]->Title, want) << Told();
            EXPECT_EQ(FirstTitle(dir + QStringLiteral("/Demo.Til")), want);
            EXPECT_EQ(TPrjFile::DecodeHeader(Bytes(dir + QStringLiteral("/Demo.kve")))->HmiStation,
                      word == Btn::Yes ? V->HmiStation : StationOf(5));
            EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("Demo.kve.Jnl~*")}, QDir::Files).filter(QStringLiteral("Aside")).size()
                        == QDir(dir).entryList({QStringLiteral("Demo.kve.Jnl~*")}, QDir::Files).size());
            V.reset();
        }
    }
}

// An editor of Demo~1 (a name other systems give copies) dies with its work in its
// auto-save copies: Demo is opened and saved beside them without offering or removing
// them, and Demo~1 gets them back.
TEST_F(OwnerModel, ANamesakesCopiesAreOfferedOnlyToItAndRemovedByNoOther)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    PutDemo(dir);
    PutDemo(dir, QStringLiteral("Demo~1"));
    {
        TOwnerProc a(dir, {}, false, nullptr);
        a.Send(QStringLiteral("open Demo~1.kve"));
        a.Send(QStringLiteral("edit 3"));
        a.Send(QStringLiteral("tick"));
        a.Kill();
    }
    const QStringList copies = QDir(dir).entryList({QStringLiteral("~*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 5) << copies.join(u' ').toStdString();
    for (const Btn answer : {Btn::Yes, Btn::No}) {
        NewEditor(true);
        Open(dir + QStringLiteral("/Demo.kve"), {answer});
        EXPECT_FALSE(Said(121)) << Told();
        Edit(QStringLiteral("DemoSaved"));
        V->AutoSaveTimerProc();
        Answers = {Btn::Yes};
        V->TbSaveClick(nullptr);
        V->MmClosePrjClick(nullptr);
        for (const QString& f : copies)
            EXPECT_TRUE(QFileInfo::exists(dir + QLatin1Char('/') + f)) << f.toStdString();
    }
    NewEditor(true);
    Open(dir + QStringLiteral("/Demo~1.kve"), {Btn::Yes});
    EXPECT_TRUE(Boxes.join(u'|').contains(MsgText(121) + QDir::toNativeSeparators(dir + QStringLiteral("/~Demo~1.kve?"))))
        << Told();
    ASSERT_FALSE(V->PgDataList.empty());
    EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T3"));
    V.reset();
}

// Save As onto a project another editor has open names that editor first; a new project
// under the name of one in the folder writes nothing over it unasked, even with auto-save.
TEST_F(OwnerModel, NothingIsWrittenOverAProjectThisEditorDidNotMakeUnasked)
{
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    PutDemo(dir);
    PutDemo(dir, QStringLiteral("Other"));
    auto files = [&dir](const QString& stem) {
        QByteArray all;
        for (const char* ext : DemoExts)
            all += Bytes(dir + QLatin1Char('/') + stem + QLatin1String(ext));
        return all;
    };
    const QByteArray other = files(QStringLiteral("Other")), demo = files(QStringLiteral("Demo"));
    {
        TOwnerProc holder(dir, {}, false, nullptr);
        holder.Send(QStringLiteral("open Other.kve"));
        NewEditor();
        Open(dir + QStringLiteral("/Demo.kve"));
        Edit(QStringLiteral("Mine"));
        for (const Btn held : {Btn::No, Btn::Yes}) {
            Boxes.clear();
            Chosen = {dir + QStringLiteral("/Other.kve")};
            Answers = {Btn::Yes, held};  // 77, then the editor that holds it
            V->MmSaveAsClick(nullptr);
            EXPECT_TRUE(Said(1084)) << Told();
            EXPECT_EQ(files(QStringLiteral("Other")) == other, held == Btn::No);
        }
    }
    // File > New named as the project there, interval auto-save on: Close with and without an edit.
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited ? "edited" : "unedited");
        TVhm::SelectModel = [](TVhm* v) {
            v->PrjName = QStringLiteral("Demo");
            v->PlcType = 3;
            v->PanelModel = 0;
            v->LoadDevInfo();
            v->PgDataList.push_back(std::make_unique<PgDataStr>());
            v->CreatePageForm(0);
            return true;
        };
        NewEditor(true);
        V->OpenDlg.InitialDir = dir;
        V->MmNewClick(nullptr);
        TVhm::SelectModel = nullptr;
        ASSERT_EQ(V->PrjFile(), dir + QStringLiteral("/Demo.kve"));
        if (edited) {
            Edit(QStringLiteral("New"));
            V->AutoSaveTimerProc();
        }
        Boxes.clear();
        Answers = {Btn::Yes, Btn::No};  // save it?, then the project there
        V->MmClosePrjClick(nullptr);
        EXPECT_EQ(files(QStringLiteral("Demo")), demo) << Told();
        EXPECT_EQ(Said(77), edited) << Told();
        V.reset();
    }
}

// What the editor knew of the title file (not read whole) comes back with a recovered copy:
// the open says so again and a save asks before it replaces that file.
TEST_F(OwnerModel, ARecoveredCopyBringsBackWhatItsEditorKnewOfTheFiles)
{
    const TCodePageScope cp("CP1252");
    QTemporaryDir tmp;
    const QString dir = tmp.path();
    // A CP1251 title (Џак) is no text of CP1252: 0x8F is no character there.
    const QByteArray til("[Title]\r\n\x8F\xE0\xEA\r\nLamp\r\nText\r\n");
    PutDemo(dir, QStringLiteral("Demo"), til);
    NewEditor(true);
    Open(dir + QStringLiteral("/Demo.kve"));
    ASSERT_TRUE(Said(896)) << Told();
    V->PgDataList[1]->Title = QStringLiteral("Edited");
    V->MarkModified();
    V->AutoSaveTimerProc();
    V.reset();  // as a kill leaves it: the copies stay
    NewEditor(true);
    Open(dir + QStringLiteral("/Demo.kve"), {Btn::Yes});
    ASSERT_TRUE(Said(121)) << Told();
    EXPECT_TRUE(Said(896)) << Told();
    ASSERT_EQ(V->PgDataList.size(), 3u);
    EXPECT_EQ(V->PgDataList[1]->Title, QStringLiteral("Edited"));
    Boxes.clear();
    Answers = {Btn::Cancel};
    V->TbSaveClick(nullptr);
    EXPECT_TRUE(Said(951)) << Told();
    EXPECT_EQ(Bytes(dir + QStringLiteral("/Demo.Til")), til);
    V.reset();
}

// The folder of an open project renamed: its editor still holds it there, and another
// editor neither takes its lock nor is offered or removes its copies.
TEST_F(OwnerModel, ALiveEditorsLockGuardsTheProjectWhereverItsFolderWent)
{
    QTemporaryDir tmp;
    const QString first = tmp.path() + QStringLiteral("/First"), moved = tmp.path() + QStringLiteral("/Moved");
    ASSERT_TRUE(QDir().mkpath(first));
    PutDemo(first);
    TOwnerProc a(first, {}, false, nullptr);
    a.Send(QStringLiteral("open Demo.kve"));
    a.Send(QStringLiteral("edit 8"));
    a.Send(QStringLiteral("tick"));
    ASSERT_TRUE(QDir().rename(first, moved));
    const QStringList copies = QDir(moved).entryList({QStringLiteral("~*")}, QDir::Files);
    ASSERT_FALSE(copies.isEmpty());
    NewEditor(true);
    Open(moved + QStringLiteral("/Demo.kve"), {Btn::Yes});
    EXPECT_TRUE(Said(949)) << Told();
    EXPECT_FALSE(Said(121)) << Told();
    Answers = {Btn::No};
    V->close();
    EXPECT_EQ(QDir(moved).entryList({QStringLiteral("~*")}, QDir::Files), copies);
    V.reset();
}

// On a volume that folds case a save of Demo.kve cut off is completed when the project is
// opened as DEMO.KVE, and never later over a newer save.
TEST_F(OwnerModel, ACutSaveIsFoundUnderEveryNameOfItsFile)
{
    TFatMount fat;
    if (!fat.Mounted())
        GTEST_SKIP() << fat.Why;
    const QString dir = fat.Dir;
    PutDemo(dir);
    {
        TOwnerProc a(dir, {}, false, nullptr);
        a.Send(QStringLiteral("open Demo.kve"));
        a.Send(QStringLiteral("edit 4"));
        a.Send(QStringLiteral("cutat Demo.Til"));
        ASSERT_EQ(a.Send(QStringLiteral("save Y")), QStringLiteral("<gone>"));
    }
    NewEditor();
    Open(dir + QStringLiteral("/DEMO.KVE"));
    ASSERT_FALSE(V->PgDataList.empty()) << Told();
    EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T4")) << Told();
    Edit(QStringLiteral("T9"));
    V->HmiStation = StationOf(9);
    V->TbSaveClick(nullptr);
    V.reset();
    NewEditor();
    Open(dir + QStringLiteral("/Demo.kve"));
    ASSERT_FALSE(V->PgDataList.empty()) << Told();
    EXPECT_EQ(V->PgDataList[0]->Title, QStringLiteral("T9"));
    EXPECT_EQ(TPrjFile::DecodeHeader(Bytes(dir + QStringLiteral("/Demo.kve")))->HmiStation, StationOf(9));
    EXPECT_TRUE(QDir(dir).entryList({QStringLiteral("*.Jnl*")}, QDir::Files | QDir::Hidden).isEmpty());
    V.reset();
}
