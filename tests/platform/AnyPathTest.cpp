// The one reader of a user's files against every path a user can name, and the one writer
// against the ways a disk refuses a file: each names the system's own cause.
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "support/AnyPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/fsuid.h>
#include <sys/mount.h>

#include <cstdio>
#include <functional>
#include <optional>

namespace {
constexpr qint64 Limit = 64 * 1024 * 1024;

TEST(UserFileAnyPath, EveryPathIsRefusedWithinASecondWithItsCause)
{
    const TAnyPaths paths;
    for (const TAnyPath& p : paths.Refused()) {
        SCOPED_TRACE(p.Name.toStdString());
        std::optional<QByteArray> read;
        EXPECT_LT(AnyPathMs([&] { read = TUserFile::Read(p.Path, Limit); }), 1000);
        EXPECT_FALSE(read.has_value());
        EXPECT_EQ(TUserFile::LastError(), p.Cause);
        QFile file;
        EXPECT_LT(AnyPathMs([&] { EXPECT_FALSE(TUserFile::Open(file, p.Path, Limit)); }), 1000);
        EXPECT_FALSE(file.isOpen());
        EXPECT_EQ(TUserFile::LastError(), p.Cause);
        EXPECT_EQ(TUserFile::Check(p.Path, Limit), p.Cause);
        const QString refusal = TUserFile::Refusal(p.Path, p.Cause, Limit);
        EXPECT_TRUE(refusal.contains(p.Path)) << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(TUserFile::CauseText(p.Cause, Limit))) << refusal.toStdString();
        // A settings file of that name reads as none.
        EXPECT_LT(AnyPathMs([&] { EXPECT_FALSE(IniFile(p.Path).Loaded()); }), 1000);
    }
    // A plain file is read whole up to its format's limit, and refused past it.
    EXPECT_EQ(TUserFile::Read(paths.NoLineEnd, Limit).value_or(QByteArray()).size(), 1024 * 1024);
    EXPECT_EQ(TUserFile::Read(paths.NoLineEnd, 1024 * 1024).value_or(QByteArray()).size(), 1024 * 1024);
    EXPECT_FALSE(TUserFile::Read(paths.NoLineEnd, 1024 * 1024 - 1));
    EXPECT_EQ(TUserFile::LastError(), TUserFile::TooLarge);
    EXPECT_FALSE(TUserFile::Read(paths.Folder() + QStringLiteral("/none.kve"), Limit));
    EXPECT_EQ(TUserFile::LastError(), ENOENT);
    EXPECT_FALSE(TUserFile::Read(QString(), Limit));
    EXPECT_EQ(TUserFile::LastError(), ENOENT);
}

// A file system mounted for one test, gone after it.
class SafeFileAnyPath : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const QString& m : Mounts)
            ::umount2(QFile::encodeName(m).constData(), MNT_DETACH);
    }
    bool Mount(const QString& folder, const char* options, bool readOnly)
    {
        QDir().mkpath(folder);
        if (::geteuid() != 0 || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options) != 0)
            return false;
        Mounts << folder;
        return !readOnly
            || ::mount(nullptr, QFile::encodeName(folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, options) == 0;
    }
    QTemporaryDir Tmp;
    QStringList Mounts;
};

TEST_F(SafeFileAnyPath, EveryWriteFailureNamesTheSystemsCause)
{
    const QString dir = Tmp.path();
    struct TCase {
        const char* Name;
        QString Target;
        int Cause;
        bool Made;                        // the case could be set up here
        std::function<void()> Before = {};  // runs on this thread just before the write
        std::function<void()> After = {};
    };
    QDir().mkpath(dir + QStringLiteral("/in the way.kve"));
    QDir().mkpath(dir + QStringLiteral("/locked"));
    const bool ro = Mount(dir + QStringLiteral("/ro"), "size=1m", true);
    const bool small = Mount(dir + QStringLiteral("/small"), "size=64k", false);
    // Tests run as root: permission is taken from another user for this thread's file
    // accesses alone.
    const bool root = ::geteuid() == 0;
    if (!root)
        QFile::setPermissions(dir + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const TCase cases[] = {
        {"a new file on a read-only disk", dir + QStringLiteral("/ro/new.kve"), EROFS, ro},
        {"a full disk", dir + QStringLiteral("/small/big.kve"), ENOSPC, small},
        {"a missing folder", dir + QStringLiteral("/missing/new.kve"), ENOENT, true},
        {"a folder in the way", dir + QStringLiteral("/in the way.kve"), EISDIR, true},
        {"no permission", dir + QStringLiteral("/locked/new.kve"), EACCES, true,
         [root] { if (root) ::setfsuid(65534); }, [root] { if (root) ::setfsuid(0); }},
    };
    const QByteArray bytes(256 * 1024, 'x');
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!c.Made) {
            std::fprintf(stderr, "%s: left out, a tmpfs cannot be mounted here\n", c.Name);
            continue;
        }
        if (c.Before)
            c.Before();
        QString error;
        const bool written = TSafeFile::Write(c.Target, bytes, &error);
        const int cause = TSafeFile::LastError();
        if (c.After)
            c.After();
        EXPECT_FALSE(written);
        EXPECT_EQ(cause & ~TSafeFile::FolderThere, c.Cause) << error.toStdString();
        EXPECT_EQ(error, TSafeFile::CauseText(cause));
        EXPECT_NE(TSafeFile::CauseMsgNo(cause), 0);
        EXPECT_FALSE(QFileInfo(c.Target).isFile());
    }
    // Nothing was left behind on the disks that took a temporary.
    EXPECT_EQ(QDir(dir + QStringLiteral("/small")).entryList(QDir::Files | QDir::Hidden), QStringList());
}
}
