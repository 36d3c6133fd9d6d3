/*
 * Plays a scripted far end of a serial line: a thread polls the master side, collects what arrives
 * and writes the answer when the trigger turns up. FLock guards FReceived, which the thread fills
 * and Received copies.
 */
#include "support/link/TPtyPeer.h"

#include <poll.h>
#include <unistd.h>

TPtyPeer::TPtyPeer(QByteArray trigger, QByteArray answer)
    : FTrigger(std::move(trigger)), FAnswer(std::move(answer)), FPty(false)
{
    if (!FPty.Ok())
        return;
    FThread = std::thread([this] { Run(); });
}

TPtyPeer::~TPtyPeer()
{
    // Set before the join: Run tests it after each poll, which waits 10 ms at most.
    FStop = true;
    if (FThread.joinable())
        FThread.join();
}

QByteArray TPtyPeer::Received() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FReceived;
}

void TPtyPeer::Run()
{
    qsizetype answered = 0;  // triggers answered so far: each probe gets its answer
    while (!FStop) {
        pollfd p {FPty.Master(), POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[256];
        const ssize_t n = ::read(FPty.Master(), buf, sizeof buf);
        if (n <= 0)
            continue;
        bool trigger = false;
        {
            std::lock_guard<std::mutex> lock(FLock);
            FReceived.append(buf, n);
            // Counted over all bytes received, so a trigger split between two reads is still
            // found.
            trigger = !FAnswer.isEmpty() && FReceived.count(FTrigger) > answered;
        }
        if (trigger) {
            ++answered;
            [[maybe_unused]] const ssize_t w = ::write(FPty.Master(), FAnswer.constData(), size_t(FAnswer.size()));
        }
    }
}
