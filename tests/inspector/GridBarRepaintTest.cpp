// The grid's scroll bar showing, hiding or staying as one object follows another, the
// inspector docked in the shown main window: the window shows what a full repaint of it
// shows, and the grid paints once for the click, nothing around it (the bar, which covers
// itself, is not painted through the grid and the window beneath).
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"

#include "pages/TInspectorSeam.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <vector>

namespace {

// What a click leaves of the bar, for the trace of a failing step.
enum class TBar { Shows, Hides, Stays };

struct TRoute {
    const char* Name;
    int DockWidth;  // as the user dragged it
    // The objects clicked in turn, and the row the bar is moved to before each (-1: none).
    std::vector<std::pair<TKivObjType, int>> Clicks;
};

class GridBarRepaint : public InspectorPageTest, public ::testing::WithParamInterface<TRoute> {
protected:
    static void Settle()
    {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // The dock as the window's backing store holds it now (not painted anew).
    QImage Shown(QWidget& dock)
    {
        const QImage window = Main().screen()->grabWindow(Main().winId()).toImage();
        return window.copy(QRect(dock.mapTo(&Main(), QPoint(0, 0)), dock.size()))
            .convertToFormat(QImage::Format_RGB32);
    }
};

struct TPaints : QObject {
    int Seen = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        Seen += e->type() == QEvent::Paint;
        return false;
    }
};

}

TEST_P(GridBarRepaint, WindowShowsAFullRepaintAndTheGridPaintsOnce)
{
    const TRoute& route = GetParam();
    // Low enough that a kind of many rows needs the bar and one of few does not.
    Main().resize(900, 460);
    std::vector<TKivObj*> objs;
    for (const auto& click : route.Clicks) {
        objs.push_back(Page->AddObj(click.first, 8 * int(objs.size()), 8));
        ASSERT_TRUE(objs.back());
    }
    Page->SelList = {objs.front()};
    Page->CurObj = objs.front();
    Main().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
    Main().MmObjInspectorClick(nullptr);
    auto* d = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_TRUE(d);
    Settle();
    Main().resizeDocks({d}, {route.DockWidth}, Qt::Horizontal);
    Settle();
    QScrollBar* bar = d->View()->Bar();
    auto* tabs = d->findChild<QTabWidget*>(QStringLiteral("PageCtlProp"));
    TPaints grid, around;
    d->View()->installEventFilter(&grid);
    const std::vector<QWidget*> outer = {&Main(), d, tabs, d->View()->parentWidget()};
    for (QWidget* w : outer)
        w->installEventFilter(&around);
    int shown = 0, hidden = 0;
    for (size_t i = 0; i < route.Clicks.size(); ++i) {
        if (const int row = route.Clicks[i].second; row >= 0 && !bar->isHidden()) {
            bar->setValue(row);
            Settle();
        }
        const bool had = !bar->isHidden();
        grid.Seen = around.Seen = 0;
        TKivObj* o = objs[i];
        Page->SelList = {o};
        Page->CurObj = o;
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
        Settle();
        ASSERT_EQ(d->ShownObj, o);
        const TBar step = had == !bar->isHidden() ? TBar::Stays : had ? TBar::Hides : TBar::Shows;
        shown += step == TBar::Shows;
        hidden += step == TBar::Hides;
        SCOPED_TRACE(testing::Message() << "click " << i << ", type " << o->ObjType << ", bar "
                                        << (step == TBar::Shows ? "shows" : step == TBar::Hides ? "hides" : "stays"));
        const QImage now = Shown(*d);
        EXPECT_LE(grid.Seen, 1);
        EXPECT_EQ(around.Seen, 0);
        // The whole window painted afresh, every widget asked to paint all of itself.
        Main().update();
        for (QWidget* w : Main().findChildren<QWidget*>())
            w->update();
        Settle();
        EXPECT_TRUE(now == Shown(*d));
    }
    // The route did what it is there for.
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    d->View()->removeEventFilter(&grid);
    for (QWidget* w : outer)
        w->removeEventFilter(&around);
    Main().MmObjInspectorClick(nullptr);
}

// Round meter 9 and numeric input 22 have more rows than fit; message 12, lamp 3 and static
// text 1 fewer.
INSTANTIATE_TEST_SUITE_P(
    Routes, GridBarRepaint,
    ::testing::Values(
        TRoute{"MeterMessage", 240, {{9, -1}, {12, -1}, {9, -1}, {12, -1}}},
        TRoute{"ScrolledAway", 240, {{9, -1}, {22, 30}, {12, -1}, {9, 30}, {3, -1}}},
        TRoute{"ManyAfterMany", 320, {{1, -1}, {9, -1}, {22, -1}, {1, -1}, {22, 30}, {12, -1}}},
        TRoute{"Narrow", 150, {{12, -1}, {9, -1}, {3, -1}, {22, 30}, {1, -1}}}),
    [](const auto& info) { return std::string(info.param.Name); });
