/*
 * Checks how scales, bar graphs, meters, curves and clocks are written to page records and read
 * back. Objects are made and filled in, turned into bytes with Rec, then compared as hex at fixed
 * offsets or read into a new object. The fields of each type start after the first 14 bytes, and
 * multi-byte numbers are stored high byte first. Other cases cover limits held in 16 bits and
 * records cut short.
 */
#include "support/pages/ObjRecFixture.h"

#include "KivObj/TCirMeter.h"
#include "KivObj/TKivXyCurve.h"
#include "KivObj/TProgBar.h"
#include "KivObj/TRtc.h"
#include "KivObj/TScale.h"

namespace {
using namespace PageBlocks;

// Gives an object the device settings whose stored form is DevHex. A test that needs another flag
// sets it after this call, as the X-Y curve does with RdMemFlag.
template <class T>
void SetDev(T& o)
{
    o.RdAddr = 0x2345;
    o.RdNameFlag = 0;
    o.RdMemFlag = 1;
    o.RdStation = 7;
    o.RdPort = 1;
    o.RdBit = 4;
    o.DriveLink = 1;
}
// The address 0x2345 fills the first four bytes, station 7 is the sixth and bit 4 the last. The
// string has to change together with SetDev.
constexpr const char* DevHex = "00 00 23 45 10 07 01 01 04";

// With n left at -1 the result runs to the end of the record, so a comparison also catches surplus
// bytes. The digits are lower case, and expected strings must be too.
QByteArray Hex(const QByteArray& rec, int from, int n = -1)
{
    return rec.mid(from, n).toHex(' ');
}
}

TEST_F(ObjRecTest, FixedGaugeRecordsByOffset)
{
    auto bar = Make<TProgBar>(8);
    SetDev(*bar);
    bar->ValType = 1;
    bar->ValLen = 1;
    bar->MaxVal = 100000;
    bar->MinVal = -100;
    bar->SetBarDir(3);
    QByteArray rec = Rec(*bar);
    ASSERT_EQ(rec.size(), 34);
    EXPECT_EQ(Hex(rec, 0, 4), "00 08 00 22");
    // Both limits take four bytes: 100000 is 00 01 86 a0 and -100 is ff ff ff 9c. The direction
    // comes last, and 14 + 9 + 11 bytes make 34.
    EXPECT_EQ(Hex(rec, 14), QByteArray(DevHex) + " 01 01 00 01 86 a0 ff ff ff 9c 03");

    // 100 points, trigger flag 2 (stored 1), reset flag 3 (stored 2).
    auto curve = Make<TKivCurve>(14);
    SetDev(*curve);
    curve->MaxPt = 100;
    curve->TrigFg = 1;
    curve->ResetFg = 2;
    curve->VMin = -5;
    curve->VMax = 70000;
    rec = Rec(*curve);
    ASSERT_EQ(rec.size(), 30);
    EXPECT_EQ(U16At(rec, 23), 0x0064);
    // The flags share one byte: ResetFg 2 in the high half and TrigFg 1 in the low half give 0x21.
    EXPECT_EQ(quint8(rec[25]), 0x21);
    // Curve limits are cut to 16 bits: -5 becomes ff fb, and 70000 - 65536 = 4464 becomes 11 70.
    EXPECT_EQ(Hex(rec, 14), QByteArray(DevHex) + " 00 64 21 ff fb 11 70");

    // The X-Y curve's panel-memory flag is its own.
    auto xy = Make<TKivXyCurve>(15);
    SetDev(*xy);
    xy->RdMemFlag = 0;
    xy->XyMemFlag = 1;
    xy->HMin = 10;
    xy->HMax = 2000;
    rec = Rec(*xy);
    ASSERT_EQ(rec.size(), 34);
    // The bytes equal DevHex although RdMemFlag is 0, so the flag stored here comes from
    // XyMemFlag.
    EXPECT_EQ(Hex(rec, 14, 9), DevHex);
    EXPECT_EQ(Hex(rec, 30), "00 0a 07 d0");

    // The date from the controller's time.
    auto clock = Make<TRtc>(16);
    SetDev(*clock);
    clock->TimeMode = 0x12;
    clock->HPos = 1;
    clock->VPos = 2;
    clock->SetObjFrame(4);
    rec = Rec(*clock);
    ASSERT_EQ(rec.size(), 27);
    EXPECT_EQ(quint8(rec[23]), 0x12);
    EXPECT_EQ(Hex(rec, 14), QByteArray(DevHex) + " 12 04 01 02");
}

TEST_F(ObjRecTest, ScaleAndMeterEndWithTheirPicture)
{
    // At the left, counting down.
    auto scale = Make<TScale>(7);
    scale->ScaleDir = 0x12;
    scale->MainTicks = 6;
    scale->SubTicks = 3;
    scale->ScaleMax = 1000;
    scale->ScaleMin = -200;
    scale->ValLen = 1;
    Size(*scale, 20, 40);
    QByteArray picture;
    scale->BmpDataGet(picture);
    // 20 x 40 dots at eight to a byte make 100 bytes, which the record announces as 00 64 just
    // before the picture.
    ASSERT_EQ(picture.size(), 5 * 20);
    QByteArray rec = Rec(*scale);
    ASSERT_EQ(rec.size(), 29 + picture.size());
    EXPECT_EQ(quint8(rec[14]), 0x12);
    EXPECT_EQ(Hex(rec, 14, 15), "12 06 03 00 00 03 e8 ff ff ff 38 01 01 00 64");
    EXPECT_EQ(rec.mid(29), picture);

    // A maximum of 70000 keeps its low 16 bits.
    auto meter = Make<TCirMeter>(9);
    SetDev(*meter);
    meter->ValType = 1;
    meter->MaxVal = 70000;
    meter->MinVal = -30;
    meter->MainScale = 5;
    meter->SubScale = 4;
    meter->MeterStyle = 1;
    meter->IntNum = 4;
    meter->DecNum = 1;
    Size(*meter, 30, 30);
    // The buffer still holds the scale's picture.
    picture.clear();
    meter->BmpDataGet(picture);
    rec = Rec(*meter);
    ASSERT_EQ(rec.size(), 35 + picture.size());
    EXPECT_EQ(U16At(rec, 24), 4464);
    // The last two bytes are copied from the record itself; the next check ties them to the
    // picture's real size.
    EXPECT_EQ(Hex(rec, 14, 21), QByteArray(DevHex) + " 01 11 70 ff e2 05 04 01 04 01 " + Hex(rec, 33, 2));
    EXPECT_EQ(U16At(rec, 33), picture.size());
    EXPECT_EQ(rec.mid(35), picture);
}

TEST_F(ObjRecTest, TheMeterReadsItsLimitsAs16Bits)
{
    auto meter = Make<TCirMeter>(9);
    QByteArray rec = Rec(*meter);
    // Both limits get the bytes FF FF: the maximum reads as unsigned 65535, the minimum as signed
    // -1.
    rec[24] = rec[25] = rec[26] = rec[27] = '\xFF';
    rec[30] = 7;  // any style but 0 is the 360-degree dial
    auto* back = ReadBackAs<TCirMeter>(rec);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->MaxVal, 65535u);
    EXPECT_EQ(back->MinVal, -1);
    EXPECT_EQ(back->MeterStyle, 1);
}

TEST_F(ObjRecTest, TheFixtureClockIsWrittenAsStored)
{
    auto* clock = ReadBackAs<TRtc>(Clock(2, 2));
    ASSERT_TRUE(clock);
    EXPECT_EQ(clock->TimeMode, 0x12);
    EXPECT_EQ(clock->RdAddr, 0x120);
    EXPECT_EQ(clock->RdStation, 2);
    EXPECT_EQ(clock->fontsize, 0);
    EXPECT_EQ(clock->ObjFrame, 1);
    EXPECT_EQ(Rec(*clock), Clock(2, 2));

    // A clock on the panel's own time names no device.
    clock->RdAddr = -1;
    clock->TimeMode = 0x20;
    // Address -1 fills the four address bytes with ones.
    EXPECT_EQ(U32At(Rec(*clock), 14), 0xFFFFFFFFu);
}

TEST_F(ObjRecTest, GaugesRoundTrip)
{
    // Not kept: the meter's and the curves' limits beyond their low 16 bits (a 2-byte
    // minimum of a curve reads back unsigned); the scale's and the meter's pictures, which
    // are not read: the host repaints them, as a page does.
    auto scale = Make<TScale>(7);
    scale->ScaleDir = 0x13;
    scale->MainTicks = 4;
    scale->ScaleMax = 50;
    scale->ScaleMin = -50;
    scale->ScaleAux = 9;
    scale->FontSet(1);
    Size(*scale, 40, 16);
    ExpectRoundTrip(*scale, "scale");

    auto bar = Make<TProgBar>(8);
    SetDev(*bar);
    Size(*bar, 12, 30);
    bar->MaxVal = -1;
    // The extremes survive because the bar graph stores its limits in four bytes.
    bar->MinVal = INT_MIN;
    bar->SetBarDir(2);
    ExpectRoundTrip(*bar, "bar graph");

    auto meter = Make<TCirMeter>(9);
    SetDev(*meter);
    meter->MaxVal = 500;
    meter->MinVal = -500;
    meter->MeterStyle = 1;
    meter->FontSet(3);
    Size(*meter, 40, 40);
    ExpectRoundTrip(*meter, "meter");

    auto curve = Make<TKivCurve>(14);
    SetDev(*curve);
    Size(*curve, 60, 40);
    curve->MaxPt = 300;
    curve->TrigFg = 3;
    curve->ResetFg = 1;
    // Fits 16 bits only as an unsigned number; a signed read would give -5536.
    curve->VMax = 60000;
    ExpectRoundTrip(*curve, "trend curve");

    auto xy = Make<TKivXyCurve>(15);
    SetDev(*xy);
    xy->XyMemFlag = 1;
    xy->RdMemFlag = 0;
    xy->HMin = 3;
    xy->HMax = 4000;
    ExpectRoundTrip(*xy, "X-Y curve");
    auto* back = ReadBackAs<TKivXyCurve>(Rec(*xy));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->XyMemFlag, 1);
    EXPECT_EQ(back->HMax, 4000);

    auto clock = Make<TRtc>(16);
    SetDev(*clock);
    Size(*clock, 30, 12);
    clock->TimeMode = 0x01;
    clock->SetObjFrame(2);
    clock->FontSet(2);
    ExpectRoundTrip(*clock, "clock");
}

TEST_F(ObjRecTest, AGaugeRecordShorterThanItsFieldsIsRefused)
{
    struct {
        TKivObjType Type;
        int Len;  // one byte short of what the reader needs
    } cases[] = {{7, 26}, {8, 33}, {9, 32}, {14, 29}, {15, 33}, {16, 26}};
    for (const auto& c : cases) {
        std::unique_ptr<TKivObj> made = FHost->CreateObj(c.Type);
        QByteArray rec = Rec(*made).left(c.Len);
        // The header's length is cut to match the bytes, so the refusal comes from the missing
        // field and not from a disagreeing length.
        rec[2] = char(c.Len >> 8);
        rec[3] = char(c.Len);
        std::unique_ptr<TKivObj> o = FHost->CreateObj(c.Type);
        // A marker: a refused record must leave the object's position alone.
        o->Left = 12;
        EXPECT_EQ(Read(*o, rec), -1) << c.Type;
        EXPECT_EQ(o->Left, 12) << c.Type;
        // One byte more is enough: a scale or meter without its picture still reads.
        rec = Rec(*made).left(c.Len + 1);
        // For the scale 27 and for the meter 33 bytes suffice: their fixed parts of 29 and 35 less
        // the two bytes of the picture's length.
        rec[2] = char((c.Len + 1) >> 8);
        rec[3] = char(c.Len + 1);
        EXPECT_EQ(Read(*o, rec), c.Len + 1) << c.Type;
    }
}
