#include "PagePropFixture.h"

#include "appui/TRecReader.h"
#include "pages/PgDataStr.h"
#include "pages/TImagePage.h"
#include "pages/TObjRecWriters.h"
#include "pages/TPageEnv.h"

#include <algorithm>

namespace {

QString RowLine(const QStringList& row)
{
    return row.mid(1).join(QLatin1Char('|'));
}

}

// Each fill of the listing against the rows in the data file: page tab (each page), start-up
// tab with either display choice, and the all-data listing. A mismatch prints the rows the
// listing made in the file's form.
TEST_F(PagePropTest, FillsMatchTheRowsOfTheDataFile)
{
    const auto expected = ExpectedRows();
    TPagePropList list(Env());
    auto fill = [&](const QString& name) -> std::vector<QStringList> {
        list.ResetGrid();
        list.BeginFill();
        if (name == QLatin1String("page0"))
            list.AddPage(0);
        else if (name == QLatin1String("page1"))
            list.AddPage(1);
        else if (name == QLatin1String("start1"))
            list.AddSysRecords();
        if (name == QLatin1String("all"))
            list.FillAll();
        else
            list.EndFill();
        return list.Rows;
    };
    for (const auto& [name, rows] : expected) {
        if (name == QLatin1String("all"))
            Block(2).clear();   // the page of many lamps has a test of its own
        const std::vector<QStringList> got = fill(name);
        ASSERT_EQ(list.ColCount, 16) << name.toStdString();
        QString dump;
        for (size_t r = 1; r < got.size(); ++r)
            dump += RowLine(got[r]) + QLatin1Char('\n');
        ASSERT_EQ(got.size(), rows.size() + 1) << name.toStdString() << ":\n" << dump.toStdString();
        for (size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(RowLine(got[r + 1]), rows[r].join(QLatin1Char('|')))
                << name.toStdString() << " row " << r + 1 << "\n" << dump.toStdString();
        EXPECT_EQ(got[0][0], QString());
        for (int c = 1; c < 16; ++c)
            EXPECT_EQ(got[0][c], MsgText(137 + c)) << c;
    }
}

// A page of more items than the preset rows lists all of them, in z-order, and the table
// is cut to the rows written.
TEST_F(PagePropTest, ListsEveryItemPastThePresetRows)
{
    TPagePropList list(Env());
    list.BeginFill();
    list.AddPage(2);
    list.EndFill();
    ASSERT_EQ(list.Rows.size(), 521u);
    EXPECT_EQ(list.Rows[1][4], QStringLiteral("3"));
    EXPECT_EQ(list.Rows[520][5], MsgText(46) + QStringLiteral(" 2"));
    EXPECT_FALSE(list.Rows[520][6].isEmpty());
    EXPECT_NE(list.Rows[520][6], list.Rows[519][6]);
}

// Without a page the page tab lists nothing and the picture is white; a missing start-up
// window gives no picture and no start-up rows.
TEST_F(PagePropTest, NoPageAndNoStartScreen)
{
    WithStart = false;
    TPagePropList list(Env());
    EXPECT_TRUE(list.StartPicture(list.StartScale()).isNull());
    const QImage none = list.DrawPageThumb(7, list.ThumbScale());
    ASSERT_FALSE(none.isNull());
    EXPECT_EQ(none.pixel(0, 0), qRgb(255, 255, 255));
    list.FillAll();
    for (size_t r = 1; r < list.Rows.size(); ++r)
        EXPECT_NE(list.Rows[r][5], MsgText(270)) << r;
}

// The pictures' sizes follow the scale rules: model 0 draws pages and the start-up screen
// at half the default zoom; the page picture holds the page's objects.
TEST_F(PagePropTest, PicturesAtTheirScales)
{
    TPagePropList list(Env());
    const double zoom = DevInfo->Default_PageSize;
    EXPECT_DOUBLE_EQ(list.ThumbScale(), zoom * 0.5);
    EXPECT_DOUBLE_EQ(list.StartScale(), zoom * 0.5);
    const QImage page = list.DrawPageThumb(0, list.ThumbScale());
    EXPECT_EQ(page.width(), int(DevInfo->Width * DevInfo->GridWidth * list.ThumbScale()));
    EXPECT_EQ(page.height(), int(DevInfo->Height * DevInfo->GridHeight * list.ThumbScale()));
    int black = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            black += qGray(page.pixel(x, y)) < 128;
    EXPECT_GT(black, 20);
    EXPECT_EQ(Main().CurPgData, Main().PgDataList[0].get());
    const QImage start = list.StartPicture(list.StartScale());
    EXPECT_EQ(start.size(), page.size());
}

// Models 2 to 8 draw the page picture at a quarter of the default zoom; model 9 at half,
// while its start-up picture is at a quarter.
TEST(PagePropScale, ByPanelModel)
{
    TDeviceInfo dev;
    dev.Default_PageSize = 4;
    struct TCase { int Model; double Page; double Start; };
    for (const TCase& c : {TCase{0, 2, 2}, TCase{1, 2, 2}, TCase{2, 1, 1}, TCase{8, 1, 1}, TCase{9, 2, 1},
                           TCase{0x17, 1, 1}}) {
        TPagePropEnv env;
        env.Dev = &dev;
        env.PanelModel = c.Model;
        TPagePropList list(std::move(env));
        EXPECT_DOUBLE_EQ(list.ThumbScale(), c.Page) << c.Model;
        EXPECT_DOUBLE_EQ(list.StartScale(), c.Start) << c.Model;
    }
}

// The listing loads the record reader library for its run only.
TEST_F(PagePropTest, TheReaderLibraryIsLoadedForTheListingOnly)
{
    const int version = TPageEnv::FromProject().PrjVersion;
    ASSERT_FALSE(TRecReaderHold::IsLoaded(version));
    TPagePropList list(Env());
    list.FillAll();
    EXPECT_GT(list.Rows.size(), 2u);
    EXPECT_FALSE(TRecReaderHold::IsLoaded(version));
}

// With its window closed the start-up screen is read from its stored block: the all-data
// listing and its picture hold what they hold with the window open.
TEST_F(PagePropTest, LeftAloneTheStartUpScreenIsListedWithItsWindowClosed)
{
    // Only what a start-up window holds.
    auto& objs = *StartHost->ObjList;
    objs.erase(std::remove_if(objs.begin(), objs.end(), [](const auto& o) { return !TImagePage::HoldsType(o->ObjType); }),
               objs.end());
    ASSERT_FALSE(objs.empty());
    TPagePropList open(Env());
    open.FillAll();
    const QImage shown = open.StartPicture(open.StartScale());
    ASSERT_FALSE(shown.isNull());
    PgDataStr stored;
    for (const auto& o : *StartHost->ObjList) {
        QByteArray rec;
        ASSERT_GT(TObjRecWriters::Write(*StartHost, *o, rec), 0);
        stored.PgData += rec;
    }
    WithStart = false;
    TPagePropEnv env = Env();
    env.StartScreen = [&stored] { return TStartScreen{nullptr, &stored}; };
    TPagePropList closed(env);
    closed.FillAll();
    auto startRows = [](const TPagePropList& l) {
        QStringList rows;
        for (size_t r = 1; r < l.Rows.size(); ++r)
            if (l.Rows[r][5] == MsgText(270))
                rows << l.Rows[r].join(u'|');
        return rows;
    };
    EXPECT_FALSE(startRows(open).isEmpty());
    EXPECT_EQ(startRows(closed), startRows(open));
    const QImage read = closed.StartPicture(closed.StartScale());
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.size(), shown.size());
}
