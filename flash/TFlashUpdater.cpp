#include "flash/TFlashUpdater.h"

#include <QSerialPortInfo>
#include <QThread>

namespace {
// Said of a transfer that stopped after file lines went out.
QString NotWhole(bool linesSent)
{
    return linesSent ? QStringLiteral(" The panel's firmware is not whole: update it again.") : QString();
}
}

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
    // leaves it working, and the report of a failed open is older than the port open now.
    const bool lineFailed = error == QSerialPort::ResourceError || error == QSerialPort::ReadError
                            || error == QSerialPort::WriteError;
    if (!lineFailed || !FPort.isOpen())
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
    if (FState == Idle)
        return;
    Finish(TFlashEnd::PortLost,
           QStringLiteral("Port %1 lost: %2.").arg(FPortName, cause) + NotWhole(FState == Transferring));
}

void TFlashUpdater::Start(const QList<QByteArray>& lines, bool includeBoot)
{
    if (FState != Idle || !FPort.isOpen())
        return;
    FLines = lines;
    FNextLine = 0;
    FSentCount = 0;
    FEndSent = false;
    FPort.setDataBits(QSerialPort::Data7);
    FState = Waiting;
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
    QThread::msleep(FTimes.BaudPauseMs);
    SetBaud(TransferBaud);
    QThread::msleep(FTimes.BaudPauseMs);
    SendNextLine(false);
    FReplyTimer.start(FTimes.ReplyMs);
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
        if (reply.size() < 2 || reply[1] != '7')
            SendNextLine(true);
        else if (FEndSent || FNextLine >= FLines.size())
            Finish(TFlashEnd::Finished, QStringLiteral("END"));
        else
            Finish(TFlashEnd::EarlyEnd, QStringLiteral("The boot loader ended early: %1 of %2 lines sent.")
                                            .arg(FNextLine)
                                            .arg(FLines.size())
                                            + NotWhole(FNextLine > 0));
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
    const QByteArray line = FNextLine < FLines.size() ? FLines[FNextLine++] : QByteArray();
    FEndSent = FEndSent || (line.size() >= 2 && line[0] == 'S' && line[1] >= '7' && line[1] <= '9');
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
