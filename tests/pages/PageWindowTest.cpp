#include "pages/TObjRecWriters.h"
#include "pages/TPageWriter.h"
#include "pages/TScratchFile.h"
#include "support/pages/PageFixture.h"
#include "support/pages/PagePictures.h"

#include "pages/TPageCanvas.h"
#include "pages/TPageMsg.h"

#include <QDir>
#include <QPainter>
#include <QTest>

namespace {
using namespace PageBlocks;

std::vector<TKivObjType> Types(const TPageData& page)
{
    std::vector<TKivObjType> t;
    if (page.ObjList)
        for (const auto& o : *page.ObjList)
            t.push_back(o->ObjType);
    return t;
}

// The records the page's objects write now, without the page-level records.
QByteArray ObjRecords(const TPageData& page)
{
    const std::vector<TKivObj*> objs = TPageWriter::Ptrs(page);
    return TPageWriter::PageBlock(page, &objs, false, 0);
}

TKivObj* Obj(THmPage* page, TKivObjType type)
{
    for (const auto& o : *page->ObjList)
        if (o->ObjType == type)
            return o.get();
    return nullptr;
}
}

TEST_F(PageTest, ActivatingAnotherPageStoresTheEditedPageAndFreesItsObjects)
{
    const int a = AddPage(FullPage(), QStringLiteral("Main"));
    const int b = AddPage({});
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(b);

    pageA->FormActivate(pageA);
    ASSERT_EQ(HmPage, pageA);
    // The older numeric display comes back in its current form.
    EXPECT_EQ(Types(*pageA), (std::vector<TKivObjType>{16, 3, 22, 5, 19, 17}));
    EXPECT_EQ(pageA->windowTitle(), QStringLiteral("0:Main"));
    EXPECT_EQ(pageA->HideFlags[0], 1);
    EXPECT_TRUE(pageA->ChkHideSet->isChecked());
    EXPECT_EQ(pageA->PgJmpList.size(), 1u);
    EXPECT_EQ(pageA->PgFunKeyUsed[2], 1);

    // Move the clock two panel pixels to the right.
    TKivObj* clock = Obj(pageA, 16);
    ASSERT_TRUE(clock);
    clock->Left += 2 * pageA->Zoom * 2;
    Main().MarkModified();
    const QByteArray edited = ObjRecords(*pageA);
    const QByteArray before = Block(a);

    pageB->FormActivate(pageB);
    EXPECT_EQ(HmPage, pageB);
    EXPECT_FALSE(pageA->ObjList.has_value());
    EXPECT_TRUE(pageB->ObjList.has_value());
    EXPECT_NE(Block(a), before);
    EXPECT_TRUE(Block(a).endsWith(edited));
    auto host = Host(Block(a));
    const TKivObj& stored = *host->ObjList->at(0);
    EXPECT_EQ(stored.ObjType, 16);
    EXPECT_EQ(int(stored.Left / stored.ObjSize / stored.DotWidth), 4);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();

    // Back on page A the objects are those that were left.
    pageA->FormActivate(pageA);
    EXPECT_EQ(HmPage, pageA);
    EXPECT_FALSE(pageB->ObjList.has_value());
    EXPECT_EQ(Types(*pageA), (std::vector<TKivObjType>{16, 3, 22, 5, 19, 17}));
    EXPECT_EQ(ObjRecords(*pageA), edited);
    EXPECT_EQ(Obj(pageA, 16)->Left, 4 * pageA->Zoom * 2);
}

TEST_F(PageTest, LeavingAnUnmodifiedPageReleasesItWithoutStoringIt)
{
    const QByteArray full = FullPage();
    const int a = AddPage(full);
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(AddPage({}));
    pageA->FormActivate(pageA);
    TKivObj* first = pageA->ObjList->front().get();

    // Activating the active page again decodes nothing; the toolkit's own deactivation
    // keeps the objects.
    pageA->FormActivate(pageA);
    EXPECT_EQ(pageA->ObjList->front().get(), first);
    pageA->FormDeactivate(pageA);
    EXPECT_TRUE(pageA->ObjList.has_value());

    Main().Modified = false;
    pageB->FormActivate(pageB);
    EXPECT_FALSE(pageA->ObjList.has_value());
    EXPECT_EQ(Block(a), full);
    // The thumbnail shows the page: the unit symbol at (30, 20) has black pixels.
    EXPECT_EQ(pageA->ThumbnailShown().size(), pageA->ClientSize());
    const QImage symbol = pageA->ThumbnailShown().copy(30 * 4, 20 * 4, 14 * 4, 10 * 4);
    bool black = false;
    for (int y = 0; y < symbol.height() && !black; ++y)
        for (int x = 0; x < symbol.width() && !black; ++x)
            black = QColor(symbol.pixel(x, y)) == QColor(Qt::black);
    EXPECT_TRUE(black);
}

TEST_F(PageTest, AStoredPageReadsBackByteForByte)
{
    const QByteArray full = FullPage();
    const int a = AddPage(full);
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(AddPage({}));
    pageA->FormActivate(pageA);
    Main().MarkModified();
    pageB->FormActivate(pageB);
    EXPECT_EQ(Block(a).toHex(' ').toStdString(), FullPage(true).toHex(' ').toStdString());
    EXPECT_EQ(Main().CurPgData, Main().PgDataList[size_t(a)].get());
}

TEST_F(PageTest, APageThatCannotBeStoredKeepsItsObjects)
{
    const QByteArray full = FullPage();
    const int a = AddPage(full);
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(AddPage({}));
    pageA->FormActivate(pageA);
    pageA->ObjList->pop_back();
    Main().MarkModified();

    // A folder in the scratch file's place: the file cannot be created.
    const QString scratch = TScratchFile::PathFor(Main().PrjName);
    ASSERT_TRUE(QDir().mkpath(scratch));
    pageB->FormActivate(pageB);
    EXPECT_EQ(HmPage, pageB);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], PageMsgText(543, {"0", TScratchFile::PathFor(Main().PrjName)}));
    EXPECT_EQ(Block(a), full);
    ASSERT_TRUE(pageA->ObjList.has_value());
    EXPECT_EQ(pageA->ObjCount(), 5);

    // Once the file can be written, leaving the page again stores the kept edit.
    ASSERT_TRUE(QDir(scratch).removeRecursively());
    pageA->FormActivate(pageA);
    EXPECT_EQ(pageA->ObjCount(), 5);
    pageB->FormActivate(pageB);
    EXPECT_FALSE(pageA->ObjList.has_value());
    EXPECT_EQ(Host(Block(a))->ObjCount(), 5);
    EXPECT_FALSE(QFileInfo::exists(scratch));
}

TEST_F(PageTest, AnEmptyPageStoresAnEmptyBlock)
{
    const int a = AddPage(QByteArray("x"));
    Block(a).clear();
    THmPage* pageA = OpenPage(a);
    pageA->FormActivate(pageA);
    EXPECT_EQ(pageA->ObjCount(), 0);
    // Reset page settings: no key in use, no alarm, no page-number device.
    EXPECT_EQ(pageA->PgFunKey[0].BtnType, TFunKeyRec::NotAssigned);
    EXPECT_EQ(pageA->PgAlarm[0].Addr, -1);
    EXPECT_EQ(pageA->PgWriteDev.Addr, -1);
    Block(a) = QByteArray(10, 'x');
    EXPECT_EQ(pageA->CompilePage(), 0);
    EXPECT_TRUE(Block(a).isEmpty());

    TPrntmp host;
    host.PageNo = a;
    EXPECT_EQ(host.CompilePage(host), 0);
    EXPECT_TRUE(Block(a).isEmpty());
}

TEST_F(PageTest, ThePageBitmapPacksIntoAPanelImage)
{
    // A line along the top row from x 0 to 7.
    const int a = AddPage(Shape(0, 0, 7, 0));
    THmPage* pageA = OpenPage(a);
    pageA->FormActivate(pageA);
    QByteArray buf(3, 'x');
    EXPECT_EQ(pageA->PaintPageData(buf, 3), 3 + 128 * 8);
    ASSERT_EQ(buf.size(), 3 + 1024);
    EXPECT_EQ(buf.mid(3, 8), QByteArray(8, '\x01'));
    EXPECT_EQ(buf.mid(3 + 8).count('\0'), 1024 - 8);

    pageA->ObjList->clear();
    QByteArray white;
    EXPECT_EQ(pageA->PaintPageData(white, 0), 1024);
    EXPECT_EQ(white.count('\0'), 1024);
}

TEST_F(PageTest, TheToolkitSwitchesPagesThroughTheWindowArea)
{
    const int a = AddPage(FullPage());
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(AddPage({}));
    Main().show();
    pageA->show();
    pageB->show();
    Main().MdiArea->setActiveSubWindow(pageA);
    ASSERT_EQ(HmPage, pageA);
    EXPECT_EQ(pageA->ObjCount(), 6);
    pageA->ObjList->pop_back();
    Main().MarkModified();
    Main().MdiArea->setActiveSubWindow(pageB);
    EXPECT_EQ(HmPage, pageB);
    EXPECT_FALSE(pageA->ObjList.has_value());
    EXPECT_EQ(Host(Block(a))->ObjCount(), 5);

    // Closing an inactive window leaves the active page active.
    delete pageA;
    EXPECT_EQ(HmPage, pageB);
    EXPECT_EQ(Main().PgFormList.size(), 1);
}

TEST_F(PageTest, ObjectsThatCannotBeStoredYetAreNamed)
{
    const int a = AddPage({});
    THmPage* page = OpenPage(a);
    page->FormActivate(page);
    ASSERT_TRUE(page->AddObj(1, 0, 0));
    ASSERT_TRUE(page->AddObj(16, 0, 40));
    const QByteArray shape = Shape(0, 0, 7, 0);
    page->DataToPage(shape, 0, int(shape.size()));
    // Only the types whose record writer has not arrived are left out, and named.
    const int waiting = (TObjRecWriters::Writer(1) ? 0 : 1) + (TObjRecWriters::Writer(16) ? 0 : 1);
    const int stored = page->CompilePage();
    EXPECT_TRUE(Block(a).endsWith(shape));
    EXPECT_EQ(stored, Block(a).size());
    if (waiting == 0) {
        EXPECT_TRUE(Messages.isEmpty());
        return;
    }
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0].count(u'\n'), waiting);
}

TEST_F(PageTest, TheThumbnailShowsTheGridWhenZoomedIn)
{
    THmPage* pageA = OpenPage(AddPage({}));
    THmPage* pageB = OpenPage(AddPage({}));
    pageA->FormActivate(pageA);
    pageB->FormActivate(pageB);
    // Zoom 2 with dots of 2: a dot every 4 page pixels.
    const QImage& t = pageA->ThumbnailShown();
    EXPECT_EQ(QColor(t.pixel(0, 0)), QColor(Qt::black));
    EXPECT_EQ(QColor(t.pixel(4, 8)), QColor(Qt::black));
    EXPECT_EQ(QColor(t.pixel(2, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(t.pixel(4, 6)), QColor(Qt::white));

    Main().MmPtEnable->setChecked(false);
    pageA->FormActivate(pageA);
    pageB->FormActivate(pageB);
    EXPECT_EQ(QColor(pageA->ThumbnailShown().pixel(0, 0)), QColor(Qt::white));
}

// A page left as it was read keeps the thumbnail drawn when it was left before; one whose
// objects changed is drawn anew and shows the change, at each turn of a sequence.
TEST_F(PageTest, APageLeftAsItWasReadKeepsItsThumbnail)
{
    const int a = AddPage(FullPage());
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(AddPage({}));
    // The black pixels where the unit symbol lies (the grid's dots among them).
    auto black = [&] {
        const QImage symbol = pageA->ThumbnailShown().copy(30 * 4, 20 * 4, 14 * 4, 10 * 4);
        int n = 0;
        for (int y = 0; y < symbol.height(); ++y)
            for (int x = 0; x < symbol.width(); ++x)
                n += QColor(symbol.pixel(x, y)) == QColor(Qt::black);
        return n;
    };
    auto visit = [&] {
        pageA->FormActivate(pageA);
        pageB->FormActivate(pageB);
        return pageA->ThumbnailShown().cacheKey();
    };
    const qint64 read = visit();
    const int shown = black();
    EXPECT_EQ(visit(), read);
    // Modified, the page is compiled as it is left: once in today's form, then to the same block.
    Main().Modified = true;
    const qint64 compiled = visit();
    EXPECT_EQ(black(), shown);
    EXPECT_EQ(visit(), compiled);
    // Its objects deleted: the page's block changes and the thumbnail with it.
    pageA->FormActivate(pageA);
    Main().MmSelAllClick(&Main());
    quint16 del = 46;
    pageA->FormKeyDown(del, 0);
    ASSERT_EQ(pageA->ObjCount(), 0);
    const qint64 emptied = visit();
    EXPECT_NE(emptied, compiled);
    EXPECT_LT(black(), shown);
    EXPECT_EQ(visit(), emptied);
}

// A page left stands for its thumbnail with the objects it held when it was left, at each
// turn of a sequence: visits, an edit, undo, a zoom given to the page left, and more pages
// left than are kept so.
TEST_F(PageTest, APageLeftShowsTheObjectsItWasLeftWithAtEachTurn)
{
    const int a = AddPage(FullPage());
    THmPage* pageA = OpenPage(a);
    THmPage* pageB = OpenPage(AddPage({}));
    const QRect part(30 * 4 - 5, 20 * 4 - 3, 14 * 4 + 9, 10 * 4 + 7);  // around the unit symbol
    auto leave = [&] {
        pageB->FormActivate(pageB);
        return PartPainted(*pageA, part);
    };
    pageA->FormActivate(pageA);
    const QImage live = PartPainted(*pageA, part);
    const QImage read = leave();
    EXPECT_TRUE(read == live);
    // Deleted and undone, the page left shows the symbol; deleted, it shows none, and so does
    // the page visited again.
    Main().Modified = true;
    quint16 del = 46;
    auto deleteAll = [&] {
        pageA->FormActivate(pageA);
        Main().MmSelAllClick(&Main());
        pageA->FormKeyDown(del, 0);
        ASSERT_EQ(pageA->ObjCount(), 0);
    };
    deleteAll();
    pageA->Undo();
    ASSERT_GT(pageA->ObjCount(), 0);
    EXPECT_TRUE(leave() == read);
    // The thumbnail drawn whole shows what the part showed.
    EXPECT_TRUE(pageA->ThumbnailShown().convertToFormat(QImage::Format_RGB32).copy(part) == read);
    deleteAll();
    const QImage emptied = leave();
    EXPECT_FALSE(emptied == read);
    EXPECT_TRUE(emptied == PartPainted(*pageA, part)) << "painted again, the same";
    pageA->FormActivate(pageA);
    EXPECT_TRUE(PartPainted(*pageA, part) == emptied);
    EXPECT_TRUE(leave() == emptied);
    // Zoomed while left: the window shows the picture the zoom drew from the block, not the
    // objects at the zoom they were left at.
    Main().SetPgZoom(pageA, 4);
    const qint64 zoomed = pageA->Thumbnail.cacheKey();
    const QImage atFour = PartPainted(*pageA, part);
    EXPECT_FALSE(atFour == emptied);
    EXPECT_EQ(pageA->ThumbnailShown().cacheKey(), zoomed);
    EXPECT_TRUE(pageA->Thumbnail.convertToFormat(QImage::Format_RGB32).copy(part) == atFour);
}

TEST_F(PageTest, PagesLeftBeyondThoseKeptDrawTheirThumbnailsOldestFirst)
{
    std::vector<THmPage*> pages;
    std::vector<qint64> blank;
    for (int i = 0; i < 40; ++i) {
        pages.push_back(OpenPage(AddPage(FullPage())));
        blank.push_back(pages.back()->Thumbnail.cacheKey());
    }
    for (THmPage* page : pages)
        page->FormActivate(page);
    // The last page is active; of the 39 left the oldest 7 drew theirs, the others hold their
    // objects for it.
    for (int i = 0; i < 39; ++i)
        EXPECT_EQ(pages[size_t(i)]->Thumbnail.cacheKey() != blank[size_t(i)], i < 7) << "page " << i;
    for (int i = 0; i < 39; ++i)
        EXPECT_NE(pages[size_t(i)]->ThumbnailShown().cacheKey(), blank[size_t(i)]) << "page " << i;
}

// A pause of the user draws nothing ahead: the page's thumbnail is drawn when the window left
// needs it, after a short stay or a long one alike.
TEST_F(PageTest, APauseDrawsNoThumbnailAhead)
{
    THmPage* other = OpenPage(AddPage({}));
    // A page never shown before, shown, left after the wait.
    auto drawnInTheWait = [&](int wait) {
        THmPage* page = OpenPage(AddPage(FullPage()));
        page->FormActivate(page);
        QTest::qWait(wait);
        other->FormActivate(other);
        const qint64 key = page->Thumbnail.cacheKey();
        return page->ThumbnailShown().cacheKey() == key;
    };
    EXPECT_FALSE(drawnInTheWait(300));
    EXPECT_FALSE(drawnInTheWait(2400));
}
