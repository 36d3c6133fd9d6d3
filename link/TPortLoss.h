#pragma once
#include <QSerialPort>
#include <QString>

// Whether an error a serial port reports means its line is gone (the device unplugged,
// reading or writing failing), and why. A setting the line cannot take (modem lines of a
// pseudo-terminal) leaves it working, and a report older than the port open now (of a
// failed open, of a device since replaced) is no loss: opening clears the port's error.
struct TPortLoss {
    static constexpr int MsgLost = 1040, MsgGone = 1041, MsgReadFailed = 1042, MsgWriteFailed = 1043;

    int Cause = 0;    // message number of the cause; 0: the line works
    QString Detail;   // the system's own words for it

    bool Lost() const { return Cause != 0; }
    // What an error the port reported means for the port open now.
    static TPortLoss Of(const QSerialPort& port, QSerialPort::SerialPortError error);
    // The open port's line has hung up, seen at once: the port reports a hang-up only from
    // the event loop, which a question or a busy moment may have held up.
    static bool HungUp(const QSerialPort& port);
    // The device went, as HungUp sees it.
    static TPortLoss Gone();
};
