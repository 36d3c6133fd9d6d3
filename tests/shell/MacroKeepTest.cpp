// Macro lines through the project: the compiled line records are what the files keep, so
// opening, saving and compiling pages again keep every byte of them, and each decoded
// block's lines come back as text under their own macro.
#include "devices/TByteWriter.h"
#include "link/ui/TComProgBar.h"
#include "macros/TMarcoTextObj.h"
#include "project/TMacLineCodec.h"
#include "project/TSysBlockWriter.h"
#include "support/pages/PageFixture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MacroKeep : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Main().PlcType = 3;
        Main().PanelModel = 0;
        Main().AutoSave = false;
        QDir(TVhm::LogDir()).removeRecursively();
        Ctx = Main().MacroCtx();
    }
    void TearDown() override
    {
        QDir(TVhm::LogDir()).removeRecursively();
        PageTest::TearDown();
    }

    // The page macro records of these lines, as the page writer stores them.
    QByteArray Records(const QStringList& lines)
    {
        TByteWriter w;
        for (const QString& l : lines) {
            TMarcoData m;
            TPrjData::MarcoDataReset(m);
            TMarcoLine::LineToData(l, m, Ctx);
            TMacLineCodec::WriteRecord(w, m);
        }
        return w.Data();
    }
    void CompileSysMacro(const QStringList& lines)
    {
        TMarcoTextObj obj;
        obj.Lines = &lines;
        obj.Ctx = Ctx;
        TCompileResult r;
        obj.Compile(TMacroTarget::SysMacro(Main().Prj), r);
    }

    TMacroCtx Ctx;
    const QStringList SysLines = {"MOV (1#2%)D100 @V0 (SIGNED)", "IF (@V1 && 15) ==0", "SETB (1#2%)M100",
                                  "ENDIF", "BMOV (1#2%)D100 (3#4%)D200 16", "END"};
    const QStringList SysText = {"MOV  (1#2%)D100 @V0 (SIGNED)", "IF  (@V1 && 15) ==0 ", "SETB  (1#2%)M100 ",
                                 "ENDIF", "BMOV  (1#2%)D100 (3#4%)D200 16 ", "END"};
};
}

TEST_F(MacroKeep, OpenAndSaveKeepEveryMacroByteAndGiveTheTextsBack)
{
    QTemporaryDir dir;
    CompileSysMacro(SysLines);
    const QByteArray page0 = Records({"ADD 5 @V1 @V2", "END"}) + PageBlocks::FullPage(true);
    const QByteArray page1 = Records({"NOT @V1 @V2 (DW)", "IF @B3 == ON", "ENDIF", "END"}) + PageBlocks::Clock(2, 2);
    AddPage(page0, QStringLiteral("Main"));
    AddPage(page1);
    Main().ImageBufAlloc();
    const QByteArray sys = TSysBlockWriter::SysToImage(Main().Prj);
    Main().BuildImage();
    const QString base = dir.filePath(QStringLiteral("Macro"));
    ASSERT_TRUE(Main().SavePrjFile(base)) << Messages.join(u'\n').toStdString();

    Main().ClearPrj();
    EXPECT_TRUE(Main().MacroText->SysText().isEmpty());
    Main().OpenDlg.FileName = base + QStringLiteral(".kve");
    ASSERT_TRUE(Main().LoadPrjFile()) << Messages.join(u'\n').toStdString();
    EXPECT_EQ(TSysBlockWriter::SysToImage(Main().Prj), sys);
    EXPECT_EQ(Block(0), page0);
    EXPECT_EQ(Block(1), page1);
    EXPECT_EQ(Main().MacroText->SysText(), SysText);
    // The opened project shows its first page, whose macro comes back as text (the full
    // page brings a line of its own); the page text file keeps no blanks at a line's end.
    EXPECT_EQ(Main().MacroText->PageText(0), (QStringList{"ADD  5 @V1 @V2", "END", "MOV  5 @V3"}));

    Main().BuildImage();
    const QString again = dir.filePath(QStringLiteral("Again"));
    ASSERT_TRUE(Main().SavePrjFile(again));
    EXPECT_EQ(FileBytes(again + QStringLiteral(".kve")), FileBytes(base + QStringLiteral(".kve")));
}

TEST_F(MacroKeep, PagesCompiledAgainKeepTheirLineRecords)
{
    const QByteArray macro0 = Records({"MOV (1#2%)D100 (1#2%)D200", "SETB @B3", "END"});
    const QByteArray macro1 = Records({"IF @V1 == 5", "SHL @V1 15 @V2", "ENDIF", "END"});
    AddPage(macro0 + PageBlocks::FullPage(true), QStringLiteral("Main"));
    AddPage(macro1 + PageBlocks::Clock(2, 2));
    Main().ImageBufAlloc();

    // The page window: activated, edited and stored again.
    THmPage* page = OpenPage(1);
    page->FormActivate(page);
    Main().MarkModified();
    ASSERT_GT(page->CompilePage(), 0);
    EXPECT_TRUE(Block(1).startsWith(macro1));
    EXPECT_EQ(Main().MacroText->PageText(1),
              (QStringList{"IF  @V1 == 5", "SHL  @V1 15 @V2", "ENDIF", "END"}));

    // Compile All decodes every page off screen: each page's text goes under its own
    // number, never the active page's.
    Main().MacroText->Clear();
    Main().CompileAll();
    EXPECT_TRUE(Block(0).startsWith(macro0));
    EXPECT_TRUE(Block(1).startsWith(macro1));
    EXPECT_EQ(Main().MacroText->PageText(0),
              (QStringList{"MOV  (1#2%)D100 (1#2%)D200", "SETB  @B3", "END", "MOV  5 @V3"}));
    EXPECT_EQ(Main().MacroText->PageText(1).size(), 4);
}

// A decode replaces the macro's whole text, also when the block holds no line, and a line
// record too short for its fields stands as a placeholder line with a report.
TEST_F(MacroKeep, EachDecodeReplacesItsMacrosText)
{
    QByteArray cut = Records({"MOV 5 @V3"});
    cut[3] = 8;   // stored length 8: the body ends after the opcode and three bytes
    cut.truncate(8);
    const QByteArray block = Records({"END"}) + cut + Records({"NOP"});
    AddPage(block);
    AddPage(Records({"END"}));
    Main().MacroText->SetPageText(1, {QStringLiteral("old")});

    TPrntmp host;
    host.PageNo = 0;
    ASSERT_TRUE(host.DataToPage(block, 0, int(block.size())));
    const QStringList text = Main().MacroText->PageText(0);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0], "END");
    EXPECT_TRUE(text[1].startsWith(QLatin1String("?? ")));
    EXPECT_EQ(text[2], "NOP");
    EXPECT_EQ(host.PgMacroLines, 2) << "the cut record is not stored";
    EXPECT_EQ(Main().MacroText->Problems.size(), 1);

    host.PageNo = 1;
    ASSERT_TRUE(host.DataToPage(QByteArray(), 0, 0));
    EXPECT_TRUE(Main().MacroText->PageText(1).isEmpty());
    EXPECT_EQ(Main().MacroText->PageText(0).size(), 3) << "another page's text stays";

    // The system block likewise: its decode replaces the system text.
    Main().MacroText->SetSysText({QStringLiteral("old")});
    ASSERT_TRUE(Main().DataToSysBlk(QByteArray(), 0, 0));
    EXPECT_TRUE(Main().MacroText->SysText().isEmpty());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'\n').toStdString();

    // Opened where the user sees it, a line that cannot be read is reported once.
    ASSERT_TRUE(Main().DataToSysBlk(block, 0, int(block.size())));
    EXPECT_EQ(Main().MacroText->SysText().size(), 3);
    EXPECT_EQ(Messages.size(), 1);
    THmPage* page = OpenPage(0);
    page->FormActivate(page);
    EXPECT_EQ(Messages.size(), 2);
    EXPECT_EQ(Main().MacroText->PageText(0).size(), 3);
}
