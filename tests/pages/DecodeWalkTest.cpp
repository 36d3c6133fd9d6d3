/*
 * Builds page blocks byte by byte and checks how they are read back into objects, keys and macro
 * lines. Small helpers make single records, which the tests join and pass to DataToPage on a bare
 * TPrntmp, then compare the object list, the counters and Result(). The later tests store a block
 * with AddPage, open it as a THmPage and look at the messages and flags that activating or
 * compiling leaves behind.
 */
#include "support/pages/PageFixture.h"

#include "pages/TPageMsg.h"

#include "pages/TPageWriter.h"

#include <vector>

namespace {
using namespace PageBlocks;

// A record of zeros behind its head, len bytes long.
QByteArray HeadOnly(qint16 type, int len = 20)
{
    // The head counts for 14 bytes of len, so the default of 20 leaves 6 zeros. A len below 14
    // would make the fill count negative.
    TByteWriter w;
    Head(w, type, 4, 4, 11, 11);
    w.Fill(0, len - 14);
    return End(w);
}

QByteArray Key(int index)
{
    TFunKeyRec key{};
    key.WrAddr = key.RdAddr = key.NtAddr = -1;
    TByteWriter w;
    TSysBlockWriter::WriteFunKey(w, key, index, 0);
    return w.Data();
}

QByteArray Alarm(int index)
{
    TSysRespRec r{};
    r.Addr = 0x50;
    TByteWriter w;
    TSysBlockWriter::WriteSysResp(w, r, index);
    return w.Data();
}

// A macro line record carrying three bytes more than its line.
QByteArray LongMacroLine()
{
    TMarcoData line;
    line.LenText = QStringLiteral("4");
    line.OpCode = 0x81;
    TByteWriter w;
    TMacLineCodec::WriteRecord(w, line);
    QByteArray rec = w.Data() + QByteArray(3, '\x77');
    // The stored length must cover the three extra bytes too, or the walk would land on them. Just
    // the low byte is set here, so the record has to stay below 256 bytes.
    rec[3] = char(rec.size());
    return rec;
}

struct TWalkCase {
    const char* Name;
    QByteArray Block;
    std::vector<TKivObjType> Types;
    bool Complete;
};

// PageTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class DecodeWalk : public PageTest, public ::testing::WithParamInterface<TWalkCase> {};
}

TEST_P(DecodeWalk, PassesEveryRecordByItsStoredLength)
{
    const TWalkCase& c = GetParam();
    TPrntmp host;
    // True is expected even for the damaged blocks; a walk that ended early shows in
    // Result().Complete alone.
    ASSERT_TRUE(host.DataToPage(c.Block, 0, int(c.Block.size())));
    std::vector<TKivObjType> types;
    for (const auto& o : *host.ObjList)
        types.push_back(o->ObjType);
    EXPECT_EQ(types, c.Types) << c.Name;
    EXPECT_EQ(host.Result().Complete, c.Complete) << c.Name;
    EXPECT_LE(host.Result().Pos, c.Block.size()) << c.Name;
}

// A clock gives type 16, so the clock behind an odd record shows whether the walk stepped over it
// correctly. Lengths 0 and 3 cannot even cover the four bytes of type and length, so there the
// last clock is never reached.
INSTANTIATE_TEST_SUITE_P(Records, DecodeWalk, ::testing::Values(
    // The reader answers -1 for a square meter and a parameter write.
    TWalkCase{"square meter", Clock(1, 1) + HeadOnly(10) + Clock(1, 30), {16, 16}, true},
    TWalkCase{"parameter write", Clock(1, 1) + HeadOnly(24) + Clock(1, 30), {16, 16}, true},
    // Records that no key or alarm entry takes.
    TWalkCase{"key 30", Clock(1, 1) + Key(30) + Clock(1, 30), {16, 16}, true},
    TWalkCase{"keys out of order", Key(5) + Key(2) + Clock(1, 30), {16}, true},
    TWalkCase{"alarm 5", Alarm(5) + Clock(1, 30), {16}, true},
    TWalkCase{"long macro line", LongMacroLine() + Clock(1, 30), {16}, true},
    TWalkCase{"ignored page record", Raw(1005, 1) + Raw(1005, 9) + Clock(1, 30), {16}, true},
    TWalkCase{"unknown codes", Raw(21, 22) + Raw(2000, 2) + Raw(1004, 9) + Clock(1, 30), {16}, true},
    TWalkCase{"shape the reader refuses", WithLength(Shape(0, 0, 7, 7).left(20), 20) + Clock(1, 30), {16}, true},
    // Damaged framing ends the walk; what came before stays.
    TWalkCase{"length 0", Clock(1, 1) + Raw(1005, 0).left(2) + QByteArray(2, '\0') + Clock(1, 30), {16}, false},
    TWalkCase{"length 3", Clock(1, 1) + WithLength(Raw(16, 10), 3) + Clock(1, 30), {16}, false},
    TWalkCase{"past the end", Clock(1, 1) + Clock(1, 30).left(20), {16}, false},
    TWalkCase{"torn head", Clock(1, 1) + QByteArray(3, '\x03'), {16}, false}));

TEST_F(PageTest, TheWalkKeepsKeysAndMacroLinesInOrder)
{
    TPrntmp host;
    const QByteArray block = Key(5) + Key(2) + LongMacroLine() + LongMacroLine();
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    EXPECT_EQ(host.PgFunKeyUsed[5], 1);
    EXPECT_EQ(host.PgFunKeyUsed[2], 1);
    EXPECT_EQ(host.PgMacroLines, 2);
    EXPECT_EQ(host.Result().MacroLines, 2);
    // The second line sits behind the first one's three extra bytes, so its code is right only if
    // the walk stepped by the stored length.
    EXPECT_EQ(host.PgMacro[1].OpCode, 0x81);
}

TEST_F(PageTest, ADamagedPageKeepsWhatWasReadAndSaysSo)
{
    const int a = AddPage(Clock(1, 1) + WithLength(Raw(16, 10), 0) + Clock(1, 30));
    THmPage* page = OpenPage(a);
    page->FormActivate(page);
    EXPECT_EQ(page->ObjCount(), 1);
    // Stops the test before Messages[0] is read from an empty list.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], PageMsgText(540, {"0", "27"}));
}

TEST_F(PageTest, TheSmallModelHasNoMeters)
{
    const QByteArray block = Clock(1, 1) + HeadOnly(9, 35) + HeadOnly(14, 30) + Clock(1, 30);
    TPrntmp host;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    EXPECT_EQ(host.ObjCount(), 4);
    // The same block is read again into the same host. Types 9 and 14 drop out, and the count of 2
    // also shows that a new read replaces the old objects instead of adding to them.
    Main().PanelModel = 1;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    EXPECT_EQ(host.ObjCount(), 2);
}

TEST_F(PageTest, ObjectsBeyondThePageAreMovedOntoIt)
{
    // A clock 40 x 10 panel pixels wide stored at (200, 70) on a 128 x 64 panel.
    const QByteArray block = Clock(1, 1) + Clock(200, 70);
    const int a = AddPage(block);
    TPrntmp host;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    EXPECT_EQ(host.ObjCount(), 2);
    // Reading alone moves nothing: the block written back still holds (200, 70).
    EXPECT_EQ(host.PageBlock(host), block);

    // Set beforehand so that the check at the end can see the move clear it.
    Main().Compiled = true;
    THmPage* page = OpenPage(a);
    page->FormActivate(page);
    ASSERT_EQ(page->ObjCount(), 2);
    const TKivObj& moved = *page->ObjList->at(1);
    const QSize client = page->ClientSize();
    // In panel pixels the clock goes to 128 - 40 = 88 across and 64 - 10 = 54 down, flush with the
    // right and bottom edges.
    EXPECT_EQ(moved.Left + moved.Width, client.width());
    EXPECT_EQ(moved.Top + moved.Height, client.height());
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], PageMsgText(541, {"0", "1"}));
    EXPECT_TRUE(Main().Modified);
    EXPECT_FALSE(Main().Compiled);
}

TEST_F(PageTest, AnObjectTooLargeToStoreIsLeftOutWithAMessage)
{
    const int a = AddPage(Clock(1, 1));
    THmPage* page = OpenPage(a);
    page->FormActivate(page);
    auto big = std::make_unique<TGeom>();
    big->DotWidth = big->DotHeight = 2;
    big->SetObjSize(float(page->Zoom));
    // 1040 x 512 panel pixels: a picture of 66560 bytes.
    big->ObjGeomSet(1, {}, 0, 0, 0, 2 * 2 * 1040, 2 * 2 * 512);
    // The page takes ownership and big is null from here on. A row of 1040 pixels at one bit each
    // is 130 bytes, and 512 rows make 66560, more than 65535.
    page->AttachObj(std::move(big));
    page->AttachObj(std::unique_ptr<TKivObj>(page->CreateObj(17).release()));
    EXPECT_GT(page->CompilePage(), 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains(QLatin1String("65535")));
    TPrntmp host;
    ASSERT_TRUE(host.DataToPage(Block(a), 0, int(Block(a).size())));
    ASSERT_EQ(host.ObjCount(), 2);
    EXPECT_EQ(host.ObjList->at(0)->ObjType, 16);
    // The object attached after the large one is still stored, so leaving one out does not end the
    // compile.
    EXPECT_EQ(host.ObjList->at(1)->ObjType, 17);
}
