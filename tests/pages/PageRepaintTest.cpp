// What a click on a full page paints again in its shown window: the object left and the
// object chosen, with their selection marks, not the whole page.
#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QBackingStore>
#include <QScrollArea>
#include <QWindow>
#include <QPaintEvent>
#include <QPainter>
#include <QtTest/QTest>

#include <set>

namespace {

// The parts of a widget painted, gathered.
struct TPainted : QObject {
    QRegion Parts;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Parts += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class UserWindowsRepaint : public PageTest {
protected:
    // A full page of the largest model, active in its shown window.
    THmPage* ShownFullPage()
    {
        BenchPages::UseModel(BenchPages::LargeModel);
        THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
        Main().resize(1000, 700);
        Main().show();
        page->show();
        page->FormActivate(page);
        return page;
    }
};

TEST_F(UserWindowsRepaint, AClickPaintsAgainTheObjectLeftAndTheObjectChosenOnly)
{
    THmPage* page = ShownFullPage();
    TPageCanvas* canvas = page->Canvas();
    // Two objects that lie on top at their centres.
    std::vector<TKivObj*> chosen;
    for (auto it = page->ObjList->rbegin(); it != page->ObjList->rend() && chosen.size() < 2; ++it) {
        TKivObj* o = it->get();
        if (canvas->HitTest(QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2)) == o)
            chosen.push_back(o);
    }
    ASSERT_EQ(chosen.size(), 2u);
    auto centre = [](const TKivObj* o) { return QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2); };
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(chosen[0]));
    Settle();
    ASSERT_EQ(page->SelList, std::vector<TKivObj*>{chosen[0]});

    TPainted painted;
    canvas->installEventFilter(&painted);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, centre(chosen[1]));
    Settle();
    canvas->removeEventFilter(&painted);

    EXPECT_EQ(page->SelList, std::vector<TKivObj*>{chosen[1]});
    EXPECT_FALSE(chosen[0]->Selected);
    // Both marks changed: pixels of both objects' handles are painted again, nothing beyond
    // them (a click draws no outline).
    for (const TKivObj* o : chosen)
        EXPECT_FALSE((painted.Parts & o->HandlesPlace()).isEmpty()) << o->Left << ',' << o->Top;
    EXPECT_TRUE((painted.Parts - chosen[0]->HandlesPlace() - chosen[1]->HandlesPlace()).isEmpty());
    EXPECT_NE(painted.Parts.boundingRect(), canvas->rect()) << "the whole page was painted again";
}

namespace {
// The window's picture on the screen (its backing store) where the widget lies, beside the
// widget drawn afresh whole: the parts painted again must leave them alike.
QRegion ShownDiffersFromDrawn(QWidget& w)
{
    QWidget* window = w.window();
    QPaintDevice* device = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QRegion(w.rect());
    const QRect place(w.mapTo(window, QPoint(0, 0)), w.size());
    const QImage shown = static_cast<QImage*>(device)->copy(place).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    if (shown.size() != drawn.size())
        return QRegion(w.rect());
    QRegion differs;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y))
                differs += QRect(x, y, 1, 1);
    return differs;
}

// The pixels where two pictures of the same size differ.
QRegion PixelsApart(const QImage& a, const QImage& b)
{
    QRegion r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                r += QRect(x, y, 1, 1);
    return r;
}
}

// A click that changes the selection paints again the pixels the handles that go and come
// change, not the objects beneath them, and draws no outline; what the screen then shows
// is what a paint of the whole page shows. A drag's moves paint the outlines' edges alone;
// its release paints the objects moved, where they were and where they are.
TEST_F(UserWindowsRepaint, SelectOwnCostPaintsOnlyTheHandlesThatComeAndGo)
{
    THmPage* page = ShownFullPage();
    TPageCanvas* canvas = page->Canvas();
    Settle();
    std::vector<TKivObj*> tops;  // objects on top at their centres, kinds mixed
    std::set<int> kinds;
    for (auto it = page->ObjList->rbegin(); it != page->ObjList->rend(); ++it) {
        TKivObj* o = it->get();
        if (canvas->HitTest(QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2)) == o
            && kinds.insert(o->ObjType).second)
            tops.push_back(o);
    }
    ASSERT_GE(tops.size(), 6u);
    auto centre = [](const TKivObj* o) { return QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2); };
    const auto whole = [page] {
        QImage out(page->ClientSize(), QImage::Format_RGB32);
        QPainter p(&out);
        page->PaintPage(p);
        return out;
    };
    QRegion changed;  // by the last click
    auto click = [&](const TKivObj* o, Qt::KeyboardModifiers mods = {}) {
        const QImage before = whole();
        TPainted painted;
        canvas->installEventFilter(&painted);
        QTest::mouseClick(canvas, Qt::LeftButton, mods, centre(o));
        Settle();
        canvas->removeEventFilter(&painted);
        changed = PixelsApart(before, whole());
        return painted.Parts;
    };
    click(tops[0]);
    ASSERT_TRUE(ShownDiffersFromDrawn(*canvas).isEmpty());
    for (size_t i = 1; i < tops.size(); ++i) {
        const TKivObj* from = tops[i - 1];
        const TKivObj* to = tops[i];
        SCOPED_TRACE(testing::Message() << "kind " << from->ObjType << " -> kind " << to->ObjType);
        const QRegion painted = click(to);
        ASSERT_EQ(page->SelList, std::vector<TKivObj*>{tops[i]});
        EXPECT_TRUE((changed - painted).isEmpty()) << "a pixel that changed was not painted";
        // Beyond what changed, only where the old and the new handles overlap: a pixel one
        // took away and the other put back.
        const QRegion both = from->HandlesPlace() & to->HandlesPlace();
        EXPECT_TRUE((painted - changed - both).isEmpty()) << "painted beyond what changed: "
                                                          << (painted - changed).boundingRect().width() << 'x'
                                                          << (painted - changed).boundingRect().height();
        EXPECT_FALSE((changed & to->HandlesPlace()).isEmpty()) << "the new handles changed nothing";
        const QRegion differs = ShownDiffersFromDrawn(*canvas);
        EXPECT_TRUE(differs.isEmpty()) << "the screen differs in " << differs.boundingRect().x() << ','
                                       << differs.boundingRect().y();
    }

    // Added with Shift: what its handles change alone.
    TKivObj* added = tops[0];
    const QRegion painted = click(added, Qt::ShiftModifier);
    ASSERT_EQ(page->SelList.size(), 2u);
    EXPECT_TRUE(painted.xored(changed).isEmpty());
    EXPECT_TRUE((painted - added->HandlesPlace()).isEmpty());
    EXPECT_TRUE(ShownDiffersFromDrawn(*canvas).isEmpty());

    // A drag paints the outlines' edges where they were and where they come at each move;
    // the release paints the object again whole, where it was and where it is.
    TKivObj* moved = tops.back();
    click(moved);
    const QRect before(moved->Left, moved->Top, moved->Width, moved->Height);
    TPainted dragged;
    canvas->installEventFilter(&dragged);
    QTest::mouseMove(canvas, centre(moved));  // the zone under the pointer: the middle
    Settle();
    QTest::mousePress(canvas, Qt::LeftButton, {}, centre(moved));
    const auto edges = [](QRect r) {  // the outline's, one past the right and bottom
        r.adjust(0, 0, 1, 1);
        return QRegion(r) - r.adjusted(1, 1, -1, -1);
    };
    // Every object selected moves (the one added with Shift too), each its outline.
    const auto outlines = [page, &edges] {
        QRegion all;
        for (const TKivObj* o : page->SelList)
            all += edges(QRect(o->SelRgn[0], o->SelRgn[2] - QPoint(1, 1)));
        return all;
    };
    for (int step = 1; step <= 4; ++step) {
        const QRegion was = outlines();
        TPainted move;
        canvas->installEventFilter(&move);
        QTest::mouseMove(canvas, centre(moved) - QPoint(8 * step, 6 * step));
        Settle();
        canvas->removeEventFilter(&move);
        ASSERT_NE(outlines(), was) << "step " << step << ": the outlines did not follow";
        EXPECT_FALSE(move.Parts.isEmpty()) << "step " << step;
        EXPECT_TRUE((move.Parts - was - outlines()).isEmpty()) << "step " << step << ": painted beyond the outlines' edges";
        EXPECT_TRUE(ShownDiffersFromDrawn(*canvas).isEmpty()) << "step " << step;
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, centre(moved) - QPoint(32, 24));
    Settle();
    canvas->removeEventFilter(&dragged);
    const QRect after(moved->Left, moved->Top, moved->Width, moved->Height);
    ASSERT_NE(after, before) << "the object did not move";
    EXPECT_TRUE((QRegion(before) - dragged.Parts).isEmpty()) << "where it was was not painted";
    EXPECT_TRUE((QRegion(after) - dragged.Parts).isEmpty()) << "where it is was not painted";
    EXPECT_TRUE(ShownDiffersFromDrawn(*canvas).isEmpty());
}


// A part painted again, alone or two far apart (a selection moving across the page), shows
// what a paint of the whole page shows there: the objects that do not reach it are passed
// over without a pixel changed.
TEST_F(UserWindowsRepaint, APartPaintedAgainShowsWhatTheWholePageShows)
{
    THmPage* page = ShownFullPage();
    TPageCanvas* canvas = page->Canvas();
    auto whole = [canvas] {
        QImage img(canvas->size(), QImage::Format_RGB32);
        img.fill(Qt::red);
        canvas->render(&img);
        return img;
    };
    const auto& objs = *page->ObjList;
    ASSERT_GT(objs.size(), 20u);
    TKivObj* first = objs.front().get();
    TKivObj* last = objs.back().get();
    auto rect = [](const TKivObj* o) { return QRect(o->Left, o->Top, o->Width, o->Height); };
    const QRect mid = canvas->rect().adjusted(canvas->width() / 3, canvas->height() / 3, -canvas->width() / 3,
                                              -canvas->height() / 3);
    // Two places side by side, their rows overlapping: the region comes in bands.
    const QRect beside = rect(first).translated(rect(first).width() + 7, rect(first).height() / 2);
    for (const QRegion& part : {QRegion(rect(first)), QRegion(rect(last)), QRegion(rect(first)) + rect(last),
                                QRegion(mid), QRegion(rect(first).adjusted(-3, -3, 5, 5)) + mid,
                                QRegion(rect(first)) + beside}) {
        SCOPED_TRACE(part.boundingRect().x());
        // The selection moves from the first object to the last, then the part is painted again
        // over the picture of before.
        first->SetSelected(true);
        last->SetSelected(false);
        QImage shown = whole();
        first->SetSelected(false);
        last->SetSelected(true);
        canvas->render(&shown, part.boundingRect().topLeft(), part);  // drawn from the offset on
        const QImage fresh = whole();
        // The page's own pixels: a part may reach past its edges.
        for (const QRect& r : part & fresh.rect())
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    ASSERT_EQ(shown.pixel(x, y), fresh.pixel(x, y)) << x << ',' << y;
    }
}

// A selection's two objects side by side come in bands of rows; each is painted in one pass
// again, over the region's own area and no more.
struct TPlacesCase {
    const char* Name;
    std::vector<QRect> Rects;
    std::vector<QRect> Places;
};

TEST(PageCanvasPlaces, ASelectionsObjectsSideBySideArePaintedOncePlaceByPlace)
{
    const TPlacesCase cases[] = {
        {"one", {QRect(10, 10, 40, 30)}, {QRect(10, 10, 40, 30)}},
        {"side by side, rows overlapping",
         {QRect(10, 10, 40, 30), QRect(100, 20, 40, 30)},
         {QRect(10, 10, 40, 30), QRect(100, 20, 40, 30)}},
        {"the same rows", {QRect(10, 10, 40, 30), QRect(100, 10, 40, 30)}, {QRect(10, 10, 40, 30), QRect(100, 10, 40, 30)}},
        {"one above the other, apart", {QRect(10, 10, 40, 30), QRect(10, 60, 40, 30)}, {QRect(10, 10, 40, 30), QRect(10, 60, 40, 30)}},
        // Overlapping with other columns: the bands stay as the region has them.
        {"overlapping", {QRect(10, 10, 40, 30), QRect(30, 20, 40, 30)},
         {QRect(10, 10, 40, 10), QRect(10, 20, 60, 20), QRect(30, 40, 40, 10)}},
        {"three in a row, the middle one taller",
         {QRect(0, 10, 20, 20), QRect(40, 0, 20, 40), QRect(80, 10, 20, 20)},
         {QRect(40, 0, 20, 40), QRect(0, 10, 20, 20), QRect(80, 10, 20, 20)}},
    };
    for (const TPlacesCase& c : cases) {
        QRegion region;
        for (const QRect& r : c.Rects)
            region += r;
        const std::vector<QRect> places = TPageCanvas::Places(region);
        EXPECT_EQ(places, c.Places) << c.Name;
        // Every pixel of the region once.
        QRegion covered;
        qint64 area = 0;
        for (const QRect& r : places) {
            covered += r;
            area += qint64(r.width()) * r.height();
        }
        qint64 regionArea = 0;
        for (const QRect& r : region)
            regionArea += qint64(r.width()) * r.height();
        EXPECT_EQ(covered, region) << c.Name;
        EXPECT_EQ(area, regionArea) << c.Name;
    }
}

// The places a change of selection paints: the strips of one handle's ring go together,
// one handle stays apart from the next, and an outline's long edges stay apart.
TEST(PageCanvasPlaces, AHandlesRingIsPaintedInOnePlace)
{
    const TPlacesCase cases[] = {
        {"a ring of 4 x 4",
         {QRect(10, 10, 4, 1), QRect(10, 11, 1, 2), QRect(13, 11, 1, 2), QRect(10, 13, 4, 1)},
         {QRect(10, 10, 4, 4)}},
        {"a ring of 16 x 16 with its inside",
         {QRect(0, 0, 16, 1), QRect(0, 1, 1, 14), QRect(15, 1, 1, 14), QRect(0, 15, 16, 1), QRect(3, 3, 10, 10)},
         {QRect(0, 0, 16, 16)}},
        {"two handles apart", {QRect(0, 0, 4, 4), QRect(20, 0, 4, 4)}, {QRect(0, 0, 4, 4), QRect(20, 0, 4, 4)}},
        {"an outline's edges",
         {QRect(0, 0, 200, 1), QRect(0, 1, 1, 98), QRect(199, 1, 1, 98), QRect(0, 99, 200, 1)},
         {QRect(0, 0, 200, 1), QRect(0, 1, 1, 98), QRect(199, 1, 1, 98), QRect(0, 99, 200, 1)}},
    };
    for (const TPlacesCase& c : cases) {
        const std::vector<QRect> places = TPageCanvas::Gathered(c.Rects);
        EXPECT_EQ(places, c.Places) << c.Name;
        QRegion covered;
        for (const QRect& r : places)
            covered += r;
        for (const QRect& r : c.Rects)
            EXPECT_TRUE(covered.contains(r)) << c.Name;
    }
}

// Selection marks are as wide as two handles at any size: on a control narrower or lower
// than that (a picture one panel pixel wide, zoomed) they reach beyond its edges. Choosing
// it and leaving it paint again every pixel the marks change, on the screen as on the page.
TEST_F(UserWindowsRepaint, MarksBeyondAThinControlsEdgesArePaintedOnAndOff)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    for (int zoom : {1, 2, 4}) {
        THmPage* page = OpenPage(AddPage(PageBlocks::Picture(40, 20, 1, 16)));
        page->Zoom = zoom;
        Main().resize(1000, 700);
        Main().show();
        page->show();
        page->FormActivate(page);
        ASSERT_EQ(page->ObjList->size(), 1u);
        TKivObj* thin = page->ObjList->front().get();
        TPageCanvas* canvas = page->Canvas();
        const QRect rect(thin->Left, thin->Top, thin->Width, thin->Height);
        ASSERT_LT(thin->Width, 2 * zoom) << zoom << ": the control is as wide as two handles";
        const auto whole = [page] {
            QImage out(page->ClientSize(), QImage::Format_RGB32);
            QPainter p(&out);
            page->PaintPage(p);
            p.end();
            return out;
        };
        const auto changed = [](const QImage& a, const QImage& b) {
            QRegion r;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y))
                        r += QRect(x, y, 1, 1);
            return r;
        };
        const QPoint empty(2, page->ClientSize().height() - 2);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, empty);
        Settle();
        const QImage off = whole();
        // What each click paints again on the screen.
        const auto click = [&](QPoint at) {
            TPainted painted;
            canvas->installEventFilter(&painted);
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
            Settle();
            canvas->removeEventFilter(&painted);
            return painted.Parts;
        };
        const QRegion paintedOn = click(rect.center());
        ASSERT_TRUE(thin->Selected) << zoom;
        const QRegion marks = changed(off, whole());
        ASSERT_FALSE((marks - rect).isEmpty()) << zoom << ": the marks stay within the control";
        EXPECT_TRUE((marks - paintedOn).isEmpty()) << zoom << ": marks not painted when chosen";
        const QRegion paintedOff = click(empty);
        ASSERT_FALSE(thin->Selected) << zoom;
        EXPECT_EQ(whole(), off) << zoom;
        EXPECT_TRUE((marks - paintedOff).isEmpty()) << zoom << ": marks left on the screen when left";
    }
}


// A shape record of kind (1 line, 2 rectangle, 3 filled rectangle) over panel pixels
// (l, t) to (r, b) of the model of the page tests.
QByteArray Geom(int kind, int l, int t, int r, int b)
{
    TGeom g;
    g.DotWidth = g.DotHeight = 2;
    g.ObjGeomSet(TGeomType(kind), {}, 0, l * 2, t * 2, (r + 1) * 2, (b + 1) * 2);
    QByteArray rec;
    g.ObjDataChx(rec, 0);
    return rec;
}

struct TMarksCase {
    const char* Name;
    QByteArray Block;
    size_t Chosen;  // the object whose selection changes, by its place in the block
};

// A change of selection asks the shown page to paint again the pixels its handles change,
// and no other: a handle's black ring over a black edge or fill, its white inside over
// white, a part of it under an object above, are left as they are. At every zoom, with
// the grid and without, on and off; set again as it is, nothing. The screen then shows what
// a paint of the whole page shows.
TEST_F(UserWindowsRepaint, SelectOwnCostInvalidatesOnlyThePixelsThatChange)
{
    const TMarksCase cases[] = {
        {"filled rectangle: rings over black", Geom(3, 10, 10, 30, 20), 0},
        {"rectangle: its edges under the rings", Geom(2, 10, 10, 30, 20), 0},
        {"line", Geom(1, 10, 10, 30, 20), 0},
        {"lamp", PageBlocks::Lamp(8, 8), 0},
        {"framed clock", PageBlocks::Clock(4, 4), 0},
        {"picture of bands", PageBlocks::Picture(2, 20, 12, 12), 0},
        {"lamp partly under a filled rectangle", PageBlocks::Lamp(8, 8) + Geom(3, 14, 6, 40, 30), 0},
        {"filled rectangle over a lamp", PageBlocks::Lamp(8, 8) + Geom(3, 14, 6, 40, 30), 1},
        {"a filled rectangle of one pixel: its handles overlap", Geom(3, 50, 30, 50, 30), 0},
        {"at the page's corner", Geom(2, 0, 0, 10, 10), 0},
        {"at the opposite corner", PageBlocks::Lamp(112, 48), 0},
    };
    for (const int zoom : {1, 2, 3}) {
        for (const TMarksCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << ", zoom " << zoom);
            THmPage* page = OpenPage(AddPage(c.Block));
            page->Zoom = zoom;
            Main().MmPtEnable->setChecked(zoom == 3);
            Main().resize(1400, 900);
            Main().show();
            page->show();
            page->FormActivate(page);
            ASSERT_GT(page->ObjList->size(), c.Chosen);
            TKivObj* obj = (*page->ObjList)[c.Chosen].get();
            TPageCanvas* canvas = page->Canvas();
            page->FitToArea();
            Settle();
            ASSERT_FALSE(obj->Selected);
            ASSERT_EQ(page->Scroller()->viewport()->size(), canvas->size()) << "the page is not shown whole";
            const auto whole = [page] {
                QImage out(page->ClientSize(), QImage::Format_RGB32);
                QPainter p(&out);
                page->PaintPage(p);
                return out;
            };
            const auto change = [&](bool on) {
                TPainted painted;
                canvas->installEventFilter(&painted);
                obj->SetSelected(on);
                Settle();
                canvas->removeEventFilter(&painted);
                return painted.Parts;
            };
            for (const bool on : {true, false}) {
                SCOPED_TRACE(on ? "chosen" : "left");
                const QImage before = whole();
                const QRegion painted = change(on);
                // At zoom 1 a handle is a black square alone: over black it changes nothing.
                const QRegion changed = PixelsApart(before, whole());
                EXPECT_TRUE((changed - painted).isEmpty()) << "a pixel that changed was not painted";
                EXPECT_TRUE((painted - changed).isEmpty())
                    << "painted " << (painted - changed).rectCount() << " rectangles that did not change, over "
                    << (painted - changed).boundingRect().x() << ',' << (painted - changed).boundingRect().y();
                EXPECT_TRUE((painted - obj->HandlesPlace()).isEmpty());
                EXPECT_TRUE(ShownDiffersFromDrawn(*canvas).isEmpty());
                EXPECT_TRUE(change(on).isEmpty()) << "set again as it was";
            }
            page->hide();  // the next case's window alone in the area
        }
    }
}

}
