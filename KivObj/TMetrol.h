#pragma once
#include "KivObj/TKivObj.h"

// Units of measure, type 19: the library's picture of one unit of one kind; the object
// always takes the size of its picture.
class TMetrol : public TKivObj {
public:
    TMetrol();
    // Sized as its starting picture, which is left out.
    explicit TMetrol(TUnpainted);

    qint32 MetrolIndex = 0;  // the unit within the kind, from 0
    qint32 MetrolType = 0;   // the kind 0-6
    QString ResName = QStringLiteral("SLENGTH_1");
    QString FamilyName = QStringLiteral("SLENGTH");
    QString IndexSuffix = QStringLiteral("_1");

    // They rebuild the picture's name only; BmpRePaint shows it.
    void MetrolTypeSet(int n);
    void MetrolIndexSet(int n);

    // A name the library has no picture for leaves the picture and size as they were.
    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { StdPaintData(w, h, data); }
};
