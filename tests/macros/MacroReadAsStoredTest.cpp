// Macro lines read from a project and stored again with no edit keep every byte of their
// records: the editor shows a line as the decoder reads it, and a text left as read is the
// stored line, whatever the driver would make of the text anew.
#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"
#include "macros/TMacroTextRefresh.h"
#include "project/TMacLineCodec.h"
#include "support/macros/TFakeMarcoHost.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One stored line: the text its record starts from, then the odd but valid stored form.
struct TStoredLine {
    const char* Name;
    int Plc;
    const char* Base;
    std::function<void(TMarcoData&)> Odd;
    bool Rewritten;  // the text converted anew gives other bytes
};

const TStoredLine Corpus[] = {
    // Driver 3: X, Y octal bits from 0, M bits from 0x800, D words from 0x4000.
    {"a bit counted into a word address", 3, "SETB (0#1%)X20", [](TMarcoData& m) { m.BitCode = 3; }, true},
    {"an M bit at its first word", 3, "CLRB (0#1%)M0", [](TMarcoData& m) { m.BitCode = 3; }, true},
    {"raw, no device names it", 3, "SETB (0#1%)$3000", {}, false},
    {"raw with a bit", 3, "SETB (0#1%)$1234", [](TMarcoData& m) { m.BitCode = 5; }, true},
    {"panel bit", 3, "CLRB @B33", {}, false},
    {"panel word from a raw controller word", 3, "MOV (0#1%)D100 @V76", [](TMarcoData& m) { m.Raw1 = 1; }, false},
    {"port and station at their byte edges", 3, "SETB (7#255%)X23", {}, false},
    {"a word moved between stations", 3, "BMOV (1#2%)D100 (3#4%)D200 16", {}, false},
    {"a panel bit tested", 3, "IF @B3 == ON", {}, false},
    {"a mask test", 3, "IF (@V1 && 15) ==0", {}, false},
    {"a constant with bit 31", 3, "MOV 2147483648 @V3", {}, false},
    {"a signed double word", 3, "MOV (1#2%)D100 @V0 (SIGNED DW)", {}, false},
    // Driver 12: bits of data words after ".".
    {"bit of a word", 12, "SETB (0#1%)D100.3", {}, false},
    {"bit 0 of a word stored as the word", 12, "CLRB (0#1%)D100", {}, false},
};

TMarcoData Fresh()
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    return m;
}

QByteArray Record(const TMarcoData& m)
{
    TByteWriter w;
    TMacLineCodec::WriteRecord(w, m);
    return w.Data();
}

// The element as a project read from its file holds it.
TMarcoData Read(const QByteArray& rec)
{
    TMarcoData m = Fresh();
    TByteReader r(rec.constData(), rec.size());
    EXPECT_GT(TMacLineCodec::ReadRecord(r, m), 0);
    return m;
}

QByteArray Encoded(const QString& text, const TMacroCtx& ctx)
{
    TMarcoData m = Fresh();
    TMarcoLine::LineToData(text, m, ctx);
    return Record(m);
}

std::string Hex(const QByteArray& b)
{
    return b.toHex(' ').toStdString();
}

}

// The editor opened as the main window opens it (the decoded text brought in line with the
// records) and closed with no edit: the close checks and stores, and every stored byte
// stays, in the system macro and in a page's.
TEST(MacroReadAsStored, OpeningAndClosingTheEditorKeepsEveryStoredByte)
{
    for (const TStoredLine& c : Corpus) {
        for (const bool sys : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.Name << (sys ? ", system macro" : ", page macro"));
            TFakeMarcoHost host;
            host.Plc = c.Plc;
            TDlgMarcoLogic::SubFiles.Clear();
            const TMacroCtx ctx = host.MacroCtx();
            ASSERT_TRUE(ctx.Dev);
            TMarcoData odd = Fresh();
            ASSERT_GT(TMarcoLine::LineToData(QLatin1String(c.Base), odd, ctx), 0);
            if (c.Odd)
                c.Odd(odd);
            const QByteArray rec = Record(odd);
            const QByteArray end = Encoded(QStringLiteral("END"), ctx);
            TMarcoData* lines = sys ? host.PrjData.SysMacro.data() : host.PgMacro.data();
            int& used = sys ? host.PrjData.SysMacroUsedLines : host.PgMacroLines;
            lines[0] = Read(rec);
            lines[1] = Read(end);
            used = 2;
            QStringList text = {TMarcoLine::DecodeRecord(rec, ctx), TMarcoLine::DecodeRecord(end, ctx)};
            EXPECT_EQ(Hex(Encoded(text[0], ctx)) != Hex(rec), c.Rewritten) << text[0].toStdString();
            text = TMacroTextRefresh::Lines(text, lines, used, ctx);

            TDlgMarcoLogic logic(host);
            logic.IsSysMacro = sys;
            logic.SetLines(text);
            logic.Show();
            host.Text.Clear();
            ASSERT_TRUE(logic.Close());
            EXPECT_TRUE(host.Boxes.isEmpty()) << host.Boxes.join(u'|').toStdString();
            // The close stored the macro: its text went back to the store.
            EXPECT_EQ((sys ? host.Text.SysText() : host.Text.PageText(host.PageNo)).value(0).simplified(),
                      text[0].simplified().toUpper());
            EXPECT_EQ(used, 2);
            EXPECT_EQ(Hex(Record(lines[0])), Hex(rec)) << text[0].toStdString();
            EXPECT_EQ(Hex(Record(lines[1])), Hex(end));
            EXPECT_EQ(Hex(logic.Results[logic.PageNum].Code.left(rec.size() - 4)),
                      Hex(rec.mid(4)));
        }
    }
}

// The compile keeps a stored line wherever its text went (a line put above it) and the
// stored form of each controller reference whose word the edit left (another instruction of
// the family, the same reference written again), and converts an edited reference anew.
TEST(MacroReadAsStored, AnEditElsewhereKeepsTheUntouchedReferencesBytes)
{
    TFakeMarcoHost host;
    const TMacroCtx ctx = host.MacroCtx();
    TMarcoData bit = Fresh();
    TMarcoLine::LineToData(QStringLiteral("SETB (0#1%)X20"), bit, ctx);
    bit.BitCode = 3;
    const QByteArray bitRec = Record(bit);
    TMarcoData raw = Fresh();
    TMarcoLine::LineToData(QStringLiteral("MOV (0#1%)D100 @V1"), raw, ctx);
    raw.Raw1 = 1;  // shown as $4064
    const QByteArray rawRec = Record(raw);
    const auto stored = [&](std::array<TMarcoData, 50>& lines, int& used) {
        for (TMarcoData& m : lines)
            m = Fresh();
        lines[0] = Read(bitRec);
        lines[1] = Read(rawRec);
        lines[2] = Read(Encoded(QStringLiteral("END"), ctx));
        used = 3;
    };
    const QString bitText = TMarcoLine::DecodeRecord(bitRec, ctx);
    const QString rawText = TMarcoLine::DecodeRecord(rawRec, ctx);
    ASSERT_TRUE(bitText.contains(QLatin1String("(0#1%)X23"))) << bitText.toStdString();
    ASSERT_TRUE(rawText.contains(QLatin1String("(0#1%)$4064"))) << rawText.toStdString();

    struct TCase {
        const char* Name;
        QStringList Text;
        int Line;            // the element looked at
        QByteArray Expect;   // its record
    };
    TMarcoData cleared = bit;
    cleared.OpCode = 0x8F;
    TMarcoData moved = raw;
    TMarcoLine::LineToData(QStringLiteral("MOV (0#1%)$4064 @V2"), moved, ctx);
    ASSERT_EQ(moved.Value1, raw.Value1);
    const TCase cases[] = {
        {"a line put above: the stored line one row down", {"NOP", bitText, rawText, "END"}, 1, bitRec},
        {"SETB made CLRB: the bit kept", {"CLRB  (0#1%)X23", rawText, "END"}, 0, Record(cleared)},
        {"written again in other case and spacing", {bitText, "setb   (0#1%)x23", "END"}, 1, bitRec},
        {"the other operand of a move edited", {bitText, "MOV  (0#1%)$4064 @V2", "END"}, 1, Record(moved)},
        {"the reference edited: converted anew", {"SETB (0#1%)X24", "END"}, 0,
         Encoded(QStringLiteral("SETB (0#1%)X24"), ctx)},
        {"another station: converted anew", {"SETB (0#2%)X23", "END"}, 0,
         Encoded(QStringLiteral("SETB (0#2%)X23"), ctx)},
    };
    for (const TCase& c : cases) {
        for (const bool sys : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.Name << (sys ? ", system" : ", page"));
            std::array<TMarcoData, 50> lines{};
            int used = 0;
            stored(lines, used);
            TMarcoTextObj obj;
            obj.Lines = &c.Text;
            obj.Ctx = ctx;
            TCompileResult result;
            ASSERT_EQ(obj.Compile({lines.data(), &used, sys}, result), c.Text.size());
            EXPECT_EQ(Hex(Record(lines[size_t(c.Line)])), Hex(c.Expect));
            // The code holds what the elements hold.
            QByteArray code;
            for (int j = 0; j < used; ++j)
                code += Record(lines[size_t(j)]).mid(4);
            EXPECT_EQ(Hex(result.Code), Hex(code));
        }
    }
}
