#include "KivObj/TKivBtn.h"
#include "KivObj/TPanelFont.h"
#include "bench/BenchPages.h"
#include "link/ui/TComProgBar.h"
#include "macros/TMacroTextDecoder.h"
#include "pages/TBtnRecWriter.h"
#include "pages/TPageMsg.h"
#include "platform/AppFolders.h"
#include "project/TPrjFile.h"
#include "project/TSysBlockWriter.h"
#include "shell/TFrmMsgShow.h"
#include "support/pages/PageFixture.h"
#include "support/TPlaceholderMsgs.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <functional>
#include <optional>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {
quint16 U16(const QByteArray& b, qsizetype at)
{
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

void PutU16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v >> 8);
    b[at + 1] = char(v & 0xFF);
}

// A record of the given tag and length, zero-filled, with an object rectangle at 4 and 6;
// a short record keeps only the fields that fit in it.
QByteArray Rec(quint16 tag, int len, quint16 left = 0, quint16 top = 0)
{
    QByteArray r(len, '\0');
    const std::pair<qsizetype, quint16> fields[] = {{0, tag}, {2, quint16(len)}, {4, left}, {6, top}};
    for (const auto& [at, v] : fields)
        if (at + 2 <= r.size())
            PutU16(r, at, v);
    return r;
}

// size bytes of whole records of a code no page reader takes, each body filled with fill.
QByteArray Filler(int size, char fill = '\0')
{
    QByteArray b;
    while (size > 0) {
        const int len = std::min(size, 60000);
        QByteArray r = Rec(2000, len < 4 ? 4 : len);
        r.replace(4, r.size() - 4, QByteArray(r.size() - 4, fill));
        b += r;
        size -= int(r.size());
    }
    return b;
}

// A device address field of a record, as stored.
qint32 Addr(const QByteArray& b, qsizetype at)
{
    return qint32((quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16) | (quint32(uchar(b[at + 2])) << 8)
                  | uchar(b[at + 3]));
}

class Compile : public PageTest {
protected:
    std::optional<TPlaceholderMsgs> Placeholders;
    void SetUp() override
    {
        PageTest::SetUp();
        Placeholders.emplace(Main().MsgList);
        Main().PlcType = 3;
        Main().PanelModel = 0;
        Main().AutoSave = false;
        TVhm::ScreenDpi = [](const TVhm*) { return 96; };
        QDir(TVhm::LogDir()).removeRecursively();
        Capacity = Main().ImageCapacity();
    }
    void TearDown() override
    {
        QDir(TVhm::LogDir()).removeRecursively();
        QFile::remove(TVhm::LogDir());
        PageTest::TearDown();
    }
    bool Shown(int n) const { return Messages.contains(TMsgList::Placeholder(n)); }
    int SysLen() { return int(TSysBlockWriter::SysToImage(Main().Prj).size()); }
    QStringList Findings(bool* ok)
    {
        delete FrmMsgShow.data();
        *ok = Main().CheckPrj();
        return FrmMsgShow ? FrmMsgShow->MemoMsg->toPlainText().split(u'\n') : QStringList();
    }
    qint64 Capacity = 0;
};
}

TEST_F(Compile, TheImageIsTheProjectBlockThenEveryPageBackToBack)
{
    const QByteArray p0 = PageBlocks::FullPage(), p1 = PageBlocks::Clock(2, 2) + PageBlocks::Lamp(50, 2);
    AddPage(p0);
    AddPage(QByteArray());
    AddPage(p1);
    Main().Prj.UserPwd[1].Password = {'2', '4', '6', '8', '1', '0'};
    Main().Prj.UserPwd[1].Level = 3;
    Main().Prj.ParaData.Addr = 0x50;
    Main().Prj.ParaData.NameFlag = 1;
    Main().Prj.SysFunKeyUsed[2] = 1;
    ASSERT_EQ(Capacity, 0x30000);
    ASSERT_TRUE(Main().BuildImage());

    const QByteArray sys = TSysBlockWriter::SysToImage(Main().Prj);
    ASSERT_GT(sys.size(), 0);
    QByteArray expected = sys + p0 + p1;
    expected += QByteArray(Capacity - expected.size(), char(0xFF));
    EXPECT_EQ(Main().ImageBuf, expected);
    const int s = int(sys.size()), e0 = s + int(p0.size());
    EXPECT_EQ(Main().PgOffsetList, (QStringList{QString::number(s), QString::number(e0), QString::number(e0),
                                                QString::number(e0 + int(p1.size()))}));
    EXPECT_EQ(Main().SysBlockLen, s);
    EXPECT_EQ(Main().ImageLen, e0 + int(p1.size()));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(Compile, AProjectWithoutPagesIsItsProjectBlock)
{
    ASSERT_TRUE(Main().BuildImage());
    EXPECT_TRUE(Main().PgOffsetList.isEmpty());
    EXPECT_EQ(Main().ImageLen, SysLen());
    EXPECT_EQ(Main().ImageLen, Main().SysBlockLen);
}

TEST_F(Compile, AnImageOfExactlyTheCapacityFitsAndOneByteMoreDoesNot)
{
    const int first = 100;
    AddPage(QByteArray(first, '\x11'));
    AddPage(QByteArray(int(Capacity) - SysLen() - first, '\x22'));
    ASSERT_TRUE(Main().BuildImage());
    EXPECT_EQ(Main().ImageLen, Capacity);
    EXPECT_EQ(Main().ImageBuf.size(), Capacity);
    EXPECT_EQ(Main().ImageBuf.back(), '\x22');
    EXPECT_FALSE(Shown(26));

    Block(1).append('\x22');
    Main().ImageBufAlloc();
    EXPECT_FALSE(Main().BuildImage());
    EXPECT_TRUE(Shown(26));
    // The list ends with the end of the last page that fitted; nothing grows the buffer.
    const QString end = QString::number(SysLen() + first);
    EXPECT_EQ(Main().PgOffsetList, (QStringList{QString::number(SysLen()), end}));
    EXPECT_EQ(Main().ImageBuf.size(), Capacity);
    EXPECT_EQ(Main().ImageBuf.back(), char(0xFF));
    EXPECT_TRUE(Main().ImageSizeOver(0));
}

TEST_F(Compile, CompileReportsTheUsedShareAndSetsCompiled)
{
    AddPage(PageBlocks::Clock(2, 2));
    Main().Compiled = false;
    Main().MmTranslateClick(&Main());
    ASSERT_EQ(Messages.size(), 1);
    // A few hundred bytes of 192 KiB still show as 1 %.
    EXPECT_EQ(Messages[0], TMsgList::Placeholder(63) + "\n\n" + TMsgList::Placeholder(84) + "1%");
    EXPECT_TRUE(Main().Compiled);
    EXPECT_EQ(Main().AuthorDpi, 96);

    Messages.clear();
    Main().Compiled = false;
    Block(0) = QByteArray(int(Capacity) - SysLen() + 1, '\0');
    Main().MmTranslateClick(&Main());
    EXPECT_EQ(Messages, (QStringList{TMsgList::Placeholder(26), TMsgList::Placeholder(27)}));
    EXPECT_FALSE(Main().Compiled);
}

TEST_F(Compile, CompileAllStoresEveryPageAgainAndLaysTheImageOut)
{
    AddPage(PageBlocks::FullPage(true));
    AddPage(PageBlocks::Clock(2, 2) + PageBlocks::Lamp(50, 2));
    AddPage(QByteArray());
    std::vector<QByteArray> expected;
    for (int i = 0; i < 3; ++i) {
        TPrntmp host;
        host.PageNo = i;
        host.DataToPage(Block(i), 0, int(Block(i).size()));
        expected.push_back(host.PageBlock(host));
    }
    Main().CompileAll();
    EXPECT_TRUE(Main().Compiled);
    // Compile All asks for a fresh macro text; the first decoded macro line takes it.
    EXPECT_FALSE(MacroTextRestart);
    EXPECT_EQ(Main().MacroText->PageText(0), QStringList{QStringLiteral("MOV  5 @V3")});
    qsizetype at = SysLen();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Block(i), expected[size_t(i)]) << i;
        EXPECT_EQ(Main().ImageBuf.mid(at, Block(i).size()), Block(i)) << i;
        at += Block(i).size();
    }
}

// Compile All of the largest project whose pages all differ (every text, font and picture):
// each page stores what a host that decodes and paints it alone stores, a second run stores
// the same again, and the image is byte for byte the one this project has compiled to so far
// (its digest, drawn with the fonts of the test machine).
TEST_F(Compile, CompileAllOfVariedPagesStoresWhatEachPageStoresAlone)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    constexpr int Pages = 255;
    for (int i = 0; i < Pages; ++i)
        AddPage(BenchPages::MixedPage(i * DevInfo->ObjNumber));
    std::vector<std::pair<int, QByteArray>> alone;
    for (int i = 0; i < Pages; i += 23) {
        TPrntmp host;
        host.PageNo = i;
        ASSERT_TRUE(host.DataToPage(Block(i), 0, int(Block(i).size())));
        alone.emplace_back(i, host.PageBlock(host));
    }
    Main().ImageBufAlloc();
    ASSERT_TRUE(Main().CompileAll());
    for (const auto& [i, block] : alone)
        EXPECT_EQ(Block(i), block) << i;
    const QByteArray image = Main().ImageBuf;
    ASSERT_TRUE(Main().CompileAll());
    EXPECT_EQ(Main().ImageBuf, image);
    EXPECT_EQ(QCryptographicHash::hash(image, QCryptographicHash::Sha256).toHex().toStdString(),
              "cab078bd87f50e15147d2f3fda89015d33b4d06ef6b58f40adccb032bb548a46");
}

// Pictures a Compile All painted serve the next only while they would be painted the same:
// after the application font changes (text objects take what their font does not set from
// it), the next run stores what a host that decodes and paints the page alone stores now.
TEST_F(Compile, ASecondCompileAllFollowsAnApplicationFontChange)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    AddPage(BenchPages::MixedPage(0, 0, 60));
    const auto alone = [&] {
        TPrntmp host;
        host.PageNo = 0;
        EXPECT_TRUE(host.DataToPage(Block(0), 0, int(Block(0).size())));
        return host.PageBlock(host);
    };
    Main().ImageBufAlloc();
    // Twice: the second run reads what the first stored, which the next run reads too.
    ASSERT_TRUE(Main().CompileAll());
    ASSERT_TRUE(Main().CompileAll());
    const QByteArray before = Block(0);
    EXPECT_EQ(before, alone());
    const QFont oldApp = QGuiApplication::font();
    QFont spaced = oldApp;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    QGuiApplication::setFont(spaced);
    QCoreApplication::sendPostedEvents();  // the main window takes the font, and the pages its font
    const QByteArray now = alone();
    ASSERT_TRUE(Main().CompileAll());
    const QByteArray after = Block(0);
    QGuiApplication::setFont(oldApp);
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(now, before);  // the change shows in the stored pictures
    EXPECT_EQ(after, now);
}

// Compile All runs in the transfer's progress window, which holds the commands while it
// is shown and gives each back its own state.
TEST_F(Compile, CompileAllHoldsTheCommandsInTheProgressWindow)
{
    AddPage(Filler(10));
    Main().MmEle->setEnabled(false);
    Main().Mmfile->setEnabled(true);
    Main().CompileAll();
    EXPECT_FALSE(ComProgBar);
    EXPECT_FALSE(Main().MmEle->isEnabled());
    EXPECT_TRUE(Main().Mmfile->isEnabled());
    EXPECT_TRUE(Main().Compiled);
}

TEST_F(Compile, CompileAllCopiesNothingBeyondTheCapacity)
{
    // Records no page reader takes are kept as they are; the second page reaches past the end.
    AddPage(Filler(1000));
    AddPage(Filler(int(Capacity)));
    AddPage(Filler(12, '\x33'));
    Main().CompileAll();
    EXPECT_EQ(Block(0), Filler(1000));
    EXPECT_EQ(Main().ImageBuf.size(), Capacity);
    EXPECT_EQ(Main().ImageBuf.indexOf("\x33\x33\x33"), -1);

    Messages.clear();
    LogCounter = 0;
    Main().TbCompAllClick(&Main());
    EXPECT_EQ(Messages, (QStringList{TMsgList::Placeholder(26), TMsgList::Placeholder(27)}));
    // No copy that lacks the pages beyond the memory.
    EXPECT_FALSE(QFile::exists(TVhm::LogDir() + "/log_0.log"));
}

TEST_F(Compile, LogCopiesRotateThroughTenNumbersAndRestartInAnEmptyFolder)
{
    AddPage(PageBlocks::Clock(2, 2));
    Main().PrjName = QStringLiteral("Rot");
    LogCounter = 4;
    Main().Modified = true;
    Main().HasFileName = false;
    // An empty folder starts again at 0 whatever the counter says.
    for (int run = 0; run < 11; ++run)
        Main().TbCompAllClick(&Main());
    EXPECT_EQ(LogCounter, 1);
    // Copies in the log folder do not stand for saving the project.
    EXPECT_TRUE(Main().Modified);
    EXPECT_FALSE(Main().HasFileName);
    EXPECT_TRUE(Main().Compiled);
    const QString dir = TVhm::LogDir();
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/log_%1.log").arg(n))) << n;
    // log_0 is the eleventh copy: written after log_9.
    EXPECT_GE(QFileInfo(dir + "/log_0.log").lastModified(), QFileInfo(dir + "/log_9.log").lastModified());

    LogCounter = 12;
    Main().TbCompAllClick(&Main());
    EXPECT_EQ(LogCounter, 1);

    QDir(dir).removeRecursively();
    LogCounter = 7;
    Main().TbCompAllClick(&Main());
    EXPECT_EQ(LogCounter, 1);
    EXPECT_TRUE(QFile::exists(dir + "/log_0.log"));
}

TEST_F(Compile, ALogFolderThatCannotBeMadeStopsCompileAll)
{
    AddPage(PageBlocks::Clock(2, 2));
    QDir().mkpath(AppFolders::UserDir());
    QFile blocker(TVhm::LogDir());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Main().Compiled = false;
    LogCounter = 3;
    Main().TbCompAllClick(&Main());
    EXPECT_EQ(Messages, QStringList{QStringLiteral("Cannot create directory.")});
    EXPECT_FALSE(Main().Compiled);
    EXPECT_EQ(LogCounter, 3);
}

TEST_F(Compile, OlderNumericKindsTakeTheirCurrentKindsAndOthersStay)
{
    QByteArray block = Rec(2, 10) + Rec(20, 8) + Rec(22, 6) + Rec(23, 6) + Rec(1, 6) + Rec(13, 6) + Rec(1001, 6)
                       + Rec(1010, 4);
    AddPage(block);
    // A zero length ends the walk of its block: what follows is not touched.
    AddPage(Rec(2, 6) + QByteArray::fromHex("00000000") + Rec(20, 6));
    AddPage(Rec(2, 6) + Rec(20, 200).left(10));  // a length beyond the block
    Main().ValToOPValType();
    QList<quint16> tags;
    for (qsizetype at = 0; at < Block(0).size(); at += U16(Block(0), at + 2))
        tags << U16(Block(0), at);
    EXPECT_EQ(tags, (QList<quint16>{22, 23, 22, 23, 1, 13, 1001, 1010}));
    EXPECT_EQ(U16(Block(1), 0), 22);
    EXPECT_EQ(U16(Block(1), 10), 20);
    EXPECT_EQ(U16(Block(2), 0), 22);
    EXPECT_EQ(U16(Block(2), 6), 20);
}

TEST_F(Compile, TheCheckReportsEachFinding)
{
    Main().PanelModel = 0;
    QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());

    // Page key 2 at level 3, a change-page key; a button with no action at level 2; a
    // set-password button at level 0; a numeric input at level 4; texts with fonts.
    QByteArray key = Rec(1001, 40);
    key[33] = 2;
    key[34] = 3;
    key[38] = 11;
    PutU16(key, 4, 0x0000);
    QByteArray noAction = Rec(13, 70, 10, 20);
    noAction[54] = 2;
    noAction[62] = char(255);
    QByteArray setPwd = Rec(13, 70, 30, 40);
    setPwd[62] = 12;
    for (int off : {14, 23, 32})
        setPwd.replace(off, 4, QByteArray::fromHex("00000120"));
    QByteArray input = Rec(23, 50, 5, 6);
    input[44] = 4;
    QByteArray goodText = Rec(1, 60, 1, 2);
    const QByteArray longer = (installed + "Zq9").toLatin1();
    goodText.replace(20, longer.size(), longer);
    QByteArray badText = Rec(18, 60, 3, 4);
    badText.replace(33, 8, "\x01\x02\x03Qz#@!");
    AddPage(Rec(1010, 4));
    AddPage(key + noAction + setPwd + input + goodText + badText);

    // A system key at a level no password grants; a change-page system key at level 0.
    Main().Prj.SysFunKeyUsed[1] = 1;
    Main().Prj.SysFunKey[1].UserLevel = 2;
    Main().Prj.SysFunKeyUsed[3] = 1;
    Main().Prj.SysFunKey[3].BtnType = 11;
    Main().Prj.SysFunKey[3].WrAddr = Main().Prj.SysFunKey[3].RdAddr = Main().Prj.SysFunKey[3].NtAddr = 0x30;
    Main().AuthorDpi = 120;
    Main().Modified = false;

    bool ok = true;
    const QStringList lines = Findings(&ok);
    EXPECT_FALSE(ok);
    const QString m142 = TMsgList::Placeholder(142), m107 = TMsgList::Placeholder(107);
    const QString btn = QString(Main().MmBtn->text()).remove('&'), in = QString(Main().MmInputVal->text()).remove('&');
    const QStringList want = {
        TMsgList::Placeholder(118),
        TMsgList::Placeholder(108) + " 1 - " + m107,
        m142 + "1: " + TMsgList::Placeholder(109) + " 2 - " + m107,
        m142 + "1: " + btn + " [10,20]" + TMsgList::Placeholder(90),
        m142 + "1: " + btn + " [10,20]" + m107,
        m142 + "1: " + in + " [5,6]" + m107,
        m142 + "1: " + Main().TbLighter->toolTip() + " [3,4] : " + TMsgList::Placeholder(117)
            + QString::fromLatin1("\x01\x02\x03Qz#@!"),
    };
    EXPECT_EQ(lines, want);
    EXPECT_EQ(Main().Prj.SysFunKey[3].WrAddr, -1);
    EXPECT_EQ(Main().Prj.SysFunKey[3].RdAddr, -1);
    EXPECT_EQ(Main().Prj.SysFunKey[3].NtAddr, -1);
    EXPECT_EQ(Main().Prj.SysFunKey[3].BtnType, 11);
    const QByteArray& b = Block(1);
    for (int off : {4, 13, 22})
        EXPECT_EQ(Addr(b, off), -1) << off;
    const qsizetype pwd = key.size() + noAction.size();
    for (int off : {14, 23, 32})
        EXPECT_EQ(Addr(b, pwd + off), -1) << off;
    // The font that matched only in part keeps its stored name.
    EXPECT_EQ(b.mid(pwd + setPwd.size() + input.size() + 20, longer.size()), longer);
    EXPECT_FALSE(Main().Modified);

    // Passwords of levels 2, 3 and 4 and the author's resolution clear every error; the
    // font warning alone passes.
    Main().Prj.UserPwd[0].Level = 2;
    Main().Prj.UserPwd[5].Level = 3;
    Main().Prj.UserPwd[9].Level = 4;
    Main().AuthorDpi = 96;
    Block(1) = setPwd + input + goodText + badText;
    EXPECT_EQ(Findings(&ok).size(), 1);
    EXPECT_TRUE(ok);
}

// A button without an action is named by message 90 whichever way its page was stored (by
// this editor's page writer, which stores "no action" as 15, or elsewhere with 255 or
// another byte past the last action) and whichever command checks the project: Compile,
// opening the project by the command line (at start-up too) or as a recent file.
TEST_F(Compile, AButtonWithoutActionIsNamedOnEveryRoute)
{
    struct TStored {
        const char* Name;
        std::function<QByteArray()> Block;
    };
    const std::vector<TStored> stored = {
        {"page writer",
         [] {
             TKivBtn b;
             b.Left = 20;
             b.Top = 12;
             EXPECT_EQ(b.BtnKind, TKivBtnBase::NoKind);
             QByteArray rec;
             TBtnRecWriter::WriteBtn(b, rec, 0);
             EXPECT_EQ(uchar(rec[62]), TKivBtnBase::StoredNoKind);
             return rec;
         }},
        {"made elsewhere, 255",
         [] {
             QByteArray r = Rec(13, 70, 10, 6);
             r[62] = char(255);
             return r;
         }},
        {"made elsewhere, 200",
         [] {
             QByteArray r = Rec(13, 70, 10, 6);
             r[62] = char(200);
             return r;
         }},
    };
    struct TCheckRoute {
        const char* Name;
        std::function<void(TVhm&, const QString&)> Run;
    };
    const std::vector<TCheckRoute> routes = {
        {"compile", [](TVhm& v, const QString&) { v.MmTranslateClick(&v); }},
        {"check", [](TVhm& v, const QString&) { v.CheckPrj(); }},
        {"open by the command line",
         [](TVhm& v, const QString& file) {
             v.ClearPrj();
             v.OpenCmdLinePrj(file);
         }},
        {"start with the project on the command line",
         [](TVhm& v, const QString& file) {
             // Checked before the window is on screen, shown once it is.
             v.hide();
             v.ClearPrj();
             v.OpenCmdLinePrj(file);
             v.show();
             QCoreApplication::processEvents();
             QCoreApplication::processEvents();
         }},
        {"open a recent file",
         [](TVhm& v, const QString& file) {
             v.ClearPrj();
             QAction item;
             item.setData(file);
             v.MmFile1Click(&item);
         }},
    };
    const QString btn = Main().ButtonTypeName();
    ASSERT_FALSE(btn.contains(u'&'));
    for (const TStored& s : stored) {
        for (const TCheckRoute& r : routes) {
            SCOPED_TRACE(std::string(s.Name) + ", " + r.Name);
            QTemporaryDir dir;
            Main().PgDataList.clear();
            const QByteArray block = s.Block();
            AddPage(Rec(1010, 4) + block);
            Main().OpenDlg.InitialDir = dir.path();
            ASSERT_TRUE(Main().BuildImage());
            ASSERT_TRUE(Main().SavePrjFile(dir.filePath("NoAction")));
            delete FrmMsgShow.data();
            Messages.clear();
            r.Run(Main(), dir.filePath("NoAction.kve"));
            ASSERT_EQ(Main().PgDataList.size(), 1u);
            ASSERT_TRUE(FrmMsgShow);
            const QString where = TMsgList::Placeholder(142) + "0: " + btn + " [" + QString::number(U16(block, 4)) + ","
                                  + QString::number(U16(block, 6)) + "]";
            EXPECT_EQ(FrmMsgShow->MemoMsg->toPlainText().split(u'\n'),
                      QStringList{where + TMsgList::Placeholder(90)});
            if (QLatin1String(r.Name) == QLatin1String("compile")) {
                EXPECT_TRUE(Shown(27)) << Messages.join(u'|').toStdString();
            }
        }
    }
}

TEST_F(Compile, AProjectAtLevelZeroPassesWithNoPasswords)
{
    AddPage(PageBlocks::FullPage(true) + Rec(13, 70) + Rec(23, 50));
    Main().Prj.SysFunKeyUsed[0] = 1;
    bool ok = false;
    // The page's macro is named, not refused: this model runs no page macro.
    EXPECT_EQ(Findings(&ok), QStringList{TMsgList::Placeholder(142) + "0: " + TMsgList::Placeholder(1007)});
    EXPECT_TRUE(ok);
    Main().PanelModel = 7;
    EXPECT_TRUE(Findings(&ok).isEmpty());
    EXPECT_TRUE(ok);
}

// Every text in a face that is not installed is reported at its place, however many texts
// share the face, on one page or on several.
TEST_F(Compile, EachTextInAMissingFaceIsReported)
{
    auto text = [](quint16 left, const char* face) {
        QByteArray r = Rec(1, 60, left, 7);
        r.replace(20, int(qstrlen(face)), face);
        return r;
    };
    const QString installed = QFontDatabase::families().value(0);
    ASSERT_FALSE(installed.isEmpty());
    const QByteArray good = installed.toLatin1();
    AddPage(text(1, "NoSuchFace Kiv") + text(2, good.constData()) + text(3, "NoSuchFace Kiv"));
    AddPage(text(4, "NoSuchFace Kiv") + text(5, "OtherMissing Kiv"));
    bool ok = false;
    const QString m142 = TMsgList::Placeholder(142), m117 = TMsgList::Placeholder(117);
    const QString name = Main().TbStTxt->toolTip();
    const QStringList want = {
        m142 + "0: " + name + " [1,7] : " + m117 + "NoSuchFace Kiv",
        m142 + "0: " + name + " [3,7] : " + m117 + "NoSuchFace Kiv",
        m142 + "1: " + name + " [4,7] : " + m117 + "NoSuchFace Kiv",
        m142 + "1: " + name + " [5,7] : " + m117 + "OtherMissing Kiv",
    };
    EXPECT_EQ(Findings(&ok), want);
    EXPECT_TRUE(ok);  // missing faces are warnings
}

TEST(FontCheck, AnInstalledFaceOrALeadingPartOfTheName)
{
    const QString face = QFontDatabase::families().value(0);
    ASSERT_FALSE(face.isEmpty());
    QString name = face;
    EXPECT_TRUE(TVhm::FontCheck(name));
    EXPECT_EQ(name, face);
    name = face + QStringLiteral("xyzzy");
    EXPECT_TRUE(TVhm::FontCheck(name));
    EXPECT_EQ(name, face);
    name = QStringLiteral("\x01\x02Nothing");
    EXPECT_FALSE(TVhm::FontCheck(name));
    name.clear();
    EXPECT_FALSE(TVhm::FontCheck(name));
    // The panel fonts' faces, which the editor draws itself.
    for (const QString& panel : TPanelFont::Families()) {
        name = panel.toLower();
        EXPECT_TRUE(TVhm::FontCheck(name)) << panel.toStdString();
    }
}

TEST_F(Compile, OpeningAProjectChecksIt)
{
    QTemporaryDir dir;
    QByteArray input = Rec(23, 50, 5, 6);
    input[44] = 4;
    AddPage(input);
    Main().OpenDlg.InitialDir = dir.path();
    ASSERT_TRUE(Main().BuildImage());
    ASSERT_TRUE(Main().SavePrjFile(dir.filePath("Chk")));
    Main().ClearPrj();
    delete FrmMsgShow.data();
    Main().OpenCmdLinePrj(dir.filePath("Chk.kve"));
    ASSERT_EQ(Main().PgDataList.size(), 1u);
    ASSERT_TRUE(FrmMsgShow);
    EXPECT_TRUE(FrmMsgShow->MemoMsg->toPlainText().endsWith(TMsgList::Placeholder(107)));
}

TEST_F(Compile, AnImageTooLargeIsNeverSavedCutShort)
{
    QTemporaryDir dir;
    AddPage(PageBlocks::Clock(2, 2));
    AddPage(QByteArray(int(Capacity), '\0'));
    Main().OpenDlg.InitialDir = dir.path();
    Main().SaveDlg.FileName = dir.filePath("Big.kve");
    Main().PrjName = QStringLiteral("Big");
    Main().HasFileName = true;
    Main().Modified = true;
    Main().TbSaveClick(&Main());
    Main().MmSaveAsClick(&Main());
    EXPECT_EQ(Main().BuildAndSave(), 2);
    EXPECT_EQ(Messages, QStringList(3, TMsgList::Placeholder(26)));
    EXPECT_FALSE(QFile::exists(dir.filePath("Big.kve")));
    EXPECT_TRUE(Main().Modified);
}

// A page that could be read only up to a damaged record stays in the project as it is, but
// no image for the panel is built from it until it has been stored again from its window.
TEST_F(Compile, ADamagedPageReachesNoImageUntilStoredFromItsWindow)
{
    const QByteArray head = PageBlocks::Clock(1, 1);
    const QByteArray damaged = head + Rec(16, 4).left(2) + QByteArray(2, '\0') + PageBlocks::Clock(1, 30);
    AddPage(PageBlocks::Clock(5, 5));
    const int a = AddPage(damaged);
    const QString refusal = PageMsgText(546, {QString::number(a), QString::number(head.size())});

    Main().MmTranslateClick(&Main());
    EXPECT_EQ(Messages, QStringList{refusal});
    EXPECT_FALSE(Main().Compiled);

    Messages.clear();
    EXPECT_FALSE(Main().CompileAll());
    Main().TbCompAllClick(&Main());
    EXPECT_EQ(Messages, (QStringList{refusal, refusal}));
    EXPECT_FALSE(QFile::exists(TVhm::LogDir() + "/log_0.log"));
    EXPECT_EQ(Block(a), damaged);

    // A project marked compiled (or read from a panel) is not downloaded either.
    Messages.clear();
    Main().Compiled = true;
    Main().MmComWrtClick(&Main());
    EXPECT_EQ(Messages, QStringList{refusal});

    // Opened, it says what happens; edited and stored, the page compiles.
    Messages.clear();
    THmPage* page = OpenPage(a);
    page->FormActivate(page);
    EXPECT_EQ(Messages, QStringList{PageMsgText(540, {QString::number(a), QString::number(head.size())})});
    Main().MarkModified();
    Messages.clear();
    Main().MmTranslateClick(&Main());
    EXPECT_FALSE(Messages.contains(refusal));
    EXPECT_TRUE(Main().Compiled);
    EXPECT_EQ(Block(a), head);
}

namespace {
// A static text whose font this computer does not have.
QByteArray TextInMissingFont()
{
    QByteArray text = Rec(1, 60, 3, 4);
    text.replace(20, 14, "NoSuchFont Kiv");
    return text;
}
}

// A missing font is a warning: after a compile that passes, its window stays on view; a
// check made before the main window is on screen shows it once the window is up.
TEST_F(Compile, MissingFontFindingsStayOnView)
{
    AddPage(TextInMissingFont());
    Main().show();
    delete FrmMsgShow.data();
    Main().MmTranslateClick(&Main());
    ASSERT_TRUE(FrmMsgShow);
    EXPECT_TRUE(FrmMsgShow->isVisible());
    EXPECT_TRUE(FrmMsgShow->MemoMsg->toPlainText().contains("NoSuchFont Kiv"));

    QTemporaryDir dir;
    Main().OpenDlg.InitialDir = dir.path();
    ASSERT_TRUE(Main().SavePrjFile(dir.filePath("Fonts")));
    Main().ClearPrj();
    Main().hide();
    Main().OpenCmdLinePrj(dir.filePath("Fonts.kve"));
    Main().show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(FrmMsgShow);
    EXPECT_TRUE(FrmMsgShow->isVisible());
    if (FrmMsgShow->isFloating()) {  // over the main window's bottom area
        EXPECT_TRUE(FrmMsgShow->geometry().intersects(Main().frameGeometry()));
    }
}

// Compile All stores a text's face as the user chose it, also one this desktop lacks, and
// the check of the next compile still names it.
TEST_F(Compile, CompileAllKeepsAMissingFontNameLeftAlone)
{
    QByteArray text = TextInMissingFont();
    PutU16(text, 18, 20);  // the text block: the face's name and no line
    AddPage(text);
    ASSERT_TRUE(Main().CompileAll());
    EXPECT_TRUE(Block(0).contains("NoSuchFont Kiv")) << Block(0).toHex(' ').toStdString();
    EXPECT_FALSE(Block(0).contains("DejaVu"));
    delete FrmMsgShow.data();
    Main().MmTranslateClick(&Main());
    ASSERT_TRUE(FrmMsgShow);
    EXPECT_TRUE(FrmMsgShow->MemoMsg->toPlainText().contains("NoSuchFont Kiv"));
}

namespace {
struct TResizedProject {
    const char* Name;
    std::vector<QByteArray> Pages;
};

// A static text record of len bytes, its text "A"; the page writer stores it in 35.
QByteArray TextOf(int len)
{
    QByteArray text = Rec(1, len, 3, 4);
    text[20] = 'A';
    return text;
}

// A button record with bytes past its fields, which the page writer leaves out.
QByteArray PaddedButton()
{
    TKivBtn b;
    b.BtnKind = 1;
    b.Left = 4;
    b.Top = 4;
    QByteArray rec;
    TBtnRecWriter::WriteBtn(b, rec, 0);
    rec += QByteArray(10, '\0');
    PutU16(rec, 2, quint16(rec.size()));
    return rec;
}
}

// Recompiling may store a page at another size than it had (a record stored longer or
// shorter than the page writer stores it): Compile All still writes its copy, every time,
// and the copy is the image as compiled, page by page.
TEST_F(Compile, CompileAllTellsTruthWithACopyEqualToTheImageWhenPagesChangeSize)
{
    using namespace PageBlocks;
    const std::vector<TResizedProject> projects = {
        {"the first page shrinks", {TextOf(60), Clock(2, 2), QByteArray()}},
        {"a page in the middle grows", {Clock(2, 2), TextOf(24) + Lamp(50, 2), Lamp(50, 2)}},
        {"pages shrink and grow", {PaddedButton(), Clock(2, 2), TextOf(22) + TextOf(60) + PaddedButton()}},
    };
    Main().PrjName = QStringLiteral("Resized");
    for (const TResizedProject& p : projects) {
        SCOPED_TRACE(p.Name);
        QDir(TVhm::LogDir()).removeRecursively();
        Main().PgDataList.clear();
        for (const QByteArray& block : p.Pages)
            AddPage(block);
        ASSERT_TRUE(Main().BuildImage());
        const int before = Main().ImageLen;
        Main().MarkModified();
        for (int run = 0; run < 2; ++run) {  // the second run finds the pages current
            SCOPED_TRACE(run);
            Messages.clear();
            Main().TbCompAllClick(&Main());
            EXPECT_FALSE(Shown(27)) << Messages.join(u'|').toStdString();
            if (run == 0) {
                ASSERT_NE(Main().ImageLen, before) << "the recompile keeps every page's size";
            }
            const QString log = TVhm::LogDir() + QStringLiteral("/log_%1.log").arg(run);
            ASSERT_TRUE(QFile::exists(log)) << Messages.join(u'|').toStdString();
            EXPECT_EQ(LogCounter, run + 1);
            QFile f(log);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            const std::optional<TPrjHeader> h = TPrjFile::DecodeHeader(bytes);
            ASSERT_TRUE(h);
            QString why;
            const std::optional<TPrjBlocks> copy = TPrjFile::DecodeBlocks(bytes, h->Version, Capacity, &why);
            ASSERT_TRUE(copy) << why.toStdString();
            // The image as compiled: the project block and each page as the project now holds it.
            EXPECT_EQ(copy->SysBlock, TSysBlockWriter::SysToImage(Main().Prj));
            ASSERT_EQ(copy->Pages.size(), p.Pages.size());
            qsizetype at = copy->SysBlock.size();
            for (size_t i = 0; i < p.Pages.size(); ++i) {
                EXPECT_EQ(copy->Pages[i], Block(int(i))) << i;
                EXPECT_EQ(copy->Starts[i], at) << i;
                at += Block(int(i)).size();
            }
            EXPECT_EQ(copy->ImageLen, at);
            QByteArray image = copy->SysBlock;
            for (const QByteArray& page : copy->Pages)
                image += page;
            EXPECT_EQ(image, Main().ImageBuf.left(Main().ImageLen));
        }
    }
}

// A compile whose image does not fit the panel writes no copy, on either route that
// writes one, and the copy's number stays for the next copy written.
TEST_F(Compile, CopyNumberTellsTruthMovingOnOnlyWithACopy)
{
    UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
        Messages << c.Text;
        return c.Buttons.testFlag(QMessageBox::Yes) ? QMessageBox::No : QMessageBox::Ok;  // no transfer
    });
    const struct {
        const char* Name;
        std::function<void(TVhm&)> Run;
    } routes[] = {
        {"Compile All", [](TVhm& v) { v.TbCompAllClick(&v); }},
        {"Write to Panel", [](TVhm& v) {
             v.Compiled = false;
             UiSeams::SetMsgBoxHook([&v](const UiSeams::TMsgBoxCall& c) {
                 // Yes to compiling, No to the transfer.
                 return c.Text == v.MsgList.Text(81) ? QMessageBox::Yes : QMessageBox::No;
             });
             v.MmComWrtClick(&v);
         }},
    };
    const QString dir = TVhm::LogDir();
    for (const auto& route : routes) {
        SCOPED_TRACE(route.Name);
        QDir(dir).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile keep(dir + "/other.txt");  // a folder not empty: the number is not started again
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
        keep.close();
        LogCounter = 5;
        Main().PgDataList.clear();
        AddPage(Filler(int(Capacity) + 100));
        route.Run(Main());
        EXPECT_EQ(LogCounter, 5);
        EXPECT_FALSE(QFile::exists(dir + "/log_5.log"));
        Main().PgDataList.clear();
        AddPage(PageBlocks::Clock(2, 2));
        route.Run(Main());
        EXPECT_TRUE(QFile::exists(dir + "/log_5.log"));
        EXPECT_EQ(LogCounter, 6);
    }
}
