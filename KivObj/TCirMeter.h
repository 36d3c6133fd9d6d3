#pragma once
#include "KivObj/TKivObj.h"

// Round meter, type 9: a dial with major and minor ticks and value labels, and a needle for
// the value of one controller word. The editor shows the dial; the needle is drawn only when
// a value is given (MeterPoint).
class TCirMeter : public TKivObj {
public:
    TCirMeter();

    qint32 Radius = 0;  // half the panel height, set by every repaint
    qint32 RdAddr = 4096;
    QString RdAddrTxt = QStringLiteral("D0");
    quint8 RdNameFlag = 1;
    quint8 RdMemFlag = 0;
    quint8 RdPort = 0;
    quint8 RdBit = 0;
    quint8 RdStation = 1;
    quint8 ValType = 0;  // 0 unsigned, 1 signed, 2 hex, 3 BCD
    quint32 MaxVal = 100;
    qint32 MinVal = 0;
    quint8 MainScale = 3;  // major ticks, the first and last at the ends of the scale
    quint8 SubScale = 2;   // minor ticks between two major ones
    quint8 IntNum = 3;
    quint8 DecNum = 0;
    quint32 CurVal = 0;    // written through MeterPoint
    quint8 MeterStyle = 0;  // 0 300-degree dial, 1 360-degree dial

    // Stores the value and redraws the dial with the needle at it, limited to the range.
    void MeterPoint(quint32 value);

    void Paint(QPainter& p) override;
    TPaintReach PaintReach() const override;
    // Fewer than two major ticks draw the outline alone.
    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;

    // Value texts of the dial's labels.
    static QString ValTypeToIntDecString(quint32 value, int valType, int is32, int intNum, int decNum);
    static QString ValTypeToString(quint32 value, int valType, int is32);
    // Parsers of such texts; at most the first 19 characters count, and a text that is no
    // number gives 0.
    static quint32 StrToValType(const QString& text, int valType);
    static quint32 StrToIntDecValType(const QString& text, int valType, int, int);
    static quint32 atoh(const char* s);

private:
    double Sweep() const;
    double Start() const;
};
