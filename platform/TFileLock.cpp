#include "platform/TFileLock.h"

#include "platform/TSafeFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <signal.h>
#include <unistd.h>

namespace {
constexpr char LockHead1[] = "KivLock 1";
constexpr char LockHead2[] = "KivLock 2";
constexpr char LockEnd[] = "End";
int GuardWaitMs = 10000;

QByteArray ReadSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

// The start of process pid in clock ticks since boot; -1 when no such process is seen.
qint64 StartOf(qint64 pid)
{
    const QByteArray stat = ReadSmall(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name come the state (field 3) and on; the start is field 22.
    bool ok = false;
    const qint64 start = fields.value(19).toLongLong(&ok);
    return ok ? start : -1;
}

QString BootId()
{
    static const QString id = QString::fromLatin1(ReadSmall(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
    return id;
}

QString ExeOf(qint64 pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    QByteArray to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.constData(), to.data(), size_t(to.size()));
    return n > 0 ? QFile::decodeName(to.left(n)) : QString();
}

// base-36 digits of v, exactly width of them.
QString Base36(quint64 v, int width)
{
    QString s;
    for (int i = 0; i < width; ++i) {
        s.prepend(QLatin1Char("0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]));
        v /= 36;
    }
    return s;
}

quint64 HashOf(const QString& text)
{
    const QByteArray h = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(h[i]);
    return v;
}

QString HostMark(const QString& host)
{
    return Base36(HashOf(host), 4);
}

QString ProcMark(const QString& boot, qint64 start)
{
    return Base36(HashOf(boot + QLatin1Char('/') + QString::number(start)), 3);
}

// The guarded file as every editor names it, whatever path it was reached by.
QString FileKey(const QString& file)
{
    const QFileInfo info(file);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? info.absolutePath() : folder) + QLatin1Char('/') + info.fileName();
}

// The owner a lock names; nothing when there is no lock, an owner with pid 0 when it is
// not whole or not ours (a lock whose making was cut off).
std::optional<TFileLock::TOwner> ReadLock(const QString& lock)
{
    if (!QFileInfo::exists(lock))
        return std::nullopt;
    const QList<QByteArray> lines = ReadSmall(lock).split('\n');
    TFileLock::TOwner o;
    bool ok = false;
    if (lines.size() >= 3 && lines[0] == LockHead1) {
        o.Host = QString::fromUtf8(lines[1]);
        o.Pid = lines[2].toLongLong(&ok);
    } else if (lines.size() >= 8 && lines[0] == LockHead2 && lines[7] == LockEnd) {
        o.Host = QString::fromUtf8(lines[1]);
        o.Pid = lines[2].toLongLong(&ok);
        bool started = false;
        o.Start = lines[3].toLongLong(&started);
        ok = ok && started;
        o.Boot = QString::fromUtf8(lines[4]);
        o.File = QString::fromUtf8(lines[5]);
        o.Since = QDateTime::fromString(QString::fromLatin1(lines[6]), Qt::ISODate);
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

// A lock that names another file came with a copy of its folder: it guards nothing here.
bool Guards(const TFileLock::TOwner& o, const QString& key)
{
    return o.File.isEmpty() || o.File.compare(key, Qt::CaseInsensitive) == 0;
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
    static const qint64 start = StartOf(QCoreApplication::applicationPid());
    TOwner o;
    o.Host = QSysInfo::machineHostName();
    o.Pid = QCoreApplication::applicationPid();
    o.Start = start;
    o.Boot = BootId();
    return o;
}

bool TFileLock::Lives(const TOwner& o)
{
    if (o.Pid <= 0 || o.Host != Self().Host)
        return false;
    if (!o.Boot.isEmpty() && o.Boot != BootId())
        return false;  // this computer was started again since
    if (::kill(pid_t(o.Pid), 0) != 0 && errno != EPERM)
        return false;
    if (o.Start >= 0)
        return StartOf(o.Pid) == o.Start;
    // A lock of an earlier version names no start: its process must at least be an editor.
    const QString exe = ExeOf(o.Pid);
    return exe.isEmpty() || exe == ExeOf(QCoreApplication::applicationPid());
}

QString TFileLock::SelfTag()
{
    static const QString tag = [] {
        const TOwner me = Self();
        return HostMark(me.Host) + Base36(quint64(me.Pid), 5) + ProcMark(me.Boot, me.Start);
    }();
    return tag;
}

TFileLock::TTagOwner TFileLock::TagOwner(const QString& tag)
{
    if (tag == SelfTag())
        return TTagOwner::Self;
    if (tag.size() != TagLength)
        return TTagOwner::Gone;
    if (tag.left(4) != SelfTag().left(4))
        return TTagOwner::OtherHost;
    bool ok = false;
    const qint64 pid = tag.mid(4, 5).toLongLong(&ok, 36);
    if (!ok || pid <= 0)
        return TTagOwner::Gone;
    const qint64 start = StartOf(pid);
    if (start < 0 || ProcMark(BootId(), start) != tag.right(3))
        return TTagOwner::Gone;
    return TTagOwner::Lives;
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
    const QByteArray text = QByteArray(LockHead2) + '\n' + me.Host.toUtf8() + '\n' + QByteArray::number(me.Pid) + '\n'
                            + QByteArray::number(me.Start) + '\n' + me.Boot.toUtf8() + '\n' + key.toUtf8() + '\n'
                            + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + '\n' + LockEnd + '\n';
    // What a taking cut off by a kill left beside it goes first.
    TSafeFile::RemoveTemps(lock);
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TSafeFile::Create(lock, text))
            return TTake::Taken;
        if (TSafeFile::LastError() != EEXIST)
            return TTake::Failed;
        const std::optional<TOwner> o = ReadLock(lock);
        if (!o)
            continue;  // gone meanwhile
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
