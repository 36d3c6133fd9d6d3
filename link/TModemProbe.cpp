#include "link/TModemProbe.h"

#include <QSerialPort>

#include <algorithm>

TModemProbe::TModemProbe(QSerialPort& port, QString path, int portNo, int waitMs, QObject* parent)
    : QObject(parent), FPort(port), FPath(std::move(path)), FPortNo(portNo), FWaitMs(waitMs)
{
    FTimer.setSingleShot(true);
    // The modem is given its whole wait: a coarse timer may end it a twentieth early.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        // A timer that fires before the clock says the wait is over waits out the rest.
        if (!FDeadline.hasExpired()) {
            FTimer.start(int(std::max<qint64>(1, FDeadline.remainingTime())));
            return;
        }
        Finish();
    });
}

void TModemProbe::Start()
{
    if (FDone)
        return;  // cancelled before it began
    auto answer = [this](quint16 result) {
        FResult = result;
        FDone = true;
        emit Finished(result);
    };
    if (!FPort.isOpen() && !FPath.isEmpty()) {
        FPort.setPortName(FPath);
        FPort.open(QIODevice::ReadWrite);
    }
    if (FPort.isOpen()) {
        // Devices without modem lines (pseudo-terminals, some adapters) report no carrier.
        const bool carrier = FPort.pinoutSignals().testFlag(QSerialPort::DataCarrierDetectSignal);
        FPort.clearError();
        if (carrier)
            return answer(Carrier);
    }
    if (FPortNo == 0)
        return answer(NoPort);
    if (!FPort.isOpen())
        return answer(NoAnswer);  // opening it for the transfer reports why it cannot be used

    FRead = connect(&FPort, &QSerialPort::readyRead, this, [this] { Take(); });
    // Queued: the port is closed from the event loop, never inside its own notification.
    FError = connect(&FPort, &QSerialPort::errorOccurred, this, &TModemProbe::PortError, Qt::QueuedConnection);
    if (TPortLoss::HungUp(FPort)) {
        FPort.close();
        FLoss = TPortLoss::Gone();
        return answer(Lost);
    }
    FPort.write("ATZ\r");
    FDeadline = QDeadlineTimer(FWaitMs, Qt::PreciseTimer);
    FTimer.start(FWaitMs);
}

void TModemProbe::Cancel()
{
    FTimer.stop();
    disconnect(FRead);
    disconnect(FError);
    FDone = true;
}

void TModemProbe::Take()
{
    FText += FPort.readAll();
    if (FText.contains("ATZ") && FText.contains("OK"))
        Finish();
}

void TModemProbe::PortError(QSerialPort::SerialPortError error)
{
    if (FDone)
        return;
    const TPortLoss loss = TPortLoss::Of(FPort, error);
    if (!loss.Lost())
        return;
    // A lost line is closed at once: a hung-up device keeps waking the port's reader.
    FPort.close();
    FLoss = loss;
    Finish();
}

void TModemProbe::Finish()
{
    if (FDone)
        return;
    FTimer.stop();
    disconnect(FRead);
    disconnect(FError);
    if (FPort.isOpen() && TPortLoss::HungUp(FPort)) {
        FPort.close();
        FLoss = TPortLoss::Gone();
    }
    if (FLoss.Lost()) {
        FResult = Lost;
    } else {
        FText += FPort.readAll();
        FPort.clearError();
        FResult = FText.contains("ATZ") || FText.contains("OK") ? Modem : NoAnswer;
    }
    FDone = true;
    emit Finished(FResult);
}
