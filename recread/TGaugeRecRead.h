#pragma once
#include <QByteArrayView>

class TCirMeter;
class TKivCurve;
class TProgBar;
class TRtc;
class TScale;

// Readers of the scale, bar graph, round meter, curve and clock records. As with every
// object reader, the fixed fields are read aside first; a record too short for them is
// refused (-1) with the object untouched, otherwise the answer is the record's length.
// The pictures of the scale and the meter are not read: the object draws its own.
class TGaugeRecRead final {
public:
    TGaugeRecRead() = delete;

    static int Scale(TScale& obj, QByteArrayView rec);
    static int Bar(TProgBar& obj, QByteArrayView rec);
    static int Meter(TCirMeter& obj, QByteArrayView rec);
    // Types 14 and 15: an X-Y curve also takes its horizontal range.
    static int Curve(TKivCurve& obj, QByteArrayView rec);
    static int Clock(TRtc& obj, QByteArrayView rec);
};
