#include "print/TBtnLab.h"
#include "print/TBtnLabPrint.h"

#include "appui/ShowMsg.h"
#include "platform/ui/UiSeams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPrintDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class BtnLabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        UiSeams::SetMsgBoxHook([this](const UiSeams::TMsgBoxCall& c) {
            Messages << c.Text;
            return QMessageBox::Ok;
        });
        BtnLabPrint = &Print;
    }
    void TearDown() override
    {
        BtnLabPrint = nullptr;
        UiSeams::ResetHooks();
        QPrinter& p = TBtnLabPrint::Printer();
        p.setOutputFileName(QString());
        p.setOutputFormat(QPrinter::NativeFormat);
    }
    // Chooses a font of the given size in the font dialog.
    void ChooseFont(TBtnLab& dlg, int points)
    {
        UiSeams::SetFontHook([points](const QFont& initial) {
            QFont f = initial;
            f.setPointSize(points);
            return std::optional<QFont>(f);
        });
        QTest::mouseClick(dlg.BtnFont, Qt::LeftButton);
    }
    TBtnLabPrint Print;
    QStringList Messages;
};

}

// The F1 field's limit follows the font dialog's size when its text changes: up to 10
// points 6, 12-16 4, 17 and above 2, 11 keeps the limit; typing stops at the limit, a
// lower limit keeps what was typed, and F2 takes 6 whatever the font.
TEST_F(BtnLabTest, F1LimitByFontSize)
{
    struct TCase { int Points; int Before; int Limit; };
    for (const TCase& c : {TCase{8, 2, 6}, TCase{10, 4, 6}, TCase{11, 4, 4}, TCase{11, 6, 6}, TCase{12, 6, 4},
                           TCase{16, 2, 4}, TCase{17, 6, 2}, TCase{40, 4, 2}})
        EXPECT_EQ(TBtnLab::F1Limit(c.Points, c.Before), c.Limit) << c.Points;

    TBtnLab dlg;
    dlg.show();
    ChooseFont(dlg, 12);
    QTest::keyClicks(dlg.cxTextEdit1, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(dlg.cxTextEdit1->text(), QStringLiteral("ABCD"));
    QTest::keyClicks(dlg.cxTextEdit2, QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(dlg.cxTextEdit2->text(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(Print.cxTextEdit1->font().pointSize(), 12);

    // A larger font: the four letters stay, no more are taken; deleting works.
    ChooseFont(dlg, 20);
    QTest::keyClicks(dlg.cxTextEdit1, QStringLiteral("E"));
    EXPECT_EQ(dlg.cxTextEdit1->text(), QStringLiteral("ABCD"));
    QTest::keyClick(dlg.cxTextEdit1, Qt::Key_Backspace);
    EXPECT_EQ(dlg.cxTextEdit1->text(), QStringLiteral("ABC"));
    EXPECT_EQ(TBtnLab::MaxLength(dlg.cxTextEdit1), 2);
    QTest::keyClicks(dlg.cxTextEdit1, QStringLiteral("X"));
    EXPECT_EQ(dlg.cxTextEdit1->text(), QStringLiteral("ABC"));

    // Cancelled font dialog: nothing changes.
    UiSeams::SetFontHook([](const QFont&) { return std::optional<QFont>(); });
    QTest::mouseClick(dlg.BtnFont, Qt::LeftButton);
    EXPECT_EQ(dlg.FontDialog1.pointSize(), 20);

    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/print");
    QDir().mkpath(dir);
    EXPECT_TRUE(dlg.grab().save(dir + QStringLiteral("/BtnLab.png")));
}

// The strip on a PDF printer: five boxes of 13.23 x 8.73 mm with left edges at 0, 17.99,
// 35.72, 53.45 and 70.91 mm, the label typed under F3 in the third box; each print is a
// job of its own. A printer that cannot start is reported.
TEST_F(BtnLabTest, StripOnPdf)
{
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-v")}) < 0)
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("strip.pdf"));
    QPrinter& printer = TBtnLabPrint::Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setFullPage(true);

    TBtnLab dlg;
    QTest::keyClicks(dlg.cxTextEdit4, QStringLiteral("F3X"));
    UiSeams::SetExecHook([](QDialog&) { return int(QDialog::Accepted); });  // the printer set above
    QTest::mouseClick(dlg.BtnPrinter, Qt::LeftButton);
    ASSERT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Print.cxTextEdit4->text(), QStringLiteral("F3X"));

    const int dpi = 600;
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"),
                                QString::number(dpi), QStringLiteral("-W"), QStringLiteral("2200"), QStringLiteral("-H"),
                                QStringLiteral("400"), QStringLiteral("-singlefile"), pdf, tmp.filePath(QStringLiteral("p"))}), 0);
    const QImage img = QImage(tmp.filePath(QStringLiteral("p.png")));
    ASSERT_FALSE(img.isNull()) << QDir(tmp.path()).entryList().join(QLatin1Char(' ')).toStdString();
    auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
    auto mm = [&](double px) { return px * 25.4 / dpi; };
    // Left edges: dark runs along a row just inside the top frame line.
    const int row = int(3.0 / 25.4 * dpi);   // 3 mm down, above the texts
    std::vector<int> starts, ends;
    for (int x = 0; x < img.width(); ++x) {
        if (dark(x, row) && (x == 0 || !dark(x - 1, row)))
            starts.push_back(x);
        if (dark(x, row) && (x + 1 == img.width() || !dark(x + 1, row)))
            ends.push_back(x + 1);
    }
    ASSERT_EQ(starts.size(), 10u);   // left and right frame lines of five boxes
    const double lefts[] = {0, 17.99, 35.72, 53.45, 70.91};
    for (int k = 0; k < 5; ++k) {
        EXPECT_NEAR(mm(starts[size_t(2 * k)]), lefts[k], 0.2) << k;
        EXPECT_NEAR(mm(ends[size_t(2 * k + 1)] - starts[size_t(2 * k)]), 13.23, 0.2) << k;
    }
    // Height: the frame lines down the left edge of the first box.
    const int col = starts[0] + 1;
    int top = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        if (dark(col, y)) {
            if (top < 0)
                top = y;
            bottom = y + 1;
        }
    EXPECT_NEAR(mm(bottom - top), 8.73, 0.2);

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    const int at = int(html.indexOf(QStringLiteral(">F3X<")));
    ASSERT_GE(at, 0) << html.toStdString();
    const QString word = html.left(at);
    const int xMinAt = int(word.lastIndexOf(QStringLiteral("xMin=\"")));
    const double xMin = word.mid(xMinAt + 6).section(QLatin1Char('"'), 0, 0).toDouble() * 25.4 / 72.0;
    EXPECT_GT(xMin, 35.72);
    EXPECT_LT(xMin, 35.72 + 13.23);

    // The strip as the printer gets it, at twice the form's size: build/tests/print/BtnLabPrint.png
    QImage strip(TBtnLabPrint::StripWidth * 2, TBtnLabPrint::StripHeight * 2, QImage::Format_RGB32);
    {
        QPainter p(&strip);
        Print.PaintStrip(p, 2.0);
    }
    const QString shots = QCoreApplication::applicationDirPath() + QStringLiteral("/print");
    QDir().mkpath(shots);
    EXPECT_TRUE(strip.save(shots + QStringLiteral("/BtnLabPrint.png")));

    // A PDF file that cannot be written: message 632 with the cause, nothing printed.
    const QString missing = tmp.filePath(QStringLiteral("no/such/folder/strip.pdf"));
    printer.setOutputFileName(missing);
    QTest::mouseClick(dlg.BtnPrinter, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{MsgText(632).arg(missing) + QStringLiteral("\n(") + MsgText(882) + u')'});
}

// Print asks for the printer as File > Print does, a PDF file among the choices; the
// strip lands in the file chosen there. Cancelled, nothing is printed or said.
TEST_F(BtnLabTest, UserWindowsPrintOffersThePdfPrinter)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed";
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("labels.pdf"));
    TBtnLab dlg;
    QTest::keyClicks(dlg.cxTextEdit1, QStringLiteral("RUN"));
    QTest::keyClicks(dlg.cxTextEdit5, QStringLiteral("OFF"));
    int asked = 0;
    bool accept = false;
    UiSeams::SetExecHook([&](QDialog& d) {
        auto* pd = qobject_cast<QPrintDialog*>(&d);
        if (!pd)
            return int(QDialog::Rejected);
        ++asked;
        EXPECT_TRUE(pd->testOption(QAbstractPrintDialog::PrintToFile));
        if (!accept)
            return int(QDialog::Rejected);
        // The user's choice of "Print to file (PDF)".
        pd->printer()->setOutputFormat(QPrinter::PdfFormat);
        pd->printer()->setOutputFileName(pdf);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(dlg.BtnPrinter, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(Messages.isEmpty());

    accept = true;
    QTest::mouseClick(dlg.BtnPrinter, Qt::LeftButton);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(20000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput()).simplified();
    EXPECT_TRUE(words.contains(QStringLiteral("RUN"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("OFF"))) << words.toStdString();
}
