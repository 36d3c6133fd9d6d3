#include "platform/IniFile.h"

#include <gtest/gtest.h>

// Duplicate keys are found by name whatever their case: the first one wins, in a section
// given again further down as well; names outside ASCII match as Qt's case folding matches.
TEST(IniParse, TheFirstOfDuplicateKeysWins)
{
    struct TCase {
        const char* Text;
        const char* Section;
        const char* Key;
        const char* Value;
        int Keys;
    };
    const TCase cases[] = {
        {"[S]\nKey=1\nkey=2\nKEY=3\n", "S", "kEy", "1", 1},
        {"[S]\nK=1\n\u212A=2\n", "S", "k", "1", 1},   // the Kelvin sign folds to "k"
        {"[S]\n\u212A=2\nK=1\n", "S", "K", "2", 1},
        {"[S]\n\u00C4=1\n\u00E4=2\nA=3\n", "S", "\u00E4", "1", 2},
        {"[A]\nx=1\n[B]\nx=5\ny=2\n[a]\nX=3\nz=4\n", "A", "x", "1", 2},
        {"[A]\nx=1\n[B]\nx=5\ny=2\n[a]\nX=3\nz=4\n", "B", "X", "5", 2},
        {"[S]\n=empty\n=again\nplain\n", "S", "", "empty", 2},
    };
    for (const TCase& c : cases) {
        IniFile ini{QString()};
        ini.SetText(QString::fromUtf8(c.Text));
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.Section), QString::fromUtf8(c.Key), QStringLiteral("-")),
                  QString::fromUtf8(c.Value))
            << c.Text;
        EXPECT_EQ(ini.ReadSection(QString::fromUtf8(c.Section)).size(), c.Keys) << c.Text;
    }
}

// Lookups follow every edit: a key written in another case, a new section and a new key, a
// section erased (those after it move up), a key deleted and written again, names outside
// ASCII.
TEST(IniParse, LookupsFollowEveryEdit)
{
    IniFile ini{QString()};
    ini.SetText(QString::fromUtf8("[A]\nx=1\ny=2\n[B]\nz=3\n[C]\n\u212A=4\nw=5\n"));
    ini.WriteString("b", "Z", "30");
    ini.WriteString("D", "new", "6");
    ini.WriteString("a", "q", "7");
    EXPECT_EQ(ini.ReadString("B", "z", "-"), "30");
    EXPECT_EQ(ini.ReadString("d", "NEW", "-"), "6");
    EXPECT_EQ(ini.ReadString("A", "Q", "-"), "7");
    EXPECT_EQ(ini.ReadSection("B"), QStringList({"z"}));

    ini.EraseSection("a");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ReadString("B", "z", "-"), "30");
    EXPECT_EQ(ini.ReadString("c", "k", "-"), "4");
    EXPECT_EQ(ini.ReadString("D", "new", "-"), "6");

    ini.DeleteKey("C", "K");
    EXPECT_EQ(ini.ReadString("C", "k", "-"), "-");
    EXPECT_EQ(ini.ReadString("C", "W", "-"), "5");
    ini.WriteString("C", "k", "8");
    EXPECT_EQ(ini.ReadSection("C"), QStringList({"w", "k"}));
    EXPECT_EQ(ini.ReadString("C", QString::fromUtf8("\u212A"), "-"), "8");
    EXPECT_EQ(ini.ReadSections(), QStringList({"B", "C", "D"}));
}
