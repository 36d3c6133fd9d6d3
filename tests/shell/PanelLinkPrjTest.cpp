// The project side of a transfer: the records a download builds from the open project,
// the driver file it picks, the packed image pages and the project rebuilt from an upload.
#include "KivObj/TPanelImage.h"
#include "appui/ShowMsg.h"
#include "link/TPageTable.h"
#include "link/TRcpInfoRecord.h"
#include "link/TSysInfoRecord.h"
#include "shell/TPrjLinkHost.h"
#include "shell/TStatusPanelBar.h"
#include "support/TPlaceholderMsgs.h"
#include "support/pages/PageFixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QSerialPort>
#include <QTemporaryDir>
#include <optional>

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

quint16 Kind(const QByteArray& b, qsizetype at)
{
    // Kinds are stored high byte first: bytes 00 17 give 23. The casts to uchar keep a byte of
    // 0x80 or more from being sign-extended into the result.
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

// A numeric input record of the current form: the display's record under kind 23.
QByteArray Num23(quint16 l, quint16 t)
{
    // Both forms share one layout and length, so changing the low byte of the big-endian kind is
    // enough; the high byte is zero for 22 and 23 alike.
    QByteArray rec = PageBlocks::Num22(l, t);
    rec[1] = 23;
    return rec;
}

// Fixture for the tests that need an open project. It works on the shared Main() and DevInfo, so a
// test picks its model first and then changes device fields, lays the system block and adds pages.
// WriteImagePages packs those pages behind the block, and UploadOf turns the result into what
// RebuildPrj takes.
class PanelLinkPrj : public PageTest {
protected:
    // Filled in SetUp rather than on construction, because it takes Main().MsgList and the base
    // fixture has to be set up first.
    std::optional<TPlaceholderMsgs> Placeholders;
    void SetUp() override
    {
        PageTest::SetUp();
        Placeholders.emplace(Main().MsgList);
        SetModel(0, 4);
        // The record carries the PC's date and time, so the clock is pinned to let its bytes be
        // compared exactly.
        TVhm::PcClock = [] { return QDateTime(QDate(2024, 5, 8), QTime(7, 8, 9)); };  // a Wednesday
    }
    void TearDown() override
    {
        // The clock is static and outlives the fixture; left pinned, it would give later tests the
        // fixed date.
        TVhm::PcClock = &QDateTime::currentDateTime;
        PageTest::TearDown();
    }
    // The project's panel model and driver with their installed device model.
    void SetModel(int model, int plcType)
    {
        Main().PanelModel = model;
        Main().PlcType = plcType;
        // This replaces the whole device object, so any field a test set on the old one is lost.
        // Change DevInfo after calling SetModel, not before.
        DevInfo = TVhm::MakeDevInfo(plcType, model, false);
        // The buffer is allocated after the device is in place because its room follows the
        // device's memory map. It must be called again when a test alters that map, and a system
        // block laid earlier has to be laid again.
        Main().ImageBufAlloc();
    }
    QByteArray SysInfo(int fw)
    {
        Main().PanelFwVersion = quint16(fw);
        // Filled with FF, so that bytes MakeSysInfo leaves alone can be told from zeros it wrote.
        // MakeSysInfo returns the length used; 0, for firmware without a record, gives an empty
        // array.
        QByteArray buf(TSysInfoRecord::MaxSize, char(0xFF));
        return buf.left(Main().MakeSysInfo(buf));
    }
    // A project block of exactly len bytes: the real one, then a record no reader takes.
    QByteArray SysBlock(int len)
    {
        const QByteArray sys = TSysBlockWriter::SysToImage(Main().Prj);
        // The filler record has 4 bytes of its own ahead of its payload, so the real block plus
        // those 4 must fit in len, or the payload length below would turn negative.
        EXPECT_LE(sys.size() + 4, len);
        return sys + PageBlocks::Raw(1500, len - int(sys.size()) - 4);
    }
    void LaySysBlock(const QByteArray& sys)
    {
        // As many bytes are replaced as are put in, so the buffer keeps its size. SysBlockLen then
        // tells WriteImagePages where the first page begins.
        Main().ImageBuf.replace(0, sys.size(), sys);
        Main().SysBlockLen = int(sys.size());
    }
    // An upload of what the project would send, read back as the engine hands it over.
    TUpload UploadOf(int fw, bool pagesCurrent)
    {
        // Set before the record is built, since the upload's project version depends on it: the
        // tests below get 150 back with true and 109 with false.
        Main().PagesCurrent = pagesCurrent;
        EXPECT_TRUE(Main().WriteImagePages());
        TUpload up;
        up.Ident.ModelIndex = quint8(Main().PanelModel & 0x0F);
        up.Ident.FwVersion = quint16(fw);
        up.Ident.PlcType = quint16(Main().PlcType);
        // Model and firmware go in ahead of Parse, as the length of the record varies with both.
        up.SysInfo.PanelModel = Main().PanelModel;
        up.SysInfo.FwVersion = fw;
        EXPECT_TRUE(up.SysInfo.Parse(SysInfo(fw), 0x800));
        QByteArray table = TPageTable::Build(Main().PgOffsetList);
        // The mask drops the memory option, so 0x18 counts as model 8. Each four-byte entry is
        // turned round on its own: 00 00 00 64 becomes 64 00 00 00, which Parse has to turn back
        // for these models.
        if ((Main().PanelModel & 0x0F) >= 7)  // these panels hand their table back low byte first
            for (qsizetype at = 0; at + 4 <= table.size(); at += 4)
                std::reverse(table.begin() + at, table.begin() + at + 4);
        EXPECT_TRUE(up.PageTable.Parse(table, up.SysInfo.PageTableCount, Main().PanelModel, 0x30000));
        // The buffer is as large as the panel's region; only the first ImageLen bytes hold the
        // system block and the pages.
        up.Image = Main().ImageBuf.left(Main().ImageLen);
        return up;
    }
    // An empty editor, as the upload command leaves it before the transfer.
    void EmptyEditor()
    {
        Main().ClearPrj();
        // Emptied here so that a name found after RebuildPrj must have been given by it.
        Main().PrjName.clear();
    }
};

// Follows one image both ways. Each raw page takes its payload plus 4 bytes, so 36, 46 and 56
// become 40, 50 and 60, and the offsets run 100, 140, 190, 250. The last offset is the end of the
// last page, not the start of another.
TEST_F(PanelLinkPrj, ThreePagesGiveTheirOffsetsTheTableAndComeBackAlike)
{
    const QByteArray sys = SysBlock(100);
    LaySysBlock(sys);
    const QByteArray p0 = PageBlocks::Raw(1501, 36), p1 = PageBlocks::Raw(1502, 46), p2 = PageBlocks::Raw(1503, 56);
    AddPage(p0);
    AddPage(p1);
    AddPage(p2);
    ASSERT_TRUE(Main().WriteImagePages());
    EXPECT_EQ(Main().PgOffsetList, (QStringList{"100", "140", "190", "250"}));
    EXPECT_EQ(Main().ImageLen, 250);
    EXPECT_EQ(Main().ImageBuf.left(250), sys + p0 + p1 + p2);
    // The first byte counts the offsets rather than the pages: three pages give 4, and the single
    // page of the next test gives 2.
    EXPECT_EQ(SysInfo(110).left(2), Hex("0400"));
    // The table opens with a zero entry, then holds each offset as four bytes, high byte first:
    // 100 is 64, 140 is 8c, 190 is be and 250 is fa.
    EXPECT_EQ(TPageTable::Build(Main().PgOffsetList), Hex("00000000" "00000064" "0000008c" "000000be" "000000fa"));

    TUpload up = UploadOf(110, true);
    EmptyEditor();
    ASSERT_TRUE(Main().RebuildPrj(up));
    EXPECT_EQ(Main().PgOffsetList, (QStringList{"100", "140", "190", "250"}));
    ASSERT_EQ(Main().PgDataList.size(), 3u);
    EXPECT_EQ(Main().PgDataList[0]->PgData, p0);
    EXPECT_EQ(Main().PgDataList[1]->PgData, p1);
    EXPECT_EQ(Main().PgDataList[2]->PgData, p2);
    EXPECT_EQ(Main().SysBlockLen, 100);
    EXPECT_FALSE(Main().Modified);
    EXPECT_TRUE(Main().Compiled);
    EXPECT_FALSE(Main().HasFileName);
    EXPECT_FALSE(Main().PrjName.isEmpty());
    EXPECT_EQ(Main().windowTitle(), Main().PrjName + QStringLiteral(" - ") + Main().AppTitle);
    ASSERT_TRUE(DevInfo);
    EXPECT_EQ(Main().VhmStaBar->PanelText(3),
              Main().MsgList.Text(680) + DevInfo->MachineNames.value(DevInfo->MachineIndex));
    EXPECT_FALSE(DevInfo->MachineNames.value(DevInfo->MachineIndex).isEmpty());
}

// Gives each setting a distinct value, so that a field written to the wrong place shows up. The
// expected bytes fix the record's layout for a model that takes the full 108 bytes.
TEST_F(PanelLinkPrj, RecordTakesLinesDriverCodeFlagsAndSettingsFromTheProject)
{
    SetModel(2, 5);  // driver 5 reads the table of M4
    DevInfo->ComLine1 = 0x14;
    DevInfo->ComLine2 = 0x24;
    DevInfo->ComLine3 = 0x34;
    DevInfo->AddrMode = 2;
    Main().PagesCurrent = true;
    Main().MmEnableUD->setChecked(true);
    Main().LangIndex = 3;
    Main().PanelDrvLength = 0x1234;
    Main().PanelDrvStamp = 0x5678;
    Main().Prj.UserPwd[1].Password = {'9', '8', '7', '6', '5', '4'};
    Main().Prj.UserPwd[1].Level = 4;
    Main().Prj.PanelSet.PcTime = 1;
    Main().Prj.PanelSet.Contrast = 6;
    AddPage(QByteArray());
    const QByteArray b = SysInfo(100);
    ASSERT_EQ(b.size(), 108);
    EXPECT_EQ(b.left(18), Hex("0200142400040134ffff0000123400005678"));
    // Users take 7 bytes each from byte 18, six for the password and one for the level, so user 1
    // starts at 18 + 7 = 25.
    EXPECT_EQ(b.mid(25, 7), QByteArray("987654") + char(4));
    EXPECT_EQ(b.mid(88, 2), Hex("0102"));
    EXPECT_EQ(quint8(b[91]), 6);
    EXPECT_EQ(b.mid(93, 7), Hex("18030508070809"));  // 24, Wednesday, 5, 8, 07:08:09
    EXPECT_EQ(quint8(b[107]), 3);

    Main().Prj.PanelSet.PcTime = 0;
    const QByteArray off = SysInfo(100);
    // With PcTime off the seven clock bytes read as erased, and that is how the setting travels:
    // the record has no separate flag checked here.
    EXPECT_EQ(off.mid(93, 7), QByteArray(7, char(0xFF)));
    // Switched on again so that the 0 expected after parsing must come from the erased clock
    // bytes.
    Main().Prj.PanelSet.PcTime = 1;
    ASSERT_TRUE(Main().ParseSysInfo(off));
    EXPECT_EQ(Main().Prj.PanelSet.PcTime, 0);
    // The project had driver 5, but the record holds the code it shares with driver 4, so reading
    // it back gives 4.
    EXPECT_EQ(Main().PlcType, 4);
    EXPECT_EQ(Main().PrjVersion, Main().CurVersion);
}

TEST_F(PanelLinkPrj, RecordSizeFollowsModelAndFirmware)
{
    // 18 bytes is the bare record, 90 adds the users and two more bytes, and 108 adds the panel
    // settings. Model 0 moves from 18 to 90 between firmware 103 and 104, while model 4 at 99 gets
    // no record at all.
    struct { int Model, Fw, Size; } cases[] = {
        {0, 103, 18}, {0, 104, 90}, {0, 108, 90}, {1, 95, 90}, {3, 100, 108}, {4, 99, 0}, {7, 90, 90},
    };
    for (const auto& c : cases) {
        SetModel(c.Model, 4);
        EXPECT_EQ(SysInfo(c.Fw).size(), c.Size) << c.Model << " " << c.Fw;
    }
    // The loop ends on model 7, so model 0 has to be set again. Firmware 104 already has the
    // 90-byte record but leaves its last two bytes erased; by 108 they are filled.
    SetModel(0, 4);
    Main().MmEnableUD->setChecked(true);
    EXPECT_EQ(SysInfo(104).mid(88), Hex("ffff"));
    EXPECT_EQ(SysInfo(108).mid(88), Hex("0100"));
}

TEST_F(PanelLinkPrj, ShortRecordLeavesPasswordsAndSettingsAsClearingLeftThem)
{
    Main().Prj.UserPwd[0].Password = {'1', '1', '1', '1', '1', '1'};
    Main().Prj.UserPwd[0].Level = 2;
    const QByteArray rec = SysInfo(103);
    ASSERT_EQ(rec.size(), 18);
    // The reset stands for a cleared project. The password of ones was set before the record was
    // made, so it would reappear here if parsing read past the 18 bytes.
    Main().Prj.PasswordReset();
    const TUserPwdRec reset = Main().Prj.UserPwd[0];
    ASSERT_TRUE(Main().ParseSysInfo(rec));
    EXPECT_EQ(Main().Prj.UserPwd[0].Password, reset.Password);
    // 18 bytes is the least the parser accepts; one byte fewer is refused.
    EXPECT_FALSE(Main().ParseSysInfo(rec.left(17)));
}

// One driver file name and what it is made from. A variant other than 0 is appended as two hex
// digits, and 0 adds nothing.
struct TDrvNameCase {
    const char* Key;
    int Model, Fw, Variant;
    const char* Name;
};

class DrvFileNames : public ::testing::TestWithParam<TDrvNameCase> {};

TEST_P(DrvFileNames, FollowTheNameRule)
{
    const TDrvNameCase& c = GetParam();
    EXPECT_EQ(TVhm::DrvFileName(QString::fromLatin1(c.Key), c.Model, c.Fw, c.Variant), QString::fromLatin1(c.Name));
}

// The part after the underscore depends on the model. Models 2, 7 and 8 put 4, 2 or 3 before the
// firmware in three digits, so 99 on model 7 gives 2099. Models 0 and 9 put 0 before the firmware
// less 106: 113 gives 07 and 100 gives 0-6. On model 1, 95 becomes 195 while 110 stays 110.
INSTANTIATE_TEST_SUITE_P(Cases, DrvFileNames, ::testing::Values(
    TDrvNameCase{"M4", 2, 105, 0, "M4_4105.bin"},
    TDrvNameCase{"M4", 0, 113, 0x0A, "M4_070A.bin"},
    TDrvNameCase{"M3", 1, 95, 0, "M3_195.bin"},
    TDrvNameCase{"M3", 1, 110, 0, "M3_110.bin"},
    TDrvNameCase{"M96", 9, 100, 0, "M96_0-6.bin"},    // below the base: a negative part
    TDrvNameCase{"M12", 7, 99, 0xFF, "M12_2099FF.bin"},
    TDrvNameCase{"M20", 0x18, 110, 0, "M20_3110.bin"}));  // the memory option does not count

// Adds a temporary program folder with one driver file of known content and time, matching model
// 2, driver M4 and firmware 105. ChooseDrvFile finds it through KIVEDIT_HOME.
class PanelLinkDrv : public PanelLinkPrj {
protected:
    void SetUp() override
    {
        PanelLinkPrj::SetUp();
        SetModel(2, 4);
        ASSERT_TRUE(Home.isValid());
        QDir(Home.path()).mkpath(QStringLiteral("bin"));
        File = Home.path() + QStringLiteral("/bin/m4_4105.BIN");  // names match in any case
        QFile f(File);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, '\x5A'));
        f.close();
        // Opened a second time because setFileTime needs an open file, and the earlier write must
        // be finished or it would move the time again. ReadWrite keeps the 100 bytes, where
        // WriteOnly would cut them off.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(Stamp), QFileDevice::FileModificationTime));
        f.close();
        qputenv("KIVEDIT_HOME", Home.path().toUtf8());
        Main().PanelFwVersion = 105;
        Main().PanelVariant = 0;
    }
    void TearDown() override
    {
        qputenv("KIVEDIT_HOME", OldHome);
        PanelLinkPrj::TearDown();
    }
    QTemporaryDir Home;
    // Read when the fixture is constructed, before SetUp points the variable at the temporary
    // folder, so TearDown can put the former value back.
    QByteArray OldHome = qgetenv("KIVEDIT_HOME");
    QString File;
    static constexpr quint32 Stamp = 1700000000;
};

TEST_F(PanelLinkDrv, SentWhenItsStampDiffersFromThePanels)
{
    Main().PanelDrvStamp = 1;
    const TDrvChoice c = Main().ChooseDrvFile(0x10000);
    EXPECT_EQ(c.Kind, TDrvChoice::TKind::Send);
    EXPECT_EQ(c.Bytes, QByteArray(100, '\x5A'));
    EXPECT_EQ(c.Stamp, Stamp);
    EXPECT_EQ(Main().PanelDrvStamp, Stamp);
    // The call above stored the file's stamp as the panel's. Without setting it back, the next
    // call would find the stamps equal and return no bytes.
    Main().PanelDrvStamp = 1;
    EXPECT_EQ(Main().ChooseDrvFile(64).Bytes.size(), 64);  // never more than the region
}

TEST_F(PanelLinkDrv, NotResentWhenTheStampsMatch)
{
    Main().PanelDrvStamp = Stamp;
    const TDrvChoice c = Main().ChooseDrvFile(0x10000);
    EXPECT_EQ(c.Kind, TDrvChoice::TKind::Current);
    EXPECT_TRUE(c.Bytes.isEmpty());
    EXPECT_EQ(Main().PanelDrvStamp, Stamp);
}

TEST_F(PanelLinkDrv, MissingFileIsNamedAsTheUserKnowsIt)
{
    QFile::remove(File);
    Main().PanelDrvStamp = 7;
    const TDrvChoice c = Main().ChooseDrvFile(0x10000);
    EXPECT_EQ(c.Kind, TDrvChoice::TKind::Missing);
    EXPECT_EQ(c.Name, QStringLiteral("BIN\\M4_4105.bin"));
    // A missing file leaves the stamp alone, so the project does not claim a driver that was not
    // sent.
    EXPECT_EQ(Main().PanelDrvStamp, 7u);
}

TEST_F(PanelLinkPrj, BundledDriversCoverEveryModelsDriversAtTheCurrentFirmware)
{
    for (int model = 0; model <= 9; ++model) {
        std::unique_ptr<TDeviceInfo> dev = TVhm::MakeDevInfo(4, model, false);
        for (const QString& key : dev->MachineKeys) {
            const QString name = TVhm::DrvFileName(key, model, 110, 0);
            EXPECT_TRUE(QFileInfo(AppFolders::DataFile(QStringLiteral("BIN/") + name)).isFile()) << name.toStdString();
        }
    }
}

// One page holds the three numeric forms, and each model must get its own kinds in the image.
// Models 4 and 6 turn 22 into 2 and 23 into 20; models 7 and 8 keep those and turn the old display
// 2 into 22.
TEST_F(PanelLinkPrj, NumericRecordsTakeTheKindsOfTheModel)
{
    const QByteArray page = PageBlocks::Num22(0, 0) + Num23(0, 20) + PageBlocks::Num2(40, 0);
    struct { int Model; quint16 Display, Input; } cases[] = {{4, 2, 20}, {6, 2, 20}, {7, 22, 23}, {8, 22, 23}};
    for (const auto& c : cases) {
        SetModel(c.Model, 4);
        // Laid inside the loop because SetModel has just allocated the image buffer anew.
        LaySysBlock(TSysBlockWriter::SysToImage(Main().Prj));
        Main().PgDataList.clear();
        AddPage(page);
        ASSERT_TRUE(Main().WriteImagePages());
        const qsizetype second = PageBlocks::Num22(0, 0).size();
        // The large models read the current layout: there the unlinked older display loses
        // the product index that ends it.
        const QByteArray laid =
            c.Display == 22 ? page.left(2 * second) + WithLength(PageBlocks::Num2(40, 0).left(31), 31) : page;
        const QByteArray img = Main().ImageBuf.mid(Main().SysBlockLen, laid.size());
        EXPECT_EQ(Kind(img, 0), c.Display) << c.Model;
        EXPECT_EQ(Kind(img, second), c.Input) << c.Model;
        EXPECT_EQ(Kind(img, 2 * second), c.Display) << c.Model;
        QByteArray rest = img;
        // Puts the page's own low kind bytes back into a copy of the image, so that one comparison
        // covers every other byte. The kinds themselves were checked above.
        for (qsizetype at : {qsizetype(0), second, 2 * second})
            rest[at + 1] = page[at + 1];
        EXPECT_EQ(rest, laid) << c.Model;  // only the kinds change, and that layout
        EXPECT_EQ(Block(0), page) << c.Model;  // in the panel's copy
    }
}

TEST_F(PanelLinkPrj, PagesThatDoNotFitTheImageAreNotWrittenPastIt)
{
    LaySysBlock(TSysBlockWriter::SysToImage(Main().Prj));
    Main().ImageBuf.resize(Main().SysBlockLen + 50);
    // Each page takes 44 bytes and the image has 50 left after the system block. The first fits,
    // the second would end at 88 and must make the call fail.
    AddPage(PageBlocks::Raw(1500, 40));
    AddPage(PageBlocks::Raw(1500, 40));
    EXPECT_FALSE(Main().WriteImagePages());
    EXPECT_EQ(Main().ImageBuf.size(), Main().SysBlockLen + 50);
}

// Pages already in the current form can stay as data until needed, so three facts go together: one
// form, version 150 and PagesCurrent set.
TEST_F(PanelLinkPrj, UploadWithPagesCurrentOpensOnlyTheFirstPage)
{
    LaySysBlock(TSysBlockWriter::SysToImage(Main().Prj));
    AddPage(PageBlocks::FullPage(true));
    AddPage(PageBlocks::Clock(2, 2));
    TUpload up = UploadOf(110, true);
    EmptyEditor();
    ASSERT_TRUE(Main().RebuildPrj(up));
    EXPECT_EQ(Main().PgFormList.size(), 1);
    EXPECT_EQ(Main().PrjVersion, 150);
    EXPECT_TRUE(Main().PagesCurrent);
    EXPECT_EQ(Main().VhmStaBar->PanelText(4), Main().MsgList.Text(681) + QStringLiteral("KIV-31S"));
}

TEST_F(PanelLinkPrj, UploadOfOlderPagesOpensAndStoresEveryPage)
{
    LaySysBlock(TSysBlockWriter::SysToImage(Main().Prj));
    AddPage(PageBlocks::Clock(2, 2));
    AddPage(PageBlocks::Lamp(50, 2));
    AddPage(QByteArray());
    TUpload up = UploadOf(110, false);
    EmptyEditor();
    ASSERT_TRUE(Main().RebuildPrj(up));
    // Older pages are brought up to date by opening and storing them, which makes a form for each,
    // the empty page included. That is why PagesCurrent ends up true although the upload came in
    // with it false.
    EXPECT_EQ(Main().PgFormList.size(), 3);
    EXPECT_EQ(Main().PrjVersion, 109);
    EXPECT_TRUE(Main().PagesCurrent);
}

TEST_F(PanelLinkPrj, UploadTakesRecipeAndRecordIntoTheProject)
{
    // Model 7 also takes the upload through the page table with its low byte first.
    SetModel(7, 4);
    Main().Prj.UserPwd[3].Password = {'5', '5', '5', '5', '5', '5'};
    Main().Prj.UserPwd[3].Level = 1;
    LaySysBlock(TSysBlockWriter::SysToImage(Main().Prj));
    AddPage(PageBlocks::Clock(2, 2));
    TUpload up = UploadOf(110, true);
    up.RcpInfo.WordsPerRcp = 3;
    up.RcpInfo.RcpCount = 2;
    // Three words for each of two recipes make six. The last is FFFF to show that an
    // erased-looking word inside a recipe is kept as data.
    up.RcpData = {1, 2, 3, 4, 5, 0xFFFF};
    EmptyEditor();
    ASSERT_TRUE(Main().RebuildPrj(up));
    EXPECT_EQ(Main().PanelModel, 7);
    EXPECT_EQ(Main().Prj.UserPwd[3].Level, 1);
    ASSERT_TRUE(Main().Prj.RcpRec);
    EXPECT_EQ(Main().Prj.RcpRec->WordsPerRcp, 3);
    EXPECT_EQ(Main().Prj.RcpRec->RcpCount, 2);
    EXPECT_EQ(std::vector<quint16>(Main().Prj.RcpData.begin(), Main().Prj.RcpData.begin() + 6),
              (std::vector<quint16>{1, 2, 3, 4, 5, 0xFFFF}));

    // An erased recipe information announces no recipe.
    ASSERT_TRUE(up.RcpInfo.Parse(Hex("ffff0002"), 0x2000));
    EmptyEditor();
    ASSERT_TRUE(Main().RebuildPrj(up));
    ASSERT_TRUE(Main().Prj.RcpRec);
    EXPECT_EQ(Main().Prj.RcpRec->WordsPerRcp, 0);
    EXPECT_EQ(Main().Prj.RcpData[0], 0);
}

TEST_F(PanelLinkPrj, UploadWhoseOffsetsLeaveTheImageChangesNothing)
{
    LaySysBlock(TSysBlockWriter::SysToImage(Main().Prj));
    AddPage(PageBlocks::Clock(2, 2));
    AddPage(PageBlocks::Lamp(50, 2));
    TUpload up = UploadOf(110, true);
    struct { const char* Why; QStringList Offsets; } cases[] = {
        {"past the image", {"10", "20", QString::number(up.Image.size() + 1)}},
        {"going down", {"30", "20", "40"}},
        {"not a number", {"10", "x", "40"}},
    };
    for (const auto& c : cases) {
        // Each case spoils a fresh copy, so one bad table does not carry over into the next. The
        // editor is not emptied first: its two pages must survive, which means the offsets are
        // checked before anything is cleared.
        TUpload bad = up;
        bad.PageTable.PgOffsetList = c.Offsets;
        Messages.clear();
        EXPECT_FALSE(Main().RebuildPrj(bad)) << c.Why;
        EXPECT_EQ(Main().PgDataList.size(), 2u) << c.Why;
        EXPECT_FALSE(Messages.isEmpty()) << c.Why;
    }
}

// ---- Packed image pages -------------------------------------------------------------------

TEST_F(PanelLinkPrj, StartScreenIsPackedAtPanelSize)
{
    // The picture is 12 wide and 8 high at column 3, row 8. A packed byte covers eight rows of one
    // column, so a band of the 128-wide screen takes 128 bytes and row 8 begins at byte 128.
    const QByteArray pic = PageBlocks::Picture(3, 8, 12, 8);
    Main().StartPgData->PgData = pic;
    const qsizetype size = TPanelImage::PackedSize(128, 64);
    EXPECT_EQ(Main().PackedPagesSize(TLinkJob::StartScreen), size);
    const QByteArray packed = Main().PackImagePages(TLinkJob::StartScreen, 0x400);
    ASSERT_EQ(packed.size(), size);
    QByteArray expected(size, '\0');
    // The picture's one band lands in the second band, from column 3.
    expected.replace(128 + 3, 12, pic.right(12));
    EXPECT_EQ(packed, expected);
    // A region smaller than the screen gets the beginning of the same bytes, cut at the limit.
    EXPECT_EQ(Main().PackImagePages(TLinkJob::StartScreen, 100), expected.left(100));
}

TEST_F(PanelLinkPrj, UserMenuPagesFollowOneAnotherAndModelsSevenAndEightPackTheTopHalf)
{
    SetModel(7, 4);
    const int w = DevInfo->Width, rows = DevInfo->Height / 2;
    const qsizetype one = TPanelImage::PackedSize(w, rows);
    // The empty block in the middle must still take a full page of zeros. If it were skipped, the
    // third picture would move up into the second page's place.
    for (const QByteArray& block : {PageBlocks::Picture(0, 0, 8, 8), QByteArray(), PageBlocks::Picture(1, 0, 4, 8)}) {
        auto e = std::make_unique<PgDataStr>();
        e->PgData = block;
        Main().UserMenuPgDataList.push_back(std::move(e));
    }
    EXPECT_EQ(Main().PackedPagesSize(TLinkJob::UserMenu), 3 * one);
    const QByteArray packed = Main().PackImagePages(TLinkJob::UserMenu, 0x10000);
    ASSERT_EQ(packed.size(), 3 * one);
    EXPECT_EQ(packed.left(8), PageBlocks::Picture(0, 0, 8, 8).right(8));
    EXPECT_EQ(packed.mid(one, one), QByteArray(one, '\0'));
    // The third page starts at twice the page size, and its picture at column 1 of the top band
    // adds one more byte.
    EXPECT_EQ(packed.mid(2 * one + 1, 4), PageBlocks::Picture(1, 0, 4, 8).right(4));
}

// ---- The host ---------------------------------------------------------------------------------

TEST_F(PanelLinkPrj, HostLoadsTheIdentifiedPanelsMapAsideFromTheProject)
{
    // A download keeps the project's model; the memory option of the panel counts.
    TPrjLinkHost& host = Main().LinkHost();
    TPanelIdent id;
    id.ModelIndex = 0;
    id.FwVersion = 110;
    QString error;
    ASSERT_TRUE(host.AdoptPanel(TLinkJob::Download, id, error)) << error.toStdString();
    EXPECT_EQ(host.MemMap().ObjDataAddr, DevInfo->ObjDataAddr);

    // An upload loads the panel's model and driver for the transfer only.
    AddPage(PageBlocks::Clock(2, 2));
    id.ModelIndex = 4;
    id.FwVersion = 100;
    id.PlcType = 4;
    ASSERT_TRUE(host.AdoptPanel(TLinkJob::Upload, id, error)) << error.toStdString();
    // The map must be that of a fresh model 4 device, while the checks below find the project
    // still on model 0 with its page. Nothing in the project may change before the upload has been
    // read.
    EXPECT_EQ(host.MemMap().ObjDataAddrEnd, TVhm::MakeDevInfo(4, 4, false)->ObjDataAddrEnd);
    EXPECT_EQ(Main().PanelModel, 0);
    EXPECT_EQ(Main().PgDataList.size(), 1u);
}

}

// ---- The download command's questions -----------------------------------------------------

class PanelLinkAsk : public PanelLinkPrj {
protected:
    void SetUp() override
    {
        PanelLinkPrj::SetUp();
        // The tests judge by which log files exist, so leftovers have to go, and the counter is
        // set to 0 to make the first copy log_0.log.
        QDir(TVhm::LogDir()).removeRecursively();
        LogCounter = 0;
        // Set after the base SetUp so that this hook is the one in force. It records each text in
        // order and answers by text; boxes other than the two questions get Ok.
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            return c.Text == MsgText(81) ? Answer81 : c.Text == MsgText(80) ? Answer80 : QMessageBox::Ok;
        });
        AddPage(PageBlocks::Clock(2, 2));
        // Modified and not compiled is the state in which the command asks message 81 before it
        // goes on.
        Main().Modified = true;
        Main().Compiled = false;
    }
    void TearDown() override
    {
        QDir(TVhm::LogDir()).removeRecursively();
        PanelLinkPrj::TearDown();
    }
    // Message 81 asks about compiling and 80 about the transfer. With Yes and No as defaults, a
    // test runs the compile step but stops before the port is opened.
    QMessageBox::StandardButton Answer81 = QMessageBox::Yes, Answer80 = QMessageBox::No;
};

TEST_F(PanelLinkAsk, NoToTheTransferLeavesTheProjectCompiledAndItsLogCopyWritten)
{
    Main().MmComWrtClick(nullptr);
    EXPECT_EQ(Messages, (QStringList{MsgText(81), MsgText(80)}));
    EXPECT_TRUE(Main().Compiled);
    EXPECT_TRUE(Main().Modified);  // the copy is not the project's own file
    EXPECT_TRUE(QFile::exists(TVhm::LogDir() + QStringLiteral("/log_0.log")));
    EXPECT_FALSE(Main().MMICom->isOpen());

    Messages.clear();
    Main().MmComWrtClick(nullptr);  // compiled: straight to the transfer question
    EXPECT_EQ(Messages, QStringList{MsgText(80)});
    // log_1.log would be the next name, so its absence shows that the second run, with nothing to
    // compile, writes no further copy.
    EXPECT_FALSE(QFile::exists(TVhm::LogDir() + QStringLiteral("/log_1.log")));
}

TEST_F(PanelLinkAsk, NoToCompilingEndsTheCommand)
{
    Answer81 = QMessageBox::No;
    Main().MmComWrtClick(nullptr);
    EXPECT_EQ(Messages, QStringList{MsgText(81)});
    EXPECT_FALSE(Main().Compiled);
    // Not even the folder is made: the log copy belongs to the compile step, which was declined.
    EXPECT_FALSE(QFileInfo::exists(TVhm::LogDir()));
}

TEST_F(PanelLinkAsk, AProjectTooLargeForThePanelIsNotSent)
{
    // Sixteen bytes cannot hold the project. The map is changed before ImageBufAlloc so that the
    // buffer takes the small size, and the command then ends with messages 26 and 27 without
    // reaching the transfer question.
    DevInfo->ObjDataAddrEnd = DevInfo->ObjDataAddr + 16;  // a panel with hardly any memory
    Main().ImageBufAlloc();
    Main().MmComWrtClick(nullptr);
    EXPECT_EQ(Messages, (QStringList{MsgText(81), MsgText(26), MsgText(27)}));
    EXPECT_FALSE(QFile::exists(TVhm::LogDir() + QStringLiteral("/log_0.log")));
}
