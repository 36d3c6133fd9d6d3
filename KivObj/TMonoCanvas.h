#pragma once
#include <QImage>

class TMonoPixels;

// Pen styles in the order of their stored ordinals (the shape record keeps the ordinal).
enum class TPenStyle : quint8 { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

// Drawing on a one-bit picture with the pixel rules of the desktop design's canvas: a line
// leaves out its end point, a bounding box leaves out its right and bottom edges, arcs run
// counter-clockwise from the radial through the first point to the radial through the second.
// Everything is clipped at the picture's edges.
class TMonoCanvas final {
public:
    explicit TMonoCanvas(QImage& img) : FImg(img) {}

    int PenWidth = 1;
    TPenStyle PenStyle = TPenStyle::Solid;
    bool PenBlack = true;
    bool BrushBlack = false;  // the inside of rectangles, ellipses, chords and pies
    bool BrushClear = false;  // no inside at all

    QImage& Image() { return FImg; }

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int l, int t, int r, int b);
    void FillRect(int l, int t, int r, int b);  // with the brush, no outline
    void Ellipse(int l, int t, int r, int b);
    void Arc(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void Chord(int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void Pie(int l, int t, int r, int b, int x3, int y3, int x4, int y4);

private:
    enum class TCurve { Arc, Chord, Pie };
    void Curve(TCurve kind, int l, int t, int r, int b, int x3, int y3, int x4, int y4);
    void Line(int x0, int y0, int x1, int y1, bool withEnd);
    void Stamp(TMonoPixels& px, int x, int y);
    bool StyleOn();
    bool Wide() const { return PenWidth > 1; }

    QImage& FImg;
    int FX = 0;
    int FY = 0;
    int FStylePos = 0;
};
