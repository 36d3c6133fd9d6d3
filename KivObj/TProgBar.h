#pragma once
#include "KivObj/TKivObj.h"

// Bar graph, type 8: a framed bar for the value of one controller word between a minimum
// and a maximum, growing in one of four directions. The editor shows it half full.
class TProgBar : public TKivObj {
public:
    TProgBar();
    explicit TProgBar(TUnpainted);

    qint32 RdAddr = 4096;
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 ValType = 0;  // 0 unsigned, 1 signed, 2 hex, 3 BCD
    quint8 ValLen = 0;   // 0 16-bit, 1 32-bit
    // 0 grows upward, 1 downward, 2 from the right to the left, 3 from the left to the right.
    quint8 ProgBarDirect = 0;
    qint32 MinVal = 0;
    qint32 MaxVal = 65535;
    quint8 RdStation = 1;
    quint8 RdMemFlag = 0;

    // Stores the direction only; BmpRePaint shows it.
    void SetBarDir(quint8 d) { ProgBarDirect = d; }

    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { PaintPicture(w, h, data); }
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
};
