// Projects printed to PDF and read back: the texts with pdftotext, the page picture with
// pdftoppm, at the places the sheet geometry gives.
#include "print/PrnFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSet>

namespace {

QStringList Simplified(const QStringList& lines)
{
    QStringList out;
    for (const QString& l : lines)
        out << l.simplified();
    return out;
}

}

TEST_F(PrnTest, PdfTextHoldsEveryPartAndEveryListedLineOnce)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    AddPage(PageBlocks::FullPage() + PrnPages::BitJump(true, 3) + PrnPages::ValueJump(-5, 4)
                + PrnPages::Text({QStringLiteral("Alpha"), QStringLiteral("Beta")}, 10, 20),
            QStringLiteral("First"));
    AddPage(PrnPages::Lamps(60), QStringLiteral("Second"));
    TPrnViewLogic v = View({});
    const QString pdf = PrintPdf(v);
    const QStringList pages = PdfText(pdf);
    ASSERT_EQ(pages.size(), v.PageCount);
    // Kept beside the test program to be looked at.
    const QString kept = QCoreApplication::applicationDirPath() + QStringLiteral("/Printout.pdf");
    QFile::remove(kept);
    QFile::copy(pdf, kept);
    ASSERT_GT(v.PageCount, 4);

    const QString first = pages[0];
    EXPECT_TRUE(first.contains(MsgText(32))) << qPrintable(first);
    EXPECT_TRUE(first.contains(MsgText(73) + QStringLiteral("PageTest.kve")));
    EXPECT_TRUE(first.contains(QStringLiteral("Page: 1/%1").arg(v.PageCount)));
    EXPECT_TRUE(first.contains(QStringLiteral("Display--0  Title:First").simplified())
                || first.simplified().contains(QStringLiteral("Display--0 Title:First")));
    EXPECT_TRUE(first.contains(QStringLiteral("X20 == ON Jump To Page:3")));
    EXPECT_TRUE(first.contains(QStringLiteral("D10 = Int(-5) Jump To Page:4")));
    EXPECT_TRUE(first.contains(Main().MmPgJump->text().remove(u'&')));
    EXPECT_TRUE(pages[1].contains(MsgText(74)));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Page: %1/%1").arg(v.PageCount)));

    // The listed lines of both pages, in order, each exactly once.
    QStringList expected;
    for (int p = 0; p < 2; ++p) {
        const auto host = v.LoadPage(p);
        for (const auto& o : *host->ObjList)
            expected << v.ObjInfoLines(*o);
    }
    expected = Simplified(expected);
    const QSet<QString> wanted(expected.begin(), expected.end());
    QStringList printed;
    for (const QString& page : pages)
        for (const QString& line : Simplified(page.split(u'\n')))
            if (wanted.contains(line))
                printed << line;
    EXPECT_EQ(printed, expected);
}

TEST_F(PrnTest, PdfPictureShowsFrameAndObjectsWhereTheGeometryPutsThem)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    AddPage(PrnPages::Block(10, 5, 29, 14));
    for (int n : {1, 4}) {
        SCOPED_TRACE(n);
        TPrnViewLogic v = View(Only(true, false, false), 0, n);
        const QImage img = PdfPicture(PrintPdf(v, QStringLiteral("pic%1.pdf").arg(n)), 1);
        ASSERT_FALSE(img.isNull());
        // Heading (one line step down, two more), the page label (two, then one), the title.
        const int L = v.LineStep;
        const double s = double(v.ScaleNum) / v.ScaleDen;
        const double x0 = v.OffsetX + v.LeftMargin * s, y0 = v.OffsetY + 7 * L * s;
        const double w = 256 * v.PicScale, h = 128 * v.PicScale, dot = 2 * v.PicScale;
        auto dark = [&](double x, double y) {
            int darkest = 255;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    darkest = std::min(darkest, qGray(img.pixel(int(x) + dx, int(y) + dy)));
            return darkest < 100;
        };
        auto white = [&](double x, double y) { return qGray(img.pixel(int(x), int(y))) > 200; };
        // The outline.
        EXPECT_TRUE(dark(x0, y0 + h / 2));
        EXPECT_TRUE(dark(x0 + w, y0 + h / 2));
        EXPECT_TRUE(dark(x0 + w / 2, y0));
        EXPECT_TRUE(dark(x0 + w / 2, y0 + h));
        EXPECT_TRUE(white(x0 + w / 2, y0 + h / 2 + 10 * dot));
        // The filled rectangle over panel pixels 10-29 by 5-14.
        EXPECT_TRUE(dark(x0 + 20 * dot, y0 + 10 * dot));
        EXPECT_TRUE(white(x0 + 9 * dot, y0 + 10 * dot));
        EXPECT_TRUE(white(x0 + 31 * dot, y0 + 10 * dot));
        EXPECT_TRUE(white(x0 + 20 * dot, y0 + 4 * dot));
        EXPECT_TRUE(white(x0 + 20 * dot, y0 + 16 * dot));
        EXPECT_FALSE(dark(x0 + 20 * dot, y0 + 16 * dot));
    }
}

// What the check boxes and the two modes put on the first logical pages, read back from PDF.
TEST_F(PrnTest, PdfTextFollowsTheSettings)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    AddPage(PrnPages::BitJump(true, 3) + PrnPages::Lamps(2), QStringLiteral("Alpha"));
    AddPage(PrnPages::Lamps(1), QStringLiteral("Beta"));
    Main().StartPgData = std::make_unique<PgDataStr>();
    Main().StartPgData->PgData = PrnPages::Lamps(1);
    const QString start = Main().MmStartPg->text().remove(u'&');
    const QString file = MsgText(73) + QStringLiteral("PageTest.kve");
    struct TCase {
        const char* Name;
        TPrnSettings Set;
        int Mode;
        QStringList Has;     // on the first PDF page, whitespace simplified
        QStringList HasNot;
    };
    TPrnSettings noFile, noTitle, pgChxOnly = Only(false, true, false), dispOnly = Only(true, false, false), scope1;
    noFile.FileName = false;
    noTitle.Title = false;
    scope1.PgScope = 1;
    const TCase cases[] = {
        {"no file name", noFile, 0, {MsgText(32), QStringLiteral("Display--0 Title:Alpha")}, {file}},
        {"no title", noTitle, 0, {file, QStringLiteral("Display--0")}, {QStringLiteral("Title:")}},
        {"conditions only", pgChxOnly, 0, {QStringLiteral("Page: 1/2"), QStringLiteral("X20 == ON Jump To Page:3")},
         {QStringLiteral("Display--")}},
        {"pictures by kind", dispOnly, 1,
         {QStringLiteral("Page: 1/1"), QStringLiteral("Display--0 Title:Alpha"), QStringLiteral("Display--1 Title:Beta")}, {}},
        {"start-up page", scope1, 0, {QStringLiteral("Display-- 0 Title:") + start}, {QStringLiteral("Alpha")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPrnViewLogic v = View(c.Set, c.Mode);
        const QStringList pages = PdfText(PrintPdf(v));
        ASSERT_FALSE(pages.isEmpty());
        const QString first = pages[0].simplified();
        for (const QString& s : c.Has)
            EXPECT_TRUE(first.contains(s.simplified())) << qPrintable(s) << "\n" << qPrintable(pages[0]);
        for (const QString& s : c.HasNot)
            EXPECT_FALSE(first.contains(s)) << qPrintable(s);
    }

    // By kind with everything: the data part's own title line, the conditions with the page
    // label on their heading's line, then the object data.
    TPrnViewLogic v = View({}, 1);
    const QStringList pages = PdfText(PrintPdf(v));
    ASSERT_EQ(pages.size(), 3);
    const QStringList lines = Simplified(pages[1].split(u'\n'));
    const qsizetype title = lines.indexOf(QStringLiteral("Display - 0 Title:Alpha"));
    ASSERT_GE(title, 0) << qPrintable(pages[1]);
    EXPECT_TRUE(lines[title + 1].contains(QStringLiteral("Page: 2/3")));
    EXPECT_TRUE(lines[title + 1].contains(Main().MmPgJump->text().remove(u'&')));
    EXPECT_EQ(lines[title + 2], QStringLiteral("X20 == ON Jump To Page:3"));
    EXPECT_TRUE(pages[1].contains(MsgText(74)));
}

// The start-up screen prints its own block and nothing of the normal pages: empty, its
// heading, page label, title and an empty frame; with objects, those pictured and listed.
// Objects the start-up screen cannot hold (a clock) are not part of it, as in its window.
TEST_F(PrnTest, StartUpScreenPrintsOnlyItsOwnBlock)
{
    if (!HavePoppler())
        GTEST_SKIP() << "poppler-utils is not installed";
    // Page 0 holds a text over the middle of the panel and a lamp: neither may show.
    AddPage(PrnPages::Text({QStringLiteral("Alpha")}, 60, 30) + PrnPages::Lamps(1), QStringLiteral("First"));
    const QString start = Main().MmStartPg->text().remove(u'&');
    TPrnSettings s;
    s.PgScope = 1;
    const QByteArray objects = PrnPages::Block(10, 5, 29, 14) + PrnPages::Text({QStringLiteral("Gamma")}, 40, 40);
    struct TCase {
        const char* Name;
        bool HasEntry;     // the project has a start-up page entry at all
        QByteArray Block;
        bool Shown;        // objects of the start-up screen are printed
    };
    const TCase cases[] = {
        {"no entry", false, {}, false},
        {"empty", true, {}, false},
        {"clock only", true, PageBlocks::Clock(12, 8), false},
        {"objects", true, objects, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Main().StartPgData.reset();
        if (c.HasEntry) {
            Main().StartPgData = std::make_unique<PgDataStr>();
            Main().StartPgData->PgData = c.Block;
        }
        TPrnViewLogic v = View(s);
        const QString pdf = PrintPdf(v, QStringLiteral("start-%1.pdf").arg(QString::fromLatin1(c.Name).remove(u' ')));
        const QStringList pages = PdfText(pdf);
        ASSERT_EQ(pages.size(), c.Shown ? 2 : 1);
        const QString all = pages.join(u'\n').simplified();
        EXPECT_TRUE(all.contains(MsgText(32))) << qPrintable(all);
        EXPECT_TRUE(all.contains(QStringLiteral("Page: 1/%1").arg(pages.size())));
        EXPECT_TRUE(all.contains((QStringLiteral("Display-- 0 Title:") + start).simplified()));
        EXPECT_FALSE(all.contains(QStringLiteral("Alpha")));
        EXPECT_FALSE(all.contains(QStringLiteral("X20"))) << "page 0's lamp is listed";
        EXPECT_FALSE(all.contains(QStringLiteral("(X,Y)")) && !c.Shown) << qPrintable(all);
        EXPECT_EQ(all.contains(MsgText(74)), c.Shown);
        EXPECT_EQ(all.contains(QStringLiteral("Gamma")), c.Shown);

        // The frame is drawn; page 0's text is not in it; the start-up block is.
        const QImage img = PdfPicture(pdf, 1);
        ASSERT_FALSE(img.isNull());
        const int L = v.LineStep;
        const double sc = double(v.ScaleNum) / v.ScaleDen;
        const double x0 = v.OffsetX + v.LeftMargin * sc, y0 = v.OffsetY + 7 * L * sc;
        const double w = 256 * v.PicScale, h = 128 * v.PicScale, dot = 2 * v.PicScale;
        auto darkIn = [&](double x, double y, double wide, double high) {
            for (int yy = int(y); yy < int(y + high); ++yy)
                for (int xx = int(x); xx < int(x + wide); ++xx)
                    if (qGray(img.pixel(xx, yy)) < 100)
                        return true;
            return false;
        };
        EXPECT_TRUE(darkIn(x0 - 3, y0 + h / 2, 6, 1)) << "left side of the frame";
        EXPECT_TRUE(darkIn(x0 + w - 3, y0 + h / 2, 6, 1)) << "right side of the frame";
        EXPECT_FALSE(darkIn(x0 + 60 * dot, y0 + 30 * dot, 30 * dot, 8 * dot)) << "page 0's text";
        EXPECT_EQ(darkIn(x0 + 15 * dot, y0 + 8 * dot, 4 * dot, 4 * dot), c.Shown) << "the start-up block";
    }
}
