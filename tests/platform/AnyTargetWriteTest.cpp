// The one door every write passes, and the routes through it that need no window, against
// every target a write can find: what is not a plain file is refused at once with its kind,
// before anything is written, opened or read, and stays as it was; a link to a plain file
// and a huge sparse file are written, the huge one never read into memory.
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "platform/TUserFile.h"
#include "platform/TXlsxWriter.h"
#include "project/TPrjDiskState.h"
#include "support/AnyTargets.h"
#include "support/RunClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <limits>
#include <sys/resource.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define KIV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIV_TEST_ASAN 1
#endif
#endif

namespace {
// The sanitized build keeps freed memory in quarantine: peaks are not measured there.
#ifdef KIV_TEST_ASAN
constexpr bool MemoryMeasured = false;
#else
constexpr bool MemoryMeasured = true;
#endif

QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The largest resident size of this process so far, in kilobytes.
long PeakKb()
{
    rusage use {};
    ::getrusage(RUSAGE_SELF, &use);
    return use.ru_maxrss;
}

struct TWriteRoute {
    const char* Name;
    // Writes new bytes to target; true when it says it wrote them.
    std::function<bool(const QString& dir, const QString& target)> Run;
};

const QByteArray NewBytes = "[Main]\r\nKey=new\r\n";

std::vector<TWriteRoute> WriteRoutes()
{
    return {
        {"the safe writer", [](const QString&, const QString& t) { return TSafeFile::Write(t, NewBytes); }},
        {"a set of one file", [](const QString& dir, const QString& t) {
             TSafeFileSet set(dir + QStringLiteral("/one.Jnl"));
             set.Add(t, NewBytes);
             return set.Commit();
         }},
        {"a set of two files", [](const QString& dir, const QString& t) {
             TSafeFileSet set(dir + QStringLiteral("/two.Jnl"));
             set.Add(dir + QStringLiteral("/side.Til"), "side");
             set.Add(t, NewBytes);
             return set.Commit();
         }},
        {"a settings file", [](const QString&, const QString& t) {
             IniFile ini(t, QByteArray());
             ini.WriteString(QStringLiteral("Main"), QStringLiteral("Key"), QStringLiteral("new"));
             return ini.UpdateFile();
         }},
        {"a workbook export", [](const QString&, const QString& t) {
             return TXlsxWriter::WriteStrings(t, {{QStringLiteral("a"), QStringLiteral("b")}});
         }},
    };
}

class AnyTargetDoor : public ::testing::TestWithParam<TAnyTarget> {
protected:
    void TearDown() override { TSafeFile::SetFailHook(nullptr); }
    QTemporaryDir Tmp;
};

TEST_P(AnyTargetDoor, EveryWriteRouteRefusesWhatIsNoPlainFileAndWritesThroughALinkToOne)
{
    const TAnyTarget& t = GetParam();
    for (const TWriteRoute& route : WriteRoutes()) {
        const std::string at = AnyTargetName(t) + " by " + route.Name;
        const QString target = Tmp.filePath(QStringLiteral("target.kve"));
        TAnyTargetMaker maker;
        if (!maker.Make(t, target))
            GTEST_SKIP() << AnyTargetName(t) << " cannot be made here";
        const TAnyTargetMaker::TWas was = TAnyTargetMaker::Was(target);
        const long peak = PeakKb();
        TRunClock clock;
        const bool written = route.Run(Tmp.path(), target);
        // What is refused ends at once; a file written waits for the disk's syncs as well.
        EXPECT_LT(clock.elapsed(), t.Cause ? 1000 : 5000) << at;
        // A 2 GB old file is never held: the peak grows by far less than it.
        if (MemoryMeasured)
            EXPECT_LT(PeakKb() - peak, 256 * 1024) << at;
        if (t.Cause) {
            EXPECT_FALSE(written) << at;
            EXPECT_EQ(TSafeFile::LastError(), t.Cause) << at << ": " << TSafeFile::CauseText(TSafeFile::LastError()).toStdString();
            EXPECT_TRUE(TAnyTargetMaker::Was(target) == was) << at << ": what was there was replaced";
            EXPECT_FALSE(TSafeFile::CauseText(t.Cause).isEmpty()) << at;
            EXPECT_NE(TSafeFile::CauseMsgNo(t.Cause), TSafeFile::OtherCauseMsgNo) << at;
        } else {
            EXPECT_TRUE(written) << at << ": " << TSafeFile::CauseText(TSafeFile::LastError()).toStdString();
            EXPECT_EQ(QFileInfo(target).isSymLink(), t.Link) << at << ": a link is kept, its file written";
            EXPECT_LT(QFileInfo(target).size(), 64 * 1024) << at;
        }
        // Nothing left beside it: no temporary, no journal.
        QStringList left = QDir(Tmp.path()).entryList({QStringLiteral("*target.kve.*"), QStringLiteral("*.Jnl*")},
                                                      QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_TRUE(left.isEmpty()) << at << ": " << left.join(u' ').toStdString();
        // The route's side file is its own business; the next route starts anew.
        QFile::remove(Tmp.filePath(QStringLiteral("side.Til")));
    }
}

// The state of an old file and the check before a save that it is as the editor knew it:
// both read through the door, never waiting on a pipe and never holding a huge file.
TEST_P(AnyTargetDoor, TheOldTargetsStateAndTheChangeCheckEndAtOnce)
{
    const TAnyTarget& t = GetParam();
    const QString target = Tmp.filePath(QStringLiteral("Demo.kve"));
    ASSERT_TRUE(TSafeFile::Write(target, "as read"));
    TPrjDiskState disk;
    disk.Note(target, {target});
    TAnyTargetMaker maker;
    if (!maker.Make(t, target))
        GTEST_SKIP() << AnyTargetName(t) << " cannot be made here";
    const TAnyTargetMaker::TWas was = TAnyTargetMaker::Was(target);
    const long peak = PeakKb();
    TRunClock clock;
    const TSafeFile::TState state = TSafeFile::StateOf(target, 64 * 1024 * 1024);
    const QString changed = disk.Changed(target);
    const int check = TSafeFile::WriteCheck(target);
    EXPECT_LT(clock.elapsed(), 1000) << AnyTargetName(t);
    if (MemoryMeasured)
        EXPECT_LT(PeakKb() - peak, 256 * 1024) << AnyTargetName(t);
    EXPECT_EQ(changed, target) << AnyTargetName(t) << ": not what the editor read";
    EXPECT_EQ(check, t.Cause) << AnyTargetName(t);
    if (t.Cause) {
        EXPECT_EQ(state.Size, -2) << AnyTargetName(t);
    } else if (std::string(t.Name) == "a sparse file of 2 GB") {
        EXPECT_EQ(state.Size, TAnyTargetMaker::SparseBytes);
        EXPECT_TRUE(state.Digest.isEmpty()) << "known by its size alone";
    } else {
        EXPECT_EQ(state.Size, TAnyTargetMaker::PlainBytes.size());
        EXPECT_EQ(state.Digest, TSafeFileSet::Digest(TAnyTargetMaker::PlainBytes));
    }
    EXPECT_TRUE(TAnyTargetMaker::Was(target) == was) << AnyTargetName(t);
}

INSTANTIATE_TEST_SUITE_P(Targets, AnyTargetDoor, ::testing::ValuesIn(AnyTargetRows()), [](const auto& info) {
    std::string n = AnyTargetName(info.param);
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

// The causes that lie in the target's folder and disk, on every route: the system's own.
TEST(AnyTargetDoorCauses, EveryWriteRouteNamesTheFoldersAndTheDisksCause)
{
    struct TCase {
        const char* Name;
        int Cause;
    };
    const bool root = ::geteuid() == 0;
    for (const TCase& c : {TCase{"a missing folder", ENOENT}, TCase{"no permission", EACCES},
                           TCase{"a read-only disk", EROFS}, TCase{"a full disk", ENOSPC}}) {
        if (c.Cause == EACCES && root) {
            std::cout << "[ skipped  ] no permission: root may write any folder\n";
            continue;
        }
        for (const TWriteRoute& route : WriteRoutes()) {
            const std::string at = std::string(c.Name) + " by " + route.Name;
            QTemporaryDir tmp;
            QString target = tmp.filePath(QStringLiteral("target.kve"));
            ASSERT_TRUE(TSafeFile::Write(target, "old"));
            if (c.Cause == ENOENT)
                target = tmp.filePath(QStringLiteral("missing/target.kve"));
            if (c.Cause == EACCES)
                ASSERT_TRUE(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner));
            if (c.Cause == EROFS || c.Cause == ENOSPC)
                TSafeFile::SetFailHook(TSafeFile::FailAt(QString(), TSafeFile::TStep::Write, 0, c.Cause));
            TRunClock clock;
            const bool written = route.Run(tmp.path(), target);
            TSafeFile::SetFailHook(nullptr);
            QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            EXPECT_LT(clock.elapsed(), 1000) << at;
            EXPECT_FALSE(written) << at;
            EXPECT_EQ(TSafeFile::LastError() & ~TSafeFile::FolderThere, c.Cause)
                << at << ": " << TSafeFile::CauseText(TSafeFile::LastError()).toStdString();
            if (c.Cause != ENOENT)
                EXPECT_EQ(Bytes(target), "old") << at;
        }
    }
}

// The room check before a save names a missing folder as such, never as a full disk.
TEST(AnyTargetDoorCauses, RoomForAMissingFolderIsItsOwnCause)
{
    QTemporaryDir tmp;
    EXPECT_EQ(TSafeFile::RoomFor(tmp.path(), 1024), 0);
    EXPECT_EQ(TSafeFile::RoomFor(tmp.filePath(QStringLiteral("missing")), 1024), ENOENT);
    ASSERT_TRUE(TSafeFile::Write(tmp.filePath(QStringLiteral("file")), "x"));
    EXPECT_EQ(TSafeFile::RoomFor(tmp.filePath(QStringLiteral("file")), 1024), ENOTDIR);
    EXPECT_EQ(TSafeFile::RoomFor(tmp.path(), std::numeric_limits<qint64>::max()), ENOSPC);
}

// Removing a file of a set removes a link itself, never a device or a pipe.
TEST(AnyTargetDoorCauses, RemoveTakesALinkButNeverWhatIsNoFile)
{
    QTemporaryDir tmp;
    for (const TAnyTarget& t : AnyTargetRows()) {
        const QString target = tmp.filePath(QStringLiteral("gone.Til"));
        TAnyTargetMaker maker;
        if (!maker.Make(t, target))
            continue;
        const bool removed = TSafeFile::Remove(target);
        if (t.Cause && !t.Link) {
            EXPECT_FALSE(removed) << AnyTargetName(t);
            EXPECT_EQ(TSafeFile::LastError(), t.Cause) << AnyTargetName(t);
            EXPECT_TRUE(QFileInfo::exists(target) || QFileInfo(target).isSymLink()) << AnyTargetName(t);
        } else {
            EXPECT_TRUE(removed) << AnyTargetName(t);
            EXPECT_FALSE(QFileInfo(target).isSymLink()) << AnyTargetName(t);
        }
        QDir(target).removeRecursively();
        QFile::remove(target);
        QFile::remove(tmp.filePath(QStringLiteral("there-gone.Til")));
        QDir(tmp.filePath(QStringLiteral("there-gone.Til"))).removeRecursively();
    }
}

// The change check knows a project's folder as the file system object it was: a volume
// gone leaves a bare folder of the same name, which is not the project's.
TEST(AnyTargetDoorCauses, AVolumeGoneFromUnderTheProjectIsNoticed)
{
    QTemporaryDir tmp;
    const QString folder = tmp.filePath(QStringLiteral("stick"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString kve = folder + QStringLiteral("/Demo.kve");
    ASSERT_TRUE(TSafeFile::Write(kve, "project"));
    TPrjDiskState disk;
    EXPECT_TRUE(disk.FolderStands()) << "nothing recorded";
    disk.Note(kve, {kve});
    EXPECT_TRUE(disk.FolderStands());
    ASSERT_TRUE(QDir().rename(folder, tmp.filePath(QStringLiteral("away"))));
    EXPECT_FALSE(disk.FolderStands()) << "the folder is gone";
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_FALSE(disk.FolderStands()) << "a bare folder of the same name";
}

// The read door's streamed digest: bounded, and equal to the digest of the bytes.
TEST(AnyTargetDoorCauses, TheStreamedDigestIsTheDigestOfTheBytes)
{
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("f.bin"));
    QByteArray bytes;
    for (int i = 0; i < 200000; ++i)
        bytes += char(i * 7);
    ASSERT_TRUE(TSafeFile::Write(file, bytes));
    const auto digest = TUserFile::Digest(file, bytes.size());
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->first, bytes.size());
    EXPECT_EQ(digest->second.toHex(), TSafeFileSet::Digest(bytes));
    EXPECT_FALSE(TUserFile::Digest(file, bytes.size() - 1));
    EXPECT_EQ(TUserFile::LastError(), TUserFile::TooLarge);
    EXPECT_TRUE(TUserFile::Holds(file, bytes));
    EXPECT_FALSE(TUserFile::Holds(file, bytes.left(10)));
}
}
