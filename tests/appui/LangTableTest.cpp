/*
 * Checks how a system locale becomes a language index and what that index then selects. A locale
 * yields a numeric id, the id and a stored index yield a language index, and the index picks the
 * language file, message column, help suffix and write suffix.
 */
#include "platform/LangId.h"
#include "appui/TLangTable.h"

#include <QLocale>
#include <gtest/gtest.h>

struct TSysLangCase {
    const char* Locale;
    int LangId;
    int Index;  // with a stored index of -1
};

class SystemLanguage : public ::testing::TestWithParam<TSysLangCase> {};

TEST_P(SystemLanguage, MapsToLanguageIndex)
{
    const auto& c = GetParam();
    const int id = LangId::FromLocale(QLocale(QString::fromLatin1(c.Locale)));
    // The computed id feeds the next check, so a wrong id can fail both; the id check shows which
    // step broke.
    EXPECT_EQ(id, c.LangId) << c.Locale;
    EXPECT_EQ(TLangTable::FromSystemLangId(id, -1), c.Index) << c.Locale;
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLanguage, ::testing::Values(
    TSysLangCase{"zh_TW", 1028, 0},
    TSysLangCase{"zh_CN", 2052, 1},
    TSysLangCase{"zh_HK", 3076, 1},
    TSysLangCase{"zh_SG", 4100, 1},
    TSysLangCase{"zh_MO", 5124, 2},   // Macao is not in the Chinese rows
    TSysLangCase{"ja_JP", 1041, -1},  // stays negative: English, nothing checked
    TSysLangCase{"ko_KR", 1042, -1},
    TSysLangCase{"ru_RU", 1049, -1},
    TSysLangCase{"en_US", 1033, 2},
    TSysLangCase{"en_GB", 2057, 2},
    TSysLangCase{"de_DE", 1031, 2},
    TSysLangCase{"fr_FR", 1036, 2}));

// The stored value itself comes back, not a fixed -1: 2066 with -3 gives -3. The id decides this,
// since 0 with -5 gives 2.
TEST(SystemLanguage, KeepsTheStoredNegativeValue)
{
    EXPECT_EQ(TLangTable::FromSystemLangId(2066, -3), -3);
    EXPECT_EQ(TLangTable::FromSystemLangId(1049, -1), -1);
    EXPECT_EQ(TLangTable::FromSystemLangId(0, -5), 2);
}

TEST(LanguageIndex, ChoosesFilesColumnsAndHelp)
{
    struct TRow { int Index; const char* Lan; const char* Column; const char* Help; const char* Write; };
    // Indexes 4 and -1 share index 2's file, column and help, but not its write suffix.
    const TRow rows[] = {
        {0, "DATA1CHt.Lan", "MsgCht", "TC", ".CHT"},
        {1, "DATA2Chs.Lan", "MsgChs", "SC", ".CHS"},
        {2, "DATA3Enu.Lan", "MsgEnu", "EN", ".ENU"},
        {3, "DATA4Rus.Lan", "MsgRus", "EN", ""},
        {4, "DATA3Enu.Lan", "MsgEnu", "EN", ""},
        {-1, "DATA3Enu.Lan", "MsgEnu", "EN", ""},
    };
    for (const TRow& r : rows) {
        EXPECT_EQ(TLangTable::LanFileName(r.Index), r.Lan) << r.Index;
        EXPECT_EQ(TLangTable::MsgColumn(r.Index), r.Column) << r.Index;
        EXPECT_EQ(TLangTable::HelpSuffix(r.Index), r.Help) << r.Index;
        EXPECT_EQ(TLangTable::WriteLanSuffix(r.Index), r.Write) << r.Index;
    }
}
