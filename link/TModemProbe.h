#pragma once
#include "link/TPortLoss.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QTimer>

// Whether a modem answers on a port, asked without holding the event loop: "ATZ" goes out
// and the answer is collected as it arrives, until a modem's "ATZ" and "OK" are both in or
// the wait is over. The port is left open (when it could be opened) for the transfer,
// unless its line was lost meanwhile: then it is closed and the answer is Lost.
class TModemProbe final : public QObject {
    Q_OBJECT
public:
    enum TResult : quint16 { NoAnswer = 0, Modem = 1, Carrier = 2, NoPort = 3, Lost = 4 };

    TModemProbe(QSerialPort& port, QString path, int portNo, int waitMs, QObject* parent = nullptr);

    // Starts the probe; the answer comes through Finished, at once when no wait is needed.
    void Start();
    // Ends the probe unanswered: Finished is not emitted, the port is left to the caller.
    void Cancel();
    bool Done() const { return FDone; }
    quint16 Result() const { return FResult; }
    // Why the line was lost, when the result is Lost.
    const TPortLoss& Loss() const { return FLoss; }

signals:
    void Finished(quint16 result);

private:
    void Take();
    void Finish();
    void PortError(QSerialPort::SerialPortError error);

    QSerialPort& FPort;
    QString FPath;
    int FPortNo;
    int FWaitMs;
    QTimer FTimer;
    QDeadlineTimer FDeadline;  // the end of the wait, by the clock
    QByteArray FText;
    QMetaObject::Connection FRead, FError;
    bool FDone = false;
    quint16 FResult = NoAnswer;
    TPortLoss FLoss;
};
