#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TnvLine.h"

#include <QList>
#include <QStringList>

// Static text, type 1: fixed lines in the object font, in one of four writing directions,
// aligned within the frame.
class TStTxt : public TKivObj {
public:
    TStTxt();
    explicit TStTxt(TUnpainted);

    quint8 TxtDir = 3;        // 0 bottom to top, 1 top to bottom, 2 right to left, 3 left to right
    QStringList AnsiLines;    // drawn only while Lines is empty
    QList<TnvLine> Lines;     // top line first
    quint8 TxtHPos = 0;       // 0 left, 1 right, 2 centre
    quint8 TxtVPos = 0;       // 0 top, 1 bottom, 2 centre

    // They store only; the caller repaints.
    void SetDirect(quint8 v) { TxtDir = v; }
    void SetHPos(quint8 v) { TxtHPos = v; }
    void SetVPos(quint8 v) { TxtVPos = v; }
    void SetStatic_Txt(const QStringList& lines, const QFont& font);

    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override { StdPaintData(w, h, data); }

    // The most characters of a line that the vertical and right-to-left directions draw.
    static constexpr int MaxDrawnChars = 100;
};
