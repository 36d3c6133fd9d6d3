/*
 * Draws the numeric displays and inputs, scales, meters, bars, lamp pictures and curves on sheets
 * and saves each sheet as a PNG. Each block places its objects through one shared TRenderSheet,
 * sets their properties, in most blocks redraws them with BmpRePaint, and then paints a list of
 * pointers to them. Only the objects in that list reach the picture, so different sheets can reuse
 * the same places.
 */
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivAdvDevBmp.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivGetVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TScale.h"
#include "KivObj/TVrgBmp.h"
#include "KivObj/TLampRes.h"

#include "support/KivObj/TRenderSheet.h"

#include <QPainter>
#include <gtest/gtest.h>

// One PNG per object type of the numeric, meter, lamp and curve families, at zoom 4, for a
// person to look at (build/tests/KivObjRender/).
namespace {

// Numeric displays: value types down, alignments and digit settings across.
template <typename T> void Displays(TRenderSheet& s, std::vector<TKivObj*>& objs)
{
    const int types[] = {0, 1, 2, 5, 7};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col) {
            // Cells are 50 by 18 on a pitch of 52 by 20. The last one ends at 2 + 3 * 52 + 50 =
            // 208 across and 2 + 4 * 20 + 18 = 100 down, which is why the callers paint 212 by
            // 102.
            auto* d = s.Place<T>(2 + col * 52, 2 + row * 20);
            s.Size(d, 50, 18);
            d->ValType = quint8(types[row]);
            d->HPos = quint8(col % 3);
            // Column 3 wraps round to the alignment of column 0 and differs from it by its
            // ShowMode, decimal digit and frame.
            d->ShowMode = col == 3 ? 2 : 0;
            d->IntNum = quint8(types[row] == 5 ? 8 : 3);
            d->DecNum = quint8(col == 1 || col == 3 ? 1 : 0);
            d->FontSet(row % 2);
            d->SetObjFrame(quint8(col + 1));
            // The redraw comes after every property, so that the picture holds all of them.
            d->BmpRePaint();
            objs.push_back(d);
        }
}

// Input fields, with value types down. The frame changes by row here, not by column, and four rows
// end at 2 + 3 * 20 + 18 = 80, within the 82 the callers paint.
template <typename T> void Inputs(TRenderSheet& s, std::vector<TKivObj*>& objs)
{
    const int types[] = {0, 1, 4, 7};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            auto* d = s.Place<T>(2 + col * 52, 2 + row * 20);
            s.Size(d, 50, 18);
            d->ValType = quint8(types[row]);
            d->HPos = quint8(col % 3);
            // Column 3 has the same HPos, font and digits as column 0, so the two differ in
            // vertical alignment alone.
            d->VPos = quint8(col == 3 ? 0 : 2);
            d->IntNum = 3;
            d->DecNum = quint8(col == 1 ? 1 : 0);
            d->FontSet(col == 2 ? 1 : 0);
            d->SetObjFrame(quint8(row + 1));
            d->BmpRePaint();
            objs.push_back(d);
        }
}

} // namespace

TEST(RenderNumeric, OnePictureOfEachType)
{
    TRenderSheet s;
    {
        std::vector<TKivObj*> objs;
        Displays<TKivOPVal>(s, objs);
        TRenderSheet::Save(s.Paint(objs, 212, 102), "KivOPVal.png");
        // Without the clear, the next sheet would paint the previous type's objects too, at the
        // same places.
        objs.clear();
        Displays<TKivVal>(s, objs);
        TRenderSheet::Save(s.Paint(objs, 212, 102), "KivVal.png");
        objs.clear();
        Inputs<TKivGetOPVal>(s, objs);
        TRenderSheet::Save(s.Paint(objs, 212, 82), "KivGetOPVal.png");
        objs.clear();
        Inputs<TKivGetVal>(s, objs);
        TRenderSheet::Save(s.Paint(objs, 212, 82), "KivGetVal.png");
    }
    {
        std::vector<TKivObj*> objs;
        // Each side stands next to its twin with 0x10 added, whose labels count down from the
        // maximum. Sides 0 and 1 get wide boxes, 2 and 3 tall ones.
        const struct {
            int x, y, w, h;
            quint8 dir;
        } scales[] = {{2, 2, 61, 16, 0}, {66, 2, 61, 16, 0x10}, {2, 22, 61, 16, 1}, {66, 22, 61, 16, 0x11},
                      {2, 42, 24, 60, 2}, {30, 42, 24, 60, 0x12}, {60, 42, 24, 60, 3}, {90, 42, 24, 60, 0x13}};
        for (const auto& c : scales) {
            auto* sc = s.Place<TScale>(c.x, c.y);
            s.Size(sc, c.w, c.h);
            sc->ScaleDir = c.dir;
            sc->ScaleMin = -50;
            sc->ScaleMax = 50;
            sc->BmpRePaint();
            objs.push_back(sc);
        }
        TRenderSheet::Save(s.Paint(objs, 130, 104), "Scale.png");
    }
    {
        std::vector<TKivObj*> objs;
        for (int i = 0; i < 4; ++i) {
            auto* m = s.Place<TCirMeter>(2 + i * 62, 2);
            m->ObjBmp.SetSize(60, 60);
            s.Size(m, 60, 60);
            // i / 2 gives styles 0, 0, 1, 1 while i % 2 alternates the main scale between 3 and 5,
            // so the four meters cover each pairing once.
            m->MeterStyle = quint8(i / 2);
            m->MainScale = quint8(i % 2 ? 5 : 3);
            m->FontSet(0);
            m->MeterPoint(i % 2 ? 25u : 0u);
            objs.push_back(m);
        }
        TRenderSheet::Save(s.Paint(objs, 252, 64), "CirMeter.png");
    }
    {
        auto* m = s.Place<TRectMeter>(2, 2);
        m->ObjBmp.SetSize(70, 35);
        s.Size(m, 70, 35);
        m->StepDelay = 0;
        m->NeedleVal = 30;
        m->BmpRePaint();
        TRenderSheet::Save(s.Paint({m}, 74, 39, false), "RectMeter.png");
    }
    {
        std::vector<TKivObj*> objs;
        // Direction 4 fills nothing, so the fifth bar shows its frame alone.
        for (int d = 0; d < 5; ++d) {
            auto* b = s.Place<TProgBar>(2 + d * 14, 2);
            s.Size(b, 10, 20);
            b->SetBarDir(quint8(d));
            b->BmpRePaint();
            objs.push_back(b);
        }
        TRenderSheet::Save(s.Paint(objs, 72, 24), "ProgBar.png");
    }
    {
        // Every lamp picture: its number's Off picture, and the placeholder of 255.
        std::vector<TKivObj*> objs;
        for (int n = 0; n <= 18; ++n) {
            // Ten lamps to a row: n = 18 lands in column 8 of the second row, at 146, 20.
            auto* l = s.Place<TKivDevBmp>(2 + (n % 10) * 18, 2 + (n / 10) * 18);
            l->SetOffBmp(quint8(n == 18 ? 255 : n));
            objs.push_back(l);
        }
        TRenderSheet::Save(s.Paint(objs, 182, 38), "KivDevBmp.png");
        auto* a = s.Place<TKivAdvDevBmp>(2, 2);
        TRenderSheet::Save(s.Paint({a}, 20, 20), "KivAdvDevBmp.png");
    }
    {
        std::vector<TKivObj*> objs;
        // The point runs from -1, before the first of the five range pictures, to 4, the last one.
        // Adding 1 keeps the first object at x 2.
        for (int r = -1; r < 5; ++r) {
            auto* v = s.Place<TVrgBmp>(2 + (r + 1) * 18, 2);
            v->RangeBmp = {1, 4, 6, 9, 13};
            v->SetCurPt(r);
            objs.push_back(v);
        }
        TRenderSheet::Save(s.Paint(objs, 110, 20), "VrgBmp.png");
    }
    {
        auto* c = s.Place<TKivCurve>(2, 2);
        s.Size(c, 30, 30);
        c->BmpRePaint();
        TRenderSheet::Save(s.Paint({c}, 34, 34, false), "KivCurve.png");
        auto* xy = s.Place<TKivXyCurve>(2, 2);
        s.Size(xy, 40, 24);
        xy->BmpRePaint();
        TRenderSheet::Save(s.Paint({xy}, 44, 28, false), "KivXyCurve.png");
    }
}
