#pragma once
#include "KivObj/TKivObj.h"

// Static picture, type 5: a fixed one-bit picture loaded from a picture file or copied in.
// Size changes never crop or stretch it.
class TStBmp : public TKivObj {
public:
    TStBmp();

    // The file the picture was last loaded from; empty for a picture read with its page.
    // Not stored.
    QString BmpFile;

    // Loads at most maxWidth x maxHeight panel pixels of the file's top-left corner and sizes
    // the object to them. Returns false, leaving the object as it was, when the file cannot
    // be read as a picture.
    bool BmpLoad(const QString& fileName, int maxWidth, int maxHeight);

    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { StdPaintData(w, h, data); }
    void BmpCopyIn(const QImage& picture, int index) override;
};
