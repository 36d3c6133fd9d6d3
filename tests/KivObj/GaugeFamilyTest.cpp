/*
 * Runs one set of checks over a table of object kinds, each made fresh by a stored factory. A kind
 * is first painted at zoom 1 with one dot per panel pixel, and that picture is the reference for
 * larger dots, larger zoom and packed page images. Kinds that paint differently are singled out by
 * dynamic_cast inside the loops. A kind added to the table therefore meets the same expectations
 * unless it gets an exception there.
 */
#include "KivObj/TCirMeter.h"
#include "KivObj/TKivCurve.h"
#include "KivObj/TKivDevBmp.h"
#include "KivObj/TKivGetOPVal.h"
#include "KivObj/TKivGetVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivVal.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRectMeter.h"
#include "KivObj/TScale.h"
#include "KivObj/TVrgBmp.h"

#include "support/KivObj/TPicCheck.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// What the numeric, scale, meter, bar, lamp and curve objects share: their picture is the
// same panel picture at every dot size and zoom, and it goes into packed page images whole.
namespace {

struct TKind {
    const char* Name;
    std::function<std::unique_ptr<TKivObj>()> Make;
    bool Sized;  // its bitmap follows the object's size (else it has a fixed picture)
};

// The factory captures the setup by value, so it can be run many times. Each call builds a new T
// and applies the setup to it before handing it over as a TKivObj; an empty setup leaves the
// defaults.
template <typename T> TKind Kind(const char* name, bool sized, std::function<void(T&)> setup = {})
{
    return {name,
            [setup] {
                auto o = std::make_unique<T>();
                if (setup)
                    setup(*o);
                return std::unique_ptr<TKivObj>(std::move(o));
            },
            sized};
}

std::vector<TKind> Kinds()
{
    return {
        Kind<TKivOPVal>("display", true, [](TKivOPVal& d) { d.ObjFrame = 2; d.ValType = 1; d.DecNum = 2; d.HPos = 1; }),
        Kind<TKivVal>("old display", true, [](TKivVal& d) { d.ShowMode = 2; d.FontSet(2); }),
        Kind<TKivGetVal>("old input", true, [](TKivGetVal& d) { d.ObjFrame = 1; d.DecNum = 1; }),
        Kind<TKivGetOPVal>("input", true, [](TKivGetOPVal& d) { d.ObjFrame = 3; d.ValType = 7; }),
        Kind<TScale>("scale", true, [](TScale& s) { s.ObjBmp.SetSize(40, 20); s.ScaleDir = 1; }),
        Kind<TCirMeter>("round meter", true, [](TCirMeter& m) { m.MeterStyle = 1; }),
        Kind<TRectMeter>("square meter", true),
        Kind<TProgBar>("bar graph", true, [](TProgBar& b) { b.SetBarDir(2); }),
        Kind<TKivDevBmp>("device lamp", false, [](TKivDevBmp& l) { l.OffBmp = 9; }),
        Kind<TVrgBmp>("value-range lamp", false, [](TVrgBmp& v) { v.RangeBmp[0] = 12; v.CurPt = 0; }),
    };
}

} // namespace

TEST(GaugeFamily, DotSizeAndZoomShowTheSamePanelPicture)
{
    for (const TKind& k : Kinds()) {
        auto one = k.Make();
        one->BmpRePaint();
        const QImage panel = one->ObjBmp.Image();

        // As the page makes them for a model with 2 x 3 dots: the bitmap in dots.
        auto dotted = k.Make();
        dotted->DotWidth = 2;
        dotted->DotHeight = 3;
        // Sized kinds draw into the bitmap they are given, so it must be enlarged before the
        // repaint. The others have to reach the enlarged size by themselves in BmpRePaint, which
        // the two size checks then prove.
        if (k.Sized)
            dotted->ObjBmp.SetSize(panel.width() * 2, panel.height() * 3);
        dotted->BmpRePaint();
        ASSERT_EQ(dotted->ObjBmp.Width(), panel.width() * 2) << k.Name;
        ASSERT_EQ(dotted->ObjBmp.Height(), panel.height() * 3) << k.Name;
        EXPECT_TRUE(TPicCheck::Same(TMonoBmp::SampleCells(dotted->ObjBmp.Image(), 2, 3), panel)) << k.Name;
        // Dividing and multiplying back gives the first dot of a cell: with 2 x 3 dots, (5, 7) is
        // compared with (4, 6). Each cell must be one colour throughout, which sampling alone
        // would not show.
        for (int y = 0; y < dotted->ObjBmp.Height(); ++y)
            for (int x = 0; x < dotted->ObjBmp.Width(); ++x)
                ASSERT_EQ(dotted->ObjBmp.Black(x, y), dotted->ObjBmp.Black(x / 2 * 2, y / 3 * 3)) << k.Name;

        // At zoom 3 the control is three times the bitmap and shows it stretched.
        auto zoomed = k.Make();
        zoomed->SetObjSize(3);
        zoomed->SetWidth(panel.width() * 3);
        zoomed->SetHeight(panel.height() * 3);
        zoomed->BmpRePaint();
        EXPECT_TRUE(TPicCheck::Same(zoomed->ObjBmp.Image(), panel)) << k.Name;
        if (dynamic_cast<TRectMeter*>(zoomed.get()))
            continue;  // its needle is drawn on the control as well
        // Handles would be painted over the picture and spoil the comparison.
        zoomed->Selected = false;
        QImage screen(zoomed->Width, zoomed->Height, QImage::Format_RGB32);
        screen.fill(Qt::white);
        QPainter p(&screen);
        zoomed->Paint(p);
        p.end();
        // Takes the screen back to panel pixels, one for each 3 x 3 block, so it can be compared
        // with the reference.
        const QImage back = TMonoBmp::SampleCells(TMonoBmp::FromImage(screen), 3, 3);
        EXPECT_TRUE(TPicCheck::Same(back, panel)) << k.Name << qPrintable(TPicCheck::Ascii(back));
    }
}

TEST(GaugeFamily, PageImagesGetTheWholePicture)
{
    for (const TKind& k : Kinds()) {
        auto o = k.Make();
        o->SetObjSize(2);
        // Positions are in zoomed pixels: 16 at zoom 2 puts the object at panel pixel 8.
        o->Left = 2 * 8;
        o->Top = 2 * 8;
        o->SetWidth(o->ObjBmp.Width() * 2);
        o->SetHeight(o->ObjBmp.Height() * 2);
        o->BmpRePaint();
        const int w = 128, h = 72;
        QByteArray data(TPanelImage::PackedSize(w, h), char(0xFF));  // a black page
        o->PaintData(w, h, data);
        QImage page = TMonoBmp::Make(w, h);
        TPanelImage::Unpack(page, data);
        const QImage pic = o->ObjBmp.Image();
        if (dynamic_cast<TRectMeter*>(o.get()) || dynamic_cast<TKivGetOPVal*>(o.get())) {
            EXPECT_EQ(TPicCheck::BlackCount(page), w * h) << k.Name << ": draws nothing into page images";
            continue;
        }
        // On a black ground the white pixels of the picture must be written too, not just the
        // black ones.
        EXPECT_TRUE(TPicCheck::Same(TPicCheck::Part(page, 8, 8, pic.width(), pic.height()), pic)) << k.Name;
        // The pixels just left of the picture and diagonally past its lower right corner must keep
        // the black of the page.
        EXPECT_TRUE(TMonoBmp::Black(page, 7, 8)) << k.Name;
        EXPECT_TRUE(TMonoBmp::Black(page, 8 + pic.width(), 8 + pic.height())) << k.Name;
    }
    TKivCurve c;  // a curve draws nothing into page images
    // One bit per pixel: 32 x 16 pixels fill 64 bytes.
    QByteArray data(64, char(0x5A));
    c.PaintData(32, 16, data);
    EXPECT_EQ(data, QByteArray(64, char(0x5A)));
}

TEST(GaugeFamily, ListingsAddTheDeviceLineExceptTheNewInput)
{
    for (const TKind& k : Kinds()) {
        auto o = k.Make();
        TListBmp a, base;
        const int y = o->PrePrnObjBasicInf(base, 0, 0);
        // The scale adds no device line either, so its listing ends where the basic block does.
        const bool line = !dynamic_cast<TKivGetOPVal*>(o.get()) && !dynamic_cast<TScale*>(o.get());
        EXPECT_EQ(o->PrePrnObjInf(a, 0, 0), line ? y + a.TextHeight(QStringLiteral("x")) : y) << k.Name;
    }
}
