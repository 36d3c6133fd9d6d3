#include "platform/FontDb.h"

#include <QGuiApplication>
#include <QMutex>
#include <atomic>

namespace {
std::atomic<quint64> Gen{1};
std::atomic<QCoreApplication*> Watched{nullptr};
QBasicMutex WatchLock;
}

quint64 FontDb::Generation()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app != Watched.load(std::memory_order_acquire)) {
        const QMutexLocker hold(&WatchLock);
        if (app != Watched.load()) {
            if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
                QObject::connect(gui, &QGuiApplication::fontDatabaseChanged, gui, [] { ++Gen; }, Qt::DirectConnection);
                QObject::connect(gui, &QObject::destroyed, gui, [gui] {
                    QCoreApplication* was = gui;
                    Watched.compare_exchange_strong(was, nullptr);
                    ++Gen;
                }, Qt::DirectConnection);
            }
            ++Gen;
            Watched.store(app, std::memory_order_release);
        }
    }
    return Gen.load(std::memory_order_acquire);
}
