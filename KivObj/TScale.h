#pragma once
#include "KivObj/TKivObj.h"

// Scale, type 7: a static ruler beside a bar graph or meter. A baseline, labelled main ticks
// spread evenly from the minimum to the maximum and unlabelled sub ticks between them, on
// one of four sides, counting up or down.
class TScale : public TKivObj {
public:
    TScale();
    explicit TScale(TUnpainted);

    // Low nibble: 0 top, 1 bottom, 2 left, 3 right; high nibble 1: counts down from the
    // maximum (any value above 15 does).
    quint8 ScaleDir = 0;
    quint8 MainTicks = 5;  // labelled ticks, at least 2
    quint8 SubTicks = 2;   // between two main ticks
    quint8 ScaleAux = 1;   // kept with the record only
    quint8 ValLen = 0;     // kept with the record only
    qint32 ScaleMax = 100;
    qint32 ScaleMin = 0;

    // The control's own font (not the panel font) is 12 pixels high; its height is kept
    // negative, as a character height.
    static constexpr int ControlFontHeight = -12;

    // Text of main tick i.
    QString TickLabel(int i) const;

    // Fewer than two main ticks draw nothing but the cleared bitmap.
    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { StdPaintData(w, h, data); }
};
