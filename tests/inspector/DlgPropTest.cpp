// The Object Inspector on a page of a main window, driven offscreen.
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"

#include "KivObj/TPropVal.h"
#include "KivObj/TKivBtnBase.h"
#include "KivObj/TKivValBase.h"
#include "KivObj/TStTxt.h"
#include "KivObj/TPropBase.h"
#include "pages/TInspectorSeam.h"
#include "pages/TPageCanvas.h"
#include "support/inspector/FileQueries.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolTip>
#include <QScrollBar>
#include <QHelpEvent>
#include <QFontMetrics>
#include <algorithm>
#include <vector>

namespace {

class DlgPropTest : public InspectorPageTest {
protected:
    // Clicks the value cell of visible row r, away from its button.
    void ClickValue(TDlgProp& d, int r)
    {
        const QRect cell = d.Grid().CellRect(1, r);
        d.GridMouseDown(Qt::LeftButton, cell.topLeft() + QPoint(4, 4));
        d.GridMouseUp(cell.topLeft() + QPoint(4, 4));
    }

    void Save(TDlgProp& d, const QString& name)
    {
        const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/inspector");
        QDir().mkpath(dir);
        d.grab().save(QDir(dir).filePath(name));
    }

};

}

TEST_F(DlgPropTest, TypedXMovesTheObjectMarksTheProjectAndReachesThePageBlock)
{
    TKivObj* o = Select(1, 40, 20);
    TDlgProp d(&Main(), Page);
    d.resize(346, 400);
    d.show();
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    ASSERT_EQ(d.ShownObj, o);
    ASSERT_EQ(d.Grid().Items.size(), 11u);
    EXPECT_FALSE(d.View()->isHidden());
    Main().Modified = false;

    ClickValue(d, 1);  // X
    ASSERT_FALSE(d.EdtTxt()->isHidden());
    const int step = o->DotWidth * int(o->ObjSize);
    EXPECT_EQ(d.EdtTxt()->text(), QString::number(o->Left / step));
    d.EdtTxt()->setText(QStringLiteral("12"));
    QTest::keyClick(d.EdtTxt(), Qt::Key_Return);
    EXPECT_EQ(o->Left, 12 * step);
    EXPECT_TRUE(Main().Modified);
    EXPECT_TRUE(d.EdtTxt()->isHidden());
    EXPECT_EQ(static_cast<TPropVal&>(*d.Grid().Items[1]).GetValue(), 12);
    Save(d, QStringLiteral("StaticText.png"));

    // 999 into the width row stops at the page's edge; "12abc" leaves the edit box open
    // with the row's text.
    ClickValue(d, 3);
    d.EdtTxt()->setText(QStringLiteral("999"));
    d.EdtTxtEnter();
    const int maxW = static_cast<TPropVal&>(*d.Grid().Items[3]).GetMax();
    EXPECT_EQ(static_cast<TPropVal&>(*d.Grid().Items[3]).GetValue(), maxW);
    EXPECT_EQ(o->OWidth, maxW * step);
    ClickValue(d, 2);
    const QString y = d.EdtTxt()->text();
    d.EdtTxt()->setText(QStringLiteral("12abc"));
    d.EdtTxtEnter();
    EXPECT_FALSE(d.EdtTxt()->isHidden());
    EXPECT_EQ(d.EdtTxt()->text(), y);

    // Leaving the page stores the moved object in its block.
    THmPage* other = OpenPage(AddPage({}));
    other->FormActivate(other);
    auto host = Host(Block(PageNo));
    ASSERT_EQ(host->ObjCount(), 1);
    const TKivObj& stored = *host->ObjList->front();
    EXPECT_EQ(stored.Left / (stored.DotWidth * int(stored.ObjSize)), 12);
}

TEST_F(DlgPropTest, ChoicesApplyAtOnceAndTextLinesGrowOnlyWhenTyped)
{
    auto* t = static_cast<TStTxt*>(Select(1, 40, 20));
    const qsizetype lines = t->Lines.size();
    TDlgProp d(&Main(), Page);
    d.resize(346, 400);
    d.show();
    d.FormShow(Page);
    EXPECT_EQ(t->Lines.size(), lines);  // showing adds no line

    // The frame row: open its list from the button and take "Double line".
    const QRect cell = d.Grid().CellRect(1, 5);
    d.GridMouseDown(Qt::LeftButton, QPoint(cell.right() - 4, cell.top() + 4));
    ASSERT_FALSE(d.ChoiceList()->isHidden());
    EXPECT_EQ(d.ChoiceList()->count(), 6);
    d.ChoiceTaken(2);
    EXPECT_EQ(t->ObjFrame, 2);
    EXPECT_TRUE(d.ChoiceList()->isHidden());
    EXPECT_FALSE(d.FormatChanged);
}

TEST_F(DlgPropTest, NothingShownForTwoObjectsShapesOrTheUserMenuEditor)
{
    TKivObj* b = Page->AddObj(1, 60, 30);
    TKivObj* a = Select(1, 10, 10);
    TDlgProp d(&Main(), Page);
    d.FormShow(Page);
    EXPECT_EQ(d.ShownObj, a);
    Page->SelList = {a, b};
    d.FormShow(Page);
    EXPECT_EQ(d.ShownObj, nullptr);
    EXPECT_TRUE(d.Grid().Items.empty());
    Page->SelList = {a};
    Main().EditMode = 2;
    d.FormShow(Page);
    EXPECT_EQ(d.ShownObj, nullptr);
    Main().EditMode = 3;
    d.FormShow(Page);
    EXPECT_EQ(d.ShownObj, a);
    // Types without their own rows show the five position rows.
    TKivObj* meter = Select(10, 80, 10);
    d.FormShow(Page);
    EXPECT_EQ(d.ShownObj, meter);
    EXPECT_EQ(d.Grid().Items.size(), 5u);
    TKivObj* lamp = Select(3, 80, 40);
    d.FormShow(Page);
    EXPECT_EQ(d.ShownObj, lamp);
    EXPECT_EQ(d.Grid().Items.size(), 12u);
    Save(d, QStringLiteral("Lamp.png"));
}

// The main window's menu item makes the inspector, docked at the right, showing the page's
// selection; turning it off again removes it.
TEST_F(DlgPropTest, TheMenuItemMakesTheDockedInspector)
{
    TKivObj* o = Select(19, 20, 10);
    Main().MmObjInspectorClick(nullptr);
    auto* d = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_TRUE(d);
    EXPECT_EQ(Main().dockWidgetArea(d), Qt::RightDockWidgetArea);
    EXPECT_EQ(d->ShownObj, o);
    EXPECT_EQ(d->Grid().Items.size(), 7u);
    Main().MmObjInspectorClick(nullptr);
    EXPECT_FALSE(Main().ObjInspectorWindow());

    // Its own close button turns the menu item off as well.
    Main().MmObjInspectorClick(nullptr);
    QPointer<QDockWidget> again = Main().ObjInspectorWindow();
    ASSERT_TRUE(again);
    ASSERT_TRUE(Main().MmObjInspector->isChecked());
    again->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Main().MmObjInspector->isChecked());
    EXPECT_FALSE(again);
    EXPECT_FALSE(Main().ObjInspectorWindow());
}

// The docked inspector on a button: its 47 rows, the kind taken from the list showing the
// multi-state rows; on a numeric display a value type taken from its list resets the digits
// to the type's (the value type row's label is message 452).
TEST_F(DlgPropTest, DockedButtonRowsFollowTheKindAndAValueTypeChoiceResetsDigits)
{
    auto* b = static_cast<TKivBtnBase*>(Select(13, 20, 10));
    b->BtnKind = 0;
    Main().resize(1000, 760);
    Main().MmObjInspectorClick(nullptr);
    auto* d = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Grid().Items.size(), 47u);
    auto visibleRow = [d](size_t item) {
        const auto& vis = d->Grid().VisItems;
        const auto it = std::find(vis.begin(), vis.end(), d->Grid().Items[item].get());
        return it == vis.end() ? -1 : int(it - vis.begin());
    };
    auto choose = [&](size_t item, int index) {
        const int r = visibleRow(item);
        ASSERT_GE(r, 0) << item;
        const QRect cell = d->Grid().CellRect(1, r);
        d->GridMouseDown(Qt::LeftButton, QPoint(cell.right() - 4, cell.top() + 4));
        ASSERT_FALSE(d->ChoiceList()->isHidden()) << item;
        d->ChoiceTaken(index);
    };
    EXPECT_EQ(visibleRow(27), -1);  // the multi-state device kind
    Main().Modified = false;
    choose(5, 6);
    EXPECT_EQ(b->BtnKind, 6);
    EXPECT_TRUE(Main().Modified);
    EXPECT_GE(visibleRow(27), 0);
    EXPECT_GE(visibleRow(28), 0);
    // Switching the function key on books the first free key in the page's table.
    Page->PgBtnKeyUsed.fill(0);
    Page->PgBtnKeyUsed[0] = 1;
    choose(22, 1);
    EXPECT_EQ(b->FunKey, 1);
    EXPECT_EQ(Page->PgBtnKeyUsed[1], 1);
    EXPECT_GE(visibleRow(23), 0);
    Save(*d, QStringLiteral("Button.png"));

    auto* v = static_cast<TKivValBase*>(Select(22, 60, 30));
    v->ValType = 0;
    v->ValLen = 0;
    v->IntNum = 3;
    d->FormShow(Page);
    ASSERT_EQ(d->ShownObj, v);
    ASSERT_EQ(d->Grid().Items.size(), 17u);
    choose(13, 6);  // float
    EXPECT_EQ(v->ValType, 7);
    EXPECT_EQ(v->ValLen, 1);
    EXPECT_EQ(v->IntNum, 10);
    EXPECT_FALSE(d->FormatChanged);
    EXPECT_EQ(visibleRow(14), -1);
}

// The language file is applied when the window is made and after the language changed, not
// at every show: showing one object after another reads no message table again, and a
// changed language brings its own texts and rows.
TEST_F(DlgPropTest, TheLanguageIsAppliedWhenItChangesNotAtEveryShow)
{
    TKivObj* o = Select(1, 40, 20);
    const int lang = Main().LangIndex;
    TDlgProp d(&Main(), Page);
    d.FormShow(Page);
    ASSERT_EQ(d.ShownObj, o);
    auto rowNames = [&d] {
        QStringList names;
        for (const auto& item : d.Grid().Items)
            names << item->WideName;
        return names;
    };
    const QStringList names = rowNames();
    Main().MsgList.Set(590, QStringLiteral("kept"));
    for (int i = 0; i < 3; ++i)
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    EXPECT_EQ(Main().MsgList.Text(590), QStringLiteral("kept"));
    EXPECT_EQ(rowNames(), names);

    Main().LangIndex = lang == 0 ? 2 : 0;
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    EXPECT_NE(Main().MsgList.Text(590), QStringLiteral("kept"));
    EXPECT_NE(rowNames(), names);
    EXPECT_EQ(d.ShownObj, o);

    Main().LangIndex = lang;
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    EXPECT_EQ(rowNames(), names);
}

// Shown one object after another, the grid stays up and paints each object from texts laid
// out at an earlier paint exactly as a fresh inspector paints it; a new font lays them out again.
TEST_F(DlgPropTest, UserWindowsGridPaintsKeptTextsAsAFreshOne)
{
    TKivObj* lamp = Select(3, 80, 40);
    TKivObj* text = Select(1, 10, 10);
    auto show = [this](TDlgProp& d, TKivObj* o) {
        Page->SelList = {o};
        Page->CurObj = o;
        d.FormShow(Page);
        for (int i = 0; i < 8; ++i)
            QCoreApplication::sendPostedEvents();
        // Rendered into an image, as into the window's: the rows kept are put back there. A
        // first rendering sends the sizes the window has not sent yet.
        QImage shot(1, 1, QImage::Format_ARGB32_Premultiplied);
        d.View()->render(&shot);
        shot = QImage(d.View()->size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::transparent);
        d.View()->render(&shot);
        return shot;
    };
    auto fresh = [&](TKivObj* o, const QFont* font) {
        TDlgProp d(&Main(), Page);
        d.resize(346, 400);
        if (font)
            d.View()->setFont(*font);
        d.show();
        return show(d, o);
    };
    TDlgProp d(&Main(), Page);
    d.resize(346, 400);
    d.show();
    show(d, text);
    show(d, lamp);
    EXPECT_FALSE(d.View()->isHidden());
    EXPECT_EQ(show(d, text), fresh(text, nullptr));
    EXPECT_EQ(show(d, lamp), fresh(lamp, nullptr));
    QFont big = d.View()->font();
    big.setPointSize(big.pointSize() + 3);
    d.View()->setFont(big);
    EXPECT_EQ(show(d, lamp), fresh(lamp, &big));
    EXPECT_NE(show(d, lamp), fresh(lamp, nullptr));
    // The same object again asks no new layout of the inspector or the window around it.
    struct TLayouts : QObject {
        int Seen = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Seen += e->type() == QEvent::LayoutRequest;
            return false;
        }
    } layouts;
    d.installEventFilter(&layouts);
    d.View()->parentWidget()->installEventFilter(&layouts);
    show(d, lamp);
    EXPECT_EQ(layouts.Seen, 0);
    Page->SelList = {lamp, text};
    d.FormShow(Page);
    EXPECT_TRUE(d.View()->isHidden());
    d.removeEventFilter(&layouts);
    d.View()->parentWidget()->removeEventFilter(&layouts);
}

// Docked in the shown main window at a width the user gave it, the inspector keeps that width
// whatever object follows which, and so does the page area beside it: nothing around the grid
// is laid out again, and only the grid paints. Its columns fit the width; a text too long for
// its cell ends in an ellipsis and shows whole on hover.
TEST_F(DlgPropTest, UserWindowsInspectorKeepsWidthForEveryKind)
{
    // One object of every kind that has rows, and a text whose line is longer than any cell.
    std::vector<TKivObj*> objs;
    for (int type = 1; type <= 24; ++type) {
        if (type == 17)
            continue;  // a shape shows no rows
        if (TKivObj* o = Page->AddObj(TKivObjType(type), 4 * (type % 6), 4 * (type / 6)))
            objs.push_back(o);
    }
    ASSERT_GE(objs.size(), 18u);
    auto* text = static_cast<TStTxt*>(Select(1, 60, 40));
    const QString longLine = QStringLiteral("A line of text far longer than the value column of any inspector");
    text->SetStatic_Txt({longLine}, text->ObjFont);
    objs.push_back(text);
    Page->SelList = {objs.front()};
    Page->CurObj = objs.front();
    Main().show();
    Main().MmObjInspectorClick(nullptr);
    auto* d = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_TRUE(d);
    auto settle = [] {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    // Narrower than the longest rows need, as a user may drag it.
    settle();
    Main().resizeDocks({d}, {240}, Qt::Horizontal);
    settle();
    const int dockWidth = d->width();
    QWidget* pageArea = Main().MdiArea;
    const int pageWidth = pageArea->width();
    struct TEvents : QObject {
        int Paints = 0, Layouts = 0, Resizes = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Paints += e->type() == QEvent::Paint;
            Layouts += e->type() == QEvent::LayoutRequest;
            Resizes += e->type() == QEvent::Resize;
            return false;
        }
    } main, dock, tabs, area, grid;
    auto* pages = d->findChild<QTabWidget*>(QStringLiteral("PageCtlProp"));
    Main().installEventFilter(&main);
    d->installEventFilter(&dock);
    pages->installEventFilter(&tabs);
    pageArea->installEventFilter(&area);
    d->View()->installEventFilter(&grid);
    for (TKivObj* o : objs) {
        SCOPED_TRACE(o->ObjType);
        Page->SelList = {o};
        Page->CurObj = o;
        InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
        settle();
        ASSERT_EQ(d->ShownObj, o);
        EXPECT_EQ(d->width(), dockWidth);
        EXPECT_EQ(pageArea->width(), pageWidth);
        // The columns fill the grid's width, no more.
        const TPropGrid& g = d->Grid();
        EXPECT_LE(g.ColWidths[0] + g.ColWidths[1] + 2 * g.GridLineWidth, d->View()->GridWidth());
        EXPECT_GE(g.ColWidths[0] + g.ColWidths[1] + 22, d->View()->GridWidth());
    }
    EXPECT_EQ(main.Layouts, 0);
    EXPECT_EQ(dock.Layouts + dock.Resizes, 0);
    EXPECT_EQ(area.Resizes, 0);
    EXPECT_EQ(tabs.Paints, 0);
    EXPECT_GT(grid.Paints, 0);
    Main().removeEventFilter(&main);
    d->removeEventFilter(&dock);
    pages->removeEventFilter(&tabs);
    pageArea->removeEventFilter(&area);
    d->View()->removeEventFilter(&grid);

    // The text's line: cut to its cell with an ellipsis, whole in the tool tip over it; a
    // short value shows whole and brings no tip.
    const TPropGrid& g = d->Grid();
    int longRow = -1, shortRow = -1;
    for (int r = 0; r < g.RowCount; ++r) {
        const QString t = g.VisItems[size_t(r)]->GetText();
        if (t == longLine)
            longRow = r;
        else if (shortRow < 0 && !t.isEmpty() && r != g.Row)
            shortRow = r;
    }
    ASSERT_GE(longRow, 0);
    ASSERT_GE(shortRow, 0);
    bool cut = false;
    const QString shown = g.CellText(1, longRow, &cut);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(QFontMetrics(d->View()->font()).horizontalAdvance(shown), g.CellRect(1, longRow).width());
    EXPECT_EQ(g.CellText(1, shortRow, &cut), g.VisItems[size_t(shortRow)]->GetText());
    EXPECT_FALSE(cut);
    auto hover = [&](int row) {
        const QPoint at = g.CellRect(1, row).center();
        QHelpEvent help(QEvent::ToolTip, at, d->View()->mapToGlobal(at));
        QCoreApplication::sendEvent(d->View(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    if (longRow - g.TopRow >= g.Places(d->View()->height()))
        d->View()->Bar()->setValue(longRow);
    EXPECT_EQ(hover(longRow), longLine);
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    if (shortRow < g.TopRow)
        d->View()->Bar()->setValue(shortRow);
    EXPECT_EQ(hover(shortRow), QString());
    Main().MmObjInspectorClick(nullptr);
}

// A click that selects an object in a shown page window, the inspector docked beside it,
// asks the file system nothing: no file or folder looked up or opened, no time zone read,
// whichever object it shows. The first click on each is let go first (a kind shown for the
// first time may read what it shows once).
TEST_F(DlgPropTest, AClickThatSelectsAnObjectAsksTheFileSystemNothing)
{
    if (!FileQueries::Counted())
        GTEST_SKIP() << "the sanitizers take the C library's file functions themselves";
    // Side by side: a lamp, a text, a button, a numeric input and a clock.
    std::vector<TKivObj*> objs;
    int x = 0, y = 0, rowHeight = 0;
    for (const TKivObjType type : {3, 1, 13, 23, 16}) {
        TKivObj* o = Select(type, x, y);
        ASSERT_TRUE(o);
        if (o->Left + o->Width > Page->ClientSize().width()) {
            x = 0;
            y += rowHeight + 8;
            rowHeight = 0;
            o->Left = x;
            o->Top = y;
            o->RecordSelRgn();
        }
        x = o->Left + o->Width + 8;
        rowHeight = std::max(rowHeight, o->Height);
        objs.push_back(o);
    }
    Main().show();
    Main().MmObjInspectorClick(nullptr);
    auto* d = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_TRUE(d);
    QWidget* canvas = Page->Canvas();
    auto click = [&](const TKivObj* o) {
        const QPoint at(o->Left + o->Width / 2, o->Top + o->Height / 2);
        QTest::mouseMove(canvas, at);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        for (int i = 0; i < 4; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    };
    for (const TKivObj* o : objs) {
        ASSERT_EQ(Page->Canvas()->HitTest(QPoint(o->Left + o->Width / 2, o->Top + o->Height / 2)), o);
        click(o);
    }
    for (const TKivObj* o : objs) {
        FileQueries::Start();
        click(o);
        const QStringList asked = FileQueries::Stop();
        EXPECT_EQ(Page->SelList, std::vector<TKivObj*>{const_cast<TKivObj*>(o)});
        EXPECT_EQ(d->View()->isVisible(), true);
        EXPECT_TRUE(asked.isEmpty()) << "type " << o->ObjType << ": " << qPrintable(asked.join(QStringLiteral(", ")));
    }
    Main().MmObjInspectorClick(nullptr);
}

// A message's text is cut to the longest start its 250 pixels show, a long one as well as
// a short one (a long text is committed within a frame: searched over its length, not cut a
// character at a time).
TEST_F(DlgPropTest, MessageTextCutWithinAFrameToTheLongestStartThatShows)
{
    TKivObj* o = Select(12, 10, 10);
    TDlgProp d(&Main(), Page);
    d.resize(346, 400);
    d.show();
    InspectorSeam::Run(InspectorSeam::ShowObj, *Page, o);
    ASSERT_EQ(d.ShownObj, o);
    const auto& vis = d.Grid().VisItems;
    // The text's row, the last of its kind (the address rows come first).
    const auto last = std::find_if(vis.rbegin(), vis.rend(), [](TPropBase* p) { return p->PropType == TPropBase::pkText; });
    ASSERT_NE(last, vis.rend());
    TPropBase* const row = *last;
    const int r = int(vis.rend() - last) - 1;
    const QString mixed = QStringLiteral("Tank 3 level & pressure \u6db2\u4f4d W i ");
    for (const QString& typed : {QStringLiteral("Pump"), QString(3000, QLatin1Char('W')), mixed.repeated(100)}) {
        d.Grid().SetCurrent(1, r);
        const QRect cell = d.Grid().CellRect(1, r - d.Grid().TopRow);
        d.GridMouseDown(Qt::LeftButton, cell.topLeft() + QPoint(4, 4));
        d.GridMouseUp(cell.topLeft() + QPoint(4, 4));
        ASSERT_FALSE(d.EdtTxt()->isHidden());
        d.EdtTxt()->setText(typed);
        d.EdtTxtEnter();
        const QString kept = row->GetText();
        EXPECT_TRUE(typed.startsWith(kept));
        EXPECT_LE(o->GetWideTextWidth(kept), 250);
        if (kept.size() < typed.size()) {
            EXPECT_GT(o->GetWideTextWidth(typed.left(kept.size() + 1)), 250) << kept.size();
            EXPECT_EQ(d.EdtTxt()->text(), kept);
        } else {
            EXPECT_EQ(kept, typed);
        }
    }
}

// The grid's scroll bar, drawn once for each look it takes and copied at later paints (its
// rows copied as they are where it is drawn opaque), shows as a plain scroll bar of the same
// settings paints: for each look in turn, drawn and copied, and for each again after others.
TEST_F(DlgPropTest, TheGridsBarShowsAsExpectedDrawnAndCopiedForEveryLook)
{
    TDlgProp d(&Main(), Page);
    d.resize(346, 400);
    d.show();
    QScrollBar* bar = d.View()->Bar();
    // A plain bar in the same window, of the same style and palette.
    QScrollBar plain(Qt::Vertical, d.View());
    plain.hide();
    struct TLook {
        QSize Size;
        int Max, Page, Value;
    };
    const TLook looks[] = {{{14, 271}, 40, 10, 0},  {{14, 271}, 40, 10, 30}, {{14, 120}, 12, 5, 3},
                           {{16, 300}, 100, 7, 50}, {{14, 271}, 40, 10, 0},  {{14, 120}, 12, 5, 3}};
    const auto shot = [](QScrollBar& b) {
        QImage image(b.size() + QSize(6, 9), QImage::Format_ARGB32_Premultiplied);
        image.fill(qRgb(200, 30, 120));
        b.render(&image, QPoint(3, 5));
        return image;
    };
    // The plain bar polished by a first paint, as the shown one is.
    shot(plain);
    for (const TLook& look : looks) {
        for (QScrollBar* b : {bar, &plain}) {
            b->resize(look.Size);
            b->setRange(0, look.Max);
            b->setPageStep(look.Page);
            b->setValue(look.Value);
        }
        const QImage expected = shot(plain);
        EXPECT_EQ(shot(*bar), expected) << look.Size.height() << ' ' << look.Value;
        EXPECT_EQ(shot(*bar), expected) << look.Size.height() << ' ' << look.Value << ", copied";
    }
}

// The grid in a window shows what the grid's own drawing through a painter shows, whole or
// in some rows, for objects of several kinds in turn and back (the looks that come again
// put back as kept): its cells copied into the window's picture cover the rows asked for,
// no pixel beside them.
TEST_F(DlgPropTest, TheGridShowsWhatItsPainterDrawsWholeAndInSomeRowsForKindsInTurn)
{
    std::vector<TKivObj*> objs;
    for (TKivObjType type : {TKivObjType(1), TKivObjType(13), TKivObjType(14), TKivObjType(18), TKivObjType(20)})
        objs.push_back(Page->AddObj(type, 8 * int(objs.size()), 8));
    ASSERT_TRUE(std::all_of(objs.begin(), objs.end(), [](TKivObj* o) { return o; }));
    TDlgProp d(&Main(), Page);
    d.resize(346, 400);
    d.show();
    TPropGridView& view = *d.View();
    const int step = d.Grid().DefaultRowHeight + d.Grid().GridLineWidth;
    const QRegion some = QRegion(0, 0, 400, step) + QRegion(0, 3 * step + 2, 400, 2 * step) + QRegion(40, 9 * step, 30, 4);
    const QRgb marker = qRgb(200, 30, 120);
    std::vector<size_t> turn = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 0, 1, 0};
    for (size_t k : turn) {
        SCOPED_TRACE(objs[k]->ObjType);
        Page->SelList = {objs[k]};
        Page->CurObj = objs[k];
        d.FormShow(Page);
        for (int i = 0; i < 8; ++i)
            QCoreApplication::sendPostedEvents();
        // A first rendering sends the sizes the window has not sent yet.
        QImage settle(1, 1, QImage::Format_ARGB32_Premultiplied);
        view.render(&settle);
        const QSize rows(view.GridWidth(), view.height());
        // From the first row, and scrolled down where the rows go on below (the view's rows
        // counted from the first shown).
        for (int top : {0, 3, 0}) {
            if (top > view.Bar()->maximum())
                continue;
            view.Bar()->setValue(top);
            ASSERT_EQ(d.Grid().TopRow, top);
            for (const QRegion& part : {QRegion(QRect(QPoint(), rows)), some & QRect(QPoint(), rows)}) {
                QImage shown(view.size(), QImage::Format_ARGB32_Premultiplied);
                shown.fill(marker);
                view.render(&shown, QPoint(), part, QWidget::RenderFlags());
                QImage drawn(view.size(), QImage::Format_ARGB32_Premultiplied);
                drawn.fill(marker);
                {
                    QPainter p(&drawn);
                    p.setClipRegion(part);
                    p.setFont(view.font());
                    d.Grid().Paint(p, rows, part);
                }
                ASSERT_EQ(shown.copy(QRect(QPoint(), rows)), drawn.copy(QRect(QPoint(), rows)))
                    << part.rectCount() << " rectangles, from row " << top;
            }
        }
    }
}
