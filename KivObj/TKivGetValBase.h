#pragma once
#include "KivObj/TKivObj.h"

#include <QString>
#include <array>

// The settings both numeric inputs share: the panel operator types a number that the panel
// writes to a device within limits, optionally after reading another device and notifying
// a third, bound to a function key and open to a user level. The editor draws a sample of
// "#" characters in the digit layout of the input field.
class TKivGetValBase : public TKivObj {
public:
    qint32 UserLevel = 0;
    qint32 WrAddr = 4096;
    QString WrAddrTxt = QStringLiteral("D0");
    quint8 WrNameFlag = 1;
    quint8 WrMemFlag = 0;
    quint8 WrBit = 0;
    quint8 WrLink = 0;
    quint8 WrPort = 0;
    quint8 RdOn = 0;    // a read device is set
    quint8 CallOn = 0;  // a notify device is set
    quint8 RdMemFlag = 0;
    quint8 CallMemFlag = 0;
    quint8 WrStation = 1;
    qint32 RdAddr = -1;  // -1: none
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdStation = 1;
    quint8 RdBit = 0;
    quint8 RdLink = 0;
    quint8 RdPort = 0;
    qint32 CallAddr = -1;  // -1: none
    QString CallAddrTxt;
    quint8 CallNameFlag = 1;
    quint8 CallStation = 1;
    quint8 CallBit = 0;
    quint8 CallLink = 0;
    quint8 CallPort = 0;
    quint8 ValType = 0;  // 0 unsigned, 1 signed, 2 hex, 3 BCD, 4 the fifth dialog entry, 7 float
    quint8 ValLen = 0;   // 0 16-bit, 1 32-bit
    quint8 FunKey = 255;  // function key 0-9, 255 none
    std::array<quint8, 4> FillBytes{0xFF, 0xFF, 0xFF, 0xFF};
    quint8 ShowFlags = 0;  // bit 0 flashing, bit 1 leading zeros
    quint8 CallMode = 0;   // low nibble 0 notify before, 1 after; high nibble 0 reset, 1 set
    quint8 VPos = 2;       // 0 top, 1 bottom, 2 middle
    quint8 HPos = 2;       // 0 left, 1 right, 2 centre
    quint32 MaxVal = 0xFFFF;
    quint32 MinVal = 0;
    quint8 IntNum = 5;
    quint8 DecNum = 0;
    quint8 Surface = 1;  // stored; the drawing does not use it

protected:
    explicit TKivGetValBase(TKivObjType type);
};
