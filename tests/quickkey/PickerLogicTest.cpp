// The picker's lists, tree and value-kind panels over the bundled drive files.
#include "QkFixture.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Drives the picker's logic without widgets: a TQkUser opens it with FormShow, then picks product,
// group and tree node in that order, since each choice fills the list the next one searches. The
// picked node decides the parameter number, its register, whether Read and Write are open and
// which value panel shows. The tests read those results back from the logic's control states.
// CheckChoice and GetConstValue then turn the same state into a refusal number or a value, and the
// last test swaps the bundled files for a private copy it can empty.
TEST(QkPicker, NewLinkOpening)
{
    TQkUser u;
    u.Q.FormShow();
    const auto& q = u.Q;
    EXPECT_EQ(q.Conn_Prod.Count, 20);
    EXPECT_EQ(q.Conn_Prod.Index, 0);
    EXPECT_TRUE(q.GroupBox1.Enabled);
    EXPECT_EQ(q.CBParamGup.Count, 12);
    EXPECT_EQ(q.CBParamGup.Index, 0);
    // Tree is one flat list that holds parameter lines and their child lines together, so its size
    // counts both kinds and positions in it are absolute.
    EXPECT_EQ(q.Tree.size(), 33u);  // the communication registers and their ranges
    EXPECT_EQ(q.ComboBoxHMICom.Index, 0);
    EXPECT_EQ(q.ComAddr_Txt.Text, "1");
    EXPECT_TRUE(q.QKRead.Checked);
    // The wait shows while the lists are read and is gone afterwards.
    EXPECT_TRUE(u.Statuses.contains(QkMsg(422)));
    EXPECT_EQ(q.StatusText, "");
    EXPECT_EQ(q.LangCode, "ENG");
}

TEST(QkPicker, ParameterNumbersFromTheTree)
{
    // Child 0 is the parameter's own line and higher numbers are the lines below it. No is the
    // parameter number and Addr its register as the picker writes them.
    struct Case { const char* Prod; const char* Group; const char* Node; int Child; const char* No; const char* Addr; };
    // The register is built differently by family. In 05-16 the 16 is decimal, so it becomes 10
    // hexadecimal and gives H510; 10-05 gives HA05 because the group is converted too. 21-01 and
    // 10-2C are hexadecimal already and just lose the dash, P157 is one decimal number (9D), and
    // P2-48 becomes 2 and 30.
    const Case cases[] = {
        {"QMX-K", "05", "(05-16)", 0, "05-16", "H510"},
        {"QMX-K", "05", "(05-16)", 3, "05-16", "H510"},   // a range line takes its parameter's number
        {"QMX-K", "10", "(10-05)", 0, "10-05", "HA05"},
        {"QMX-K", "20", "(21-01)", 0, "21-01", "H2101"},
        {"QMX-Y", "07", "(P157)", 0, "P157", "H009D"},
        {"QMX-Y", "Communication", "(20-00)", 0, "20-00", "H2000"},
        {"HYL-M", "01", "(P1-46)", 0, "P1-46", "H012E"},
        {"HYL-W", "02", "(P2-48)", 2, "P2-48", "H0230"},
        {"HQS", "00", "(10-2C)", 1, "10-2C", "H102C"},
        {"HQN", "Alarm", "(10-20)", 0, "10-20", "H1020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Node);
        // A fresh picker for each case, so a product or group left from the case before cannot
        // help the next one pass.
        TQkUser u;
        u.Q.FormShow();
        u.Param(c.Prod, c.Group, c.Node, c.Child);
        EXPECT_EQ(u.Q.Addr_Txt.Text, c.No);
        EXPECT_EQ(u.Q.Address_Txt.Text, c.Addr);
    }
    // One picker is kept from here on, which also shows that changing the product rebuilds the
    // groups and the tree.
    TQkUser u;
    u.Q.FormShow();
    u.Product("QMX-K");
    u.Group("05");
    // NodeOf gives a position in the tree, and position 0 is a valid hit, hence the comparison
    // with zero instead of a truth test.
    EXPECT_GE(u.NodeOf("Output mask (05-16)"), 0);
    u.Product("HYL-M");
    u.Group("02");
    EXPECT_GE(u.NodeOf("Gear check (P2-48)"), 0);
    // Groups of 10 and more: numbered for drives, by name for controllers and QMX-Y.
    u.Product("HQN");
    EXPECT_TRUE(u.Q.CBParamGup.Items.contains("Alarm settings"));
    u.Product("QMX-Y");
    EXPECT_TRUE(u.Q.CBParamGup.Items.contains("Display"));
    u.Product("QMX-K");
    EXPECT_TRUE(u.Q.CBParamGup.Items.contains("10 - PID control"));
}

TEST(QkPicker, AccessOfTheParameterSetsReadAndWrite)
{
    TQkUser u;
    u.Q.FormShow();
    u.Param("QMX-K", "20", "(21-01)");
    EXPECT_TRUE(u.Q.QKRead.Checked);
    // 21-01 can be read but not written, so the picker checks Read and closes Write.
    EXPECT_FALSE(u.Q.QKWrite.Enabled);
    u.Node("(20-01)");
    // 20-01 is the opposite case: the node itself moves the choice from Read to Write, with no
    // click on either button.
    EXPECT_TRUE(u.Q.QKWrite.Checked);
    EXPECT_FALSE(u.Q.QKRead.Enabled);
    EXPECT_FALSE(u.Q.QKRead.Checked);
    u.Group("00");
    u.Node("(00-04)");  // read and write: both open, the choice stays
    EXPECT_TRUE(u.Q.QKRead.Enabled);
    EXPECT_TRUE(u.Q.QKWrite.Enabled);
    // Write is still checked from 20-01. A parameter that allows both directions opens the buttons
    // without resetting the direction.
    EXPECT_TRUE(u.Q.QKWrite.Checked);
}

TEST(QkPicker, BitTogglePanel)
{
    TQkUser u;
    u.Q.FormShow();
    u.Product("QMX-K");
    // Write comes before the group and node, because the toggle cells belong to writing and the
    // panel is chosen when the node is picked.
    u.Q.QKWriteClick();
    u.Group("05");
    u.Node("(05-16)");
    const auto& q = u.Q;
    EXPECT_TRUE(q.gbValueSet.Visible);
    EXPECT_FALSE(q.cxGroupBox3.Visible);
    // 05-16 is set by cells, so the option list that serves other parameters stays empty.
    EXPECT_EQ(q.cxComboBox1.Count, 0);
    // Picking a bit's line toggles its cell, so the same line picked twice sets bit 0 and then
    // clears it. The second line below the parameter stands for bit 0 here.
    u.Node("(05-16)", 2);
    EXPECT_TRUE(q.TntShape[0].Checked);
    EXPECT_EQ(q.Bin_Value.Text, "B0000000000000001");
    EXPECT_EQ(q.Hex_Value.Text, "H01");
    u.Node("(05-16)", 2);
    EXPECT_FALSE(q.TntShape[0].Checked);
    EXPECT_EQ(q.Hex_Value.Text, "H00");
    u.Q.TntShape0MouseUp(0);
    // Bits 0 and 3 give 1 + 8 = 9, shown as H09. The hexadecimal text has at least two digits,
    // while the binary text has 16 with bit 0 at the right.
    u.Q.TntShape0MouseUp(3);
    EXPECT_EQ(q.Bin_Value.Text, "B0000000000001001");
    EXPECT_EQ(q.Hex_Value.Text, "H09");
    u.Q.TntShape0MouseUp(3);
    EXPECT_EQ(q.Hex_Value.Text, "H01");
    u.Q.TntShape0MouseUp(15);
    // Bit 15 adds 8000 hexadecimal to the 1 still standing from bit 0.
    EXPECT_EQ(q.Hex_Value.Text, "H8001");
    // Read hides the cells; QMX-N shows them for 05-08.
    u.Q.QKReadClick();
    EXPECT_FALSE(q.gbValueSet.Visible);
    u.Product("QMX-N");
    u.Q.QKWriteClick();
    u.Group("05");
    u.Node("(05-08)");
    EXPECT_TRUE(q.gbValueSet.Visible);
}

TEST(QkPicker, BitPairPanel)
{
    TQkUser u;
    u.Q.FormShow();
    u.Param("QMX-K", "20", "(20-00)");
    const auto& q = u.Q;
    // The positions used below count from the top of the tree, so they hold just while 20-00 is
    // its first node.
    ASSERT_EQ(u.NodeOf("(20-00)"), 0);
    EXPECT_TRUE(q.GroupBox4.Visible);
    EXPECT_EQ(q.ComboBox1.Index, 0);
    EXPECT_EQ(q.ComboBox2.Index, 0);
    // Position 9 is item 1 of the second pair and position 4 is item 2 of the first. A click
    // changes its own pair and leaves the other as it was.
    u.Q.TreeView1Change(9);
    EXPECT_EQ(q.ComboBox2.Index, 1);
    u.Q.TreeView1Change(4);
    EXPECT_EQ(q.ComboBox1.Index, 2);
    // The second pair sits at bits 4 and 5, so its item counts 16 times: 16 * 1 + 2 = 18.
    EXPECT_EQ(u.Q.GetConstValue(), 16 * 1 + 2);
    u.Q.TreeView1Change(7);  // the "Bit 4~5" line: no item for it
    EXPECT_EQ(q.ComboBox1.Index, 2);
    // 09-06 of QMX-J: its fields sit at fixed tree positions.
    u.Product("QMX-J");
    u.Group("09");
    u.Node("(09-06)");
    EXPECT_TRUE(q.GroupBox4.Visible);
    // Positions 31 and 37 are item 2 of the first and of the second field, which gives 16 * 2 + 2
    // = 34.
    u.Q.TreeView1Change(31);
    u.Q.TreeView1Change(37);
    EXPECT_EQ(q.ComboBox1.Index, 2);
    EXPECT_EQ(q.ComboBox2.Index, 2);
    EXPECT_EQ(u.Q.GetConstValue(), 34);
}

TEST(QkPicker, WordReadShowsTheValuePanel)
{
    TQkUser u;
    u.Q.FormShow();
    u.Param("QMX-K", "20", "(20-00)");
    u.Q.QKReadClick();
    EXPECT_TRUE(u.Q.gb_Valset.Visible);
    // The same parameter number gives another result for QMX-N: 20-00 has no value panel there
    // when read, while 22-00 has one. The panel depends on product and parameter together.
    u.Param("QMX-N", "20", "(20-00)");
    u.Q.QKReadClick();
    EXPECT_FALSE(u.Q.gb_Valset.Visible);
    u.Node("(22-00)");
    EXPECT_TRUE(u.Q.gb_Valset.Visible);
    u.Node("(20-01)");
    EXPECT_TRUE(u.Q.gb_Input.Visible);
}

TEST(QkPicker, BitListsAndButtonKind)
{
    TQkUser u;
    u.Q.FormShow();
    u.Param("QMX-K", "20", "(21-01)", 3);
    const auto& q = u.Q;
    EXPECT_TRUE(q.GroupBox5.Visible);
    EXPECT_EQ(q.ComboBox3.Count, 4);
    EXPECT_EQ(q.ComboBox3.Index, 2);
    EXPECT_FALSE(q.Bit_BtnType.Visible);
    // 20-02 is written by bits, so it uses its own list, ComboBox4, and a button kind instead of
    // the read list.
    u.Node("(20-02)", 2);
    EXPECT_TRUE(q.Bit_BtnType.Visible);
    EXPECT_FALSE(q.GroupBox5.Visible);
    EXPECT_EQ(q.ComboBox4.Count, 3);
    EXPECT_EQ(q.ComboBox4.Index, 1);
    // The tree does not choose a button kind. It stays at -1 until the user picks one, and
    // CheckChoice refuses with 403 until then.
    EXPECT_EQ(q.CB_QKBit_BtnType.Index, -1);
    // A controller's register lists only its own bits and is read whole.
    u.Param("HQN", "01", "(47-01)");
    EXPECT_TRUE(q.GroupBox5.Visible);
    EXPECT_EQ(q.ComboBox3.Count, 3);
    EXPECT_FALSE(q.ComboBox3.Visible);
    u.Node("(47-10)");
    EXPECT_EQ(q.ComboBox3.Count, 4);
}

TEST(QkPicker, ServoOptionPanels)
{
    TQkUser u;
    u.Q.FormShow();
    u.Product("HYL-M");
    u.Q.QKWriteClick();
    u.Group("02");
    const auto& q = u.Q;
    u.Node("(P2-48)");
    EXPECT_TRUE(q.cxGroupBox10.Visible);
    EXPECT_EQ(q.cxComboBox11.Count, 10);
    EXPECT_EQ(q.cxTextEdit1.Text, "");
    // From here each node swaps the panel of the one before. P2-10 must hide the number and option
    // panel of P2-48 as well as show its own.
    u.Node("(P2-10)");
    EXPECT_TRUE(q.cxGroupBox9.Visible);
    EXPECT_FALSE(q.cxGroupBox10.Visible);
    EXPECT_EQ(q.cxComboBox9.Count, 8);
    EXPECT_EQ(q.cxComboBox10.Count, 2);
    u.Node("(P2-65)");
    EXPECT_TRUE(q.cxGroupBox1.Visible);
    EXPECT_EQ(QList<int>({q.cxComboBox2.Count, q.cxComboBox3.Count, q.cxComboBox4.Count, q.cxComboBox5.Count}),
              QList<int>({4, 4, 2, 2}));
    u.Node("(P2-30)");
    EXPECT_TRUE(q.cxGroupBox3.Visible);
    EXPECT_EQ(q.cxComboBox1.Count, 3);
    u.Node("(P2-30)", 2);
    EXPECT_EQ(q.cxComboBox1.Index, 1);
    // Three fields: a click on a Z line picks it and keeps the X and Y choices.
    u.Group("01");
    u.Node("(P1-01)");
    EXPECT_TRUE(q.cxGroupBox6.Visible);
    EXPECT_EQ(q.cxComboBox6.Count, 13);
    // X and Y are set in their lists and not through the tree, so the later click on a Z line has
    // choices it could wrongly disturb.
    u.Q.cxComboBox6.Select(12);
    u.Q.cxComboBox7.Select(1);
    const int top = u.NodeOf("(P1-01)");
    // The tree below P1-01 is a marker and 13 X lines, a marker and 2 Y lines, then a marker and 2
    // Z lines. That is 20 lines, so the last Z line stands at top + 20.
    const int last = top + 1 + 13 + 1 + 2 + 1 + 2;
    // Stops the test before the tree is indexed with a position beyond its end.
    ASSERT_LT(last, int(q.Tree.size()));
    EXPECT_EQ(q.Tree[size_t(last)].Text, "1: Reset");
    u.Q.TreeView1Change(last);
    EXPECT_EQ(q.cxComboBox8.Index, 1);
    EXPECT_EQ(q.cxComboBox6.Index, 12);
    EXPECT_EQ(q.cxComboBox7.Index, 1);
    // The three fields share one decimal number: Z counts thousands, Y hundreds and X fills the
    // last two digits. Z 1, Y 1 and X 12 give 1112.
    EXPECT_EQ(u.Q.GetConstValue(), 1000 + 100 + 12);
    // Sub-field markers select nothing.
    u.Q.TreeView1Change(top + 1);
    // top + 1 is the X marker. Picking it also clears the Z choice made a moment ago.
    EXPECT_EQ(q.cxComboBox8.Index, -1);
}

TEST(QkPicker, ChoiceChecks)
{
    // Set brings an opened picker to the state under test. Msg is the number of the expected
    // refusal, and -1 means that nothing is refused.
    struct Case { const char* What; std::function<void(TQkUser&)> Set; int Msg; };
    // The two cases on 20-02 differ by one step each: the first has a bit but no button kind
    // (403), the second a kind but no bit (415).
    const Case cases[] = {
        {"no product", [](TQkUser& u) { u.Q.Conn_Prod.Index = -1; }, 401},
        {"no parameter", [](TQkUser& u) { u.Product("QMX-K"); }, 402},
        {"no button kind", [](TQkUser& u) { u.Param("QMX-K", "20", "(20-02)", 1); }, 403},
        {"no write bit",
         [](TQkUser& u) {
             u.Param("QMX-K", "20", "(20-02)");
             u.Q.CB_QKBit_BtnType.Select(0);
         },
         415},
        {"neither read nor write",
         [](TQkUser& u) {
             u.Param("QMX-K", "00", "(00-04)");
             // Assigned directly, because a click on Read or Write would leave one of them
             // checked.
             u.Q.QKRead.Checked = u.Q.QKWrite.Checked = false;
         },
         400},
        {"one bit pair empty",
         [](TQkUser& u) {
             u.Param("QMX-K", "20", "(20-00)");
             // Opening 20-00 sets both pairs to item 0, so one has to be emptied by hand to reach
             // this refusal.
             u.Q.ComboBox2.Index = -1;
         },
         414},
        {"no read bit", [](TQkUser& u) { u.Param("QMX-K", "20", "(21-01)"); }, 413},
        {"no option", [](TQkUser& u) { u.Param("QMX-K", "00", "(00-02)"); }, 416},
        {"no cell value",
         [](TQkUser& u) {
             u.Product("QMX-K");
             u.Q.QKWriteClick();
             u.Group("05");
             // The parameter's own line toggles no cell, so the value is still unset and counts as
             // a missing option.
             u.Node("(05-16)");
         },
         416},
        {"all chosen", [](TQkUser& u) { u.Param("QMX-K", "00", "(00-02)", 2); }, -1},
    };
    for (const Case& c : cases) {
        TQkUser u;
        u.Q.FormShow();
        c.Set(u);
        EXPECT_EQ(u.Q.CheckChoice().MsgNo, c.Msg) << c.What;
    }
}

TEST(QkPicker, StationUpDownWraps)
{
    TQkUser u;
    // The range is 0 to 255 and its ends meet: one step above 255 gives 0 and one below 0 gives
    // 255. Values inside it pass unchanged.
    u.Q.ComAddr_UDClick(256);
    EXPECT_EQ(u.Q.ComAddr_Txt.Text, "0");
    u.Q.ComAddr_UDClick(-1);
    EXPECT_EQ(u.Q.ComAddr_Txt.Text, "255");
    u.Q.ComAddr_UDClick(17);
    EXPECT_EQ(u.Q.ComAddr_Txt.Text, "17");
}

// Russian reads its own parameter files; its groups are the ones without a language code.
TEST(QkPicker, RussianListsItsOwnGroups)
{
    // The argument is the language index, and 3 selects Russian.
    TQkUser u(3);
    u.Q.FormShow();
    EXPECT_EQ(u.Q.LangCode, "");
    u.Param("QMX-K", "05", "(05-16)");
    EXPECT_EQ(u.Q.Addr_Txt.Text, "05-16");
    // The first node must hold Cyrillic text: either the letter U+0421 somewhere or a first
    // character above U+0400. Text decoded in a Latin code page would have neither.
    EXPECT_TRUE(u.Q.Tree[0].Text.contains(QChar(0x0421)) || u.Q.Tree[0].Text.at(0).unicode() > 0x400)
        << u.Q.Tree[0].Text.toStdString();
}

// The kind of a linked object's register: the address padded, the number by its family.
TEST(QkPicker, KindOfALinkedRegister)
{
    struct Case { const char* Prod; const char* Addr; const char* Kind; const char* Padded; };
    // An address no table knows, such as $7777, gives an empty kind but is still stripped of its
    // dollar sign and padded.
    const Case cases[] = {
        {"HYL-M", "$230", "word_constant", "0230"}, {"QMX-K", "$2101", "Bit", "2101"},
        {"QMX-K", "$510", "word_constant", "0510"}, {"QMX-K", "$2001", "word_input", "2001"},
        {"QMX-K", "$3", "word_toggle", "0003"},     {"HQS", "$812", "Bit", "0812"},
        {"QMX-Y", "$9D", "word_input", "009D"},     {"QMX-K", "$7777", "", "7777"},
    };
    for (const Case& c : cases) {
        TQkUser u;
        u.Q.FormShow();
        u.Product(QLatin1String(c.Prod));
        // The lookup runs on the stored link, so its product index is set along with the product
        // chosen in the list.
        u.Q.ProdIndex = u.Q.Conn_Prod.Index;
        u.Q.ObjAddrText = QLatin1String(c.Addr);
        // The call also rewrites ObjAddrText: $3 becomes 0003. The padded text can therefore be
        // checked just after it.
        EXPECT_EQ(u.Q.AddrToParamKind(), QLatin1String(c.Kind)) << c.Prod << " " << c.Addr;
        EXPECT_EQ(u.Q.ObjAddrText, QLatin1String(c.Padded)) << c.Prod << " " << c.Addr;
    }
}

// The drive files are read once while a product stays chosen: choices look up the kept
// tables, and a file changed meanwhile is read when a product is chosen again.
TEST(QkPicker, DriveFilesKeptWhileTheProductStaysChosen)
{
    using F = TDriveFiles::TFile;
    // The test empties a drive file later, so it works on copies. The directory and its files go
    // away with this object.
    QTemporaryDir dir;
    const TDriveFiles bundled(TestEnv::AppDir(), 2);
    // Just the five files of language 2 are copied. The last check relies on the other languages
    // having none here.
    for (F f : {F::ProdList, F::GroupList, F::Params, F::Details, F::Merge})
        ASSERT_TRUE(QFile::copy(bundled.Path(f), dir.filePath(QFileInfo(bundled.Path(f)).fileName())));
    TQuickKeyEnv env;
    // The directory path has no slash at its end, so one is added before file names are appended.
    env.AppDir = dir.path() + u'/';
    env.LangIndex = 2;
    TQuickKeyLogic q(env);
    q.FormShow();
    q.Conn_Prod.Select(int(q.Conn_Prod.Items.indexOf("QMX-K")));
    q.Conn_ProdChange();
    for (int i = 0; i < q.CBParamGup.Count; ++i)
        if (q.CBParamGup.Items[i].startsWith("05")) {
            q.CBParamGup.Select(i);
            q.CBParamGupChange();
        }
    int node = -1;
    // The second condition ends the search at the first match. Without a match node stays -1 and
    // the assertion below stops the test.
    for (int i = 0; i < int(q.Tree.size()) && node < 0; ++i)
        if (q.Tree[size_t(i)].Text.endsWith("(05-16)"))
            node = i;
    ASSERT_GE(node, 0);
    q.TreeView1Change(node);
    const auto before = TDriveFiles::Detail(q.Files().Table(F::Details), "QMX-K", "05-16");
    ASSERT_TRUE(before.Found);
    // Kept for comparison: the panel and the Write state come from the details table, so they
    // would change if the emptied file were read.
    const bool toggles = q.gbValueSet.Visible, writes = q.QKWrite.Enabled;

    QFile details(q.Files().Path(F::Details));
    // Opening with Truncate and closing at once leaves an existing but empty file.
    ASSERT_TRUE(details.open(QIODevice::WriteOnly | QIODevice::Truncate));
    details.close();
    q.TreeView1Change(node);
    EXPECT_EQ(q.Addr_Txt.Text, "05-16");
    EXPECT_EQ(q.gbValueSet.Visible, toggles);
    EXPECT_EQ(q.QKWrite.Enabled, writes);
    EXPECT_EQ(TDriveFiles::Detail(q.Files().Table(F::Details), "QMX-K", "05-16").Kind, before.Kind);

    // Choosing the same product again is enough to drop the kept tables, so the emptied file now
    // shows and the parameter is no longer found.
    q.Conn_ProdChange();
    EXPECT_FALSE(TDriveFiles::Detail(q.Files().Table(F::Details), "QMX-K", "05-16").Found);
    // Another language reads its own files.
    q.SetLangIndex(0);
    EXPECT_TRUE(q.Files().Table(F::Details).Lines.isEmpty());
}
