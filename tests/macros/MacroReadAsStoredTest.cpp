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

// The compile keeps a stored line wherever its text went (a line put above it), converts the
// text of an edited line anew, and a line written twice with one stored form takes it once.
TEST(MacroReadAsStored, AnEditElsewhereKeepsTheUntouchedLinesBytes)
{
    TFakeMarcoHost host;
    const TMacroCtx ctx = host.MacroCtx();
    TMarcoData bit = Fresh();
    TMarcoLine::LineToData(QStringLiteral("SETB (0#1%)X20"), bit, ctx);
    bit.BitCode = 3;
    const QByteArray bitRec = Record(bit);
    const QByteArray movRec = Encoded(QStringLiteral("MOV (0#1%)D100 @V1"), ctx);
    std::array<TMarcoData, 50> lines{};
    for (TMarcoData& m : lines)
        m = Fresh();
    lines[0] = Read(bitRec);
    lines[1] = Read(movRec);
    lines[2] = Read(Encoded(QStringLiteral("END"), ctx));
    int used = 3;
    const QString bitText = TMarcoLine::DecodeRecord(bitRec, ctx);
    ASSERT_TRUE(bitText.contains(QLatin1String("X23"))) << bitText.toStdString();

    QStringList text = {QStringLiteral("NOP"), bitText, QStringLiteral("MOV (0#1%)D101 @V1"),
                        QStringLiteral("setb   (0#1%)x23"), QStringLiteral("END")};
    TMarcoTextObj obj;
    obj.Lines = &text;
    obj.Ctx = ctx;
    TCompileResult result;
    ASSERT_EQ(obj.Compile({lines.data(), &used, false}, result), 5);
    EXPECT_EQ(Hex(Record(lines[1])), Hex(bitRec)) << "moved one row down, kept";
    EXPECT_EQ(Hex(Record(lines[2])), Hex(Encoded(QStringLiteral("MOV (0#1%)D101 @V1"), ctx))) << "edited";
    EXPECT_EQ(Hex(Record(lines[3])), Hex(Encoded(QStringLiteral("SETB (0#1%)X23"), ctx)))
        << "the same text again: the stored form is taken once, this one is converted";
    EXPECT_NE(Hex(Record(lines[3])), Hex(bitRec));

    // The bit line edited: converted from its new text.
    text = QStringList{QStringLiteral("SETB (0#1%)X24"), QStringLiteral("END")};
    lines[0] = Read(bitRec);
    used = 2;
    ASSERT_EQ(obj.Compile({lines.data(), &used, true}, result), 2);
    EXPECT_EQ(Hex(Record(lines[0])), Hex(Encoded(QStringLiteral("SETB (0#1%)X24"), ctx)));
}
