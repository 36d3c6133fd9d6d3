// The picker's OK: refusals that keep it open, new-link results and edited links.
#include "QkFixture.h"

#include <gtest/gtest.h>

namespace {
// Follows the picker's OK to its three ends. A refusal carries a message number or a literal text
// and leaves the link's fields alone. For a new link the outcome holds a TQuickKeyResult that
// describes the object to make. For an edited link NewObj stays empty and the choice is written
// back into the logic's own fields. The tests build the state first, through picks or, for edited
// links, by filling the stored fields before FormShow, and then call OK through this helper.
TQuickKeyLogic::TOkOutcome Ok(TQkUser& u) { return u.Q.OkBtnClick(); }
}

TEST(QkOk, RefusalsKeepThePickerOpen)
{
    // A refusal with a numbered message has Msg set and empty texts. One with a literal text has
    // Msg -1 and brings its own caption.
    struct Case { const char* What; std::function<void(TQkUser&)> Set; int Msg; const char* Text; const char* Caption; };
    // Makes a step that opens a servo parameter for writing with number x and option y. The inner
    // function copies its arguments, since it runs after this call has returned.
    auto servo = [](const char* param, const char* x, int y) {
        return [=](TQkUser& u) {
            u.Product("HYL-M");
            u.Q.QKWriteClick();
            // The group follows from the parameter's prefix: P1- lies in group 01, and the other
            // servo parameter used here in 02.
            u.Group(QString::fromLatin1(param).left(3) == "P1-" ? "01" : "02");
            u.Node(QStringLiteral("(%1)").arg(QLatin1String(param)));
            u.Q.cxTextEdit1.Text = QLatin1String(x);
            u.Q.cxComboBox11.Select(y);
        };
    };
    // The limits of P1-46 depend on the option: 19 is refused with Y=1, where X starts at 20,
    // though it would fit Y=0. An empty or non-numeric X gives 801 before a range matters.
    const Case cases[] = {
        {"P2-48 above 312", servo("P2-48", "313", 0), -1, "X=0~312", "Error"},
        {"P1-46 Y1 below 20", servo("P1-46", "19", 1), -1, "X=1~125(Y=0), X=20~2500(Y=1)", "Warnin"},
        {"P1-46 Y0 zero", servo("P1-46", "0", 0), -1, "X=1~125(Y=0), X=20~2500(Y=1)", "Error"},
        {"P1-46 number not typed", servo("P1-46", "", 1), 801, "", ""},
        {"P2-48 number not a number", servo("P2-48", "1x", 1), 801, "", ""},
        {"station 300",
         [](TQkUser& u) {
             u.Param("QMX-K", "00", "(00-02)", 1);
             u.Q.ComAddr_Txt.Text = "300";
         },
         800, "", ""},
        {"station not a number",
         [](TQkUser& u) {
             u.Param("QMX-K", "00", "(00-02)", 1);
             u.Q.ComAddr_Txt.Text = "1a";
         },
         800, "", ""},
        {"toggle word write",
         [](TQkUser& u) {
             u.Param("QMX-K", "00", "(00-03)");
             // Write is clicked after the parameter is picked, so the check sees a toggle
             // parameter combined with a word write.
             u.Q.QKWriteClick();
         },
         -1, "Check_Input_Const_Error",
         "Vornix KivEditor"},
        {"text read", [](TQkUser& u) { u.Param("QMX-K", "00", "(00-05)"); }, -1, "Check_Bit_Word_Error",
         "Vornix KivEditor"},
    };
    for (const Case& c : cases) {
        TQkUser u;
        u.Q.FormShow();
        c.Set(u);
        // 9 is a marker value. It must still stand after the refusal, which shows that a refused
        // OK stores no port.
        u.Q.HmiPort = 9;
        const auto out = Ok(u);
        EXPECT_FALSE(out.Accepted()) << c.What;
        EXPECT_EQ(out.Refusal.MsgNo, c.Msg) << c.What;
        EXPECT_EQ(out.Refusal.Text, QLatin1String(c.Text)) << c.What;
        EXPECT_EQ(out.Refusal.Caption, QLatin1String(c.Caption)) << c.What;
        // Plain goes with the two range captions. The numbered messages and the Vornix KivEditor
        // refusals are not plain.
        EXPECT_EQ(out.Refusal.Plain, QLatin1String(c.Caption) == QLatin1String("Error") ||
                                         QLatin1String(c.Caption) == QLatin1String("Warnin"))
            << c.What;
        EXPECT_FALSE(out.NewObj.has_value()) << c.What;
        EXPECT_EQ(u.Q.HmiPort, 9) << c.What;
    }
    // The borders pass.
    TQkUser u;
    u.Q.FormShow();
    // 312 is the upper limit of X and 9 the last of the ten options.
    servo("P2-48", "312", 9)(u);
    EXPECT_TRUE(Ok(u).Accepted());
    servo("P1-46", "20", 1)(u);
    // Spaces around the station are ignored, and 255 is the highest station accepted.
    u.Q.ComAddr_Txt.Text = " 255 ";
    const auto out = Ok(u);
    ASSERT_TRUE(out.Accepted());
    EXPECT_EQ(out.Station, 255);
    // Number and option share one code: option * 10000 + number, so 1 and 20 give 10020.
    EXPECT_EQ(out.NewObj->ConstCode, 10020);
}

TEST(QkOk, NewLinkResults)
{
    TQkUser u;
    u.Q.FormShow();
    // A bit read makes a device lamp.
    u.Param("QMX-K", "20", "(21-01)", 4);
    u.Q.ComboBoxHMICom.Select(1);
    u.Q.ComAddr_Txt.Text = "7";
    auto out = Ok(u);
    ASSERT_TRUE(out.NewObj);
    // A copy, because out is replaced by later results while r is read field by field.
    TQuickKeyResult r = *out.NewObj;
    EXPECT_EQ(r.ObjType, 3);
    EXPECT_EQ(r.ToolName, "TbBit");
    EXPECT_EQ(r.ProdName, "QMX-K");
    EXPECT_EQ(r.ProdIndex, 1);
    EXPECT_EQ(r.GroupIndex, 0);
    EXPECT_EQ(r.ParamText, "2101");
    EXPECT_EQ(r.AddrText, "2101");
    EXPECT_EQ(r.ReadMode, 1);
    EXPECT_EQ(r.Bit, 3);
    EXPECT_EQ(r.ParamBit, 3);
    EXPECT_EQ(out.Port, 1);
    EXPECT_EQ(out.Station, 7);
    EXPECT_EQ(u.Q.ParamText, "2101");  // the page's factory reads it
    // A servo word read makes a numeric display with the dash dropped.
    u.Product("HYL-M");
    // Read is clicked before the group and node, so the servo parameter is taken as a word read.
    u.Q.QKReadClick();
    u.Group("02");
    u.Node("(P2-48)");
    r = *Ok(u).NewObj;
    EXPECT_EQ(r.ObjType, 22);
    EXPECT_EQ(r.ToolName, "TbVal");
    EXPECT_EQ(r.AddrText, "P248");
    EXPECT_EQ(r.ParamText, "P248");
    // A bit write makes an alternate button on the chosen bit.
    u.Param("QMX-K", "20", "(20-02)", 2);
    u.Q.CB_QKBit_BtnType.Select(2);
    r = *Ok(u).NewObj;
    EXPECT_EQ(r.ObjType, 13);
    EXPECT_EQ(r.ToolName, "TbBtn");
    EXPECT_EQ(r.AddrText, "2002");
    EXPECT_EQ(r.ReadMode, 0);
    EXPECT_EQ(r.BtnKind, 4);
    EXPECT_EQ(r.Bit, 1);
    EXPECT_EQ(r.BitBtnType, 2);
    EXPECT_EQ(r.WriteBit, 1);
    // Word writes: a constant or an input value.
    u.Param("QMX-K", "00", "(00-02)", 3);
    r = *Ok(u).NewObj;
    EXPECT_EQ(r.BtnKind, 8);
    EXPECT_EQ(r.Const, 2u);
    EXPECT_EQ(r.ConstCode, 2);
    u.Node("(00-04)");
    u.Q.QKWriteClick();
    u.Node("(00-04)", 4);
    EXPECT_EQ(Ok(u).NewObj->Const, 3u);
    // 20-01 has no options to pick from, so the button asks for an input value: kind 7 instead of
    // 8.
    u.Param("QMX-K", "20", "(20-01)");
    EXPECT_EQ(Ok(u).NewObj->BtnKind, 7);
    // A controller's option code; the bit toggles' value; a servo number above 16 bits.
    u.Param("HQS", "00", "(10-2C)", 4);
    u.Q.QKWriteClick();
    u.Node("(10-2C)", 4);
    r = *Ok(u).NewObj;
    EXPECT_EQ(r.ConstCode, 111);
    EXPECT_EQ(r.Const, 111u);
    // For the controller AddrText keeps the dash and ParamKey drops it.
    EXPECT_EQ(r.AddrText, "10-2C");
    EXPECT_EQ(r.ParamKey, "102C");
    u.Product("QMX-U");
    u.Q.QKWriteClick();
    u.Group("05");
    u.Node("(05-16)");
    // Cell 5 stands for 2 to the power of 5, so the text is H20 and the constant 32.
    u.Q.TntShape0MouseUp(5);
    r = *Ok(u).NewObj;
    EXPECT_EQ(r.HexValueText, "H20");
    EXPECT_EQ(r.Const, 32u);
    EXPECT_EQ(r.AddrText, "0516");
    u.Product("HYL-W");
    u.Q.QKWriteClick();
    u.Group("02");
    u.Node("(P2-48)");
    u.Q.cxTextEdit1.Text = "312";
    u.Q.cxComboBox11.Select(7);
    r = *Ok(u).NewObj;
    // 7 * 10000 + 312 = 70312 is more than 65535, so Const and ConstCode must both be wider than
    // 16 bits to keep it.
    EXPECT_EQ(r.Const, 70312u);
    EXPECT_EQ(r.ConstCode, 70312);
    EXPECT_EQ(r.Choice1, 312);
    EXPECT_EQ(r.Choice2, 7);
    EXPECT_EQ(r.AddrText, "P248");
    EXPECT_EQ(r.ParamText, "P2-48");
}

// Edit-link: the stored link opens restored and locked, and OK stores the new choice.
TEST(QkOk, EditLinkLampOnADriveStatusBit)
{
    // The second argument switches from a new link to editing a stored one. The fields below play
    // the stored link and must be filled before FormShow, which restores from them.
    TQkUser u(2, false);
    auto& q = u.Q;
    q.ReadMode = 1;
    q.HmiPort = 1;
    q.Station = 7;
    q.ProdIndex = 1;
    q.GroupIndex = 0;
    q.ParamText = "2101";
    q.ObjAddrText = "$2101";
    q.ReadBitIndex = 2;
    q.FormShow();
    EXPECT_EQ(q.Conn_Prod.Index, 1);
    EXPECT_EQ(q.ComboBoxHMICom.Index, 1);
    EXPECT_EQ(q.ComAddr_Txt.Text, "7");
    EXPECT_TRUE(q.QKRead.Checked);
    EXPECT_EQ(q.Addr_Txt.Text, "21-01");
    EXPECT_EQ(q.Address_Txt.Text, "H2101");
    // FormShow drops the dollar sign from the stored address.
    EXPECT_EQ(q.ObjAddrText, "2101");
    for (const TCtlState* c : {&q.QKRead, &q.QKWrite, &q.Conn_Prod, &q.CBParamGup, &q.CB_QKBit_BtnType})
        EXPECT_FALSE(c->Enabled);
    // The communication group shows the 21xx family, the stored bit's line chosen.
    ASSERT_FALSE(q.Tree.empty());
    EXPECT_TRUE(q.Tree[0].Text.endsWith("(21-00)"));
    for (const auto& n : q.Tree)
        EXPECT_FALSE(n.Text.endsWith("(20-00)") || n.Text.endsWith("(22-00)"));
    // ParamNodeNo is the position of the first line below the parameter, so stored bit 2 is found
    // two lines further on.
    EXPECT_EQ(q.TreeSel, q.ParamNodeNo + 2);
    EXPECT_EQ(q.Tree[size_t(q.TreeSel)].Text, "Bit2: Fault");
    EXPECT_EQ(q.ComboBox3.Index, 2);
    // That first line is bit 0, so OK has to replace the stored 2 with 0.
    q.TreeView1Change(q.ParamNodeNo);
    q.ComAddr_Txt.Text = "9";
    const auto out = q.OkBtnClick();
    ASSERT_TRUE(out.Accepted());
    // The changes go back into the fields of q. An edited link makes no new object.
    EXPECT_FALSE(out.NewObj);
    EXPECT_EQ(q.ReadBitIndex, 0);
    EXPECT_EQ(q.Station, 9);
    EXPECT_EQ(q.HmiPort, 1);
    EXPECT_EQ(q.ProdIndex, 1);
    EXPECT_EQ(q.GroupIndex, 0);
    EXPECT_EQ(out.Station, 9);
}

TEST(QkOk, EditLinkRestoresStoredChoices)
{
    // A stored constant option: the node two below the parameter's first child.
    {
        TQkUser u(2, false);
        auto& q = u.Q;
        q.ProdIndex = 1;
        q.GroupIndex = 1;
        q.ParamText = "0004";
        q.ObjAddrText = "$0004";
        q.OptionIndex = 2;
        q.FormShow();
        EXPECT_EQ(q.Addr_Txt.Text, "00-04");
        // The stored option counts from 0, as the lines do from ParamNodeNo, so option 2 is the
        // third line.
        EXPECT_EQ(q.TreeSel, q.ParamNodeNo + 2);
        EXPECT_EQ(q.cxComboBox1.Index, 2);
        EXPECT_EQ(q.GetConstValue(), 2);
    }
    // A stored 20xx parameter: a tree of that one parameter.
    {
        TQkUser u(2, false);
        auto& q = u.Q;
        q.ProdIndex = 2;
        q.GroupIndex = 0;
        q.ParamText = "2000";
        q.ObjAddrText = "$2000";
        q.Choice1 = 3;
        q.Choice2 = 1;
        q.FormShow();
        EXPECT_TRUE(q.Tree[0].Text.endsWith("(20-00)"));
        // The node at position 0 is the parameter, and the others must all name it as their
        // parent, so no second parameter is listed.
        for (const auto& n : q.Tree)
            EXPECT_TRUE(n.Parent == 0 || &n == &q.Tree[0]);
        EXPECT_EQ(q.TreeSel, 0);
        EXPECT_EQ(q.ComboBox1.Index, 3);
        EXPECT_EQ(q.ComboBox2.Index, 1);
        // Choice1 fills the low pair and Choice2 the one that counts 16 times: 3 + 16 * 1 = 19.
        EXPECT_EQ(q.GetConstValue(), 19);
    }
    // Bit toggles from the stored hexadecimal value.
    {
        TQkUser u(2, false);
        auto& q = u.Q;
        q.ProdIndex = 10;
        q.GroupIndex = 6;
        q.ParamText = "0516";
        q.ObjAddrText = "$510";
        // H8009 is 8000 + 8 + 1 in hexadecimal, that is bits 15, 3 and 0, so those cells must come
        // back checked.
        q.HexValueText = "H8009";
        q.FormShow();
        EXPECT_EQ(q.Bin_Value.Text, "B1000000000001001");
        EXPECT_TRUE(q.TntShape[0].Checked && q.TntShape[3].Checked && q.TntShape[15].Checked);
        EXPECT_FALSE(q.TntShape[1].Checked);
        EXPECT_EQ(q.GetConstValue(), 0x8009);
    }
    // A servo number and option, stored and composed by the one formula.
    {
        TQkUser u(2, false);
        auto& q = u.Q;
        q.ProdIndex = 11;
        q.GroupIndex = 2;
        q.ParamText = "P1-46";
        q.ObjAddrText = "$12E";
        q.Choice1 = 20;
        q.Choice2 = 1;
        q.FormShow();
        EXPECT_TRUE(q.cxGroupBox10.Visible);
        EXPECT_EQ(q.cxTextEdit1.Text, "20");
        EXPECT_EQ(q.cxComboBox11.Index, 1);
        ASSERT_TRUE(q.OkBtnClick().Accepted());
        // OptionIndex takes the composed code 1 * 10000 + 20, while Choice1 and Choice2 keep the
        // parts that the next opening restores.
        EXPECT_EQ(q.OptionIndex, 10020);
        EXPECT_EQ(q.Choice1, 20);
    }
    // A temperature controller's bit read selects the parameter's node itself.
    {
        TQkUser u(2, false);
        auto& q = u.Q;
        q.ReadMode = 1;
        q.ProdIndex = 16;
        q.GroupIndex = 0;
        q.ParamText = "0812";
        q.ObjAddrText = "$812";
        q.ReadBitIndex = 1;
        q.FormShow();
        EXPECT_EQ(q.Addr_Txt.Text, "08-12");  // as the chosen node shows it
        // One before the first child line is the parameter's own line. The stored bit is shown by
        // the list alone, not by the tree.
        EXPECT_EQ(q.TreeSel, q.ParamNodeNo - 1);
        EXPECT_TRUE(q.Tree[size_t(q.TreeSel)].Text.endsWith("(08-12)"));
        EXPECT_EQ(q.ComboBox3.Index, 1);
    }
}
