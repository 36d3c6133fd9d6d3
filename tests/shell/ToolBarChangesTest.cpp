// Tool bars whose buttons take an action's enabled or checked state alone look and measure,
// after every kind of change to their actions, as bars whose buttons take every change the
// toolkit's own way.
#include "platform/ui/StillLook.h"
#include "platform/ui/TKeptPaint.h"
#include "platform/ui/TStdIconStyle.h"
#include "shell/TToolBarChanges.h"
#include "support/EventCount.h"

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Draws a 12 by 12 square of the colour, leaving 2 transparent pixels at each edge, with a 6 by 6
// black middle, so a 3 pixel ring of colour shows around it. Two calls with the same colour give
// equal pixels but separate icons with different cache keys, which is why icons are never compared
// by key across the two bars.
QIcon Picture(QColor color)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    painter.fillRect(2, 2, 12, 12, color);
    painter.fillRect(5, 5, 6, 6, Qt::black);
    return QIcon(p);
}

// Two bars of the same four actions, made as the editor makes its bars; the first one's
// changes pass through TToolBarChanges.
struct TBars {
    // Declared first and so destroyed last: Changes and Layouts are gone before the window deletes
    // its bars, and with them the actions and buttons.
    QWidget Window;
    QToolBar* Bar[2] = {};
    // Acts[0][i] and Acts[1][i] are counterparts. A step has to be applied to both lists, or the
    // bars differ for a reason that has nothing to do with the watching.
    QList<QAction*> Acts[2];
    TToolBarChanges Changes;
    // A bar that takes a state change alone is not laid out again.
    TEventCount Layouts{QEvent::LayoutRequest};

    // Both bars get identical settings and calls up to the Watch below, so a difference found
    // later comes from the route a change took and not from how a bar was built.
    TBars()
    {
        auto* row = new QHBoxLayout(&Window);
        for (int b = 0; b < 2; ++b) {
            Bar[b] = new QToolBar(&Window);
            Bar[b]->setIconSize(QSize(16, 16));
            Bar[b]->setToolButtonStyle(Qt::ToolButtonIconOnly);
            StillLook::QuietToolButtons(*Bar[b]);
            row->addWidget(Bar[b]);
            const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::darkYellow};
            for (int i = 0; i < 4; ++i) {
                // The bar owns its actions. Odd ones, 1 and 3, can be checked, and 3 starts turned
                // off, so turning an action on can be tried without turning it off first.
                auto* act = new QAction(Picture(colors[i]), QStringLiteral("Tool &%1").arg(i), Bar[b]);
                act->setToolTip(act->text());
                act->setCheckable(i % 2 == 1);
                act->setEnabled(i != 3);
                Bar[b]->addAction(act);
                // Has to follow addAction: the bar makes the button there, and widgetForAction
                // gives null for an action it does not hold.
                KeptPaint::KeepPaints(*Bar[b]->widgetForAction(act));
                Acts[b].append(act);
            }
        }
        // The one difference between the bars. Layout requests are counted on this bar alone too,
        // since the other is free to lay itself out as the toolkit likes.
        Changes.Watch(Bar[0]);
        Bar[0]->installEventFilter(&Layouts);
        Window.show();
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&Window));
    }

    // Everything a user sees of the two bars and their buttons is the same.
    void ExpectSame(const char* step)
    {
        // Changes reach sizes and pixels through posted events such as layout requests. Without
        // delivering them first, the comparison could catch one bar before its layout and the
        // other after it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        SCOPED_TRACE(step);
        EXPECT_EQ(Bar[0]->sizeHint(), Bar[1]->sizeHint());
        EXPECT_EQ(Bar[0]->size(), Bar[1]->size());
        // Covers the whole bar, so it also catches a difference in an action beyond the first
        // four, which the loop below does not visit.
        EXPECT_EQ(Bar[0]->grab().toImage(), Bar[1]->grab().toImage());
        for (int i = 0; i < 4; ++i) {
            auto* a = qobject_cast<QToolButton*>(Bar[0]->widgetForAction(Acts[0][i]));
            auto* b = qobject_cast<QToolButton*>(Bar[1]->widgetForAction(Acts[1][i]));
            // Ends this function only: a test that calls ExpectSame goes on with its next step
            // after the failure.
            ASSERT_TRUE(a && b) << i;
            EXPECT_EQ(a->isVisibleTo(Bar[0]), b->isVisibleTo(Bar[1])) << i;
            // A hidden button is compared for its visibility alone. When action 2 is turned on
            // while invisible, its enabled state is therefore compared one step later, once it is
            // visible again.
            if (!b->isVisibleTo(Bar[1]))
                continue;
            EXPECT_EQ(a->geometry(), b->geometry()) << i;
            EXPECT_EQ(a->sizeHint(), b->sizeHint()) << i;
            EXPECT_EQ(a->isEnabled(), b->isEnabled()) << i;
            EXPECT_EQ(a->isCheckable(), b->isCheckable()) << i;
            EXPECT_EQ(a->isChecked(), b->isChecked()) << i;
            EXPECT_EQ(a->text(), b->text()) << i;
            EXPECT_EQ(a->toolTip(), b->toolTip()) << i;
            EXPECT_EQ(a->statusTip(), b->statusTip()) << i;
            EXPECT_EQ(a->font(), b->font()) << i;
            // Each side has its own QIcon objects, so the keys cannot be matched across bars. What
            // has to agree is whether a button still carries the very icon of its own action.
            EXPECT_EQ(a->icon().cacheKey() == Acts[0][i]->icon().cacheKey(),
                      b->icon().cacheKey() == Acts[1][i]->icon().cacheKey()) << i;
            EXPECT_EQ(a->grab().toImage(), b->grab().toImage()) << i;
        }
    }
};

// Do runs once for each bar, with that bar's actions. StateOnly set to true demands that no layout
// request reaches the watched bar; false demands nothing about layout, only that the bars look the
// same.
struct TStep {
    const char* Name;
    std::function<void(QList<QAction*>&)> Do;
    bool StateOnly;  // the bar keeps its layout
};

// The steps build on each other, so their order matters. Action 0 is turned off by the first step,
// renamed while off by the seventh and turned on by the eighth, which shows that a state change
// arriving after another kind of change still leaves the button with the new text and tip.
TEST(ToolBarChanges, EveryRouteLooksAsTheToolkitsOwn)
{
    TBars bars;
    bars.ExpectSame("shown");
    // Held by one object that both sides receive, and declared before the steps because the lambda
    // that sets it keeps a reference.
    const QIcon other = Picture(Qt::magenta);
    const TStep steps[] = {
        {"turned off", [](auto& a) { a[0]->setEnabled(false); }, true},
        {"checked", [](auto& a) { a[1]->setChecked(true); }, true},
        {"turned off while checked", [](auto& a) { a[1]->setEnabled(false); }, true},
        {"turned on while checked", [](auto& a) { a[1]->setEnabled(true); }, true},
        {"unchecked", [](auto& a) { a[1]->setChecked(false); }, true},
        {"turned on", [](auto& a) { a[3]->setEnabled(true); }, true},
        {"text and tip changed while off", [](auto& a) { a[0]->setText("Other"); a[0]->setToolTip("Other tip"); }, false},
        {"turned on after its text changed", [](auto& a) { a[0]->setEnabled(true); }, true},
        {"picture changed", [&other](auto& a) { a[2]->setIcon(other); }, false},
        {"turned off after its picture changed", [](auto& a) { a[2]->setEnabled(false); }, true},
        {"tool tip alone changed", [](auto& a) { a[3]->setToolTip("Only the tip"); }, false},
        {"status tip changed", [](auto& a) { a[3]->setStatusTip("Status"); }, false},
        {"language changed", [](auto& a) {
             // Texts and tips get scripts and lengths unlike the first ones, so size hints may
             // change as well as pixels, and the steps after this one work on buttons measured
             // anew.
             for (int i = 0; i < 4; ++i) {
                 a[i]->setText(QStringLiteral("Инструмент %1").arg(i));
                 a[i]->setToolTip(QStringLiteral("工具 %1").arg(i));
             }
         }, false},
        {"checked after the language changed", [](auto& a) { a[1]->setChecked(true); }, true},
        {"font changed", [](auto& a) { QFont f = a[0]->font(); f.setBold(true); a[0]->setFont(f); }, false},
        {"made invisible", [](auto& a) { a[2]->setVisible(false); }, false},
        {"turned on while invisible", [](auto& a) { a[2]->setEnabled(true); }, true},
        {"made visible again", [](auto& a) { a[2]->setVisible(true); }, false},
        {"no longer checkable", [](auto& a) { a[1]->setCheckable(false); }, false},
        {"turned off after no longer checkable", [](auto& a) { a[1]->setEnabled(false); }, true},
        {"checkable again and checked", [](auto& a) { a[1]->setCheckable(true); a[1]->setChecked(true); }, false},
        {"off and on twice", [](auto& a) {
             // Two full inversions with no event delivered in between, ending where they began. By
             // now action 1 is off and the others are on, so 1 goes on and off again while 0, 2
             // and 3 go off and on. The bar must end up right and still not be laid out.
             for (QAction* act : a)
                 act->setEnabled(!act->isEnabled());
             for (QAction* act : a)
                 act->setEnabled(!act->isEnabled());
         }, true},
    };
    for (const TStep& step : steps) {
        // Requests left over from the step before are delivered before the count is read;
        // otherwise they would be charged to this step and fail a state change that caused none.
        QCoreApplication::sendPostedEvents();
        const int layouts = bars.Layouts.Count;
        for (QList<QAction*>& acts : bars.Acts)
            step.Do(acts);
        bars.ExpectSame(step.Name);
        if (step.StateOnly) {
            EXPECT_EQ(bars.Layouts.Count, layouts) << step.Name;
        }
    }
}

// One action on two watched bars: each bar's finding is its own button's.
TEST(ToolBarChanges, ActionOnTwoBarsEachRouteLooksAsTheToolkitsOwn)
{
    // Bar 0 and the second bar hold the same action, each with a button of its own. The plain pair
    // repeats this with another action on bars that are not watched, as the measure to compare
    // with.
    TBars bars;
    auto* shared = new QAction(Picture(Qt::cyan), QStringLiteral("Shared"), &bars.Window);
    auto* plain = new QAction(Picture(Qt::cyan), QStringLiteral("Shared"), &bars.Window);
    shared->setCheckable(true);
    plain->setCheckable(true);
    auto* second = new QToolBar(&bars.Window);
    auto* plainSecond = new QToolBar(&bars.Window);
    for (QToolBar* b : {second, plainSecond}) {
        b->setIconSize(QSize(16, 16));
        bars.Window.layout()->addWidget(b);
    }
    bars.Bar[0]->addAction(shared);
    second->addAction(shared);
    bars.Bar[1]->addAction(plain);
    plainSecond->addAction(plain);
    // The shared pair becomes index 4, past the four that ExpectSame visits one by one. On the
    // first bars it is compared through the size and picture of the whole bar, on the second bars
    // by the checks in the loop below.
    bars.Acts[0].append(shared);
    bars.Acts[1].append(plain);
    // This bar was already watched by the constructor, before it held the shared action, so the
    // call also tries watching the same bar twice.
    bars.Changes.Watch(bars.Bar[0]);
    bars.Changes.Watch(second);
    // Run in order on one action: it is renamed while off, then turned on and checked, so the
    // later state changes meet a button whose text has changed since it was first shown.
    const std::function<void(QAction*)> steps[] = {
        [](QAction* a) { a->setEnabled(false); }, [](QAction* a) { a->setText("Renamed"); },
        [](QAction* a) { a->setEnabled(true); },  [](QAction* a) { a->setChecked(true); },
        [](QAction* a) { a->setToolTip("Tip"); }, [](QAction* a) { a->setChecked(false); }};
    for (const auto& step : steps) {
        step(shared);
        step(plain);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        auto* a = qobject_cast<QToolButton*>(second->widgetForAction(shared));
        auto* b = qobject_cast<QToolButton*>(plainSecond->widgetForAction(plain));
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->isEnabled(), b->isEnabled());
        EXPECT_EQ(a->isChecked(), b->isChecked());
        EXPECT_EQ(a->toolTip(), b->toolTip());
        EXPECT_EQ(a->sizeHint(), b->sizeHint());
        EXPECT_EQ(a->grab().toImage(), b->grab().toImage());
        bars.ExpectSame("shared action");
    }
}

}

namespace {
// The parts of a bar its paints were asked for.
class TPaintedParts final : public QObject {
public:
    // The union of the regions of the paint events since it was last cleared. Parts that touch can
    // merge, which is what lets the test count rows of buttons and not single buttons.
    QRegion Parts;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Parts += static_cast<QPaintEvent*>(e)->region();
        // Lets the paint go on to the bar; returning true would leave it unpainted and spoil the
        // comparison of the window's picture.
        return false;
    }
};
}

// Buttons of a watched bar, as the editor has them in its main window, turned on and off or
// checked: the bar is asked to paint each row of buttons that changed together as one
// rectangle, lying or standing, left to right or right to left, and the window then shows
// what it shows painted whole.
TEST(ToolBarChanges, ButtonsInARowRepaintAsOnePartAndShowAsPaintedWhole)
{
    struct TRoute {
        const char* What;
        Qt::ToolBarArea Area;
        Qt::LayoutDirection Direction;
    };
    const TRoute routes[] = {
        {"lying", Qt::TopToolBarArea, Qt::LeftToRight},
        {"standing", Qt::LeftToolBarArea, Qt::LeftToRight},
        {"lying, right to left", Qt::TopToolBarArea, Qt::RightToLeft},
    };
    struct TStep {
        const char* What;
        std::function<void(QList<QAction*>&)> Do;
        int Parts;  // rectangles the bar is asked to paint
    };
    // Actions 0-5 side by side, a separator, 6 and 7.
    const TStep steps[] = {
        {"three side by side off", [](auto& a) { for (int i : {1, 2, 3}) a[i]->setEnabled(false); }, 1},
        {"two of them on again", [](auto& a) { for (int i : {2, 3}) a[i]->setEnabled(true); }, 1},
        {"two apart off", [](auto& a) { a[0]->setEnabled(false); a[4]->setEnabled(false); }, 2},
        {"across the separator", [](auto& a) { for (int i : {5, 6, 7}) a[i]->setEnabled(false); }, 2},
        {"checked beside one turned on", [](auto& a) { a[0]->setChecked(true); a[1]->setEnabled(true); }, 1},
        {"all on, none checked", [](auto& a) { for (QAction* act : a) { act->setEnabled(true); act->setChecked(false); } }, 3},
    };
    // The steps leave their states behind, so each route starts with a new window and all eight
    // actions on and unchecked.
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.What);
        // setStyle does not take ownership, so the style is declared before the window and
        // outlives every widget that uses it.
        TStdIconStyle style(QStyleFactory::create(QStringLiteral("fusion")));
        QMainWindow main;
        main.setLayoutDirection(route.Direction);
        main.setGeometry(40, 40, 480, 360);
        auto* bar = new QToolBar(QStringLiteral("Bar"), &main);
        main.addToolBar(route.Area, bar);
        main.setCentralWidget(new QWidget);
        QList<QAction*> acts;
        const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::darkYellow};
        for (int i = 0; i < 8; ++i) {
            // Splits the buttons into 0 to 5 and 6 to 7; a change on both sides of the gap must
            // come out as two parts.
            if (i == 6)
                bar->addSeparator();
            auto* act = new QAction(Picture(colors[i % 4]), QStringLiteral("Tool %1").arg(i), bar);
            act->setCheckable(i < 2);
            bar->addAction(act);
            KeptPaint::KeepPaints(*bar->widgetForAction(act));
            acts.append(act);
        }
        // A style set on a widget does not pass to its children, so the bar and its buttons need
        // it set on them one by one.
        for (QWidget* w : main.findChildren<QWidget*>())
            w->setStyle(&style);
        main.setStyle(&style);
        TToolBarChanges changes;
        changes.Watch(bar);
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // After the filters the bar took as it was polished: it sees the paints first.
        TPaintedParts painted;
        bar->installEventFilter(&painted);
        for (const TStep& step : steps) {
            SCOPED_TRACE(step.What);
            // Paints still due from showing the window or from the last step are done before the
            // region is cleared, or they would count as parts of this step.
            QCoreApplication::processEvents();
            painted.Parts = QRegion();
            step.Do(acts);
            QCoreApplication::processEvents();
            QString parts;
            QDebug(&parts) << painted.Parts;
            // For the last step, action 0 is off and checked, 1 to 3 are on and unchecked, and 4
            // to 7 are off. What changes is 0, then 4 and 5, then 6 and 7 behind the separator:
            // three rectangles. This is read before the full repaint below, which may add to the
            // region.
            EXPECT_EQ(painted.Parts.rectCount(), step.Parts) << parts.toStdString();
            // Taken from the screen and not with grab(), which would paint the widgets afresh and
            // hide a part that the partial paints had left stale.
            const QImage shown = main.screen()->grabWindow(main.winId()).toImage();
            main.repaint();
            EXPECT_EQ(shown, main.screen()->grabWindow(main.winId()).toImage());
        }
    }
}

namespace {
// ActionChanged events a widget is told of, counted before any other filter sees them.
class TToldCount final : public QObject {
public:
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Adds 1 for a matching event and 0 for others, and lets them all pass, so counting does
        // not alter what the widget does.
        Count += e->type() == QEvent::ActionChanged;
        return false;
    }
};
}

// An action's state changed: where nothing but watched bars shows the action, neither the
// bars nor their buttons are told of it, and every button shows the state; where a menu, a
// bar not watched or a window's own list of actions holds it too, those are told as the
// toolkit tells them. Either way each button, bar and menu shows and does what the same
// actions show and do on bars the toolkit alone keeps.
TEST(ToolBarChanges, StateStopsAtTheActionWhereOnlyWatchedBarsShowIt)
{
    // What else holds the actions besides the first watched bar. Nothing and WatchedBar are the
    // cases where a state change must not reach the bars or buttons as an event; in the other
    // three it must.
    enum TAlso { Nothing, WatchedBar, PlainBar, Menu, WindowList };
    struct TRoute {
        const char* What;
        TAlso Also;
    };
    const TRoute routes[] = {
        {"a watched bar alone", Nothing},
        {"two watched bars", WatchedBar},
        {"a watched bar and one not watched", PlainBar},
        {"a watched bar and a menu", Menu},
        {"a watched bar and the window's own list", WindowList},
    };
    struct TStep {
        const char* What;
        std::function<void(QList<QAction*>&)> Do;
        // Here it decides whether silence is expected: true together with a route that has only
        // watched bars means no ActionChanged event, and any other combination means at least one.
        bool StateOnly;
    };
    const TStep steps[] = {
        {"turned off", [](auto& a) { a[0]->setEnabled(false); }, true},
        {"two checked", [](auto& a) { a[1]->setChecked(true); a[2]->setChecked(true); }, true},
        {"one of them unchecked", [](auto& a) { a[1]->setChecked(false); }, true},
        {"the other turned off while checked", [](auto& a) { a[2]->setEnabled(false); }, true},
        {"renamed", [](auto& a) { a[0]->setText(QStringLiteral("Renamed")); }, false},
        {"turned on after its name changed", [](auto& a) { a[0]->setEnabled(true); }, true},
        {"made invisible", [](auto& a) { a[1]->setVisible(false); }, false},
        {"checked while invisible", [](auto& a) { a[1]->setChecked(true); }, true},
        {"made visible again", [](auto& a) { a[1]->setVisible(true); }, false},
        {"all on, none checked", [](auto& a) {
             for (QAction* act : a) {
                 act->setEnabled(true);
                 act->setChecked(false);
             }
         }, true},
    };
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.What);
        // Side 0 is watched, side 1 the toolkit's own.
        QWidget window;
        auto* row = new QHBoxLayout(&window);
        QList<QAction*> acts[2];
        QList<QToolBar*> bars[2];
        QMenu* menus[2] = {};
        TToolBarChanges changes;
        // The filters are installed by address, so each lives in its own allocation and stays put
        // while the vector grows.
        std::vector<std::unique_ptr<TToldCount>> told;  // of side 0's watched bars and buttons
        TToldCount menuTold[2];
        for (int side = 0; side < 2; ++side) {
            const int barCount = route.Also == WatchedBar || route.Also == PlainBar ? 2 : 1;
            for (int b = 0; b < barCount; ++b) {
                auto* bar = new QToolBar(&window);
                bar->setIconSize(QSize(16, 16));
                row->addWidget(bar);
                bars[side] << bar;
            }
            const QColor colors[] = {Qt::red, Qt::green, Qt::blue};
            for (int i = 0; i < 3; ++i) {
                // Owned by the window and not by a bar, as the same action may be on two bars, in
                // a menu and in the window's list.
                auto* act = new QAction(Picture(colors[i]), QStringLiteral("Tool %1").arg(i), &window);
                act->setCheckable(i > 0);
                for (QToolBar* bar : bars[side]) {
                    bar->addAction(act);
                    KeptPaint::KeepPaints(*bar->widgetForAction(act));
                }
                if (route.Also == WindowList)
                    window.addAction(act);
                acts[side] << act;
            }
            if (route.Also == Menu) {
                menus[side] = new QMenu(&window);
                menus[side]->addActions(acts[side]);
                menus[side]->installEventFilter(&menuTold[side]);
            }
        }
        changes.Watch(bars[0][0]);
        if (route.Also == WatchedBar)
            changes.Watch(bars[0][1]);
        for (QToolBar* bar : bars[0]) {
            // The bar that is not watched is told by the toolkit as usual, so counting it would
            // prove nothing about the watched one.
            if (route.Also == PlainBar && bar != bars[0][0])
                continue;
            QList<QWidget*> shown = {bar};
            for (QAction* act : acts[0])
                shown << bar->widgetForAction(act);
            for (QWidget* w : shown) {
                told.push_back(std::make_unique<TToldCount>());
                // Installed after Watch. Qt asks the filter installed last first, so an event is
                // counted even if an earlier filter would then stop it.
                w->installEventFilter(told.back().get());
            }
        }
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const bool alone = route.Also == Nothing || route.Also == WatchedBar;
        for (const TStep& step : steps) {
            SCOPED_TRACE(step.What);
            QCoreApplication::processEvents();
            for (auto& t : told)
                t->Count = 0;
            menuTold[0].Count = menuTold[1].Count = 0;
            // Every step changes at least one action on each side. Setting a state an action
            // already has sends no event, and the check for a count above zero would then fail.
            for (QList<QAction*>& a : acts)
                step.Do(a);
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            int toldNow = 0;
            for (const auto& t : told)
                toldNow += t->Count;
            if (step.StateOnly && alone)
                EXPECT_EQ(toldNow, 0);
            else
                EXPECT_GT(toldNow, 0);
            // The menu must hear of changes as often as the one whose actions are on no watched
            // bar. On routes without a menu both counts stay 0.
            EXPECT_EQ(menuTold[0].Count, menuTold[1].Count);
            for (int b = 0; b < bars[0].size(); ++b) {
                EXPECT_EQ(bars[0][b]->sizeHint(), bars[1][b]->sizeHint()) << b;
                EXPECT_EQ(bars[0][b]->grab().toImage(), bars[1][b]->grab().toImage()) << b;
                for (int i = 0; i < 3; ++i) {
                    auto* x = qobject_cast<QToolButton*>(bars[0][b]->widgetForAction(acts[0][i]));
                    auto* y = qobject_cast<QToolButton*>(bars[1][b]->widgetForAction(acts[1][i]));
                    ASSERT_TRUE(x && y);
                    EXPECT_EQ(x->isEnabled(), y->isEnabled()) << b << i;
                    EXPECT_EQ(x->isChecked(), y->isChecked()) << b << i;
                    EXPECT_EQ(x->isVisibleTo(bars[0][b]), y->isVisibleTo(bars[1][b])) << b << i;
                    EXPECT_EQ(x->text(), y->text()) << b << i;
                }
            }
            if (route.Also == Menu) {
                // The menus are never popped up, so they are given the size of their current
                // contents before their pictures are taken.
                menus[0]->adjustSize();
                menus[1]->adjustSize();
                EXPECT_EQ(menus[0]->grab().toImage(), menus[1]->grab().toImage());
            }
        }
        // A click on a button does what the toolkit's own does: its action toggles, and the
        // other checked one stays checked.
        acts[0][2]->setChecked(true);
        acts[1][2]->setChecked(true);
        // The last step left all actions on, visible and unchecked, and action 2 was just checked
        // by hand. The click toggles 1 to checked, and since the actions are in no exclusive
        // group, 2 stays checked as well.
        for (int side = 0; side < 2; ++side)
            QTest::mouseClick(bars[side][0]->widgetForAction(acts[side][1]), Qt::LeftButton);
        QCoreApplication::processEvents();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(acts[0][i]->isChecked(), acts[1][i]->isChecked()) << i;
            // The watched button is held against the action of the other side, so it fails if the
            // button missed the click's change even though its own action took it.
            EXPECT_EQ(qobject_cast<QToolButton*>(bars[0][0]->widgetForAction(acts[0][i]))->isChecked(),
                      acts[1][i]->isChecked()) << i;
        }
        // The comparisons above would also pass if the click had done nothing on either side;
        // these two fix the actual outcome.
        EXPECT_TRUE(acts[0][1]->isChecked());
        EXPECT_TRUE(acts[0][2]->isChecked());
    }
}
