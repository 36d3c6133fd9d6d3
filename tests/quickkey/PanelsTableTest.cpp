// The tree choices and value-kind panels of tests/data/quickkey/panels.tsv.
#include "QkFixture.h"
#include "QkTables.h"

#include <gtest/gtest.h>

namespace {
// Checks of a table row: List=count/index, Control:text, !Control (hidden).
void Checks(TQuickKeyLogic& q, const QString& list, const std::string& row)
{
    // A local list of names and pointers. Addr_Txt is added by hand so that rows can name it too,
    // and the checks read the picker's present state through the pointers.
    TCtlList all = q.Controls();
    all.emplace_back("Addr_Txt", &q.Addr_Txt);
    auto find = [&](const QString& name) -> const TCtlState* {
        for (const auto& [n, c] : all)
            if (name == QLatin1String(n))
                return c;
        // A null answer means the table names an unknown control. The ASSERTs below report it and
        // leave only this function, so the caller goes on with its next row.
        return nullptr;
    };
    for (const QString& check : list.split(u';', Qt::SkipEmptyParts)) {
        // The order of these tests sets the syntax: "!" is looked for first, then "=", and the
        // rest is Control:text. An "=" anywhere makes the entry a list check, so a text to compare
        // cannot contain one.
        if (check.startsWith(u'!')) {
            const TCtlState* c = find(check.mid(1));
            ASSERT_TRUE(c) << check.toStdString();
            EXPECT_FALSE(c->Visible) << check.toStdString() << " in " << row;
        } else if (check.contains(u'=')) {
            const TCtlState* c = find(check.section(u'=', 0, 0));
            ASSERT_TRUE(c) << check.toStdString();
            const QString want = check.section(u'=', 1);
            // Count and index are compared as one text: "5/2" means five items with index 2
            // selected.
            EXPECT_EQ(QStringLiteral("%1/%2").arg(c->Count).arg(c->Index), want) << check.toStdString() << " in " << row;
        } else {
            const TCtlState* c = find(check.section(u':', 0, 0));
            ASSERT_TRUE(c) << check.toStdString();
            // Takes everything after the first colon, so the expected text may hold colons of its
            // own.
            EXPECT_EQ(c->Text, check.section(u':', 1)) << check.toStdString() << " in " << row;
        }
    }
}
}

// Plays a user's path through a new link for each row: product, read or write, group, parameter,
// then further nodes. Afterwards it compares the two address texts, the visible panels and the
// row's own checks.
TEST(QkPanels, TableOfChoices)
{
    const auto rows = QkTable(QStringLiteral("panels.tsv"));
    ASSERT_GT(rows.size(), 25u);
    for (const QStringList& r : rows) {
        ASSERT_EQ(r.size(), 9) << r.join(u'|').toStdString();
        const std::string row = r.join(u' ').toStdString();
        TQkUser u;
        auto& q = u.Q;
        q.FormShow();
        if (!q.Conn_Prod.Items.contains(r[0])) {
            // A product beyond the list's 20 items cannot be chosen: nothing to show.
            EXPECT_TRUE(r[5].isEmpty()) << row;
            continue;
        }
        u.Product(r[0]);
        if (r[4] == QLatin1String("W"))
            q.QKWriteClick();
        else
            q.QKReadClick();
        u.Group(r[1]);
        // The parameter is looked up after the product, mode and group are chosen, because those
        // choices decide what the tree holds.
        const int top = u.NodeOf(r[2]);
        if (top < 0) {
            ADD_FAILURE() << "no parameter node in " << row;
            continue;
        }
        // Steps are offsets from the parameter's node, clicked in order: "0+3" selects the
        // parameter and then the third node after it. An empty column gives 0, the parameter
        // itself.
        for (const QString& step : r[3].split(u'+'))
            q.TreeView1Change(top + step.toInt());
        EXPECT_EQ(q.Addr_Txt.Text, r[5]) << row;
        EXPECT_EQ(q.Address_Txt.Text, r[6]) << row;
        const std::pair<const char*, const TCtlState*> panels[] = {
            {"GroupBox5", &q.GroupBox5},     {"GroupBox4", &q.GroupBox4},     {"Bit_BtnType", &q.Bit_BtnType},
            {"gbValueSet", &q.gbValueSet},   {"cxGroupBox3", &q.cxGroupBox3}, {"gb_Input", &q.gb_Input},
            {"gb_Valset", &q.gb_Valset},     {"cxGroupBox1", &q.cxGroupBox1}, {"cxGroupBox6", &q.cxGroupBox6},
            {"cxGroupBox9", &q.cxGroupBox9}, {"cxGroupBox10", &q.cxGroupBox10}};
        const QStringList shown = r[7].split(u',', Qt::SkipEmptyParts);
        // Each panel is compared both ways, so one left visible by an earlier click fails as well
        // as one not shown.
        for (const auto& [name, c] : panels)
            EXPECT_EQ(c->Visible, shown.contains(QLatin1String(name))) << name << " in " << row;
        Checks(q, r[8], row);
    }
}

TEST(QkPanels, TableOfEditLinks)
{
    const auto rows = QkTable(QStringLiteral("linktrees.tsv"));
    ASSERT_GT(rows.size(), 8u);
    for (const QStringList& r : rows) {
        ASSERT_EQ(r.size(), 10) << r.join(u'|').toStdString();
        const std::string row = r.join(u' ').toStdString();
        TQkUser u(2, false);
        auto& q = u.Q;
        // The stored link is written into the picker before FormShow, which builds the tree and
        // selection from it. Values set later would come too late for the checks below.
        q.ProdIndex = r[0].toInt();
        q.GroupIndex = r[1].toInt();
        q.ParamText = r[2];
        q.ObjAddrText = r[3];
        q.ReadMode = r[4] == QLatin1String("R") ? 1 : 0;
        for (const QString& f : r[5].split(u';', Qt::SkipEmptyParts)) {
            const QString name = f.section(u'=', 0, 0), value = f.section(u'=', 1);
            // Runs parallel to names below: entry k of one belongs to entry k of the other, and
            // the loop's 7 is the length of both.
            int* ints[] = {&q.Choice1, &q.Choice2, &q.Choice3, &q.Choice4, &q.BtnKindIndex, &q.WriteBitIndex,
                           &q.ReadBitIndex};
            const char* names[] = {"Choice1", "Choice2", "Choice3", "Choice4", "BtnKindIndex", "WriteBitIndex",
                                   "ReadBitIndex"};
            for (int k = 0; k < 7; ++k)
                if (name == QLatin1String(names[k]))
                    *ints[k] = value.toInt();
            if (name == QLatin1String("OptionIndex"))
                q.OptionIndex = value.toInt();
            if (name == QLatin1String("HexValueText"))
                q.HexValueText = value;
        }
        q.FormShow();
        int tops = 0;
        // Adds one for each node without a parent, giving the number of top-level parameters.
        for (const auto& n : q.Tree)
            tops += n.Parent < 0;
        ASSERT_FALSE(q.Tree.empty()) << row;
        EXPECT_TRUE(q.Tree[0].Text.endsWith(r[6])) << q.Tree[0].Text.toStdString() << " in " << row;
        EXPECT_EQ(tops, r[7].toInt()) << row;
        // The selection must be a real node before it is used as an index; no selection would be
        // negative.
        ASSERT_GE(q.TreeSel, 0) << row;
        EXPECT_EQ(q.Tree[size_t(q.TreeSel)].Text, r[8]) << row;
        // An existing link keeps its direction, product and group, so these four controls must be
        // disabled.
        for (const TCtlState* c : {&q.QKRead, &q.QKWrite, &q.Conn_Prod, &q.CBParamGup})
            EXPECT_FALSE(c->Enabled) << row;
        Checks(q, r[9], row);
    }
}
