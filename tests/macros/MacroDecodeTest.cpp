// Line records that cannot be read back into an instruction, and the text a decode hands
// to the macro text store.
#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "macros/TMacroDevModel.h"
#include "macros/TMacroTextDecoder.h"
#include "macros/TMacroTextStore.h"
#include "project/TMacLineCodec.h"
#include "project/TPrjData.h"
#include "project/TSysBlockReader.h"
#include "appui/TRecReader.h"

#include <gtest/gtest.h>

namespace {
// Feeds stored line records back through the decoder, both singly and as a system block. Rec makes
// valid records by encoding text, and the tests then damage their length byte or cut them short. A
// record that cannot be read must give a placeholder line and a problem text, so that the lines
// around it keep their places in the text store.
TMacroCtx DecodeCtx()
{
    static std::unique_ptr<TDeviceInfo> dev = TMacroDevModel::Make(3, 0);
    return {dev.get(), 3};
}

QByteArray Rec(const char* text)
{
    TMarcoData m;
    TPrjData::MarcoDataReset(m);
    TMarcoLine::LineToData(QString::fromLatin1(text), m, DecodeCtx());
    TByteWriter w;
    TMacLineCodec::WriteRecord(w, m);
    return w.Data();
}
}

TEST(MacroDecode, UnreadableRecordsGivePlaceholderLines)
{
    struct TCase {
        const char* Name;
        QByteArray Rec;
        const char* Text;        // exact text, or empty for a placeholder
    };
    QByteArray longer = Rec("MOV 5 @V3");
    // Byte 3 holds the length of the whole record, its four header bytes included; a record
    // without a body therefore says 4.
    longer[3] = char(longer.size() + 6);        // claims more than there is: read what is there
    QByteArray shorter = Rec("MOV 5 @V3");
    shorter[3] = 10;                            // claims less than its fields need
    // The constant 2147483648 is 2 to the power 31, which a signed 32-bit value would show as
    // negative; it must come back as it was typed.
    const std::vector<TCase> cases = {
        {"unknown opcode", QByteArray::fromHex("03F20008048A0D0A"), ""},
        {"no body", QByteArray::fromHex("03F20004"), ""},
        {"header cut", QByteArray::fromHex("03F2"), ""},
        {"fields past the stored length", shorter, ""},
        {"stored length past the record", longer, "MOV  5 @V3 "},
        {"constant with bit 31", Rec("MOV 2147483648 @V3"), "MOV  2147483648 @V3 "},
        {"raw address in a bit line", Rec("SETB (0#1%)$1F"), "SETB  (0#1%)$1F "},
    };
    for (const TCase& c : cases) {
        QString problem;
        const QString text = TMarcoLine::DecodeRecord(c.Rec, DecodeCtx(), &problem);
        if (*c.Text) {
            EXPECT_EQ(text.toStdString(), c.Text) << c.Name;
            EXPECT_TRUE(problem.isEmpty()) << c.Name;
        } else {
            EXPECT_TRUE(text.startsWith(QLatin1String("?? "))) << c.Name << ": " << text.toStdString();
            EXPECT_FALSE(problem.isEmpty()) << c.Name;
        }
    }
    EXPECT_EQ(TMarcoLine::PlaceholderLine(0x8A), "?? unreadable line record (opcode 0x8A)");
}

TEST(MacroDecode, TheSystemBlocksLinesBecomeTheSystemText)
{
    TRecReader reader(TPrjData::CurVersion);
    ASSERT_TRUE(reader.Load());
    QByteArray cut = Rec("ADD 5 @V1 @V2");
    // The stored length and the real size are both set to 9, so the block reader still finds the
    // start of the END record behind the damaged one.
    cut[3] = 9;
    cut.truncate(9);
    const QByteArray block = Rec("MOV 5 @V3") + cut + Rec("END");

    TMemMacroTextStore store;
    store.SetSysText({QStringLiteral("old")});
    TMacroTextDecoder text(store, DecodeCtx());
    text.BeginSys();
    TPrjData prj;
    const auto r = TSysBlockReader::DataToSysBlk(prj, reader.Entries(), block,
                                                 [&](QByteArrayView rec, int) { text.SysLine(rec); });
    EXPECT_TRUE(r.Complete);
    // Two of the three records count as project lines, while the text below keeps three rows, with
    // the placeholder in the middle.
    EXPECT_EQ(prj.SysMacroLineCount, 2);
    const QStringList sys = store.SysText();
    ASSERT_EQ(sys.size(), 3);
    EXPECT_EQ(sys[0], "MOV  5 @V3 ");
    EXPECT_TRUE(sys[1].startsWith(QLatin1String("?? ")));
    EXPECT_EQ(sys[2], "END");
    EXPECT_EQ(store.Problems.size(), 1);
    EXPECT_TRUE(store.Problems[0].startsWith(QLatin1String("System macro, line 1: "))) << store.Problems[0].toStdString();

    // A restart in the middle starts a fresh text; the next block replaces it whole.
    text.Restart();
    // No BeginSys comes before this line: after a restart the first line itself must drop the
    // three old rows.
    text.SysLine(Rec("NOP"));
    EXPECT_EQ(store.SysText(), QStringList{QStringLiteral("NOP")});
    text.BeginPage(4);
    text.PageLine(Rec("END"));
    EXPECT_EQ(store.PageText(4), QStringList{QStringLiteral("END")});
    // Writing page 4 must leave the system text alone, since the two are kept apart.
    EXPECT_EQ(store.SysText(), QStringList{QStringLiteral("NOP")});
}
