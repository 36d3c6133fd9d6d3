// The start-up and user-menu page window on a real main window: size and zoom by model,
// decoding and compiling its page data, its edit rules where they differ from a normal
// page's, and the panel picture it packs.
#include "KivObj/KivObj.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelImage.h"
#include "appui/ShowMsg.h"
#include "appui/TMsgList.h"
#include "pages/TClipPayload.h"
#include "pages/TImagePage.h"
#include "pages/TPageCanvas.h"
#include "pages/TScratchFile.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"
#include "support/pages/TFakePageHost.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QtTest/QTest>

namespace {

using namespace PageBlocks;

// Reads a big-endian 16-bit value, so bytes 01 2C give 300. The quint8 casts stop a byte of 0x80
// or more from being sign-extended into the upper bits. The caller must make sure that at + 1 is
// inside the block.
quint16 U16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

// The type codes of a block's records in order.
std::vector<int> Types(const QByteArray& block)
{
    std::vector<int> t;
    // A record starts with its type in bytes 0-1 and its length in bytes 2-3, and the length
    // includes these four header bytes. A length below 4 ends the walk, since a length of 0 would
    // otherwise keep p in place for ever. A last record that claims more than the block holds is
    // still listed.
    for (int p = 0; p + 4 <= block.size() && U16(block, p + 2) >= 4; p += U16(block, p + 2))
        t.push_back(qint16(U16(block, p)));
    return t;
}

// Fixture for the image page windows. It starts in edit mode 1 with an empty start-up page, and a
// test that wants the user menu or a normal page sets mode 2 or 3 itself.
class ImagePageTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Main().EditMode = 1;
        Main().StartPgData->PgData.clear();
    }
    void TearDown() override
    {
        // The image pages a test left open go before the base fixture takes down its own set-up.
        Main().FreeImagePages();
        PageTest::TearDown();
    }

    // The start-up page window opened on data.
    TImagePage* Start(const QByteArray& data = {})
    {
        // The data is put in place before the click, because the window decodes it on opening. A
        // test that opens the page again calls FreeImagePages first, so that a new window is made.
        Main().StartPgData->PgData = data;
        Main().MmStartPgClick(nullptr);
        EXPECT_TRUE(FirstPage);
        return FirstPage;
    }
    QByteArray& StartData() { return Main().StartPgData->PgData; }
    int Compile(TImagePage* page)
    {
        // Activating pages or the test itself may have left another mode, so the start-up mode is
        // set again before storing. The result is the number of bytes stored, 0 for an empty page.
        Main().EditMode = 1;
        return page->CompilePage();
    }
    // Message n was shown, its places filled with anything.
    bool Shown(int n) const
    {
        // Turns the message text into a pattern by escaping the fixed parts and putting .* where
        // %1, %2 and so on stood: "Page %1 of %2" matches "Page 3 of 9". The pattern is tied to
        // the start only, so text after it is allowed, and a filled-in value may contain line
        // breaks.
        QStringList parts = MsgText(n).split(QRegularExpression(QStringLiteral("%\\d")));
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        const QString pattern = parts.join(QStringLiteral(".*"));
        const QRegularExpression text(QStringLiteral("^") + pattern, QRegularExpression::DotMatchesEverythingOption);
        return std::any_of(Messages.begin(), Messages.end(), [&](const QString& m) {
            // A message also counts when it begins with the placeholder that TMsgList gives for
            // this number.
            return text.match(m).hasMatch() || m.startsWith(TMsgList::Placeholder(n));
        });
    }
    // A static text of one line placed at (x, y) page pixels, selected alone.
    TKivObj* Text(TImagePage* page, int x, int y, const QString& line = QStringLiteral("AB"))
    {
        page->Tool = 0;
        TKivObj* o = page->AddObj(1, x, y);
        if (auto* t = dynamic_cast<TStTxt*>(o)) {
            // The new object's text is replaced by one line that carries its own length, and the
            // bitmap is then repainted to match. Without the repaint it would still show the text
            // it was made with.
            t->Lines = {TnvLine{qint32(line.size()), line, {}}};
            t->BmpRePaint();
        }
        return o;
    }
};

// ---- Size, zoom and the page picture's rows by model -----------------------------------

struct TSizeCase {
    int Model;
    bool WindowHalved;   // models 2 to 8
    bool PictureHalved;  // models 7 and 8
    bool BitmapHalved;   // models 7 and above, at creation
};

TEST_F(ImagePageTest, WindowPictureAndBitmapHeightsFollowTheModel)
{
    // Each case separates the three rules: model 0 halves nothing, 3 only the window, 7 all three,
    // and 9 only the bitmap.
    for (const TSizeCase c : {TSizeCase{0, false, false, false}, TSizeCase{3, true, false, false},
                              TSizeCase{7, true, true, true}, TSizeCase{9, false, false, true}}) {
        SCOPED_TRACE(c.Model);
        // The old window must go before the model changes, since the bitmap height is fixed when
        // the window is created.
        Main().FreeImagePages();
        Main().PanelModel = c.Model;
        DevInfo = TVhm::MakeDevInfo(4, c.Model, false);
        ASSERT_TRUE(DevInfo);
        const int w = DevInfo->Width, h = DevInfo->Height, gw = DevInfo->GridWidth, gh = DevInfo->GridHeight;
        TImagePage* page = Start();
        const int z = page->Zoom;
        // The client size is panel pixels times zoom times dots per pixel. For 128 x 64 pixels in
        // 2 x 2 dots at zoom 2 that is 512 x 256, and a halved window would be 512 x 128.
        EXPECT_EQ(page->ClientSize(), QSize(w * z * gw, c.WindowHalved ? h * z * gh / 2 : h * z * gh));
        EXPECT_EQ(page->PackedRows(), c.PictureHalved ? h / 2 : h);
        EXPECT_EQ(page->PackedPageSize(), TPanelImage::PackedSize(w, c.PictureHalved ? h / 2 : h));
        EXPECT_EQ(page->PageBmp.height(), c.BitmapHalved ? h / 2 : h);
    }
}

TEST_F(ImagePageTest, AZoomOtherThanAPowerOfTwoSizesTheWindowAsFour)
{
    TImagePage* page = Start();
    page->SetPgZoom(4);
    const QSize four = page->ClientSize();
    // Three is not a power of two, so both the window and its canvas must end up with the size
    // just measured for zoom 4.
    page->SetPgZoom(3);
    EXPECT_EQ(page->ClientSize(), four);
    EXPECT_EQ(page->Canvas()->size(), four);
}

// ---- Decode and compile ----------------------------------------------------------------

TEST_F(ImagePageTest, AnEmptyStartUpPageCompilesToNoBytesAndOpensEmpty)
{
    StartData() = QByteArray("x");
    TImagePage* page = Start(QByteArray());
    EXPECT_EQ(page->ObjCount(), 0);
    EXPECT_EQ(Compile(page), 0);
    EXPECT_TRUE(StartData().isEmpty());
}

TEST_F(ImagePageTest, PicturesTextsAndShapesKeepTheirOrderAndAnUnchangedPageItsBytes)
{
    // Written by a page first, so the block is as this editor stores it.
    TImagePage* page = Start(Picture(2, 2, 12, 12) + Shape(0, 0, 30, 20) + Picture(20, 10, 8, 8));
    Text(page, 8, 8);
    const int n = Compile(page);
    ASSERT_EQ(n, StartData().size());
    const QByteArray stored = StartData();
    // Pictures, the shape and the text stay in the order they were placed and are not grouped by
    // type, because the order decides what covers what.
    EXPECT_EQ(Types(stored), (std::vector<int>{5, 17, 5, 1}));
    Main().FreeImagePages();
    page = Start(stored);
    ASSERT_EQ(page->ObjCount(), 4);
    // ObjListDataChx encodes the object list as it now stands, so this checks the decode before
    // anything is stored again.
    EXPECT_EQ(Types(page->ObjListDataChx()), Types(stored));
    EXPECT_EQ((*page->ObjList)[1]->ObjType, 17);
    EXPECT_EQ((*page->ObjList)[3]->ObjType, 1);
    EXPECT_EQ(Compile(page), stored.size());
    EXPECT_EQ(StartData(), stored);
}

// Damaged and foreign start-up blocks, one hex block a line (tests/data/pages/imagepage.blocks):
// none may hang the decode, and none is changed by storing the page unedited.
TEST_F(ImagePageTest, DamagedBlocksOpenWithoutHangAndKeepTheirBytes)
{
    QFile f(TestEnv::DataDir() + "/pages/imagepage.blocks");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    int cases = 0;
    while (!in.atEnd()) {
        // Text after # is dropped and blank lines are skipped. What is left is a case name, a
        // space and the hex bytes, which may have spaces between them.
        const QString line = in.readLine().section(u'#', 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QString name = line.section(u' ', 0, 0);
        const QByteArray block = QByteArray::fromHex(line.section(u' ', 1).remove(u' ').toLatin1());
        SCOPED_TRACE(name.toStdString());
        ++cases;
        Main().FreeImagePages();
        TImagePage* page = Start(block);
        // Even a damaged block must report a successful store. Since nothing was edited, the
        // original bytes stay, including those the decode could not use.
        EXPECT_GE(Compile(page), 0);
        EXPECT_EQ(StartData(), block);
    }
    // Guards against a file with few or no usable lines, which would let the loop pass without
    // testing much.
    EXPECT_GE(cases, 5);
}

TEST_F(ImagePageTest, ADamagedPageIsStoredOnceEditedAndSaidSo)
{
    const QByteArray good = Picture(2, 2, 8, 8);
    // The second picture's record claims 200 bytes, more than the block has left. Decoding stops
    // there with message 750 and only the first picture becomes an object.
    TImagePage* page = Start(good + WithLength(Picture(20, 2, 8, 8), 200));
    EXPECT_TRUE(Shown(750));
    EXPECT_EQ(page->ObjCount(), 1);
    Text(page, 40, 40);
    ASSERT_GT(Compile(page), 0);
    // After an edit the block is written from the objects, so the damaged second record is gone
    // and the new text follows the first picture.
    EXPECT_EQ(Types(StartData()), (std::vector<int>{5, 1}));
}

TEST_F(ImagePageTest, AStartUpPageThatCannotBeStoredStaysOpenAndModified)
{
    TImagePage* page = Start();
    Text(page, 4, 4);
    Main().Modified = true;
    // A folder where the scratch file should be.
    const QString scratch = TScratchFile::PathFor(Main().PrjName);
    // The store cannot write its scratch file while a folder has that name. Closing must then be
    // refused, with the window, the modified mark and the old data all kept.
    ASSERT_TRUE(QDir().mkpath(scratch));
    EXPECT_FALSE(page->close());
    EXPECT_EQ(FirstPage, page);
    EXPECT_TRUE(Main().Modified);
    EXPECT_TRUE(Shown(751));
    EXPECT_TRUE(StartData().isEmpty());
    EXPECT_FALSE(Main().CompileStartPage());
    QDir(scratch).removeRecursively();
    EXPECT_TRUE(page->close());
    // The closed window is deleted later through the event queue. No event loop runs here, so the
    // deletion has to be delivered by hand before FirstPage can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FirstPage, nullptr);
    EXPECT_EQ(Types(StartData()), std::vector<int>{1});
}

TEST_F(ImagePageTest, FontsAreStoredAsTheyAre)
{
    TImagePage* page = Start();
    TKivObj* o = Text(page, 4, 4);
    o->ObjFont = QFont(QStringLiteral("No Such Face Anywhere"));
    o->ObjFont.setPixelSize(9);  // no point size
    ASSERT_GT(Compile(page), 0);
    // QFont reports a point size of -1 once a pixel size is set. Byte 13 must hold 0 and not the
    // 0xFF that -1 would leave.
    EXPECT_EQ(quint8(StartData()[13]), 0);
    EXPECT_TRUE(StartData().contains("No Such Face Anywhere"));
}

// ---- Activation --------------------------------------------------------------------------

TEST_F(ImagePageTest, ActivatingTheStartUpPageStoresAndReleasesTheActivePage)
{
    Main().EditMode = 3;
    const int n = AddPage(QByteArray());
    THmPage* normal = OpenPage(n);
    normal->FormActivate(normal);
    // This picture exists only in the normal page's object list. It must reach the page's block
    // before activating the start-up page releases that list.
    normal->AddObj(5, 0, 0);
    Main().Modified = true;
    TImagePage* page = Start();
    page->FormActivate(page);
    EXPECT_EQ(Main().EditMode, 1);
    // ObjList is an optional, and a released page has no list at all, which differs from an empty
    // one.
    EXPECT_FALSE(normal->ObjList.has_value());
    EXPECT_EQ(Types(Block(n)), std::vector<int>{5});
}

TEST_F(ImagePageTest, UserMenuActivationDeselectsAndTheStepButtonsFollowThePosition)
{
    Main().EditMode = 2;
    // The middle page has no data but still gets its own window, so the list has three and the
    // first and last have a neighbour on one side only.
    for (const QByteArray& b : {Picture(0, 0, 8, 8), QByteArray(), Picture(1, 1, 4, 8)}) {
        auto e = std::make_unique<PgDataStr>();
        e->PgData = b;
        Main().UserMenuPgDataList.push_back(std::move(e));
    }
    Main().OpenUserMenuPages();
    ASSERT_EQ(Main().UserMenuPages.size(), 3);
    TImagePage* first = Main().UserMenuPages[0];
    // A selection and a tool are set first, so that activation has something to clear.
    first->PopSelAllClick(first);
    first->Tool = 5;
    first->FormActivate(first);
    EXPECT_TRUE(first->SelList.empty());
    EXPECT_EQ(first->Tool, 0);
    EXPECT_FALSE(Main().TbPrePg->isEnabled());
    EXPECT_TRUE(Main().TbNextPg->isEnabled());
    TImagePage* last = Main().UserMenuPages[2];
    last->FormActivate(last);
    EXPECT_TRUE(Main().TbPrePg->isEnabled());
    EXPECT_FALSE(Main().TbNextPg->isEnabled());
    EXPECT_EQ(ImagePage, last);
    // Closing a menu page only minimises it.
    EXPECT_FALSE(last->close());
    EXPECT_TRUE(last->isMinimized());
}

// ---- Editing -------------------------------------------------------------------------------

struct TDragCase {
    const char* Name;
    QPoint Down, Up;
    QPoint At;  // where the static picture lands
};

// Dragging up and to the left takes the release point, while the other two directions take the
// press point. For up-right the picture therefore lands at (40, 80), although the mouse was let go
// at (80, 40). The coordinates are multiples of 4, so rounding to whole panel pixels cannot blur
// the result.
TEST_F(ImagePageTest, APlacedObjectTakesThePointTheDragDirectionChooses)
{
    // Zoom 2, dots 2 x 2: a panel pixel is 4 page pixels.
    for (const TDragCase c : {TDragCase{"up-left", {80, 80}, {40, 40}, {40, 40}},
                              TDragCase{"up-right", {40, 80}, {80, 40}, {40, 80}},
                              TDragCase{"down-right", {40, 40}, {80, 80}, {40, 40}}}) {
        SCOPED_TRACE(c.Name);
        Main().FreeImagePages();
        TImagePage* page = Start();
        page->Tool = 5;
        QTest::mousePress(page->Canvas(), Qt::LeftButton, {}, c.Down);
        QTest::mouseMove(page->Canvas(), c.Up);
        QTest::mouseRelease(page->Canvas(), Qt::LeftButton, {}, c.Up);
        ASSERT_TRUE(page->CurObj);
        EXPECT_EQ(QPoint(page->CurObj->Left, page->CurObj->Top), c.At);
        EXPECT_EQ(page->CurObj->ObjType, 5);
    }
}

TEST_F(ImagePageTest, PastingOneTextTwiceShiftsEachCopyAndNearTheEdgeBack)
{
    TImagePage* page = Start();
    TKivObj* o = Text(page, 8, 8);
    page->SelList = {o};
    o->SetSelected(true);
    page->PopCopyClick(page);
    page->PopPasteClick(page);
    // The shift is worked out from the object's own size factor, so the test holds at another
    // zoom.
    const int d = int(2 * o->ObjSize);
    ASSERT_EQ(page->ObjCount(), 2);
    EXPECT_EQ(QPoint(page->CurObj->Left, page->CurObj->Top), QPoint(8 + d, 8 + d));
    // The shift counts from the copied text's place and not from the last paste, so the second
    // copy lands on the first at 8 + d, not 8 + 2d.
    page->PopPasteClick(page);
    EXPECT_EQ(QPoint(page->CurObj->Left, page->CurObj->Top), QPoint(8 + d, 8 + d));

    // At the right and bottom edges the copy goes left and up.
    const QSize client = page->ClientSize();
    TKivObj* edge = Text(page, client.width(), client.height());
    page->SelList = {edge};
    page->PopCopyClick(page);
    page->PopPasteClick(page);
    // Compared with where the text really ended up, since the page need not leave it at the corner
    // point that was asked for.
    EXPECT_EQ(QPoint(page->CurObj->Left, page->CurObj->Top), QPoint(edge->Left - d, edge->Top - d));
}

TEST_F(ImagePageTest, APasteStopsAtTheFirstRecordAnImagePageCannotHold)
{
    TImagePage* page = Start();
    TImagePage* source = page;
    Text(source, 4, 4);
    Text(source, 40, 4);
    const QByteArray texts = source->ObjListDataChx();
    // Two texts, a numeric object and a picture. The numeric one is refused, and the picture after
    // it is not pasted either, although an image page can hold pictures.
    TClipPayload::Put(TClipPayload::ObjFormat, TClipPayload::Wrap(texts + Num22(10, 30) + Picture(2, 2, 8, 8)));
    const int before = page->ObjCount();
    const size_t undo = page->UndoList.size();
    page->PopPasteClick(page);
    EXPECT_TRUE(Shown(390));
    EXPECT_EQ(page->ObjCount(), before + 2);
    EXPECT_EQ(page->SelList.size(), 2u);
    // The partial paste is a single undo step for both texts.
    EXPECT_EQ(page->UndoList.size(), undo + 1);
}

TEST_F(ImagePageTest, ElevenDeletesLeaveTenToUndo)
{
    TImagePage* page = Start();
    for (int i = 0; i < 11; ++i)
        page->AddObj(5, i * 8, 0);
    // Adding the objects may have filled the undo list, so it is emptied to count the deletes
    // alone.
    page->UndoList.clear();
    for (int i = 0; i < 11; ++i) {
        page->SelList = {page->ObjList->back().get()};
        page->PopDelClick(page);
    }
    EXPECT_EQ(page->ObjCount(), 0);
    EXPECT_EQ(page->UndoList.size(), 10u);
    // Ten undos bring back ten objects and the last two find nothing left. The oldest of the
    // eleven steps was dropped, so the first deleted object stays gone.
    for (int i = 0; i < 12; ++i)
        page->PopUndoClick(page);
    EXPECT_EQ(page->ObjCount(), 10);
}

TEST_F(ImagePageTest, MovesResizesAndZOrderMarkTheProjectAndAnArrowMoveUndoes)
{
    TImagePage* page = Start();
    TKivObj* a = page->AddObj(5, 0, 0);
    TKivObj* b = page->AddObj(5, 4, 4);
    page->SelList = {a};
    page->CurObj = a;
    const QPoint was(a->Left, a->Top);
    quint16 right = 39;
    Main().Modified = false;
    page->FormKeyDown(right, 0);
    EXPECT_TRUE(Main().Modified);
    // An arrow key moves by one panel pixel, which is the zoom times 2 dots, or 4 page pixels at
    // zoom 2.
    EXPECT_EQ(a->Left, was.x() + page->Zoom * 2);
    page->PopUndoClick(page);
    ASSERT_EQ(page->ObjCount(), 2);
    EXPECT_EQ((*page->ObjList)[0]->Left, was.x());

    // The top-most of two overlapping objects goes no higher; to the bottom it goes.
    a = (*page->ObjList)[0].get();
    // Both pointers are fetched again because undo may have rebuilt the list with new objects.
    b = (*page->ObjList)[1].get();
    page->CurObj = b;
    Main().Modified = false;
    // The object is already on top, so the command must leave the order as it is.
    page->MmMoveUpClick(page);
    EXPECT_EQ((*page->ObjList)[1].get(), b);
    page->MmMovbuttonClick(page);
    EXPECT_EQ((*page->ObjList)[0].get(), b);
    EXPECT_TRUE(Main().Modified);
    ASSERT_GT(Compile(page), 0);
    // Bytes 4-5 of the first record hold its left edge in panel pixels. For b at 4 page pixels and
    // zoom 2 that is 4 / 2 / 2 = 1, while a at 0 would give 0, so this shows that b is now stored
    // first.
    EXPECT_EQ(U16(StartData(), 4), b->Left / page->Zoom / 2);
}

TEST_F(ImagePageTest, InUserMenuModeAnObjectIsNotDraggedButKeysStillEdit)
{
    Main().EditMode = 2;
    auto e = std::make_unique<PgDataStr>();
    e->PgData = Picture(4, 4, 8, 8) + Picture(30, 4, 8, 8);
    Main().UserMenuPgDataList.push_back(std::move(e));
    Main().OpenUserMenuPages();
    TImagePage* page = Main().UserMenuPages.front();
    page->FormActivate(page);
    TKivObj* o = page->ObjList->front().get();
    const QPoint at(o->Left, o->Top);
    // The press lands in the middle of the first picture, so it selects that picture but must not
    // move it.
    const QPoint inside = at + QPoint(o->Width / 2, o->Height / 2);
    QTest::mousePress(page->Canvas(), Qt::LeftButton, {}, inside);
    QTest::mouseMove(page->Canvas(), inside + QPoint(40, 40));
    QTest::mouseRelease(page->Canvas(), Qt::LeftButton, {}, inside + QPoint(40, 40));
    EXPECT_EQ(QPoint(o->Left, o->Top), at);
    ASSERT_EQ(page->SelList.size(), 1u);
    QTest::keyClick(page->Canvas(), Qt::Key_Right);
    EXPECT_GT(o->Left, at.x());
    QTest::keyClick(page->Canvas(), Qt::Key_Delete);
    EXPECT_EQ(page->ObjCount(), 1);
    EXPECT_EQ(Main().EditMode, 2);
}

TEST_F(ImagePageTest, ShiftLeftOnAOnePixelWideObjectKeepsItsWidth)
{
    TImagePage* page = Start();
    TKivObj* o = page->AddObj(5, 0, 0);
    // One panel pixel is the narrowest width; a further step to the left would make it 0.
    o->SetWidth(page->Zoom * 2);
    page->SelList = {o};
    quint16 left = 37;
    page->FormKeyDown(left, ssShift);
    EXPECT_EQ(o->Width, page->Zoom * 2);
}

// ---- The panel's picture -------------------------------------------------------------------

// Packed bytes by hand: model 0 is 128 x 64 panel pixels in 2 x 2 dots, 8 bands of 128.
TEST_F(ImagePageTest, PackingFixtures)
{
    // Each byte holds eight rows of one column, so 64 rows make 8 bands of 128 bytes, 1024 in all.
    const int one = 128 * 8;
    // An empty page: all white.
    TImagePage* page = Start();
    // The buffer starts with a pattern other than white, which shows that packing overwrites each
    // byte of its range.
    QByteArray buf(one, char(0x55));
    EXPECT_EQ(page->PaintPageData(buf, 0), one);
    EXPECT_EQ(buf, QByteArray(one, '\0'));

    // A picture's band lands where it is placed; a second one over it covers it, white
    // included; a line shape over it only adds black.
    Main().FreeImagePages();
    const QByteArray below = Picture(0, 8, 8, 8), over = Picture(4, 8, 8, 8);
    page = Start(below + over + Shape(0, 15, 20, 15));
    buf.fill('\0');
    ASSERT_EQ(page->PaintPageData(buf, 0), one);
    // The last 8 bytes of a picture record are its columns. The upper picture starts at column 4,
    // so 4 bytes of the lower one remain, followed by all 8 of the upper one.
    QByteArray band = below.right(8).left(4) + over.right(8);
    for (int c = 0; c <= 20; ++c) {
        if (c >= band.size())
            band.append('\0');
        band[c] = char(quint8(band[c]) | 0x80);  // row 15 is bit 7 of the second band
    }
    // Row 8 opens the second band, which begins at byte 128. The line runs from column 0 to 20,
    // hence 21 bytes.
    EXPECT_EQ(buf.mid(128, 21), band);
    EXPECT_EQ(buf.left(128), QByteArray(128, '\0'));

    // Two pages back to back; a buffer too small for the second is refused.
    QByteArray two(2 * one, '\0');
    // PaintPageData returns the offset just past what it wrote, here 1024, and that is where the
    // next page starts.
    const int end = page->PaintPageData(two, page->PaintPageData(two, 0));
    EXPECT_EQ(end, 2 * one);
    EXPECT_EQ(two.mid(one), two.left(one));
    QByteArray small(one + 10, '\0');
    // A page needs 1024 bytes, so from offset 20 it would end at 1044, past the buffer's 1034.
    EXPECT_EQ(page->PaintPageData(small, 20), -1);
    EXPECT_TRUE(Shown(26));
}

TEST_F(ImagePageTest, OnlyTheTopLeftDotOfACellCountsAndALastPartialBandIsWhiteBelow)
{
    TImagePage* page = Start();
    TKivObj* o = page->AddObj(5, 0, 0);
    QImage& img = o->ObjBmp.Image();
    TMonoBmp::Fill(img, false);
    o->ObjBmp.SetPixel(1, 1, true);  // not the top-left dot of panel pixel (0, 0)
    o->ObjBmp.SetPixel(2, 0, true);  // the top-left dot of panel pixel (1, 0)
    QByteArray buf(page->PackedPageSize(), '\0');
    page->PaintPageData(buf, 0);
    EXPECT_EQ(quint8(buf[0]), 0);
    // Bit 0 is the top row of a band, and the byte index is the column.
    EXPECT_EQ(quint8(buf[1]), 1);

    // A screen 60 rows high: the last band's rows 60-63 are 0 even under black.
    DevInfo->Height = 60;
    page->ObjList->clear();
    // SelList holds bare pointers into the object list, so it has to be emptied along with it.
    page->SelList.clear();
    TKivObj* full = page->AddObj(5, 0, 0);
    full->ObjBmp.SetSize(2 * 128, 2 * 60);
    TMonoBmp::Fill(full->ObjBmp.Image(), true);
    full->Left = full->Top = 0;
    buf = QByteArray(page->PackedPageSize(), '\0');
    // 60 rows fill seven bands and half of an eighth, and the size is rounded up to whole bands.
    ASSERT_EQ(buf.size(), 8 * 128);
    page->PaintPageData(buf, 0);
    EXPECT_EQ(quint8(buf[0]), 0xFF);
    // The last band covers rows 56 to 63. Rows 56 to 59 are black and set bits 0 to 3, which gives
    // 0x0F.
    EXPECT_EQ(quint8(buf[7 * 128]), 0x0F);
}

TEST_F(ImagePageTest, ModelsSevenAndEightPackOnlyTheTopHalf)
{
    Main().PanelModel = 7;
    DevInfo = TVhm::MakeDevInfo(4, 7, false);
    const int w = DevInfo->Width, rows = DevInfo->Height / 2;
    // The second picture starts at the first row below the packed half, so none of it may appear
    // in the buffer.
    TImagePage* page = Start(Picture(0, 0, 8, 8) + Picture(0, quint16(rows), 8, 8));
    QByteArray buf(page->PackedPageSize(), '\0');
    ASSERT_EQ(buf.size(), TPanelImage::PackedSize(w, rows));
    EXPECT_EQ(page->PaintPageData(buf, 0), buf.size());
    EXPECT_EQ(buf.left(8), Picture(0, 0, 8, 8).right(8));
    EXPECT_EQ(buf.mid(8), QByteArray(buf.size() - 8, '\0'));
}

}

namespace {

TEST_F(ImagePageTest, ADoubleClickOnAStaticTextOpensTheTextDialogWithThePageAsOwner)
{
    TImagePage* page = Start(Picture(30, 2, 8, 8));
    TKivObj* text = Text(page, 8, 8);
    QStringList shown;
    QWidget* owner = nullptr;
    // The hook stands in for the modal dialog and answers Rejected, so the test does not wait for
    // a user. It notes which dialog was asked for and by whom.
    UiSeams::SetExecHook([&](QDialog& d) {
        shown << d.objectName();
        owner = d.parentWidget();
        return int(QDialog::Rejected);
    });
    page->OpenObjDlg(text);
    EXPECT_EQ(shown, QStringList{QStringLiteral("TxtEdit")});
    EXPECT_EQ(owner, page);
    // A static picture runs the picture command instead: the picture chooser.
    shown.clear();
    int choosers = 0;
    UiSeams::SetFileHook([&](const UiSeams::TFileCall&) {
        ++choosers;
        // An empty name means that the user cancelled the chooser, so the picture stays as it is.
        return QString();
    });
    page->OpenObjDlg(page->ObjList->front().get());
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(choosers, 1);
}

// The start-up page with a text, a picture and a shape, for a person to look at.
TEST_F(ImagePageTest, RendersTheStartUpPage)
{
    Main().resize(900, 600);
    Main().show();
    TImagePage* page = Start(Picture(4, 30, 24, 16) + Shape(2, 2, 120, 60));
    Text(page, 40, 40, QStringLiteral("Start-up"));
    page->SelList = {page->ObjList->back().get()};
    page->SelList.front()->SetSelected(true);
    page->FormActivate(page);
    QCoreApplication::processEvents();
    const QString dir = QCoreApplication::applicationDirPath();
    // Only the saving is checked; the picture is written next to the test program.
    EXPECT_TRUE(Main().grab().save(QDir(dir).filePath(QStringLiteral("ImagePage.png"))));
}

}

namespace {

// The edit commands by mode: the start-up page edits with its selection; the user-menu
// pages are looked at and deleted from only by key.
TEST_F(ImagePageTest, EditCommandsFollowTheModeAndTheSelection)
{
    const auto holds = TVhm::ClipboardHolds;
    // The clipboard test is a shared function pointer, so it is replaced here and put back at the
    // end. The checks in between are EXPECTs, which go on after a failure, so the last line is
    // still reached.
    TVhm::ClipboardHolds = [](const QString& f) { return f == QLatin1String("CF_MYFORMAT"); };
    TVhm& v = Main();
    TImagePage* page = Start(Picture(2, 2, 8, 8) + Picture(20, 2, 8, 8));
    page->FormActivate(page);
    page->EditMenuRefresh();
    EXPECT_FALSE(v.MmCopyAll->isVisible());
    EXPECT_FALSE(v.TbDel->isEnabled());
    EXPECT_TRUE(v.TbPaste->isEnabled());
    EXPECT_TRUE(page->PopSelAll->isEnabled());
    EXPECT_FALSE(v.MmAddPg->isEnabled());
    EXPECT_TRUE(v.TbStTxt->isEnabled());
    EXPECT_FALSE(v.TbVal->isEnabled());

    page->SelList = {page->ObjList->front().get()};
    page->EditMenuRefresh();
    EXPECT_TRUE(v.TbDel->isEnabled());
    EXPECT_TRUE(v.MmMovTop->isEnabled());
    EXPECT_FALSE(v.TbSideUp->isEnabled());
    page->PopSelAllClick(page);
    // Lining up sides needs two or more objects, while changing the order needs exactly one, so
    // the two commands swap states. With several selected there is no current object.
    EXPECT_TRUE(v.TbSideUp->isEnabled());
    EXPECT_FALSE(v.MmMovTop->isEnabled());
    EXPECT_EQ(page->CurObj, nullptr);

    // A user-menu page: nothing of the selection is offered, and no paste anywhere.
    Main().FreeImagePages();
    v.EditMode = 2;
    auto e = std::make_unique<PgDataStr>();
    e->PgData = Picture(2, 2, 8, 8);
    v.UserMenuPgDataList.push_back(std::move(e));
    v.OpenUserMenuPages();
    TImagePage* menu = v.UserMenuPages.front();
    menu->FormActivate(menu);
    menu->SelList = {menu->ObjList->front().get()};
    menu->EditMenuRefresh();
    // One object is selected and the clipboard claims to hold page objects, so it is the mode
    // alone that turns these commands off.
    for (QAction* act : {v.TbDel, v.TbCut, v.TbCopy, v.TbPaste, v.TbUndo, v.TbStepUp, v.MmMovTop, menu->PopSelAll})
        EXPECT_FALSE(act->isEnabled()) << act->objectName().toStdString();
    EXPECT_FALSE(v.MmView->isEnabled());
    TVhm::ClipboardHolds = holds;
}

}

namespace {

// While a transfer runs the window takes nothing: no activation, close, key or mouse.
TEST_F(ImagePageTest, ATransferHoldsTheWindow)
{
    TImagePage* page = Start(Picture(2, 2, 8, 8));
    // The fake wraps the real host, and only its transfer flag is changed for this test.
    TFakePageHost fake(*TPageHost::Current());
    page->SetHost(&fake);
    fake.Transfer = true;
    // The pointer and the mode are set to values that a normal activation would change, so leaving
    // them alone proves it was refused.
    ImagePage = nullptr;
    Main().EditMode = 3;
    page->FormActivate(page);
    EXPECT_EQ(ImagePage, nullptr);
    EXPECT_EQ(Main().EditMode, 3);
    Main().Modified = true;
    EXPECT_FALSE(page->FormClose(page));
    EXPECT_EQ(FirstPage, page);
    TKivObj* o = page->ObjList->front().get();
    page->SelList = {o};
    const int left = o->Left;
    quint16 right = 39;
    page->FormKeyDown(right, 0);
    EXPECT_EQ(o->Left, left);
    // With the picture tool chosen, this press and release would otherwise place a second object.
    page->Tool = 5;
    page->FormMouseDown(Qt::LeftButton, ssLeft, 60, 60);
    page->FormMouseUp(Qt::LeftButton, 0, 60, 60);
    EXPECT_EQ(page->ObjCount(), 1);
    EXPECT_FALSE(page->PopAutoPopup);
    // The page lives on until TearDown but the fake ends with this test, so the real host has to
    // be put back first.
    page->SetHost(TPageHost::Current());
}

}
