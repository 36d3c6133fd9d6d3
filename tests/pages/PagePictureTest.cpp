// The page picture to the clipboard and to a file, picture files read into picture
// objects, and the hidden text exports.
#include "KivObj/KivObj.h"
#include "appui/ShowMsg.h"
#include "shell/TDocOpener.h"
#include "support/TestEnv.h"
#include "support/pages/PageFixture.h"

#include <cerrno>

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <functional>
#include <QTemporaryDir>

namespace {

// Works on one open page whose first object is a picture and whose second is a lamp. File dialogs
// are answered with the path in Chosen.
class PagePicture : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        A = AddPage(PageBlocks::Picture(2, 20, 12, 12) + PageBlocks::Lamp(50, 2));
        Page = OpenPage(A);
        Page->FormActivate(Page);
        // Chosen is read when the dialog is asked for, so a test sets it just before each command;
        // an empty path stands for a cancel.
        UiSeams::SetFileHook([this](const UiSeams::TFileCall&) { return Chosen; });
    }
    // A picture file of w x h, white with a black top-left pixel.
    QString PictureFile(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.setPixel(0, 0, qRgb(0, 0, 0));
        const QString path = Dir.filePath(QStringLiteral("p%1x%2.bmp").arg(w).arg(h));
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a path.
        EXPECT_TRUE(img.save(path, "BMP"));
        return path;
    }
    // Sets the list, the object's own flag and the current object together, then refreshes the
    // edit menu, so that the commands find a consistent selection.
    void Select(TKivObj* o)
    {
        Page->SelList = {o};
        o->SetSelected(true);
        Page->CurObj = o;
        Main().EditMenuRefresh(*Page);
    }

    QTemporaryDir Dir;
    QString Chosen;
    int A = 0;
    THmPage* Page = nullptr;
};

}

TEST_F(PagePicture, ColoursTurnBlackOrWhite)
{
    // Colour values with blue in the high byte.
    struct TCase {
        quint32 Value;
        bool Black;
    };
    // The limit is not plain half brightness: 0x8080FF has a qGray of 171 and still turns black,
    // while 0xFFC080 with 179 turns white.
    for (const TCase c : {TCase{0x808080, true}, TCase{0x8080FF, true}, TCase{0xFFC080, false},
                          TCase{0xFFFFFF, false}, TCase{0x000000, true}}) {
        QImage img(1, 1, QImage::Format_RGB32);
        // Red is the low byte, so 0x8080FF is red 255, green 128, blue 128.
        img.setPixel(0, 0, qRgb(int(c.Value & 0xFF), int(c.Value >> 8 & 0xFF), int(c.Value >> 16)));
        TKivObj::BmpModify(img);
        EXPECT_EQ(qGray(img.pixel(0, 0)) < 128, c.Black) << std::hex << c.Value;
    }
}

TEST_F(PagePicture, PicturesReadAreCutToThePanelScreen)
{
    TVhm& v = Main();
    // Larger than the 128 x 64 screen in both directions, so both have to be cut.
    Chosen = PictureFile(200, 100);
    TKivObj* pic = (*Page->ObjList)[0].get();
    Select(pic);
    v.Modified = false;
    v.TbBmpReadClick(v.TbBmpRead);
    // 128 x 64 panel pixels of 2 x 2 dots.
    EXPECT_EQ(pic->ObjBmp.Width(), 128 * 2);
    EXPECT_EQ(pic->ObjBmp.Height(), 64 * 2);
    EXPECT_TRUE(v.Modified);
    // The inspector's file row names the file read.
    EXPECT_EQ(static_cast<TStBmp*>(pic)->BmpFile, Chosen);

    TKivObj* act = Page->AddObj(6, 0, 0);
    Select(act);
    // This object holds one picture per state. With no state chosen there is nowhere to put the
    // file, and the command answers with a message.
    v.TbState_Box->setCurrentIndex(-1);
    v.TbBmpReadClick(v.TbBmpRead);
    EXPECT_EQ(Messages, QStringList{MsgText(64)});
    v.TbState_Box->setCurrentIndex(1);
    v.TbBmpReadClick(v.TbBmpRead);
    auto* a = static_cast<TActBmp*>(act);
    // The picture went to the state chosen in the box.
    EXPECT_EQ(a->CurPt, 1);
    EXPECT_EQ(a->ObjBmp.Width(), 128 * 2);
    EXPECT_EQ(a->ObjBmp.Height(), 64 * 2);
}

// A damaged picture file, cut short, as every picture object reads it: its top-left part,
// no larger than the panel screen (128 x 64).
TEST_F(PagePicture, ATruncatedHugePictureIsCutToThePanelScreen)
{
    TVhm& v = Main();
    QImage big(4000, 4000, QImage::Format_Mono);
    big.fill(1);
    big.setPixel(0, 0, 0);
    const QString whole = Dir.filePath("big.bmp");
    ASSERT_TRUE(big.save(whole, "BMP"));
    QFile in(whole);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    in.close();
    Chosen = Dir.filePath("cut.bmp");
    QFile out(Chosen);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // One bit per pixel makes 500 bytes a row, about 2,000,000 in all; a third of that is left.
    out.write(bytes.left(bytes.size() / 3));
    out.close();
    // A precondition: if the reader refused the file, the test would take the route of an
    // unreadable picture instead.
    ASSERT_FALSE(QImageReader(Chosen).read().isNull()) << "the reader takes a file cut short";

    struct TCase {
        TKivObjType Type;
        std::function<QSize(TKivObj&)> Size;  // the loaded picture's size in panel pixels
    };
    // Type 5 keeps its picture in dots, two per panel pixel, hence the halving; the state pictures
    // of the others are already in panel pixels.
    const TCase cases[] = {
        {5, [](TKivObj& o) { return QSize(o.ObjBmp.Width() / 2, o.ObjBmp.Height() / 2); }},
        {6, [](TKivObj& o) { const TKivBitmap& b = static_cast<TActBmp&>(o).StateBmps[0];
                return QSize(b.Width(), b.Height()); }},
        {13, [](TKivObj& o) { const TKivBitmap& b = static_cast<TKivBtnBase&>(o).StateBmps[0];
                return QSize(b.Width(), b.Height()); }},
        {18, [](TKivObj& o) { const TKivBitmap& b = static_cast<TLight&>(o).StateBmps[0];
                return QSize(b.Width(), b.Height()); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Type);
        TKivObj* o = Page->AddObj(c.Type, 0, 0);
        ASSERT_TRUE(o);
        Select(o);
        v.TbState_Box->setCurrentIndex(0);
        Messages.clear();
        v.TbBmpReadClick(v.TbBmpRead);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
        EXPECT_EQ(c.Size(*o), QSize(128, 64));
    }
}

TEST_F(PagePicture, AnUnreadableFileLeavesTheObject)
{
    TVhm& v = Main();
    Chosen = Dir.filePath("not-a-picture.bmp");
    QFile f(Chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Begins like a BMP file, but no valid header follows.
    f.write("BM not really");
    f.close();
    TKivObj* pic = (*Page->ObjList)[0].get();
    Select(pic);
    const int w = pic->ObjBmp.Width();
    v.Modified = false;
    v.TbBmpReadClick(v.TbBmpRead);
    EXPECT_EQ(Messages, QStringList{MsgText(630).arg(Chosen)});
    EXPECT_EQ(pic->ObjBmp.Width(), w);
    EXPECT_FALSE(v.Modified);
    // Outside normal pages nothing is read.
    Messages.clear();
    // The file is still unreadable, so the absence of a message shows that reading was not even
    // tried.
    v.EditMode = 2;
    v.TbBmpReadClick(v.TbBmpRead);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PagePicture, ClipboardAndFileTakeTheClientSize)
{
    TVhm& v = Main();
    v.MmImageToClipBrdClick(v.MmImageToClipBrd);
    const QImage clip = QGuiApplication::clipboard()->image();
    EXPECT_EQ(clip.size(), Page->ClientSize());
    // 128 x 64 panel pixels of 2 x 2 dots, doubled again in the window: 512 x 256.
    EXPECT_EQ(clip.size(), QSize(128 * 2 * 2, 64 * 2 * 2));
    // White where no object lies.
    EXPECT_EQ(qGray(clip.pixel(0, 0)), 255);

    Chosen = Dir.filePath("page.bmp");
    v.MmImageToFileClick(v.MmImageToFile);
    EXPECT_EQ(QImage(Chosen).size(), Page->ClientSize());
    // A folder that cannot be written is reported with the cause the system gave.
    Chosen = Dir.filePath("missing/page.bmp");
    v.MmImageToFileClick(v.MmImageToFile);
    EXPECT_EQ(Messages, QStringList{WithWriteCause(MsgText(632).arg(Chosen), ENOENT)});
}

TEST_F(PagePicture, TextExportsOfThePage)
{
    TVhm& v = Main();
    v.MmPageSaveClick(v.MmPageSave);
    QFile page(AppFolders::UserFile("Page.txt"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray dump = page.readAll();
    // 128 * 64 / 8 = 1024 bytes of picture, each written as 6 characters.
    EXPECT_EQ(dump.size(), 6144);
    // The length is given because the text holds a zero byte, where a plain C string would end.
    EXPECT_EQ(dump.left(6), QByteArray("0x00,\0", 6));

    const QByteArray rows = TVhm::RowPackedPage(*Page);
    // 64 rows of 128 / 8 = 16 bytes.
    EXPECT_EQ(rows.size(), 64 * 16);
    // The lamp's top-left corner at panel pixel (50, 2): row 2, byte 6, bit 7 - (50 - 48).
    QByteArray packed;
    Page->PaintPageData(packed, 0);
    // Here a byte holds eight pixels down a column: byte 50 is column 50, rows 0 to 7, and 0x04 is
    // row 2. In the row packing the same pixel is byte 2 * 16 + 6 = 38, bit 5, which is 0x20.
    const bool black = packed[50] & 0x04;
    EXPECT_EQ(bool(quint8(rows[2 * 16 + 6]) & 0x20), black);

    // The row export writes the chosen file; a cancel writes nothing.
    Chosen.clear();
    v.MmPage1SaveClick(v.MmPage1Save);
    Chosen = Dir.filePath("rows.txt");
    QUrl opened;
    // Catches the request to open the written file, so no outside program starts.
    TDocOpener::SetHook([&](const QUrl& u) {
        opened = u;
        return true;
    });
    v.MmPage1SaveClick(v.MmPage1Save);
    // The hook refers to a local variable and must be gone before the test returns.
    TDocOpener::SetHook({});
    EXPECT_EQ(QFileInfo(Chosen).size(), 6144);
    EXPECT_EQ(opened, QUrl::fromLocalFile(Chosen));
}
