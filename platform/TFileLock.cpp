#include "platform/TFileLock.h"

#include "platform/TSafeFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <signal.h>

namespace {
constexpr char LockHead[] = "KivLock 1";

std::optional<TFileLock::TOwner> ReadLock(const QString& lock)
{
    QFile f(lock);
    if (!f.open(QIODevice::ReadOnly) || f.size() > 4096)
        return std::nullopt;
    const QList<QByteArray> lines = f.readAll().split('\n');
    bool ok = false;
    TFileLock::TOwner o;
    if (lines.size() >= 3 && lines[0] == LockHead) {
        o.Host = QString::fromUtf8(lines[1]);
        o.Pid = lines[2].toLongLong(&ok);
    }
    // A lock cut short or not ours names no one: it is stale.
    if (!ok || o.Pid <= 0)
        return TFileLock::TOwner{};
    return o;
}

bool IsSelf(const TFileLock::TOwner& o)
{
    const TFileLock::TOwner me = TFileLock::Self();
    return o.Host == me.Host && o.Pid == me.Pid;
}

bool Alive(const TFileLock::TOwner& o)
{
    if (o.Pid <= 0)
        return false;
    if (o.Host != TFileLock::Self().Host)
        return true;
    return ::kill(pid_t(o.Pid), 0) == 0 || errno == EPERM;
}
}

TFileLock::TOwner TFileLock::Self()
{
    return {QSysInfo::machineHostName(), QCoreApplication::applicationPid()};
}

QString TFileLock::LockFile(const QString& file)
{
    // Hidden: it is no file of the project to be listed, copied or chosen.
    const QFileInfo info(file);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".Lck");
}

std::optional<TFileLock::TOwner> TFileLock::HeldByOther(const QString& file)
{
    const std::optional<TOwner> o = ReadLock(LockFile(file));
    if (!o || IsSelf(*o) || !Alive(*o))
        return std::nullopt;
    return o;
}

bool TFileLock::Take(const QString& file, TOwner* owner)
{
    if (owner)
        *owner = {};
    const QString lock = LockFile(file);
    const TOwner me = Self();
    const QByteArray text = QByteArray(LockHead) + '\n' + me.Host.toUtf8() + '\n' + QByteArray::number(me.Pid) + '\n';
    // Made only where none is: two editors opening at once cannot both take it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (TSafeFile::Create(lock, text))
            return true;
        if (TSafeFile::LastError() != EEXIST)
            return false;
        const std::optional<TOwner> o = ReadLock(lock);
        if (!o)
            continue;  // gone meanwhile
        if (IsSelf(*o))
            return true;
        if (Alive(*o)) {
            if (owner)
                *owner = *o;
            return false;
        }
        TSafeFile::Remove(lock);  // stale: its editor is gone
    }
    return false;
}

void TFileLock::Release(const QString& file)
{
    const QString lock = LockFile(file);
    if (const std::optional<TOwner> o = ReadLock(lock); o && IsSelf(*o))
        TSafeFile::Remove(lock);
}
