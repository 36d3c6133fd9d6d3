#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TOpList.h"

#include <QString>

// The numeric display: the value of one device shown as a number of a chosen value type,
// length and digit layout, after its operation list. The editor draws a sample, zeros in
// the layout the panel will use, so the user sees the room the number takes. The older
// form (type 2) and the form pages hold while edited (type 22) share everything here.
class TKivValBase : public TKivObj, public TOpList {
public:
    qint32 RdAddr = 4096;
    QString RdAddrTxt = QStringLiteral("D0");
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 RdMemFlag = 0;
    quint8 ValType = 0;  // 0 unsigned, 1 signed, 2 hex, 3 BCD, 4 ASCII, 5 binary, 7 float
    quint8 ValLen = 0;   // 0 16-bit, 1 32-bit
    quint8 IntNum = 5;   // integer digits; the number of bits for binary
    quint8 DecNum = 0;
    quint8 ShowMode = 0;  // 0 plain, 1 flashing, 2 leading zeros
    quint8 VPos = 2;      // kept in the record; the sample is always centred vertically
    quint8 HPos = 0;      // 0 left, 1 right, 2 centre
    quint32 CurVal = 0;
    quint8 RdStation = 1;
    QString Spare;
    qint32 QKProd = 0;  // drive product of a device taken from a drive parameter

    static constexpr quint8 LeadingZeros = 2;

    void BmpRePaint() override;
    // The page image gets the sample as it stands.
    void PaintData(int w, int h, QByteArray& data) override { PaintPicture(w, h, data); }
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
    void OPStructInit() override { ResetOpList(RdPort, RdStation, false); }

    // The value's text in the object's value type and digit layout.
    QString ValToStr(quint32 value) const;
    // The same for any layout. The text never exceeds 39 characters.
    static QString ValToStr(quint32 value, int valType, int valLen, int intNum, int decNum, bool leadingZeros);

protected:
    explicit TKivValBase(TKivObjType type);
};
