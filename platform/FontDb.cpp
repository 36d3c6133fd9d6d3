/*
 * Moves a counter on when the fonts or the application object change.
 */
#include "platform/FontDb.h"

#include <QGuiApplication>
#include <QMutex>

std::atomic<quint64> FontDb::Detail::Gen{1};
std::atomic<QCoreApplication*> FontDb::Detail::Watched{nullptr};

namespace {
QBasicMutex WatchLock;
}

quint64 FontDb::Detail::Watch()
{
    QCoreApplication* app = QCoreApplication::instance();
    const QMutexLocker hold(&WatchLock);
    // Compared under the lock, so threads arriving together connect the signals once.
    if (app != Watched.load()) {
        if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
            QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [] { ++Gen; }, Qt::DirectConnection);
            QObject::connect(gui, &QObject::destroyed, gui, [gui] {
                QCoreApplication* was = gui;
                Watched.compare_exchange_strong(was, nullptr);
                ++Gen;
            }, Qt::DirectConnection);
        }
        // Raised before Watched is published, so a thread that sees the new application also sees
        // the new number.
        ++Gen;
        Watched.store(app, std::memory_order_release);
    }
    return Gen.load(std::memory_order_acquire);
}
