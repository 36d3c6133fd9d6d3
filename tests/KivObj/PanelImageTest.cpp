#include "KivObj/TKivObj.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TPanelFont.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TPixelText.h"

#include <QFile>
#include <QFontDatabase>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include "support/KivObj/ObjTestData.h"
#include "support/KivObj/TMonoRef.h"

namespace {
using ObjTestData::Bytes;

QImage Picture(int w, int h, std::initializer_list<QPoint> black)
{
    QImage img = TMonoBmp::Make(w, h);
    for (const QPoint& p : black)
        TMonoBmp::SetPixel(img, p.x(), p.y(), true);
    return img;
}

bool SameBits(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (TMonoBmp::Black(a, x, y) != TMonoBmp::Black(b, x, y))
                return false;
    return true;
}

QImage Noise(int w, int h, QRandomGenerator& rnd)
{
    QImage img = TMonoBmp::Make(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            TMonoBmp::SetPixel(img, x, y, rnd.bounded(2) == 1);
    return img;
}

} // namespace

TEST(PanelImage, PacksTheWorkedExample)
{
    const QImage img = Picture(3, 10, {{0, 0}, {1, 7}, {2, 8}, {2, 9}});
    EXPECT_EQ(TPanelImage::Pack(img), Bytes({0x01, 0x80, 0x00, 0x00, 0x00, 0x03}));

    QImage back = TMonoBmp::Make(3, 10);
    EXPECT_EQ(TPanelImage::Unpack(back, Bytes({0x01, 0x80, 0x00, 0x00, 0x00, 0x03})), 6);
    EXPECT_TRUE(SameBits(back, img));
}

TEST(PanelImage, SizesAndPartialBands)
{
    EXPECT_EQ(TPanelImage::Pack(Picture(1, 1, {{0, 0}})), Bytes({0x01}));
    EXPECT_EQ(TPanelImage::Pack(Picture(1, 1, {})), Bytes({0x00}));
    EXPECT_EQ(TPanelImage::PackedSize(5, 12), 10);
    EXPECT_EQ(TPanelImage::PackedSize(0, 12), 0);

    // Every pixel black: in the second band of a 12-high picture only rows 8-11 exist.
    QImage full = TMonoBmp::Make(5, 12);
    TMonoBmp::Fill(full, true);
    const QByteArray packed = TPanelImage::Pack(full);
    ASSERT_EQ(packed.size(), 10);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(quint8(packed[i]), 0xFF);
        EXPECT_EQ(quint8(packed[5 + i]), 0x0F);
    }
}

TEST(PanelImage, RoundTripsOddSizes)
{
    QRandomGenerator rnd(7);
    for (const QSize s : {QSize(1, 1), QSize(3, 7), QSize(9, 9), QSize(13, 17), QSize(31, 5), QSize(40, 23)}) {
        QImage img = TMonoBmp::Make(s.width(), s.height());
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                TMonoBmp::SetPixel(img, x, y, rnd.bounded(2) == 1);
        const QByteArray packed = TPanelImage::Pack(img);
        EXPECT_EQ(packed.size(), TPanelImage::PackedSize(s.width(), s.height()));
        QImage back = TMonoBmp::Make(s.width(), s.height());
        TPanelImage::Unpack(back, packed);
        EXPECT_TRUE(SameBits(back, img)) << s.width() << "x" << s.height();
    }
}

TEST(PanelImage, OnlyExactBlackPacksAsBlack)
{
    QImage img(3, 1, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(0, 0, 0));
    img.setPixel(1, 0, qRgb(1, 0, 0));
    img.setPixel(2, 0, qRgb(40, 40, 40));
    EXPECT_EQ(TPanelImage::Pack(img), Bytes({0x01, 0x00, 0x00}));
}

TEST(PanelImage, ObjectBitmapSamplesEachDotCell)
{
    TKivObj obj;
    obj.DotWidth = 2;
    obj.DotHeight = 3;
    obj.ObjBmp.SetSize(3 * 2, 10 * 3);
    // Panel pixel (1, 9) is black only at its cell's top-left screen pixel.
    obj.ObjBmp.SetPixel(2, 27, true);
    obj.ObjBmp.SetPixel(5, 1, true);  // inside cell (2, 0) but not its top-left pixel
    EXPECT_EQ(obj.BmpSizeGet(), 6);
    QByteArray buf;
    obj.BmpDataGet(buf);
    EXPECT_EQ(buf, Bytes({0x00, 0x00, 0x00, 0x00, 0x02, 0x00}));

    // Unpacking fills whole dot blocks.
    obj.BmpDataSet(Bytes({0x01, 0x00, 0x00, 0x00, 0x00, 0x02}), 6);
    EXPECT_EQ(obj.BmpWidth(), 6);
    EXPECT_EQ(obj.BmpHeight(), 30);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_TRUE(obj.ObjBmp.Black(x, y));
    EXPECT_FALSE(obj.ObjBmp.Black(2, 0));
    EXPECT_TRUE(obj.ObjBmp.Black(5, 29));
    EXPECT_FALSE(obj.ObjBmp.Black(5, 26));
}

TEST(PanelImage, UnpackingStopsAtTheGivenCount)
{
    TKivObj obj;
    obj.ObjBmp.SetSize(4, 8);
    obj.ObjBmp.Fill(true);
    // The record says two bytes although the buffer holds more: the rest turns white.
    const QByteArray data = Bytes({0xFF, 0x01, 0xFF, 0xFF});
    obj.BmpDataSet(data, 2);
    EXPECT_TRUE(obj.ObjBmp.Black(0, 7));
    EXPECT_TRUE(obj.ObjBmp.Black(1, 0));
    EXPECT_FALSE(obj.ObjBmp.Black(1, 1));
    EXPECT_FALSE(obj.ObjBmp.Black(2, 0));
    EXPECT_FALSE(obj.ObjBmp.Black(3, 0));

    // A count beyond the buffer reads only the buffer; null data changes nothing.
    obj.BmpDataSet(QByteArrayView(data).first(1), 100);
    EXPECT_TRUE(obj.ObjBmp.Black(0, 0));
    EXPECT_FALSE(obj.ObjBmp.Black(1, 0));
    obj.BmpDataSet(QByteArrayView(), 4);
    EXPECT_TRUE(obj.ObjBmp.Black(0, 0));
}

TEST(PanelImage, PageImagesStoreWholeBandsOnly)
{
    TKivBitmap page(128, 64);
    page.SetPixel(127, 63, true);
    QByteArray buf;
    TKivObj::BmpToData(page, buf);
    ASSERT_EQ(buf.size(), 1024);
    EXPECT_EQ(quint8(buf[1023]), 0x80);

    TKivBitmap low(16, 10);
    low.Fill(true);
    QByteArray lowBuf(40, char(0x55));
    TKivObj::BmpToData(low, lowBuf);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(quint8(lowBuf[i]), 0xFF);
    for (int i = 16; i < 20; ++i)  // (16 x 10) / 8 bytes are zeroed, the partial band is not stored
        EXPECT_EQ(quint8(lowBuf[i]), 0x00);
    EXPECT_EQ(quint8(lowBuf[20]), 0x55);

    TKivBitmap back(128, 64);
    back.Fill(true);
    TKivObj::DataToBmp(back, buf);
    EXPECT_TRUE(back.Black(127, 63));
    EXPECT_FALSE(back.Black(0, 0));
}

TEST(PanelImage, BmpModifyThresholdsOnBlue)
{
    QImage img(6, 1, QImage::Format_RGB32);
    const QRgb in[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(192, 192, 192), qRgb(0, 0, 255),
                       qRgb(255, 255, 0), qRgb(128, 128, 128)};
    const QRgb out[] = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 255, 255),
                        qRgb(0, 0, 0), qRgb(0, 0, 0)};
    for (int i = 0; i < 6; ++i)
        img.setPixel(i, 0, in[i]);
    TKivObj::BmpModify(img);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(img.pixel(i, 0) & 0xFFFFFF, out[i] & 0xFFFFFF) << i;
}

TEST(PanelImage, MirrorsInPlace)
{
    TKivBitmap b(3, 2);
    b.SetPixel(0, 0, true);
    b.SetPixel(1, 1, true);
    TKivObj::BmpLeftToRight(b);
    EXPECT_TRUE(b.Black(2, 0));
    EXPECT_FALSE(b.Black(0, 0));
    EXPECT_TRUE(b.Black(1, 1));
    TKivObj::BmpTopToBottom(b);
    EXPECT_TRUE(b.Black(2, 1));
    EXPECT_TRUE(b.Black(1, 0));
}

// A record writer packs pictures out of the corner of a larger scratch picture: whatever
// lies beyond the corner must not reach the packed bytes.
TEST(PanelImage, CornerOfALargerPicturePacksAsThePictureAlone)
{
    QRandomGenerator rnd(11);
    const QImage big = Noise(270, 27, rnd);
    std::vector<int> widths;
    for (int w = 1; w <= 17; ++w)
        widths.push_back(w);
    // Rows of eight bytes and more are packed sixty-four columns at a time.
    widths.insert(widths.end(), {31, 32, 33, 63, 64, 65, 71, 100, 127, 128, 129, 191, 200, 256, 270});
    for (int w : widths)
        for (int h : {1, 2, 7, 8, 9, 15, 16, 17, 27}) {
            QByteArray area("head");
            TPanelImage::PackAreaTo(area, big, w, h);
            const QImage alone = big.copy(0, 0, w, h);
            EXPECT_EQ(area, "head" + TMonoRef::Pack(alone, 1, 1)) << w << "x" << h;
            EXPECT_EQ(TPanelImage::Pack(alone), TMonoRef::Pack(alone, 1, 1)) << w << "x" << h;
        }
    QByteArray none;
    TPanelImage::PackAreaTo(none, big, 0, 5);
    EXPECT_TRUE(none.isEmpty());
}

TEST(PanelImage, ScratchWhitensItsCornerAndGrowsOnlyWhenTooSmall)
{
    QRandomGenerator rnd(5);
    QImage scratch = Noise(70, 20, rnd);
    const QImage before = scratch;
    TMonoBmp::Scratch(scratch, 13, 9);
    EXPECT_EQ(scratch.size(), QSize(70, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 70; ++x) {
            if (x < 13 && y < 9) {
                ASSERT_FALSE(TMonoBmp::Black(scratch, x, y)) << x << "," << y;
            } else if (x >= 16 || y >= 9) {  // the rest of the corner's last byte may be whitened too
                ASSERT_EQ(TMonoBmp::Black(scratch, x, y), TMonoBmp::Black(before, x, y)) << x << "," << y;
            }
        }
    TMonoBmp::Scratch(scratch, 90, 12);
    EXPECT_GE(scratch.width(), 90);
    EXPECT_GE(scratch.height(), 20);
    EXPECT_TRUE(TMonoBmp::IsMono(scratch));
}

// Texts packed one after another through one scratch picture (large before small, tall
// fonts before short ones, desktop fonts) give the bytes of a fresh picture each.
TEST(PanelImage, TextsPackedThroughOneScratchMatchFreshPictures)
{
    QFont desk(QStringLiteral("DejaVu Sans"));
    desk.setPointSize(9);
    QFont bold = TPanelFont::Font(3);
    bold.setBold(true);
    bold.setUnderline(true);
    const struct {
        QFont Font;
        QString Text;
    } cases[] = {
        {TPanelFont::Font(3), QStringLiteral("WWWWWWWWWWWW")}, {TPanelFont::Font(0), QStringLiteral("ab")},
        {bold, QStringLiteral("Pump 2 on")},                    {TPanelFont::Font(1), QStringLiteral("%")},
        {desk, QStringLiteral("Level high")},                  {TPanelFont::Font(2), QStringLiteral("x")},
        {TPanelFont::Font(0), QString()},                      {desk, QStringLiteral("ok")},
    };
    QImage scratch;
    for (const auto& c : cases) {
        const int w = TPixelText::Width(c.Font, c.Text), h = TPixelText::LineHeight(c.Font);
        // Also cut narrower than the text, as a button's inner width cuts its label.
        for (const int cut : {w, w / 2}) {
            QImage fresh = TMonoBmp::Make(cut, h);
            TPixelText::Draw(fresh, c.Font, 0, 0, c.Text);
            QByteArray reused;
            TPanelImage::PackTextTo(reused, c.Font, c.Text, cut, h, scratch);
            EXPECT_EQ(reused, TPanelImage::Pack(fresh)) << c.Text.toStdString() << " " << cut;
        }
    }
}

// A run's text pictures hand out a repeated text's bytes without drawing it again; any
// change of font, style, text or size is a text of its own.
TEST(PanelImage, RepeatedTextsOfARunMatchFreshPictures)
{
    QFont bold = TPanelFont::Font(0);
    bold.setBold(true);
    QFont desk(QStringLiteral("DejaVu Sans"));
    desk.setPointSize(9);
    const struct {
        QFont Font;
        QString Text;
        int Cut;  // narrower than the text by this much, as a button's inner width cuts it
    } cases[] = {
        {TPanelFont::Font(0), QStringLiteral("ON"), 0},  {TPanelFont::Font(3), QStringLiteral("ON"), 0},
        {bold, QStringLiteral("ON"), 0},                 {TPanelFont::Font(0), QStringLiteral("ON"), 3},
        {TPanelFont::Font(0), QStringLiteral("OFF"), 0}, {desk, QStringLiteral("ON"), 0},
        {TPanelFont::Font(0), QStringLiteral("ON"), 0},  {TPanelFont::Font(3), QStringLiteral("ON"), 0},
        {bold, QStringLiteral("ON"), 0},                 {desk, QStringLiteral("ON"), 0},
    };
    TRunPacks packs;
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            const int w = TPixelText::Width(c.Font, c.Text) - c.Cut, h = TPixelText::LineHeight(c.Font);
            QImage fresh = TMonoBmp::Make(w, h);
            TPixelText::Draw(fresh, c.Font, 0, 0, c.Text);
            QByteArray run("head");
            packs.PackText(run, c.Font, c.Text, w, h);
            EXPECT_EQ(run, "head" + TPanelImage::Pack(fresh)) << c.Text.toStdString() << " " << round;
        }
}

// Text pictures outlive their run: a later run hands them out too, also after more texts
// than are kept have gone through and after the desktop's fonts changed, each still the
// text's own picture.
TEST(PanelImage, TextsOfEarlierRunsMatchFreshPictures)
{
    const auto fresh = [](const QFont& font, const QString& text, int w, int h) {
        QImage img = TMonoBmp::Make(w, h);
        TPixelText::Draw(img, font, 0, 0, text);
        return TPanelImage::Pack(img);
    };
    QFont desk(QStringLiteral("DejaVu Sans"));
    desk.setPointSize(9);
    const QFont fonts[] = {TPanelFont::Font(0), TPanelFont::Font(3), desk};
    const auto check = [&](TRunPacks& run, int first, int count, const char* when) {
        int wrong = 0;
        for (int i = first; i < first + count; ++i) {
            const QFont& font = fonts[i % 3];
            const QString text = QStringLiteral("T%1").arg(i);
            const int w = TPixelText::Width(font, text) - i % 4, h = TPixelText::LineHeight(font);
            QByteArray out;
            run.PackText(out, font, text, w, h);
            wrong += out != fresh(font, text, w, h);
        }
        EXPECT_EQ(wrong, 0) << when;
    };
    {
        TRunPacks run;
        check(run, 0, 300, "first run");
    }
    TRunPacks second;
    check(second, 0, 300, "next run");
    check(second, 300, 40000, "past what is kept");
    check(second, 0, 300, "after the store was emptied");
    QFile face(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    ASSERT_TRUE(face.open(QIODevice::ReadOnly));
    const int id = QFontDatabase::addApplicationFontFromData(face.readAll());
    ASSERT_GE(id, 0);
    check(second, 0, 300, "fonts added");
    QFontDatabase::removeApplicationFont(id);
    check(second, 0, 300, "fonts taken out");
}

// A picture that objects share is packed once in a run of pages, and packed anew once it
// is drawn on, whichever object holds it.
TEST(PanelImage, SharedPicturesOfARunFollowTheirDrawing)
{
    QRandomGenerator rnd(3);
    QImage shared = Noise(20, 12, rnd);
    const QImage other = shared;  // a second object's copy
    TRunPacks packs;
    packs.KeepPictures();
    const auto packed = [&](const QImage& img, int dot) {
        QByteArray out;
        packs.PackPicture(out, img, dot, dot);
        return out;
    };
    EXPECT_EQ(packed(shared, 1), TMonoRef::Pack(shared, 1, 1));
    EXPECT_EQ(packed(other, 1), TMonoRef::Pack(shared, 1, 1));
    EXPECT_EQ(packed(shared, 2), TMonoRef::Pack(shared, 2, 2));
    TMonoBmp::FillRect(shared, 0, 0, 9, 5, true);
    EXPECT_EQ(packed(shared, 1), TMonoRef::Pack(shared, 1, 1));
    EXPECT_EQ(packed(other, 1), TMonoRef::Pack(other, 1, 1));
    const QImage third = shared;
    TMonoBmp::SetPixel(shared, 15, 10, !TMonoBmp::Black(shared, 15, 10));  // drawn on again, now alone
    EXPECT_EQ(packed(third, 1), TMonoRef::Pack(third, 1, 1));
    EXPECT_EQ(packed(shared, 1), TMonoRef::Pack(shared, 1, 1));
}
