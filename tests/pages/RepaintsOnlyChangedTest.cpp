// What the shown main window paints again when a message box comes and goes over it and
// when a click chooses another object: only what changed its look, counted in paint events.
#include "support/EventCount.h"
#include "support/pages/PageFixture.h"

#include "KivObj/TPropGrid.h"
#include "appui/ShowMsg.h"
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"
#include "pages/TPageCanvas.h"
#include "pages/TPgListFrm.h"
#include "shell/TFrameTreeView.h"
#include "shell/TPageTreeWidget.h"
#include "shell/TStatusPanelBar.h"

#include <QApplication>
#include <QBackingStore>
#include <QDockWidget>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPaintEvent>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <algorithm>
#include <functional>
#include <map>

namespace {

// The parts painted of each widget watched, by name.
struct TPaints : QObject {
    std::map<QString, QRegion> Parts;
    std::map<QObject*, QString> Names;
    void Watch(QWidget* w, const QString& name)
    {
        Names[w] = name;
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Parts[Names[o]] += static_cast<QPaintEvent*>(e)->region();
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

class RepaintsOnlyChanged : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Frm = std::make_unique<TPgListFrm>(nullptr, &Main().PgListHost());
        PgListFrm = Frm.get();
        AddPage(PageBlocks::Clock(2, 2), QStringLiteral("P0"));
        AddPage(PageBlocks::Lamp(8, 8, 0x10) + PageBlocks::Lamp(40, 24, 0x11), QStringLiteral("P1"));
        AddPage(PageBlocks::Clock(4, 4), QStringLiteral("P2"));
        AddPage(PageBlocks::Num2(8, 8) + PageBlocks::Lamp(60, 30), QStringLiteral("P3"));
        Main().resize(1100, 700);
        Main().show();
        Main().MmTreeView->setChecked(true);
        Main().ShowPageTree();
        Main().MmObjInspector->setChecked(true);
        Main().ShowObjInspector();
        Frm->ShowPage(0);
        Frm->ShowPage(1);
        ASSERT_EQ(HmPage->PageNo, 1);
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Settle();
    }
    void TearDown() override
    {
        Frm.reset();
        PageTest::TearDown();
    }

    THmPage* Window(int pageNo)
    {
        for (THmPage* w : std::as_const(Main().PgFormList))
            if (w->PageNo == pageNo)
                return w;
        return nullptr;
    }
    void Click(const TKivObj& o)
    {
        QTest::mouseClick(HmPage->Canvas(), Qt::LeftButton, {}, QPoint(o.Left + o.Width / 2, o.Top + o.Height / 2));
        Settle();
    }
    // Message 379 in a real box, closed by the user's Enter; the activation given back as
    // the window manager does after a box.
    void BoxAndBack() { WithBox([] { ShowMsg(379); }); }
    // What ask does puts a real box up; whileUp runs while it is, before the user's Enter.
    void WithBox(const std::function<void()>& ask, const std::function<void()>& whileUp = {})
    {
        UiSeams::SetMsgBoxHook({});
        bool seen = false;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || seen)
                return;
            seen = true;
            if (whileUp)
                whileUp();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
        closer.start(10);
        ask();
        closer.stop();
        ASSERT_TRUE(seen);
        Main().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Settle();
    }

    std::unique_ptr<TPgListFrm> Frm;
};

}

// A box shown and closed by the user's Enter, over the window with the page tree, the
// inspector and two page windows: the window loses its activation and takes it back, and
// the page's focus goes and comes back. The tree's rows, the pages, the inspector and the
// tool windows' titles look the same either way and are not painted; nor are the frames of
// the page window that stays inactive and of the one that stays active.
TEST_F(RepaintsOnlyChanged, AMessageBoxComingAndGoingPaintsNoTreeRowPageFrameOrTitle)
{
    THmPage* active = HmPage;
    THmPage* other = Window(0);
    ASSERT_NE(other, nullptr);
    Click(*active->ObjList->front());
    ASSERT_EQ(active->SelList.size(), 1u);
    active->Canvas()->setFocus();
    Settle();
    ASSERT_TRUE(active->Canvas()->hasFocus());
    auto* inspector = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_NE(inspector, nullptr);
    ASSERT_TRUE(inspector->View()->isVisible());

    TPaints paints;
    paints.Watch(FrameTreeView->TreeViewPage->viewport(), QStringLiteral("tree rows"));
    paints.Watch(Main().PageTreeWindow(), QStringLiteral("page tree title"));
    paints.Watch(inspector, QStringLiteral("inspector title"));
    paints.Watch(inspector->View(), QStringLiteral("inspector rows"));
    paints.Watch(active->Canvas(), QStringLiteral("active page"));
    paints.Watch(other->Canvas(), QStringLiteral("other page"));
    paints.Watch(other, QStringLiteral("other page's frame"));
    paints.Watch(active, QStringLiteral("active page's frame"));

    BoxAndBack();
    EXPECT_TRUE(active->Canvas()->hasFocus());

    for (const auto& [name, part] : paints.Parts)
        EXPECT_TRUE(part.isEmpty()) << name.toStdString() << " painted at " << part.boundingRect().x() << ','
                                    << part.boundingRect().y() << ' ' << part.boundingRect().width() << 'x'
                                    << part.boundingRect().height();
}

namespace {

// What the main window shows in its backing store where the widget is, against the widget
// drawn afresh: no pixel left from before.
void ExpectShownAsDrawn(QWidget& w, const char* what)
{
    QWidget* window = w.window();
    QPaintDevice* device = window->backingStore() ? window->backingStore()->paintDevice() : nullptr;
    ASSERT_TRUE(device && device->devType() == QInternal::Image);
    const QRect place(w.mapTo(window, QPoint(0, 0)), w.size());
    const QImage shown = static_cast<QImage*>(device)->copy(place).convertToFormat(QImage::Format_RGB32);
    const QImage drawn = window->grab(place).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), drawn.size()) << what;
    QRect differs;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != drawn.pixel(x, y))
                differs |= QRect(x, y, 1, 1);
    EXPECT_TRUE(differs.isNull()) << what << ": pixels differ in " << differs.x() << ',' << differs.y() << ' '
                                  << differs.width() << 'x' << differs.height();
}

TPageTreeWidget& PageTree()
{
    return *dynamic_cast<TPageTreeWidget*>(FrameTreeView->TreeViewPage);
}

QRect TreeRow(int pageNo)
{
    TPageTreeWidget& tree = PageTree();
    const QRect cell = tree.visualItemRect(FrameTreeView->PagesRoot()->child(pageNo));
    return QRect(0, cell.y(), tree.viewport()->width(), cell.height());
}

}

// A page chosen in the tree with the pointer, after it passed over other rows: the tree
// paints the rows of the page left and of the page chosen, and no other row, border or title,
// though the page window made active takes the focus from the tree and gives it back.
TEST_F(RepaintsOnlyChanged, APageChosenInTheTreePaintsTheRowsOfThePagesLeftAndChosen)
{
    TPageTreeWidget& tree = PageTree();
    FrameTreeView->RefreshTree();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, TreeRow(0).center());
    Settle();
    ASSERT_EQ(HmPage->PageNo, 0);
    ASSERT_TRUE(tree.hasFocus());
    ASSERT_EQ(tree.selectedItems(), QList<QTreeWidgetItem*>{FrameTreeView->PagesRoot()->child(0)});
    TPaints paints;
    paints.Watch(tree.viewport(), QStringLiteral("rows"));
    paints.Watch(&tree, QStringLiteral("border"));
    paints.Watch(FrameTreeView, QStringLiteral("title"));
    for (const int over : {3, 1, 2}) {
        QTest::mouseMove(tree.viewport(), TreeRow(over).center());
        Settle();
    }
    const QRegion hovered = paints.Parts[QStringLiteral("rows")];
    // Fusion draws a row the same under the pointer.
    const bool fusion = tree.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0;
    EXPECT_TRUE(hovered.isEmpty() || (!fusion && tree.RowShows(QStyle::State_MouseOver)))
        << "a row painted under the pointer";
    ExpectShownAsDrawn(*FrameTreeView, "after the pointer's moves");

    paints.Parts.clear();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, TreeRow(2).center());
    Settle();
    ASSERT_EQ(HmPage->PageNo, 2);
    EXPECT_TRUE(tree.hasFocus());
    const QRegion rows = paints.Parts[QStringLiteral("rows")];
    const QRegion changed = QRegion(TreeRow(0)) + TreeRow(2);
    EXPECT_TRUE((rows - changed).isEmpty()) << "painted " << rows.boundingRect().y() << '+'
                                            << rows.boundingRect().height();
    EXPECT_TRUE((changed - rows).isEmpty()) << "not painted " << (changed - rows).boundingRect().y() << '+'
                                            << (changed - rows).boundingRect().height();
    EXPECT_TRUE(paints.Parts[QStringLiteral("border")].isEmpty());
    EXPECT_TRUE(paints.Parts[QStringLiteral("title")].isEmpty());
    ExpectShownAsDrawn(*FrameTreeView, "after the choice");
}

// A page opened for the first time: the page and its window's frame are each painted once,
// and the page shows what it is.
TEST_F(RepaintsOnlyChanged, APageOpenedForTheFirstTimeIsPaintedOnce)
{
    // Watches the whole application: the windows are made by the openings themselves.
    struct TCounts : QObject {
        std::map<QObject*, int> Paints;
        TCounts() { qApp->installEventFilter(this); }
        ~TCounts() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++Paints[o];
            return false;
        }
    } counts;
    for (const int pageNo : {2, 3}) {
        ASSERT_EQ(Window(pageNo), nullptr);
        Frm->ShowPage(pageNo);
        Settle();
        THmPage* page = Window(pageNo);
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(HmPage, page);
        EXPECT_EQ(counts.Paints[page->Canvas()], 1) << "page " << pageNo;
        EXPECT_EQ(counts.Paints[page], 1) << "the frame of page " << pageNo;
        EXPECT_EQ(page->Scroller()->maximumViewportSize(), page->Canvas()->size()) << "page " << pageNo << " not fitted";
        ExpectShownAsDrawn(*page->Canvas(), "a page opened for the first time");
    }
}

// Where the style draws a row the same under the pointer, the pointer passing over the rows
// (the chosen one too) leaves them drawn in one state: the chosen node's look, kept by the
// application's style, is then the same with the pointer on it or elsewhere.
TEST_F(RepaintsOnlyChanged, RowsUnderThePointerAreDrawnAsElsewhereWhereTheyLookTheSame)
{
    TPageTreeWidget& tree = PageTree();
    FrameTreeView->RefreshTree();
    // The states the style is asked to draw the nodes in.
    struct TStates : QProxyStyle {
        using QProxyStyle::QProxyStyle;
        void drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                         const QWidget* widget) const override
        {
            if (element == CE_ItemViewItem) {
                Over += (opt->state & State_MouseOver) ? 1 : 0;
                Drawn += 1;
            }
            QProxyStyle::drawControl(element, opt, p, widget);
        }
        mutable int Over = 0, Drawn = 0;
    } states(QStyleFactory::create(tree.style()->name()));
    tree.setStyle(&states);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, TreeRow(1).center());
    Settle();
    ASSERT_EQ(HmPage->PageNo, 1);
    const bool shows = tree.RowShows(QStyle::State_MouseOver);
    for (const int over : {1, 3, 1}) {
        states.Over = states.Drawn = 0;
        QTest::mouseMove(tree.viewport(), TreeRow(over).center());
        Settle();
        tree.viewport()->repaint();
        EXPECT_GT(states.Drawn, 0);
        EXPECT_TRUE(states.Over == 0 || shows) << "drawn under the pointer at row " << over;
        EXPECT_TRUE(states.Over > 0 || !shows) << "drawn without the pointer at row " << over;
        ExpectShownAsDrawn(*FrameTreeView, "the pointer over a row");
    }
    tree.setStyle(nullptr);
}

// The focus leaving the tree and coming back: at once, nothing is painted; for a while, the
// current node alone, which shows the focus (or nothing, where the style does not show it).
TEST_F(RepaintsOnlyChanged, TheFocusLeavingTheTreePaintsItsCurrentNodeAlone)
{
    TPageTreeWidget& tree = PageTree();
    FrameTreeView->RefreshTree();
    tree.setFocus();
    Settle();
    ASSERT_TRUE(tree.hasFocus());
    ASSERT_EQ(tree.currentItem(), FrameTreeView->PagesRoot()->child(1));
    TPaints paints;
    paints.Watch(tree.viewport(), QStringLiteral("rows"));
    paints.Watch(&tree, QStringLiteral("border"));
    paints.Watch(FrameTreeView, QStringLiteral("title"));

    HmPage->Canvas()->setFocus();
    tree.setFocus();
    Settle();
    EXPECT_TRUE(paints.Parts.empty()) << "painted on focus gone and back";

    const QRect current = tree.visualItemRect(FrameTreeView->PagesRoot()->child(1));
    const bool shows = tree.RowShows(QStyle::State_HasFocus);
    for (const bool back : {false, true}) {
        paints.Parts.clear();
        if (back)
            tree.setFocus();
        else
            HmPage->Canvas()->setFocus();
        Settle();
        EXPECT_EQ(tree.hasFocus(), back);
        const QRegion rows = paints.Parts[QStringLiteral("rows")];
        EXPECT_EQ(rows, shows ? QRegion(current) : QRegion()) << back;
        EXPECT_TRUE(paints.Parts[QStringLiteral("border")].isEmpty() || tree.BorderShowsFocus()) << back;
        EXPECT_TRUE(paints.Parts[QStringLiteral("title")].isEmpty() || tree.BorderShowsFocus()) << back;
        ExpectShownAsDrawn(*FrameTreeView, back ? "focus back" : "focus gone");
    }
}

// The keys in the tree, the focus leaves the window by each route and comes back: the current
// node keeps the focus it shows over a box, which gives the keys back to it, and is painted
// again only where the keys went elsewhere for a while or for good. A page at its object
// limit chosen in the tree puts its box up once the keys are back in the tree.
TEST_F(RepaintsOnlyChanged, TheTreesCurrentNodeIsPaintedOnlyWhereTheKeysWentElsewhere)
{
    TPageTreeWidget& tree = PageTree();
    QByteArray full;
    for (int i = 0; i < DevInfo->ObjNumber; ++i)
        full += PageBlocks::Lamp(quint16((i % 8) * 16), quint16((i / 8 % 4) * 16));
    AddPage(full, QStringLiteral("Full"));
    const int fullPage = int(Main().PgDataList.size()) - 1;
    FrameTreeView->RefreshTree();
    const bool shows = tree.RowShows(QStyle::State_HasFocus);
    QWidget other(nullptr, Qt::Window);
    other.resize(120, 80);
    // Where the window's keys are once a box is up, and the rows painted until then.
    TPaints paints;
    paints.Watch(tree.viewport(), QStringLiteral("rows"));
    paints.Watch(&tree, QStringLiteral("border"));
    QWidget* keysWhileUp = nullptr;
    QRegion rowsUntilUp;
    const auto keysSeen = [&] {
        Settle();
        keysWhileUp = Main().focusWidget();
        rowsUntilUp = paints.Parts[QStringLiteral("rows")];
    };

    struct TRoute {
        const char* Name;
        std::function<void()> Run;
        bool Box;          // a box comes and goes
        bool KeysBack;     // the keys end in the tree
        bool NodePainted;  // the current node is painted again, where the style shows the focus
        QRegion Chosen;    // the rows a page's choice may paint before its box
    };
    const TRoute routes[] = {
        {"a box", [&] { WithBox([] { ShowMsg(379); }, keysSeen); }, true, true, false, {}},
        {"a box whose answer puts the keys in the page",
         [&] {
             WithBox([] { ShowMsg(379); },
                     [&] {
                         keysSeen();
                         HmPage->Canvas()->setFocus();
                     });
         },
         true, false, true, {}},
        {"another window of ours made active and left",
         [&] {
             other.show();
             other.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
             Settle();
             other.hide();
             Main().activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
             Settle();
         },
         false, true, true, {}},
        {"a full page chosen in the tree",
         [&] {
             WithBox([&] { QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, TreeRow(fullPage).center()); },
                     keysSeen);
             ASSERT_EQ(HmPage->PageNo, fullPage);
         },
         true, true, false, QRegion(TreeRow(fullPage)) + TreeRow(1)},
        {"a box over the full page", [&] { WithBox([] { ShowMsg(379); }, keysSeen); }, true, true, false, {}},
    };
    for (const TRoute& route : routes) {
        SCOPED_TRACE(route.Name);
        tree.setFocus();
        Settle();
        ASSERT_TRUE(tree.hasFocus());
        keysWhileUp = nullptr;
        rowsUntilUp = QRegion();
        paints.Parts.clear();
        route.Run();
        QRegion rows = paints.Parts[QStringLiteral("rows")];
        if (route.Box) {
            EXPECT_EQ(keysWhileUp, &tree) << "the keys elsewhere while the box is up";
            EXPECT_TRUE((rowsUntilUp - route.Chosen).isEmpty())
                << "painted until the box was up at " << rowsUntilUp.boundingRect().y() << '+'
                << rowsUntilUp.boundingRect().height();
            rows -= rowsUntilUp;
        }
        EXPECT_EQ(tree.hasFocus(), route.KeysBack);
        const QRect current = tree.visualRect(tree.currentIndex());
        EXPECT_EQ(rows, route.NodePainted && shows ? QRegion(current) : QRegion())
            << "painted at " << rows.boundingRect().y() << '+' << rows.boundingRect().height();
        EXPECT_TRUE(paints.Parts[QStringLiteral("border")].isEmpty() || tree.BorderShowsFocus());
        ExpectShownAsDrawn(*FrameTreeView, route.Name);
    }
}

// While a box is up over the main window, a click on the window's page tree or page is
// refused; once it has gone, the same clicks act.
TEST_F(RepaintsOnlyChanged, ClicksOnTheWindowUnderABoxAreRefusedUntilItGoes)
{
    TPageTreeWidget& tree = PageTree();
    FrameTreeView->RefreshTree();
    ASSERT_EQ(HmPage->PageNo, 1);
    ASSERT_TRUE(HmPage->SelList.empty());
    const TKivObj& lamp = *HmPage->ObjList->front();
    const QPoint onLamp(lamp.Left + lamp.Width / 2, lamp.Top + lamp.Height / 2);
    // Clicks as the window system hands them to the window.
    const auto clicks = [&] {
        QWindow* window = Main().windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, {}, tree.viewport()->mapTo(&Main(), TreeRow(2).center()));
        Settle();
        QTest::mouseClick(window, Qt::LeftButton, {}, HmPage->Canvas()->mapTo(&Main(), onLamp));
        Settle();
    };
    WithBox([] { ShowMsg(379); }, clicks);
    EXPECT_EQ(HmPage->PageNo, 1) << "a page chosen under the box";
    EXPECT_TRUE(HmPage->SelList.empty()) << "an object chosen under the box";

    clicks();
    EXPECT_EQ(HmPage->PageNo, 2);
}

// A page at its object limit: the object tools and the menus that add objects or settings
// go off before its box, and stay off when the window comes back after it (the page is still
// full), so the menu bar is not painted again; choosing a page with room turns them on.
TEST_F(RepaintsOnlyChanged, ABoxOverAFullPageLeavesItsCommandsOffAndTheMenuBarUnpainted)
{
    QByteArray full;
    for (int i = 0; i < DevInfo->ObjNumber; ++i)
        full += PageBlocks::Lamp(quint16((i % 8) * 16), quint16((i / 8 % 4) * 16));
    AddPage(full, QStringLiteral("Full"));
    const int fullPage = int(Main().PgDataList.size()) - 1;
    Frm->ShowPage(fullPage);
    ASSERT_EQ(HmPage->PageNo, fullPage);
    ASSERT_EQ(HmPage->PasteForbidden, 1);
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Settle();
    const QList<QAction*> adding = {Main().MmEle, Main().MmPageSet, Main().MmGlobalSet, Main().TbStTxt};
    for (QAction* act : adding)
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();

    TPaints paints;
    paints.Watch(Main().menuWidget(), QStringLiteral("menu bar"));
    paints.Watch(HmPage, QStringLiteral("page's frame"));
    BoxAndBack();
    for (QAction* act : adding)
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString() << " after the box";
    for (const auto& [name, part] : paints.Parts)
        EXPECT_TRUE(part.isEmpty()) << name.toStdString() << " painted at " << part.boundingRect().x() << ','
                                    << part.boundingRect().y() << ' ' << part.boundingRect().width() << 'x'
                                    << part.boundingRect().height();

    Frm->ShowPage(1);
    ASSERT_EQ(HmPage->PageNo, 1);
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Settle();
    for (QAction* act : adding)
        EXPECT_TRUE(act->isEnabled()) << act->objectName().toStdString() << " on a page with room";
}

// A tool turned off and on again (a page reaching its object limit and leaving it) paints
// its own button (with the bar's room just before it), and no other, and lays no tool bar
// out again; a new picture of the tool still reaches its button.
TEST_F(RepaintsOnlyChanged, AToolTurnedOffPaintsItsButtonAloneAndLaysNoBarOut)
{
    QToolBar* bar = Main().ObjToolBar;
    QAction* tool = Main().TbStTxt;
    QWidget* button = bar->widgetForAction(tool);
    ASSERT_TRUE(bar->isVisible());
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(tool->isEnabled());
    ASSERT_TRUE(button->isEnabled());

    TEventCount layouts(QEvent::LayoutRequest);  // sent to the widgets watched
    TPaints paints;
    for (QToolBar* b : Main().findChildren<QToolBar*>()) {
        b->installEventFilter(&layouts);
        for (QAction* act : b->actions())
            if (QWidget* w = b->widgetForAction(act); w && w != button)
                paints.Watch(w, QStringLiteral("another button"));
    }
    paints.Watch(button, QStringLiteral("its button"));
    paints.Watch(bar, QStringLiteral("its bar"));
    const int room = bar->layout() ? std::max(bar->layout()->spacing(), 0) : 0;
    const QRect own = bar->orientation() == Qt::Horizontal ? button->geometry().adjusted(-room, 0, 0, 0)
                                                           : button->geometry().adjusted(0, -room, 0, 0);
    for (const bool on : {false, true}) {
        paints.Parts.clear();
        tool->setEnabled(on);
        Settle();
        EXPECT_EQ(button->isEnabled(), on);
        EXPECT_FALSE(paints.Parts[QStringLiteral("its button")].isEmpty()) << on;
        EXPECT_TRUE(paints.Parts[QStringLiteral("another button")].isEmpty()) << on;
        EXPECT_TRUE((paints.Parts[QStringLiteral("its bar")] - own).isEmpty()) << on;
    }
    EXPECT_EQ(layouts.Count, 0);

    QPixmap picture(16, 16);
    picture.fill(Qt::black);
    tool->setIcon(QIcon(picture));
    Settle();
    EXPECT_EQ(static_cast<QToolButton*>(button)->icon().cacheKey(), tool->icon().cacheKey());
}

// A click on another object of the same kind: the inspector paints again the rows whose
// text changed (its place), not the others.
TEST_F(RepaintsOnlyChanged, AClickPaintsTheInspectorRowsWhoseTextChanged)
{
    THmPage* page = HmPage;
    ASSERT_EQ(page->ObjList->size(), 2u);
    const TKivObj& first = *page->ObjList->front();
    const TKivObj& second = *page->ObjList->back();
    auto* inspector = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_NE(inspector, nullptr);
    TPropGridView* view = inspector->View();
    TPropGrid& grid = inspector->Grid();
    auto looks = [&] {
        std::vector<TPropGrid::TRowLook> all;
        for (int i = 0; i < grid.Places(view->height()); ++i)
            all.push_back(grid.RowLook(grid.TopRow + i));
        return all;
    };
    Click(first);
    ASSERT_EQ(page->CurObj, &first);
    ASSERT_TRUE(view->isVisible());
    const std::vector<TPropGrid::TRowLook> before = looks();

    TPaints paints;
    paints.Watch(view, QStringLiteral("rows"));
    Click(second);
    ASSERT_EQ(page->CurObj, &second);
    const std::vector<TPropGrid::TRowLook> after = looks();
    ASSERT_EQ(after.size(), before.size());

    const QRegion painted = paints.Parts[QStringLiteral("rows")];
    int changed = 0;
    for (size_t i = 0; i < after.size(); ++i) {
        const QRect row = grid.RowRect(int(i), view->GridWidth()) & view->rect();
        if (after[i] != before[i]) {
            ++changed;
            EXPECT_EQ(painted & row, QRegion(row)) << "row " << i << ' ' << after[i].Name.toStdString();
        } else {
            EXPECT_TRUE((painted & row).isEmpty()) << "row " << i << ' ' << after[i].Name.toStdString();
        }
    }
    EXPECT_GT(changed, 0);
    EXPECT_LT(changed, int(after.size()) / 2);
}

// The pointer moving over the page sets the position panel alone; an object's text that
// needs no more room than its panel has leaves the panels where they are, a longer one
// widens its panel and moves those after it.
TEST_F(RepaintsOnlyChanged, APointerMovePaintsThePositionPanelAlone)
{
    TStatusPanelBar& bar = *Main().VhmStaBar;
    TPageCanvas* canvas = HmPage->Canvas();
    QTest::mouseMove(canvas, QPoint(100, 60));
    Settle();
    TPaints paints;
    for (int i = 0; i < bar.PanelCount(); ++i)
        paints.Watch(bar.Panel(i), QString::number(i));
    for (const QPoint at : {QPoint(120, 60), QPoint(180, 90), QPoint(8, 8), QPoint(300, 200)}) {
        QTest::mouseMove(canvas, at);
        Settle();
    }
    EXPECT_FALSE(paints.Parts[QStringLiteral("0")].isEmpty());
    for (int i = 1; i < bar.PanelCount(); ++i)
        EXPECT_TRUE(paints.Parts[QString::number(i)].isEmpty()) << "panel " << i;

    const QString wide = QStringLiteral("Numeric display (400, 200) 120 x 40 and some more");
    bar.SetPanelText(1, wide);
    Settle();
    const int after = bar.Panel(2)->x();
    EXPECT_GE(bar.Panel(1)->width(), bar.Panel(1)->fontMetrics().horizontalAdvance(wide));
    paints.Parts.clear();
    bar.SetPanelText(1, QStringLiteral("Lamp (8, 8)"));
    Settle();
    EXPECT_EQ(bar.Panel(2)->x(), after);
    for (int i : {0, 2, 3, 4})
        EXPECT_TRUE(paints.Parts[QString::number(i)].isEmpty()) << "panel " << i;
    bar.SetPanelText(1, wide + wide);
    EXPECT_GE(bar.Panel(1)->width(), bar.Panel(1)->fontMetrics().horizontalAdvance(wide + wide));
    EXPECT_EQ(bar.Panel(2)->x(), bar.Panel(1)->x() + bar.Panel(1)->width());
}

// Clicks between two kinds of object, one with more rows than the inspector shows and one
// with fewer: the scroll bar shows and hides over the grid's right edge and the rows take
// the width it leaves them, and nothing around the grid is laid out or painted again (the
// inspector's tabs and its dock).
TEST_F(RepaintsOnlyChanged, AClickOnAnotherKindLaysOutAndPaintsNothingAroundTheGrid)
{
    Frm->ShowPage(3);
    THmPage* page = HmPage;
    ASSERT_EQ(page->PageNo, 3);
    auto* inspector = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_NE(inspector, nullptr);
    TPropGridView* view = inspector->View();
    TPropGrid& grid = inspector->Grid();
    QScrollBar* bar = view->Bar();
    const TKivObj* many = page->ObjList->front().get();
    const TKivObj* few = page->ObjList->back().get();
    Click(*many);
    const int manyRows = grid.RowCount;
    Click(*few);
    const int fewRows = grid.RowCount;
    if (manyRows < fewRows)
        std::swap(many, few);
    ASSERT_GE(std::abs(manyRows - fewRows), 2);
    // The grid as high as the rows between the two counts.
    const int step = grid.DefaultRowHeight + grid.GridLineWidth;
    const int rows = (std::max(manyRows, fewRows) + std::min(manyRows, fewRows)) / 2;
    for (int i = 0; i < 4 && view->height() / step != rows; ++i) {
        Main().resizeDocks({inspector}, {inspector->height() + (rows - view->height() / step) * step}, Qt::Vertical);
        Settle();
    }
    ASSERT_EQ(view->height() / step, rows) << manyRows << ' ' << fewRows;
    Click(*many);
    ASSERT_TRUE(bar->isVisible());
    Click(*few);
    ASSERT_FALSE(bar->isVisible());

    TEventCount layouts(QEvent::LayoutRequest);  // sent to the widgets watched
    auto* tabs = inspector->findChild<QTabWidget*>(QStringLiteral("PageCtlProp"));
    ASSERT_NE(tabs, nullptr);
    TPaints paints;
    for (QWidget* w : {static_cast<QWidget*>(inspector), static_cast<QWidget*>(tabs), view->parentWidget()}) {
        w->installEventFilter(&layouts);
        paints.Watch(w, w->objectName());
    }
    paints.Watch(view, QStringLiteral("rows"));
    for (const TKivObj* o : {many, few, many}) {
        paints.Parts.erase(QStringLiteral("rows"));
        Click(*o);
        ASSERT_EQ(page->CurObj, o);
        const bool shown = o == many;
        EXPECT_EQ(bar->isVisible(), shown);
        // The rows end before the bar; the bar's place is the grid's when it hides.
        const int width = view->width() - (shown ? bar->width() : 0);
        EXPECT_EQ(view->GridWidth(), width);
        if (shown) {
            EXPECT_EQ(bar->geometry(), QRect(width, 0, bar->width(), view->height()));
        }
        EXPECT_LE(grid.ColWidths[0] + grid.ColWidths[1] + 2 * grid.GridLineWidth, width);
        EXPECT_FALSE(paints.Parts[QStringLiteral("rows")].isEmpty());
    }
    for (QWidget* w : {static_cast<QWidget*>(inspector), static_cast<QWidget*>(tabs), view->parentWidget()}) {
        w->removeEventFilter(&layouts);
        EXPECT_TRUE(paints.Parts[w->objectName()].isEmpty()) << w->objectName().toStdString();
    }
    EXPECT_EQ(layouts.Count, 0);
}

// A status panel draws its texts as a label draws them, pixel for pixel: a text as the
// pointer and the objects give it, one with "&", one cut at the panel's end, and a text
// shown before again.
TEST_F(RepaintsOnlyChanged, StatusPanelsDrawTheirTextsAsALabelDoes)
{
    QLabel* panel = Main().VhmStaBar->Panel(1);
    ASSERT_NE(panel, nullptr);
    QLabel label;
    label.setFrameShape(panel->frameShape());
    label.setFrameShadow(panel->frameShadow());
    label.setFont(panel->font());
    label.setPalette(panel->palette());
    const QString lamp = QStringLiteral("Lamp (8, 8) [W=16, H=16]");
    for (const QString& text : {lamp, QStringLiteral("B&utton[Set ON] (72, 24) [W=40, H=16]"),
                                QStringLiteral("X: 92 , Y: 118"), QStringLiteral("Numeric display (400, 200) cut"), lamp}) {
        Main().VhmStaBar->SetPanelText(1, text);
        if (text.endsWith(QStringLiteral("cut")))
            panel->resize(panel->fontMetrics().horizontalAdvance(text) / 2, panel->height());
        label.setText(text);
        label.resize(panel->size());
        EXPECT_EQ(panel->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  label.grab().toImage().convertToFormat(QImage::Format_RGB32))
            << text.toStdString();
    }
}

// The inspector's scroll bar draws as a scroll bar draws itself, pixel for pixel, at each
// place of its handle and again at a place it showed before.
TEST_F(RepaintsOnlyChanged, TheInspectorsScrollBarDrawsAsAScrollBarDoes)
{
    Frm->ShowPage(3);
    auto* inspector = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_NE(inspector, nullptr);
    QScrollBar* bar = inspector->View()->Bar();
    // The inspector lower than the rows of either object: the bar shows.
    Main().resizeDocks({inspector}, {120}, Qt::Vertical);
    Settle();
    Click(*HmPage->ObjList->front());
    ASSERT_TRUE(bar->isVisible());
    QScrollBar plain(Qt::Vertical, inspector->View());
    plain.setGeometry(bar->geometry());
    plain.setRange(bar->minimum(), bar->maximum());
    plain.setPageStep(bar->pageStep());
    plain.show();
    for (int value : {0, bar->maximum() / 2, bar->maximum(), 0}) {
        bar->setValue(value);
        plain.setValue(value);
        Settle();
        EXPECT_EQ(bar->grab().toImage().convertToFormat(QImage::Format_RGB32),
                  plain.grab().toImage().convertToFormat(QImage::Format_RGB32))
            << value;
    }
}

// Another page window activated: the window of the page left paints nothing of its page,
// whose pixels are those its thumbnail shows (the area raises the window it deactivates and
// then the one it activates, which leaves the stacking as it was); with an object selected it
// paints that object's place again, without its marks.
TEST_F(RepaintsOnlyChanged, ThePageLeftPaintsOnlyWhereItShowedMore)
{
    auto activate = [&](THmPage* next) {
        THmPage* watched = HmPage;
        TPaints paints;
        paints.Watch(watched->Canvas(), QStringLiteral("page left"));
        Main().MdiArea->setActiveSubWindow(next);
        Settle();
        EXPECT_EQ(HmPage, next);
        EXPECT_FALSE(watched->ObjList);
        return paints.Parts[QStringLiteral("page left")];
    };
    const QRegion plain = activate(Window(0));
    EXPECT_TRUE(plain.isEmpty()) << "painted at " << plain.boundingRect().x() << ',' << plain.boundingRect().y()
                                 << ' ' << plain.boundingRect().width() << 'x' << plain.boundingRect().height();

    THmPage* lamps = Window(1);
    Main().MdiArea->setActiveSubWindow(lamps);
    Settle();
    ASSERT_EQ(HmPage, lamps);
    const TKivObj& lamp = *HmPage->ObjList->back();
    Click(lamp);
    ASSERT_EQ(HmPage->SelList.size(), 1u);
    const QRect place(lamp.Left, lamp.Top, lamp.Width + 1, lamp.Height + 1);  // with the outline's far edges
    const QRegion selected = activate(Window(0));
    EXPECT_FALSE(selected.isEmpty());
    EXPECT_TRUE((selected - QRegion(place)).isEmpty())
        << "painted at " << selected.boundingRect().x() << ',' << selected.boundingRect().y() << ' '
        << selected.boundingRect().width() << 'x' << selected.boundingRect().height();
}
