/*
 * Checks what the record readers put into objects, using small records built by hand. Record makes
 * a 14-byte head plus filler, and Info passes it to the entry point at offset 0 for panel model 7,
 * giving back the length taken or -1 for a refusal. The tests go from the head's geometry and
 * font, through types that are refused or passed over, to shapes and displays that read fields of
 * their own.
 */
#include "KivObj/TGeom.h"
#include "KivObj/TKivGetVal.h"
#include "KivObj/TKivOPVal.h"
#include "KivObj/TKivObj.h"
#include "KivObj/TKivVal.h"
#include "appui/TRecReader.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
class ObjRecread : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body, so no test calls the entry points of a
    // reader that did not load.
    void SetUp() override { ASSERT_TRUE(FReader.Load()) << FReader.ErrorText().toStdString(); }
    int Info(TKivObj& o, const QByteArray& rec) const
    {
        return FReader.Entries().DatatoObjInfo(&o, reinterpret_cast<const uchar*>(rec.constData()), 0, 7);
    }

    TRecReader FReader{150};
};

// A record of the given type: the head, then filler up to the given length.
QByteArray Record(int type, int len, int l, int t, int r, int b, int style, int size)
{
    // Six four-digit fields and two two-digit ones make the 14 bytes. %04X is only a minimum
    // width: a negative type would print eight digits and shift the rest, so callers mask it to 16
    // bits first.
    QByteArray rec = QString::asprintf("%04X%04X%04X%04X%04X%04X%02X%02X", type, len, l, t, r, b, style, size)
                         .toLatin1();
    rec = QByteArray::fromHex(rec);
    // A len of 14 adds no filler and leaves the head alone.
    rec.append(QByteArray(len - 14, '\x5A'));
    return rec;
}
}

TEST_F(ObjRecread, TheHeadPlacesAndSizesTheObjectAtItsZoom)
{
    TKivObj o;
    o.SetObjType(1);
    o.SetObjSize(2);
    EXPECT_EQ(Info(o, Record(1, 40, 0, 0, 31, 15, 0, 9)), 40);
    EXPECT_EQ(o.Left, 0);
    EXPECT_EQ(o.Top, 0);
    // Right and bottom are inclusive: 31 - 0 + 1 = 32 dots, doubled by object size 2 to 64. The
    // bitmap below stays at the unzoomed 32 by 16.
    EXPECT_EQ(o.Width, 64);
    EXPECT_EQ(o.Height, 32);
    EXPECT_EQ(o.BmpWidth(), 32);
    EXPECT_EQ(o.BmpHeight(), 16);
    EXPECT_EQ(o.ObjFont.pointSize(), 9);

    TKivObj d;
    d.SetObjType(22);
    d.DotWidth = 2;
    d.DotHeight = 3;
    // This entry point reads just the head, so it returns 14 although the record states 33.
    // Position and size are scaled by the dot size: left 5 * 2 = 10, top 6 * 3 = 18, width (14 - 5
    // + 1) * 2 = 20, height (9 - 6 + 1) * 3 = 12.
    EXPECT_EQ(FReader.Entries().DataToKivObj(&d, reinterpret_cast<const uchar*>(Record(22, 33, 5, 6, 14, 9, 0, 8).constData()), 0), 14);
    EXPECT_EQ(d.Left, 10);
    EXPECT_EQ(d.Top, 18);
    EXPECT_EQ(d.Width, 20);
    EXPECT_EQ(d.Height, 12);
}

TEST_F(ObjRecread, FontStyleBitsOfTheHead)
{
    struct {
        int Style;
        bool Bold, Italic, Underline, StrikeOut;
    } cases[] = {{0, false, false, false, false},
                 {3, true, true, false, false},
                 {13, true, false, true, true},
                 {0xF0, false, false, false, false}};   // higher bits mean nothing
    for (const auto& c : cases) {
        TKivObj o;
        o.SetObjType(12);
        ASSERT_EQ(Info(o, Record(12, 20, 1, 1, 2, 2, c.Style, 10)), 20);
        EXPECT_EQ(o.ObjFont.bold(), c.Bold) << c.Style;
        EXPECT_EQ(o.ObjFont.italic(), c.Italic) << c.Style;
        EXPECT_EQ(o.ObjFont.underline(), c.Underline) << c.Style;
        EXPECT_EQ(o.ObjFont.strikeOut(), c.StrikeOut) << c.Style;
    }
}

TEST_F(ObjRecread, TypesWithoutAReaderAreLeftUntouched)
{
    for (int type : {0, 10, 24, 25, -3, 300}) {
        TKivObj o;
        o.SetObjType(TKivObjType(type));
        o.Left = 7;
        EXPECT_EQ(Info(o, Record(type & 0xFFFF, 20, 1, 1, 5, 5, 1, 9)), -1) << type;
        EXPECT_EQ(o.Left, 7);
        EXPECT_EQ(o.ObjType, type);
    }
    // Type 11 is accepted with its length, yet its head is not applied: the 1 in the record must
    // not replace Left.
    TKivObj page;
    page.SetObjType(11);
    page.Left = 7;
    EXPECT_EQ(Info(page, Record(11, 14, 1, 1, 5, 5, 1, 9)), 14);
    EXPECT_EQ(page.Left, 7);

    TKivObj cut;
    cut.SetObjType(1);
    cut.Left = 7;
    QByteArray shortRec = Record(1, 14, 1, 1, 5, 5, 1, 9);
    shortRec[3] = 12;                        // the length says the head is cut off
    EXPECT_EQ(Info(cut, shortRec), -1);
    EXPECT_EQ(cut.Left, 7);
}

TEST_F(ObjRecread, AShapeReadsItsWholeRecordItself)
{
    TGeom g;
    g.ObjGeomSet(2, {}, 0, 10, 20, 26, 28);
    QByteArray rec;
    const int len = g.ObjDataChx(rec, 0);
    ASSERT_GT(len, 14);

    TGeom back;
    back.ObjVersion = g.ObjVersion;
    EXPECT_EQ(Info(back, rec), len);
    EXPECT_EQ(back.GeomType, 2);
    // A shape's width is the plain difference, 26 - 10 = 16, without the extra dot that the head's
    // inclusive corners give.
    EXPECT_EQ(QRect(back.Left, back.Top, back.Width, back.Height), QRect(10, 20, 16, 8));

    TGeom refused;
    QByteArray bad = rec;
    // 20 covers the 14-byte head but not the shape's own fields, so the refusal must come from the
    // shape's reader.
    bad[3] = 20;                              // the record ends inside its own fields
    EXPECT_EQ(Info(refused, bad), -1);
    EXPECT_EQ(refused.GeomType, 0);
}

namespace {
// Classes of display of their own: more classes of one kind than the readers remember.
template <int N>
class TOwnVal : public TKivVal {};
}

// The readers remember which classes of object are of the class a record needs; objects of
// other classes, read in between, still get the head alone.
TEST_F(ObjRecread, EachClassOfObjectIsReadAsWhatItIs)
{
    struct TCase {
        const char* Name;
        std::function<std::unique_ptr<TKivObj>()> Make;
        bool Display;  // reads the display's own fields
    };
    const TCase cases[] = {
        {"display", [] { return std::make_unique<TKivVal>(); }, true},
        {"plain object", [] { return std::make_unique<TKivObj>(); }, false},
        {"display with operations", [] { return std::make_unique<TKivOPVal>(); }, true},
        {"input", [] { return std::make_unique<TKivGetVal>(); }, false},
        {"own display 1", [] { return std::make_unique<TOwnVal<1>>(); }, true},
        {"own display 2", [] { return std::make_unique<TOwnVal<2>>(); }, true},
        {"own display 3", [] { return std::make_unique<TOwnVal<3>>(); }, true},
        {"own display 4", [] { return std::make_unique<TOwnVal<4>>(); }, true},
        {"own display 5", [] { return std::make_unique<TOwnVal<5>>(); }, true},
    };
    // Each object gets the same type 2 record, so only its class can decide whether the display
    // fields are read.
    const QByteArray rec = Record(2, 32, 3, 4, 10, 10, 0, 8);  // every field 0x5A
    // The second pass meets classes already seen, so a remembered answer must agree with the one
    // first worked out.
    for (int pass = 0; pass < 2; ++pass) {
        for (const TCase& c : cases) {
            std::unique_ptr<TKivObj> o = c.Make();
            o->SetObjType(2);
            // Length and Left come out alike for both kinds of object; only ObjFrame below tells
            // them apart.
            EXPECT_EQ(Info(*o, rec), 32) << c.Name;
            EXPECT_EQ(o->Left, 3) << c.Name;
            // The frame is a field of every object, set by the display's reader alone.
            EXPECT_EQ(o->ObjFrame == 0x5A, c.Display) << c.Name << " pass " << pass;
        }
    }
}
