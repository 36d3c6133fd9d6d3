/*
 * Tests the record reader library from its file name up to whole project blocks. Single entry
 * points are called on records written out in hex, while TSysBlockReader walks blocks that
 * TSysBlockWriter made or that case files supply in damaged form. The Recread fixture loads the
 * library for each test, and E() gives its entry points, which both the direct calls and the walks
 * go through. Readers answer with the length taken, 0 for a record meant for another entry, or -1
 * for a refusal.
 */
#include "devices/TByteWriter.h"
#include "platform/AppFolders.h"
#include "project/TPrjData.h"
#include "project/TSysBlockReader.h"
#include "project/TSysBlockWriter.h"
#include "appui/TRecReader.h"
#include "support/TestEnv.h"
#include "support/project/PrjFixture.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// A block laid against an unreadable page: any read past its end faults.
class TGuardedBlock final {
public:
    // Maps two pages, closes the second and puts the block's last byte right before it: with
    // 4096-byte pages, 100 bytes start at offset 3996. The block must therefore fit in one page. A
    // read before its start is not caught, since that is ordinary zeroed memory of the first page.
    explicit TGuardedBlock(const QByteArray& bytes)
    {
        FPage = size_t(sysconf(_SC_PAGESIZE));
        FMem = static_cast<char*>(mmap(nullptr, 2 * FPage, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        mprotect(FMem + FPage, FPage, PROT_NONE);
        FData = FMem + FPage - bytes.size();
        memcpy(FData, bytes.constData(), size_t(bytes.size()));
        FSize = bytes.size();
    }
    ~TGuardedBlock() { munmap(FMem, 2 * FPage); }
    QByteArrayView View() const { return QByteArrayView(FData, FSize); }
    const unsigned char* Data() const { return reinterpret_cast<const unsigned char*>(FData); }

private:
    size_t FPage = 0;
    char* FMem = nullptr;
    char* FData = nullptr;
    qsizetype FSize = 0;
};

class Recread : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FReader.Load()) << FReader.ErrorText().toStdString(); }
    const TRecEntries& E() const { return FReader.Entries(); }

    TRecReader FReader{TPrjData::CurVersion};
};

// QByteArray::fromHex skips characters that are not hex digits, so the spaces in the literals only
// set the fields apart.
QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }
}

TEST(RecreadLibrary, LoadsByNameFromTheProgramFolderAndResolvesEveryEntryPoint)
{
    EXPECT_EQ(TRecReader::LibPath(150), AppFolders::AppDir() + QStringLiteral("libRecread105.so"));
    // Versions can share a library: 104 and 150 both lead to Recread105, while 103 and 101 have
    // their own.
    EXPECT_EQ(TRecReader::LibName(104), QStringLiteral("Recread105"));
    EXPECT_EQ(TRecReader::LibName(103), QStringLiteral("Recread103"));
    EXPECT_EQ(TRecReader::LibName(101), QStringLiteral("Recread101"));

    TRecReader reader(150);
    ASSERT_TRUE(reader.Load()) << reader.ErrorText().toStdString();
    EXPECT_TRUE(reader.Entries().Complete());

    // Resolves the names again through a separate QLibrary, so the check does not rest on
    // Complete() alone and a failure names the symbol.
    QLibrary lib(TestEnv::AppDir() + QStringLiteral("/libRecread105.so"));
    ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
    for (const char* name : TRecEntries::Names)
        EXPECT_NE(lib.resolve(name), nullptr) << name;
}

TEST_F(Recread, ProjectBlockReadsBackIntoEqualRecordsAndWritesAgainIdentically)
{
    TPrjData prj;
    PrjFixture::Fill(prj);
    const QByteArray block = TSysBlockWriter::SysToImage(prj);
    // Pins the written bytes to the fixture's block first, so a reading failure further down
    // cannot come from a changed writer.
    ASSERT_EQ(block, PrjFixture::Block());

    TPrjData back;
    // Model and key table are set before the walk, because a key record is taken only by a key the
    // project has.
    back.PanelModel = 7;
    back.FunKeyTableReset();
    std::vector<int> textLines;
    const auto res = TSysBlockReader::DataToSysBlk(back, E(), block,
                                                   [&](QByteArrayView, int line) { textLines.push_back(line); });
    EXPECT_TRUE(res.Complete);
    EXPECT_EQ(res.Pos, block.size());
    EXPECT_EQ(back.SysMacroLineCount, 3);
    EXPECT_EQ(textLines, (std::vector<int>{0, 1, 2}));

    // The block was already written above, so this changes only what the records are compared
    // with.
    prj.SysMacro[0].LenText = QStringLiteral("16");    // read back in decimal
    PrjFixture::ExpectSameRecords(prj, back);
    EXPECT_EQ(TSysBlockWriter::SysToImage(back).toHex(' '), block.toHex(' '));
}

TEST_F(Recread, SystemMacroLinesSurviveOpeningAndSavingAgain)
{
    // The editor's own line count starts at 0 after opening; the lines read are stored.
    TPrjData prj;
    for (int i = 0; i < TPrjData::MacroLines; ++i) {
        prj.SysMacro[i].OpCode = 0x80;
        prj.SysMacro[i].LenText = QStringLiteral("4");
    }
    // The table is filled to its last line, so losing even one line would change the block written
    // again.
    prj.SysMacroUsedLines = TPrjData::MacroLines;
    const QByteArray block = TSysBlockWriter::SysToImage(prj);

    TPrjData back;
    ASSERT_TRUE(TSysBlockReader::DataToSysBlk(back, E(), block).Complete);
    EXPECT_EQ(back.SysMacroUsedLines, TPrjData::MacroLines);
    EXPECT_EQ(TSysBlockWriter::SysToImage(back), block);
}

TEST_F(Recread, RecordReadersFillTheirRecords)
{
    TPgJumpRec j{};
    // The length field 0016 is the 22 the reader returns. The byte 21 holds two fields, Kind 0x20
    // in its upper half and ValLen 1 in its lower, and FFFFFFFE is read as a signed -2.
    QByteArray lsb = Hex("03E8 0016 00000060 01 02 01 00 00 01 21 0007 05 FFFFFFFE");
    EXPECT_EQ(E().DataToPgJmp(&j, reinterpret_cast<const uchar*>(lsb.constData()), 0), 22);
    EXPECT_EQ(j.Kind, 0x20);
    EXPECT_EQ(j.ValLen, 1);
    EXPECT_EQ(j.CmpOp, 5);
    EXPECT_EQ(j.CmpVal, -2);
    // Here the same byte is 05, giving Kind 0 and ValLen 5. This kind ends in a single on/off byte
    // instead of an operator and a four-byte value, hence 18 bytes rather than 22.
    QByteArray bit = Hex("03E8 0012 00000050 01 01 00 00 02 00 05 0003 01");
    EXPECT_EQ(E().DataToPgJmp(&j, reinterpret_cast<const uchar*>(bit.constData()), 0), 18);
    EXPECT_EQ(j.Kind, 0);
    EXPECT_EQ(j.ValLen, 5);
    EXPECT_EQ(j.OnOff, 1);

    // A key record goes only to the key whose index it carries.
    TFunKeyRec key{};
    const QByteArray k3 = Hex("03E9 0027 00000100 01 01 00 00 00 FFFFFFFF 01 01 00 00 00 FFFFFFFF 01 01 00 00 00"
                              "   00 01 03 00 000000 0C");
    const auto* k3p = reinterpret_cast<const uchar*>(k3.constData());
    // The key still has index 0 and the record is for 3, so the result is 0, not -1, and the key
    // stays as it was.
    EXPECT_EQ(E().DataToPgFunKey(&key, k3p, 0, 0), 0);
    EXPECT_EQ(key, TFunKeyRec{});
    key.KeyIndex = 3;
    EXPECT_EQ(E().DataToPgFunKey(&key, k3p, 0, 0), 39);
    EXPECT_EQ(key.BtnType, 12);
    EXPECT_EQ(key.WrAddr, -1);                           // page-less keys drop their devices
    EXPECT_EQ(key.Password, (std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(key.MultiKind, 0x10);

    TSysRespRec resp{};
    const QByteArray lamp = Hex("03EA 0015 00030005 11 01 00 00 00 00 01 11 03 000001F4");
    // The second argument is the response entry being filled. This record belongs to entry 1, so
    // entry 0 gets 0 back and no data.
    EXPECT_EQ(E().DataToPgSys(&resp, 0, reinterpret_cast<const uchar*>(lamp.constData()), 0), 0);
    EXPECT_EQ(resp, TSysRespRec{});
    EXPECT_EQ(E().DataToPgSys(&resp, 1, reinterpret_cast<const uchar*>(lamp.constData()), 0), 21);
    EXPECT_EQ(resp.CmpVal, 500);

    TBlkRWRec blk{};
    const QByteArray rd = Hex("03F5 0012 00002000 11 01 00 00 00 00030100 09");
    EXPECT_EQ(E().DataToBlkRW(&blk, reinterpret_cast<const uchar*>(rd.constData()), 0), 18);
    EXPECT_EQ(blk.NameFlag, 1);
    EXPECT_EQ(blk.MemFlag, 1);

    TPowerOnRec on{};
    const QByteArray pw = Hex("03F1 0011 00000020 01 01 00 00 00 00 00 03 07");
    EXPECT_EQ(E().DataToMacPowerOn(&on, reinterpret_cast<const uchar*>(pw.constData()), 0), 17);
    EXPECT_EQ(on.OnOff, 1);
    EXPECT_EQ(on.Interval, 3);

    // Starting from 9 shows that both bytes are written, including the one that becomes 0.
    unsigned char hide[2] = {9, 9};
    const QByteArray h = Hex("03EB 0006 02 00");
    EXPECT_EQ(E().DataToPgHide(hide, reinterpret_cast<const uchar*>(h.constData()), 0), 6);
    EXPECT_EQ(hide[0], 1);
    EXPECT_EQ(hide[1], 0);

    TMarcoData lines[TPrjData::MacroLines];
    // A bare macro line: the four-byte head, then 04 80 0D 0A, eight bytes in all.
    const QByteArray nop = Hex("03F2 0008 04 80 0D 0A");
    EXPECT_EQ(E().DataToMacData(lines, reinterpret_cast<const uchar*>(nop.constData()), 0, 0), 8);
    EXPECT_EQ(lines[0], TMarcoData{});                    // only measured
}

TEST_F(Recread, RecordsTooShortForTheirFieldsAreRefusedUntouched)
{
    // Each record with one byte less than its fields need, the length field saying so.
    TPlcValSetRec dev{};
    // Each Hex temporary lives until the end of the full expression, so the pointer taken from it
    // is valid during the call. Keeping the pointer in a variable for a later statement would
    // leave it dangling.
    EXPECT_EQ(E().DataToPLCValSet(&dev, reinterpret_cast<const uchar*>(Hex("03EC 000C 00000700 00 09 02 5A").constData()), 0), -1);
    EXPECT_EQ(dev, TPlcValSetRec{});
    TPgJumpRec j{};
    // States 0015, which is 21, where the same kind of record needed 22 in the test before; only
    // the last byte of the compare value is gone.
    EXPECT_EQ(E().DataToPgJmp(&j, reinterpret_cast<const uchar*>(Hex("03E8 0015 00000060 01 02 01 00 00 01 21 0007 05 FFFFFF").constData()), 0), -1);
    EXPECT_EQ(j, TPgJumpRec{});
    TFunKeyRec key{};
    EXPECT_EQ(E().DataToPgFunKey(&key, reinterpret_cast<const uchar*>(
        Hex("03E9 0032 00000100 01 01 00 00 00 00000200 11 02 01 00 03 FFFFFFFF 01 01 00 00 00"
            "   11 01 00 02 000000 07 01 01 05 02 FFFFFF9C 000075").constData()), 0, 0), -1);
    EXPECT_EQ(key, TFunKeyRec{});
    TParaDataRec para{};
    EXPECT_EQ(E().DataToParaDataSet(&para, reinterpret_cast<const uchar*>(Hex("03F4 0010 00030010 11 01 00 00 00 000000").constData()), 0), -1);
    // A record that is nothing but its head must be refused on its length, before the null target
    // is touched.
    EXPECT_EQ(E().DataToParaDataSet(nullptr, reinterpret_cast<const uchar*>(Hex("03F4 0004").constData()), 0), -1);
}

namespace {
// One damaged block, with whether the walk should report it complete and the offset at which it
// must stop.
struct TWalkCase {
    QString Name;
    bool Complete;
    qsizetype End;
    QByteArray Block;
};

std::vector<TWalkCase> WalkCases()
{
    std::vector<TWalkCase> cases;
    QStringList files{TestEnv::DataDir() + QStringLiteral("/recread/SysBlockWalk.txt")};
    // Corpus files are found by pattern, so several can add cases to the bundled table.
    if (!TestEnv::CorpusDir().isEmpty())
        for (const QString& f : QDir(TestEnv::CorpusDir()).entryList({QStringLiteral("SysBlockWalk*.txt")}))
            files << TestEnv::CorpusDir() + QLatin1Char('/') + f;
    for (const QString& path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cols = line.split(QLatin1Char('|'));
            // A line must have exactly four columns, name|complete|end|hex. Others are dropped
            // silently, so a name cannot contain the bar.
            if (cols.size() != 4)
                continue;
            cases.push_back({cols[0].trimmed(), cols[1].trimmed() == QLatin1String("1"),
                             cols[2].trimmed().toLongLong(),
                             QByteArray::fromHex(cols[3].toLatin1())});
        }
    }
    return cases;
}
}

TEST_F(Recread, DamagedBlocksEndTheWalkInsideTheBlock)
{
    const auto cases = WalkCases();
    // Unreadable files and malformed lines are skipped without an error, so this count is what
    // notices a lost table.
    ASSERT_GE(cases.size(), 15u);
    for (const TWalkCase& c : cases) {
        SCOPED_TRACE(c.Name.toStdString());
        // The guard page turns a read past the end into a crash, which a comparison of results
        // alone could miss.
        TGuardedBlock block(c.Block);
        TPrjData prj;
        const auto res = TSysBlockReader::DataToSysBlk(prj, E(), block.View());
        EXPECT_EQ(res.Complete, c.Complete);
        EXPECT_EQ(res.Pos, c.End);
    }
}

TEST_F(Recread, RecordsBeyondWhatTheProjectHoldsArePassed)
{
    TByteWriter w;
    TPgJumpRec j{};
    j.Addr = 0x50;
    // The targets run from 0 to 24, so the last of the 20 jumps kept must be 19: the first ones
    // stay and the surplus is dropped.
    for (int i = 0; i < 25; ++i) {
        j.TargetPg = i;
        TSysBlockWriter::WritePgJmp(w, j);
    }
    TMarcoData line;
    TPrjData::MarcoDataReset(line);
    for (int i = 0; i < 55; ++i) {
        w.U16BE(1010);
        w.U16BE(8);
        w.U8(4);
        w.U8(0x80 + i % 4);
        w.U8(0x0D);
        w.U8(0x0A);
    }
    // Key index 30 on a 14-key panel, then an index no key takes, then key 2.
    TFunKeyRec k{};
    k.BtnType = 0;
    TSysBlockWriter::WriteFunKey(w, k, 30, 0);
    TSysBlockWriter::WriteFunKey(w, k, 2, 0);
    // A response entry 5, then the lamp.
    TSysRespRec r{};
    r.Addr = 9;
    TSysBlockWriter::WriteSysResp(w, r, 5);
    TSysBlockWriter::WriteSysResp(w, r, 1);
    TPlcValSetRec clock{};
    clock.Addr = 0x700;
    // Written last, after the surplus records, so the clock address arrives only if the walk steps
    // over each of those by its proper length and goes on.
    TSysBlockWriter::WritePlcValSet(w, 1004, clock);

    TPrjData prj;
    const auto res = TSysBlockReader::DataToSysBlk(prj, E(), w.Data());
    EXPECT_TRUE(res.Complete);
    EXPECT_EQ(res.Pos, w.Data().size());
    ASSERT_EQ(prj.SysPgJump.size(), 20u);
    EXPECT_EQ(prj.SysPgJump.back()->TargetPg, 19);
    EXPECT_EQ(prj.SysMacroLineCount, 50);
    EXPECT_EQ(prj.SysMacro[49].OpCode, 0x80 + 49 % 4);
    // Counting the marks as well as testing index 2 shows that the key out of range marked no
    // other key.
    EXPECT_EQ(std::count(prj.SysFunKeyUsed.begin(), prj.SysFunKeyUsed.end(), 1), 1);
    EXPECT_EQ(prj.SysFunKeyUsed[2], 1);
    // Both response records carry address 9, so -1 here shows that the one for entry 5 did not
    // land in entry 0.
    EXPECT_EQ(prj.SysResp[0].Addr, -1);
    EXPECT_EQ(prj.SysResp[1].Addr, 9);
    EXPECT_EQ(prj.ClockValSet.Addr, 0x700);
}
