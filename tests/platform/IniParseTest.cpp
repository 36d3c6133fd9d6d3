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
