// The macro editor through the main window's commands: macros written, stored, saved and
// opened again come back line for line with the same line records, and every discard and
// cancel leaves the project as it was.
#include "macros/TDlgMarco.h"
#include "macros/TMarcoTextObj.h"
#include "support/pages/PageFixture.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {
QByteArray SavedBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MacroEditorE2E : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        Main().PlcType = 3;
        Main().PanelModel = 7;
        Main().AutoSave = false;
        QDir(TVhm::LogDir()).removeRecursively();
        TDlgMarcoLogic::SubFiles.Clear();
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            return Answers.isEmpty() ? QMessageBox::Ok : Answers.takeFirst();
        });
        UiSeams::SetExecHook([this](QDialog& d) {
            auto* editor = qobject_cast<TDlgMarco*>(&d);
            if (!editor)
                return int(QDialog::Rejected);
            d.show();
            Shown.clear();
            for (int r = 0; r < 50; ++r)
                Shown << editor->sgMarco->item(r, 1)->text();
            for (int r = 0; r < Typed.size(); ++r) {
                editor->sgMarco->item(r, 1)->setText(Typed[r]);
                editor->Logic.KeyDown();
            }
            for (int i = 0; i < Exits && d.isVisible(); ++i)
                editor->MmExit->trigger();
            StayedOpen = d.isVisible();
            d.hide();
            return d.result();
        });
    }
    void TearDown() override
    {
        QDir(TVhm::LogDir()).removeRecursively();
        PageTest::TearDown();
    }
    // The rows the editor showed, without the empty ones that end them.
    QStringList ShownText() const
    {
        QStringList l = Shown;
        while (!l.isEmpty() && l.back().isEmpty())
            l.removeLast();
        return l;
    }
    THmPage* ActivePage()
    {
        THmPage* page = OpenPage(0);
        page->FormActivate(page);
        return page;
    }

    QStringList Typed;
    QStringList Shown;
    QList<QMessageBox::StandardButton> Answers;
    int Exits = 1;
    bool StayedOpen = false;
};
}

TEST_F(MacroEditorE2E, WrittenMacrosComeBackAfterSaveAndOpen)
{
    QTemporaryDir dir;
    AddPage(PageBlocks::Clock(2, 2), QStringLiteral("Main"));
    Main().ImageBufAlloc();
    THmPage* page = ActivePage();

    Typed = {"mov 5 @v1", "SETB (1#2%)M100", "MOV (1#2%)D100 @V2 (SIGNED)"};
    Answers = {QMessageBox::No, QMessageBox::Yes};   // 387: no sub-macro file; 378
    Main().MmSysMarcoClick(nullptr);
    EXPECT_FALSE(StayedOpen);
    EXPECT_EQ(Main().Prj.SysMacroUsedLines, 4) << "END added at close";
    EXPECT_EQ(Main().MacroText->SysText().value(3), "END");

    Typed = {"ADD 5 @V1 @V2", "IF @V1 == 5", "CLRB @B3", "ENDIF"};
    Answers = {QMessageBox::No, QMessageBox::Yes};
    Main().MmMacroSetClick(nullptr);
    EXPECT_FALSE(StayedOpen);
    EXPECT_EQ(page->PgMacroLines, 5);
    EXPECT_TRUE(Main().Modified);

    ASSERT_GT(page->CompilePage(), 0);
    Main().BuildImage();
    const QString base = dir.filePath(QStringLiteral("Written"));
    ASSERT_TRUE(Main().SavePrjFile(base)) << Messages.join(u'\n').toStdString();
    const QByteArray saved = SavedBytes(base + QStringLiteral(".kve"));

    Main().ClearPrj();
    Main().OpenDlg.FileName = base + QStringLiteral(".kve");
    ASSERT_TRUE(Main().LoadPrjFile()) << Messages.join(u'\n').toStdString();
    const QStringList sysDecoded = Main().MacroText->SysText();
    ASSERT_EQ(sysDecoded.size(), 4);
    EXPECT_EQ(sysDecoded[0], "MOV  5 @V1 ");

    // Each editor shows the lines as the decoder wrote them; closing unchanged keeps them.
    Typed.clear();
    Answers = {QMessageBox::No, QMessageBox::Yes};
    Main().MmSysMarcoClick(nullptr);
    EXPECT_EQ(ShownText(), sysDecoded);
    const QStringList pageDecoded = Main().MacroText->PageText(0);
    ASSERT_EQ(pageDecoded.size(), 5);
    Answers = {QMessageBox::No, QMessageBox::Yes};
    Main().MmMacroSetClick(nullptr);
    EXPECT_EQ(ShownText(), pageDecoded);

    ASSERT_NE(HmPage, nullptr);
    HmPage->CompilePage();
    Main().BuildImage();
    const QString again = dir.filePath(QStringLiteral("Again"));
    ASSERT_TRUE(Main().SavePrjFile(again));
    EXPECT_EQ(SavedBytes(again + QStringLiteral(".kve")), saved);
}

TEST_F(MacroEditorE2E, DiscardAndCancelLoseNothing)
{
    QTemporaryDir dir;
    AddPage(PageBlocks::Clock(2, 2), QStringLiteral("Main"));
    Main().ImageBufAlloc();
    ActivePage();
    Typed = {"MOV 5 @V1", "END"};
    Answers = {QMessageBox::No, QMessageBox::Yes};
    Main().MmSysMarcoClick(nullptr);
    Main().BuildImage();
    const QString base = dir.filePath(QStringLiteral("Kept"));
    ASSERT_TRUE(Main().SavePrjFile(base));
    const QByteArray saved = SavedBytes(base + QStringLiteral(".kve"));
    const QStringList text = Main().MacroText->SysText();

    // Cancel in the save question keeps the editor open; the discard after it (376, Yes)
    // stores nothing and keeps the used-line count, so the next save keeps the macro.
    Typed = {"bogus"};
    Exits = 2;
    Answers = {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes};
    Messages.clear();
    Main().MmSysMarcoClick(nullptr);
    EXPECT_FALSE(StayedOpen);
    EXPECT_EQ(Messages.size(), 3);
    EXPECT_EQ(Main().Prj.SysMacroUsedLines, 2);
    EXPECT_EQ(Main().MacroText->SysText(), text);

    // A cancel every time: the editor stays, then the test closes it unseen.
    Exits = 1;
    Answers = {QMessageBox::Cancel};
    Main().MmSysMarcoClick(nullptr);
    EXPECT_TRUE(StayedOpen);
    EXPECT_EQ(Main().MacroText->SysText(), text);

    Main().BuildImage();
    const QString again = dir.filePath(QStringLiteral("Again"));
    ASSERT_TRUE(Main().SavePrjFile(again));
    EXPECT_EQ(SavedBytes(again + QStringLiteral(".kve")), saved);
}

TEST_F(MacroEditorE2E, OnlyTheMainMenuRefreshesThePageText)
{
    AddPage(PageBlocks::Clock(2, 2), QStringLiteral("Main"));
    Main().ImageBufAlloc();
    THmPage* page = ActivePage();
    TPrjData::MarcoDataReset(page->PgMacro[0]);
    page->PgMacro[0].OpCode = 0x8E;
    page->PgMacro[0].Kind1 = 0xF0;
    page->PgMacro[0].Value1 = 31;
    page->PgMacro[0].Raw1 = 1;
    page->PgMacroLines = 1;
    Main().MacroText->SetPageText(0, {QStringLiteral("SETB $10")});

    Typed.clear();
    Answers = {QMessageBox::No, QMessageBox::No};
    page->PopPgMacroSetClick(nullptr);
    EXPECT_EQ(Shown.value(0), "SETB $10");
    Answers = {QMessageBox::No, QMessageBox::No};
    Main().MacroText->SetPageText(0, {QStringLiteral("SETB $10")});
    Main().MmMacroSetClick(nullptr);
    EXPECT_EQ(Shown.value(0), "SETB  $1F") << "the page text file keeps no trailing blank";
}

TEST_F(MacroEditorE2E, TheSystemMacroOpensWithoutAPage)
{
    // Projects of some drivers have no page window: closing the editor must not need one.
    Main().MacroText->SetSysText({QStringLiteral("END")});
    Main().Prj.SysMacroUsedLines = 1;
    Answers = {QMessageBox::No, QMessageBox::Yes};
    Main().MmSysMarcoClick(nullptr);
    EXPECT_FALSE(StayedOpen);
    EXPECT_EQ(Shown.value(0), "END");
    Main().MmMacroSetClick(nullptr);   // no page: nothing opens
    EXPECT_EQ(Main().SysSetScope, 1);
}

// Bit lines stored in odd forms (a bit counted into its word's address, a raw address with
// a bit) through the main window's commands: opened from the file, each editor shown and
// closed with no edit, saved again, the file holds every byte it held.
TEST_F(MacroEditorE2E, ReadAsStoredBitLinesThroughTheMenusAndASave)
{
    QTemporaryDir dir;
    AddPage(PageBlocks::Clock(2, 2), QStringLiteral("Main"));
    Main().ImageBufAlloc();
    THmPage* page = ActivePage();
    const TMacroCtx ctx = Main().MacroCtx();
    const auto line = [&ctx](const char* text, quint8 bitCode) {
        TMarcoData m;
        TPrjData::MarcoDataReset(m);
        TMarcoLine::LineToData(QLatin1String(text), m, ctx);
        m.BitCode = bitCode;
        return m;
    };
    const auto end = line("END", 0);
    Main().Prj.SysMacro[0] = line("SETB (0#1%)X20", 3);   // shown as X23
    Main().Prj.SysMacro[1] = line("CLRB (0#1%)$1234", 5);
    Main().Prj.SysMacro[2] = end;
    Main().Prj.SysMacroUsedLines = 3;
    page->PgMacro[0] = line("CLRB (0#1%)M0", 3);          // shown as M3
    page->PgMacro[1] = end;
    page->PgMacroLines = 2;
    ASSERT_GT(page->CompilePage(), 0);
    Main().BuildImage();
    const QString base = dir.filePath(QStringLiteral("Odd"));
    ASSERT_TRUE(Main().SavePrjFile(base)) << Messages.join(u'\n').toStdString();
    const QByteArray saved = SavedBytes(base + QStringLiteral(".kve"));

    Main().ClearPrj();
    Main().OpenDlg.FileName = base + QStringLiteral(".kve");
    ASSERT_TRUE(Main().LoadPrjFile()) << Messages.join(u'\n').toStdString();
    Typed.clear();
    Messages.clear();
    Main().MmSysMarcoClick(nullptr);
    EXPECT_TRUE(ShownText().value(0).contains(QLatin1String("X23"))) << ShownText().join(u'|').toStdString();
    Main().MmMacroSetClick(nullptr);
    EXPECT_TRUE(ShownText().value(0).contains(QLatin1String("M3"))) << ShownText().join(u'|').toStdString();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();

    ASSERT_NE(HmPage, nullptr);
    HmPage->CompilePage();
    Main().BuildImage();
    const QString again = dir.filePath(QStringLiteral("Again"));
    ASSERT_TRUE(Main().SavePrjFile(again));
    const QByteArray now = SavedBytes(again + QStringLiteral(".kve"));
    qsizetype at = 0;
    while (at < now.size() && at < saved.size() && now[at] == saved[at])
        ++at;
    EXPECT_EQ(now.size(), saved.size());
    EXPECT_EQ(at, saved.size()) << "first byte that differs: " << at;
}
