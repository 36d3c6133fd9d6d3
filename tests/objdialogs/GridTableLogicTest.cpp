// The state table's and the range dialog's logic, without widgets.
#include "pickers/TFrmRangeLogic.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "support/objdialogs/TFakeDlgContext.h"

#include <gtest/gtest.h>

#include "QtPrint.h"

namespace {

// The logic keeps its values as byte strings. Latin-1 gives one byte per character, which suits
// digits and signs.
QList<QByteArray> Bytes(const QStringList& l)
{
    QList<QByteArray> out;
    for (const QString& s : l)
        out << s.toLatin1();
    return out;
}

// Members are initialised in the order declared, so Ctx must stand before G, which is built from
// it. G also keeps a pointer to Vals.
struct GridFixture : ::testing::Test {
    TFakeDlgContext Ctx;
    QList<QByteArray> Vals;
    TFrmGridTableLogic G{Ctx};
    void Make(const QStringList& values, quint8 asc, int type = 0)
    {
        Vals = Bytes(values);
        G.StateCount = int(values.size());
        G.ValList = &Vals;
        G.ValType = type;
        G.Ascending = asc;
        G.ObjType = 4;
        G.ColCount = 2;
        // FormShow fills the cells from the fields above, so it has to come last. A test may call
        // Make again to start over with another list.
        G.FormShow();
    }
    QStringList Column() const
    {
        // Cells is indexed by column, then row. Row 0 is the header, so it is dropped from a copy
        // and the grid stays whole.
        QStringList l = G.Cells[1];
        l.removeFirst();
        return l;
    }
};

TEST_F(GridFixture, LabelsAndValues)
{
    Make({"100", "50"}, 0);
    EXPECT_EQ(G.Cell(0, 1), "#880");
    EXPECT_EQ(G.Cell(0, 2), "#881");
    EXPECT_EQ(G.Cell(1, 2), "50");
}

TEST_F(GridFixture, RangeRefusalNamesTheState)
{
    // 70000 does not fit in 16 bits. The refusal starts with #881, the label of state 1, and
    // leaves the list as it was.
    Make({"100", "70000"}, 0);
    const TDlgMsg m = G.Button2Click();
    EXPECT_EQ(m.Text, "#881 #4 #5");
    EXPECT_EQ(G.Accepted, 0);
    EXPECT_EQ(Vals[1], "70000");
}

TEST_F(GridFixture, CancelKeepsTheList)
{
    Make({"1", "2"}, 1);
    // Edits stay in the cells until OK, so Cancel has nothing to undo.
    G.Cell(1, 1) = "9";
    G.Button1Click();
    EXPECT_EQ(Vals[0], "1");
    EXPECT_EQ(G.Accepted, 0);
}

TEST_F(GridFixture, ReferenceValuesAndRangeDialog)
{
    Make({"100", "", "", "", "0"}, 0);
    TFrmRangeLogic r;
    G.BtnReferPreset(r);
    EXPECT_EQ(r.UpVal, 100u);
    EXPECT_EQ(r.DownVal, 0);
    r.FormShow();
    EXPECT_EQ(r.State_BoxFrom.Items, (QStringList{"0", "1", "2", "3"}));
    EXPECT_EQ(r.State_BoxTo.Items, (QStringList{"1", "2", "3", "4"}));
    // The To box starts at state 1, so its index 3 means state 4, the last one.
    EXPECT_EQ(r.State_BoxTo.Index, 3);
    ASSERT_FALSE(r.Button1Click().Failed());
    G.BtnReferTake(r);
    // Four intervals between 100 and 0 give a step of 25. In an ascending table, as below, the
    // lower limit goes to state 0 instead.
    EXPECT_EQ(Column(), (QStringList{"100", "75", "50", "25", "0"}));

    Make({"", "", "", "", ""}, 1);
    TFrmRangeLogic up;
    G.BtnReferPreset(up);
    up.FormShow();
    up.EditUp.Text = "100";
    up.EditDown.Text = "0";
    ASSERT_FALSE(up.Button1Click().Failed());
    G.BtnReferTake(up);
    EXPECT_EQ(Column(), (QStringList{"0", "25", "50", "75", "100"}));
}

TEST_F(GridFixture, ThreeIntervalsGiveSevenAndFour)
{
    Make({"10", "", "", "0"}, 0);
    TFrmRangeLogic r;
    G.BtnReferPreset(r);
    r.FormShow();
    ASSERT_FALSE(r.Button1Click().Failed());
    G.BtnReferTake(r);
    // The step is 10 / 3 = 3 in whole numbers, counted down from the top: 10, 7, 4. The last state
    // takes the lower limit itself, not 1.
    EXPECT_EQ(Column(), (QStringList{"10", "7", "4", "0"}));
}

TEST_F(GridFixture, BcdReferenceValuesReadAsTheirDigits)
{
    Make({"", "", ""}, 1, 3);
    TFrmRangeLogic r;
    G.BtnReferPreset(r);
    r.FormShow();
    r.EditUp.Text = "20";
    r.EditDown.Text = "10";
    ASSERT_FALSE(r.Button1Click().Failed());
    G.BtnReferTake(r);
    // The middle of 20 and 10 is 15. Reckoned on the raw BCD codes 0x20 and 0x10 it would be 0x18,
    // which reads as 18.
    EXPECT_EQ(Column(), (QStringList{"10", "15", "20"}));
}

TEST(RangeLogic, Refusals)
{
    TFrmRangeLogic r;
    // Six rows are the header and five states.
    r.GridRows = 6;
    r.FormShow();
    r.Label1.Text = "Upper";
    r.Label2.Text = "Lower";
    r.State_BoxFrom.Index = 3;
    r.State_BoxTo.Index = 0;  // state 1
    EXPECT_EQ(r.Button1Click().No, 111);
    r.State_BoxFrom.Index = 2;
    r.State_BoxTo.Index = 1;  // state 2 to state 2
    // Type 1 is signed, so -5 is readable and the refusal is about the order of the limits, naming
    // both. The unreadable "x" below names its own label only.
    r.ValType = 1;
    r.EditUp.Text = "-5";
    r.EditDown.Text = "10";
    EXPECT_EQ(r.Button1Click().Text, "Upper Lower [Message 5]");
    r.EditUp.Text = "x";
    EXPECT_EQ(r.Button1Click().Text, "Upper [Message 5]");
    r.EditUp.Text = "10";
    r.EditDown.Text = "-5";
    EXPECT_FALSE(r.Button1Click().Failed());
    EXPECT_TRUE(r.RangeOk);
    EXPECT_EQ(r.DownVal, -5);
    // A table of one state offers no states: Set is refused.
    TFrmRangeLogic one;
    one.GridRows = 2;
    one.FormShow();
    EXPECT_EQ(one.State_BoxFrom.Count, 0);
    EXPECT_EQ(one.Button1Click().No, 111);
    EXPECT_FALSE(one.RangeOk);
}

}

namespace {

TEST_F(GridFixture, TextColumnsByObjectType)
{
    QStringList texts{"Off", "On"};
    QList<QByteArray> vals = Bytes({"0", "1"});
    TFrmGridTableLogic msg(Ctx);
    msg.StateCount = 2;
    msg.ValList = &vals;
    msg.TxtList = &texts;
    msg.ObjType = 12;
    msg.Ascending = 1;
    msg.FormShow();
    EXPECT_EQ(msg.Cell(1, 2), "1");
    EXPECT_EQ(msg.Cell(2, 2), "On");
    msg.Cell(2, 1) = "Stop";
    // Both states now hold 1, and OK still accepts the table, so equal neighbours are allowed.
    msg.Cell(1, 1) = "1";
    ASSERT_FALSE(msg.Button2Click().Failed());
    EXPECT_EQ(vals[0], "1");  // the values go back to the list
    EXPECT_EQ(texts[0], "Off");  // the texts are the caller's to take
    // A button's table: texts only, no values checked.
    TFrmGridTableLogic btn(Ctx);
    btn.StateCount = 2;
    // Without a value list column 1 holds the texts, so a word there passes where a value would be
    // checked.
    btn.TxtList = &texts;
    btn.ObjType = 13;
    btn.ColCount = 2;
    btn.ReferVisible = false;
    btn.FormShow();
    EXPECT_EQ(btn.Cell(1, 1), "Off");
    btn.Cell(1, 1) = "anything";
    EXPECT_FALSE(btn.Button2Click().Failed());
    EXPECT_EQ(btn.Accepted, 1);
}

}
