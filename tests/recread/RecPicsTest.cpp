// Pictures read from records are unpacked once and shared between the objects that show
// them; each object still holds exactly the picture its record's bytes make.
#include "KivObj/TActBmp.h"
#include "KivObj/TKivBitmap.h"
#include "KivObj/TPanelImage.h"
#include "KivObj/TStBmp.h"
#include "appui/TRecReader.h"
#include "pages/TObjFactory.h"
#include "pages/TPageEnv.h"
#include "recread/TRecPics.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
struct TPic {
    int W, H;
    QByteArray Data;  // packed bands, as stored
};

// The seed fixes the bytes, so two calls with the same size and seed give the same picture, and
// other seeds give pictures to tell apart.
TPic RandomPic(int w, int h, quint32 seed)
{
    QRandomGenerator rng(seed);
    QByteArray data(TPanelImage::PackedSize(w, h), '\0');
    for (char& c : data)
        c = char(rng.bounded(256));
    return {w, h, data};
}

// An animated picture's record with one state entry per picture.
QByteArray ActRecord(const QList<TPic>& pics)
{
    QByteArray rec(14, '\0');
    // Byte 1 is the low byte of the type. Bytes 2 and 3, the length, stay zero until the whole
    // record is built.
    rec[1] = 6;
    rec[9] = 40;   // right
    rec[11] = 20;  // bottom
    rec[13] = 8;
    rec.append(QByteArray(9, '\0'));            // device
    // The picture count takes one byte, so a record made here can announce at most 255.
    rec.append(char(0)).append(char(0x10)).append(char(pics.size()));
    for (const TPic& p : pics) {
        rec.append(4, char(0x01));              // value
        // Width, height and byte count each go in as two bytes, high one first: 600 becomes 02 58.
        for (int v : {p.W, p.H, int(p.Data.size())})
            rec.append(char(v >> 8)).append(char(v));
        rec.append(p.Data);
    }
    // The length can be filled in only now that the pictures are appended, and it must fit 16
    // bits.
    rec[2] = char(rec.size() >> 8);
    rec[3] = char(rec.size());
    return rec;
}

// Every byte of every row that holds pixels, the bits past the picture's width included.
void ExpectSameBits(const QImage& got, const QImage& want)
{
    ASSERT_EQ(got.size(), want.size());
    // Rounds up to whole bytes, so 17 pixels use (17 + 7) / 8 = 3. The rest of a scan line is
    // QImage's alignment padding, which belongs to no picture and may differ.
    const size_t used = size_t((got.width() + 7) / 8);
    for (int y = 0; y < got.height(); ++y)
        ASSERT_EQ(std::memcmp(got.constScanLine(y), want.constScanLine(y), used), 0)
            << got.width() << "x" << got.height() << " row " << y;
}

void ExpectSameBytes(const QImage& got, const TPic& p)
{
    // The reference is unpacked straight into a fresh bitmap, so it does not depend on the record
    // readers or on what they share.
    TKivBitmap want;
    want.SetSize(p.W, p.H);
    TPanelImage::Unpack(want.Image(), p.Data);
    ExpectSameBits(got, want.Image());
}

// A static picture's record: the head, the byte count, the bytes.
QByteArray StaticRecord(const TPic& p)
{
    QByteArray rec(14, '\0');
    rec[1] = 5;
    // The corners are inclusive, so a width of 17 is stored as 16. Only the low bytes are set,
    // which limits a side to 256.
    rec[9] = char(p.W - 1);   // right
    rec[11] = char(p.H - 1);  // bottom
    rec[13] = 8;
    rec.append(char(p.Data.size() >> 8)).append(char(p.Data.size())).append(p.Data);
    rec[2] = char(rec.size() >> 8);
    rec[3] = char(rec.size());
    return rec;
}

class RecPics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FReader.Load()) << FReader.ErrorText().toStdString(); }

    // Takes over the object handed in, or makes a new one of type 6, and passes it back to the
    // caller after the read. The whole record must have been consumed.
    std::unique_ptr<TActBmp> Read(const QByteArray& rec, std::unique_ptr<TKivObj> o = {}) const
    {
        if (!o)
            o = TObjFactory::CreateObj(6, TPageEnv(), {});
        const int len = FReader.Entries().DatatoObjInfo(o.get(), reinterpret_cast<const uchar*>(rec.constData()), 0, 7);
        EXPECT_EQ(len, rec.size());
        return std::unique_ptr<TActBmp>(dynamic_cast<TActBmp*>(o.release()));
    }

    TRecReader FReader{150};
};
}

TEST_F(RecPics, EachObjectHoldsThePictureItsBytesMake)
{
    // The sizes lie on and around multiples of eight, where a row or band gains another byte.
    const QList<QSize> sizes = {{1, 1}, {7, 8}, {8, 9}, {9, 16}, {17, 5}, {24, 12}, {600, 64}};  // the last past the store
    for (const QSize& s : sizes) {
        const QList<TPic> pics = {RandomPic(s.width(), s.height(), 1), RandomPic(s.width(), s.height(), 2)};
        const QByteArray rec = ActRecord(pics);
        // An object holding larger, all-black pictures: nothing of them stays.
        auto held = std::make_unique<TActBmp>();
        held->SetObjType(6);
        for (TKivBitmap& b : held->StateBmps) {
            // Nine more each way, so a size or a black bit left over from before would show up in
            // the comparison.
            b.SetSize(s.width() + 9, s.height() + 9);
            b.Fill(true);
        }
        std::vector<std::unique_ptr<TActBmp>> read;
        read.push_back(Read(rec));
        read.push_back(Read(rec));  // from the store
        read.push_back(Read(rec, std::move(held)));
        for (const auto& o : read) {
            ASSERT_TRUE(o);
            ASSERT_EQ(o->StateBmps.size(), 2);
            for (int i = 0; i < 2; ++i)
                ExpectSameBytes(o->StateBmps[i].Image(), pics[i]);
        }
    }
}

TEST_F(RecPics, DrawingOnOnePictureLeavesTheOthersThatShareIt)
{
    const QList<TPic> pics = {RandomPic(13, 11, 3), RandomPic(13, 11, 4)};
    const QByteArray rec = ActRecord(pics);
    std::unique_ptr<TActBmp> a = Read(rec), b = Read(rec);
    // Two ways of drawing, a full fill and a single pixel, must each leave the shared picture
    // alone. The pixel is inverted rather than set, so it changes whatever the random bytes hold.
    a->StateBmps[0].Fill(true);
    a->StateBmps[1].SetPixel(3, 4, !a->StateBmps[1].Black(3, 4));
    // Read after the drawing: b shows that a picture already handed out is unchanged, c that a
    // later read still gets the record's own bits.
    const std::unique_ptr<TActBmp> c = Read(rec);
    for (const TActBmp* o : {b.get(), c.get()})
        for (int i = 0; i < 2; ++i)
            ExpectSameBytes(o->StateBmps[i].Image(), pics[i]);
}

TEST_F(RecPics, PicturesPastTheStoresBoundAreStillTheirOwn)
{
    const TPic first = RandomPic(16, 8, 100);
    ExpectSameBytes(Read(ActRecord({first}))->StateBmps[0].Image(), first);
    // Seeds from 101 up never repeat the first picture's 100, so more distinct pictures pass
    // through than the store's bound. The first is then read again and must be right whether or
    // not the store still holds it.
    for (int i = 1; i <= TRecPics::MaxEntries + 8; ++i) {
        const TPic p = RandomPic(16, 8, quint32(100 + i));
        ExpectSameBytes(Read(ActRecord({p}))->StateBmps[0].Image(), p);
    }
    ExpectSameBytes(Read(ActRecord({first}))->StateBmps[0].Image(), first);
}

TEST_F(RecPics, StaticPicturesAtEachDotSizeAndDrawnOnApart)
{
    // Used below as 6 by 4 at dots 1x2 and as 3 by 8 at dots 2x1. Both come to a 6 by 8 bitmap
    // from the same bytes, so a store that told pictures apart by bytes and bitmap size alone
    // would mix them up.
    const QByteArray six = RandomPic(6, 4, 9).Data;
    const struct {
        TPic Pic;
        QSize Dots;
    } cases[] = {
        {RandomPic(7, 8, 7), {1, 1}},
        {RandomPic(17, 12, 8), {2, 3}},
        {RandomPic(17, 12, 8), {3, 2}},
        // The same bytes and the same bitmap size at other dot sizes: other pictures.
        {{6, 4, six}, {1, 2}},
        {{3, 8, six}, {2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Pic.W << "x" << c.Pic.H << " dots " << c.Dots.width() << "x" << c.Dots.height());
        const QByteArray rec = StaticRecord(c.Pic);
        auto make = [&] {
            auto o = std::make_unique<TStBmp>();
            o->SetObjType(5);
            o->DotWidth = c.Dots.width();
            o->DotHeight = c.Dots.height();
            return o;
        };
        // What the object's own unpacking leaves, after the head alone.
        const std::unique_ptr<TStBmp> want = make();
        ASSERT_EQ(FReader.Entries().DataToKivObj(want.get(), reinterpret_cast<const uchar*>(rec.constData()), 0), 14);
        // Skips the 14-byte head and the two-byte count, so the object unpacks the bare picture
        // bytes.
        want->BmpDataSet(QByteArrayView(rec).sliced(16), int(c.Pic.Data.size()));

        std::vector<std::unique_ptr<TStBmp>> read;
        // The second and third reads come after the first object was blackened, so a fill that
        // reached the shared picture would show in them.
        for (int i = 0; i < 3; ++i) {
            read.push_back(make());
            ASSERT_EQ(FReader.Entries().DatatoObjInfo(read.back().get(), reinterpret_cast<const uchar*>(rec.constData()), 0, 7),
                      rec.size());
            if (i == 0)
                read.back()->ObjBmp.Fill(true);  // drawn on: the others keep the record's picture
            else
                ExpectSameBits(read.back()->ObjBmp.Image(), want->ObjBmp.Image());
        }
    }
}
