// What a click on a full page paints again in its shown window: the object left and the
// object chosen, with their selection marks, not the whole page.
#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QBackingStore>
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
    auto rect = [](const TKivObj* o) { return QRect(o->Left, o->Top, o->Width, o->Height); };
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
    // Both marks changed: both objects' handles are painted again, within their places.
    for (const TKivObj* o : chosen) {
        EXPECT_EQ(painted.Parts & o->HandlesPlace(), o->HandlesPlace()) << o->Left << ',' << o->Top;
        EXPECT_FALSE((painted.Parts & o->MarkedPlace()).isEmpty());
    }
    // The outline a press draws lies on the edges of the corners' rectangle, one past the
    // right and bottom ones.
    EXPECT_TRUE((painted.Parts - chosen[0]->MarkedPlace() - chosen[1]->MarkedPlace().adjusted(0, 0, 1, 1)).isEmpty());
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

// The one-pixel edges of an object's outline, drawn as a click presses it.
QRegion OutlineEdges(const TKivObj& o)
{
    QRect r(o.SelRgn[0], o.SelRgn[0]);
    for (const QPoint& c : o.SelRgn)
        r |= QRect(c, QSize(1, 1));
    return QRegion(r) - r.adjusted(1, 1, -1, -1);
}
}

// A change of selection paints again the handles that go and come (and the outline edges a
// press draws and the release takes away), not the objects beneath them; what the screen
// then shows is what a paint of the whole page shows. A real move still paints the object
// moved, where it was and where it is.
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
    auto click = [&](const TKivObj* o, Qt::KeyboardModifiers mods = {}) {
        TPainted painted;
        canvas->installEventFilter(&painted);
        QTest::mouseClick(canvas, Qt::LeftButton, mods, centre(o));
        Settle();
        canvas->removeEventFilter(&painted);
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
        const QRegion allowed = from->HandlesPlace() + to->HandlesPlace() + OutlineEdges(*to);
        EXPECT_TRUE((painted - allowed).isEmpty()) << "painted beyond the handles: "
                                                   << (painted - allowed).boundingRect().width() << 'x'
                                                   << (painted - allowed).boundingRect().height();
        EXPECT_TRUE((to->HandlesPlace() - painted).isEmpty()) << "the new handles were not painted";
        EXPECT_TRUE((from->HandlesPlace() - painted).isEmpty()) << "the old handles were not painted";
        const QRegion differs = ShownDiffersFromDrawn(*canvas);
        EXPECT_TRUE(differs.isEmpty()) << "the screen differs in " << differs.boundingRect().x() << ','
                                       << differs.boundingRect().y();
    }

    // Added with Shift: its handles alone.
    TKivObj* added = tops[0];
    const QRegion painted = click(added, Qt::ShiftModifier);
    ASSERT_EQ(page->SelList.size(), 2u);
    EXPECT_TRUE((painted - added->HandlesPlace()).isEmpty());
    EXPECT_TRUE(ShownDiffersFromDrawn(*canvas).isEmpty());

    // A real move paints the object again whole, where it was and where it is.
    TKivObj* moved = tops.back();
    click(moved);
    const QRect before(moved->Left, moved->Top, moved->Width, moved->Height);
    TPainted dragged;
    canvas->installEventFilter(&dragged);
    QTest::mouseMove(canvas, centre(moved));  // the zone under the pointer: the middle
    Settle();
    QTest::mousePress(canvas, Qt::LeftButton, {}, centre(moved));
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(canvas, centre(moved) - QPoint(8 * step, 6 * step));
        Settle();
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

}

