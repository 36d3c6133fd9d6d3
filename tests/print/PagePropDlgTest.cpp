#include "PagePropFixture.h"

#include "pages/TImagePage.h"
#include "platform/CodePage.h"
#include "print/TListExport.h"
#include "print/TSaveAsDlg.h"
#include "print/TShowPagePropDlg.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "shell/TDocOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString Cell(const QTableView* grid, int row, int col)
{
    return grid->model()->index(row - 1, col).data().toString();
}

// build/tests/print/<name>
void SaveShot(QWidget& w, const char* name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/print");
    QDir().mkpath(dir);
    EXPECT_TRUE(w.grab().save(dir + QLatin1Char('/') + QLatin1String(name)));
}

}

class PagePropDlgTest : public PagePropTest {
protected:
    void SetUp() override
    {
        PagePropTest::SetUp();
        TDocOpener::SetHook([this](const QUrl& url) {
            Opened << url.toLocalFile();
            return true;
        });
    }
    void TearDown() override
    {
        TDocOpener::SetHook({});
        TSafeFile::SetFailHook({});
        PagePropTest::TearDown();
    }
    QStringList Opened;
};

// The page tab lists the selected page, the display choice and a click on a page refill
// the grid, the start-up tab lists the project-wide records only with the global choice,
// and coming back to the page tab starts at the first page again. Opened by the command.
TEST_F(PagePropDlgTest, TabsChoicesAndPagesRefillTheGrid)
{
    bool ran = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TShowPagePropDlg*>(&d);
        EXPECT_TRUE(dlg);
        if (!dlg)
            return int(QDialog::Rejected);
        ran = true;
        dlg->show();
        EXPECT_EQ(ShowPagePropDlg, dlg);
        EXPECT_FALSE(dlg->PgCtrlDB->isTabVisible(TShowPagePropDlg::AllTab));
        EXPECT_EQ(dlg->LsbPageSelect->count(), 3);
        EXPECT_EQ(dlg->LsbPageSelect->item(0)->text(), QStringLiteral("0: Main"));
        EXPECT_EQ(dlg->LsbPageSelect->currentRow(), 0);
        EXPECT_EQ(dlg->StrGridNormal->model()->rowCount(), 15);
        EXPECT_EQ(Cell(dlg->StrGridNormal, 1, 4), QStringLiteral("1000"));
        EXPECT_FALSE(dlg->ImgPage->pixmap().isNull());
        SaveShot(*dlg, "ShowPagePropDlg.png");

        // The second page: one blank row.
        QTest::mouseClick(dlg->LsbPageSelect->viewport(), Qt::LeftButton, {},
                          dlg->LsbPageSelect->visualItemRect(dlg->LsbPageSelect->item(1)).center());
        EXPECT_EQ(dlg->StrGridNormal->model()->rowCount(), 1);
        EXPECT_EQ(Cell(dlg->StrGridNormal, 1, 4), QString());
        QTest::keyClick(dlg->LsbPageSelect, Qt::Key_Down);
        EXPECT_EQ(dlg->StrGridNormal->model()->rowCount(), 520);

        // Global display: the page list is off, the picture empty; the page tab still lists the page.
        dlg->DispItems[1]->setChecked(true);
        EXPECT_FALSE(dlg->LsbPageSelect->isEnabled());
        EXPECT_TRUE(dlg->ImgPage->pixmap().isNull());

        dlg->PgCtrlDB->setCurrentIndex(TShowPagePropDlg::StartTab);
        EXPECT_EQ(dlg->StrGridNormal->model()->rowCount(), 5);
        EXPECT_EQ(Cell(dlg->StrGridNormal, 1, 5), MsgText(128));
        EXPECT_TRUE(dlg->ImgStartPage->pixmap().isNull());   // no start-up window open
        dlg->DispItems[0]->setChecked(true);
        EXPECT_EQ(dlg->StrGridNormal->model()->rowCount(), 1);

        dlg->PgCtrlDB->setCurrentIndex(TShowPagePropDlg::PageTab);
        EXPECT_EQ(dlg->LsbPageSelect->currentRow(), 0);
        EXPECT_EQ(dlg->StrGridNormal->model()->rowCount(), 15);
        return int(QDialog::Accepted);
    });
    Main().MmPgDataSaveClick(nullptr);
    EXPECT_TRUE(ran);
    EXPECT_EQ(ShowPagePropDlg, nullptr);
}

// Export: the listing switches to the whole project for good; the text file holds one
// block per item in CR LF lines and a closing dash line without line end, the workbook
// every cell as text; each is opened once written, and a file that cannot be written is
// reported, opened by nobody and leaves the old file as it was.
TEST_F(PagePropDlgTest, ExportsTextAndWorkbook)
{
    QTemporaryDir dir;
    QFile::remove(AppFolders::UserFile(QStringLiteral("Folders.ini")));  // no export made before
    TShowPagePropDlg dlg(&Main(), Env());
    dlg.show();
    struct TRun {
        int Format;
        QString Path;
    };
    TRun run{};
    QString proposed;
    UiSeams::SetFileHook([&](const UiSeams::TFileCall& c) {
        proposed = c.Dir;
        return run.Path;
    });
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* s = qobject_cast<TSaveAsDlg*>(&d);
        EXPECT_TRUE(s);
        if (!s)
            return int(QDialog::Rejected);
        s->show();
        SaveShot(*s, "SaveAsDlg.png");
        s->SetFormat(run.Format);
        QTest::mouseClick(s->OKBtn, Qt::LeftButton);
        return s->result();
    });

    run = {TSaveAsDlg::TextFile, dir.filePath(QStringLiteral("list.txt"))};
    dlg.BtnSaveAsClick(dlg.BtnSaveAs);
    // In the documents folder at first, never the program folder; then where it went last.
    EXPECT_EQ(proposed, AppFolders::DocumentsDir() + QStringLiteral("/PageTest.txt"));
    EXPECT_EQ(dlg.PgCtrlDB->currentIndex(), int(TShowPagePropDlg::AllTab));
    EXPECT_FALSE(dlg.PgCtrlDB->isTabVisible(TShowPagePropDlg::PageTab));
    const int items = int(dlg.List().Rows.size()) - 1;
    EXPECT_GT(items, 500);
    QFile text(run.Path);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray bytes = text.readAll();
    EXPECT_EQ(bytes, TListExport::TextBytes(dlg.List().Rows, 16));
    EXPECT_EQ(bytes.count("\r\n"), items * 16);
    EXPECT_TRUE(bytes.endsWith('\n' + QByteArray(62, '-')));
    EXPECT_EQ(Opened, QStringList{run.Path});

    run = {TSaveAsDlg::ExcelFile, dir.filePath(QStringLiteral("list.xlsx"))};
    dlg.BtnSaveAsClick(dlg.BtnSaveAs);
    EXPECT_EQ(proposed, QDir::cleanPath(dir.path()) + QStringLiteral("/PageTest.xlsx"));
    ASSERT_TRUE(QFileInfo::exists(run.Path));
    EXPECT_EQ(Opened.size(), 2);

    // A failed write: message 632 with its cause, the old file kept, nothing opened.
    TSafeFile::SetFailHook(TSafeFile::FailAt({}, TSafeFile::TStep::Write, 1));
    run = {TSaveAsDlg::TextFile, dir.filePath(QStringLiteral("list.txt"))};
    Messages.clear();
    dlg.BtnSaveAsClick(dlg.BtnSaveAs);
    EXPECT_EQ(Messages, QStringList{MsgText(632).arg(run.Path) + QStringLiteral("\n(") + MsgText(880) + u')'});
    ASSERT_TRUE(text.seek(0));
    EXPECT_EQ(QFile(run.Path).size(), bytes.size());
    run = {TSaveAsDlg::ExcelFile, dir.filePath(QStringLiteral("no/such/folder/list.xlsx"))};
    dlg.BtnSaveAsClick(dlg.BtnSaveAs);
    EXPECT_EQ(Messages.size(), 2);
    EXPECT_EQ(Opened.size(), 2);

    // Cancelled: nothing written, nothing said.
    run = {TSaveAsDlg::TextFile, QString()};
    dlg.BtnSaveAsClick(dlg.BtnSaveAs);
    EXPECT_EQ(Messages.size(), 2);
}

// The text layout byte for byte: a blank listing gives one block of 15 lines ending in
// " = "; texts go out in the legacy code page.
TEST(ListExport, TextLayoutByteForByte)
{
    qputenv("KIVEDIT_CODEPAGE", "CP950");
    QStringList head(16, QString());
    for (int c = 1; c < 16; ++c)
        head[c] = QStringLiteral("H%1").arg(c);
    const QByteArray dashes(62, '-');
    QByteArray blank = dashes + "\r\n";
    for (int c = 1; c < 16; ++c)
        blank += "H" + QByteArray::number(c) + " = \r\n";
    EXPECT_EQ(TListExport::TextBytes({head, QStringList(16, QString())}, 16), blank + dashes);

    QStringList item(16, QString());
    item[1] = QStringLiteral("換頁條件");
    item[4] = QStringLiteral("1000");
    const QByteArray two = TListExport::TextBytes({head, item, item}, 16);
    EXPECT_EQ(two.count(dashes), 3);
    EXPECT_TRUE(two.startsWith(dashes + "\r\nH1 = \xB4\xAB\xAD\xB6\xB1\xF8\xA5\xF3\r\n"));
    EXPECT_TRUE(two.contains("\r\nH4 = 1000\r\n"));
    EXPECT_FALSE(two.endsWith('\n'));
    qunsetenv("KIVEDIT_CODEPAGE");
}

// Under each of the four languages on a system whose code page is CP1252, the text file
// keeps every character of the listing: in the system's code page when it holds them, else
// in the language's, else in UTF-8 behind a byte-order mark.
TEST(ListExport, TextUnderEveryLanguageAsShown)
{
    const QByteArray old = qgetenv("KIVEDIT_CODEPAGE");
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    struct TCase {
        int Lang;
        QString Text;
        const char* Page;  // nullptr: UTF-8 with a byte-order mark
    };
    const TCase cases[] = {
        {0, QStringLiteral("換頁條件 Page 1"), "CP950"},
        {1, QStringLiteral("换页条件 Page 1"), "CP936"},
        {2, QStringLiteral("Seite ändern ÿ"), "CP1252"},
        {3, QStringLiteral("Смена страницы"), "CP1251"},
        {0, QStringLiteral("Page change"), "CP1252"},           // what the system's page holds stays there
        {0, QStringLiteral("換頁條件 / Смена"), nullptr},         // no single code page holds both
        {2, QStringLiteral("換頁條件"), nullptr},                 // Chinese texts under English
        {3, QStringLiteral("换页条件"), nullptr},
    };
    QStringList head(16, QString());
    for (int c = 1; c < 16; ++c)
        head[c] = QStringLiteral("H%1").arg(c);
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Lang << " " << c.Text.toStdString());
        QStringList item(16, QString());
        item[1] = c.Text;
        item[2] = QStringLiteral("D100");
        const QByteArray bytes = TListExport::TextBytes({head, item}, 16, c.Lang);
        const QByteArray bom("\xEF\xBB\xBF");
        QString read;
        if (c.Page) {
            EXPECT_EQ(TListExport::TextCodePage(c.Text, c.Lang), QLatin1String(c.Page));
            EXPECT_FALSE(bytes.startsWith(bom));
            read = CodePage::FromCodePage(bytes, QLatin1String(c.Page));
        } else {
            ASSERT_TRUE(bytes.startsWith(bom));
            read = QString::fromUtf8(bytes.mid(3));
        }
        EXPECT_TRUE(read.contains(QStringLiteral("\r\nH1 = ") + c.Text + QStringLiteral("\r\n"))) << qPrintable(read);
        EXPECT_TRUE(read.contains(QStringLiteral("\r\nH2 = D100\r\n")));
        EXPECT_FALSE(read.contains(u'?')) << "a character was lost";
    }
    if (old.isEmpty())
        qunsetenv("KIVEDIT_CODEPAGE");
    else
        qputenv("KIVEDIT_CODEPAGE", old);
}

// The workbook as an independent reader sees it: A1 empty, the headers in B1:P1, the row
// numbers in column A as text, every cell a string.
TEST(ListExport, WorkbookReadByOpenpyxl)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
        || QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import openpyxl")}) != 0)
        GTEST_SKIP() << "python3-openpyxl is not installed";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("l.xlsx"));
    QStringList head(16, QString());
    for (int c = 1; c < 16; ++c)
        head[c] = QStringLiteral("H%1").arg(c);
    QStringList item(16, QString());
    item[1] = QStringLiteral("換頁條件");
    item[4] = QStringLiteral("1000");
    ASSERT_TRUE(TListExport::WriteSheet(path, {head, item, QStringList(16, QString())}, 16));
    QProcess py;
    py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for r in ws.iter_rows(min_row=1, max_row=3, max_col=16):
    print("|".join("" if c.value is None else type(c.value).__name__ + ":" + c.value for c in r))
)"), path});
    ASSERT_TRUE(py.waitForFinished(20000));
    const QStringList lines = QString::fromUtf8(py.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3) << py.readAllStandardError().toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("|str:H1|str:H2|")));
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("|str:H15")));
    EXPECT_EQ(lines[1], QStringLiteral("str:1|str:換頁條件|||str:1000|||||||||||"));
    EXPECT_EQ(lines[2], QStringLiteral("str:2|||||||||||||||"));
}

// With the start-up window open and edited, the command stores it first; the start-up tab
// shows its picture and the whole listing ends with its objects on the start-up page.
TEST_F(PagePropDlgTest, StartUpWindowIsStoredPicturedAndListed)
{
    Main().MmStartPgClick(nullptr);
    ASSERT_TRUE(FirstPage);
    FirstPage->AddObj(1, 40, 40);
    FirstPage->AddObj(5, 0, 0);
    Main().EditMode = 1;
    Main().Modified = true;
    bool ran = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* dlg = qobject_cast<TShowPagePropDlg*>(&d);
        if (!dlg)
            return int(QDialog::Rejected);
        ran = true;
        dlg->show();
        dlg->PgCtrlDB->setCurrentIndex(TShowPagePropDlg::StartTab);
        EXPECT_FALSE(dlg->ImgStartPage->pixmap().isNull());
        SaveShot(*dlg, "ShowPagePropDlg-start.png");
        TPagePropList all(dlg->List().Env());
        all.FillAll();
        EXPECT_EQ(all.Rows.back()[5], MsgText(270));
        EXPECT_EQ(all.Rows.back()[4], QStringLiteral("5"));
        return int(QDialog::Accepted);
    });
    Main().MmPgDataSaveClick(nullptr);
    EXPECT_TRUE(ran);
    ASSERT_TRUE(Main().StartPgData);
    EXPECT_FALSE(Main().StartPgData->PgData.isEmpty());
    Main().ClearPrj();
}
