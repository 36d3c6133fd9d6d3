// The checks of a whole macro: each line's layout, operands and suffix, the IF nesting
// across lines, and the whole-macro rules (open block, missing END).
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMarcoTextObj.h"

#include <gtest/gtest.h>

namespace {
TDeviceInfo* CheckDev()
{
    static std::unique_ptr<TDeviceInfo> dev = TMacroDevModel::Make(3, 0);
    return dev.get();
}

// The findings of a macro as "row:message" in the order they were reported.
QStringList Findings(const QStringList& lines)
{
    QStringList errors;
    TMarcoTextObj obj;
    obj.Lines = &lines;
    obj.Ctx = {CheckDev(), 3};
    obj.ErrList = &errors;
    obj.MsgText = [](int n) { return QString::number(n); };
    obj.Check();
    QStringList out;
    for (const QString& e : errors) {
        EXPECT_TRUE(e.startsWith(QLatin1String("[Marco Error](Line "))) << e.toStdString();
        const QString rest = e.mid(int(qstrlen("[Marco Error](Line ")));
        out << rest.section(QStringLiteral("): "), 0, 0) + u':' + rest.section(QStringLiteral("): "), 1);
    }
    return out;
}

struct TCheckCase {
    std::vector<const char*> Lines;
    const char* Want;   // "row:message ..." in report order
};

void RunCases(const std::vector<TCheckCase>& cases)
{
    for (const TCheckCase& c : cases) {
        QStringList lines;
        for (const char* l : c.Lines)
            lines << QString::fromUtf8(l);
        const QString got = Findings(lines).join(u' ');
        EXPECT_EQ(got.toStdString(), std::string(c.Want)) << lines.join(QStringLiteral(" / ")).toStdString();
    }
}
}

TEST(MacroCheck, LineLayoutOperandsAndSuffix)
{
    RunCases({
        {{"MOV", "END"}, "0:372 0:362 0:367 0:368"},
        {{"NOP X", "END"}, "0:362 0:362"},
        {{"ADD @V1 5 @V2", "END"}, ""},
        {{"add @v1,5,@v2", "END"}, ""},
        {{"ADD (1#2%)D100 5 @V2", "END"}, "0:367"},
        {{"ADD @V1 5 (1#2%)D100", "END"}, "0:369"},
        {{"MOV (1#2%)D100 @V3", "END"}, ""},
        {{"MOV D100 @V3", "END"}, "0:367"},
        {{"MOV (1#2%)$1A2 @V3", "END"}, ""},
        {{"SHL @V1 16 @V2", "END"}, "0:368"},
        {{"SHL @V1 15 @V2", "END"}, ""},
        {{"SHR @V1 0 @V2", "END"}, "0:368"},
        {{"NOT @V1 5", "END"}, "0:368"},
        {{"BMOV @V1 @V10 33", "END"}, "0:369"},
        {{"BMOV @V1 @V10 32", "END"}, ""},
        {{"BMOV @V1 @V10 0", "END"}, "0:369"},
        {{"SETB @B5", "END"}, ""},
        {{"SETB @V5", "END"}, "0:367"},
        {{"SETB @B5 @B6", "END"}, "0:362 0:368"},
        {{"SETB (1#2%)M100", "END"}, ""},
        {{"IF @B3 == ON", "ENDIF", "END"}, ""},
        {{"IF @V3 == ON", "ENDIF", "END"}, "0:367"},
        {{"IF (@V1 && 3) ==0", "ENDIF", "END"}, ""},
        {{"IF (@V1 && 3) ==1", "ENDIF", "END"}, ""},
        {{"IF (@V1 && 3) ==2", "ENDIF", "END"}, "0:369"},
        {{"IF @V1 = 5", "ENDIF", "END"}, "0:373"},
        {{"AND @V1 @V2 @V3 (SIGNED)", "END"}, "0:382"},
        {{"AND @V1 @V2 @V3 (DW)", "END"}, ""},
        {{"MOV @V1 @V2 (SIGNED XYZ)", "END"}, "0:382"},
        {{"MOV @V1 @V2 (DW SIGNED)", "END"}, ""},
        {{"SETB @B1 (DW)", "END"}, "0:382"},
        {{"IF @B3 == ON (SIGNED)", "ENDIF", "END"}, "0:382"},
        {{"MOV 0x10 @V1", "END"}, "0:367"},
        {{"MOV,@V1,@V2", "END"}, "0:364"},
        {{"FOO @V1", "END"}, "0:363"},
        {{"END X"}, "0:362 0:384"},
    });
}

// Faults of the line checks mended: each of these lines used to pass and then compile
// into something else than it says.
TEST(MacroCheck, LinesThatWouldCompileWrongAreRefused)
{
    RunCases({
        // Listed words without an instruction of their own: no opcode to compile.
        {{"DADD @V1 @V2 @V3", "END"}, "0:363"},
        {{"WAND @V1 @V2 @V3", "END"}, "0:363"},
        {{"DMOV @V1 @V2", "END"}, "0:363"},
        // An instruction behind ELSE or ENDIF compiles to the keyword alone.
        {{"IF @V1 == 5", "MOV @V1 @V2", "ELSE MOV @V2 @V1", "ENDIF", "END"}, "2:362"},
        {{"ELSE MOV @V1 @V2", "END"}, "0:366 0:362"},
        {{"IF @V1 == 5", "ENDIF MOV @V1 @V2", "END"}, "1:362"},
        // Constants beyond 32 bits, however long.
        {{"MOV 4294967295 @V1", "END"}, ""},
        {{"MOV 4294967296 @V1", "END"}, "0:367"},
        {{"SHL @V1 99999999999999999999999 @V2", "END"}, "0:368"},
        {{"BMOV @V1 @V2 99999999999999999999", "END"}, "0:369"},
        {{"IF @V1 == 4294967296", "ENDIF", "END"}, "0:368"},
        // Port and station must be decimal 0-255; raw addresses hexadecimal.
        {{"MOV (256#1%)D100 @V1", "END"}, "0:383"},
        {{"MOV (1#X%)D100 @V1", "END"}, "0:383"},
        {{"MOV @V1 (1#-1%)D100", "END"}, "0:383"},
        {{"MOV (1#2D100 @V1", "END"}, "0:367 0:383"},
        {{"SETB (1%)X1", "END"}, "0:367 0:383"},
        {{"MOV (1#2%)$1G2 @V1", "END"}, "0:367"},
        {{"SETB (1#2%)$", "END"}, "0:367"},
        // A suffix group of anything but SIGNED and DW.
        {{"IF @V1 == 5 (XYZ)", "ENDIF", "END"}, "0:382"},
        {{"MOV @V1 @V2 (SIGNED SIGNED)", "END"}, "0:382"},
    });
}

TEST(MacroCheck, NestingOfConditionalBlocks)
{
    RunCases({
        {{"IF @V1 == 5", "MOV @V1 @V2", "ELSE", "MOV @V2 @V1", "ENDIF", "END"}, ""},
        {{"IF @V1 == 5", "ENDIF", "END"}, ""},
        {{"IF @V1 == 5", "IF @V2 == 1", "MOV @V1 @V2", "ENDIF", "ENDIF", "END"}, ""},
        {{"IF @V1 == 5", "ELSEIF @V1 == 6", "ELSEIF @V1 == 7", "ENDIF", "END"}, ""},
        {{"IF @V1 == 5", "MOV @V1 @V2", "END"}, "2:370"},
        {{"MOV @V1 @V2", "ENDIF", "END"}, "1:366"},
        {{"ELSE", "END"}, "0:366"},
        {{"IF @V1 == 5", "ELSE", "ELSE", "ENDIF", "END"}, "2:366"},
        {{"IF @V1 == 5", "ELSE", "ELSEIF @V1 == 6", "ENDIF", "END"}, "2:366"},
        {{"IF (@V1 == 5", "ENDIF", "END"}, "0:365"},
        {{"IF (@V1 == 5))", "ENDIF", "END"}, "0:365"},
        {{"ENDIF", "END"}, "0:366"},
    });
}

TEST(MacroCheck, WholeMacroRules)
{
    RunCases({
        {{}, ""},
        {{"", "", ""}, ""},
        {{"MOV @V1 @V2"}, "0:384"},
        {{"MOV @V1 @V2", "END"}, ""},
        {{"", "", "MOV @V1 @V2", "", "end"}, ""},
        {{"IF @V1 == 5", "MOV @V1 @V2", "", "ENDIF"}, "3:384"},
        {{"IF @V1 == 5", "", "MOV @V1 @V2"}, "2:370 2:384"},
        // A row of blanks is a row in use for the END rule, though no line to check.
        {{"   "}, "0:384"},
    });
}

// A condition continued over lines while an earlier condition is pending used to send
// the nesting check round in a circle without end.
TEST(MacroCheck, ContinuedConditionsEnd)
{
    const QStringList found = Findings({"IF (@V1 == 5)", "&& (@V2 == 3", "ENDIF", "END"});
    EXPECT_TRUE(found.contains(QStringLiteral("1:365"))) << found.join(u' ').toStdString();
}
