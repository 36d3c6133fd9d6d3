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

}
