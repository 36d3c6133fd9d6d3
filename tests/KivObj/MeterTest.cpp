/*
 * Checks a round and a rectangular meter: where their scale labels sit, how values become text and
 * back, and how the needle is drawn. The round meter draws dial and needle into its own bitmap, so
 * its needle is found by comparing two bitmaps. The rectangular one draws its needle through a
 * painter in such a way that drawing it twice removes it. That makes NeedleVal and NeedleShown a
 * record of what is on the image, and the tests reset NeedleShown when they start from a clean
 * face.
 */
#include "KivObj/TCirMeter.h"
#include "KivObj/TListBmp.h"
#include "KivObj/TMonoBmp.h"
#include "KivObj/TRectMeter.h"

#include "support/KivObj/TPicCheck.h"

#include <QElapsedTimer>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Pixels that are black in b but not in a.
QList<QPoint> Added(const QImage& a, const QImage& b)
{
    // The loops run over b, so a has to be at least as large.
    QList<QPoint> pts;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (TMonoBmp::Black(b, x, y) && !TMonoBmp::Black(a, x, y))
                pts << QPoint(x, y);
    return pts;
}

// Distance of a point from the segment p-q.
double Off(QPoint pt, QPointF p, QPointF q)
{
    // The parameter t tells how far along p-q the nearest point lies, held to 0..1 so that points
    // beyond an end are measured to that end. For (0,0)-(10,0) and the point (13,4), t is cut from
    // 1.3 to 1 and the distance is 5. The ends must differ, because the squared length is the
    // divisor.
    const QPointF d = q - p, v = QPointF(pt) - p;
    const double t = std::clamp((v.x() * d.x() + v.y() * d.y()) / (d.x() * d.x() + d.y() * d.y()), 0.0, 1.0);
    const QPointF c = p + t * d;
    return std::hypot(pt.x() - c.x(), pt.y() - c.y());
}

TEST(RoundMeter, NewMeterHasItsDefaults)
{
    TCirMeter m;
    EXPECT_EQ(m.ObjType, 9);
    EXPECT_EQ(m.RdAddr, 4096);
    EXPECT_EQ(m.RdAddrTxt, QStringLiteral("D0"));
    EXPECT_EQ(m.MaxVal, 100u);
    EXPECT_EQ(m.MinVal, 0);
    EXPECT_EQ(m.MainScale, 3);
    EXPECT_EQ(m.SubScale, 2);
    EXPECT_EQ(m.IntNum, 3);
    EXPECT_EQ(m.MeterStyle, 0);
    EXPECT_EQ(m.RdStation, 1);
    EXPECT_TRUE(m.PaintMode);
    EXPECT_FALSE(m.BmpFollowSize);
    EXPECT_EQ(m.ObjBmp.Width(), 50);
    EXPECT_EQ(m.Width, 50);
    EXPECT_EQ(m.CellHeight, 8);
    // Radius is worked out by the repaint, so it is 0 until then and afterwards half of the 50
    // pixel bitmap.
    EXPECT_EQ(m.Radius, 0);
    m.BmpRePaint();
    EXPECT_EQ(m.Radius, 25);
}

// Where the labels' top-left corners go, from the inner ends of the major ticks.
TEST(RoundMeter, LabelsSitAtTheInnerEndsOfTheTicks)
{
    TCirMeter m;
    m.BmpRePaint();
    const QImage& img = m.ObjBmp.Image();
    // 300 degrees: 0 at the lower left, 50 at the top, 100 left of the lower right tick.
    EXPECT_TRUE(TPicCheck::HasInk(img, m.ObjFont, 16, 35, QStringLiteral("0")));
    // The label is two characters of 5 pixels, so starting at 20 centres it on 25, the middle of
    // the dial.
    EXPECT_TRUE(TPicCheck::HasInk(img, m.ObjFont, 20, 8, QStringLiteral("50")));
    EXPECT_TRUE(TPicCheck::HasInk(img, m.ObjFont, 18, 31, QStringLiteral("100")));

    TCirMeter full;
    full.MeterStyle = 1;
    // Five ticks leave four steps of 90 degrees and 25 units, running clockwise from the bottom.
    // The fifth, 100, falls on 0 again.
    full.MainScale = 5;
    full.BmpRePaint();
    const QImage& f = full.ObjBmp.Image();
    EXPECT_TRUE(TPicCheck::HasInk(f, full.ObjFont, 23, 34, QStringLiteral("0")));   // bottom
    EXPECT_TRUE(TPicCheck::HasInk(f, full.ObjFont, 8, 21, QStringLiteral("25")));   // left
    EXPECT_TRUE(TPicCheck::HasInk(f, full.ObjFont, 20, 8, QStringLiteral("50")));   // top
    EXPECT_TRUE(TPicCheck::HasInk(f, full.ObjFont, 32, 21, QStringLiteral("75")));  // right
    // The last tick lies on the first and gets no label of its own.
    TCirMeter noLast;
    noLast.MeterStyle = 1;
    noLast.MainScale = 5;
    noLast.MaxVal = 0;  // a label "0" would be drawn over the first
    noLast.BmpRePaint();
    // The strip from row 30 down leaves out the side labels, which start at row 21 and are 8 high,
    // so a second label at the bottom would be the difference seen here.
    EXPECT_TRUE(TPicCheck::Same(TPicCheck::Part(noLast.ObjBmp.Image(), 0, 30, 50, 20), TPicCheck::Part(f, 0, 30, 50, 20)));
}

TEST(RoundMeter, NeedleRunsFromTheValuesTickToTheCentre)
{
    // The radius is 25, so 30 degrees from straight down moves the tip by 25 * sin 30 = 12.5
    // sideways and 25 * cos 30 = 21.65 down. In style 0 the value 50 turns half of 300 degrees,
    // 150, which added to those 30 points straight up.
    const struct {
        quint8 Style;
        quint32 Value;
        QPointF Tip;
    } cases[] = {
        {0, 0, {25 - 12.5, 25 + 21.65}},    // the minimum, 30 degrees left of straight down
        {0, 50, {25, 0}},                   // straight up
        {0, 500, {25 + 12.5, 25 + 21.65}},  // above the maximum: at the maximum
        {1, 0, {25, 50}},                   // 360 degrees: the minimum straight down
        {1, 25, {0, 25}},
    };
    for (const auto& c : cases) {
        TCirMeter m;
        m.MeterStyle = c.Style;
        m.BmpRePaint();
        // The dial without a needle is kept here, because MeterPoint draws into the same bitmap.
        const QImage dial = m.ObjBmp.Image();
        m.MeterPoint(c.Value);
        // The value is stored as given, even 500, though the needle stops at the maximum.
        EXPECT_EQ(m.CurVal, c.Value);
        const QList<QPoint> needle = Added(dial, m.ObjBmp.Image());
        // Without this lower bound a missing needle would pass, since the loop below would have no
        // points to check.
        EXPECT_GE(needle.size(), 8) << c.Value;  // where ticks and labels are not black already
        for (const QPoint& p : needle)
            EXPECT_LE(Off(p, c.Tip, QPointF(25, 25)), 1.5) << c.Value << " at " << p.x() << "," << p.y();
    }
}

TEST(RoundMeter, OddScalesDrawWithoutFailing)
{
    // With fewer than two ticks there is no interval between ticks to divide the scale by, yet the
    // outline and the needle must still appear.
    for (int ticks : {0, 1}) {
        TCirMeter m;
        m.MainScale = quint8(ticks);
        m.MeterPoint(10);
        EXPECT_GT(TPicCheck::BlackCount(m.ObjBmp.Image()), 100);  // the outline and the needle
    }
    // Equal limits leave a span of 0 between them, so placing the value must not depend on
    // dividing by it. The case passes if the call returns.
    TCirMeter same;
    same.MaxVal = 40;
    same.MinVal = 40;
    same.MeterPoint(40);
    TCirMeter negative;
    negative.MinVal = -50;
    negative.MaxVal = 50;
    negative.ValType = 1;
    negative.BmpRePaint();
    EXPECT_TRUE(TPicCheck::HasInk(negative.ObjBmp.Image(), negative.ObjFont, 16, 35, QStringLiteral("-50")));
}

TEST(RoundMeter, ValueTexts)
{
    // The last two arguments are the digits before and after the point. With 5 and one decimal a
    // zero is put in front, giving 0.5, but with no digits before the point 42 becomes .42.
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(5, 0, 0, 3, 1), QStringLiteral("0.5"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(1234, 0, 0, 3, 2), QStringLiteral("12.34"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(65535, 1, 0, 3, 0), QStringLiteral("-1"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(65535, 1, 1, 5, 0), QStringLiteral("65535"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(255, 2, 0, 3, 0), QStringLiteral("FF"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(0x12345, 2, 0, 3, 0), QStringLiteral("12345"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(42, 3, 0, 3, 0), QStringLiteral("42"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(42, 0, 0, 0, 2), QStringLiteral(".42"));
    EXPECT_EQ(TCirMeter::ValTypeToIntDecString(42, 4, 0, 3, 0), QString());
    // With length 0 this function cuts hexadecimal to 16 bits, while ValTypeToIntDecString above
    // keeps the full 12345.
    EXPECT_EQ(TCirMeter::ValTypeToString(0x12345, 2, 0), QStringLiteral("2345"));
    EXPECT_EQ(TCirMeter::ValTypeToString(0x12345, 2, 1), QStringLiteral("12345"));
    EXPECT_EQ(TCirMeter::ValTypeToString(0xFFFFFFFF, 1, 1), QStringLiteral("-1"));
    EXPECT_EQ(TCirMeter::ValTypeToString(77, 3, 0), QStringLiteral("77"));

    EXPECT_EQ(TCirMeter::StrToValType(QStringLiteral("4294967297"), 0), 1u);  // low 32 bits
    EXPECT_EQ(TCirMeter::StrToValType(QStringLiteral("-5"), 1), quint32(-5));
    EXPECT_EQ(TCirMeter::StrToValType(QString(), 0), 0u);
    // Hexadecimal reading accepts both cases and stops at the first other character, so the Z ends
    // the number.
    EXPECT_EQ(TCirMeter::StrToValType(QStringLiteral("1aZ"), 2), 0x1Au);
    EXPECT_EQ(TCirMeter::StrToValType(QStringLiteral("12"), 5), 0u);
    EXPECT_EQ(TCirMeter::StrToValType(QStringLiteral("abc"), 0), 0u);  // no number
    EXPECT_EQ(TCirMeter::StrToValType(QString(40, QLatin1Char('1')), 2), 0x11111111u);  // only 19 count
    // The point is skipped and the digits are read as one number, the reverse of showing 1234 with
    // two decimals.
    EXPECT_EQ(TCirMeter::StrToIntDecValType(QStringLiteral("12.34"), 0, 0, 0), 1234u);
    EXPECT_EQ(TCirMeter::atoh("fF9g"), 0xFF9u);
    EXPECT_EQ(TCirMeter::atoh(""), 0u);
    EXPECT_EQ(TCirMeter::atoh(nullptr), 0u);
}

TEST(SquareMeter, NewMeterLabelsItsQuarterScale)
{
    TRectMeter m;
    EXPECT_EQ(m.ObjType, 10);
    EXPECT_EQ(m.ObjBmp.Width(), 70);
    EXPECT_EQ(m.ObjBmp.Height(), 35);
    EXPECT_TRUE(m.BmpFollowSize);
    EXPECT_EQ(m.StepDelay, 20);
    EXPECT_EQ(m.NeedleVal, 0);
    m.BmpRePaint();
    EXPECT_EQ(m.Radius, 31);
    // The pivot lies below the bitmap, which is 35 high, so just the upper part of the circle is
    // seen. Its top is at 54 - 31 = 23, the row checked at the end.
    EXPECT_EQ(m.PivotX, 35);
    EXPECT_EQ(m.PivotY, 54);
    // A quarter circle with labels at 0, 50 and 100 has two intervals of pi / 4.
    EXPECT_DOUBLE_EQ(m.MainStep, std::numbers::pi / 4);
    const QImage& img = m.ObjBmp.Image();
    EXPECT_TRUE(TPicCheck::HasInk(img, m.ObjFont, 2, 17, QStringLiteral("0")));     // upper left
    EXPECT_TRUE(TPicCheck::HasInk(img, m.ObjFont, 30, 5, QStringLiteral("50")));    // centred above the middle
    // Three characters of 5 pixels from 53 end at 68, leaving 2 of the 70.
    EXPECT_TRUE(TPicCheck::HasInk(img, m.ObjFont, 53, 17, QStringLiteral("100")));  // ends 2 before the edge
    // The face: a black outline around a light inside.
    EXPECT_TRUE(m.ObjBmp.Black(0, 0));
    EXPECT_TRUE(m.ObjBmp.Black(69, 34));
    EXPECT_FALSE(m.ObjBmp.Black(1, 1));
    // The arc's top, straight above the pivot.
    EXPECT_TRUE(m.ObjBmp.Black(35, 23));
}

// Prepares a meter and a colour copy of its empty face. Colour is needed because the needle is
// red, which the black and white bitmap cannot show. With returns a face carrying one needle and
// also moves the meter's needle record to that value.
class SquareMeterNeedle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No delay between needle steps, so the tests do not wait.
        M.StepDelay = 0;
        M.SetWidth(70);
        M.SetHeight(35);
        M.BmpRePaint();
        Face = QImage(70, 35, QImage::Format_RGB32);
        Face.fill(Qt::white);
        QPainter p(&Face);
        p.drawImage(0, 0, M.ObjBmp.Image());
    }
    // The face with the needle drawn once at v on a fresh copy.
    QImage With(qint32 v)
    {
        QImage img = Face;
        QPainter p(&img);
        // Marks the needle as absent, so MeterPoint draws it straight at v and neither erases an
        // old one nor travels from it.
        M.NeedleShown = 0;
        M.MeterPoint(p, v);
        return img;
    }
    TRectMeter M;
    QImage Face;
};

TEST_F(SquareMeterNeedle, DrawingTheSameNeedleTwiceRestoresTheFace)
{
    QImage img = Face;
    {
        QPainter p(&img);
        M.MeterPoint(p, 50);
        EXPECT_NE(img, Face);
        // The value 50 is the middle of the scale, so the needle stands upright over the pivot's
        // column 35.
        EXPECT_EQ(img.pixel(35, 30), qRgb(255, 0, 0));  // red over the white face
        // The meter now takes the needle for absent and draws it again without erasing. The second
        // drawing cancels the first, which is the property erasing relies on.
        M.NeedleShown = 0;
        M.MeterPoint(p, 50);
    }
    EXPECT_EQ(img, Face);
    EXPECT_EQ(M.NeedleVal, 50);
    EXPECT_EQ(M.NeedleShown, 1);
}

TEST_F(SquareMeterNeedle, StepsToTheNewValueLeavingOneNeedle)
{
    // The order matters: With(10) has to come last, so that the meter's record agrees with the
    // needle in img when the travel starts.
    const QImage want = With(80);
    QImage img = With(10);
    {
        QPainter p(&img);
        M.MeterPoint(p, 80);  // shown: travels from 10
    }
    EXPECT_EQ(img, want);
    EXPECT_EQ(M.NeedleVal, 80);
    {
        QPainter p(&img);
        M.MeterPoint(p, 80);  // the same value: erased and drawn again
    }
    EXPECT_EQ(img, want);
}

TEST_F(SquareMeterNeedle, ValuesOutsideTheRangeAreNotDrawn)
{
    QImage img = With(30);
    const QImage before = img;
    {
        QPainter p(&img);
        // The scale runs from 0 to 100, so both values are ignored and the needle at 30 stays both
        // on the image and in NeedleVal.
        M.MeterPoint(p, 101);
        M.MeterPoint(p, -1);
    }
    EXPECT_EQ(img, before);
    EXPECT_EQ(M.NeedleVal, 30);
    M.NeedleVal = 500;  // itself outside: pulled to the nearer end, nothing drawn
    {
        QPainter p(&img);
        M.MeterPoint(p, 200);
    }
    EXPECT_EQ(M.NeedleVal, 100);
    EXPECT_EQ(img, before);
}

TEST_F(SquareMeterNeedle, LongTravelsTakeBoundedSteps)
{
    // Moving one unit at a time, with a delay after each, would need a million waits and exceed
    // the 2000 milliseconds allowed below, so the number of steps must not grow with the distance.
    M.MaxVal = 1000000;
    M.StepDelay = 1;
    QImage img = With(0);
    QElapsedTimer t;
    t.start();
    {
        QPainter p(&img);
        M.MeterPoint(p, 1000000);
    }
    EXPECT_LT(t.elapsed(), 2000);
    M.StepDelay = 0;
    // A single needle drawn directly at the end value must look the same, which shows that the
    // steps in between left nothing behind.
    EXPECT_EQ(img, With(1000000));
}

TEST_F(SquareMeterNeedle, EveryPaintDrawsTheNeedleAfresh)
{
    M.NeedleVal = 60;
    // Selection is switched off so that the images hold nothing but the meter itself.
    M.Selected = false;
    QImage a(70, 35, QImage::Format_RGB32), b(70, 35, QImage::Format_RGB32);
    a.fill(Qt::white);
    b.fill(Qt::white);
    {
        QPainter p(&a);
        M.Paint(p);
    }
    {
        // The second image is blank although the meter has already drawn a needle once. If Paint
        // tried to erase that one, b would differ from a.
        QPainter p(&b);
        M.Paint(p);
    }
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, With(60));
}

TEST(Meters, ListingsNameTheDevice)
{
    TCirMeter round;
    round.RdAddrTxt = QStringLiteral("D7");
    TRectMeter square;
    TListBmp a, b, base;
    // The common part of the listing is measured alone first. The meters must then end exactly one
    // text line lower, the line for the device.
    const int y0 = round.PrePrnObjBasicInf(base, 0, 0);
    EXPECT_EQ(round.PrePrnObjInf(a, 0, 0), y0 + a.TextHeight(QStringLiteral("x")));
    EXPECT_EQ(square.PrePrnObjInf(b, 0, 0), y0 + b.TextHeight(QStringLiteral("x")));
    EXPECT_GT(a.Image.height(), base.Image.height());
}

} // namespace
