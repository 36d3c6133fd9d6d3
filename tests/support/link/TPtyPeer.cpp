#include "support/link/TPtyPeer.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

TPtyPeer::TPtyPeer(QByteArray trigger, QByteArray answer)
    : FTrigger(std::move(trigger)), FAnswer(std::move(answer))
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    char name[128] = {};
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0
        || ptsname_r(master, name, sizeof name) != 0) {
        if (master >= 0)
            ::close(master);
        return;
    }
    FSlave = ::open(name, O_RDWR | O_NOCTTY);
    if (FSlave < 0) {
        ::close(master);
        return;
    }
    termios tio {};
    tcgetattr(FSlave, &tio);
    cfmakeraw(&tio);
    tcsetattr(FSlave, TCSANOW, &tio);
    FMaster = master;
    FSlavePath = QString::fromLocal8Bit(name);
    FThread = std::thread([this] { Run(); });
}

TPtyPeer::~TPtyPeer()
{
    FStop = true;
    if (FThread.joinable())
        FThread.join();
    if (FMaster >= 0)
        ::close(FMaster);
    if (FSlave >= 0)
        ::close(FSlave);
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
        pollfd p {FMaster, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN))
            continue;
        char buf[256];
        const ssize_t n = ::read(FMaster, buf, sizeof buf);
        if (n <= 0)
            continue;
        bool trigger = false;
        {
            std::lock_guard<std::mutex> lock(FLock);
            FReceived.append(buf, n);
            trigger = !FAnswer.isEmpty() && FReceived.count(FTrigger) > answered;
        }
        if (trigger) {
            ++answered;
            [[maybe_unused]] const ssize_t w = ::write(FMaster, FAnswer.constData(), size_t(FAnswer.size()));
        }
    }
}
