// What the shown main window paints again when a message box comes and goes over it and
// when a click chooses another object: only what changed its look, counted in paint events.
#include "support/pages/PageFixture.h"

#include "KivObj/TPropGrid.h"
#include "appui/ShowMsg.h"
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"
#include "pages/TPageCanvas.h"
#include "pages/TPgListFrm.h"
#include "shell/TFrameTreeView.h"
#include "shell/TStatusPanelBar.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMessageBox>
#include <QPaintEvent>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest/QTest>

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

    std::unique_ptr<TPgListFrm> Frm;
};

}

// A box shown and closed by the user's Enter, over the window with the page tree, the
// inspector and two page windows: the window loses its activation and takes it back, and
// the page's focus goes and comes back. The tree's rows, the pages, the inspector and the
// tool windows' titles look the same either way and are not painted; nor is the frame of the
// page window that stays inactive.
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

    UiSeams::SetMsgBoxHook({});
    bool seen = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen = true;
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    });
    closer.start(10);
    ShowMsg(379);
    closer.stop();
    ASSERT_TRUE(seen);
    // Given back as the window manager does after a box.
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
    Settle();
    EXPECT_TRUE(active->Canvas()->hasFocus());

    for (const auto& [name, part] : paints.Parts)
        EXPECT_TRUE(part.isEmpty()) << name.toStdString() << " painted at " << part.boundingRect().x() << ','
                                    << part.boundingRect().y() << ' ' << part.boundingRect().width() << 'x'
                                    << part.boundingRect().height();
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
        const QRect row = grid.RowRect(int(i), view->width()) & view->rect();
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
