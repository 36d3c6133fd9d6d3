/*
 * Numbers the serial ports from 1 in list order and translates between number, device path and
 * list text. Unless a lister is set, the list is built afresh on each call, so a number can name
 * another device once ports come or go.
 */
#include "link/TPortList.h"

#include <QSerialPortInfo>
#include <QtGlobal>

namespace {
TPortList::TLister& Lister()
{
    static TPortList::TLister lister;
    return lister;
}

QList<TPortEntry> SystemPorts()
{
    QList<TPortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({int(ports.size()) + 1, info.systemLocation()});
    const QString extra = qEnvironmentVariable("KIVEDIT_PORTS");
    for (const QString& path : extra.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        ports.append({int(ports.size()) + 1, path});
    return ports;
}
}

QString TPortEntry::Text() const
{
    return QStringLiteral("COM%1 (%2)").arg(Number).arg(Path);
}

QList<TPortEntry> TPortList::Ports()
{
    return Lister() ? Lister()() : SystemPorts();
}

QString TPortList::PathOf(int number)
{
    for (const TPortEntry& port : Ports())
        if (port.Number == number)
            return port.Path;
    return {};
}

int TPortList::NumberOf(const QString& path)
{
    for (const TPortEntry& port : Ports())
        if (port.Path == path)
            return port.Number;
    return 0;
}

int TPortList::TextNumber(const QString& text)
{
    int n = 0;
    // Starting at index 3 skips "COM": "COM12 (/dev/ttyS3)" gives 12. The bound on n ends the loop
    // before int can overflow.
    for (qsizetype i = 3; i < text.size() && text[i].isDigit() && n < 100000; ++i)
        n = n * 10 + text[i].digitValue();
    return n;
}

void TPortList::SetLister(TLister lister)
{
    Lister() = std::move(lister);
}
