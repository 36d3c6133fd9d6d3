/*
 * Checks the editing rules of TEditRules as plain functions, without a main window. Tables of
 * cases drive the zoom limit, the zoom buttons and the text and picture tool bar; single tests
 * cover the menu tags, the state box and the check marks of the page settings. The rules take
 * their input as arguments or from objects and pages built in the test, so a new case needs just a
 * new row or object.
 */
#include "KivObj/KivObj.h"
#include "pages/TPrntmp.h"
#include "shell/TEditRules.h"

#include <gtest/gtest.h>

using namespace TEditRules;

namespace {

// Screen and panel widths in pixels, and the largest zoom expected for them.
struct TLimitCase {
    int Screen, Panel, Limit;
};
class ZoomLimit : public ::testing::TestWithParam<TLimitCase> {};
TEST_P(ZoomLimit, IsTheLargestZoomThatFitsTheScreen)
{
    const auto& c = GetParam();
    EXPECT_EQ(ScreenZoomLimit(c.Screen, c.Panel), c.Limit) << c.Screen << "/" << c.Panel;
}
// The limit is a power of two up to 16, or 0. For 1024 and 240 the whole quotient is 4: 16 and 8
// are above it, 4 is not, so the limit is 4.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomLimit, ::testing::Values(
    TLimitCase{1024, 128, 8},    // 8 fit: 16 > 8
    TLimitCase{1920, 128, 8},    // 15 fit: 16 > 15
    TLimitCase{2560, 128, 16},   // 20 fit: no power up to 16 is above
    TLimitCase{1024, 240, 4},
    TLimitCase{128, 128, 1},
    TLimitCase{100, 128, 0},     // the panel is wider than the screen
    TLimitCase{1024, 0, 16}));   // no width: taken as one pixel

// Present zoom, limit and panel model, then whether zooming in and out should be offered.
struct TButtonsCase {
    int Zoom, Limit, Model;
    bool In, Out;
};
class ZoomButtonRule : public ::testing::TestWithParam<TButtonsCase> {};
TEST_P(ZoomButtonRule, FollowsTheLimit)
{
    const auto& c = GetParam();
    const TZoomButtons b = ZoomButtons(c.Zoom, c.Limit, c.Model);
    EXPECT_EQ(b.In, c.In) << c.Zoom << " of " << c.Limit;
    EXPECT_EQ(b.Out, c.Out) << c.Zoom << " of " << c.Limit;
}
// Model 8's stop holds at zoom 2: with limit 8 it may not zoom in from there, yet at zoom 4 with
// limit 16 both buttons stay on.
INSTANTIATE_TEST_SUITE_P(Cases, ZoomButtonRule, ::testing::Values(
    TButtonsCase{1, 8, 0, true, false},
    TButtonsCase{4, 8, 0, true, true},
    TButtonsCase{8, 8, 0, false, true},   // at the limit
    TButtonsCase{1, 0, 0, true, false},   // too wide a panel still goes to zoom 2 ...
    TButtonsCase{2, 0, 0, false, true},   // ... and no further
    TButtonsCase{2, 8, 8, false, true},   // model 8 stops at 2
    TButtonsCase{4, 16, 8, true, true},
    TButtonsCase{4, 4, 0, false, true})); // the old page rule allowed 8 here

// Tags 0 to 4 double the zoom each step, so tag 3 gives 8. A tag outside that range, such as 9,
// falls back to 4.
TEST(ZoomTags, MapTheMenuItemsToTheirZoom)
{
    EXPECT_EQ(ZoomOfTag(0), 1);
    EXPECT_EQ(ZoomOfTag(1), 2);
    EXPECT_EQ(ZoomOfTag(2), 4);
    EXPECT_EQ(ZoomOfTag(3), 8);
    EXPECT_EQ(ZoomOfTag(4), 16);
    EXPECT_EQ(ZoomOfTag(9), 4);
}

// The text and picture tool bar for one selected object.
struct TPosCase {
    const char* Name;
    // Unset when no object is selected.
    std::optional<int> Type;
    // The input side: which of the two mode buttons is down before the call, and whether an input
    // button reads its device, which takes the memo away from type 13.
    bool TextDown, BmpDown, Reads7;
    int Mode;
    // Expected: on, text down, picture down, text, picture, read, font, memo, horizontal,
    // vertical, label, memo cleared, line chooser.
    bool On, ExpText, ExpBmp, Text, Bmp, Read, Font, Memo, H, V;
    int Label;
    bool Clear;
    TPosBar::TLineChooser Chooser;
};
// The bar stays off: every other field is its zero value.
TPosCase OffCase(const char* name, std::optional<int> type, int mode)
{
    // Value initialisation matters here: it leaves On false and the remaining expectations
    // defined.
    TPosCase c{};
    c.Name = name;
    c.Type = type;
    c.Mode = mode;
    return c;
}
class PosBar : public ::testing::TestWithParam<TPosCase> {};
TEST_P(PosBar, SetsTheBarForTheObject)
{
    const auto& c = GetParam();
    const TPosBar b = PosToolBarState(c.Type, c.TextDown, c.BmpDown, c.Reads7, c.Mode);
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(b.On, c.On);
    // With the bar off, just the cleared memo and the hidden line chooser are promised; the other
    // fields are not compared.
    if (!c.On) {
        EXPECT_TRUE(b.ClearMemo);
        EXPECT_EQ(b.LineChooser, TPosBar::Hide);
        return;
    }
    EXPECT_EQ(b.TextDown, c.ExpText);
    EXPECT_EQ(b.BmpDown, c.ExpBmp);
    EXPECT_EQ(b.Text, c.Text);
    EXPECT_EQ(b.Bmp, c.Bmp);
    EXPECT_EQ(b.BmpRead, c.Read);
    EXPECT_EQ(b.FontType, c.Font);
    EXPECT_EQ(b.Memo, c.Memo);
    EXPECT_EQ(b.HPos, c.H);
    EXPECT_EQ(b.VPos, c.V);
    EXPECT_EQ(b.LabelMsg, c.Label);
    EXPECT_EQ(b.ClearMemo, c.Clear);
    EXPECT_EQ(b.LineChooser, c.Chooser);
}
using L = TPosBar::TLineChooser;
// Rows are positional, so a new field in TPosCase must be added to each full row in the same
// place. Static text and static picture ignore a wrong button left down and go to their own mode;
// a lamp with neither button down starts in text mode. In the rows with the bar on, the memo is
// cleared exactly where it is not offered, and the label is 93 in picture mode, otherwise 92.
INSTANTIATE_TEST_SUITE_P(Cases, PosBar, ::testing::Values(
    OffCase("none", std::nullopt, 3),
    TPosCase{"static text", 1, false, true, false, 3,
             true, true, false, true, false, false, true, true, true, true, 92, false, L::Show},
    TPosCase{"message", 12, false, false, false, 3,
             true, true, false, true, false, false, true, true, false, false, 92, false, L::Keep},
    TPosCase{"lamp, no mode yet", 18, false, false, false, 3,
             true, true, false, true, true, false, true, true, true, true, 92, false, L::Keep},
    TPosCase{"lamp in picture mode", 18, false, true, false, 3,
             true, false, true, true, true, true, false, false, true, true, 93, true, L::Keep},
    TPosCase{"button, text mode", 13, true, false, false, 3,
             true, true, false, true, true, false, false, true, true, true, 92, false, L::Keep},
    TPosCase{"input button reading its device, text", 13, true, false, true, 3,
             true, true, false, true, true, false, false, false, true, true, 92, true, L::Keep},
    TPosCase{"input button reading its device, picture", 13, false, true, true, 3,
             true, false, true, true, true, false, false, false, true, true, 93, true, L::Keep},
    TPosCase{"static picture", 5, true, false, false, 3,
             true, false, true, false, true, true, false, false, false, false, 93, true, L::Keep},
    TPosCase{"numeric display keeps its horizontal alignment", 22, false, false, false, 3,
             true, false, false, false, false, false, false, false, true, false, 92, true, L::Hide},
    TPosCase{"numeric input keeps both", 23, false, false, false, 3,
             true, false, false, false, false, false, false, false, true, true, 92, true, L::Hide},
    OffCase("shape", 17, 3),
    OffCase("message on the start-up page", 12, 1)));

TEST(StateBox, CountsAndCurrentStateByType)
{
    // A type 3 lamp has two states without being told so, while the type 6 picture below takes its
    // count from TotalState. In both, CurPt passes through as the current state.
    TKivDevBmp lamp;
    lamp.ObjType = 3;
    lamp.CurPt = 1;
    auto box = StateBoxOf(lamp);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Count, 2);
    EXPECT_EQ(box->Current, 1);

    TActBmp pic;
    pic.ObjType = 6;
    pic.TotalState = 4;
    pic.CurPt = 3;
    box = StateBoxOf(pic);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->Count, 4);
    EXPECT_EQ(box->Current, 3);

    TStTxt text;
    // Static text has neither states nor a panel font, so both results are empty.
    text.ObjType = 1;
    EXPECT_FALSE(StateBoxOf(text));
    EXPECT_FALSE(PanelFontOf(text));
}

TEST(PageSetMarks, KeysCountByModelAndMacroLinesByTheirCounters)
{
    // Every key is cleared first, so that key 15 alone decides the mark.
    TPrntmp page;
    for (TFunKeyRec& k : page.PgFunKey)
        k.BtnType = TFunKeyRec::NotAssigned;
    // Key 15 is the sixteenth: model 6 has it, model 2 (9 keys) does not.
    page.PgFunKey[15].BtnType = 1;
    EXPECT_TRUE(PageSetMarks(page, 6, 0, false).FunKeys);
    EXPECT_FALSE(PageSetMarks(page, 2, 0, false).FunKeys);
    // An assigned key must not set the page change mark as well.
    EXPECT_FALSE(PageSetMarks(page, 6, 0, false).PgJump);

    page.PgMacro[3].OpCode = 5;
    EXPECT_TRUE(PageSetMarks(page, 0, 0, false).Macro);
    EXPECT_FALSE(PageSetMarks(page, 0, 0, true).Macro);  // compiled since: the counters tell
    EXPECT_TRUE(PageSetMarks(page, 0, 2, true).Macro);
}

}
