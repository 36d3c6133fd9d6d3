#pragma once
#include <QList>
#include <QString>
#include <functional>

// One serial port as the editor numbers it.
struct TPortEntry {
    int Number = 0;   // the port number the settings and the project keep
    QString Path;     // the device path QSerialPort opens
    // The text the port list shows: "COM" + number, then the device.
    QString Text() const;
};

// The serial ports of the PC in the editor's numbering: the system's ports, then the
// device paths named in KIVEDIT_PORTS (colon-separated). Port number n is the n-th entry.
class TPortList final {
public:
    static QList<TPortEntry> Ports();
    // The device path of port number n; empty when there is no such port.
    static QString PathOf(int number);
    // The port number of a device path; 0 when it is not listed.
    static int NumberOf(const QString& path);
    // The number in a port list text: the digits after its first three characters; 0 when
    // there are none.
    static int TextNumber(const QString& text);

    // Replaces the system's list (tests); an empty function restores it.
    using TLister = std::function<QList<TPortEntry>()>;
    static void SetLister(TLister lister);
};
