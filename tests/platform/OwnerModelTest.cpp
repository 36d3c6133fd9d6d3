// What the owner model of the editors rests on, piece by piece: a cut-off save is completed
// only over the files it was written against, another editor's waits for the user's word,
// one rule for which names are one file, the note that says whose copies are whose, and a
// lock another user's editor can read.
#include "platform/TFileLock.h"
#include "platform/TFileNames.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "project/TPrjCopyNote.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <grp.h>
#include <unistd.h>

namespace {
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class OwnerModelPieces : public ::testing::Test {
protected:
    void TearDown() override { TSafeFile::SetFailHook(nullptr); }
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    QStringList Listing() const { return QDir(Tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    // A set of a, b and c whose commit is cut off at the rename of cutAt; its journal stays.
    void CutSave(const char* cutAt, const QByteArray& mark)
    {
        TSafeFileSet set(P("set.Jnl"));
        for (const char* name : {"a", "b", "c"})
            set.Add(P(QLatin1String(name)), mark + ' ' + name);
        TSafeFile::SetFailHook(TSafeFile::FailAt(QLatin1String(cutAt), TSafeFile::TStep::Rename));
        ASSERT_FALSE(set.Commit());
        TSafeFile::SetFailHook(nullptr);
    }
    // The journal and temporaries as another computer's editor left them.
    void AsFromAnotherComputer()
    {
        const QString tag = TProcessId::SelfTag();
        const QString far = QStringLiteral("zzzz") + tag.mid(4);
        for (const QString& f : Listing())
            if (f.contains(tag)) {
                QByteArray bytes = Read(P(f));
                bytes.replace(tag.toLatin1(), far.toLatin1());
                QFile::remove(P(f));
                ASSERT_TRUE(TSafeFile::Write(P(QString(f).replace(tag, far)), bytes));
            }
    }
    QTemporaryDir Tmp;
};
}

// Cut before anything was put in place or after the first file was: with the files as the
// journal found them the set is completed; saved again since (by any means), it is set
// aside and named, and the later files stay.
TEST_F(OwnerModelPieces, ACutSaveIsCompletedOnlyOverTheFilesItWasWrittenAgainst)
{
    struct TCase {
        const char* CutAt;
        const char* Since;  // "": nothing; else the file written again after the cut
        TSafeFileSet::TRecovery Result;
    };
    const TCase cases[] = {
        {"a", "", TSafeFileSet::TRecovery::Completed},
        {"b", "", TSafeFileSet::TRecovery::Completed},
        {"a", "c", TSafeFileSet::TRecovery::SetAside},
        {"b", "a", TSafeFileSet::TRecovery::SetAside},  // the file already put in place, saved again
        {"b", "b", TSafeFileSet::TRecovery::SetAside},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.CutAt) + " / " + c.Since);
        for (const QString& f : Listing())
            QFile::remove(P(f));
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(TSafeFile::Write(P(QLatin1String(name)), QByteArray("old ") + name));
        CutSave(c.CutAt, "cut");
        if (*c.Since) {
            ASSERT_TRUE(TSafeFile::Write(P(QLatin1String(c.Since)), "later"));
        }
        QString named;
        EXPECT_EQ(TSafeFileSet::Recover(P("set.Jnl"), {P("a"), P("b"), P("c")}, &named), c.Result);
        for (const char* name : {"a", "b", "c"}) {
            const QByteArray now = Read(P(QLatin1String(name)));
            if (c.Result == TSafeFileSet::TRecovery::Completed)
                EXPECT_EQ(now, QByteArray("cut ") + name);
            else if (QLatin1String(name) == QLatin1String(c.Since))
                EXPECT_EQ(now, "later");
            else
                EXPECT_NE(now, "later");
        }
        if (c.Result == TSafeFileSet::TRecovery::SetAside) {
            EXPECT_TRUE(named.contains(QLatin1String(".Aside-1"))) << named.toStdString();
            EXPECT_TRUE(QFileInfo::exists(named.section(u'\n', 0, 0)));
            // Kept aside, never completed later.
            EXPECT_EQ(TSafeFileSet::Recover(P("set.Jnl"), {P("a"), P("b"), P("c")}), TSafeFileSet::TRecovery::Nothing);
            EXPECT_EQ(Read(P(QLatin1String(c.Since))), "later");
        } else {
            EXPECT_EQ(Listing(), (QStringList{"a", "b", "c"}));
        }
    }
}

// A journal of an earlier version (no record of what the targets were) is completed as before.
TEST_F(OwnerModelPieces, AnEarlierJournalIsStillCompleted)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(TSafeFile::Write(P(QLatin1String(name)), "old"));
    CutSave("a", "cut");
    const QString journal = P(QStringLiteral("set.Jnl~") + TProcessId::SelfTag());
    QByteArray text = Read(journal);
    text.truncate(text.indexOf("\nEnd\n") + 5);
    ASSERT_TRUE(TSafeFile::Write(journal, text));
    EXPECT_EQ(TSafeFileSet::Recover(P("set.Jnl"), {P("a"), P("b"), P("c")}), TSafeFileSet::TRecovery::Completed);
    EXPECT_EQ(Read(P("c")), "cut c");
}

// Another computer's cut-off save is not saved over unasked: the commit says so, and with
// the user's word it is set aside (never completed over the newer files later).
TEST_F(OwnerModelPieces, AnotherComputersPendingSaveNeedsTheUsersWord)
{
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(TSafeFile::Write(P(QLatin1String(name)), "old"));
    CutSave("a", "far");
    AsFromAnotherComputer();
    TSafeFileSet set(P("set.Jnl"));
    for (const char* name : {"a", "b", "c"})
        set.Add(P(QLatin1String(name)), QByteArray("here ") + name);
    QString failed, error;
    EXPECT_FALSE(set.Commit(&failed, &error));
    EXPECT_EQ(TSafeFile::LastError(), TSafeFile::ForeignPending) << error.toStdString();
    EXPECT_EQ(Read(P("a")), "old");
    set.SetForeignAside(true);
    ASSERT_TRUE(set.Commit(&failed, &error)) << error.toStdString();
    EXPECT_EQ(set.SetAside().size(), 1);
    EXPECT_EQ(Read(P("c")), "here c");
    // The editor of that computer let go: nothing of its older save comes back.
    EXPECT_EQ(TSafeFileSet::Recover(P("set.Jnl"), {P("a"), P("b"), P("c")}, nullptr, true), TSafeFileSet::TRecovery::Nothing);
    for (const char* name : {"a", "b", "c"})
        EXPECT_EQ(Read(P(QLatin1String(name))), QByteArray("here ") + name);
}

// The note of a copy set: read back whole, refused cut short, guards only its project.
TEST_F(OwnerModelPieces, ACopyNoteNamesItsProjectAndWhatItsEditorKnew)
{
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "project"));
    TPrjCopyNote n;
    n.Project = QStringLiteral("Demo.kve");
    n.Writer = TProcessId::SelfTag();
    n.Host = QStringLiteral("host\twith tab");
    n.Written = QDateTime::currentDateTimeUtc();
    n.Base = {{QStringLiteral("Demo.kve"), TSafeFileSet::Digest("project")}, {QStringLiteral("Demo.rcp"), {}}};
    n.TitleKnown = n.TitleUnread = true;
    n.TitleBytes = QByteArray("[Title]\r\n\xC0\xC1\r\n", 13);
    const std::optional<TPrjCopyNote> back = TPrjCopyNote::Decode(n.Encode());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Host, n.Host);
    EXPECT_EQ(back->TitleBytes, n.TitleBytes);
    EXPECT_TRUE(back->TitleUnread);
    EXPECT_EQ(back->Base, n.Base);
    EXPECT_FALSE(TPrjCopyNote::Decode(n.Encode().chopped(4)));
    EXPECT_TRUE(back->Guards(P("Demo.kve")));
    EXPECT_FALSE(back->Guards(P("Demo~1.kve")));
    EXPECT_EQ(back->Against(Tmp.path()), 1);  // the project is as the copy's editor knew it
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "saved since"));
    EXPECT_EQ(back->Against(Tmp.path()), -1);
    // A set kept aside ends in its slot: no project's own copy ends so.
    EXPECT_EQ(TPrjCopyNote::AsideName(P("~Demo.kve"), 2), P("~Demo.kve~2"));
}

// Names as the volume takes them: here (case-sensitive) two names are two files; the
// temporaries and journals of one are never another's.
TEST_F(OwnerModelPieces, OneRuleForWhichNamesAreOneFile)
{
    if (TFileNames::CaseOf(Tmp.path()) == Qt::CaseInsensitive)
        GTEST_SKIP() << "the temporary folder folds case";
    EXPECT_FALSE(TFileNames::Same(Tmp.path(), QStringLiteral("Demo.kve"), QStringLiteral("DEMO.KVE")));
    EXPECT_FALSE(TSafeFile::IsTempOf(QStringLiteral("DEMO.KVE.abcdef"), P("Demo.kve")));
    EXPECT_TRUE(TSafeFile::IsTempOf(QStringLiteral("Demo.kve.abcdef"), P("Demo.kve")));
    ASSERT_TRUE(QDir(Tmp.path()).mkpath(QStringLiteral("Folder")));
    EXPECT_TRUE(TFileNames::SamePath(P("Folder/../Folder/x"), P("Folder/x")));
    EXPECT_FALSE(TFileNames::SamePath(P("Folder/x"), P("Folder/X")));
}

// Editors of the earlier format read a lock's first three lines: its head, the computer and
// the process.
TEST_F(OwnerModelPieces, ALockReadsAsHeldToEditorsOfTheEarlierFormat)
{
    ASSERT_TRUE(TSafeFile::Write(P("Demo.kve"), "project"));
    ASSERT_EQ(TFileLock::Take(P("Demo.kve")), TFileLock::TTake::Taken);
    const QList<QByteArray> lines = Read(TFileLock::LockFile(P("Demo.kve"))).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "KivLock 1");
    EXPECT_EQ(QString::fromUtf8(lines[1]), TProcessId::Self().Host);
    EXPECT_EQ(lines[2].toLongLong(), qint64(::getpid()));
    TFileLock::Release(P("Demo.kve"));
    EXPECT_FALSE(QFileInfo::exists(TFileLock::LockFile(P("Demo.kve"))));
}

// A lock made by one user (its file not writable by others) is read by another user's
// editor: held, not "no lock can be made".
TEST_F(OwnerModelPieces, AnotherUsersLockIsReadWhoeverMayWriteIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as a second user";
    QTemporaryDir shared(QStringLiteral("/tmp/KivLock-XXXXXX"));
    const QByteArray dir = QFile::encodeName(shared.path());
    ASSERT_EQ(::chown(dir.constData(), 0, 65534), 0);
    ASSERT_EQ(::chmod(dir.constData(), 02775), 0);
    const QString kve = shared.path() + QStringLiteral("/Demo.kve");
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(TSafeFile::Write(kve, "project"));
    ASSERT_EQ(TFileLock::Take(kve), TFileLock::TTake::Taken);
    ::umask(mask);
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFd[0]);
        char result = 'x';
        if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0) {
            TFileLock::TOwner owner;
            const TFileLock::TTake took = TFileLock::Take(kve, &owner);
            result = took == TFileLock::TTake::Held && owner.Pid == qint64(::getppid()) ? 'H'
                     : took == TFileLock::TTake::Failed                                 ? 'F'
                                                                                        : 'o';
        }
        [[maybe_unused]] const ssize_t w = ::write(pipeFd[1], &result, 1);
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    char result = '?';
    [[maybe_unused]] const ssize_t r = ::read(pipeFd[0], &result, 1);
    ::close(pipeFd[0]);
    ::waitpid(child, nullptr, 0);
    TFileLock::Release(kve);
    if (result == 'x')
        GTEST_SKIP() << "could not become another user here";
    EXPECT_EQ(result, 'H') << "F: no lock can be made; o: another answer";
}
