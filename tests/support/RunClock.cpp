#include "support/RunClock.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <algorithm>

namespace {
// Nanoseconds this thread has waited on a run queue, from /proc/thread-self/schedstat
// (time on the processor, time waiting for it, slices run); 0 where it cannot be read.
qint64 QueuedNsNow()
{
    QFile f(QStringLiteral("/proc/thread-self/schedstat"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().simplified().split(' ');
    return fields.size() >= 2 ? fields[1].toLongLong() : 0;
}
}

void TRunClock::start()
{
    QueuedNs = QueuedNsNow();
    Wall.start();
}

qint64 TRunClock::elapsed() const
{
    const qint64 queued = QueuedNsNow() - QueuedNs;
    return std::max<qint64>(0, Wall.elapsed() - queued / 1000000);
}
