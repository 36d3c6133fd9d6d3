#include "platform/TFileLock.h"

#include "platform/TSafeFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include "platform/TFileNames.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <signal.h>
#include <unistd.h>

namespace {
// Written with the earlier format's head and its fields first (computer, process), so that
// its editors see the lock as held; the fields this format adds come after.
constexpr char LockHead1[] = "KivLock 1";
constexpr char LockHead2[] = "KivLock 2";
constexpr char LockEnd[] = "End";
int GuardWaitMs = 10000;

int (*ReadFailHook)(const QString&) = nullptr;

// The lock's first bytes; nothing with the cause when it is there and cannot be read.
std::optional<QByteArray> ReadSmall(const QString& path, int* cause)
{
    *cause = ReadFailHook ? ReadFailHook(path) : 0;
    if (*cause)
        return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // The system's own cause (permission, mostly), not the toolkit's summary of it.
        *cause = ::access(QFile::encodeName(path).constData(), R_OK) != 0 ? errno : EIO;
        return std::nullopt;
    }
    QByteArray bytes = f.read(4096);
    if (f.error() != QFileDevice::NoError) {
        *cause = EIO;
        return std::nullopt;
    }
    return bytes;
}

TProcessId IdOf(const TFileLock::TOwner& o)
{
    TProcessId id;
    id.Host = o.Host;
    id.Pid = o.Pid;
    id.Start = o.Start;
    id.Boot = o.Boot;
    return id;
}

// The guarded file as every editor names it, whatever path it was reached by.
QString FileKey(const QString& file)
{
    const QFileInfo info(file);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// The owner's fields, in the same lines after the head in both formats of a whole lock;
// false when its process or start cannot be read.
bool ReadOwnerFields(const QList<QByteArray>& lines, TFileLock::TOwner& o)
{
    bool ok = false;
    bool started = false;
    o.Host = QString::fromUtf8(lines[1]);
    o.Pid = lines[2].toLongLong(&ok);
    o.Start = lines[3].toLongLong(&started);
    o.Boot = QString::fromUtf8(lines[4]);
    o.File = QString::fromUtf8(lines[5]);
    o.Since = QDateTime::fromString(QString::fromLatin1(lines[6]), Qt::ISODate);
    return ok && started;
}

// The owner a lock names; nothing when there is no lock, an owner with pid 0 when it is
// not whole or not ours (a lock whose making was cut off), one with Unread set when it is
// there and cannot be read.
std::optional<TFileLock::TOwner> ReadLock(const QString& lock)
{
    if (!QFileInfo::exists(lock))
        return std::nullopt;
    TFileLock::TOwner o;
    const std::optional<QByteArray> bytes = ReadSmall(lock, &o.Unread);
    if (!bytes) {
        // Gone meanwhile: no lock; else held by someone this user cannot know.
        if (!QFileInfo::exists(lock))
            return std::nullopt;
        return o;
    }
    QList<QByteArray> lines = bytes->split('\n');
    // The guarded file's name may hold line ends: its line runs up to the time before the
    // last end line.
    qsizetype end = lines.size() - 1;
    while (end > 7 && lines[end] != LockEnd)
        --end;
    if (end > 7 && lines[end] == LockEnd && (lines[0] == LockHead1 || lines[0] == LockHead2)) {
        QList<QByteArray> whole = lines.mid(0, 5);
        whole << lines.mid(5, end - 6).join('\n') << lines[end - 1] << lines[end] << lines.mid(end + 1);
        lines = whole;
    }
    bool ok = false;
    if ((lines.size() >= 9 && lines[0] == LockHead1 && lines[7] == LockEnd)
        || (lines.size() >= 8 && lines[0] == LockHead2 && lines[7] == LockEnd)) {
        ok = ReadOwnerFields(lines, o);
    } else if (lines.size() >= 4 && lines[0] == LockHead1) {
        // The earlier format, or this one's while it is made: the process at least.
        o.Host = QString::fromUtf8(lines[1]);
        o.Pid = lines[2].toLongLong(&ok);
    }
    if (!ok || o.Pid <= 0)
        return TFileLock::TOwner{};
    return o;
}

bool IsSelf(const TFileLock::TOwner& o)
{
    const TFileLock::TOwner me = TFileLock::Self();
    return o.Host == me.Host && o.Pid == me.Pid && (o.Start < 0 || o.Start == me.Start);
}

// A lock that names another file came with a copy of its folder and guards nothing here,
// unless the folder it names is gone and its editor still runs: the folder was renamed or
// moved under it. Another computer names the folder as it reaches it: its lock
// guards whatever it names.
bool Guards(const TFileLock::TOwner& o, const QString& key)
{
    if (o.File.isEmpty() || TFileNames::SamePath(o.File, key))
        return true;
    if (o.Host != TProcessId::Self().Host)
        return true;
    // Moved: the folder it names is gone, and an editor that runs still holds it.
    return !QFileInfo(QFileInfo(o.File).absolutePath()).exists() && TFileLock::Lives(o)
           && TProcessId::RunsThisProgram(o.Pid);
}

// Held while a lock is read, made or removed: short, and stale once its process is gone.
class TGuard final {
public:
    explicit TGuard(const QString& lock) : FLock(lock + QStringLiteral(".Take"))
    {
        FLock.setStaleLockTime(30000);
        FHeld = FLock.tryLock(GuardWaitMs);
        // Where nothing can be written, nothing can be made either: the lock is only read.
        FBusy = !FHeld && FLock.error() == QLockFile::LockFailedError;
    }
    bool Busy() const { return FBusy; }

private:
    QLockFile FLock;
    bool FHeld = false, FBusy = false;
};
}

void TFileLock::SetReadFailHook(int (*hook)(const QString& lock))
{
    ReadFailHook = hook;
}

void TFileLock::SetWaitMs(int ms)
{
    GuardWaitMs = ms;
}

int TFileLock::WaitMs()
{
    return GuardWaitMs;
}

TFileLock::TOwner TFileLock::Self()
{
    const TProcessId me = TProcessId::Self();
    TOwner o;
    o.Host = me.Host;
    o.Pid = me.Pid;
    o.Start = me.Start;
    o.Boot = me.Boot;
    return o;
}

bool TFileLock::Lives(const TOwner& o)
{
    return TProcessId::Lives(IdOf(o));
}

QString TFileLock::LockFile(const QString& file)
{
    // Hidden: it is no file of the project to be listed, copied or chosen.
    const QFileInfo info(file);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".Lck");
}

std::optional<TFileLock::TOwner> TFileLock::HeldByOther(const QString& file)
{
    const QString lock = LockFile(file);
    const TGuard guard(lock);
    const std::optional<TOwner> o = ReadLock(lock);
    if (o && o->Unread)
        return o;
    if (!o || o->Pid <= 0 || IsSelf(*o) || !Guards(*o, FileKey(file)))
        return std::nullopt;
    if (o->Host != Self().Host || Lives(*o))
        return o;
    return std::nullopt;
}

TFileLock::TTake TFileLock::Take(const QString& file, TOwner* owner, bool overOtherHost)
{
    if (owner)
        *owner = {};
    const QString lock = LockFile(file);
    const QString key = FileKey(file);
    const TGuard guard(lock);
    if (guard.Busy()) {
        // Another editor has been taking it longer than an editor waits: it is held.
        if (owner)
            *owner = ReadLock(lock).value_or(TOwner{});
        return TTake::Held;
    }
    TOwner me = Self();
    const QByteArray text = QByteArray(LockHead1) + '\n' + me.Host.toUtf8() + '\n' + QByteArray::number(me.Pid) + '\n'
                            + QByteArray::number(me.Start) + '\n' + me.Boot.toUtf8() + '\n' + key.toUtf8() + '\n'
                            + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n' + LockEnd + '\n';
    // What a taking cut off by a kill left beside it goes first.
    TSafeFile::RemoveTemps(lock);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TSafeFile::Create(lock, text))
            return TTake::Taken;
        // A lock this user may not replace (another user's) is read all the same.
        const int cause = TSafeFile::LastError();
        const std::optional<TOwner> o = ReadLock(lock);
        if (!o) {
            if (cause != EEXIST)
                return TTake::Failed;
            continue;  // gone meanwhile
        }
        // A lock nobody here can read may be a live editor's: it stays, and is held.
        if (o->Unread) {
            if (owner)
                *owner = *o;
            return TTake::Held;
        }
        if (o->Pid > 0 && Guards(*o, key)) {
            if (IsSelf(*o))
                return TTake::Taken;
            if (o->Host != me.Host && !overOtherHost) {
                if (owner)
                    *owner = *o;
                return TTake::OtherHost;
            }
            if (o->Host == me.Host && Lives(*o)) {
                if (owner)
                    *owner = *o;
                return TTake::Held;
            }
        }
        // Stale, cut short, another folder's, or another computer's the user let go.
        if (!TSafeFile::Remove(lock))
            return TTake::Failed;
        if (cause != EEXIST && attempt > 0) {
            TSafeFile::SetLastError(cause);
            return TTake::Failed;
        }
    }
    TSafeFile::SetLastError(EEXIST);
    return TTake::Failed;
}

void TFileLock::Release(const QString& file)
{
    const QString lock = LockFile(file);
    const TGuard guard(lock);
    if (const std::optional<TOwner> o = ReadLock(lock); o && o->Pid > 0 && IsSelf(*o) && Guards(*o, FileKey(file)))
        TSafeFile::Remove(lock);
}
