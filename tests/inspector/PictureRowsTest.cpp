// The inspector's picture rows and window pieces on a page of a main window, offscreen:
// picture files loaded through the rows, the lamp pictures of the choice lists, turning to
// the inspector and the text a taken choice shows.
#include "inspector/TDlgProp.h"
#include "inspector/TPropGridView.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropVal.h"
#include "appui/ShowMsg.h"
#include "support/inspector/InspectorPage.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QTemporaryDir>

namespace {

class PictureRowsTest : public InspectorPageTest {
protected:
    // A black-and-white picture file of w x h pixels.
    QString Picture(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setPixel(0, 0, qRgb(0, 0, 0));
        const QString path = Dir.filePath(QStringLiteral("p%1x%2.bmp").arg(w).arg(h));
        EXPECT_TRUE(img.save(path));
        return path;
    }

    template <class T> T& Row(TDlgProp& d, int n) { return static_cast<T&>(*d.Grid().Items.at(size_t(n))); }

    QTemporaryDir Dir;
};

}

// The static picture is read from its file when the file row names another one; edits of
// the other rows keep the picture, and the size rows count.
TEST_F(PictureRowsTest, StaticPictureReloadsOnlyWhenItsFileChanges)
{
    auto* o = static_cast<TStBmp*>(Select(5, 8, 8));
    TDlgProp d(&Main(), Page);
    d.FormShow(Page);
    ASSERT_EQ(d.Grid().Items.size(), 6u);
    EXPECT_EQ(Row<TPropBmpDlg>(d, 5).GetText(), QStringLiteral("[Bitmap]"));
    const QString file = Picture(40, 20);
    Row<TPropBmpDlg>(d, 5).FileName = WideToAnsiNew(file);
    d.GridToObj();
    EXPECT_EQ(o->BmpFile, file);
    EXPECT_EQ(o->BmpWidth(), 40 * o->DotWidth);
    EXPECT_EQ(Row<TPropVal>(d, 3).GetValue(), 40);
    EXPECT_EQ(Row<TPropBmpDlg>(d, 5).GetText(), QLatin1Char('[') + file + QLatin1Char(']'));

    // A narrower width typed into its row stays.
    Row<TPropVal>(d, 3).SetValue(24);
    d.GridToObj();
    EXPECT_EQ(Row<TPropVal>(d, 3).GetValue(), 24);
    EXPECT_EQ(o->BmpFile, file);

    // A file that is gone loads nothing.
    Row<TPropBmpDlg>(d, 5).FileName = WideToAnsiNew(Dir.filePath(QStringLiteral("gone.bmp")));
    d.GridToObj();
    EXPECT_EQ(o->BmpFile, file);
    EXPECT_EQ(Row<TPropVal>(d, 3).GetValue(), 24);
}

// A lamp's state picture is cut to the panel's screen: its width and its height.
TEST_F(PictureRowsTest, LampPictureIsCutToTheScreenHeight)
{
    auto* o = static_cast<TLight*>(Select(18, 8, 8));
    TDlgProp d(&Main(), Page);
    d.FormShow(Page);
    ASSERT_EQ(d.Grid().Items.size(), 19u);
    const int h = DevInfo->Height;
    ASSERT_LT(h, DevInfo->Width);
    const QString file = Picture(16, DevInfo->Width);
    Row<TPropBmpDlg>(d, 15).FileName = WideToAnsiNew(file);
    d.GridToObj();
    ASSERT_EQ(o->StateFiles.value(0), file);
    EXPECT_EQ(o->StateBmps[0].Height(), h);
    EXPECT_EQ(o->StateBmps[0].Width(), 16);
}

// The lamp rows choose among the inspector's 18 lamp pictures; the units of measure's
// symbols come from the library by the family's name.
TEST_F(PictureRowsTest, PictureChoiceListsShowTheirPictures)
{
    Select(3, 8, 8);
    TDlgProp d(&Main(), Page);
    d.resize(346, 500);
    d.show();
    d.FormShow(Page);
    auto& on = Row<TPropComboBmp>(d, 10);
    ASSERT_TRUE(on.Images);
    EXPECT_EQ(on.Images->size(), 18);
    EXPECT_EQ(on.BmpCount, 18);
    const QRect cell = d.Grid().CellRect(1, 9);  // visible row 9: the memory type row is hidden
    d.GridMouseDown(Qt::LeftButton, QPoint(cell.right() - 4, cell.top() + 4));
    ASSERT_FALSE(d.ChoiceList()->isHidden());
    ASSERT_EQ(d.ChoiceList()->count(), 18);
    EXPECT_FALSE(d.ChoiceList()->item(17)->icon().isNull());
    d.ChoiceTaken(5);
    EXPECT_EQ(static_cast<TKivDevBmp*>(d.ShownObj)->OnBmp, 5);

    TKivObj* unit = Select(19, 40, 8);
    static_cast<TMetrol*>(unit)->MetrolTypeSet(5);
    d.FormShow(Page);
    auto& sym = Row<TPropComboBmp>(d, 6);
    EXPECT_EQ(sym.BmpCount, 4);  // the time units: ms, s, min, h
    const QRect symCell = d.Grid().CellRect(1, 6);
    d.GridMouseDown(Qt::LeftButton, QPoint(symCell.right() - 4, symCell.top() + 4));
    ASSERT_EQ(d.ChoiceList()->count(), 4);
    EXPECT_FALSE(d.ChoiceList()->item(3)->icon().isNull());
}

// Turning to the inspector: the rows are filled again from the object and the page no
// longer ignores the mouse. A taken choice shows its message again.
TEST_F(PictureRowsTest, ActivatingRefillsAndTakenChoicesShowTheirText)
{
    TKivObj* o = Select(3, 8, 8);
    auto* lamp = static_cast<TKivDevBmp*>(o);
    lamp->OnBmp = 5;
    lamp->OffBmp = 0;
    lamp->SetCurPt(0);
    const QImage off = lamp->ObjBmp.Image();
    TDlgProp d(&Main(), Page);
    d.resize(346, 500);
    d.show();
    d.FormShow(Page);
    const int step = o->DotWidth * int(o->ObjSize);
    o->Left = 12 * step;
    Page->IgnoreMouse = 1;
    d.FormActivate();
    EXPECT_EQ(Row<TPropVal>(d, 1).GetValue(), 12);
    EXPECT_EQ(Page->IgnoreMouse, 0);

    auto& shown = Row<TPropComboTxt>(d, 9);
    const QRect cell = d.Grid().CellRect(1, 8);  // the shown state, the memory type hidden
    d.GridMouseDown(Qt::LeftButton, QPoint(cell.right() - 4, cell.top() + 4));
    ASSERT_FALSE(d.ChoiceList()->isHidden());
    ASSERT_EQ(d.ChoiceList()->count(), 2);
    emit d.ChoiceList()->itemClicked(d.ChoiceList()->item(1));
    EXPECT_EQ(lamp->CurPt, 1);
    EXPECT_EQ(shown.GetText(), MsgText(178));
    EXPECT_NE(lamp->ObjBmp.Image(), off);  // the ON picture drawn
    EXPECT_TRUE(d.ChoiceList()->isHidden());
}

// The docked inspector on a word lamp; then a bar graph whose value type, taken from its
// list (the row labelled with message 452), resets its range to the new type's.
TEST_F(PictureRowsTest, DockedLampThenABarGraphValueTypeChoice)
{
    auto* l = static_cast<TLight*>(Select(18, 8, 8));
    l->ValKind = 16;
    l->SetStateNum(4);
    l->StateVals = {40, 30, 20, 10};
    l->StateTxts[0] = TnvLine{4, QStringLiteral("Full"), {}};
    Main().resize(1000, 760);
    Main().MmObjInspectorClick(nullptr);
    auto* d = qobject_cast<TDlgProp*>(Main().ObjInspectorWindow());
    ASSERT_TRUE(d);
    ASSERT_EQ(d->ShownObj, l);
    ASSERT_EQ(d->Grid().Items.size(), 19u);
    EXPECT_EQ(d->Grid().Items[16]->GetText(), QStringLiteral("Full"));
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/inspector");
    QDir().mkpath(dir);
    d->grab().save(QDir(dir).filePath(QStringLiteral("DockedLamp.png")));

    auto visibleRow = [d](size_t item) {
        const auto& vis = d->Grid().VisItems;
        return int(std::find(vis.begin(), vis.end(), d->Grid().Items[item].get()) - vis.begin());
    };
    auto* bar = static_cast<TProgBar*>(Select(8, 40, 40));
    bar->MaxVal = 100;
    bar->MinVal = 10;
    d->FormShow(Page);
    ASSERT_EQ(d->ShownObj, bar);
    const QRect cell = d->Grid().CellRect(1, visibleRow(10));
    d->GridMouseDown(Qt::LeftButton, QPoint(cell.right() - 4, cell.top() + 4));
    ASSERT_FALSE(d->ChoiceList()->isHidden());
    d->ChoiceTaken(1);  // signed
    EXPECT_EQ(bar->ValType, 1);
    EXPECT_EQ(bar->MaxVal, 32767);
    EXPECT_EQ(bar->MinVal, -32768);
    EXPECT_FALSE(d->FormatChanged);
    // Selecting it again keeps the range.
    bar->MaxVal = 500;
    d->FormShow(Page);
    EXPECT_EQ(bar->MaxVal, 500);
}
