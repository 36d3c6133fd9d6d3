// The inspector's grid draws a cell it has not kept on a copy of a kept ground (face, edge
// and dotted line) and fits its texts by widths measured once: the rows of kind after kind,
// scrolled, with another current row, its button held, a value cut and other columns, are
// painted as the cells drawn in place one by one.
#include "inspector/TDlgProp.h"

#include "KivObj/TPropBase.h"
#include "KivObj/TPropGrid.h"
#include "inspector/TPropGridView.h"
#include "pages/TInspectorSeam.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The grid as its cells are drawn in place, one after another, on white, by a grid that
// shows the same rows and has measured nothing yet.
QImage InPlace(const TPropGrid& shown, const QSize& size, QImage::Format format)
{
    TPropGrid g;
    g.VisItems = shown.VisItems;  // not owned: the destructor only forgets them
    g.RowCount = shown.RowCount;
    g.Row = shown.Row;
    g.Col = shown.Col;
    g.TopRow = shown.TopRow;
    std::copy(std::begin(shown.ColWidths), std::end(shown.ColWidths), std::begin(g.ColWidths));
    g.FixedColor = shown.FixedColor;
    g.Font = shown.Font;
    g.BtnDown = shown.BtnDown;
    QImage img(size, format);
    img.fill(Qt::white);
    QPainter p(&img);
    const int step = g.DefaultRowHeight + g.GridLineWidth;
    for (int row = std::max(g.TopRow, 0); row < g.RowCount && (row - g.TopRow) * step < size.height(); ++row)
        for (int c = 0; c < TPropGrid::ColCount; ++c) {
            const QRect cr = g.CellRect(c, row);
            g.DrawCell(p, c, row, cr);
            p.fillRect(QRect(cr.right() + 1, cr.top(), g.GridLineWidth, step), QColor(0xC0, 0xC0, 0xC0));
            p.fillRect(QRect(cr.left(), cr.bottom() + 1, cr.width() + g.GridLineWidth, g.GridLineWidth),
                       QColor(0xC0, 0xC0, 0xC0));
        }
    return img;
}

QImage Painted(const TPropGrid& g, const QSize& size, QImage::Format format)
{
    QImage img(size, format);
    img.fill(qRgb(1, 2, 3));
    QPainter p(&img);
    g.Paint(p, size);
    return img;
}

class GridCellsRoute : public InspectorPageTest {
protected:
    void SetUp() override
    {
        InspectorPageTest::SetUp();
        Main().show();
        Page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
        int x = 0;
        for (TKivObjType t : Kinds) {
            TKivObj* o = Page->AddObj(t, x, 0);
            ASSERT_TRUE(o) << int(t);
            Objs.emplace_back(t, o);
            x += 40;
        }
    }

    // Chooses the object as a click does.
    void Choose(TKivObj* o)
    {
        Page->SelList = {o};
        Page->CurObj = o;
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
        QCoreApplication::processEvents();
    }

    // static text, animated picture, round meter, message, button, trend curve, lamp,
    // numeric display (2), numeric input (2)
    const std::vector<TKivObjType> Kinds = {1, 6, 9, 12, 13, 14, 18, 22, 23};
    std::vector<std::pair<TKivObjType, TKivObj*>> Objs;
};

// The first row of the kind, or -1.
int RowOf(const TPropGrid& g, int kind)
{
    for (size_t i = 0; i < g.VisItems.size(); ++i)
        if (g.VisItems[i]->PropType == kind)
            return int(i);
    return -1;
}

}

TEST_F(GridCellsRoute, KeptGroundsAndMeasuresPaintTheCellsDrawnInPlace)
{
    auto d = std::make_unique<TDlgProp>(&Main(), Page);
    d->setFloating(true);
    d->resize(300, 420);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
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
    std::vector<std::pair<TKivObjType, TKivObj*>> route = Objs;
    route.insert(route.end(), Objs.rbegin(), Objs.rend());
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const auto& [kind, obj] : route) {
            Choose(obj);
            ASSERT_GT(g.RowCount, 0) << int(kind);
            g.Font = d->View()->font();
            const QSize size(d->View()->GridWidth(), d->View()->height());
            for (const auto& [name, look] : looks) {
                look();
                // The first paint of a look draws its cells, the second copies them.
                for (int round = 0; round < 2; ++round)
                    ASSERT_TRUE(Painted(g, size, format) == InPlace(g, size, format))
                        << "kind " << int(kind) << ", " << name << ", round " << round << ", format " << int(format);
            }
        }
    }
}
