// The line encoder on its own and the compile of a whole macro into its elements and
// byte code.
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMarcoTextObj.h"
#include "project/TMacLineCodec.h"
#include "project/TMarcoData.h"
#include "project/TPrjData.h"

#include <gtest/gtest.h>

namespace {
// Encodes macro text into element records and checks the fields, the lengths and the bytes that
// come out. Single lines go through the line encoder into a freshly reset element, and their body
// bytes are compared with the length the encoder returns. The whole-macro test then builds its
// expected elements and code with that same encoder, so it rests on the line tests and adds the
// choice of rows, the order and the used-line count.
TMacroCtx CompileCtx()
{
    // The model is static because the context carries a bare pointer to it; a local one would be
    // gone before the caller used it.
    static std::unique_ptr<TDeviceInfo> dev = TMacroDevModel::Make(3, 0);
    return {dev.get(), 3};
}

TMarcoData Fresh()
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    return m;
}

QByteArray Body(const TMarcoData& m)
{
    TByteWriter w;
    TMacLineCodec::WriteBody(w, m);
    return w.Data();
}
}

TEST(MacroEncode, FieldsOfOneLine)
{
    TMarcoData m = Fresh();
    // A value unlike the reset one, so an encoder that reset the element for an empty line would
    // fail the comparison below.
    m.Port1 = QStringLiteral("7");
    const TMarcoData before = m;
    EXPECT_EQ(TMarcoLine::LineToData(QStringLiteral("   "), m, CompileCtx()), 0);
    EXPECT_EQ(TMarcoLine::LineToData(QStringLiteral("(SIGNED)"), m, CompileCtx()), 0);
    EXPECT_EQ(m, before) << "an empty line leaves its element";

    m = Fresh();
    EXPECT_EQ(TMarcoLine::LineToData(QStringLiteral("ADD D0 1 @V2"), m, CompileCtx()), 19);
    EXPECT_EQ(m.Value1, -1) << "arithmetic takes panel words only";
    EXPECT_EQ(m.Value3, 0x30002);

    m = Fresh();
    // 4294967296 is 2 to the power 32, so its low 32 bits are all zero.
    TMarcoLine::LineToData(QStringLiteral("MOV 4294967296 @V1"), m, CompileCtx());
    EXPECT_EQ(m.Value1, 0) << "the low 32 bits of a constant the check would refuse";
    m = Fresh();
    TMarcoLine::LineToData(QStringLiteral("MOV 123456789012345678901234567890 @V1"), m, CompileCtx());
    // In hexadecimal the number is 18EE90FF6C373E0EE4E3F0AD2, and its last eight digits are what
    // remains.
    EXPECT_EQ(quint32(m.Value1), 0x4E3F0AD2u) << "digits too long for 64 bits convert without failing";

    m = Fresh();
    TMarcoLine::LineToData(QStringLiteral("ELSEIF @B2 >= 5"), m, CompileCtx());
    EXPECT_EQ(m.OpCode, 0xA1);
    EXPECT_EQ(m.Value1, 2);
    EXPECT_EQ(m.CondOp1, 0xAA);
    EXPECT_EQ(m.Kind2, 0xD0);
    EXPECT_EQ(m.Value2, 5);

    m = Fresh();
    TMarcoLine::LineToData(QStringLiteral("IF @V0 == ON"), m, CompileCtx());
    EXPECT_EQ(m.OpCode, 0xA0);
    EXPECT_EQ(m.CondOp1, 0xA8);
    EXPECT_EQ(m.Value2, 1);
    EXPECT_EQ(m.Kind2, 0) << "ON writes no second kind";

    // A first word outside the table keeps the element's opcode.
    m = Fresh();
    // Preset because a fresh element could not show the difference between an opcode kept and one
    // cleared.
    m.OpCode = 0x90;
    TMarcoLine::LineToData(QStringLiteral("FOO @V1 && 3 == 0"), m, CompileCtx());
    EXPECT_EQ(m.OpCode, 0x90);
    EXPECT_EQ(m.CondOp1, 0xAF);
}

TEST(MacroEncode, RecodeIsRepeatableAndTheLengthIsWhatIsWritten)
{
    for (const char* text : {"MOV (1#2%)D100 (3#4%)D200 (SIGNED DW)", "SETB (0#1%)M5", "IF (@V1 && 15) !=0",
                             "NOT @V1 @V2", "BMOV @V0 @V10 32"}) {
        // Element a is encoded twice and b once. Their equality shows that a second encode into a
        // used element adds nothing and leaves nothing behind.
        TMarcoData a = Fresh(), b = Fresh();
        const int n = TMarcoLine::PgMacLineRecode(QString::fromLatin1(text), a, CompileCtx());
        EXPECT_EQ(TMarcoLine::PgMacLineRecode(QString::fromLatin1(text), a, CompileCtx()), n) << text;
        TMarcoLine::PgMacLineRecode(QString::fromLatin1(text), b, CompileCtx());
        EXPECT_EQ(a, b) << text;
        EXPECT_EQ(Body(a).size(), n) << text;
        EXPECT_EQ(a.LenText, TMacLineCodec::LenTextOf(n)) << text;
        // The body starts with its own length; the cast keeps a length above 127 from turning
        // negative where char is signed.
        EXPECT_EQ(quint8(Body(a)[0]), n) << text;
    }
}

// Rows are stored without gaps, each from a fresh element: a gap used to lose the rows
// behind it or store another line's stale fields.
TEST(MacroCompile, NonEmptyRowsFillTheFirstElementsInRowOrder)
{
    // All 50 elements start with a valid line holding port 9, so any element that is not reset
    // before its new line, or not cleared behind the last one, shows up.
    std::array<TMarcoData, 50> lines;
    for (TMarcoData& m : lines) {
        m = Fresh();
        TMarcoLine::LineToData(QStringLiteral("MOV (9#9%)D100 @V5"), m, CompileCtx());
    }
    int used = 17;
    // Rows 1, 4, 6 and 7 hold text and must land in elements 0 to 3; the row of blanks counts as
    // empty. The stale count of 17 must become 4.
    const QStringList text = {"", "MOV 5 @V1", "", "   ", "IF @B3 == ON", "", "ENDIF", "END"};
    TMarcoTextObj obj;
    // The object keeps a pointer to the list, so the list must outlive the compile; pointing it at
    // another list below reuses the same object.
    obj.Lines = &text;
    obj.Ctx = CompileCtx();
    TCompileResult result;
    EXPECT_EQ(obj.Compile({lines.data(), &used, false}, result), 4);
    EXPECT_EQ(used, 4);

    const std::vector<const char*> want = {"MOV 5 @V1", "IF @B3 == ON", "ENDIF", "END"};
    QByteArray code;
    for (size_t j = 0; j < want.size(); ++j) {
        TMarcoData m = Fresh();
        TMarcoLine::LineToData(QString::fromLatin1(want[j]), m, CompileCtx());
        EXPECT_EQ(lines[j], m) << want[j];
        code += Body(m);
    }
    EXPECT_EQ(lines[0].Port1, "0") << "nothing of the line that stood there before";
    for (size_t j = want.size(); j < lines.size(); ++j)
        EXPECT_EQ(lines[j].OpCode, 0) << j;
    EXPECT_EQ(result.Length, code.size());
    EXPECT_EQ(result.Code.toHex().toStdString(), code.toHex().toStdString());

    // The system macro the same way.
    TPrjData prj;
    EXPECT_EQ(obj.Compile(TMacroTarget::SysMacro(prj), result), 4);
    EXPECT_EQ(prj.SysMacroUsedLines, 4);
    EXPECT_EQ(prj.SysMacro[1], lines[1]);

    // Fifty empty rows must bring the count left by the previous compile back to 0 and empty the
    // result too.
    const QStringList none(50, QString());
    obj.Lines = &none;
    EXPECT_EQ(obj.Compile(TMacroTarget::SysMacro(prj), result), 0);
    EXPECT_EQ(prj.SysMacroUsedLines, 0);
    EXPECT_EQ(result.Length, 0);
}
