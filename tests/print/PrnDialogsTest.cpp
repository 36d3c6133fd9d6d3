// The print settings dialog and the preview driven through their buttons, the print dialog
// answered through the seam; both windows rendered to PNG beside the test program.
#include "print/PrnFixture.h"

#include "print/TPrnSet.h"
#include "print/TPrnView.h"
#include "platform/AppFolders.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>

namespace {

class PrnDialogs : public PrnTest {
protected:
    void SetUp() override
    {
        PrnTest::SetUp();
        for (int i = 0; i < 5; ++i)
            AddPage(PageBlocks::FullPage(), QStringLiteral("Page %1").arg(i));
    }
    std::unique_ptr<TPrnSet> Settings(bool dispOnly = true)
    {
        auto dlg = std::make_unique<TPrnSet>(&Main(), PrintEnvOf(Main()), 3);
        if (dispOnly) {
            dlg->PgChxChk->setChecked(false);
            dlg->ObjInfChk->setChecked(false);
        }
        dlg->Printer().setPageSize(QPageSize(QPageSize::A4));
        dlg->Printer().setOutputFileName(Dir.filePath(QStringLiteral("out.pdf")));
        return dlg;
    }
    // Answers the print dialog with a sheet range (0: cancels it).
    void AnswerPrint(int from, int to)
    {
        UiSeams::SetExecHook([this, from, to](QDialog& d) {
            auto* pd = qobject_cast<QPrintDialog*>(&d);
            if (!pd)
                return OnOther ? OnOther(d) : int(QDialog::Rejected);
            ++PrintDialogs;
            Max = pd->maxPage();
            if (from == 0)
                return int(QDialog::Rejected);
            pd->setFromTo(from, to);
            return int(QDialog::Accepted);
        });
    }
    std::function<int(QDialog&)> OnOther;
    int PrintDialogs = 0;
    int Max = 0;
};

QString PngPath(const QString& name)
{
    return QCoreApplication::applicationDirPath() + u'/' + name;
}

}

TEST_F(PrnDialogs, PrintsTheChosenSheetsAndCloses)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    auto dlg = Settings();
    AnswerPrint(2, 3);
    dlg->PrintBtn->click();
    EXPECT_EQ(PrintDialogs, 1);
    EXPECT_EQ(Max, 5);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    const QStringList pages = PdfText(Dir.filePath(QStringLiteral("out.pdf")));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Page: 2/5")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page: 3/5")));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PrnDialogs, CancelledOrFailedPrintLeavesTheDialogUsable)
{
    auto dlg = Settings();
    AnswerPrint(0, 0);
    dlg->PrintBtn->click();
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("out.pdf"))));
    for (QWidget* w : std::initializer_list<QWidget*>{dlg->PrintBtn, dlg->PreviewBtn, dlg->GroupBox1, dlg->DispChk})
        EXPECT_TRUE(w->isEnabled());

    // A PDF that cannot be written: reported with its cause, the dialog stays open.
    const QString missing = Dir.filePath(QStringLiteral("missing/out.pdf"));
    dlg->Printer().setOutputFileName(missing);
    AnswerPrint(1, 5);
    dlg->PrintBtn->click();
    EXPECT_EQ(Messages, QStringList{MsgText(632).arg(missing) + QStringLiteral("\n(") + MsgText(882) + u')'});
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_TRUE(dlg->PrintBtn->isEnabled());
}

TEST_F(PrnDialogs, NothingCheckedPrintsNoSheet)
{
    auto dlg = Settings();
    dlg->DispChk->setChecked(false);
    AnswerPrint(1, 1);
    dlg->PrintBtn->click();
    EXPECT_FALSE(QFileInfo::exists(Dir.filePath(QStringLiteral("out.pdf"))));
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(PrnDialogs, PreviewPagesThroughTheSheetsAndSurvivesACancelledPrint)
{
    auto dlg = Settings();
    dlg->SetPagesPerSheet(2);  // 2 up: 3 sheets
    dlg->show();
    dlg->grab().save(PngPath(QStringLiteral("PrnSet.png")));
    bool seen = false;
    OnOther = [&](QDialog& d) {
        auto* view = qobject_cast<TPrnView*>(&d);
        if (!view)
            return int(QDialog::Rejected);
        seen = true;
        EXPECT_EQ(PrnView, view);
        view->show();
        TPrnViewLogic& v = view->Logic();
        EXPECT_EQ(v.SheetCount(), 3);
        EXPECT_EQ(view->Sheet().size(), QSize(540, 360));
        EXPECT_FALSE(view->PrePgBtn->isEnabled());
        EXPECT_TRUE(view->NextPgBtn->isEnabled());
        EXPECT_EQ(view->ToTxt->text(), QStringLiteral("3"));
        view->grab().save(PngPath(QStringLiteral("PrnView.png")));
        view->NextPgBtn->click();
        EXPECT_EQ(v.CurSheet, 2);
        EXPECT_TRUE(view->PrePgBtn->isEnabled());
        view->PrnBtn->click();  // the print dialog is cancelled
        EXPECT_EQ(v.CurSheet, 2);
        EXPECT_EQ(v.PageHeight, 540) << "the preview geometry is back";
        for (QPushButton* b : {view->PrnBtn, view->PrePgBtn, view->NextPgBtn, view->CancelBtn})
            EXPECT_TRUE(b->isEnabled());
        view->NextPgBtn->click();
        EXPECT_FALSE(view->NextPgBtn->isEnabled());
        view->CancelBtn->click();
        return view->result();
    };
    AnswerPrint(0, 0);
    dlg->PreviewBtn->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(PrintDialogs, 1);
    EXPECT_EQ(PrnView, nullptr);
}

TEST_F(PrnDialogs, PreviewOfNothingHasNoSheet)
{
    auto dlg = Settings();
    dlg->DispChk->setChecked(false);
    bool seen = false;
    OnOther = [&](QDialog& d) {
        auto* view = qobject_cast<TPrnView*>(&d);
        seen = view != nullptr;
        if (view) {
            view->show();
            EXPECT_EQ(view->Logic().SheetCount(), 0);
            EXPECT_FALSE(view->PrePgBtn->isEnabled());
            EXPECT_FALSE(view->NextPgBtn->isEnabled());
            EXPECT_EQ(view->FromTxt->text(), QStringLiteral("0"));
        }
        return int(QDialog::Rejected);
    };
    AnswerPrint(0, 0);
    dlg->PreviewBtn->click();
    EXPECT_TRUE(seen);
}

TEST_F(PrnDialogs, MenuCommandsOpenTheDialogWithTheirScope)
{
    TVhm::PrnSetMaker = {};
    RegisterPrintMakers(Main());
    QList<int> scopes;
    UiSeams::SetExecHook([&](QDialog& d) {
        if (auto* s = qobject_cast<TPrnSet*>(&d)) {
            scopes << s->PgScope;
            EXPECT_EQ(PrnSet, s);
        }
        return int(QDialog::Rejected);
    });
    Main().MmPrintmmPg->trigger();
    Main().MmPrintStartPg->trigger();
    EXPECT_EQ(scopes, (QList<int>{3, 1}));
    EXPECT_EQ(PrnSet, nullptr);
}

TEST_F(PrnDialogs, PagesASheetByChoice)
{
    auto dlg = Settings(false);
    const int perSheet[] = {1, 1, 2, 4, 8};  // Bypass, 1 up, 2 up, 4 up, 8 up
    EXPECT_EQ(dlg->PagesPerSheet(), 1);
    for (int i = 0; i < 5; ++i) {
        dlg->SetPagesPerSheet(i);
        EXPECT_EQ(dlg->PagesPerSheet(), perSheet[i]) << i;
    }
    EXPECT_EQ(dlg->PrnMode(), 0);
    dlg->SetPrnMode(1);
    EXPECT_EQ(dlg->PrnMode(), 1);
    const TPrnSettings s = dlg->Settings();
    EXPECT_TRUE(s.FileName && s.Disp && s.Title && s.PgChx && s.ObjInf);
    EXPECT_EQ(s.PgScope, 3);
}

// The print dialog's output file starts as the one chosen last time, also in a new
// settings dialog, not as print.pdf in the home folder.
TEST_F(PrnDialogs, OutputFileStartsAsTheLastOneChosen)
{
    QFile::remove(AppFolders::UserFile(QStringLiteral("Folders.ini")));
    const QString chosen = Dir.filePath(QStringLiteral("chosen.pdf"));
    QStringList offered;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd)
            return int(QDialog::Rejected);
        pd->show();
        auto* file = pd->findChild<QLineEdit*>(QStringLiteral("filename"));
        EXPECT_NE(file, nullptr);
        if (!file)
            return int(QDialog::Rejected);
        offered << file->text();
        file->setText(chosen);
        pd->accept();
        return pd->result();
    });
    for (int i = 0; i < 2; ++i) {
        auto dlg = std::make_unique<TPrnSet>(&Main(), PrintEnvOf(Main()), 3);
        dlg->PrintBtn->click();
        QFile::remove(chosen);
    }
    ASSERT_EQ(offered.size(), 2);
    EXPECT_NE(offered[0], chosen);  // nothing chosen yet: the dialog's own default
    EXPECT_EQ(offered[1], chosen);
}
