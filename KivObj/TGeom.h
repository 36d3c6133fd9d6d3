#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TMonoCanvas.h"

#include <QList>
#include <array>

class TByteWriter;

// Shape kind 1-11; the geometry tools carry the same numbers.
using TGeomType = quint8;

// The direction of the drag that made a shape: it picks a line's diagonal and the quarter
// of a curve, chord or pie.
enum TDrawType : quint8 { Draw_Lu_Rd = 0, Draw_Ld_Ru = 1, Draw_Ru_Ld = 2, Draw_Rd_Lu = 3 };

// Shape, type 17: a black line drawing on the panel grid, hollow or filled. The only object
// that writes and reads its own record. It paints through to what lies beneath it.
class TGeom : public TKivObj {
public:
    static constexpr int MaxPoints = 100;

    TGeom();

    TGeomType GeomType = 0;
    TDrawType DrawType = Draw_Lu_Rd;             // written through SetDrawType
    std::array<QPoint, MaxPoints> PolyPt{};       // polyline vertices, panel pixels from the top left
    qint32 PolyPtNum = 0;                         // 0-100
    qint32 PolyRefWidth = 0;                      // panel size the vertices were laid out for
    qint32 PolyRefHeight = 0;
    // The pen of the drawing; the line tools set width 1-3 solid or width 1 dotted.
    int PenWidth = 1;
    TPenStyle PenStyle = TPenStyle::Solid;

    // Kind and geometry from a drag (x0, y0)-(x1, y1) or, for the polyline, from the
    // collected points, all in page client pixels. Counts beyond the points given or beyond
    // MaxPoints are cut.
    void ObjGeomSet(TGeomType kind, const QList<QPoint>& points, int count, int x0, int y0, int x1, int y1);
    void SetPolyPt(const QList<QPoint>& points);
    void SetDrawType(TDrawType v);

    void DrawLine();
    void DrawRect();
    void DrawRectF();
    void DrawCir();
    void DrawCirF();
    void DrawCurve();
    void DrawChord();
    void DrawChordF();
    void DrawPie();
    void DrawPieF();
    void DrawPoly();

    void Paint(QPainter& p) override;
    TPaintReach PaintReach() const override;
    void BmpRePaint() override;
    void PaintData(int w, int h, QByteArray& data) override;
    int ObjTempChx(QIODevice& file, quint32 offset) override;
    int ObjDataChx(QByteArray& buf, quint32 offset) override;
    // Reads the record at data[offset] in the layout of ObjVersion (with the see-through byte
    // above 103) and returns its stored length. A record cut short, running past the buffer
    // or claiming more than MaxPoints vertices is refused with -1 and the shape stays as it was.
    int DataToObj(QByteArrayView data, quint32 offset) override;

private:
    int PanelW() const { return ObjBmp.Width() / std::max(DotWidth, 1); }
    int PanelH() const { return ObjBmp.Height() / std::max(DotHeight, 1); }
    // Moves the vertices from the size they were laid out for to the present one.
    void FitPolyPts();
    // Draws within the top-left panel-sized region of the bitmap, clipped to it.
    template <typename F> void DrawPanel(F draw);
    QByteArray Body();  // the record after its head
    void PutBody(TByteWriter& w);  // the same appended
};
