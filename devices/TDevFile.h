#pragma once
#include "devices/DevRec.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The contents of a driver's device file ("HMI\M<code>.hmi"): the devices in file order
// and the driver-wide values after them. Parse reads a whole file aside; the device
// model takes it only when it parsed, so a bad file leaves the loaded table alone.
class TDevFile final {
public:
    static constexpr int MaxDevices = 256;
    static constexpr int MaxRanges = 256;
    static constexpr int MaxNamed = 256;   // stations, bit names, sub-field names
    static constexpr int MaxNameLen = 5;

    std::vector<DevRec> Devs;
    quint8 DrvByte = 0;
    quint32 DefWordAddr = 0;
    quint32 DefBitAddr = 0;
    quint8 DefStation = 1;
    bool StrictLength = false;
    quint8 ComLine1 = 4, ComLine2 = 4, ComLine3 = 4;
    quint32 ComLine4 = 0;
    quint32 DrvExt1 = 0, DrvExt2 = 0;
    quint8 AddrMode = 0;
    quint8 FixDigits = 0;

    // drv96: the file has driver 96's extra lines (stations, named bits and sub-fields).
    // False, with the reason in *error, for a malformed file: a line too long or without
    // "=", too few lines, a value that is not a number, a name longer than 5 characters,
    // a count that is negative or larger than the lines left, a range with its first
    // number after its last, or a zero step.
    bool Parse(const QByteArray& bytes, bool drv96, QString* error = nullptr);
};
