#pragma once
#include "KivObj/TKivObj.h"

// Trend curve, type 14: reserves a rectangle of the panel for a curve of a device's values
// between a vertical minimum and maximum. The editor shows a plain button-face rectangle.
class TKivCurve : public TKivObj {
public:
    TKivCurve();

    QString RdAddrTxt = QStringLiteral("D0");
    qint32 RdAddr = 4096;
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 RdMemFlag = 0;
    quint8 RdStation = 1;
    qint32 VMax = 1000;
    qint32 VMin = 0;
    quint8 TrigFg = 0;   // 0-3 for the flags 1-4
    quint8 ResetFg = 0;  // 0-3 for the flags 1-4
    quint32 MaxPt = 2;   // points shown; the record keeps 16 bits

    // The face is light and packs white; the control shows it in the button-face colour.
    void BmpRePaint() override;
    void Paint(QPainter& p) override;
    TPaintReach PaintReach() const override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
};
