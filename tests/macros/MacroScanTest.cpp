// The word services of a macro line: word table, word splitting, condition scanning and
// the operand rules the encoders share.
#include "macros/TMarcoLine.h"

#include <gtest/gtest.h>

// The numbers are positions in the word table, and -1 means no match. The text is upper-cased but
// not trimmed: "mov" gives 15, while "MOV " gives -1.
TEST(MacroScan, WordTableFindsExactUpperCasedWordsOnly)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"mov", 15}, {"NOP", 0}, {"NOT", 45}, {"||", 41}, {"RESERVE", -1}, {"reserve", -1},
        // Entries holding a blank match only such a text, which no split word ever is.
        {"IF AND", 27}, {"", -1}, {"MOV ", -1}, {"DADD", 2},
    };
    for (const auto& [word, index] : cases)
        EXPECT_EQ(TMarcoLine::FindWord(QString::fromLatin1(word)), index) << word;
    // Two fixed positions guard the order of the templates, as a row inserted before them would
    // shift both.
    EXPECT_EQ(QLatin1String(TMarcoLine::CondTemplates[12]), QLatin1String("IF AND ==0"));
    EXPECT_EQ(QLatin1String(TMarcoLine::CondTemplates[19]), QLatin1String("ELSEIF ==OFF"));
}

TEST(MacroScan, WordsAreSplitAtBlanksAndCommas)
{
    struct TCase {
        const char* Text;
        std::vector<const char*> Words;   // words 0, 1, ...
    };
    // A run of blanks and commas is one separator, so "D0 , D1" has no empty word between its
    // operands. A final "" pins that asking past the last word gives an empty string. A leading
    // blank, or a comma with no blank anywhere, leaves word 0 empty.
    const std::vector<TCase> cases = {
        {"MOV D0,D1", {"MOV", "D0", "D1", ""}},
        {"MOV   D0 , D1", {"MOV", "D0", "D1", ""}},
        {"ADD 1,2,D0", {"ADD", "1", "2", "D0", ""}},
        {"MOV,D0 D1", {"MOV"}},
        {"MOV,D0", {""}},
        {" MOV D0", {""}},
        {"NOP", {"NOP", ""}},
        {"IF  (@V1 && 15) ==0 ", {"IF", "(@V1", "&&", "15)", "==0", ""}},
    };
    for (const TCase& c : cases)
        for (int n = 0; n < int(c.Words.size()); ++n)
            EXPECT_EQ(TMarcoLine::GetWord(n, QString::fromLatin1(c.Text)), QLatin1String(c.Words[size_t(n)]))
                << c.Text << " word " << n;
}

TEST(MacroScan, ConditionScanning)
{
    // Matching parentheses are not the whole rule: "ELSEIF D0 == 1" passes without any, while
    // "ELSE" and a line with a leading blank fail.
    for (const auto& [text, balanced] : std::vector<std::pair<const char*, bool>>{
             {"IF (D0 == 1)", true}, {"IF ((D0 == 1)", false}, {"ELSE", false},
             {"ELSEIF D0 == 1", true}, {" IF (D0 == 1)", false}})
        EXPECT_EQ(TMarcoLine::ParenBalanced(QString::fromLatin1(text)), balanced) << text;

    // The result is not always the end of the word: "IF (" gives 2, the blank, but "ELSE IF ("
    // gives 8, the parenthesis itself, and "ELSEIF" also gives 2. Zero means no keyword was found.
    for (const auto& [text, end] : std::vector<std::pair<const char*, int>>{
             {"IF (D0 == 1)", 2}, {"ELSE IF (D0 == 1)", 8}, {"ELSE", 4}, {"ELSEIF (D0 == 1)", 2},
             {"ENDIF", 2}, {"D0", 0}})
        EXPECT_EQ(TMarcoLine::KeywordEnd(QString::fromLatin1(text)), end) << text;

    // Positions count from 1, leaving 0 for none: in "A ELSE  IF" the keyword starts at the third
    // character.
    for (const auto& [text, pos] : std::vector<std::pair<const char*, int>>{
             {"ELSE IF", 1}, {"ELSEIF", 1}, {"A ELSE  IF", 3}, {"(D0 == 1)", 0}, {"(D0 == 1) MOV", 11}})
        EXPECT_EQ(TMarcoLine::NextKeywordPos(QString::fromLatin1(text)), pos) << text;

    // The text has 12 characters and the result is 13, one more than its length, so it must not be
    // used directly as an index.
    EXPECT_EQ(TMarcoLine::ConditionEnd(QStringLiteral("IF (D0 == 1)")), 13);
    EXPECT_EQ(TMarcoLine::ConditionEnd(QStringLiteral("D0")), 0);
}

TEST(MacroScan, OperandKindsComeFromTheTrailingSuffixGroupOnly)
{
    struct TCase {
        const char* Line;
        const char* Operand;
        quint8 Kind;
    };
    // The high digit follows the operand: D for a constant, E for @V, F for a controller word, C
    // for @B. The low digit follows the suffix: 0 for none, 1 for SIGNED, 7 for DW, 8 for both in
    // either order. @B1 gives C1 even with both.
    const std::vector<TCase> cases = {
        {"MOV 123 @V1 (SIGNED DW)", "123", 0xD8},
        {"MOV 123 @V1 (DW SIGNED)", "@V1", 0xE8},
        {"MOV 123 @V1 (signed)", "123", 0xD1},
        {"MOV 123 @V1 (DW)", "123", 0xD7},
        {"MOV (1#2%)D100 @V1 (DW)", "D100", 0xF7},
        {"SETB @B1 (SIGNED DW)", "@B1", 0xC1},
        // SIGNED or DW outside the trailing group, or in a group with other words, count not.
        {"MOV 123 @V1 SIGNED", "123", 0xD0},
        {"MOV (1#2%)DW100 @V1", "DW100", 0xF0},
        {"MOV 123 @V1 (SIGNED XYZ)", "123", 0xD0},
        {"IF (@V1 == 5)", "@V1", 0xE0},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TMarcoLine::OperandKind(QString::fromLatin1(c.Line), QString::fromLatin1(c.Operand)), c.Kind)
            << c.Line << " / " << c.Operand;
    // The station prefix makes the bare 5 a controller word, so the kind is F1 and not the D1 of a
    // signed constant.
    EXPECT_EQ(TMarcoLine::PrefixedOperandKind(QStringLiteral("MOV (1#2%)5 @V1 (SIGNED)"), QStringLiteral("5")), 0xF1);

    EXPECT_TRUE(TMarcoLine::IsCondOperator(QStringLiteral("&&")));
    EXPECT_FALSE(TMarcoLine::IsCondOperator(QStringLiteral("=")));
    EXPECT_EQ(TMarcoLine::CondOpCode(QStringLiteral(">")), 0xAC);
    EXPECT_EQ(TMarcoLine::CondOpCode(QStringLiteral(">=")), 0xAA);
    for (int bit : {0, 1, 6, 7, 15})
        EXPECT_EQ(TMarcoLine::BitCodeOf(bit), bit);
}

TEST(MacroScan, ConstantsAndRawAddressesTheRecordCanHold)
{
    // The limit is the largest unsigned 32-bit number. The 23-digit text exceeds even 64 bits and
    // must be refused, not wrapped into range.
    EXPECT_TRUE(TMarcoLine::IsConstText(QStringLiteral("4294967295")));
    EXPECT_FALSE(TMarcoLine::IsConstText(QStringLiteral("4294967296")));
    EXPECT_FALSE(TMarcoLine::IsConstText(QStringLiteral("99999999999999999999999")));
    EXPECT_FALSE(TMarcoLine::IsConstText(QStringLiteral("0x10")));
    // Hex digits may be lower case, but at least one is needed, and nine would not fit in 32 bits.
    EXPECT_TRUE(TMarcoLine::IsRawText(QStringLiteral("$1a2")));
    EXPECT_FALSE(TMarcoLine::IsRawText(QStringLiteral("$1G2")));
    EXPECT_FALSE(TMarcoLine::IsRawText(QStringLiteral("$")));
    EXPECT_FALSE(TMarcoLine::IsRawText(QStringLiteral("$123456789")));
}
