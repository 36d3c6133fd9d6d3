// The inspector put up for one object after another fits its columns to the rows' names
// measured anew: the names' widths are kept from one selection to the next, and a kind
// chosen after another of other rows (and scroll bar) must not take the other's. The grid
// draws a cell it has not kept on a copy of a kept ground and fits its texts by widths
// measured once: the rows of kind after kind paint as a grid that measured nothing draws them.
#include "inspector/TDlgProp.h"

#include "KivObj/TPropBase.h"
#include "KivObj/TPropGrid.h"
#include "inspector/TPropGridView.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageHost.h"
#include "shell/TVhm.h"
#include "support/KivObj/GridInPlace.h"
#include "support/ShownPixels.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <utility>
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
        for (TKivObjType t : {1, 6, 9, 12, 13, 14, 18, 22, 23}) {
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

// The grid's cells drawn in place by a grid that shows the same rows and has measured nothing.
QImage Unmeasured(const TPropGrid& shown, const QSize& size, QImage::Format format)
{
    TPropGrid g;
    g.VisItems = shown.VisItems;  // not owned: the grid only forgets them
    g.RowCount = shown.RowCount;
    g.Row = shown.Row;
    g.Col = shown.Col;
    g.TopRow = shown.TopRow;
    std::copy(std::begin(shown.ColWidths), std::end(shown.ColWidths), std::begin(g.ColWidths));
    g.FixedColor = shown.FixedColor;
    g.Font = shown.Font;
    g.BtnDown = shown.BtnDown;
    return GridInPlace(g, size, format);
}

QImage Painted(const TPropGrid& g, const QSize& size, QImage::Format format)
{
    QImage img(size, format);
    img.fill(qRgb(1, 2, 3));
    QPainter p(&img);
    g.Paint(p, size);
    return img;
}

// The first row of the kind, or -1.
int RowOf(const TPropGrid& g, int kind)
{
    for (size_t i = 0; i < g.VisItems.size(); ++i)
        if (g.VisItems[i]->PropType == kind)
            return int(i);
    return -1;
}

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

TEST_F(SelectRoute, KeptGroundsAndMeasuresPaintTheCellsDrawnInPlace)
{
    auto d = Inspector();
    TPropGrid& g = d->Grid();
    // Each look in turn on the rows of the kind just chosen; the kept cells, grounds and
    // measures go on from kind to kind.
    const std::vector<std::pair<const char*, std::function<void()>>> looks = {
        {"as chosen", [] {}},
        {"a number row current, its up button held",
         [&] {
             g.Row = std::max(RowOf(g, TPropBase::pkVal), 0);
             g.BtnDown = true;
         }},
        {"a list row current", [&] { g.BtnDown = false; g.Row = std::max(RowOf(g, TPropBase::pkComboTxt), 0); }},
        {"the last row current, scrolled", [&] { g.Row = g.RowCount - 1; g.TopRow = std::min(3, g.RowCount - 1); }},
        {"a value typed too long for its cell",
         [&] {
             g.TopRow = 0;
             const int row = RowOf(g, TPropBase::pkText);
             if (row >= 0)
                 g.VisItems[size_t(row)]->SetText(QStringLiteral("A value typed much too long for its cell"));
         }},
        {"narrow names, wide values", [&] { g.ColWidths[0] = 61; g.ColWidths[1] = 170; }},
        {"the text row current", [&] { g.Row = std::max(RowOf(g, TPropBase::pkText), 0); }},
        {"a larger font", [&] { g.Font.setPointSize(g.Font.pointSize() + 3); }},
    };
    std::vector<TKivObjType> route;
    for (const auto& [kind, obj] : Objs)
        route.push_back(kind);
    route.insert(route.end(), route.rbegin(), route.rend());
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (TKivObjType kind : route) {
            ASSERT_TRUE(Choose(*d, kind).Visible) << int(kind);
            g.Font = d->View()->font();
            const QSize size(d->View()->GridWidth(), d->View()->height());
            for (const auto& [name, look] : looks) {
                look();
                // The first paint of a look draws its cells, the second copies them.
                for (int round = 0; round < 2; ++round)
                    ASSERT_TRUE(Painted(g, size, format) == Unmeasured(g, size, format))
                        << "kind " << int(kind) << ", " << name << ", round " << round << ", format " << int(format);
            }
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

// An object put up compares the grid's rows where the choice ends: the rows that changed are
// asked to paint by then, with no call posted to the grid to compare them later (each one a
// wake-up and a dispatch of its own per click). The shown pixels stay those of a fresh paint.
TEST_F(SelectRoute, AChoiceAsksItsRowsToPaintWithNoCallPosted)
{
    auto d = Inspector();
    struct TCalls : QObject {
        int Seen = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Seen += e->type() == QEvent::MetaCall;
            return false;
        }
    } calls;
    d->View()->installEventFilter(&calls);
    for (TKivObjType t : {23, 1, 9, 12, 9, 13, 14, 22, 1}) {
        Page->SelList = {Objs.at(t)};
        Page->CurObj = Objs.at(t);
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, Objs.at(t));
        ShownPixels::Flush();
        EXPECT_EQ(calls.Seen, 0) << int(t);
        EXPECT_TRUE(ShownPixels::Of(*d->View()) == d->View()->grab().toImage().convertToFormat(QImage::Format_RGB32))
            << int(t);
    }
    d->View()->removeEventFilter(&calls);
}
