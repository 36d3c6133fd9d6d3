/*
 * Pins down the conversions between an object's stored values and the inspector's rows, calling
 * the fill functions directly on bare rows, with no window or page. The number helpers come first:
 * digit limits, value to text, text to value, and the check on typed text, which share the same
 * pair of value type and length arguments. The row fillers follow, then the text line editor,
 * whose row writes through to a list the test owns. Position rows are checked last, in a round
 * trip: the object fills the grid, a row may be edited, and the grid is stored back in the object.
 */
#include "inspector/TPropDevRows.h"
#include "inspector/TPropFill.h"
#include "inspector/TPropRows.h"

#include "KivObj/TKivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace PropFill;

TEST(PropFill, DigitLimitsByValueType)
{
    // The digit count follows the largest value: FFFFFFFF has 8 digits at length 1, FFFF has 4 at
    // length 0, and 65535 has 5.
    EXPECT_EQ(MaxIntDigits(2, 1), 8);
    EXPECT_EQ(MaxIntDigits(2, 0), 4);
    EXPECT_EQ(MaxIntDigits(0, 0), 5);
    EXPECT_EQ(MaxIntDigits(7, 1), 10);
    EXPECT_EQ(MaxIntDigits(5, 0), 1);
    EXPECT_EQ(MaxDecDigits(1, 0, 3), 2);
    EXPECT_EQ(MaxDecDigits(2, 1, 3), 0);
    EXPECT_EQ(MaxDecDigits(0, 1, 4), 6);
    EXPECT_EQ(MaxDecDigits(0, 2, 4), 0);
    EXPECT_EQ(MaxDecDigits(7, 1, 9), 5);
}

TEST(PropFill, NumberTextsBothWays)
{
    // Length 0 cuts type 2 to its low 16 bits: 74565 is 0x12345, so it shows as 2345, and at
    // length 1 as 12345. For type 1 those 16 bits are also read as signed, which turns 65535 into
    // -1. Types 0 and 7 keep the full 32 bits even at length 0.
    struct Out {
        quint32 v;
        int type, len;
        const char* text;
    } const outs[] = {
        {74565, 2, 0, "2345"}, {74565, 2, 1, "12345"}, {65535, 1, 0, "-1"}, {65535, 1, 1, "65535"},
        {4294967295u, 0, 0, "4294967295"}, {8, 6, 0, "10"}, {0, 2, 0, "0"}, {quint32(-5), 7, 0, "-5"},
        {quint32(-5), 4, 1, "-5"}, {0x1234, 3, 0, "1234"}, {1, 5, 0, ""},
    };
    for (const Out& o : outs)
        EXPECT_EQ(NumToTxt(o.v, o.type, o.len), QByteArray(o.text)) << o.v << " " << o.type;

    // Types 2 and 3 are read as hexadecimal and stop at the first character that is no digit, so
    // "12G" gives 0x12, which is 18. Negative input comes back as its 32-bit two's complement, and
    // blank text gives 0.
    struct In {
        const char* text;
        int type;
        quint32 v;
    } const ins[] = {
        {"   ", 1, 0}, {"4294967295", 0, 0xFFFFFFFFu}, {"1a", 2, 26}, {"12G", 3, 18},
        {"FFFFFFFF", 2, 0xFFFFFFFFu}, {" -7 ", 1, quint32(-7)}, {"", 0, 0}, {"123", 5, 0},
    };
    for (const In& i : ins)
        EXPECT_EQ(TxtToNum(i.text, i.type), i.v) << i.text;
    // Decimal types throw where the hexadecimal ones stop early, so a caller passing unchecked
    // text has to expect the exception.
    EXPECT_THROW(TxtToNum("12abc", 1), std::invalid_argument);
    EXPECT_THROW(TxtToNum("x", 0), std::invalid_argument);

    // The last argument picks the limit: 0 the lowest value, 1 the highest.
    EXPECT_EQ(LimitTxt(0, 1, 1), "4294967295");
    EXPECT_EQ(LimitTxt(1, 0, 0), "-32768");
    EXPECT_EQ(LimitTxt(7, 1, 0), "-2147483648");
    EXPECT_EQ(LimitTxt(2, 0, 1), "FFFF");
    EXPECT_EQ(LimitTxt(3, 1, 1), "99999999");
    EXPECT_EQ(LimitTxt(3, 0, 2), "0");
    EXPECT_EQ(LimitTxt(5, 0, 1), "");
    // A 32-bit hexadecimal maximum read back keeps every bit.
    EXPECT_EQ(TxtToNum(LimitTxt(2, 1, 1), 2), 0xFFFFFFFFu);
}

// What a number-as-text row accepts when typed.
TEST(PropFill, TypedNumberTexts)
{
    // This check is stricter than TxtToNum: empty text and "1A" for type 3 are refused here,
    // though the conversion reads them without throwing. The range depends on type and length
    // together, so -32769 fails for type 1 at length 0 but passes for type 7 at length 1.
    struct Case {
        const char* text;
        int type, len;
        bool ok;
    } const cases[] = {
        {"65535", 0, 0, true},      {"65536", 0, 0, false},   {"-1", 0, 1, false},
        {"1F", 2, 0, true},         {"0x1F", 2, 0, false},    // read as 0: refused
        {"FFFF", 2, 0, true},       {"10000", 2, 0, false},   {"FFFFFFFF", 2, 1, true},
        {"9999", 3, 0, true},       {"1A", 3, 0, false},      {"-32768", 1, 0, true},
        {"-32769", 1, 0, false},    {"-32769", 7, 1, true},   {"2147483648", 4, 1, false},
        {" 12 ", 0, 0, true},       {"", 0, 0, false},        {"12abc", 1, 0, false},
        {"5", 5, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumTxtOk(c.text, c.type, c.len), c.ok) << c.text << " " << c.type << " " << c.len;
}

TEST(PropFill, RowPrimitives)
{
    TPropVal v;
    SetValRow(v, 120, 8, 999);
    EXPECT_EQ(v.GetValue(), 120);

    TPropComboTxt c;
    // The text is looked up by base plus choice: 250 + 2 asks for message 252.
    SetComboTxtRow(c, 2, 250, 4, [](int n) { return QStringLiteral("msg %1").arg(n); });
    EXPECT_EQ(c.GetText(), QStringLiteral("msg 252"));
    EXPECT_EQ(c.ChoiceCount, 4);

    TPropComboVal cv;
    SetComboValRow(cv, 1, 10, 3);
    FillComboValList(cv);
    EXPECT_EQ(cv.List, (QStringList{"10", "11", "12"}));

    TPropTextVal t;
    SetTextValRow(t, 65535, 0, 0, 0, -1);
    EXPECT_EQ(t.GetValue(), 65535);

    TPropBmpDlg b;
    // The size decides before the name: a zero height gives [None] even with a file named, and a
    // picture with a size but no name gives [Bitmap].
    SetBmpFileRow(b, "", 0, 0);
    EXPECT_EQ(b.GetText(), QStringLiteral("[None]"));
    SetBmpFileRow(b, "", 10, 10);
    EXPECT_EQ(b.GetText(), QStringLiteral("[Bitmap]"));
    SetBmpFileRow(b, "a.bmp", 10, 10);
    EXPECT_EQ(b.GetText(), QStringLiteral("[a.bmp]"));
    SetBmpFileRow(b, "a.bmp", 10, 0);
    EXPECT_EQ(b.GetText(), QStringLiteral("[None]"));
    EXPECT_EQ(ByteToAnsiStr(255), "255");
}

// A choice row from a list of messages, filled again for the next object: it holds that
// object's choices alone, in their order, and shows the chosen one (none out of range).
TEST(PropFill, MessageChoicesFilledAgain)
{
    TPropTypeRows::TEnv env;
    env.Msg = [](int n) { return QStringLiteral("m%1").arg(n); };
    TPropComboTxt c;
    // The numbers are deliberately not consecutive: choice 1 must show 310, the second entry, and
    // not MsgBase + 1, which would be 301.
    PropDevRows::SetComboMsgRow(c, 1, {300, 310, 305, 301}, env);
    EXPECT_EQ(c.List, (QStringList{"m300", "m310", "m305", "m301"}));
    EXPECT_EQ(c.GetText(), QStringLiteral("m310"));
    EXPECT_EQ(c.MsgBase, 300);
    EXPECT_EQ(c.ChoiceCount, 4);
    PropDevRows::SetComboMsgRow(c, 0, {42, 7}, env);
    EXPECT_EQ(c.List, (QStringList{"m42", "m7"}));
    EXPECT_EQ(c.GetText(), QStringLiteral("m42"));
    EXPECT_EQ(c.ChoiceCount, 2);
    PropDevRows::SetComboMsgRow(c, 2, {42, 7}, env);
    EXPECT_EQ(c.GetText(), QString());
    PropDevRows::SetComboMsgRow(c, 0, {}, env);
    EXPECT_TRUE(c.List.isEmpty());
    EXPECT_EQ(c.MsgBase, 0);
    EXPECT_EQ(c.GetText(), QString());
    // No message table: the numbers themselves.
    PropDevRows::SetComboMsgRow(c, 1, {5, 9}, TPropTypeRows::TEnv{});
    EXPECT_EQ(c.List, (QStringList{"5", "9"}));
    EXPECT_EQ(c.GetText(), QStringLiteral("9"));
}

// Showing an object without lines, or stepping past its last line, adds no line: one is
// added only when text is typed in the place after the last.
TEST(PropFill, TextLinesGrowOnlyWhenTyped)
{
    QList<TnvLine> lines;
    TPropTxtMultiLine row;
    // The row works on this list itself, not on a copy, so the list has to outlive the row.
    SetMultiLineRow(row, &lines);
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_EQ(row.LineIndex, 0);
    StoreTxtLine(row);  // nothing typed
    EXPECT_TRUE(lines.isEmpty());
    row.SetText(QStringLiteral("first"));
    StoreTxtLine(row);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].WideText, QStringLiteral("first"));
    EXPECT_EQ(lines[0].Length, 5);

    lines[0].AnsiText = "narrow";
    SelectTextLine(row, 0);
    row.SetText(QStringLiteral("one"));
    StoreTxtLine(row);
    EXPECT_EQ(lines[0].AnsiText, "narrow");  // the narrow text stays
    // With one line stored, index 1 is the free place after it. Asking for 2 stays at 1, and -1
    // below is held at 0.
    SelectTextLine(row, 1);
    SelectTextLine(row, 2);
    EXPECT_EQ(lines.size(), 1);
    EXPECT_EQ(row.LineIndex, 1);
    EXPECT_TRUE(row.GetText().isEmpty());
    SelectTextLine(row, -1);
    EXPECT_EQ(row.LineIndex, 0);
    EXPECT_EQ(row.GetText(), QStringLiteral("one"));
    row.LineIndex = 7;
    SetMultiLineRow(row, &lines);  // an index off the list goes back to line 0
    EXPECT_EQ(row.LineIndex, 0);
}

namespace {

// A grid holding just the position rows: a parent at index 0, then the value rows. The casts are
// unchecked, so the accessors are valid from index 1 on.
struct TPosRows {
    TPropGrid Grid;
    TPosRows()
    {
        for (quint8 k : PropRows::Kinds(10))
            Grid.Items.push_back(CreatePropItem(k));
    }
    qint32 Val(int i) const { return static_cast<TPropVal&>(*Grid.Items[size_t(i)]).GetValue(); }
    qint32 Max(int i) const { return static_cast<TPropVal&>(*Grid.Items[size_t(i)]).GetMax(); }
    void Set(int i, qint32 v) { static_cast<TPropVal&>(*Grid.Items[size_t(i)]).SetValue(v); }
};

}

TEST(PropFill, PositionRowsAtZoomAndAtThePageEdge)
{
    // At zoom 2 the rows hold halved pixels: Left 41 becomes 20 and the width 20 becomes 10.
    // Storing multiplies back, 20 * 2 = 40, so the odd pixel is lost even though no row was
    // edited.
    TKivObj obj;
    obj.SetObjSize(2.0f);
    obj.Left = 41;
    obj.Top = 10;
    obj.SetWidth(20);
    obj.SetHeight(16);
    TPosRows r;
    EXPECT_EQ(PosToGrid(r.Grid, obj, {256, 128}), 5);
    EXPECT_EQ(static_cast<TPropParent&>(*r.Grid.Items[0]).ChildCount, 4);
    EXPECT_EQ(r.Val(1), 20);
    EXPECT_EQ(r.Max(1), (256 - 20) / 2);
    EXPECT_EQ(r.Val(3), 10);
    EXPECT_EQ(GridToPos(r.Grid, obj), 5);
    EXPECT_EQ(obj.Left, 40);

    // 10 pixels short of the page edge: the width row allows 10, and 3 is stored as 8.
    TKivObj edge;
    edge.Left = 118;
    edge.SetWidth(10);
    edge.SetHeight(10);
    TPosRows e;
    PosToGrid(e.Grid, edge, {128, 64});
    EXPECT_EQ(e.Max(3), 10);
    e.Set(3, 3);
    GridToPos(e.Grid, edge);
    EXPECT_EQ(edge.OWidth, 8);

    // Larger than the page or past its edge: no room, never a wrapped maximum.
    TKivObj big;
    // The room left would be negative, 128 - 300 for the position and 128 - 200 for the width, and
    // both maximums stop at 0.
    big.Left = 200;
    big.SetWidth(300);
    big.SetHeight(10);
    TPosRows b;
    PosToGrid(b.Grid, big, {128, 64});
    EXPECT_EQ(b.Max(1), 0);
    EXPECT_EQ(b.Max(3), 0);
}
