#pragma once
#include "KivObj/TKivObj.h"

// Clock and calendar, type 16. The panel shows the time, weekday or date from its own clock
// or a controller device; the editor shows a placeholder picture of the chosen format in
// the chosen panel font's cells, centred vertically in the frame.
class TRtc : public TKivObj {
public:
    TRtc();
    // Sized as its starting picture, which is left out.
    explicit TRtc(TUnpainted);

    qint32 RdAddr = 4096;     // -1: the panel clock without a device
    QString RdAddrTxt;
    quint8 RdNameFlag = 1;
    quint8 RdMemFlag = 0;
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 TimeMode = 0;      // low nibble: 0 time, 1 weekday, 2 date; high nibble: the clock source
    quint8 HPos = 0;          // 0 left, 1 right, 2 centre
    quint8 VPos = 2;          // kept in the record; the picture is always centred vertically
    quint8 RdStation = 1;
    QString ResName = QStringLiteral("HHMMSS_805");
    QString FmtName = QStringLiteral("HHMMSS");
    QString CellSuffix = QStringLiteral("_805");

    void BmpRePaint() override;
    // The placeholder picture's names for the format and font, as the paint sets them.
    void NamePicture();
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;
};
