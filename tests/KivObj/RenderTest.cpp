/*
 * Builds text, picture, page number, unit, clock and shape objects, paints them on sheets and
 * saves each sheet as a PNG. Place creates an object, zooms it and stores it in a list that owns
 * it; Size and the property calls follow, then Sheet paints the chosen pointers and Save writes
 * the result. The owning list lives for the whole test, so the plain pointers in the other lists
 * stay valid.
 */
#include "KivObj/TGeom.h"
#include "KivObj/TKivPage.h"
#include "KivObj/TKivRes.h"
#include "KivObj/TMetrol.h"
#include "KivObj/TRtc.h"
#include "KivObj/TStBmp.h"
#include "KivObj/TStTxt.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Renders one object of each type, as the page shows them at zoom 4, into PNG files beside
// the test program (KivObjRender/), for a person to look at.
namespace {

// Places and sizes in the test are in unzoomed units, and the helpers multiply them: x 88 becomes
// Left 352.
constexpr float Zoom = 4;

// The folder is made on demand, and mkpath also succeeds when it already exists. One that can't be
// made shows up as a failed save.
QString OutDir()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/KivObjRender");
    QDir().mkpath(dir);
    return dir;
}

// Paints the objects at their places on a white page and checks that the page holds only
// black and white.
QImage Sheet(const std::vector<TKivObj*>& objs, int w, int h)
{
    QImage page(int(w * Zoom), int(h * Zoom), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    for (TKivObj* o : objs) {
        o->Selected = false;
        p.save();
        // Paint draws from the object's own origin. Save and restore undo the shift, which would
        // otherwise add up from one object to the next.
        p.translate(o->Left, o->Top);
        o->Paint(p);
        p.restore();
    }
    // The painter must let go of the page before its pixels are read and the image is returned.
    p.end();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            // The mask drops the alpha byte, so black compares as 0 and white as 0xFFFFFF.
            const QRgb c = page.pixel(x, y) & 0xFFFFFF;
            EXPECT_TRUE(c == 0 || c == 0xFFFFFF) << x << "," << y;
            // Stops at the first grey or coloured pixel, because a 128 by 64 sheet has 512 * 256 =
            // 131072 pixels that could each report a failure. The page is still returned, so the
            // picture is saved for inspection.
            if (c != 0 && c != 0xFFFFFF)
                return page;
        }
    return page;
}

// The list owns the object; the caller gets a typed pointer to set properties through. Growing the
// list moves only the owning pointers, so earlier results stay valid.
template <typename T> T* Place(std::vector<std::unique_ptr<TKivObj>>& keep, int x, int y)
{
    auto o = std::make_unique<T>();
    T* raw = o.get();
    raw->SetObjSize(Zoom);
    raw->Left = int(x * Zoom);
    raw->Top = int(y * Zoom);
    keep.push_back(std::move(o));
    return raw;
}

void Size(TKivObj* o, int w, int h)
{
    o->SetWidth(int(w * Zoom));
    o->SetHeight(int(h * Zoom));
}

void Save(const QImage& img, const char* name)
{
    EXPECT_TRUE(img.save(OutDir() + QLatin1Char('/') + QLatin1String(name), "PNG")) << name;
}

} // namespace

TEST(Render, OneObjectOfEachType)
{
    std::vector<std::unique_ptr<TKivObj>> keep;

    auto* text = Place<TStTxt>(keep, 2, 2);
    Size(text, 84, 30);
    text->ObjFrame = 2;
    text->SetHPos(2);
    text->SetVPos(2);
    text->SetStatic_Txt({QStringLiteral("Kiv Panel"), QStringLiteral("Temp 25\u00B0C")}, text->ObjFont);
    auto* vertical = Place<TStTxt>(keep, 88, 2);
    Size(vertical, 38, 60);
    vertical->ObjFrame = 1;
    vertical->SetDirect(1);
    vertical->SetHPos(2);
    QFont small;
    // Qt substitutes another family where this one isn't installed, so the letters may look
    // different from one machine to the next.
    small.setFamily(QStringLiteral("Small Fonts"));
    small.setPointSize(7);
    vertical->SetStatic_Txt({QStringLiteral("RUN"), QStringLiteral("STOP")}, small);
    auto* back = Place<TStTxt>(keep, 2, 34);
    Size(back, 84, 14);
    back->ObjFrame = 5;
    back->SetDirect(2);
    back->SetHPos(1);
    back->SetVPos(2);
    back->SetStatic_Txt({QStringLiteral("<- left")}, small);
    Save(Sheet({text, vertical, back}, 128, 64), "StTxt.png");

    auto* pic = Place<TStBmp>(keep, 4, 4);
    QImage art(40, 24, QImage::Format_RGB32);
    art.fill(Qt::white);
    {
        // The inner block ends the painter before BmpCopyIn reads the image.
        QPainter p(&art);
        p.setPen(Qt::black);
        p.drawRect(0, 0, 39, 23);
        p.drawLine(0, 0, 39, 23);
        p.drawEllipse(12, 4, 16, 16);
    }
    pic->BmpCopyIn(art, 0);
    Size(pic, 40, 24);
    auto* pageNo = Place<TKivPage>(keep, 50, 4);
    pageNo->ObjBmp.SetSize(32, 12);
    Size(pageNo, 32, 12);
    pageNo->SetPgNum(12);
    Save(Sheet({pic, pageNo}, 96, 32), "StBmpKivPage.png");

    // Every unit picture, one row per kind.
    std::vector<TKivObj*> units;
    // The number of pictures in each kind, 31 in all; a new kind or picture needs its count
    // changed here.
    const int counts[] = {7, 6, 4, 4, 4, 4, 2};
    for (int kind = 0; kind < 7; ++kind) {
        int x = 2;
        for (int i = 0; i < counts[kind]; ++i) {
            auto* m = Place<TMetrol>(keep, x, 2 + kind * 16);
            m->MetrolTypeSet(kind);
            m->MetrolIndexSet(i);
            m->BmpRePaint();
            // Indexes start at 0 but resource names at 1, so index 0 must give the family name
            // followed by "_1".
            EXPECT_EQ(m->ResName, m->FamilyName + QStringLiteral("_") + QString::number(i + 1));
            // Units differ in width, so the next place follows from this one's width, taken back
            // to unzoomed units, plus a gap of 4.
            x += int(m->Width / Zoom) + 4;
            units.push_back(m);
        }
    }
    Save(Sheet(units, 128, 116), "Metrol.png");

    // The clock in every format and font, framed and aligned differently.
    std::vector<TKivObj*> clocks;
    for (int font = 0; font < 4; ++font)
        for (int fmt = 0; fmt < 3; ++fmt) {
            auto* c = Place<TRtc>(keep, 2 + fmt * 90, 2 + font * 22);
            Size(c, 86, 20);
            c->TimeMode = quint8(fmt);
            c->HPos = quint8(fmt == 1 ? 2 : fmt == 2 ? 1 : 0);
            c->FontSet(font);
            c->SetObjFrame(quint8(font + 1));
            c->BmpRePaint();
            clocks.push_back(c);
        }
    Save(Sheet(clocks, 272, 90), "Rtc.png");

    // The eleven shape kinds, then pens and drag directions.
    std::vector<TKivObj*> shapes;
    for (int kind = 1; kind <= 11; ++kind) {
        auto* g = Place<TGeom>(keep, 0, 0);
        // Six shapes to a row, 34 apart: kind 7 starts the second row at 4, 38.
        const int x = 4 + ((kind - 1) % 6) * 34, y = 4 + ((kind - 1) / 6) * 34;
        // Kind 11 takes a list of points and their count, with the corners left at zero; the other
        // kinds take two corners and no points.
        if (kind == 11)
            g->ObjGeomSet(11, {QPoint(x, y + 28) * Zoom, QPoint(x + 8, y) * Zoom, QPoint(x + 18, y + 20) * Zoom,
                               QPoint(x + 28, y + 4) * Zoom},
                          4, 0, 0, 0, 0);
        else
            g->ObjGeomSet(TGeomType(kind), {}, 0, int(x * Zoom), int(y * Zoom), int((x + 29) * Zoom),
                          int((y + 29) * Zoom));
        shapes.push_back(g);
    }
    // The last three entries drag backwards: kind 6 from bottom right to top left, kind 9 from
    // right to left, kind 10 from bottom to top.
    const struct {
        int kind, width;
        TPenStyle style;
        int x0, y0, x1, y1;
    } more[] = {{2, 2, TPenStyle::Solid, 174, 38, 202, 66}, {4, 3, TPenStyle::Solid, 4, 72, 40, 100},
                {2, 1, TPenStyle::Dot, 46, 72, 82, 100},  {6, 1, TPenStyle::Solid, 122, 100, 88, 72},
                {9, 1, TPenStyle::Solid, 160, 72, 126, 100}, {10, 1, TPenStyle::Solid, 166, 100, 200, 72}};
    for (const auto& m : more) {
        auto* g = Place<TGeom>(keep, 0, 0);
        // The pen is set before ObjGeomSet, the last call made on the shape before the sheet is
        // painted.
        g->PenWidth = m.width;
        g->PenStyle = m.style;
        g->ObjGeomSet(TGeomType(m.kind), {}, 0, int(m.x0 * Zoom), int(m.y0 * Zoom), int(m.x1 * Zoom),
                      int(m.y1 * Zoom));
        shapes.push_back(g);
    }
    Save(Sheet(shapes, 208, 106), "Geom.png");
}
