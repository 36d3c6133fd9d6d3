// libFuzzer target: any bytes as what the boot loader sends back to the firmware updater
// during an update, through a pseudo-terminal as a real port: the first byte gives the
// chunk size, whether the user agrees and whether the boot area goes too. The updater
// never sends more lines than it has (past the end only a few empty ones, one per reply)
// and ends in one of its states.
#include "FuzzSupport.h"

#include "flash/TFlashUpdater.h"
#include "support/TPtyPair.h"

#include <QCoreApplication>
#include <unistd.h>

namespace {
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Throws away what the updater sent, so the line never fills up.
void Drain(int fd)
{
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // A line of its own for every input: what one run left unread in the line must not
    // fill it for the runs after it.
    TPtyPair pty(true);
    if (!pty.Ok())
        __builtin_trap();
    const QList<QByteArray> lines = {"S00600004844521B", "S1130000285F245F2212226A000424290008237C2A",
                                     "S9030000FC"};
    const bool agree = (data[0] & 0x10) == 0;
    TFlashUpdater updater(TFlashTimes{20, 20, 0});
    QObject::connect(&updater, &TFlashUpdater::ConfirmNeeded, [&] { updater.Confirm(agree); });
    QString error;
    updater.SetPortName(pty.SlavePath());
    if (!updater.PreparePort(error))
        __builtin_trap();
    updater.Start(lines, (data[0] & 0x20) != 0);
    if (updater.State() != TFlashUpdater::Waiting)
        __builtin_trap();
    Settle();
    Drain(pty.Master());

    const size_t chunk = 1 + (data[0] & 0x0F);
    for (size_t pos = 1; pos < size; pos += chunk) {
        const size_t n = std::min(chunk, size - pos);
        // An updater that has stopped reading leaves the line full: the device cannot send
        // more than the line takes.
        if (::write(pty.Master(), data + pos, n) != ssize_t(n))
            break;
        Settle();
        Drain(pty.Master());
    }
    // A line goes out only for a reply (the first for the agreement), and a reply takes at
    // least ":" and CR LF.
    if (updater.SentCount() < 0 || size_t(updater.SentCount()) > size / 3 + 1)
        __builtin_trap();
    // Past the end only a few empty lines, however often the boot loader asks.
    if (updater.SentCount() > lines.size() + TFlashUpdater::MaxPastEnd)
        __builtin_trap();
    updater.ClosePort();
    Drain(pty.Master());
    return 0;
}
