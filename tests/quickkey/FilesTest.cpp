// The drive parameter files: the bundled set in every language and hand-made edge files.
#include "objdialogs/TQKLink.h"
#include "quickkey/TDriveFiles.h"
#include "quickkey/TQuickKeyConv.h"
#include "support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using F = TDriveFiles::TFile;

namespace {
// Reads the drive parameter files through TDriveFiles and checks what its static functions make of
// the lines. An object is built from a folder and a language number, and Lines gives the text of
// one file kind. The static functions then need only those lines: products first, then a product's
// groups, a group's parameter tree, and the details or bit list of one parameter. Bundled files
// are checked for content that the picker depends on, edge files for odd lines. The last test
// chains the steps with the address conversions, from a tree node to a stored register and back to
// its group.
QString EdgeDir() { return TestEnv::DataDir() + QStringLiteral("/quickkey/edge/"); }
// Compares the whole text and ignores the node's place in the tree.
bool HasNode(const TDriveFiles::TTree& t, const QString& text)
{
    for (const auto& n : t)
        if (n.Text == text)
            return true;
    return false;
}
}

TEST(QkFiles, BundledSetLoadsInEveryLanguage)
{
    for (int lang = 0; lang < 4; ++lang) {
        SCOPED_TRACE(lang);
        const TDriveFiles files(TestEnv::AppDir(), lang);
        const QStringList prods = TDriveFiles::ProductItems(files.Lines(F::ProdList));
        // ASSERT rather than EXPECT, because the fixed positions below would index past the end of
        // a shorter list.
        ASSERT_EQ(prods.size(), 20);
        EXPECT_EQ(prods[1], "QMX-K");
        EXPECT_EQ(prods[4], "QMX-Y");
        EXPECT_EQ(prods[10], "QMX-U");
        EXPECT_EQ(prods[11], "HYL-M");
        EXPECT_EQ(prods[15], "HQN");
        EXPECT_EQ(prods[19], "HQK");
        // Russian has no group language code: its groups carry an empty one.
        const QStringList groups =
            TDriveFiles::GroupItems(files.Lines(F::GroupList), "QMX-K", TDriveFiles::LangCode(lang));
        ASSERT_EQ(groups.size(), 12);
        EXPECT_TRUE(groups[6].startsWith("05 - "));
        EXPECT_TRUE(groups[11].startsWith("10 - "));
        EXPECT_TRUE(groups[0].startsWith("20 - "));
        // U+FFFD is what a decoder puts in place of bytes it cannot read, so finding one means the
        // file was read in the wrong encoding.
        EXPECT_FALSE(groups.join("").contains(QChar(0xFFFD)));
        // In languages 0, 1 and 3 the first group's name must end in a character beyond ASCII.
        // Language 2 is left out because its names may be plain ASCII.
        if (lang != 2) {
            EXPECT_GT(groups[0].back().unicode(), 0x7F) << groups[0].toStdString();
        }
        const auto tree = TDriveFiles::ParamTree(files.Lines(F::Params), "QMX-K", groups[6]);
        ASSERT_FALSE(tree.empty());
        // Looks up the node by its number suffix, since its index may differ between languages. It
        // stays -1 if nothing matches, which the ASSERT catches before the index is used.
        int toggle = -1;
        for (int i = 0; i < int(tree.size()); ++i)
            if (tree[size_t(i)].Text.endsWith("(05-16)"))
                toggle = i;
        ASSERT_GE(toggle, 0);
        // The third node after the parameter must still answer "05-16": a node below a parameter
        // reports the number of the parameter it belongs to.
        EXPECT_EQ(TDriveFiles::NodeParamNo(tree, toggle + 3, "QMX-K"), "05-16");
        const auto d = TDriveFiles::Detail(files.Lines(F::Details), "QMX-K", "05-16");
        EXPECT_EQ(d.Kind, "Word");
        EXPECT_EQ(d.SubKind, "constant");
        const auto servo = TDriveFiles::Detail(files.Lines(F::Details), "HYL-M", "P1-01");
        EXPECT_EQ(servo.SubKind, "constant");
        EXPECT_EQ(servo.FieldCount, "3");
        EXPECT_TRUE(TDriveFiles::MergeOptions(files.Lines(F::Merge), "HYL-M", "P1-01").Found);
        for (F f : {F::Params, F::Details, F::Merge})
            EXPECT_FALSE(files.Lines(f).join("").contains(QChar(0xFFFD)));
    }
}

// Every parameter the picker's rules name is in the bundled set, with the kind they expect.
TEST(QkFiles, BundledSetHoldsTheNamedParameters)
{
    const TDriveFiles files(TestEnv::AppDir(), 2);
    const QStringList details = files.Lines(F::Details);
    // Sub is an empty text for parameters without a sub-kind, such as the Bit rows.
    struct Case { const char* Prod; const char* Param; const char* Kind; const char* Sub; };
    const Case cases[] = {
        {"QMX-K", "20-00", "Word", "constant"}, {"QMX-J", "09-06", "Word", "constant"},
        {"QMX-U", "09-06", "Word", "constant"}, {"QMX-K", "05-16", "Word", "constant"},
        {"QMX-N", "05-08", "Word", "constant"},
        {"QMX-K", "00-03", "Word", "toggle"},   {"QMX-K", "00-05", "Text", ""},   {"QMX-Y", "P157", "Word", "input"},
        {"HQP", "10-2C", "Word", "constant"},   {"HQS", "08-18", "Bit", ""},
        {"HQR", "08-16", "Bit", ""},            {"HYL-M", "P1-01", "Word", "constant"},
        {"HYL-W", "P1-46", "Word", "constant"}, {"HYL-MX", "P2-10", "Word", "constant"},
        {"HYL-MW", "P2-22", "Word", "constant"}, {"HYL-M", "P2-48", "Word", "constant"},
        {"HYL-M", "P2-65", "Word", "constant"}, {"QMX-K", "21-01", "Bit", ""},
        {"QMX-K", "22-00", "Word", "input"},    {"QMX-K", "20-02", "Bit", ""},
        {"HYL-M7", "P0-46", "Bit", ""},
    };
    for (const Case& c : cases) {
        const auto d = TDriveFiles::Detail(details, c.Prod, c.Param);
        // EXPECT lets the loop go on, so one run reports every parameter that is absent or of
        // another kind.
        EXPECT_TRUE(d.Found) << c.Prod << " " << c.Param;
        EXPECT_EQ(d.Kind, c.Kind) << c.Prod << " " << c.Param;
        EXPECT_EQ(d.SubKind, c.Sub) << c.Prod << " " << c.Param;
    }
    // One of each access, and field counts 1 to 4.
    QStringList access, counts;
    for (const char* p : {"00-00", "00-02", "00-04"})
        access << TDriveFiles::Detail(details, "QMX-K", QLatin1String(p)).Access;
    EXPECT_EQ(access, QStringList({"R", "W", "RW"}));
    // The parameters are listed so that their field counts come out as 1, 2, 3, 4, which makes the
    // comparison a plain list.
    for (const char* p : {"P1-03", "P1-02", "P1-01", "P2-65"})
        counts << TDriveFiles::Detail(details, "HYL-M", QLatin1String(p)).FieldCount;
    EXPECT_EQ(counts, QStringList({"1", "2", "3", "4"}));
    // Every bundled line stays within the old 99-character reading.
    for (int lang = 0; lang < 4; ++lang)
        for (F f : {F::Params, F::Details, F::Merge}) {
            // Opens the file itself instead of using Lines, so the raw bytes are measured before
            // any decoding or trimming.
            QFile file(TDriveFiles(TestEnv::AppDir(), lang).Path(f));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // The file is opened in binary and split at the line feed, so a carriage return would
            // stay on the line. A line of 99 bytes plus that one measures 100, the largest size
            // allowed.
            for (const QByteArray& l : file.readAll().split('\n'))
                EXPECT_LT(l.size(), 101) << l.toStdString();
        }
}

TEST(QkFiles, ProductListEdges)
{
    const TDriveFiles edge(EdgeDir(), 2);
    const QStringList lines = edge.Lines(F::ProdList);
    const QStringList items = TDriveFiles::ProductItems(lines);
    // The list has 20 entries however few the file names: here three names and 17 empty texts.
    ASSERT_EQ(items.size(), 20);
    EXPECT_EQ(items.mid(0, 3), QStringList({"QMX-K", "HQN", "QMX-J"}));
    EXPECT_EQ(items.mid(3), QStringList(17, QString()));
    // The number is the last field; a further word may stand before it.
    EXPECT_EQ(TDriveFiles::ProdName(lines, 1), "QMX-K");
    // ProdName searches by the number in the line, not by place in the list: HQN is the second
    // item above but has number 15. A number that no line has, such as 3, gives an empty text.
    EXPECT_EQ(TDriveFiles::ProdName(lines, 15), "HQN");
    EXPECT_EQ(TDriveFiles::ProdName(lines, 2), "QMX-J");
    EXPECT_EQ(TDriveFiles::ProdName(lines, 3), "");
    QStringList many;
    // Makes the lines "P1 1" to "P25 25". The list is cut at 20 entries, so its last item is P20.
    for (int i = 1; i <= 25; ++i)
        many << QStringLiteral("P%1 %1").arg(i);
    EXPECT_EQ(TDriveFiles::ProductItems(many).last(), "P20");
    // No file, or a language without file names: nothing, silently.
    EXPECT_TRUE(TDriveFiles(EdgeDir() + "none/", 2).Lines(F::ProdList).isEmpty());
    // For language 7 the path itself is empty, and Lines then returns an empty list instead of
    // failing.
    EXPECT_TRUE(TDriveFiles(EdgeDir(), 7).Path(F::Params).isEmpty());
    EXPECT_TRUE(TDriveFiles(EdgeDir(), 7).Lines(F::Details).isEmpty());
    EXPECT_EQ(TDriveFiles::ProductItems({}), QStringList(20, QString()));
}

TEST(QkFiles, GroupListEdges)
{
    const QStringList lines = TDriveFiles(EdgeDir(), 2).Lines(F::GroupList);
    // A bad group number skips its line only; the unterminated last line counts once.
    EXPECT_EQ(TDriveFiles::GroupItems(lines, "QMX-K", "ENG"),
              QStringList({"07 - Seven", "12 - Twelve", "13 - After the bad line"}));
    // A group may come without a number, as "Alarm" does here; its name then stands alone, with no
    // "NN - " before it.
    EXPECT_EQ(TDriveFiles::GroupItems(lines, "HQN", "ENG"), QStringList({"Alarm", "04 - Last line", "09 - Unterminated"}));
    EXPECT_EQ(TDriveFiles::GroupItems(lines, "QMX-Y", "ENG"), QStringList({"Display"}));
    // An empty language code is a key like the others. It picks the line without a language and
    // leaves out "Display", which "ENG" finds for the same product.
    EXPECT_EQ(TDriveFiles::GroupItems(lines, "QMX-Y", ""), QStringList({"03 - No language"}));
    EXPECT_EQ(TDriveFiles::GroupItems(lines, "QMX-K", "CHT"), QStringList({"05 - Chinese"}));
    // Language 3 has three different codes depending on use: empty for groups, "RUS" for LangPart
    // and "ENG" for menus. They cannot stand in for one another.
    EXPECT_EQ(TDriveFiles::LangCode(3), "");
    EXPECT_EQ(TDriveFiles::LangPart(3), "RUS");
    EXPECT_EQ(TDriveFiles::MenuLangCode(3), "ENG");
}

TEST(QkFiles, ParameterFileEdges)
{
    const TDriveFiles edge(EdgeDir(), 2);
    const QStringList params = edge.Lines(F::Params);
    // A line of more than 99 characters stays one parameter.
    const auto tree = TDriveFiles::ParamTree(params, "QMX-K", "07 - Seven");
    // The exact count matters: a long line cut in two, or a node swallowed by the open range,
    // would change it. It also guards the indexes below.
    ASSERT_EQ(tree.size(), 8u);
    EXPECT_TRUE(tree[0].Text.startsWith("A parameter whose name runs on"));
    EXPECT_TRUE(tree[0].Text.endsWith("(07-01)"));
    EXPECT_EQ(tree[1].Text, "Bit0: first");
    // Parent is the index of the owning node in this same list; a top-level parameter has -1
    // instead.
    EXPECT_EQ(tree[2].Parent, 0);
    EXPECT_TRUE(HasNode(tree, "lonely line"));
    // A range left open ends at the next parameter, which keeps its own node.
    EXPECT_TRUE(tree.back().Text.endsWith("(07-04)"));
    EXPECT_EQ(tree.back().Parent, -1);
    // The bit lists are the chosen product's own.
    EXPECT_EQ(TDriveFiles::BitList(params, "QMX-K", "07-02"), QStringList({"Bit0: QMX-K's only bit"}));
    // Both products have a 07-02, with one bit for QMX-K and three for QMX-J, so a lookup by
    // number alone would show up in the sizes.
    EXPECT_EQ(TDriveFiles::BitList(params, "QMX-J", "07-02").size(), 3);
    EXPECT_TRUE(TDriveFiles::BitList(params, "QMX-N", "07-02").isEmpty());
    // The detail search runs on past its product's block.
    const QStringList details = edge.Lines(F::Details);
    EXPECT_EQ(TDriveFiles::Detail(details, "QMX-K", "07-01").Access, "R");
    const auto later = TDriveFiles::Detail(details, "QMX-K", "09-99");
    EXPECT_TRUE(later.Found);
    EXPECT_EQ(later.FieldCount, "3");
    // Running on does not make every product match: 07-01 is found for QMX-K but not for QMX-U.
    EXPECT_FALSE(TDriveFiles::Detail(details, "QMX-U", "07-01").Found);
    // The description comes back without the number suffix that the tree nodes carry.
    EXPECT_EQ(TDriveFiles::ParamDescription(params, "QMX-K", "07-02"), "Shared number");
}

// Temperature controllers' registers differ in one digit (4701, 4710): each bit list is
// the register's own.
TEST(QkFiles, BitListByExactKey)
{
    const QStringList params = TDriveFiles(TestEnv::AppDir(), 2).Lines(F::Params);
    // The two lists have different lengths, 3 and 4, so an answer taken from the neighbouring
    // register fails.
    EXPECT_EQ(TDriveFiles::BitList(params, "HQN", "47-01").size(), 3);
    EXPECT_EQ(TDriveFiles::BitList(params, "HQN", "47-10").size(), 4);
    EXPECT_EQ(TDriveFiles::BitList(params, "HYL-M", "P0-46").size(), 5);
}

// Every bundled parameter reopens in the group its stored register names: a linked object's
// dialog derives the group item from the register alone, and the edit-link tree of that
// group must hold the parameter.
TEST(QkFiles, StoredRegistersReopenInTheirGroup)
{
    const TDriveFiles files(TestEnv::AppDir(), 2);
    const QStringList prodLines = files.Lines(F::ProdList), groupLines = files.Lines(F::GroupList);
    const QStringList params = files.Lines(F::Params), merge = files.Lines(F::Merge);
    const QStringList prods = TDriveFiles::ProductItems(prodLines);
    // Counts the parameters that went the whole way round, since the loops can skip nodes or find
    // nothing to visit.
    int checked = 0;
    // The position has two uses: it picks the product from the list and tells the conversions
    // which numbering to apply. Both rely on the same order.
    for (int pos = 0; pos < 20; ++pos) {
        const QString prod = prods[pos];
        const QStringList groups = TDriveFiles::GroupItems(groupLines, prod, "ENG");
        for (const QString& g : groups) {
            const auto tree = TDriveFiles::ParamTree(params, prod, g);
            for (int n = 0; n < int(tree.size()); ++n) {
                // Only top-level nodes are parameters; the nodes below them would give the same
                // number again.
                if (tree[size_t(n)].Parent >= 0)
                    continue;
                const QString shown = TDriveFiles::NodeParamNo(tree, n, prod);
                const auto addr = TQuickKeyConv::ParamNoToAddr(shown, pos);
                ASSERT_TRUE(addr) << prod.toStdString() << " " << shown.toStdString();
                // The first character of the address is dropped before converting back, because
                // AddrToParamNo is given the register without it here.
                QString stored = TQuickKeyConv::AddrToParamNo(addr->mid(1), pos).value_or(QString());
                // Restores leading zeros, so "516" becomes "0516". Position 4, QMX-Y, is left
                // alone because its numbers have the form P157.
                if (pos != 4)
                    stored = stored.rightJustified(4, u'0');
                const int item = QKLink::ParamGroup(stored, pos, -1);
                if (item < 0)
                    continue;  // a QMX-Y number past the six numbered groups keeps its group
                // The item is about to index groups, so a value past the end must stop the test
                // here.
                ASSERT_LT(item, groups.size()) << prod.toStdString() << " " << stored.toStdString();
                // Set by LinkedParamTree through its reference parameter. The check asks for more
                // than 0, so neither the untouched -1 nor a 0 passes as found.
                int nodeNo = -1;
                TDriveFiles::LinkedParamTree(merge, prod, groups[item], stored, nodeNo);
                EXPECT_GT(nodeNo, 0) << prod.toStdString() << " " << stored.toStdString() << " in "
                                     << groups[item].toStdString();
                ++checked;
            }
        }
    }
    // Keeps the test from passing when short lists or skipped nodes leave few parameters to
    // compare.
    EXPECT_GT(checked, 300);
}
