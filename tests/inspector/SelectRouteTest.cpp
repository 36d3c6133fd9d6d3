// The inspector put up for one object after another fits its columns to the rows' names
// measured anew: the names' widths are kept from one selection to the next, and a kind
// chosen after another of other rows (and scroll bar) must not take the other's.
#include "inspector/TDlgProp.h"

#include "KivObj/TPropBase.h"
#include "inspector/TPropGridView.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageHost.h"
#include "shell/TVhm.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QImage>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

namespace {

struct TShown {
    bool Visible = false;
    int Col0 = 0, Col1 = 0, Rows = 0;
    bool Bar = false;
    QStringList Cells;  // name and text of every shown row
    QImage Pixels;

    bool operator==(const TShown&) const = default;
};

class SelectRoute : public InspectorPageTest {
protected:
    void SetUp() override
    {
        InspectorPageTest::SetUp();
        Main().show();
        Page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
        int x = 0;
        for (TKivObjType t : {1, 9, 12, 13, 14, 22, 23}) {
            Objs[t] = Page->AddObj(t, x, 0);
            ASSERT_TRUE(Objs[t]);
            x += 40;
        }
    }

    std::unique_ptr<TDlgProp> Inspector()
    {
        auto d = std::make_unique<TDlgProp>(&Main(), Page);
        d->setFloating(true);
        d->resize(300, 420);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        return d;
    }

    // Chooses the object as a click does and tells what the inspector shows then.
    TShown Choose(TDlgProp& d, TKivObjType t)
    {
        Page->SelList = {Objs.at(t)};
        Page->CurObj = Objs.at(t);
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, Objs.at(t));
        return Shown(d);
    }

    TShown Shown(TDlgProp& d)
    {
        QCoreApplication::processEvents();
        TShown s;
        TPropGrid& g = d.Grid();
        s.Visible = d.View()->isVisible();
        s.Col0 = g.ColWidths[0];
        s.Col1 = g.ColWidths[1];
        s.Rows = g.RowCount;
        const auto* bar = d.findChild<QScrollBar*>();
        s.Bar = bar && bar->isVisible();
        for (const TPropBase* item : g.VisItems)
            s.Cells << item->WideName << item->GetText();
        s.Pixels = d.View()->grab().toImage();
        return s;
    }

    std::map<TKivObjType, TKivObj*> Objs;
};

}

TEST_F(SelectRoute, EachChoiceShowsTheColumnsItsRowsMeasuredAnewGive)
{
    // Pairs of kinds with other rows and other scroll bars, back and forth, and a kind after
    // itself; each route in a new inspector, as the columns follow the last ones.
    const std::vector<std::vector<TKivObjType>> routes = {
        {23, 1, 23, 1}, {9, 12, 9, 12}, {13, 14, 22}, {1, 1}, {22, 23, 9, 1, 13},
    };
    for (const auto& route : routes) {
        auto d = Inspector();
        QString trail;
        for (TKivObjType t : route) {
            trail += QStringLiteral(" %1").arg(int(t));
            const TShown s = Choose(*d, t);
            ASSERT_TRUE(s.Visible) << qPrintable(trail);
            // Fitted again outside a selection, every name measured anew: nothing moves.
            d->FormResize();
            const TShown want = Shown(*d);
            EXPECT_EQ(s.Cells, want.Cells) << qPrintable(trail);
            EXPECT_EQ(s.Col0, want.Col0) << qPrintable(trail);
            EXPECT_EQ(s.Col1, want.Col1) << qPrintable(trail);
            EXPECT_EQ(s.Rows, want.Rows) << qPrintable(trail);
            EXPECT_EQ(s.Bar, want.Bar) << qPrintable(trail);
            EXPECT_TRUE(s.Pixels == want.Pixels) << qPrintable(trail);
        }
    }
}

TEST_F(SelectRoute, PageCountStopsAtTheFirstPageWithoutABlock)
{
    TPageHost& host = *Page->Host();
    auto& list = Main().PgDataList;
    const size_t had = list.size();
    const auto restore = qScopeGuard([&] { list.resize(had); });
    // Counted over the list, as the page host counts asking page after page.
    const int asked = host.TPageHost::PageCount();
    EXPECT_EQ(host.PageCount(), asked);
    EXPECT_EQ(asked, int(had));
    list.push_back(nullptr);
    list.push_back(std::make_unique<PgDataStr>());
    EXPECT_EQ(host.PageCount(), host.TPageHost::PageCount());
    EXPECT_EQ(host.PageCount(), int(had));
}
