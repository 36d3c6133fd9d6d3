// The sheet model: geometries, cells, page counts, measuring of the object data and the
// listed lines, without drawing.
#include "print/PrnFixture.h"

#include "appui/TRecReader.h"
#include "pages/TPageEnv.h"
#include "pages/TPrntmp.h"
#include "projsettings/TPgJumpLogic.h"

namespace {

struct TGeomCase {
    int PerSheet;
    QSize Preview;
    double PreviewPicScale;  // model 0: 1 a dot, shrunk to fit the narrower cells
    QSize Sheet;
    int LineStep, Margin;
    double PicScale;         // 6 / n x 2 x 0.5
    int Cell;                // the cell checked, with its rectangle and scale
    QRect CellRect;
    int ScaleNum, ScaleDen;
};

const TGeomCase GeomCases[] = {
    {1, {360, 540}, 1.0, {2160, 3240}, 90, 60, 6.0, 0, {0, 0, 2160, 3240}, 1, 1},
    {2, {540, 360}, 340.0 * 2 / 3 / 256, {3240, 2160}, 90, 60, 3.0, 1, {1620, 0, 1620, 2160}, 2160, 3240},
    {4, {360, 540}, 340.0 / 2 / 256, {2160, 3240}, 88, 60, 1.5, 3, {1080, 1620, 1080, 1620}, 1, 2},
    {8, {540, 360}, 340.0 / 3 / 256, {3240, 2160}, 88, 56, 0.75, 5, {810, 1080, 810, 1080}, 2160, 6480},
};

}

TEST_F(PrnTest, GeometriesAndCellsPerPagesASheet)
{
    for (const TGeomCase& c : GeomCases) {
        SCOPED_TRACE(c.PerSheet);
        TPrnViewLogic v = View({}, 0, c.PerSheet);
        v.SetPreviewGeometry();
        EXPECT_EQ(QSize(v.SheetWidth, v.SheetHeight), c.Preview);
        EXPECT_EQ(QSize(v.PageWidth, v.PageHeight), QSize(360, 540));
        EXPECT_EQ(v.LineStep, 15);
        EXPECT_EQ(v.Margin, 10);
        EXPECT_EQ(v.OffsetX + v.OffsetY, 0);
        EXPECT_NEAR(v.PicScale, c.PreviewPicScale, 1e-9);

        // A4 at 300 dpi: 2480 x 3508 pixels, the sheet centred on it.
        const bool wide = c.Sheet.width() > c.Sheet.height();
        v.SetPrinterGeometry(wide ? QSize(3508, 2480) : QSize(2480, 3508));
        EXPECT_EQ(QSize(v.SheetWidth, v.SheetHeight), c.Sheet);
        EXPECT_EQ(QSize(v.PageWidth, v.PageHeight), QSize(2160, 3240));
        EXPECT_EQ(v.OffsetX, wide ? 134 : 160);
        EXPECT_EQ(v.OffsetY, wide ? 160 : 134);
        EXPECT_EQ(v.LineStep, c.LineStep);
        EXPECT_EQ(v.Margin, c.Margin);
        EXPECT_EQ(v.LeftMargin, c.Margin);
        EXPECT_DOUBLE_EQ(v.PicScale, c.PicScale);
        EXPECT_EQ(v.CellRect(c.Cell), c.CellRect);
        EXPECT_EQ(v.ScaleNum, c.ScaleNum);
        EXPECT_EQ(v.ScaleDen, c.ScaleDen);
        // The picture and its margins stay inside the cell.
        const double picW = 256 * v.PicScale, cellW = c.CellRect.width();
        EXPECT_LE(picW + 2.0 * v.Margin * v.ScaleNum / v.ScaleDen, cellW);

        // Letter: 2550 x 3300.
        v.SetPrinterGeometry(wide ? QSize(3300, 2550) : QSize(2550, 3300));
        EXPECT_EQ(v.OffsetX, wide ? 30 : 195);
        EXPECT_EQ(v.OffsetY, wide ? 195 : 30);
    }
}

TEST_F(PrnTest, PrinterTakesTheOrientationOfItsSheets)
{
    for (int n : {1, 2, 4, 8}) {
        QPrinter printer;
        printer.setResolution(TPrnViewLogic::Dpi);
        printer.setPageSize(QPageSize(QPageSize::A4));
        TPrnViewLogic v = View({}, 0, n);
        v.SetupPrinter(printer);
        EXPECT_EQ(printer.pageLayout().orientation(), n == 2 || n == 8 ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The sheet centred on the paper as the printer measures it at 300 dpi.
        const QSize paper = printer.pageLayout().fullRectPixels(TPrnViewLogic::Dpi).size();
        EXPECT_EQ(v.OffsetX, (paper.width() - v.SheetWidth) / 2) << n;
        EXPECT_EQ(v.OffsetY, (paper.height() - v.SheetHeight) / 2) << n;
        EXPECT_NEAR(v.OffsetX, n == 2 || n == 8 ? 134 : 160, 1) << n;
    }
}

// Model 7 pictures at a quarter of the page size: a real scale (0.5), never truncated to 0;
// model 1's large picture shrinks to fit the preview.
TEST_F(PrnTest, PictureScaleOfTheWideAndTheLargeModels)
{
    struct TModel { int Model; double Preview; double Printer; };
    for (const TModel m : {TModel{7, 0.5, 3.0}, TModel{1, 340.0 / 384, 2040.0 / 384}}) {
        SCOPED_TRACE(m.Model);
        Main().PanelModel = m.Model;
        DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), m.Model, 0);
        TPrnViewLogic v = View({});
        v.SetPreviewGeometry();
        EXPECT_NEAR(v.PicScale, m.Preview, 1e-9);
        v.SetPrinterGeometry({2480, 3508});
        EXPECT_NEAR(v.PicScale, m.Printer, 1e-9);
    }
}

TEST_F(PrnTest, PageAndSheetCounts)
{
    for (int i = 0; i < 3; ++i)
        AddPage(PageBlocks::FullPage());
    struct TCountCase { TPrnSettings Set; int Mode, PerSheet, Pages, Sheets; };
    const TCountCase cases[] = {
        {Only(true, false, false), 0, 1, 3, 3},
        {Only(true, false, false), 0, 2, 3, 2},
        {Only(false, true, false), 0, 1, 3, 3},
        {Only(false, false, false), 0, 1, 0, 0},
        {Only(false, false, false), 1, 1, 0, 0},
        {Only(false, true, false), 1, 1, 0, 0},  // by kind the conditions print with the data only
        {Only(true, false, true), 0, 1, 6, 6},   // a picture and one data page each
        {Only(false, false, true), 0, 8, 3, 1},
        {Only(true, false, false), 1, 1, 2, 2},  // two pictures a logical page
        {Only(true, true, true), 1, 4, 6, 2},  // one picture a logical page in the small cells
    };
    for (const TCountCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Set.Disp << c.Set.PgChx << c.Set.ObjInf << " mode " << c.Mode << " n "
                                        << c.PerSheet);
        TPrnViewLogic v = View(c.Set, c.Mode, c.PerSheet);
        v.SetPreviewGeometry();
        EXPECT_EQ(v.CountPages(), c.Pages);
        EXPECT_EQ(v.SheetCount(), c.Sheets);
        EXPECT_EQ(v.NextEnabled(), c.Sheets > 1);
        EXPECT_FALSE(v.PrevEnabled());
    }
}

TEST_F(PrnTest, StartUpPageWithoutItsBlockPrintsItsEmptyFrame)
{
    AddPage(PageBlocks::FullPage());
    TPrnSettings s;
    s.PgScope = 1;
    auto count = [&](int mode) {
        TPrnViewLogic v = View(s, mode);
        v.SetPreviewGeometry();
        return v.CountPages();
    };
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Main().StartPgData.reset();
        EXPECT_EQ(count(mode), 1) << "its picture alone";
        Main().StartPgData = std::make_unique<PgDataStr>();
        EXPECT_EQ(count(mode), 1) << "an empty block: its picture alone";
        Main().StartPgData->PgData = PageBlocks::FullPage();
        EXPECT_EQ(count(mode), 2) << "its picture and its data";
    }
    // No pages at all: nothing by kind either.
    Main().PgDataList.clear();
    s.PgScope = 3;
    EXPECT_EQ(count(1), 0);
}

TEST_F(PrnTest, ListedLinesByType)
{
    TPrnViewLogic v = View({});
    const auto host = Host(PageBlocks::FullPage() + PrnPages::Text({QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                                                    QStringLiteral("Gamma")}, 10, 20));
    ASSERT_EQ(host->ObjCount(), 7);
    const auto& objs = *host->ObjList;
    const QString kinds[] = {MsgText(113) + u':', MsgText(114) + u':', MsgText(115) + u':'};
    // The clock at (2, 2), 40 x 10 panel pixels, reading D288 at station 2 on port 1.
    const QStringList clock = v.ObjInfoLines(*objs[0]);
    ASSERT_EQ(clock.size(), 4);
    EXPECT_EQ(clock[0], QStringLiteral("--- ") + objs[0]->InfoTxt + QStringLiteral(" --- (X,Y) = (2,2)       [W,H] = [40,10]"));
    EXPECT_EQ(clock[2], kinds[1] + u'2');
    EXPECT_EQ(clock[3], kinds[2] + u'1');
    EXPECT_TRUE(clock[1].startsWith(kinds[0])) << qPrintable(clock[1]);
    // Lamp: its bit address (X20, bit 3); picture, units and shape: the header only.
    EXPECT_EQ(v.ObjInfoLines(*objs[1]).mid(1), (QStringList{kinds[0] + QStringLiteral("X23"), kinds[1] + u'1', kinds[2] + u'0'}));
    for (int i : {3, 4, 5})
        EXPECT_EQ(v.ObjInfoLines(*objs[size_t(i)]).size(), 1) << i;
    const QStringList text = v.ObjInfoLines(*objs[6]);
    EXPECT_EQ(text.mid(1), (QStringList{MsgText(112) + u':', QStringLiteral("Alpha"), QStringLiteral("Beta"),
                                        QStringLiteral("Gamma")}));
    EXPECT_TRUE(text[0].contains(QStringLiteral("(X,Y) = (10,20)"))) << qPrintable(text[0]);
    for (const auto& o : objs)
        EXPECT_EQ(TPrnViewLogic::ObjInfoLineCount(*o), v.ObjInfoLines(*o).size()) << o->ObjType;
    EXPECT_EQ(TPrnViewLogic::Num(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(TPrnViewLogic::Num(12), QStringLiteral("12"));
}

// A printed condition states what the page-change dialog lists: its operator and its value
// in the value's type and length, never "==" in decimal whatever the record holds.
TEST_F(PrnTest, PageChangeLinesAsShown)
{
    struct TCase {
        const char* Dev;
        int Kind, Op, Type, Len;  // Kind 0 bit, 16 value; Type 0 unsigned, 1 signed, 2 hex, 3 BCD
        qint32 Value;
        const char* Printed;
    };
    const TCase cases[] = {
        {"X20", 0, 0, 0, 0, 1, "X20 == ON Jump To Page:7"},
        {"X20", 0, 0, 0, 0, 0, "X20 == OFF Jump To Page:7"},
        {"D10", 16, 0, 1, 0, -5, "D10 = Int(-5) Jump To Page:7"},
        {"D50", 16, 1, 1, 0, -5, "D50 > Int(-5) Jump To Page:7"},
        {"D50", 16, 2, 0, 0, 65535, "D50 < UnInt(65535) Jump To Page:7"},
        {"D60", 16, 3, 2, 0, 0x1F0, "D60 >= HEX(1F0) Jump To Page:7"},
        {"D60", 16, 4, 3, 0, 0x1234, "D60 <= BCD(1234) Jump To Page:7"},
        {"D60", 16, 5, 2, 0, 0x1F0, "D60 != HEX(1F0) Jump To Page:7"},
        {"D70", 16, 1, 1, 1, -100000, "D70 > Int(-100000) Jump To Page:7"},
        {"D70", 16, 2, 0, 1, qint32(4000000000u), "D70 < UnInt(4000000000) Jump To Page:7"},
        {"D70", 16, 5, 2, 1, qint32(0xFFFFFFFFu), "D70 != HEX(FFFFFFFF) Jump To Page:7"},
        {"D70", 16, 0, 3, 1, 0x12345678, "D70 = BCD(12345678) Jump To Page:7"},
    };
    QByteArray block;
    for (const TCase& c : cases) {
        TPgJumpRec j{};
        j.Addr = DevInfo->DevTxtToAddr(QLatin1String(c.Dev), c.Kind == 0 ? 0 : 1, false, true);
        j.NameFlag = 1;
        j.Station = 1;
        j.Kind = quint8(c.Kind);
        j.OnOff = quint8(c.Value);
        j.CmpOp = quint8(c.Op);
        j.ValType = quint8(c.Type);
        j.ValLen = quint8(c.Len);
        j.CmpVal = c.Value;
        j.TargetPg = 7;
        block += PrnPages::Jump(j);
    }
    TPrnViewLogic v = View({});
    const auto host = Host(block);
    ASSERT_EQ(host->PgJmpList.size(), std::size(cases));
    TPgJumpEnv env;
    env.Dev = DevInfo.get();
    const TPgJumpLogic dialog(env);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const TPgJumpRec& rec = *host->PgJmpList[i];
        const QString printed = v.PgJumpLine(rec);
        EXPECT_EQ(printed, QLatin1String(cases[i].Printed)) << i;
        // The dialog's list row up to its own page suffix.
        const QString listed = dialog.PgJmpToText(rec);
        EXPECT_EQ(printed.section(QStringLiteral(" Jump To"), 0, 0), listed.section(QStringLiteral(" Jump To"), 0, 0)) << i;
    }
}

// Breaks fall where the drawing runs out of room: every line is on exactly one logical
// page, and a page's lines fill it down to four line steps above its bottom.
TEST_F(PrnTest, MeasuredBreaksKeepEveryLine)
{
    for (int n : {1, 4, 8}) {
        for (bool first : {false, true}) {
            SCOPED_TRACE(testing::Message() << "n " << n << " first " << first);
            TPrnViewLogic v = View({}, 0, n);
            v.SetPrinterGeometry({2480, 3508});
            const auto host = Host(PrnPages::Lamps(60) + PrnPages::Text(QStringList(50, QStringLiteral("x")), 0, 0));
            PrnPageData data;
            const int h = v.MeasureObjData(*host, data, first);
            const int sheets = (h - v.LineStep) / v.PageHeight + 1;
            ASSERT_EQ(sheets, int(data.Breaks.size()) + 1);
            ASSERT_GE(data.Breaks.size(), 2u);
            // Lines a logical page holds: its top, its heading, then down to the reserve.
            const int L = v.LineStep, bottom = v.PageHeight - 4 * L;
            const int firstRoom = (bottom - (3 * L + (first ? L : 0) + 2 * L)) / L + 1;
            const int room = (bottom - 5 * L) / L + 1;
            for (size_t b = 0; b < data.Breaks.size(); ++b) {
                const PrnBreak br = data.Breaks[b];
                int lines = br.Lines;
                for (int i = (b ? data.Breaks[b - 1].ObjIndex : 0); i < br.ObjIndex; ++i)
                    lines += TPrnViewLogic::ObjInfoLineCount(*(*host->ObjList)[size_t(i)]);
                if (b)
                    lines -= data.Breaks[b - 1].Lines;
                EXPECT_EQ(lines, b ? room : firstRoom) << b;
            }
            EXPECT_EQ(data.Breaks.back().ObjIndex, 60) << "the text runs over";
        }
    }
    // No objects: the headings take one logical page.
    TPrnViewLogic v = View({});
    v.SetPreviewGeometry();
    const auto empty = Host({});
    PrnPageData data;
    EXPECT_EQ((v.MeasureObjData(*empty, data, false) - v.LineStep) / v.PageHeight + 1, 1);
    EXPECT_TRUE(data.Breaks.empty());
}

// Printing holds the record reader library while its command lasts, and no longer.
TEST_F(PrnTest, TheReaderLibraryIsLoadedWhileThePrintCommandLasts)
{
    AddPage(PageBlocks::FullPage());
    const int version = TPageEnv::FromProject().PrjVersion;
    ASSERT_FALSE(TRecReaderHold::IsLoaded(version));
    {
        TPrnViewLogic v = View(Only(false, false, true), 0, 1);
        v.SetPreviewGeometry();
        EXPECT_TRUE(TRecReaderHold::IsLoaded(version));
        EXPECT_EQ(v.CountPages(), 1);
        EXPECT_TRUE(TRecReaderHold::IsLoaded(version));
    }
    EXPECT_FALSE(TRecReaderHold::IsLoaded(version));
}
