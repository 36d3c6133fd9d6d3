// State pictures read from records are unpacked once and shared between the objects that
// show them; each object still holds exactly the picture its record's bytes make.
#include "KivObj/TActBmp.h"
#include "KivObj/TKivBitmap.h"
#include "KivObj/TPanelImage.h"
#include "appui/TRecReader.h"
#include "pages/TObjFactory.h"
#include "pages/TPageEnv.h"
#include "recread/TStatePics.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {
// Builds animated-picture records from seeded random bytes, has the record reader turn them into
// objects and compares each state picture with a direct unpack of the same bytes. RandomPic
// supplies the packed data, ActRecord wraps it, the fixture's Read parses the result and
// ExpectSameBytes judges it. The tests read equal records more than once, because a repeated read
// is where a shared picture can come back, and vary the size, the drawing done in between and the
// number of distinct pictures.
struct TPic {
    int W, H;
    QByteArray Data;  // packed bands, as stored
};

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
    rec[1] = 6;
    rec[9] = 40;   // right
    rec[11] = 20;  // bottom
    rec[13] = 8;
    rec.append(QByteArray(9, '\0'));            // device
    rec.append(char(0)).append(char(0x10)).append(char(pics.size()));
    for (const TPic& p : pics) {
        rec.append(4, char(0x01));              // value
        // Each number takes two bytes, high byte first: a width of 600 is stored as 2 and 88.
        for (int v : {p.W, p.H, int(p.Data.size())})
            rec.append(char(v >> 8)).append(char(v));
        rec.append(p.Data);
    }
    // The length covers the whole record, header included, so it can be filled in only after the
    // last state is appended.
    rec[2] = char(rec.size() >> 8);
    rec[3] = char(rec.size());
    return rec;
}

// Every byte of every row that holds pixels, the bits past the picture's width included.
void ExpectSameBytes(const QImage& got, const TPic& p)
{
    TKivBitmap want;
    want.SetSize(p.W, p.H);
    TPanelImage::Unpack(want.Image(), p.Data);
    // The sizes must agree before the rows are compared, or memcmp could read past a smaller
    // image.
    ASSERT_EQ(got.size(), want.Image().size());
    // A width of 9 gives 2 bytes. QImage pads its lines to a multiple of four bytes, and that
    // padding is not compared.
    const size_t used = size_t((p.W + 7) / 8);
    for (int y = 0; y < p.H; ++y)
        ASSERT_EQ(std::memcmp(got.constScanLine(y), want.Image().constScanLine(y), used), 0)
            << p.W << "x" << p.H << " row " << y;
}

class StatePics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FReader.Load()) << FReader.ErrorText().toStdString(); }

    std::unique_ptr<TActBmp> Read(const QByteArray& rec, std::unique_ptr<TKivObj> o = {}) const
    {
        // A caller may pass an object that already holds pictures; otherwise a new one of type 6
        // is made, the type ActRecord writes at byte 1.
        if (!o)
            o = TObjFactory::CreateObj(6, TPageEnv(), {});
        const int len = FReader.Entries().DatatoObjInfo(o.get(), reinterpret_cast<const uchar*>(rec.constData()), 0, 7);
        EXPECT_EQ(len, rec.size());
        return std::unique_ptr<TActBmp>(dynamic_cast<TActBmp*>(o.release()));
    }

    TRecReader FReader{150};
};
}

TEST_F(StatePics, EachObjectHoldsThePictureItsBytesMake)
{
    const QList<QSize> sizes = {{1, 1}, {7, 8}, {8, 9}, {9, 16}, {17, 5}, {24, 12}, {600, 64}};  // the last past the store
    for (const QSize& s : sizes) {
        const QList<TPic> pics = {RandomPic(s.width(), s.height(), 1), RandomPic(s.width(), s.height(), 2)};
        const QByteArray rec = ActRecord(pics);
        // An object holding larger, all-black pictures: nothing of them stays.
        auto held = std::make_unique<TActBmp>();
        held->SetObjType(6);
        for (TKivBitmap& b : held->StateBmps) {
            // Nine pixels more each way, so a leftover shows up as a wrong size or as black bits.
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

TEST_F(StatePics, DrawingOnOnePictureLeavesTheOthersThatShareIt)
{
    const QList<TPic> pics = {RandomPic(13, 11, 3), RandomPic(13, 11, 4)};
    const QByteArray rec = ActRecord(pics);
    std::unique_ptr<TActBmp> a = Read(rec), b = Read(rec);
    a->StateBmps[0].Fill(true);
    // Inverting the pixel makes sure the write changes something, whatever the random data holds
    // there.
    a->StateBmps[1].SetPixel(3, 4, !a->StateBmps[1].Black(3, 4));
    // Read after the drawing: b shows that an object already holding the picture kept it, c that a
    // later read does not get the drawn one.
    const std::unique_ptr<TActBmp> c = Read(rec);
    for (const TActBmp* o : {b.get(), c.get()})
        for (int i = 0; i < 2; ++i)
            ExpectSameBytes(o->StateBmps[i].Image(), pics[i]);
}

TEST_F(StatePics, PicturesPastTheStoresBoundAreStillTheirOwn)
{
    const TPic first = RandomPic(16, 8, 100);
    ExpectSameBytes(Read(ActRecord({first}))->StateBmps[0].Image(), first);
    // Every seed differs from the first picture's 100, so more than MaxEntries records are read
    // before that picture is asked for again.
    for (int i = 1; i <= TStatePics::MaxEntries + 8; ++i) {
        const TPic p = RandomPic(16, 8, quint32(100 + i));
        ExpectSameBytes(Read(ActRecord({p}))->StateBmps[0].Image(), p);
    }
    ExpectSameBytes(Read(ActRecord({first}))->StateBmps[0].Image(), first);
}
