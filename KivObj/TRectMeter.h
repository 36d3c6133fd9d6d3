#pragma once
#include "KivObj/TKivObj.h"

// Square meter, type 10: a rectangular face with a quarter-circle scale across its upper
// part and a needle pivoting below it. The needle is drawn on the control, not the bitmap,
// with an inverting pen, so drawing it twice removes it and it can move step by step.
class TRectMeter : public TKivObj {
public:
    TRectMeter();

    qint32 RdAddr = 4096;
    QString RdAddrTxt = QStringLiteral("D0");
    quint8 RdNameFlag = 1;
    quint8 RdMemFlag = 0;
    // Kept for the setting dialog, which the square meter shares with the round one; the
    // square meter has no record of its own.
    quint8 RdBit = 0;
    quint8 RdPort = 0;
    quint8 RdStation = 1;
    quint8 ValType = 0;
    quint8 MeterStyle = 1;
    qint32 MaxVal = 100;
    qint32 MinVal = 0;
    quint8 MainScale = 3;
    quint8 SubScale = 2;
    quint8 IntNum = 3;  // kept, not drawn
    quint8 DecNum = 0;  // kept, not drawn
    qint32 NeedleVal = 0;
    qint32 Radius = 0;  // scale radius, set by every repaint
    qint32 PivotX = 0;
    qint32 PivotY = 0;
    double MainStep = 0;
    double SubStep = 0;
    quint8 NeedleShown = 0;
    qint32 StepDelay = 20;  // milliseconds between two needle steps

    // A needle travels in at most this many steps, whatever the distance.
    static constexpr int MaxNeedleSteps = 100;

    // Moves the needle on the control's canvas to v; a value outside the range is not drawn.
    void MeterPoint(QPainter& canvas, qint32 v);

    void Paint(QPainter& p) override;
    TPaintReach PaintReach() const override;
    void BmpRePaint() override;
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;

private:
    void Needle(QPainter& canvas, qint64 u, int px, int py, int r) const;
};
