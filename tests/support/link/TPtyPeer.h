#pragma once
#include "support/TPtyPair.h"
#include <QByteArray>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

// The far end of a pseudo-terminal pair for the port tests. The editor opens PortPath();
// the peer keeps what arrives and, when given an answer, writes it each time the trigger
// text arrives. It runs on a thread of its own because the modem probe waits without an
// event loop.
class TPtyPeer final {
public:
    explicit TPtyPeer(QByteArray trigger = {}, QByteArray answer = {});
    ~TPtyPeer();
    TPtyPeer(const TPtyPeer&) = delete;
    TPtyPeer& operator=(const TPtyPeer&) = delete;

    bool Ok() const { return FPty.Ok(); }
    QString PortPath() const { return FPty.SlavePath(); }
    QByteArray Received() const;

private:
    void Run();

    QByteArray FTrigger, FAnswer;
    TPtyPair FPty;
    mutable std::mutex FLock;
    QByteArray FReceived;
    std::atomic<bool> FStop{false};
    std::thread FThread;
};
