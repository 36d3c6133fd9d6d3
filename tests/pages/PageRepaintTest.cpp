// What a click on a full page paints again in its shown window: the object left and the
// object chosen, with their selection marks, not the whole page.
#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QPaintEvent>
#include <QtTest/QTest>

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

class UserWindowsRepaint : public PageTest {};

TEST_F(UserWindowsRepaint, AClickPaintsAgainTheObjectLeftAndTheObjectChosenOnly)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
    Main().resize(1000, 700);
    Main().show();
    page->show();
    page->FormActivate(page);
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
    // Both marks changed: both objects are painted again, whole.
    for (const TKivObj* o : chosen)
        EXPECT_EQ(painted.Parts & rect(o), QRegion(rect(o)))
            << o->Left << ',' << o->Top;
    EXPECT_NE(painted.Parts.boundingRect(), canvas->rect()) << "the whole page was painted again";
}


// A part painted again, alone or two far apart (a selection moving across the page), shows
// what a paint of the whole page shows there: the objects that do not reach it are passed
// over without a pixel changed.
TEST_F(UserWindowsRepaint, APartPaintedAgainShowsWhatTheWholePageShows)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
    Main().resize(1000, 700);
    Main().show();
    page->show();
    page->FormActivate(page);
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
    for (const QRegion& part : {QRegion(rect(first)), QRegion(rect(last)), QRegion(rect(first)) + rect(last),
                                QRegion(mid), QRegion(rect(first).adjusted(-3, -3, 5, 5)) + mid}) {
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
        for (const QRect& r : part)
            for (int y = r.top(); y <= r.bottom() && y < fresh.height(); ++y)
                for (int x = r.left(); x <= r.right() && x < fresh.width(); ++x)
                    ASSERT_EQ(shown.pixel(x, y), fresh.pixel(x, y)) << x << ',' << y;
    }
}

}
