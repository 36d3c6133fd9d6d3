#pragma once
#include <QCoreApplication>
#include <atomic>

// What the installed fonts answer may be kept until the application's font database changes
// (application fonts added or removed): caches of it compare this number with the one they
// were filled under. It also changes when the application object is replaced.
namespace FontDb {
namespace Detail {
extern std::atomic<quint64> Gen;
extern std::atomic<QCoreApplication*> Watched;
quint64 Watch();  // starts following the application object of the time
}

// Asked on every text measure: inline while the same application object is followed.
inline quint64 Generation()
{
    if (QCoreApplication::instance() == Detail::Watched.load(std::memory_order_acquire))
        return Detail::Gen.load(std::memory_order_acquire);
    return Detail::Watch();
}
}
