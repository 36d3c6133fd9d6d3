#pragma once
// The one-bit drawing done pixel by pixel, the plainest way there is: the reference the
// row-and-byte drawing of KivObj/ is compared with. Slow on purpose; tests only.
#include "KivObj/TMonoCanvas.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QString>

namespace TMonoRef {
bool Black(const QImage& img, int x, int y);
void SetPixel(QImage& img, int x, int y, bool black);
void FillRect(QImage& img, int x, int y, int w, int h, bool black);
void OrBits(QImage& img, int x, int y, quint32 bits, int n);
void CopyRect(QImage& dst, int x, int y, const QImage& src, int sx, int sy, int sw, int sh);
void DrawAnd(QImage& dst, int x, int y, const QImage& src, int sw, int sh);
QImage Stretch(const QImage& src, int sw, int sh, int dw, int dh);
QImage SampleCells(const QImage& img, int dotW, int dotH);
QByteArray Pack(const QImage& img, int dotW, int dotH);
qsizetype Unpack(QImage& img, QByteArrayView data);
// Text in a panel pixel font (every character in its table).
void DrawPixelText(QImage& img, const QFont& font, int x, int y, const QString& line);

// The canvas, drawing every pixel on its own.
class TCanvas {
public:
    explicit TCanvas(QImage& img) : FImg(img) {}

    int PenWidth = 1;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool PenBlack = true;
    bool BrushBlack = false;
    bool BrushClear = false;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int l, int t, int r, int b);
    void FillRect(int l, int t, int r, int b);
    void Ellipse(int l, int t, int r, int b);
    void Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4);

private:
    enum class TCurve { Arc, Chord, Pie };
    void Curve(TCurve kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void Line(int x0, int y0, int x1, int y1, bool withEnd);
    void Stamp(int x, int y);
    bool StyleOn();
    bool Wide() const { return PenWidth > 1; }

    QImage& FImg;
    int FX = 0;
    int FY = 0;
    int FStylePos = 0;
};
}
