/*
 * Checks the byte layouts exchanged with a panel: the system information record, the page offset
 * table and the recipe information record. Build turns fields into bytes that are compared with
 * literal hex, and Parse reads such bytes back under a size limit given by the caller. A system
 * record needs its model and firmware set before either call, since they decide its length; the
 * page table takes the model as an argument, for its byte order. Refusal shows as an empty array
 * from Build, or as false and an Error text from Parse.
 */
#include "link/TPageTable.h"
#include "link/TRcpInfoRecord.h"
#include "link/TSysInfoRecord.h"
#include "project/TPrjData.h"

#include <gtest/gtest.h>

namespace {

// fromHex skips characters that are not hex digits, so a typo in a literal shortens the result
// instead of failing.
QByteArray HexBytes(const char* text) { return QByteArray::fromHex(text); }

// Password, panel and clock fields are set whatever the model; Build decides from model and
// firmware how many are written. Record(0, 103) builds 18 bytes, Record(3, 100) builds 108.
TSysInfoRecord Record(int model, int fw)
{
    TSysInfoRecord r;
    r.PanelModel = model;
    r.FwVersion = fw;
    r.PageTableCount = 4;
    r.LineBytes = {0x11, 0x22, 0x33};
    r.PlcType = 4;
    r.PagesCurrent = true;
    r.DrvLength = 0x01020304;
    r.DrvStamp = 0xA1B2C3D4;
    // Entry i ends in its own digit and has level i % 5, so entry 9 is "123459" at level 4. The
    // digit works only while PwdCount is at most 10.
    for (int i = 0; i < TSysInfoRecord::PwdCount; ++i) {
        r.UserPwd[size_t(i)].Password = {'1', '2', '3', '4', '5', char('0' + i)};
        r.UserPwd[size_t(i)].Level = i % 5;
    }
    r.EnableUD = true;
    r.AddrMode = 2;
    r.PanelSet.ComAddr = 7;
    r.PanelSet.Contrast = 5;
    r.PanelSet.Backlight = 10;
    r.PanelSet.PcTime = 1;
    r.PanelSet.Buzzer = 1;
    r.PanelSet.PwdEnabled = 1;
    r.PanelSet.Password = {1, 2, 3, 4};
    r.PanelSet.StartDisp = 1;
    r.Now = QDateTime(QDate(2024, 5, 8), QTime(7, 8, 9));  // a Wednesday
    r.LangIndex = 3;
    return r;
}

// The sizes add up from parts: 18 common bytes, then ten 7-byte passwords and 2 key bytes make 90,
// then 18 bytes of panel settings, clock and language make 108. Size 0 means the pair has no
// record, and Build then returns an empty array.
TEST(LinkSysInfoRecord, SizeFollowsModelAndFirmware)
{
    struct { int model, fw, size; } cases[] = {
        {0, 103, 18}, {0, 104, 90}, {1, 50, 90}, {2, 100, 108}, {6, 120, 108},
        {3, 99, 0}, {7, 10, 90}, {8, 200, 90}, {0x13, 100, 108},  // high nibble: memory option
    };
    for (const auto& c : cases)
        EXPECT_EQ(TSysInfoRecord::Size(c.model, c.fw), c.size) << c.model << " " << c.fw;
    EXPECT_TRUE(Record(4, 99).Build().isEmpty());
}

TEST(LinkSysInfoRecord, CommonFieldsLayout)
{
    const QByteArray b = Record(1, 101).Build();
    ASSERT_EQ(b.size(), 90);
    // count low byte first, lines, driver code, pages-current, COM3, reserved, length, stamp
    EXPECT_EQ(b.left(18), HexBytes("0400112200040133ffff01020304a1b2c3d4"));
    // Each password takes six characters and a level byte from offset 18 on, so entry 9 starts at
    // 18 + 9 * 7 = 81 and ends just before the key bytes at 88.
    EXPECT_EQ(b.mid(18, 7), QByteArray("123450") + char(0));
    EXPECT_EQ(b.mid(81, 7), QByteArray("123459") + char(4));
    EXPECT_EQ(b.mid(88, 2), HexBytes("ffff"));  // model 1 below firmware 102: no key bytes
}

TEST(LinkSysInfoRecord, ShortPasswordIsPadded)
{
    TSysInfoRecord r = Record(7, 1);
    r.PwdFill = ' ';
    // The four trailing zeros are written as PwdFill; the level byte after them is not padding and
    // stays 0.
    r.UserPwd[0].Password = {'4', '2', 0, 0, 0, 0};
    EXPECT_EQ(r.Build().mid(18, 7), QByteArray("42    ") + char(0));
}

// Model 0 changes in steps: 18 bytes at firmware 103, 90 at 104 with the key bytes still FF, and
// at 108 the key bytes carry EnableUD and AddrMode. The first 18 bytes keep their layout.
TEST(LinkSysInfoRecord, OlderModelZeroFirmware)
{
    const QByteArray b103 = Record(0, 103).Build();
    EXPECT_EQ(b103.size(), 18);
    EXPECT_EQ(b103, Record(0, 108).Build().left(18));

    const QByteArray b104 = Record(0, 104).Build();
    ASSERT_EQ(b104.size(), 90);
    EXPECT_EQ(b104.mid(88), HexBytes("ffff"));

    const QByteArray b108 = Record(0, 108).Build();
    ASSERT_EQ(b108.size(), 90);
    EXPECT_EQ(b108.mid(88), HexBytes("0102"));
}

TEST(LinkSysInfoRecord, PanelSettingsAndClock)
{
    const QByteArray b = Record(3, 100).Build();
    ASSERT_EQ(b.size(), 108);
    // Clock values are plain binary, not BCD: year 24 is 0x18, then weekday 3, month 5, day 8 and
    // 07:08:09. Buzzer, password switch, password, start display and language follow.
    EXPECT_EQ(b.mid(88), HexBytes("0102" "07050a" "18030508070809" "0101" "01020304" "01" "03"));

    TSysInfoRecord off = Record(3, 100);
    off.PanelSet.PcTime = 0;
    // The clock starts at 88 + 2 + 3 = 93. Without PC time its seven bytes are filled with FF, not
    // left out, so later offsets do not move.
    EXPECT_EQ(off.Build().mid(93, 7), QByteArray(7, char(0xFF)));
}

TEST(LinkSysInfoRecord, UploadTakesWhatTheRecordHolds)
{
    TSysInfoRecord sent = Record(3, 100);
    sent.PanelSet.PcTime = 0;
    TSysInfoRecord got;
    // The record carries neither model nor firmware, so both must be set before Parse can know the
    // expected length.
    got.PanelModel = 3;
    got.FwVersion = 100;
    // Starts as the opposite of what was sent: the PanelSet comparison passes only if Parse turns
    // the FF clock into PcTime 0.
    got.PanelSet.PcTime = 1;
    ASSERT_TRUE(got.Parse(sent.Build(), 1024)) << got.Error.toStdString();
    EXPECT_EQ(got.PageTableCount, 4);
    EXPECT_EQ(got.LineBytes, sent.LineBytes);
    EXPECT_EQ(got.PlcType, 4);
    EXPECT_TRUE(got.PagesCurrent);
    EXPECT_EQ(got.UserPwd, sent.UserPwd);
    EXPECT_TRUE(got.EnableUD);
    EXPECT_EQ(got.AddrMode, 2);
    EXPECT_EQ(got.PanelSet, sent.PanelSet);  // PC time off again

    // 18 bytes hold no passwords or settings: the project keeps its own.
    TSysInfoRecord small;
    small.PanelModel = 0;
    small.FwVersion = 103;
    const auto keep = small.UserPwd;
    ASSERT_TRUE(small.Parse(Record(0, 103).Build(), 1024));
    EXPECT_EQ(small.PageTableCount, 4);
    EXPECT_EQ(small.UserPwd, keep);
    EXPECT_FALSE(small.EnableUD);
}

TEST(LinkSysInfoRecord, RefusesShortRecordsAndBadCounts)
{
    const QByteArray good = Record(7, 1).Build();
    // The last argument is the room for the page table. A count of n needs n + 1 entries of 4
    // bytes, so count 4 needs 20: 19 is refused here and 20 accepted below.
    struct { QByteArray rec; int model, fw; qsizetype tableBytes; } cases[] = {
        {good.left(89), 7, 1, 1024},          // cut short
        {QByteArray(), 7, 1, 1024},
        {Record(3, 100).Build().left(90), 3, 100, 1024},
        {Record(3, 100).Build(), 3, 99, 1024},  // no defined size
        {good, 7, 1, 19},                     // 5 entries do not fit 19 bytes
        {HexBytes("0000") + good.mid(2), 7, 1, 1024},  // count 0
        {HexBytes("ffff") + good.mid(2), 7, 1, 1024},
    };
    for (const auto& c : cases) {
        TSysInfoRecord r;
        r.PanelModel = c.model;
        r.FwVersion = c.fw;
        EXPECT_FALSE(r.Parse(c.rec, c.tableBytes)) << c.rec.size() << " " << c.tableBytes;
        EXPECT_EQ(r.PageTableCount, 0);
        EXPECT_FALSE(r.Error.isEmpty());
    }
    TSysInfoRecord fits;
    fits.PanelModel = 7;
    EXPECT_TRUE(fits.Parse(good, 20));
}

TEST(LinkSysInfoRecord, ProjectRoundTrip)
{
    TPrjData src;
    src.PanelModel = 4;
    src.UserPwd[3].Password = {'9', '8', '7', '6', '5', '4'};
    src.UserPwd[3].Level = 3;
    src.PanelSet.Contrast = 9;
    src.PanelSet.PcTime = 0;
    src.PanelSet.Spare = 0x55;  // not in the record
    TSysInfoRecord out;
    out.FwVersion = 101;
    out.PageTableCount = 2;
    out.FromPrj(src);

    TPrjData dst;
    TSysInfoRecord in;
    in.PanelModel = 4;
    in.FwVersion = 101;
    ASSERT_TRUE(in.Parse(out.Build(), 1024));
    in.ToPrj(dst);
    EXPECT_EQ(dst.UserPwd, src.UserPwd);
    EXPECT_EQ(dst.PanelSet.Contrast, 9);
    EXPECT_EQ(dst.PanelSet.PcTime, 0);
    EXPECT_EQ(dst.PanelSet.Spare, 0);

    // A model 7 record carries passwords but no panel settings.
    TPrjData kept;
    kept.PanelSet.Contrast = 2;
    TSysInfoRecord m7;
    // ToPrj goes by PanelModel when it picks what to copy; no Parse has to come first.
    m7.PanelModel = 7;
    m7.UserPwd = src.UserPwd;
    m7.ToPrj(kept);
    EXPECT_EQ(kept.UserPwd, src.UserPwd);
    EXPECT_EQ(kept.PanelSet.Contrast, 2);
}

TEST(LinkPageTable, DownloadIsBigEndian)
{
    const QStringList offsets{"100", "140", "190", "250"};
    // A zero entry precedes the offsets, so four offsets give 20 bytes. An empty list still gives
    // that one entry, which keeps it distinct from the empty array returned for "x".
    EXPECT_EQ(TPageTable::Build(offsets), HexBytes("00000000" "00000064" "0000008c" "000000be" "000000fa"));
    EXPECT_EQ(TPageTable::Build({}), HexBytes("00000000"));
    EXPECT_TRUE(TPageTable::Build({"100", "x"}).isEmpty());
}

TEST(LinkPageTable, UploadByteOrderFollowsModel)
{
    const QByteArray be = HexBytes("00000000" "00000064" "0000008c" "000000be" "000000fa");
    const QByteArray le = HexBytes("00000000" "64000000" "8c000000" "be000000" "fa000000");
    // The low nibble of the model picks the order, so 0x17 reads little-endian like 7. The first
    // entry becomes SysBlockLen, the last ImageLen.
    struct { QByteArray table; int model; } cases[] = {{be, 0}, {be, 6}, {le, 7}, {le, 8}, {le, 0x17}};
    for (const auto& c : cases) {
        TPageTable t;
        ASSERT_TRUE(t.Parse(c.table, 4, c.model, 1000)) << c.model << t.Error.toStdString();
        EXPECT_EQ(t.SysBlockLen, 0);
        EXPECT_EQ(t.PgOffsetList, QStringList({"100", "140", "190", "250"}));
        EXPECT_EQ(t.ImageLen, 250);
    }
    // Read the wrong way round, 100 becomes 0x64000000, or 1677721600, and the image limit of 1000
    // stops it.
    TPageTable swapped;  // the download's order read back from a model 7 panel: far past the image
    EXPECT_FALSE(swapped.Parse(be, 4, 7, 1000));
}

TEST(LinkPageTable, RefusesUntrustedTables)
{
    const QByteArray be = HexBytes("00000000" "00000064" "0000008c" "000000be" "000000fa");
    struct { QByteArray table; int count; qsizetype image; } cases[] = {
        {be.left(19), 4, 1000},                                      // shorter than its count
        {be, 5, 1000},
        {be, 0, 1000},
        {be, -1, 1000},
        {be, 4, 249},                                                // end past the image
        {HexBytes("00000000" "00000064" "0000008c" "00000080" "000000fa"), 4, 1000},  // goes down
        {HexBytes("00000000" "00000064" "ffffffff"), 2, 1000},
    };
    for (const auto& c : cases) {
        TPageTable t;
        // The marker must survive even when only the last entry is bad: offsets are stored after
        // the whole table has passed.
        t.PgOffsetList = {"keep"};
        EXPECT_FALSE(t.Parse(c.table, c.count, 0, c.image)) << c.count << " " << c.image;
        EXPECT_EQ(t.PgOffsetList, QStringList{"keep"});
        EXPECT_FALSE(t.Error.isEmpty());
    }
    TPageTable extra;  // bytes after the announced entries are not read
    ASSERT_TRUE(extra.Parse(be + HexBytes("ffffffff"), 4, 0, 250));
    EXPECT_EQ(extra.ImageLen, 250);
}

TEST(LinkRcpInfoRecord, LayoutAndErasedFields)
{
    EXPECT_EQ(TRcpInfoRecord::Build(20, 100), HexBytes("00140064"));
    // Both fields are big-endian 16-bit values. FFFF reads as 0 and is no error; 4000 words of 2
    // bytes fill the 8000-byte region exactly and still pass.
    struct { QByteArray rec; int words, count; } cases[] = {
        {HexBytes("00140064"), 20, 100}, {HexBytes("ffff0064"), 0, 100}, {HexBytes("0014ffff"), 20, 0},
        {HexBytes("ffffffff"), 0, 0}, {HexBytes("0fa00001"), 4000, 1},
    };
    for (const auto& c : cases) {
        TRcpInfoRecord r;
        ASSERT_TRUE(r.Parse(c.rec, 8000)) << r.Error.toStdString();
        EXPECT_EQ(r.WordsPerRcp, c.words);
        EXPECT_EQ(r.RcpCount, c.count);
    }
}

TEST(LinkRcpInfoRecord, RefusesShortOrOversizedRecipes)
{
    // Size is words * 2 * count. 20 * 2 * 100 = 4000 exceeds a region of 3999, while 4000 * 2 * 2
    // = 16000 fails even with room for 100000, so a second limit applies. FFFE is not the erased
    // mark and counts as 65534.
    struct { QByteArray rec; qsizetype region; } cases[] = {
        {HexBytes("001400"), 8000}, {QByteArray(), 8000},
        {HexBytes("0fa00002"), 100000},  // 16000 bytes: past the recipe buffer
        {HexBytes("00140064"), 3999},    // 4000 bytes: past the region
        {HexBytes("fffe0fff"), 100000},
    };
    for (const auto& c : cases) {
        TRcpInfoRecord r;
        r.WordsPerRcp = 5;
        EXPECT_FALSE(r.Parse(c.rec, c.region)) << c.rec.toHex().constData();
        EXPECT_EQ(r.WordsPerRcp, 5);
        EXPECT_FALSE(r.Error.isEmpty());
    }
}

}  // namespace
