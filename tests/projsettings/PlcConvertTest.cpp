// The PLC type change's conversion: the case table of single references, a page block of
// every record code converted there and back, and the refusals that change nothing.
#include "PlcMapFixture.h"
#include "support/TestEnv.h"
#include "project/TMacLineCodec.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
QStringList CaseLines(const char* name)
{
    QStringList lines;
    QFile f(TestEnv::DataDir() + QStringLiteral("/projsettings/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

// A map dialog from source to target with the default map.
std::unique_ptr<TFrmPLCAddrMapLogic> MapTo(TPlcMapFake& f, int src, int dst)
{
    auto d = f.Open(src);
    if (dst != src) {
        EXPECT_TRUE(TPlcMapFake::Choose(*d, f.Dev, dst)) << dst;
    }
    EXPECT_EQ(d->DstPlcType, dst);
    return d;
}

QByteArray MacroRec(quint8 op, quint8 kind1, qint32 v1, quint8 kind2, qint32 v2, quint8 bitCode = 0)
{
    TMarcoData m;
    m.OpCode = op;
    m.Kind1 = kind1;
    m.Value1 = v1;
    m.Kind2 = kind2;
    m.Value2 = v2;
    m.BitCode = bitCode;
    m.Port1 = m.Station1 = m.Port2 = m.Station2 = QStringLiteral("0");
    m.LenText = TMacLineCodec::LenTextOf(TMacLineCodec::BodyLength(m));
    QByteArray out;
    TByteWriter w(out);
    TMacLineCodec::WriteRecord(w, m);
    return out;
}

// Driver 3's devices used below: X 0.., Y 256.., M 2048.., T 8192.., D 16384.. .
qint32 X(int n) { return n; }
qint32 Y(int n) { return 256 + n; }
qint32 M(int n) { return 2048 + n; }
qint32 T(int n) { return 8192 + n; }
qint32 D(int n) { return 16384 + n; }

// A page block with a record of every code that holds references, on driver 3's bit
// devices X, Y, M and word devices T, D; a record of another code, and a short one.
QByteArray EveryCodeBlock()
{
    QByteArray b;
    b += MacroRec(0x90, 0xF0, D(10), 0xF0, D(11));            // MOV D10 D11
    b += MacroRec(0x8E, 0xF1, M(7), 0, 0, 0);                 // SETB M7
    b += MacroRec(0x90, 0xF0, D(12), 0xC0, 1234);             // MOV D12 constant
    b += TRecBuild(1006, 13).Ref(4, D(30));
    b += TRecBuild(1003, 8).Byte(4, 1);
    b += TRecBuild(1002, 20).Ref(4, M(3)).Byte(14, 0).Byte(15, 0x00);
    b += TRecBuild(1002, 20).Ref(4, D(7)).Byte(14, 1).Byte(15, 0x10);
    b += TRecBuild(1001, 48).Ref(4, X(3)).Ref(13, -1).Ref(22, Y(4)).Byte(38, 0);       // bit key, notify
    b += TRecBuild(1001, 48).Ref(4, D(4)).Ref(13, D(5)).Ref(22, Y(5)).Byte(38, 8).Byte(40, 0);  // value key
    b += TRecBuild(1001, 48).Ref(4, T(4)).Ref(13, -1).Ref(22, -1).Byte(38, 6).Byte(39, 0x11);      // multi-state by value
    b += TRecBuild(1000, 22).Ref(4, M(4)).Byte(14, 0x00);
    b += TRecBuild(1000, 22).Ref(4, D(9)).Byte(14, 0x11);
    for (int code : {2, 4, 8, 9, 14, 15, 16, 22})
        b += TRecBuild(code, 40).Ref(14, D(100 + code)).Byte(24, code == 22 ? 1 : 0);
    b += TRecBuild(3, 30).Ref(14, X(5));
    b += TRecBuild(6, 30).Ref(14, Y(6)).Byte(24, 0x00);
    b += TRecBuild(12, 30).Ref(14, T(6)).Byte(24, 0x10);
    b += TRecBuild(18, 30).Ref(14, M(18)).Byte(24, 0x00);
    b += TRecBuild(13, 80).Ref(14, M(20)).Ref(23, -1).Ref(32, X(1)).Byte(62, 0);        // bit button, notify
    b += TRecBuild(13, 80).Ref(14, D(5)).Ref(23, D(6)).Ref(32, Y(2)).Byte(62, 7).Byte(64, 1);
    b += TRecBuild(13, 80).Ref(14, X(9)).Byte(62, 12);                       // left alone
    b += TRecBuild(20, 60).Ref(14, D(1)).Ref(23, D(2)).Ref(32, M(3)).Byte(52, 0);
    b += TRecBuild(23, 60).Ref(14, D(40)).Ref(23, -1).Ref(32, Y(3)).Byte(52, 1);
    b += TRecBuild(22, 40).Ref(14, 0x30005, 0x10);                           // panel word
    b += TRecBuild(2, 12);                                                    // too short to hold a reference
    return b;
}

// Record by record, so a failure names the record.
void ExpectSameRecords(const QByteArray& got, const QByteArray& want)
{
    ASSERT_EQ(got.size(), want.size());
    PlcBlockRecs::WalkBlock(want, [&](int at, int code, int len) {
        EXPECT_EQ(got.mid(at, len).toHex(' ').toStdString(), want.mid(at, len).toHex(' ').toStdString())
            << "record " << code << " at " << at;
    });
}

// Driver 3 to 12 and back: X->M, Y->X, M->D (word.bit), T->CV, D->DM, and the inverse.
void MapThere(TFrmPLCAddrMapLogic& d)
{
    // bit rows X Y M S, word rows T C D
    d.SetChoice(0, 1);
    d.SetChoice(1, 0);
    d.SetChoice(2, 2);
    d.SetChoice(4, 5);
    d.SetChoice(6, 3);
}
void MapBack(TFrmPLCAddrMapLogic& d)
{
    // bit rows X M D, word rows X M D DM L CV
    d.SetChoice(0, 1);
    d.SetChoice(1, 0);
    d.SetChoice(2, 2);
    d.SetChoice(3 + 3, 2);
    d.SetChoice(3 + 5, 0);
}
}

TEST(PlcConvert, CaseTable)
{
    const QStringList lines = CaseLines("convert.cases");
    ASSERT_GT(lines.size(), 20);
    for (const QString& line : lines) {
        const QStringList c = line.split(u'|');
        ASSERT_EQ(c.size(), 10) << qPrintable(line);
        const QStringList drv = c[0].trimmed().split(u'>');
        auto n = [&](int i) { return c[i].trimmed().toLongLong(); };
        TPlcMapFake f;
        auto d = MapTo(f, drv[0].toInt(), drv[1].toInt());
        qint32 addr = qint32(n(1));
        quint8 bit = quint8(n(4));
        const bool fit = d->ConvertAddr(addr, int(n(2)), int(n(3)), bit, quint8(n(5)), quint8(n(6)));
        EXPECT_EQ(addr, qint32(n(7))) << qPrintable(line);
        EXPECT_EQ(bit, n(8)) << qPrintable(line);
        EXPECT_EQ(fit, n(9) == 1) << qPrintable(line);
    }
}

TEST(PlcConvert, EveryRecordThereAndBackIsByteIdentical)
{
    TPlcMapFake f;
    const QByteArray block = EveryCodeBlock();
    f.AddPage(block);
    f.AddPage(QByteArray());

    // Same table, default map: no byte changes.
    auto same = f.Open(3);
    ASSERT_TRUE(same->BtnOKClick());
    ExpectSameRecords(f.Pages[0]->PgData, block);
    EXPECT_TRUE(same->Notices.isEmpty());
    EXPECT_EQ(f.Committed, QList<int>{3});

    auto there = MapTo(f, 3, 12);
    MapThere(*there);
    ASSERT_TRUE(there->BtnOKClick());
    const QByteArray moved = f.Pages[0]->PgData;
    ASSERT_EQ(moved.size(), block.size());
    EXPECT_NE(moved, block);
    EXPECT_TRUE(there->Notices.isEmpty()) << there->Notices.value(0);
    // D102 of the record of code 2 is DM102 of driver 12 now.
    const int at = block.indexOf(TRecBuild(2, 40).Ref(14, D(102)).Rec.left(18));
    ASSERT_GE(at, 0);
    EXPECT_EQ(PlcBlockRecs::ReadRef(moved.constData() + at + 14).Addr, 24576 + 102);

    auto back = MapTo(f, 12, 3);
    MapBack(*back);
    ASSERT_TRUE(back->BtnOKClick());
    ExpectSameRecords(f.Pages[0]->PgData, block);
    EXPECT_EQ(f.Committed, (QList<int>{3, 12, 3}));
    EXPECT_EQ(f.Modified, 3);
}

TEST(PlcConvert, ProjectRecordsThereAndBack)
{
    TPlcMapFake f;
    TFunKeyRec& key = f.Prj.SysFunKey[2];
    key.BtnType = 8;
    key.WrAddr = D(4);
    key.WrNameFlag = 1;
    key.RdAddr = D(5);
    key.RdNameFlag = 1;
    key.NtAddr = Y(5);
    key.NtNameFlag = 1;
    f.Prj.SysResp[1].Addr = M(9);
    f.Prj.SysResp[1].NameFlag = 1;
    f.Prj.ClockValSet.Addr = D(50);
    f.Prj.ClockValSet.NameFlag = 1;
    TPgJumpRec* j = f.Prj.PgJmpAdd();
    j->Addr = T(3);
    j->NameFlag = 1;
    j->Kind = 0x10;
    f.Prj.SysMacroUsedLines = 1;
    f.Prj.SysMacro[0].OpCode = 0x90;
    f.Prj.SysMacro[0].Kind1 = 0xF0;
    f.Prj.SysMacro[0].Value1 = D(8);
    f.Prj.SysMacro[0].Kind2 = 0xC0;
    f.Prj.SysMacro[0].Value2 = 77;
    const auto keys = f.Prj.SysFunKey;
    const auto resp = f.Prj.SysResp;
    const TPgJumpRec jump = *j;
    const TPlcValSetRec clock = f.Prj.ClockValSet;

    auto there = MapTo(f, 3, 12);
    MapThere(*there);
    ASSERT_TRUE(there->BtnOKClick());
    // The key's read and notify devices both follow.
    EXPECT_EQ(key.WrAddr, 24576 + 4);
    EXPECT_EQ(key.RdAddr, 24576 + 5);
    EXPECT_EQ(key.NtAddr, 2048 + 0);
    EXPECT_EQ(key.NtBit, 5);
    EXPECT_EQ(f.Prj.SysMacro[0].Value1, 24576 + 8);
    EXPECT_EQ(f.Prj.SysMacro[0].Value2, 77);  // a constant stays

    auto back = MapTo(f, 12, 3);
    MapBack(*back);
    ASSERT_TRUE(back->BtnOKClick());
    EXPECT_EQ(f.Prj.SysFunKey, keys);
    EXPECT_EQ(f.Prj.SysResp, resp);
    EXPECT_EQ(*f.Prj.SysPgJump[0], jump);
    EXPECT_EQ(f.Prj.ClockValSet, clock);
    EXPECT_EQ(f.Prj.SysMacro[0].Value1, D(8));
}

TEST(PlcConvert, ClippedAddressesReportOnce)
{
    TPlcMapFake f;
    f.AddPage(TRecBuild(2, 30).Ref(14, 32768 + 100).Byte(24, 0) + TRecBuild(2, 30).Ref(14, 32768 + 200).Byte(24, 0));
    auto d = MapTo(f, 3, 20);
    ASSERT_TRUE(d->BtnOKClick());
    EXPECT_EQ(d->Notices, QList<int>{120});
    EXPECT_EQ(f.Boxes, QStringList{"#120"});
    EXPECT_EQ(f.Committed, QList<int>{20});
}

TEST(PlcConvert, EmptyProjectOnlyMarksModified)
{
    TPlcMapFake f;
    auto d = MapTo(f, 3, 12);
    ASSERT_TRUE(d->BtnOKClick());
    EXPECT_TRUE(d->Notices.isEmpty());
    EXPECT_EQ(f.Modified, 1);
}

TEST(PlcConvert, ConditionOnAMissingKindLosesItsDevice)
{
    // A word condition keeps its kind byte with its length; an alarm on a bit of a target
    // without bit devices has no device left.
    TPlcMapFake f;
    DevRec words;
    words.Name = QStringLiteral("W");
    words.Kind = 1;
    f.OwnTables[151] = {words};
    f.OwnTables[151][0].AddRange(0, 999, 0, 1, 5000);
    f.Dev.MachineKeys << QStringLiteral("M151");
    f.Dev.MachineNames << QStringLiteral("Words only");
    QByteArray block = TRecBuild(1000, 22).Ref(4, D(9)).Byte(14, 0x11);
    block += TRecBuild(1002, 20).Ref(4, D(7)).Byte(14, 1).Byte(15, 0x00);
    f.AddPage(block);
    auto d = MapTo(f, 3, 151);
    ASSERT_TRUE(d->BtnOKClick());
    EXPECT_EQ(PlcBlockRecs::ReadRef(f.Pages[0]->PgData.constData() + 4).Addr, 5009);
    EXPECT_EQ(f.Pages[0]->PgData[14], char(0x11));
    EXPECT_EQ(PlcBlockRecs::ReadRef(f.Pages[0]->PgData.constData() + 22 + 4).Addr, -1);
    EXPECT_EQ(f.Pages[0]->PgData[22 + 14], char(1));  // the alarm's index stays
}

TEST(PlcConvert, RefusedChangesLeaveEverythingAsItWas)
{
    TPlcMapFake f;
    DevRec bits;  // bits only
    bits.Name = QStringLiteral("B");
    f.OwnTables[150] = {bits};
    f.Prj.PgJmpAdd()->Addr = M(1);                        // a bit condition
    f.Prj.SysPgJump[0]->NameFlag = 1;
    const QByteArray block = EveryCodeBlock();
    f.AddPage(block);
    const QList<QString> keys = f.Dev.MachineKeys;
    const int machine = f.Dev.MachineIndex;
    const quint8 line = f.Dev.ComLine1;
    auto unchanged = [&](const char* what) {
        EXPECT_EQ(f.Pages[0]->PgData, block) << what;
        EXPECT_EQ(f.Prj.SysPgJump.size(), 1u) << what;
        EXPECT_EQ(f.Prj.SysPgJump[0]->Addr, M(1)) << what;
        EXPECT_TRUE(f.Committed.isEmpty()) << what;
        EXPECT_EQ(f.Modified, 0) << what;
        EXPECT_EQ(f.Dev.MachineIndex, machine) << what;
        EXPECT_EQ(f.Dev.ComLine1, line) << what;
    };

    auto d = f.Open(3);
    const int pos = d->CB_PLCType.Index;
    // 97 and 98 are refused without a word.
    ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, 97));
    EXPECT_EQ(d->DstPlcType, 3);
    EXPECT_EQ(d->CB_PLCType.Index, pos);
    ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, 98));
    EXPECT_EQ(d->DstPlcType, 3);
    EXPECT_TRUE(f.Boxes.isEmpty());
    unchanged("97/98");

    // No to losing the bit settings keeps the previous target and its map.
    ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, 12));
    d->SetChoice(0, 2);
    f.Answer = false;
    ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, 6));
    EXPECT_EQ(d->DstPlcType, 12);
    EXPECT_EQ(d->DevMap[0], 2);
    EXPECT_EQ(d->Notices, (QList<int>{298, TFrmPLCAddrMapLogic::MsgKeptType}));
    unchanged("No");

    // Yes changes nothing until OK.
    f.Answer = true;
    ASSERT_TRUE(TPlcMapFake::Choose(*d, f.Dev, 6));
    EXPECT_EQ(d->DstPlcType, 6);
    EXPECT_TRUE(d->RemoveBits);
    unchanged("Yes");
    d.reset();  // the close box
    unchanged("close box");

    // A target without word devices.
    TDeviceInfo& dev = f.Dev;
    dev.MachineKeys << QStringLiteral("M150");
    dev.MachineNames << QStringLiteral("Bits only");
    d = f.Open(3);
    ASSERT_TRUE(TPlcMapFake::Choose(*d, dev, 150));
    EXPECT_EQ(d->DstPlcType, 3);
    EXPECT_EQ(d->Notices.last(), TFrmPLCAddrMapLogic::MsgNoWordDevs);
    unchanged("no words");

    // A damaged block: a record length past the block's end.
    QByteArray damaged = block + TRecBuild(2, 30).Rec.left(20);
    f.Pages[0]->PgData = damaged;
    f.Answer = true;
    ASSERT_TRUE(TPlcMapFake::Choose(*d, dev, 6));
    EXPECT_FALSE(d->BtnOKClick());
    EXPECT_EQ(d->Notices.last(), TFrmPLCAddrMapLogic::MsgDamagedPage);
    EXPECT_EQ(f.Pages[0]->PgData, damaged);
    f.Pages[0]->PgData = block;
    unchanged("damaged");
}

TEST(PlcConvert, OkWithoutAChangeKeepsAFoldedDriver)
{
    TPlcMapFake f;
    f.AddPage(EveryCodeBlock());
    auto d = f.Open(1);  // reads the table of 3
    EXPECT_EQ(d->DstPlcType, 1);
    ASSERT_TRUE(d->BtnOKClick());
    EXPECT_EQ(f.Committed, QList<int>{1});
    EXPECT_EQ(f.Pages[0]->PgData, EveryCodeBlock());
}

TEST(PlcConvert, RandomBlocksNeitherCrashNorChangeSize)
{
    // Records of the codes the walks read, with random lengths and bodies; some cut short.
    TPlcMapFake f;
    auto d = MapTo(f, 3, 12);
    QRandomGenerator rng(28);
    const int codes[] = {2, 3, 6, 13, 20, 23, 1000, 1001, 1002, 1006, 1010, 7};
    for (int n = 0; n < 500; ++n) {
        QByteArray block;
        const int recs = rng.bounded(1, 6);
        for (int r = 0; r < recs; ++r) {
            const int len = rng.bounded(0, 90);
            QByteArray rec(std::max(len, 4), '\0');
            for (char& c : rec)
                c = char(rng.bounded(256));
            const int code = codes[rng.bounded(int(std::size(codes)))];
            rec[0] = char(code >> 8);
            rec[1] = char(code);
            rec[2] = char(len >> 8);
            rec[3] = char(len);
            block += rng.bounded(10) == 0 ? rec.left(rng.bounded(1, int(rec.size()) + 1)) : rec;
        }
        QByteArray converted = block;
        bool damaged = false;
        d->ConvertBlock(converted, damaged);
        EXPECT_EQ(converted.size(), block.size());
        EXPECT_LE(d->RemoveBitRecs(block).size(), block.size());
    }
}
