// The print settings dialog and the preview driven through their buttons, the print dialog
// answered through the seam; both windows rendered to PNG beside the test program.
#include "print/PrnFixture.h"

#include "print/TPrnSet.h"
#include "print/TPrnView.h"
#include "platform/AppFolders.h"
#include "platform/IniFile.h"
#include "platform/TSafeFile.h"
#include "platform/TUserFile.h"
#include "support/AnyTargets.h"
#include "print/TPrinterChoice.h"
#include "print/TPrintJob.h"
#include "support/AnyPaths.h"
#include "support/WaitUntil.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QTest>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>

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
    // Answers the print dialog with a sheet range (0: cancels it), and what else the user
    // chose there (copies, order) set on its printer.
    void AnswerPrint(int from, int to, std::function<void(QPrinter&)> choose = {})
    {
        UiSeams::SetExecHook([this, from, to, choose](QDialog& d) {
            auto* pd = qobject_cast<QPrintDialog*>(&d);
            if (!pd)
                return OnOther ? OnOther(d) : int(QDialog::Rejected);
            ++PrintDialogs;
            Max = pd->maxPage();
            if (from == 0)
                return int(QDialog::Rejected);
            pd->setFromTo(from, to);
            if (choose)
                choose(*pd->printer());
            return int(QDialog::Accepted);
        });
    }
    // The "Page: n/m" label of every sheet of the PDF, in order.
    static QStringList PageLabels(const QString& pdf)
    {
        QStringList labels;
        static const QRegularExpression label(QStringLiteral("Page: \\d+/\\d+"));
        for (const QString& page : PdfText(pdf))
            labels << label.match(page).captured();
        return labels;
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

// Settings that give no sheet say so, before the print dialog, and keep the settings dialog
// (and the preview) open; a PDF already there stays as it was.
TEST_F(PrnDialogs, NothingSelectedSaysSoAsShown)
{
    const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    auto dlg = Settings();
    dlg->DispChk->setChecked(false);
    dlg->show();
    AnswerPrint(1, 1);
    dlg->PrintBtn->click();
    EXPECT_EQ(Messages, QStringList{MsgText(TPrnSet::MsgNothingToPrint)});
    EXPECT_EQ(PrintDialogs, 0);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_NE(dlg->result(), QDialog::Accepted);
    for (QWidget* w : std::initializer_list<QWidget*>{dlg->PrintBtn, dlg->PreviewBtn, dlg->GroupBox1, dlg->DispChk})
        EXPECT_TRUE(w->isEnabled());
    QFile kept(pdf);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old"));

    // The preview's Print says the same and the preview stays.
    OnOther = [&](QDialog& d) {
        auto* view = qobject_cast<TPrnView*>(&d);
        if (!view)
            return int(QDialog::Rejected);
        view->show();
        view->PrnBtn->click();
        EXPECT_TRUE(view->isVisible());
        EXPECT_TRUE(view->PrnBtn->isEnabled());
        return int(QDialog::Rejected);
    };
    dlg->PreviewBtn->click();
    EXPECT_EQ(Messages, QStringList(2, MsgText(TPrnSet::MsgNothingToPrint)));
    EXPECT_EQ(PrintDialogs, 0);

    // Something chosen again: the print goes ahead.
    dlg->DispChk->setChecked(true);
    dlg->PrintBtn->click();
    EXPECT_EQ(PrintDialogs, 1);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

// A PDF holds the copies and the order the print dialog asked for, as a printer would.
TEST_F(PrnDialogs, CopiesAndReverseAsShown)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    struct TCase {
        int From, To, Copies;
        bool Collate, Reverse;
        QList<int> Sheets;
    };
    const TCase cases[] = {
        {2, 3, 1, true, false, {2, 3}},
        {2, 3, 2, true, false, {2, 3, 2, 3}},
        {2, 3, 2, false, false, {2, 2, 3, 3}},
        {2, 3, 1, true, true, {3, 2}},
        {1, 3, 2, true, true, {3, 2, 1, 3, 2, 1}},
        {4, 5, 3, false, true, {5, 5, 5, 4, 4, 4}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << "-" << c.To << " x" << c.Copies << " collate " << c.Collate
                                        << " reverse " << c.Reverse);
        auto dlg = Settings();
        AnswerPrint(c.From, c.To, [&c](QPrinter& p) {
            p.setCopyCount(c.Copies);
            p.setCollateCopies(c.Collate);
            p.setPageOrder(c.Reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        });
        dlg->PrintBtn->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
        QStringList want;
        for (int sheet : c.Sheets)
            want << QStringLiteral("Page: %1/5").arg(sheet);
        EXPECT_EQ(PageLabels(Dir.filePath(QStringLiteral("out.pdf"))), want);
    }
}

// A5 is smaller than the fixed sheet: the whole sheet is printed, scaled down and centred,
// not cut at its edges.
TEST_F(PrnDialogs, A5PrintsTheFixedSheetWholeAsShown)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    Main().PgDataList.clear();
    AddPage(PrnPages::Lamps(60), QStringLiteral("Lamps"));
    for (const QPageSize::PageSizeId size : {QPageSize::A5, QPageSize::A4}) {
        SCOPED_TRACE(QPageSize::name(size).toStdString());
        auto dlg = Settings(false);
        dlg->Printer().setPageSize(QPageSize(size));
        AnswerPrint(1, 99);
        dlg->PrintBtn->click();
        ASSERT_EQ(dlg->result(), QDialog::Accepted);
        const QString pdf = Dir.filePath(QStringLiteral("out.pdf"));
        // Every word with its box, and the page's size, in points.
        const QString html = Run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        static const QRegularExpression pageRe(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\""));
        static const QRegularExpression wordRe(
            QStringLiteral("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
        const QRegularExpressionMatch page = pageRe.match(html);
        ASSERT_TRUE(page.hasMatch());
        const QRectF paper(0, 0, page.captured(1).toDouble(), page.captured(2).toDouble());
        QStringList words;
        for (auto it = wordRe.globalMatch(html); it.hasNext();) {
            const QRegularExpressionMatch w = it.next();
            const QRectF box(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                             QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()));
            EXPECT_TRUE(paper.contains(box)) << w.captured(5).toStdString() << " lies off the paper";
            words << w.captured(5);
        }
        const QString text = words.join(u' ');
        EXPECT_TRUE(text.contains(MsgText(32).simplified())) << "the heading";
        EXPECT_TRUE(text.contains(QStringLiteral("Page: 1/"))) << "the page label at the right edge";
    }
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

// Print > Pages prints the project's pages while the start-up screen is edited too; the
// start-up screen prints from its own item and from the tool button, whose hint names it.
TEST_F(PrnDialogs, PagesWithTheStartUpWindowActiveAsShown)
{
    TVhm::PrnSetMaker = {};
    RegisterPrintMakers(Main());
    QList<int> scopes;
    UiSeams::SetExecHook([&](QDialog& d) {
        if (auto* s = qobject_cast<TPrnSet*>(&d))
            scopes << s->PgScope;
        return int(QDialog::Rejected);
    });
    Main().EditMode = 1;
    Main().MmPrintmmPg->trigger();
    Main().TbPrint->trigger();
    EXPECT_EQ(Main().TbPrint->toolTip(), Main().MmPrintStartPg->text().remove(u'&'));
    Main().MmPrintStartPg->trigger();
    Main().EditMode = 3;
    Main().TbPrint->trigger();
    EXPECT_EQ(scopes, (QList<int>{3, 1, 1, 3}));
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

namespace {
QString RememberedPrintFile()
{
    return IniFile(AppFolders::UserFile(QStringLiteral("Folders.ini"))).ReadString(QStringLiteral("Print"), QStringLiteral("OutputFile"), QString());
}
}

// Whatever is typed as the output file, or chosen with "...", the dialog answers at once: its
// completer and its chooser know a file's kind from its name and never read one.
TEST_F(PrnDialogs, AnyPathTypedOrChosenAsOutputFileNeverWaits)
{
    const TAnyPaths paths;
    QStringList typed{QStringLiteral("/proc/"), QStringLiteral("/proc/kivprint.pdf"), paths.Folder() + u'/'};
    for (const TAnyPath& p : paths.Refused())
        typed << p.Path;
    QList<UiSeams::TFileCall> chooserCalls;
    const QString chosen = Dir.filePath(QStringLiteral("chosen.pdf"));
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& call) {
        chooserCalls << call;
        return chosen;
    });
    int shown = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd)
            return int(QDialog::Rejected);
        ++shown;
        pd->show();
        const QList<QFileSystemModel*> models = pd->findChildren<QFileSystemModel*>();
        EXPECT_FALSE(models.isEmpty());
        for (QFileSystemModel* m : models)
            EXPECT_EQ(m->iconProvider(), UiSeams::NameIcons());
        auto* file = pd->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* browse = pd->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
        EXPECT_TRUE(file && browse);
        if (!file || !browse)
            return int(QDialog::Rejected);
        file->setEnabled(true);
        for (const QString& path : typed) {
            SCOPED_TRACE(path.toStdString());
            file->setFocus();
            file->clear();
            EXPECT_LT(AnyPathMs([&] {
                QTest::keyClicks(file, path);
                WaitUntil([] { return false; }, 100);
            }), 1000 + 100);
            EXPECT_EQ(file->text(), path);
        }
        // "..." runs the editor's own chooser, which takes kinds from names as well.
        browse->setEnabled(true);
        browse->click();
        EXPECT_EQ(file->text(), QDir::toNativeSeparators(chosen));
        return int(QDialog::Rejected);
    });
    auto dlg = Settings();
    dlg->PrintBtn->click();
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(chooserCalls.size(), 1);
    EXPECT_TRUE(chooserCalls[0].Save);
    EXPECT_TRUE(chooserCalls[0].Filter.contains(QStringLiteral("*.pdf")));
}

// A print to a PDF is kept for the next print only once the file was written: a path where
// no PDF can go (a pipe, a socket, a folder, a system file, a missing folder) is named with
// its cause and never offered again, and what stands there stays.
TEST_F(PrnDialogs, AnyPathAsOutputFileIsRefusedAndNotRemembered)
{
    QFile::remove(AppFolders::UserFile(QStringLiteral("Folders.ini")));
    const TAnyPaths paths;
    auto dlg = Settings();
    AnswerPrint(1, 5);
    for (const TAnyPath& p : paths.Refused()) {
        // Devices are left out: a fault here would put a PDF in their place.
        if (p.Path.startsWith(QStringLiteral("/dev/")) || QFileInfo(p.Path).canonicalFilePath().startsWith(QStringLiteral("/dev/"))
            || p.Cause == TUserFile::TooLarge)
            continue;
        SCOPED_TRACE(p.Name.toStdString());
        ASSERT_NE(TUserFile::Check(p.Path, -1), 0);
        const bool link = QFileInfo(p.Path).isSymLink(), file = QFileInfo(p.Path).isFile();
        Messages.clear();
        dlg->Printer().setOutputFileName(p.Path);
        EXPECT_LT(AnyPathMs([&] { dlg->PrintBtn->click(); }), 1000);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith(MsgText(632).arg(QDir::toNativeSeparators(p.Path)))) << Messages[0].toStdString();
        // Named by the write door: the kind of what stands there.
        ASSERT_NE(TSafeFile::KindRefused(p.Path), 0);
        EXPECT_TRUE(Messages[0].contains(WriteCauseText(TSafeFile::KindRefused(p.Path)))) << Messages[0].toStdString();
        EXPECT_EQ(QFileInfo(p.Path).isSymLink(), link);
        EXPECT_EQ(QFileInfo(p.Path).isFile(), file);
        EXPECT_EQ(RememberedPrintFile(), QString());
        EXPECT_TRUE(dlg->PrintBtn->isEnabled());
    }
    // A write the disk refuses is not remembered either; a written one is.
    const QString missing = Dir.filePath(QStringLiteral("missing/out.pdf"));
    dlg->Printer().setOutputFileName(missing);
    dlg->PrintBtn->click();
    EXPECT_EQ(RememberedPrintFile(), QString());
    const QString good = Dir.filePath(QStringLiteral("good.pdf"));
    dlg->Printer().setOutputFileName(good);
    dlg->PrintBtn->click();
    ASSERT_TRUE(QFileInfo(good).isFile());
    EXPECT_EQ(RememberedPrintFile(), good);
}

// The print dialog's OK checks the output file through the write door before the toolkit
// opens it for writing (which holds for good on a pipe): what is no plain file, a missing
// folder, a folder this user may not write, are named in the user's language and the
// dialog stays open; what the toolkit would say in English is never reached.
TEST_F(PrnDialogs, AnyTargetAsPrintFileIsCheckedAtOkBeforeTheToolkitOpensIt)
{
    QTemporaryDir tmp;
    struct TCase {
        QString Name, Path;
        int Cause;
    };
    std::vector<TCase> cases;
    TAnyTargetMaker maker;
    for (const TAnyTarget& t : AnyTargetRows()) {
        const QString path = tmp.filePath(QStringLiteral("out%1.pdf").arg(cases.size()));
        // A pipe's reader is held by the maker: a toolkit that opened it would not hang here.
        if (t.Cause && std::string(t.Name) != "a pipe with no reader" && maker.Make(t, path))
            cases.push_back({QString::fromStdString(AnyTargetName(t)), path, t.Cause});
    }
    cases.push_back({QStringLiteral("a missing folder"), tmp.filePath(QStringLiteral("missing/out.pdf")), ENOENT});
    if (::geteuid() != 0) {
        const QString locked = tmp.filePath(QStringLiteral("locked"));
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
        cases.push_back({QStringLiteral("no permission"), locked + QStringLiteral("/out.pdf"), EACCES});
    } else {
        std::cout << "[ skipped  ] no permission: root may write any folder\n";
    }
    int shown = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd)
            return int(QDialog::Rejected);
        ++shown;
        pd->show();
        auto* file = pd->findChild<QLineEdit*>(QStringLiteral("filename"));
        QDialogButtonBox* buttons = nullptr;
        for (QDialogButtonBox* b : pd->findChildren<QDialogButtonBox*>())
            if (b->window() == pd)
                buttons = b;
        EXPECT_TRUE(file && buttons);
        if (!file || !buttons || !buttons->button(QDialogButtonBox::Ok))
            return int(QDialog::Rejected);
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Name.toStdString());
            const TAnyTargetMaker::TWas was = TAnyTargetMaker::Was(c.Path);
            EXPECT_TRUE(file->isEnabled()) << "the dialog offers the file printer";
            file->setText(QDir::toNativeSeparators(c.Path));
            Messages.clear();
            EXPECT_LT(AnyPathMs([&] { buttons->button(QDialogButtonBox::Ok)->click(); }), 1000);
            EXPECT_EQ(Messages.size(), 1) << Messages.join(u'|').toStdString();
            const QString told = Messages.value(0);
            EXPECT_TRUE(told.contains(QDir::toNativeSeparators(c.Path))) << told.toStdString();
            EXPECT_TRUE(told.contains(WriteCauseText(c.Cause))) << told.toStdString();
            EXPECT_TRUE(pd->isVisible()) << "the dialog stays for another file";
            EXPECT_EQ(pd->result(), 0);
            EXPECT_TRUE(TAnyTargetMaker::Was(c.Path) == was);
        }
        return int(QDialog::Rejected);
    });
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(tmp.filePath(QStringLiteral("first.pdf")));
    int from = 0, to = 0;
    EXPECT_FALSE(ChoosePrinter(nullptr, printer, 3, from, to));
    EXPECT_EQ(shown, 1);
    QFile::setPermissions(tmp.filePath(QStringLiteral("locked")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A path where no PDF can go is refused before a sheet is painted: a large project's sheets
// take long to paint, and would only be thrown away.
TEST_F(PrnDialogs, RefusedOutputFileIsNamedBeforeAnySheetIsPainted)
{
    const TAnyPaths paths;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    int painted = 0;
    auto paint = [&painted](QPagedPaintDevice& d) {
        ++painted;
        QPainter p(&d);
        p.drawLine(0, 0, 100, 100);
        return p.end();
    };
    for (const TAnyPath& p : paths.Refused()) {
        // Devices are left out: a fault here would put a PDF in their place.
        if (p.Path.startsWith(QStringLiteral("/dev/")) || QFileInfo(p.Path).canonicalFilePath().startsWith(QStringLiteral("/dev/"))
            || p.Cause == TUserFile::TooLarge)
            continue;
        SCOPED_TRACE(p.Name.toStdString());
        Messages.clear();
        painted = 0;
        printer.setOutputFileName(p.Path);
        EXPECT_FALSE(RunPrintJob(printer, paint));
        EXPECT_EQ(painted, 0);
        ASSERT_EQ(Messages.size(), 1);
        EXPECT_TRUE(Messages[0].startsWith(MsgText(632).arg(QDir::toNativeSeparators(p.Path)))) << Messages[0].toStdString();
    }
    // A place a file can go is painted once and written.
    const QString good = Dir.filePath(QStringLiteral("painted.pdf"));
    printer.setOutputFileName(good);
    painted = 0;
    Messages.clear();
    EXPECT_TRUE(RunPrintJob(printer, paint));
    EXPECT_EQ(painted, 1);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(u'|').toStdString();
    EXPECT_TRUE(QFileInfo(good).isFile());
}
