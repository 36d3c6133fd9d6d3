#pragma once
#include "KivObj/TKivGetValBase.h"

// Numeric input in its older form, type 20: still made for stored type 20 records off
// screen; its records carry no operation list.
class TKivGetVal : public TKivGetValBase {
public:
    TKivGetVal();

    quint32 CurVal = 0;

    // Stores the face and repaints; the sample does not depend on it.
    void SetSurface(quint8 v);

    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { PaintPicture(w, h, data); }
    int PrePrnObjInf(TListBmp& bmp, int x, int y) override;

    // The value's text in the object's layout, never with leading zeros.
    QString ValToStr(quint32 value) const;
};
