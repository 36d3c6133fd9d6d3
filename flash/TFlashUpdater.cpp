#include "flash/TFlashUpdater.h"

#include "flash/TSRecFile.h"

#include <QSerialPortInfo>
#include <QThread>

#ifdef Q_OS_UNIX
#include <poll.h>
#endif

TFlashUpdater::TFlashUpdater(TFlashTimes times, QObject* parent)
    : QObject(parent), FTimes(times)
{
    FReplyTimer.setSingleShot(true);
    FReplyTimer.setTimerType(Qt::PreciseTimer);
    connect(&FReplyTimer, &QTimer::timeout, this,
            [this] { Finish(TFlashEnd::TimedOut, QStringLiteral("Communication Time Out!")); });
    connect(&FPort, &QSerialPort::readyRead, this, &TFlashUpdater::ReadPort);
    // Queued: the port is closed from the event loop, never inside its own notification.
    connect(&FPort, &QSerialPort::errorOccurred, this, &TFlashUpdater::PortError,
            Qt::QueuedConnection);
}

TFlashUpdater::~TFlashUpdater() = default;

QStringList TFlashUpdater::PortList()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append(info.systemLocation());
    const QString extra = qEnvironmentVariable("KIVEDIT_PORTS");
    for (const QString& path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        ports.append(path);
    return ports;
}

QByteArray TFlashUpdater::StartCommand(bool includeBoot)
{
    const quint8 bytes[] = {0x00, 0x77, 0x00, quint8(includeBoot ? 0x01 : 0x00)};
    QByteArray frame(":");
    quint8 sum = 0;
    for (quint8 b : bytes) {
        frame += QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        sum = quint8(sum + b);
    }
    frame += QByteArray::number(quint8(-sum), 16).rightJustified(2, '0').toUpper();
    return frame + "\r\n";
}

void TFlashUpdater::SetPortName(const QString& name)
{
    if (FPort.isOpen())
        FPort.close();
    FPortName = name;
    FPort.setPortName(name);
}

bool TFlashUpdater::PreparePort(QString& error)
{
    if (FPortName.isEmpty()) {
        error = QStringLiteral("No serial port selected!");
        return false;
    }
    // A device unplugged or replaced since the last update has hung its line up, maybe
    // before the port could tell.
    if (LineHungUp())
        FPort.close();
    if (!FPort.isOpen()) {
        FPort.setBaudRate(LoadBaud);
        FPort.setDataBits(QSerialPort::Data7);
        FPort.setParity(QSerialPort::EvenParity);
        FPort.setStopBits(QSerialPort::OneStop);
        FPort.setFlowControl(QSerialPort::NoFlowControl);
        if (!FPort.open(QIODevice::ReadWrite)) {
            error = QStringLiteral("Cannot open port %1: %2").arg(FPortName,
                                                                   FPort.errorString());
            return false;
        }
        // Lines without modem control (pseudo-terminals, some adapters) refuse this.
        FPort.setRequestToSend(false);
        FPort.clearError();
        FLostCause.clear();
    }
    SetBaud(LoadBaud);
    FPort.clear();
    FReply.clear();
    FInReply = false;
    return true;
}

void TFlashUpdater::ClosePort()
{
    if (FPort.isOpen())
        FPort.close();
    if (FState != Idle)
        LosePort(QStringLiteral("closed"));
}

void TFlashUpdater::PortError(QSerialPort::SerialPortError error)
{
    // Only a failing line counts: a setting it cannot take (modem lines of a pseudo-terminal)
    // leaves it working, and the report of a failed open, or of a device replaced since, is
    // older than the port open now (opening clears the port's error).
    const bool lineFailed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
                            || error == QSerialPort::WriteError;
    if (!lineFailed || !FPort.isOpen() || FPort.error() != error)
        return;
    const QString what = error == QSerialPort::ResourceError ? QStringLiteral("the device is gone")
                         : error == QSerialPort::ReadError   ? QStringLiteral("reading failed")
                                                             : QStringLiteral("writing failed");
    LosePort(QStringLiteral("%1 (%2)").arg(what, FPort.errorString()));
}

void TFlashUpdater::LosePort(const QString& cause)
{
    if (FPort.isOpen())
        FPort.close();
    FLostCause = cause;
    // While the user is asked the question stays: the answer learns of the loss.
    if (FState == Idle || FState == Confirming)
        return;
    Finish(TFlashEnd::PortLost, LostText());
}

bool TFlashUpdater::LineHungUp() const
{
#ifdef Q_OS_UNIX
    // The port reports a hang-up only from the event loop; a question may have held that up.
    pollfd fd {int(FPort.handle()), POLLIN, 0};
    return FPort.isOpen() && ::poll(&fd, 1, 0) > 0 && (fd.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
#else
    return false;
#endif
}

QString TFlashUpdater::LostText() const
{
    return QStringLiteral("Port %1 lost: %2.")
        .arg(FPortName, FLostCause.isEmpty() ? QStringLiteral("not open") : FLostCause);
}

void TFlashUpdater::Start(const QList<QByteArray>& lines, bool includeBoot)
{
    if (FState != Idle)
        return;
    FLines = lines;
    FLineCount = int(lines.size());
    FNextLine = 0;
    FSentCount = 0;
    FPastEnd = 0;
    FState = Waiting;
    if (LineHungUp())
        LosePort(QStringLiteral("the device is gone"));
    if (!FPort.isOpen()) {
        Finish(TFlashEnd::PortLost, LostText());
        return;
    }
    FPort.setDataBits(QSerialPort::Data7);
    Send(StartCommand(includeBoot));
    FReplyTimer.start(FTimes.StartMs);
}

void TFlashUpdater::Confirm(bool yes)
{
    if (FState != Confirming)
        return;
    FReplyTimer.stop();
    if (!yes) {
        Finish(TFlashEnd::Declined, QString());
        return;
    }
    if (LineHungUp())
        LosePort(QStringLiteral("the device is gone"));
    if (!FPort.isOpen()) {
        Finish(TFlashEnd::PortLost, LostText());
        return;
    }
    QThread::msleep(FTimes.BaudPauseMs);
    SetBaud(TransferBaud);
    QThread::msleep(FTimes.BaudPauseMs);
    SendNextLine(false);
    FReplyTimer.start(FTimes.ReplyMs);
}

void TFlashUpdater::Refuse(const QString& why)
{
    if (FState == Confirming)
        Finish(TFlashEnd::Refused, why);
}

void TFlashUpdater::ReadPort()
{
    const QByteArray bytes = FPort.readAll();
    for (char c : bytes) {
        if (c == ':') {
            FReply.clear();
            FInReply = true;
        } else if (FInReply) {
            FReply.append(c);
            if (FReply.endsWith("\r\n")) {
                FReply.chop(2);
                FInReply = false;
                HandleReply(FReply);
            } else if (FReply.size() > MaxReplyLen) {
                FInReply = false;
            }
        }
    }
}

void TFlashUpdater::HandleReply(const QByteArray& reply)
{
    // Replies while idle or while the user is asked have nothing to answer.
    if (FState == Idle || FState == Confirming)
        return;
    FReplyTimer.start(FTimes.ReplyMs);
    if (reply.startsWith('S')) {
        // Only the file's own termination record, its last line, ends the update.
        const bool endSent = FNextLine >= FLines.size() && !FLines.isEmpty()
                             && TSRecFile::IsTermination(FLines.back());
        if (reply.size() >= 2 && reply[1] == '7') {
            if (endSent)
                Finish(TFlashEnd::Finished, QStringLiteral("END"));
            else
                Finish(TFlashEnd::EarlyEnd, QStringLiteral("The boot loader ended early, before the file's end."));
        } else if (FNextLine < FLines.size() || FPastEnd < MaxPastEnd) {
            SendNextLine(true);
        } else {
            Finish(TFlashEnd::NoEnd,
                   QStringLiteral("The boot loader did not confirm the end: it asked for more lines "
                                  "after the file's end."));
        }
    } else if (reply == ErrorReplyText) {
        Finish(TFlashEnd::ErrorReply, QString::fromLatin1(reply));
    } else if (FState == Waiting) {
        // The boot loader's greeting: the transfer starts once the user agrees.
        FReplyTimer.stop();
        FState = Confirming;
        emit ConfirmNeeded();
    } else {
        Finish(TFlashEnd::BadReply, QStringLiteral("Communication Error!"));
    }
}

void TFlashUpdater::SendNextLine(bool moveProgress)
{
    FState = Transferring;
    // Past the end the boot loader gets empty lines until it reports the end.
    QByteArray line;
    if (FNextLine < FLines.size())
        line = FLines[FNextLine++];
    else
        ++FPastEnd;
    ++FSentCount;
    if (moveProgress) {
        const qint64 total = FLines.size();
        int percent = 100;
        if (total > 0 && FSentCount < total) {
            // Rounds half to even, without floating point.
            const qint64 q = qint64(FSentCount) * 100;
            percent = int(q / total);
            const qint64 twice = 2 * (q % total);
            if (twice > total || (twice == total && percent % 2 == 1))
                ++percent;
        }
        emit ProgressChanged(percent);
    }
    Send(":" + line + "\r\n");
}

void TFlashUpdater::Send(const QByteArray& frame)
{
    if (FPort.write(frame) == frame.size())
        return;
    // Closed from the event loop, as for the port's own error reports.
    const QString cause = FPort.isOpen() ? FPort.errorString() : QStringLiteral("not open");
    QMetaObject::invokeMethod(this, [this, cause] { LosePort(cause); }, Qt::QueuedConnection);
}

void TFlashUpdater::SetBaud(int baud)
{
    FBaud = baud;
    FPort.setBaudRate(baud);
}

void TFlashUpdater::Finish(TFlashEnd end, const QString& text)
{
    FReplyTimer.stop();
    FState = Idle;
    FLines.clear();
    SetBaud(LoadBaud);
    emit Ended(end, text);
}
