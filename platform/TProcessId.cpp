#include "platform/TProcessId.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <climits>
#include <signal.h>
#include <unistd.h>

namespace {
QByteArray ReadProcSmall(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

// The start of process pid in clock ticks since boot; -1 when no such process is seen.
qint64 ProcStart(qint64 pid)
{
    const QByteArray stat = ReadProcSmall(QStringLiteral("/proc/%1/stat").arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // After the name come the state (field 3) and on; the start is field 22.
    bool ok = false;
    const qint64 start = fields.value(19).toLongLong(&ok);
    return ok ? start : -1;
}

QString ThisBoot()
{
    static const QString id = QString::fromLatin1(ReadProcSmall(QStringLiteral("/proc/sys/kernel/random/boot_id")).trimmed());
    return id;
}

QString ProgramOf(qint64 pid)
{
    const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
    QByteArray to(PATH_MAX, '\0');
    const ssize_t n = ::readlink(link.constData(), to.data(), size_t(to.size()));
    return n > 0 ? QFile::decodeName(to.left(n)) : QString();
}

QString Base36Of(quint64 v, int width)
{
    QString s;
    for (int i = 0; i < width; ++i) {
        s.prepend(QLatin1Char("0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]));
        v /= 36;
    }
    return s;
}

quint64 Sha1Head(const QString& text)
{
    const QByteArray h = QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1);
    quint64 v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | quint8(h[i]);
    return v;
}

QString ProcessMark(const QString& boot, qint64 start)
{
    return Base36Of(Sha1Head(boot + QLatin1Char('/') + QString::number(start)), 3);
}

QString& HostOverride()
{
    static QString host;
    return host;
}

struct TSelfCache {
    qint64 Pid = 0;
    QString Host;
    TProcessId Id;
    QString Tag;
};

// Known once per process: a child made by fork is another process with its own.
const TSelfCache& Cached()
{
    static TSelfCache c;
    const qint64 pid = qint64(::getpid());
    const QString host = HostOverride().isEmpty() ? QSysInfo::machineHostName() : HostOverride();
    if (c.Pid != pid || c.Host != host) {
        c.Pid = pid;
        c.Host = host;
        c.Id.Host = host;
        c.Id.Pid = pid;
        c.Id.Start = ProcStart(pid);
        c.Id.Boot = ThisBoot();
        c.Tag = Base36Of(Sha1Head(host), 4) + Base36Of(quint64(pid), 5) + ProcessMark(c.Id.Boot, c.Id.Start);
    }
    return c;
}
}

void TProcessId::SetHostForTests(const QString& host)
{
    HostOverride() = host;
}

TProcessId TProcessId::Self()
{
    return Cached().Id;
}

QString TProcessId::SelfTag()
{
    return Cached().Tag;
}

bool TProcessId::Lives(const TProcessId& o)
{
    if (o.Pid <= 0 || o.Host != Self().Host)
        return false;
    if (!o.Boot.isEmpty() && o.Boot != ThisBoot())
        return false;  // this computer was started again since
    if (::kill(pid_t(o.Pid), 0) != 0 && errno != EPERM)
        return false;
    if (o.Start >= 0)
        return ProcStart(o.Pid) == o.Start;
    // An earlier format names no start: its process must at least be an editor, of this
    // version or another (installed elsewhere, its program of the same name). A program
    // another user runs may not be seen: it is taken as one.
    return RunsThisProgram(o.Pid);
}

bool TProcessId::RunsThisProgram(qint64 pid)
{
    const QString exe = ProgramOf(pid);
    return exe.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(ProgramOf(qint64(::getpid()))).fileName();
}

TProcessId::TTagOwner TProcessId::TagOwner(const QString& tag)
{
    const QString self = SelfTag();
    if (tag == self)
        return TTagOwner::Self;
    if (tag.size() != TagLength)
        return TTagOwner::Gone;
    if (tag.left(4) != self.left(4))
        return TTagOwner::OtherHost;
    bool ok = false;
    const qint64 pid = tag.mid(4, 5).toLongLong(&ok, 36);
    if (!ok || pid <= 0)
        return TTagOwner::Gone;
    const qint64 start = ProcStart(pid);
    if (start < 0 || ProcessMark(ThisBoot(), start) != tag.right(3))
        return TTagOwner::Gone;
    return TTagOwner::Lives;
}
