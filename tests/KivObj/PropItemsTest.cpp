#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropTxtDlg.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"

#include <gtest/gtest.h>

TEST(PropItems, CreatePropItemMakesEachKindWithItsFreshValues)
{
    for (int kind = 0; kind < 12; ++kind) {
        auto item = CreatePropItem(quint8(kind));
        ASSERT_TRUE(item) << kind;
        EXPECT_EQ(item->PropType, kind);
        EXPECT_TRUE(item->Name.isEmpty());
        EXPECT_TRUE(item->GetText().isEmpty());
        EXPECT_EQ(item->Level, 0);
        EXPECT_EQ(item->Parent, nullptr);
        EXPECT_TRUE(item->GetVisible()) << kind;
    }
    EXPECT_FALSE(CreatePropItem(12));
    EXPECT_FALSE(CreatePropItem(255));

    EXPECT_TRUE(dynamic_cast<TPropText*>(CreatePropItem(1).get()));
    EXPECT_TRUE(dynamic_cast<TPropTxtDlg*>(CreatePropItem(5).get()));
    EXPECT_TRUE(dynamic_cast<TPropBmpDlg*>(CreatePropItem(6).get()));
    EXPECT_TRUE(dynamic_cast<TPropDevDlg*>(CreatePropItem(8).get()));
    EXPECT_TRUE(dynamic_cast<TPropTextVal*>(CreatePropItem(9).get()));
    TPropParent g;
    EXPECT_EQ(g.Open, 0);
    EXPECT_EQ(g.ChildCount, 0);
    TPropVal v;
    EXPECT_EQ(v.UpPressed, 1);
    EXPECT_EQ(v.GetValue(), 0);
    EXPECT_EQ(TPropComboTxt().ItemIndex, -1);
    EXPECT_EQ(TPropComboVal().ItemIndex, -1);
    EXPECT_EQ(TPropComboBmp().BmpIndex, -1);
    TPropTxtMultiLine m;
    EXPECT_EQ(m.UpPressed, 1);
    EXPECT_EQ(m.Lines, nullptr);
    TPropText t;
    t.SetTextEx(QStringLiteral("abc"), 0);
    EXPECT_EQ(t.GetText(), QStringLiteral("abc"));
}

// A row in a group follows the group's open flag, whatever its own; a multi-line text row
// and a row outside any group follow their own flag.
TEST(PropItems, VisibilityFollowsTheGroupExceptForMultiLineRows)
{
    TPropParent group;
    for (int kind = 1; kind < 12; ++kind) {
        auto item = CreatePropItem(quint8(kind));
        item->Parent = &group;
        const bool ownFlag = kind == TPropBase::pkTxtMultiLine;
        group.SetExpand(0);
        item->SetVisible(true);
        EXPECT_EQ(item->GetVisible(), ownFlag) << kind;
        group.SetExpand(1);
        item->SetVisible(false);
        EXPECT_EQ(item->GetVisible(), !ownFlag) << kind;
        item->Parent = nullptr;
        EXPECT_FALSE(item->GetVisible()) << kind;
    }
    // A group row that is its own parent hides itself when closed: the row tables give
    // group rows no parent.
    group.Parent = &group;
    group.SetExpand(0);
    EXPECT_FALSE(group.GetVisible());
}

TEST(PropItems, NumberRowsClampMaximumFirstAndKeepTheClamp)
{
    TPropVal v;
    // Crossed limits: the maximum is tested first.
    v.Value = 5;
    v.SetMax(3);
    v.SetMin(8);
    EXPECT_EQ(v.GetValue(), 3);
    v.SetMax(100);
    v.SetMin(0);
    v.SetValue(120);
    EXPECT_EQ(v.GetValue(), 100);
    v.SetValue(-5);
    EXPECT_EQ(v.GetValue(), 0);
    v.SetValue(50);
    v.SetMax(20);  // moved limits move the value at the next read, and it stays moved
    EXPECT_EQ(v.GetValue(), 20);
    v.SetMax(100);
    EXPECT_EQ(v.GetValue(), 20);
}

TEST(PropItems, TextNumbersClampInTheirValueTypesTerms)
{
    struct Case {
        qint32 type, len, max, min, in, out;
    } const cases[] = {
        {0, 0, 65535, 0, -1, 65535},            // unsigned: -1 is the largest
        {0, 1, 1000, 10, 5, 10},
        {2, 1, qint32(0xFFFFFFFF), 0, -1, -1},  // 32-bit hex keeps every bit
        {1, 0, 32767, -32768, -1, -1},
        {1, 0, 32767, -32768, 40000, 40000},    // -25536 in 16 bits: inside, kept whole
        {1, 0, 100, -100, 0x10005, 0x10005},    // compared by its low 16 bits, kept whole
        {1, 1, 100, -100, 40000, 100},
        {4, 1, 100, -100, -500, -100},
        {7, 0, 100, -100, 200, 100},
        {1, 2, 100, -100, 5000, 5000},          // no known length: not clamped
    };
    for (const Case& c : cases) {
        TPropTextVal t;
        t.ValType = c.type;
        t.ValLen = c.len;
        t.Max = c.max;
        t.Min = c.min;
        t.SetValue(c.in);
        EXPECT_EQ(t.GetValue(), c.out) << c.type << " " << c.len << " " << c.in;
    }
}

TEST(PropItems, GridShowsChildrenOnlyWhileTheirGroupIsOpen)
{
    TPropGrid g;
    auto add = [&](quint8 kind, bool child) {
        g.Items.push_back(CreatePropItem(kind));
        TPropBase* item = g.Items.back().get();
        item->Parent = child ? g.FindParent(item) : nullptr;
        return item;
    };
    auto* group = static_cast<TPropParent*>(add(TPropBase::pkGroup, true));
    add(TPropBase::pkVal, true);
    add(TPropBase::pkVal, true);
    add(TPropBase::pkTxtMultiLine, true);
    add(TPropBase::pkText, false);
    g.GridInitial();
    EXPECT_EQ(g.RowCount, 2);  // the multi-line row and the top-level row
    group->SetExpand(1);
    g.GridInitial();
    EXPECT_EQ(g.RowCount, 5);
}
