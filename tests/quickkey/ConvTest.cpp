// Parameter numbers, register addresses, constants and value-choice codes from their tables.
#include "QkTables.h"
#include "quickkey/TQuickKeyConv.h"
#include "quickkey/TQuickKeyLogic.h"

#include <gtest/gtest.h>

using namespace TQuickKeyConv;

// Runs the conversion functions and the picker's constant arithmetic over tables of expected
// results. Most rows come from tab-separated files read by QkTable, the rest stand inline.
// Conversion rows go straight to one function, which answers with an empty optional when it
// refuses its input. Constant rows first pass through Fill, which puts a picker into the state a
// user would leave it in; GetConstValue and StoreChoices are then compared with the row's last two
// columns. Each row gets fresh pickers, so no choice leaks into the next.
TEST(QkConv, TableOfConversions)
{
    const auto rows = QkTable(QStringLiteral("conversions.tsv"));
    // Without this floor, an empty table would skip the loop and the test would pass with nothing
    // checked.
    ASSERT_GT(rows.size(), 40u);
    for (const QStringList& r : rows) {
        ASSERT_EQ(r.size(), 4) << r.join(u'|').toStdString();
        const QString fn = r[0], in = r[1], where = r[2], want = r[3];
        // The last colon-separated field is the controller position, so a plain "11" and
        // "HYL-M:11" both give 11.
        const int pos = where.section(u':', -1).toInt();
        std::optional<QString> got;
        if (fn == QLatin1String("ParamNoToAddr")) {
            got = ParamNoToAddr(in, pos);
        } else if (fn == QLatin1String("AddrToParamNo")) {
            got = AddrToParamNo(in, pos);
        } else if (fn == QLatin1String("AddrToParamKey")) {
            if (const auto k = AddrToParamKey(in, pos))
                got = k->ParamNo;
        } else if (fn == QLatin1String("QKParamToAddr")) {
            // This row type also needs the product name, taken from before the colon. The address
            // is compared as at least four upper-case hex digits, so 0x510 must read "0510".
            if (const auto a = QKParamToAddr(in, where.section(u':', 0, 0), pos))
                got = QString::number(a->Addr, 16).toUpper().rightJustified(4, u'0');
        } else {
            // FAIL leaves the test at once, so a misspelled routine name in the table cannot pass
            // as a refused input.
            FAIL() << "unknown routine " << fn.toStdString();
        }
        const std::string row = r.join(u' ').toStdString();
        // "!" marks an input that must be refused. An empty string would not do: the optional
        // itself has to be empty.
        if (want == QLatin1String("!")) {
            EXPECT_FALSE(got.has_value()) << row << " gave " << got.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(got.has_value()) << row;
            EXPECT_EQ(*got, want) << row;
        }
    }
}

TEST(QkConv, ServoRangeCheck)
{
    // X is the entered number, Y the option beside it, and a null Caption means that no message is
    // expected.
    struct Case { const char* Param; qint64 X; int Y; const char* Caption; };
    const Case cases[] = {
        {"P2-48", 313, -1, "Error"}, {"P2-48", 312, 3, nullptr}, {"P2-48", 0, 0, nullptr},
        {"P1-46", 19, 1, "Warnin"},  {"P1-46", 20, 1, nullptr}, {"P1-46", 2501, 1, "Warnin"},
        {"P1-46", 0, 0, "Error"},    {"P1-46", 125, 0, nullptr}, {"P1-46", 126, 0, "Error"},
        {"P1-46", 99999, -1, nullptr},  // no option chosen: no check
        {"P1-46", 5, 2, nullptr},
    };
    for (const Case& c : cases) {
        const auto r = ServoRangeCheck(QLatin1String(c.Param), c.X, c.Y);
        // Compares presence both ways, so an unwanted message fails as well as a missing one. For
        // P1-46, Y=1 accepts 20 to 2500 and Y=0 accepts 1 to 125, while Y=2 lets 5 through.
        ASSERT_EQ(r.has_value(), c.Caption != nullptr) << c.Param << " " << c.X;
        if (r) {
            EXPECT_EQ(r->Caption, QLatin1String(c.Caption));
            // The text depends on the parameter alone: P1-46 names both ranges whichever one was
            // broken.
            EXPECT_EQ(r->Text, QString::fromLatin1(QLatin1String(c.Param) == QLatin1String("P2-48")
                                                       ? "X=0~312"
                                                       : "X=1~125(Y=0), X=20~2500(Y=1)"));
        }
    }
}

TEST(QkConv, StoredTextsAndShownNumbers)
{
    // The dash is treated differently by each function and product: HYL-M keeps it in the link
    // text but loses it in the display and edit texts, while HQS keeps it in the edit text.
    EXPECT_EQ(LinkText("05-16", "QMX-K"), "0516");
    EXPECT_EQ(LinkText("P2-48", "HYL-M"), "P2-48");
    EXPECT_EQ(LinkText("P157", "QMX-Y"), "P157");
    EXPECT_EQ(DisplayText("P2-48", "HYL-M"), "P248");
    EXPECT_EQ(DisplayText("10-00", "HQN"), "1000");
    EXPECT_EQ(DisplayText("05-16", "QMX-K"), "0516");
    EXPECT_EQ(WriteEditText("P2-48", "HYL-M"), "P248");
    EXPECT_EQ(WriteEditText("10-2C", "HQS"), "10-2C");
    // The last argument is the controller position, and it matches the order of Products below:
    // QMX-K is 1, QMX-Y 4, HYL-M 11 and HQS 18.
    EXPECT_EQ(ShownParamNo("0516", "QMX-K", 1), "05-16");
    EXPECT_EQ(ShownParamNo("102C", "HQS", 18), "102C");
    EXPECT_EQ(ShownParamNo("P157", "QMX-Y", 4), "P157");
    EXPECT_EQ(ShownParamNo("P2-48", "HYL-M", 11), "P2-48");
    // Binary text is filled to 16 digits. Hex text takes two digits for 10 but four for 32769.
    EXPECT_EQ(BinText(9), "B0000000000001001");
    EXPECT_EQ(HexText(10), "H0A");
    EXPECT_EQ(HexText(32769), "H8001");
}

namespace {
// The order matters: Fill and the edited links below use a name's index here as its controller
// position.
const QStringList Products{"QMX-WZ", "QMX-K", "QMX-J", "QMX-Z", "QMX-Y", "QMX-N", "QMX-P5", "QMX-P7",
                           "QMX-ZP", "QMX-W", "QMX-U", "HYL-M", "HYL-W", "HYL-MX", "HYL-MW",
                           "HQN", "HQP", "HQR", "HQS", "HQK"};

// A picker without files whose panels hold one row's choices.
void Fill(TQuickKeyLogic& q, const QStringList& r)
{
    const QString panel = r[3];
    const QStringList v = r[4].split(u',');
    // Items are the texts "0" to "19", so an item's text and its index are the same number.
    auto items = [](int n) {
        QStringList l;
        for (int i = 0; i < n; ++i)
            l << QString::number(i);
        return l;
    };
    auto set = [&](TCtlState& c, const QString& text) {
        c.SetItems(items(20));
        c.Select(text.toInt());
    };
    q.Conn_Prod.SetItems(Products);
    q.Conn_Prod.Select(int(Products.indexOf(r[1])));
    q.ProdIndex = r[2].toInt();
    q.Addr_Txt.Text = r[0];
    q.QKWrite.Checked = true;
    q.QKRead.Checked = false;
    if (panel == QLatin1String("pair")) {
        q.ComboBox1.Select(v[0].toInt());
        q.ComboBox2.Select(v[1].toInt());
    } else if (panel == QLatin1String("hex")) {
        q.Hex_Value.Text = v[0];
    } else if (panel == QLatin1String("list")) {
        q.cxGroupBox3.Visible = true;
        set(q.cxComboBox1, v[0]);
    } else if (panel == QLatin1String("xy")) {
        q.cxGroupBox9.Visible = true;
        set(q.cxComboBox9, v[0]);
        set(q.cxComboBox10, v[1]);
    } else if (panel == QLatin1String("num")) {
        q.cxGroupBox10.Visible = true;
        // The first value is typed text rather than a list index, so it can go past 19. The row
        // "20,1" types 20 and picks item 1.
        q.cxTextEdit1.Text = v[0];
        set(q.cxComboBox11, v[1]);
    } else if (panel == QLatin1String("xyz")) {
        q.cxGroupBox6.Visible = true;
        set(q.cxComboBox6, v[0]);
        set(q.cxComboBox7, v[1]);
        set(q.cxComboBox8, v[2]);
    } else if (panel == QLatin1String("xyzw")) {
        q.cxGroupBox1.Visible = true;
        TCtlState* lists[] = {&q.cxComboBox2, &q.cxComboBox3, &q.cxComboBox4, &q.cxComboBox5};
        for (int i = 0; i < 4; ++i) {
            // A value with a colon is the item's own text. It becomes the list's single entry, for
            // codes that a plain index could not express.
            if (v[i].contains(u':')) {
                lists[i]->SetItems({v[i]});
                lists[i]->Select(0);
            } else {
                set(*lists[i], v[i]);
            }
        }
    }
}
}

// The constant a button writes and the code its link stores: one formula whatever the
// mode, so a servo constant above 65535 keeps its value when the link is edited.
TEST(QkConv, TableOfConstants)
{
    const auto rows = QkTable(QStringLiteral("constvalues.tsv"));
    ASSERT_GT(rows.size(), 20u);
    for (const QStringList& r : rows) {
        ASSERT_EQ(r.size(), 7) << r.join(u'|').toStdString();
        const std::string row = r.join(u' ').toStdString();
        TQuickKeyLogic q(TQuickKeyEnv{});
        Fill(q, r);
        EXPECT_EQ(q.GetConstValue(), r[5].toLongLong()) << row;
        // "-" means the row has no stored code to compare, so only the constant above is checked.
        if (r[6] == QLatin1String("-"))
            continue;
        TQuickKeyResult res;
        q.StoreChoices(&res, QStringLiteral("Word"));
        EXPECT_EQ(res.ConstCode, r[6].toLongLong()) << "new link: " << row;
        // Edited links name the controller by its stored position and text.
        TQuickKeyLogic e(TQuickKeyEnv{});
        e.NewLink = false;
        Fill(e, r);
        // Has to follow Fill, which has just put the row's third column into ProdIndex.
        e.ProdIndex = int(Products.indexOf(r[1]));
        e.ParamText = SearchKey(r[0], r[1]);
        // A marker value: if StoreChoices left OptionIndex alone, the comparison below would show
        // -99.
        e.OptionIndex = -99;
        // An edited link passes no result object; its code is read back from the picker's own
        // OptionIndex.
        e.StoreChoices(nullptr, QStringLiteral("Word"));
        EXPECT_EQ(e.OptionIndex, r[6].toLongLong()) << "edit link: " << row;
    }
}

TEST(QkConv, ServoChoicesKeepTheirFields)
{
    TQuickKeyLogic q(TQuickKeyEnv{});
    Fill(q, {"P1-46", "HYL-M", "0", "num", "20,1", "", ""});
    TQuickKeyResult r;
    q.StoreChoices(&r, QStringLiteral("Word"));
    EXPECT_EQ(r.Choice1, 20);
    EXPECT_EQ(r.Choice2, 1);
    // The two choices share one code: 1 * 10000 + 20 = 10020.
    EXPECT_EQ(r.ConstCode, 10020);
    TQuickKeyLogic x(TQuickKeyEnv{});
    Fill(x, {"P2-65", "HYL-M", "0", "xyzw", "1,2,3,0", "", ""});
    // The same result object is reused, so the 20 and 1 of the first link must be overwritten by 1
    // and 2.
    x.StoreChoices(&r, QStringLiteral("Word"));
    EXPECT_EQ(std::vector<int>({r.Choice1, r.Choice2, r.Choice3, r.Choice4}), std::vector<int>({1, 2, 3, 0}));
}
