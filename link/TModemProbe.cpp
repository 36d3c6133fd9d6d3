#include "link/TModemProbe.h"

#include <QSerialPort>

TModemProbe::TModemProbe(QSerialPort& port, QString path, int portNo, int waitMs, QObject* parent)
    : QObject(parent), FPort(port), FPath(std::move(path)), FPortNo(portNo), FWaitMs(waitMs)
{
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] { Finish(); });
}

void TModemProbe::Start()
{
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
    FError = connect(&FPort, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
            Finish();
    });
    FPort.write("ATZ\r");
    FTimer.start(FWaitMs);
}

void TModemProbe::Take()
{
    FText += FPort.readAll();
    if (FText.contains("ATZ") && FText.contains("OK"))
        Finish();
}

void TModemProbe::Finish()
{
    if (FDone)
        return;
    FTimer.stop();
    disconnect(FRead);
    disconnect(FError);
    FText += FPort.readAll();
    FPort.clearError();
    FResult = FText.contains("ATZ") || FText.contains("OK") ? Modem : NoAnswer;
    FDone = true;
    emit Finished(FResult);
}
