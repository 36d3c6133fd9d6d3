/*
 * Compares what objects show on a page, pixel by pixel, to catch a picture that stays stale after
 * a change. Each case pairs a factory with a change; the change is applied to an object that has
 * already been painted and to a new one, and both must look alike. Two further tests compare a
 * painted object with its bitmap drawn directly, and check that the panel fonts keep up with the
 * application font. BmpRePaint has to run between a change and the next look at the page.
 */
#include "KivObj/KivObj.h"

#include <QGuiApplication>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

// An object shown on a page keeps the screen copy of its picture between paints. After any
// property changes and the object is repainted, the page must show exactly what it shows for
// an object built with that property from the start.
namespace {

constexpr float RepaintZoom = 2;

// A framed picture with one slanted line whose ends depend on the seed, so different seeds can
// give different pictures. With h = 12, seed 1 runs from row 1 to row 10 and seed 7 from row 7 to
// row 4. The height must not be zero, because the seed is reduced modulo h.
QImage RepaintArt(int w, int h, int seed)
{
    QImage art(w, h, QImage::Format_RGB32);
    art.fill(Qt::white);
    QPainter p(&art);
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    p.drawLine(0, seed % h, w - 1, h - 1 - seed % h);
    return art;
}

// Fills both forms of the text and the length, so that they agree: "GO" gives two wide characters,
// two bytes and Length 2.
TnvLine RepaintLine(const QString& s)
{
    TnvLine l;
    l.WideText = s;
    l.AnsiText = s.toLatin1();
    l.Length = int(s.size());
    return l;
}

// The object as a page shows it, at its place on a white page.
QImage Shown(TKivObj& o)
{
    // Large enough for the biggest object used here: 240 by 128 at zoom 4 is 960 by 512, with its
    // top at 2.
    QImage page(1000, 560, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    p.translate(o.Left, o.Top);
    o.Paint(p);
    return page;
}

// Make runs three times per case and must build an equal object each time. Change runs on two of
// them, so its result may depend only on what Make set up.
struct TRepaintCase {
    const char* Name;
    std::function<std::unique_ptr<TKivObj>()> Make;
    std::function<void(TKivObj&)> Change;
};

// Returns a factory for objects of one type, at a fixed place and with the given unzoomed size. It
// doesn't redraw them; the test calls BmpRePaint itself.
template <class T>
std::function<std::unique_ptr<TKivObj>()> Made(int w, int h, std::function<void(T&)> init = {})
{
    // Captures by value, because the factory is called long after Made has returned.
    return [w, h, init] {
        auto o = std::make_unique<T>();
        o->Selected = false;
        o->SetObjSize(RepaintZoom);
        o->Left = int(3 * RepaintZoom);
        o->Top = int(5 * RepaintZoom);
        o->SetWidth(int(w * RepaintZoom));
        o->SetHeight(int(h * RepaintZoom));
        // The bitmap keeps unzoomed pixels while Width and Height are in screen pixels: 48 by 20
        // at zoom 2 is shown as 96 by 40. The init step runs after this, so it sees the final
        // size.
        o->ObjBmp.SetSize(w, h);
        if (init)
            init(*o);
        return std::unique_ptr<TKivObj>(std::move(o));
    };
}

// Wraps a change written for one type so that it fits the common signature. The cast to a
// reference throws std::bad_cast when a case pairs a change with an object of another type.
template <class T>
std::function<void(TKivObj&)> Set(std::function<void(T&)> f)
{
    return [f](TKivObj& o) { f(dynamic_cast<T&>(o)); };
}

std::function<void(TStTxt&)> Text(const QStringList& lines, int font)
{
    return [lines, font](TStTxt& t) { t.SetStatic_Txt(lines, TPanelFont::Font(font)); };
}

} // namespace

TEST(Repaint, EveryKindOfPropertyShowsAsOnAFreshObject)
{
    const TRepaintCase cases[] = {
        {"text", Made<TStTxt>(48, 20, Text({"RUN"}, 0)), Set<TStTxt>(Text({"STOP", "GO"}, 0))},
        {"text font", Made<TStTxt>(48, 20, Text({"RUN"}, 0)), Set<TStTxt>(Text({"RUN"}, 3))},
        {"text alignment", Made<TStTxt>(48, 20, Text({"RUN"}, 1)), Set<TStTxt>([](TStTxt& t) {
             t.SetHPos(2);
             t.SetVPos(1);
         })},
        {"text direction", Made<TStTxt>(48, 30, Text({"RUN"}, 1)), Set<TStTxt>([](TStTxt& t) { t.SetDirect(1); })},
        {"frame", Made<TStTxt>(48, 20, Text({"RUN"}, 1)), [](TKivObj& o) { o.SetObjFrame(2); }},
        {"size", Made<TStTxt>(48, 20, Text({"RUN"}, 1)), [](TKivObj& o) {
             o.SetWidth(int(60 * RepaintZoom));
             o.SetHeight(int(26 * RepaintZoom));
             // The bitmap is resized along with the object, in the same unzoomed units as in Made.
             o.ObjBmp.SetSize(60, 26);
         }},
        {"zoom", Made<TStTxt>(48, 20, Text({"RUN"}, 1)), [](TKivObj& o) { o.SetObjSize(3); }},
        {"picture", Made<TStBmp>(24, 12, [](TStBmp& b) { b.BmpCopyIn(RepaintArt(24, 12, 1), 0); }),
         Set<TStBmp>([](TStBmp& b) { b.BmpCopyIn(RepaintArt(24, 12, 7), 0); })},
        {"lamp picture", Made<TKivDevBmp>(16, 16), Set<TKivDevBmp>([](TKivDevBmp& l) { l.SetOffBmp(5); })},
        {"lamp state", Made<TKivDevBmp>(16, 16, [](TKivDevBmp& l) { l.SetOnBmp(3); }), Set<TKivDevBmp>([](TKivDevBmp& l) { l.SetCurPt(1); })},
        {"state pictures", Made<TActBmp>(24, 12, [](TActBmp& a) {
             a.BmpCopyIn(RepaintArt(24, 12, 1), 0);
             // State 1 gets a different picture from state 0, otherwise switching the state would
             // change nothing on the page.
             a.BmpCopyIn(RepaintArt(24, 12, 5), 1);
         }),
         Set<TActBmp>([](TActBmp& a) { a.SetBmpPt(1); })},
        {"clock format", Made<TRtc>(64, 12), Set<TRtc>([](TRtc& c) { c.TimeMode = 2; })},
        {"clock font", Made<TRtc>(64, 16), [](TKivObj& o) { o.FontSet(3); }},
        {"shape", Made<TGeom>(30, 20), Set<TGeom>([](TGeom& g) {
             g.PenWidth = 3;
             // The corners come from the object's current box, so the shape keeps its place: 6, 10
             // to 66, 50 for this case.
             g.ObjGeomSet(5, {}, 0, g.Left, g.Top, g.Left + g.Width, g.Top + g.Height);
         })},
        {"meter range", Made<TCirMeter>(32, 32), Set<TCirMeter>([](TCirMeter& m) {
             m.MaxVal = 500;
             m.MainScale = 6;
         })},
        {"meter style", Made<TCirMeter>(32, 32), Set<TCirMeter>([](TCirMeter& m) { m.MeterStyle = 1; })},
        {"scale", Made<TScale>(40, 24), Set<TScale>([](TScale& s) {
             s.MainTicks = 3;
             s.ScaleDir = 1;
         })},
        {"bar direction", Made<TProgBar>(20, 30), Set<TProgBar>([](TProgBar& b) { b.SetBarDir(1); })},
        {"numeric digits", Made<TKivVal>(48, 12), Set<TKivVal>([](TKivVal& v) {
             v.IntNum = 3;
             v.DecNum = 1;
             v.HPos = 2;
         })},
        {"message", Made<TMsgTxt>(48, 12, [](TMsgTxt& m) { m.SetStateTxt(0, QStringLiteral("ON")); }),
         Set<TMsgTxt>([](TMsgTxt& m) {
             m.SetStateTxt(1, QStringLiteral("OFF"));
             m.SetMsgPt(1);
         })},
        {"button text", Made<TKivBtn>(40, 16), Set<TKivBtn>([](TKivBtn& b) {
             // Each state gets the same text, so the change shows whichever state the button is
             // in.
             for (TnvLine& l : b.StateTxts)
                 l = RepaintLine(QStringLiteral("GO"));
         })},
        {"button font", Made<TKivBtn>(40, 16, [](TKivBtn& b) {
             // The text is already there before the font changes; a button without text might show
             // no difference.
             for (TnvLine& l : b.StateTxts)
                 l = RepaintLine(QStringLiteral("GO"));
         }),
         [](TKivObj& o) { o.FontSet(3); }},
        {"light", Made<TLight>(40, 16), Set<TLight>([](TLight& l) {
             l.BmpCopyIn(RepaintArt(10, 8, 3), 1);
             l.SetBmpPt(1);
         })},
        {"unit", Made<TMetrol>(24, 12), Set<TMetrol>([](TMetrol& m) { m.MetrolTypeSet(2); })},
    };
    for (const TRepaintCase& c : cases) {
        std::unique_ptr<TKivObj> shown = c.Make();
        shown->BmpRePaint();
        // The result is thrown away. What counts is the paint itself, which leaves the object with
        // a screen copy that the change must then replace.
        Shown(*shown);  // the page has shown it once
        c.Change(*shown);
        shown->BmpRePaint();

        // The reference gets the change before its first paint, so it has no older screen copy to
        // fall back on.
        std::unique_ptr<TKivObj> fresh = c.Make();
        c.Change(*fresh);
        fresh->BmpRePaint();
        std::unique_ptr<TKivObj> unchanged = c.Make();
        unchanged->BmpRePaint();
        const QImage before = Shown(*unchanged);
        const QImage after = Shown(*fresh);
        EXPECT_EQ(Shown(*shown), after) << c.Name;
        // Guards the comparison above: a change that altered nothing visible would pass it even
        // with a stale copy.
        EXPECT_NE(before, after) << c.Name << ": the change shows";
    }
}

// The screen copy gives the very pixels the picture itself gives, at any zoom and place.
TEST(Repaint, TheScreenCopyDrawsAsThePictureItself)
{
    // Fractional zooms give sizes cut to whole pixels: 37 wide at 1.5 is 55, not 55.5, so the
    // picture is not stretched by exactly the zoom.
    for (float zoom : {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f})
        for (auto [x, w, h] : {std::tuple{0, 37, 13}, {1, 1, 1}, {7, 8, 9}, {2, 64, 40}, {3, 113, 60}, {0, 240, 128}}) {
            TStTxt t;
            t.Selected = false;
            t.SetObjSize(zoom);
            t.Left = x;
            t.Top = x + 2;
            t.SetWidth(int(w * zoom));
            t.SetHeight(int(h * zoom));
            t.ObjBmp.SetSize(w, h);
            t.SetStatic_Txt({QStringLiteral("Kiv 19")}, TPanelFont::Font(1));
            t.SetObjFrame(1);
            t.BmpRePaint();
            QImage direct(1000, 560, QImage::Format_RGB32);
            direct.fill(Qt::white);
            QPainter p(&direct);
            p.translate(t.Left, t.Top);
            // The reference stretches the object's bitmap over its full width and height with a
            // plain QPainter, without going through Paint.
            p.drawImage(QRect(0, 0, t.Width, t.Height), t.ObjBmp.Image());
            p.end();
            EXPECT_EQ(Shown(t), direct) << zoom << " at " << x << ", " << w << " x " << h;
        }
}

// The panel fonts are made once, yet follow a change of the application's font.
TEST(Repaint, PanelFontsFollowTheApplicationFont)
{
    // The application font is shared by the whole program, so it is kept here and put back at the
    // end.
    const QFont before = QGuiApplication::font();
    // A default QFont starts from the current application font, so the expected fonts pick up its
    // italic and weight; only family and size are set here.
    auto made = [](int n) {
        QFont f;
        f.setFamily(n < 2 ? QStringLiteral("Small Fonts") : QStringLiteral("MS Sans Serif"));
        f.setPointSize(n == 0 ? 6 : n == 1 ? 7 : n == 2 ? 8 : 10);
        return f;
    };
    // This pass also asks for each font before the application font changes, so the next loop
    // meets fonts that were already made.
    for (int n = 0; n < TPanelFont::Count; ++n)
        EXPECT_EQ(TPanelFont::Font(n), made(n)) << n;
    QFont app = before;
    app.setItalic(true);
    app.setWeight(QFont::Bold);
    QGuiApplication::setFont(app);
    for (int n = 0; n < TPanelFont::Count; ++n) {
        EXPECT_EQ(TPanelFont::Font(n), made(n)) << n;
        EXPECT_TRUE(TPanelFont::Font(n).italic()) << n;
    }
    QGuiApplication::setFont(before);
    // After the restore the italic must be gone again, unless the application font was italic to
    // begin with.
    EXPECT_FALSE(TPanelFont::Font(0).italic() && !before.italic());
}
