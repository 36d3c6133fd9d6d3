// Work of another editor this one was never shown stays as it is: a lock this user cannot
// read is held by someone unknown and never removed; a journal carries any name a file
// system allows and reads back exactly, and one that cannot be read is set aside and
// named, never removed.
#include "platform/TFileLock.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void Put(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(TSafeFile::Write(path, bytes)) << path.toStdString();
}

// A whole lock of this computer naming a process that is gone: stale to whoever reads it.
QByteArray DeadOwnersLock(const QString& kve)
{
    const TProcessId me = TProcessId::Self();
    return "KivLock 1\n" + me.Host.toUtf8() + "\n999999\n1\n" + me.Boot.toUtf8() + '\n' + kve.toUtf8()
           + "\n2026-12-18T09:00:00Z\nEnd\n";
}

int Unreadable(const QString&)
{
    return EACCES;
}

class LockNeverShown : public ::testing::Test {
protected:
    void TearDown() override { TFileLock::SetReadFailHook(nullptr); }
};

class JournalNeverShown : public ::testing::Test {
protected:
    void TearDown() override { TSafeFile::SetFailHook(nullptr); }
    QString P(const QString& name) const { return QDir(Tmp.path()).filePath(name); }
    QStringList Listing() const { return QDir(Tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    QTemporaryDir Tmp;
};
}

// The same stale lock, read and not: read, its dead owner's lock is taken over; not read
// (the cause given by the reader), it is held by someone unknown: Take says Held with the
// cause, even where the user let another computer's editor go, HeldByOther names it,
// Release leaves it, and its bytes stay.
TEST_F(LockNeverShown, ALockThatCannotBeReadIsHeldBySomeoneUnknownAndNeverRemoved)
{
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "unreadable");
        QTemporaryDir tmp;
        const QString kve = tmp.filePath(QStringLiteral("Demo.kve"));
        const QString lock = TFileLock::LockFile(kve);
        Put(kve, "project");
        Put(lock, DeadOwnersLock(kve));
        TFileLock::SetReadFailHook(readable ? nullptr : &Unreadable);
        TFileLock::TOwner owner;
        const TFileLock::TTake took = TFileLock::Take(kve, &owner);
        if (readable) {
            EXPECT_EQ(took, TFileLock::TTake::Taken);
            TFileLock::Release(kve);
            continue;
        }
        EXPECT_EQ(took, TFileLock::TTake::Held);
        EXPECT_EQ(owner.Unread, EACCES);
        EXPECT_EQ(owner.Pid, 0);
        EXPECT_EQ(TFileLock::Take(kve, &owner, true), TFileLock::TTake::Held);
        const std::optional<TFileLock::TOwner> other = TFileLock::HeldByOther(kve);
        ASSERT_TRUE(other.has_value());
        EXPECT_EQ(other->Unread, EACCES);
        TFileLock::Release(kve);
        EXPECT_EQ(Read(lock), DeadOwnersLock(kve));
    }
}

// The same as another user really is: root's lock under umask 077 in a group folder, read by
// a process of another user (as root every file reads, so the row runs as that user).
TEST_F(LockNeverShown, AnotherUsersLockUnderAStrictUmaskIsHeldAndKept)
{
    QTemporaryDir shared(QStringLiteral("/tmp/KivLock-XXXXXX"));
    const QByteArray dir = QFile::encodeName(shared.path());
    const QString kve = shared.path() + QStringLiteral("/Demo.kve");
    const QString lock = TFileLock::LockFile(kve);
    const mode_t mask = ::umask(077);
    Put(kve, "project");
    Put(lock, DeadOwnersLock(kve));
    ::umask(mask);
    if (::geteuid() != 0) {
        // A user of its own: the lock is made unreadable to it.
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0), 0);
        TFileLock::TOwner owner;
        EXPECT_EQ(TFileLock::Take(kve, &owner), TFileLock::TTake::Held);
        EXPECT_NE(owner.Unread, 0);
        ::chmod(QFile::encodeName(lock).constData(), 0600);
        EXPECT_EQ(Read(lock), DeadOwnersLock(kve));
        return;
    }
    ASSERT_EQ(::chown(dir.constData(), 0, 65534), 0);
    ASSERT_EQ(::chmod(dir.constData(), 02775), 0);
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFd[0]);
        char result = 'x';
        if (::setgroups(0, nullptr) == 0 && ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0) {
            TFileLock::TOwner owner;
            const TFileLock::TTake took = TFileLock::Take(kve, &owner);
            const bool named = TFileLock::HeldByOther(kve).has_value();
            TFileLock::Release(kve);
            result = took == TFileLock::TTake::Held && owner.Unread == EACCES && named ? 'H' : took == TFileLock::TTake::Taken ? 'T' : 'o';
        }
        [[maybe_unused]] const ssize_t w = ::write(pipeFd[1], &result, 1);
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    char result = '?';
    [[maybe_unused]] const ssize_t r = ::read(pipeFd[0], &result, 1);
    ::close(pipeFd[0]);
    ::waitpid(child, nullptr, 0);
    if (result == 'x')
        GTEST_SKIP() << "could not become another user here";
    EXPECT_EQ(result, 'H') << "T: taken over as stale; o: another answer";
    EXPECT_EQ(Read(lock), DeadOwnersLock(kve));
}

// A lock guards a file of any name and says so exactly: the file, the process with its
// start and the time, whatever tabs, line ends or backslashes the name holds.
TEST_F(LockNeverShown, ALockOfAnyNameReadsBackExactly)
{
    for (const QString& name : {QStringLiteral("Demo.kve"), QStringLiteral("De\tmo.kve"), QStringLiteral("De\nmo\nEnd\n.kve"),
                                QStringLiteral("De\\mo\r.kve")}) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir tmp;
        const QString kve = tmp.filePath(name);
        Put(kve, "project");
        // Taken as another computer's editor, which this one reads without asking its process.
        TProcessId::SetHostForTests(QStringLiteral("far-away"));
        ASSERT_EQ(TFileLock::Take(kve), TFileLock::TTake::Taken);
        TProcessId::SetHostForTests({});
        const std::optional<TFileLock::TOwner> o = TFileLock::HeldByOther(kve);
        ASSERT_TRUE(o.has_value());
        EXPECT_EQ(o->Host, QStringLiteral("far-away"));
        EXPECT_EQ(o->Pid, qint64(::getpid()));
        EXPECT_EQ(o->Start, TProcessId::Self().Start);
        EXPECT_EQ(o->File, QFileInfo(tmp.path()).canonicalFilePath() + QLatin1Char('/') + name);
        EXPECT_TRUE(o->Since.isValid());
        QFile::remove(TFileLock::LockFile(kve));
    }
}

// A save cut off after its journal, of files whose names hold what a line of names cannot:
// completed exactly, under those very names. Plain names keep the journal form earlier
// editors read.
TEST_F(JournalNeverShown, ACutSaveOfAnyNameIsCompletedUnderItsOwnNames)
{
    struct TCase {
        const char* Label;
        QString Stem;
        bool Plain;
    };
    const TCase cases[] = {
        {"plain", QStringLiteral("Demo"), true},
        {"tab", QStringLiteral("De\tmo"), false},
        {"line end", QStringLiteral("De\nmo"), false},
        {"carriage return", QStringLiteral("De\rmo"), false},
        {"backslash", QStringLiteral("De\\mo"), true},
        {"percent and spaces", QStringLiteral("De %41 mo"), true},
        {"tab, line end and backslash", QStringLiteral("a\tb\\c\nd"), false},
        {"letters of other scripts", QStringLiteral("Демо 範例"), true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const QString kve = P(c.Stem + QStringLiteral(".kve")), til = P(c.Stem + QStringLiteral(".Til"));
        Put(kve, "old kve");
        Put(til, "old til");
        TSafeFileSet set(kve + QStringLiteral(".Jnl"));
        set.Add(til, "new til");
        set.Add(kve, "new kve");
        TSafeFile::SetFailHook(TSafeFile::FailAt(QFileInfo(kve).fileName(), TSafeFile::TStep::Rename));
        ASSERT_FALSE(set.Commit());
        TSafeFile::SetFailHook(nullptr);
        QString journal;
        for (const QString& f : Listing())
            if (f.startsWith(QFileInfo(kve).fileName() + QStringLiteral(".Jnl")))
                journal = P(f);
        ASSERT_FALSE(journal.isEmpty()) << Listing().join(u' ').toStdString();
        EXPECT_EQ(Read(journal).split('\n').first(), c.Plain ? "KivSaveSet 1" : "KivSaveSet 2");
        EXPECT_EQ(TSafeFileSet::Recover(kve + QStringLiteral(".Jnl"), {til, kve}), TSafeFileSet::TRecovery::Completed);
        EXPECT_EQ(Read(kve), "new kve");
        EXPECT_EQ(Read(til), "new til");
        EXPECT_FALSE(QFileInfo::exists(journal));
        for (const QString& f : Listing())
            EXPECT_TRUE(f == QFileInfo(kve).fileName() || f == QFileInfo(til).fileName()
                        || f.startsWith(QFileInfo(kve).fileName() + QStringLiteral(".Jnl.Lck")))
                << "left: " << f.toStdString();
        for (const QString& f : Listing())
            QFile::remove(P(f));
    }
}

// A journal this editor cannot read (a form it does not know, lines it cannot take apart,
// as an earlier editor wrote for a name with a tab) is never completed and never removed:
// it and its writer's temporaries are renamed aside and named, and the files stay.
TEST_F(JournalNeverShown, AJournalThatCannotBeReadIsSetAsideAndNamed)
{
    struct TCase {
        const char* Label;
        QByteArray Journal;
    };
    const TCase cases[] = {
        {"a later form", "KivSaveSet 9\nwhatever\nEnd\n"},
        {"a tab in a name, written raw", "KivSaveSet 1\nR\tDe\tmo.kve.Ab12Cd\tDe\tmo.kve\t3\tx\nEnd\n"},
        {"cut short", "KivSaveSet 1\nR\tDemo.kve.Ab12Cd\tDemo.kve\t3\t"},
        {"no text", QByteArray("\x00\xff\xfe", 3)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Label);
        const QString kve = P(QStringLiteral("Demo.kve")), til = P(QStringLiteral("Demo.Til"));
        Put(kve, "old kve");
        Put(til, "old til");
        // Of an earlier version: journal and temporary unmarked.
        Put(P(QStringLiteral("Demo.kve.Jnl")), c.Journal);
        Put(P(QStringLiteral("Demo.kve.Ab12Cd")), "new kve");
        QString why;
        EXPECT_EQ(TSafeFileSet::Recover(kve + QStringLiteral(".Jnl"), {til, kve}, &why), TSafeFileSet::TRecovery::Unreadable);
        EXPECT_EQ(why, P(QStringLiteral("Demo.kve.Jnl.Aside-1")));
        EXPECT_EQ(Read(P(QStringLiteral("Demo.kve.Jnl.Aside-1"))), c.Journal);
        EXPECT_EQ(Read(P(QStringLiteral("Demo.kve.Ab12Cd.Aside-1"))), "new kve");
        EXPECT_EQ(Read(kve), "old kve");
        EXPECT_EQ(Read(til), "old til");
        // A save over the files goes on; the set aside stays.
        TSafeFileSet set(kve + QStringLiteral(".Jnl"));
        set.Add(til, "saved til");
        set.Add(kve, "saved kve");
        EXPECT_TRUE(set.Commit());
        EXPECT_EQ(Read(P(QStringLiteral("Demo.kve.Jnl.Aside-1"))), c.Journal);
        for (const QString& f : Listing())
            QFile::remove(P(f));
    }
}

// A journal of the earlier form, as earlier editors write it, is still completed.
TEST_F(JournalNeverShown, AnEarlierEditorsJournalIsStillCompleted)
{
    const QString kve = P(QStringLiteral("Demo.kve")), til = P(QStringLiteral("Demo.Til"));
    Put(kve, "old kve");
    Put(til, "old til");
    Put(P(QStringLiteral("Demo.kve.Ab12Cd")), "new kve");
    Put(P(QStringLiteral("Demo.kve.Jnl")), "KivSaveSet 1\nR\tDemo.kve.Ab12Cd\tDemo.kve\t7\t"
                                              + TSafeFileSet::Digest("new kve") + "\nEnd\n");
    EXPECT_EQ(TSafeFileSet::Recover(kve + QStringLiteral(".Jnl"), {til, kve}), TSafeFileSet::TRecovery::Completed);
    EXPECT_EQ(Read(kve), "new kve");
    EXPECT_EQ(Read(til), "old til");
    EXPECT_FALSE(QFileInfo::exists(P(QStringLiteral("Demo.kve.Jnl"))));
}
