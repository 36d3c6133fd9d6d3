#include "link/TPortLoss.h"

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

TPortLoss TPortLoss::Of(const QSerialPort& port, QSerialPort::SerialPortError error)
{
    TPortLoss loss;
    if (!port.isOpen() || port.error() != error)
        return loss;
    // A read that meets a hung-up line reports a read error, with whatever the system said
    // last: the device is gone, and the system's words would name the wrong cause.
    const bool lineFailed =
        error == QSerialPort::ResourceError || error == QSerialPort::ReadError || error == QSerialPort::WriteError;
    if (lineFailed && HungUp(port))
        return Gone();
    switch (error) {
    case QSerialPort::ResourceError:
        loss.Cause = MsgGone;
        break;
    case QSerialPort::ReadError:
        loss.Cause = MsgReadFailed;
        break;
    case QSerialPort::WriteError:
        loss.Cause = MsgWriteFailed;
        break;
    default:
        return loss;
    }
    loss.Detail = port.errorString();
    return loss;
}

bool TPortLoss::HungUp(const QSerialPort& port)
{
#ifdef Q_OS_UNIX
    if (!port.isOpen())
        return false;
    pollfd fd{int(port.handle()), POLLIN, 0};
    return ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    Q_UNUSED(port);
    return false;
#endif
}

TPortLoss TPortLoss::Gone()
{
    TPortLoss loss;
    loss.Cause = MsgGone;
    return loss;
}
