#include "print/TPrnViewLogic.h"

#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/PgDataStr.h"
#include "pages/TImagePage.h"
#include "pages/TPrntmp.h"
#include "print/TPrintPage.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

TPrnViewLogic::TPrnViewLogic(TPrintEnv env, TPrnSettings set)
    : FEnv(std::move(env)), FSet(set), FHold(std::make_unique<TRecReaderHold>(TPageEnv::FromProject().PrjVersion))
{
}

TPrnViewLogic::~TPrnViewLogic() = default;
TPrnViewLogic::TPrnViewLogic(TPrnViewLogic&&) noexcept = default;

namespace {
// The page picture's factor by model: the wide model 7 prints at half the others' scale.
double PrnModelFactor(const TPageEnv& env)
{
    return env.ModelIndex() == 7 ? 0.25 : 0.5;
}

double PrnDefaultPageSize(const TPageEnv& env)
{
    return env.Dev && env.Dev->Default_PageSize > 0 ? double(env.Dev->Default_PageSize) : 1.0;
}

bool PrnWide(int pagesPerSheet)
{
    return pagesPerSheet == 2 || pagesPerSheet == 8;
}
}

void TPrnViewLogic::SetPreviewGeometry()
{
    FPrinterPage = {};
    Fit = 1;
    SheetWidth = PrnWide(PagesPerSheet) ? 540 : 360;
    SheetHeight = PrnWide(PagesPerSheet) ? 360 : 540;
    PageWidth = 360;
    PageHeight = 540;
    OffsetX = OffsetY = 0;
    LineStep = 15;
    LeftMargin = Margin = 10;
    SetScaleAndPicture(PrnDefaultPageSize(FEnv.Page) * PrnModelFactor(FEnv.Page));
}

void TPrnViewLogic::SetPrinterGeometry(QSize page)
{
    const int n = PagesPerSheet;
    FPrinterPage = page;
    SheetWidth = PrnWide(n) ? 3240 : 2160;
    SheetHeight = PrnWide(n) ? 2160 : 3240;
    PageWidth = 2160;
    PageHeight = 3240;
    // A page smaller than the sheet (A5) takes the whole sheet scaled down, never a cut one;
    // the offsets centre it in the sheet's units.
    Fit = page.width() > 0 && page.height() > 0
              ? std::min({1.0, double(page.width()) / SheetWidth, double(page.height()) / SheetHeight})
              : 1.0;
    OffsetX = int((page.width() / Fit - SheetWidth) / 2);
    OffsetY = int((page.height() / Fit - SheetHeight) / 2);
    LineStep = (90 / n) * n;
    LeftMargin = Margin = (60 / n) * n;
    SetScaleAndPicture(6.0 / n * PrnDefaultPageSize(FEnv.Page) * PrnModelFactor(FEnv.Page));
}

void TPrnViewLogic::SetupPrinter(QPagedPaintDevice& printer)
{
    printer.setPageOrientation(PrnWide(PagesPerSheet) ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    SetPrinterGeometry(printer.pageLayout().fullRectPixels(Dpi).size());
}

// The picture keeps its model's scale unless that would not fit the cell: it must leave the
// margins beside it and the eight line steps of labels around it.
void TPrnViewLogic::SetScaleAndPicture(double base)
{
    CellRect(0);
    const QSize dots = TPrintPage::Dots(FEnv.Page);
    const double cell = double(ScaleNum) / ScaleDen;
    const double fitW = (PageWidth - 2 * LeftMargin) * cell / dots.width();
    const double fitH = (PageHeight - 8 * LineStep) * cell / dots.height();
    PicScale = std::max(0.0, std::min({base, fitW, fitH}));
}

QRect TPrnViewLogic::CellRect(int i)
{
    const int w = SheetWidth, h = SheetHeight;
    switch (PagesPerSheet) {
    case 2:
        ScaleNum = h;
        ScaleDen = w;
        return {(w / 2) * (i % 2), 0, w / 2, h};
    case 4:
        ScaleNum = 1;
        ScaleDen = 2;
        return {(w / 2) * (i % 2), (h / 2) * (i / 2), w / 2, h / 2};
    case 8:
        ScaleNum = h;
        ScaleDen = 2 * w;
        return {(w / 4) * (i % 4), (h / 2) * (i / 4), w / 4, h / 2};
    default:
        ScaleNum = ScaleDen = 1;
        return {0, 0, w, h};
    }
}

int TPrnViewLogic::PictureHeight() const
{
    const double target = TPrintPage::Dots(FEnv.Page).height() * PicScale;
    return int(std::ceil(target * ScaleDen / ScaleNum));
}

// Each picture takes its title line, its picture and two line steps after it; the first also
// the page label above it, the first logical page also the heading.
int TPrnViewLogic::PicturesPerPage() const
{
    return std::max(1, (PageHeight - 8 * LineStep) / (PictureHeight() + 3 * LineStep));
}

int TPrnViewLogic::PagesToPrint() const
{
    // The start-up screen is one page: empty, it still prints its frame.
    if (FSet.PgScope == 1)
        return 1;
    return FEnv.Pages ? int(FEnv.Pages->size()) : 0;
}

int TPrnViewLogic::PagesListed() const
{
    if (FSet.PgScope == 1)
        return FEnv.StartPg && !FEnv.StartPg->PgData.isEmpty() && LoadPage(0, false)->ObjCount() > 0 ? 1 : 0;
    return PagesToPrint();
}

int TPrnViewLogic::SheetCount() const
{
    return PageCount > 0 ? (PageCount - 1) / PagesPerSheet + 1 : 0;
}

void TPrnViewLogic::FreePageData()
{
    PageDataList.reset();
    FDrawn.reset();
    FDrawnIndex = -1;
}

TPrntmp& TPrnViewLogic::DrawnPage(int index)
{
    if (!FDrawn || FDrawnIndex != index) {
        FDrawn.reset();
        // Objects are painted when the picture needs them; the listing only reads them.
        FDrawn = LoadPage(index, false);
        FDrawnIndex = index;
    }
    Prntmp = FDrawn.get();
    return *FDrawn;
}

std::unique_ptr<TPrntmp> TPrnViewLogic::LoadPage(int index, bool paint) const
{
    auto host = std::make_unique<TPrntmp>();
    host->Scale = 1.0f;
    host->PaintOnAttach = paint;
    Prntmp = host.get();
    if (FSet.PgScope == 1) {
        // What the start-up screen shows: objects of other kinds in its block are not part
        // of it, as its window does not take them.
        host->Takes = &TImagePage::HoldsType;
        if (FEnv.StartPg)
            host->DataToPage(FEnv.StartPg->PgData, 0, int(FEnv.StartPg->PgData.size()));
        host->PageNo = 0;
        host->Title = FEnv.StartPgCaption;
    } else if (FEnv.Pages && index >= 0 && size_t(index) < FEnv.Pages->size()) {
        const PgDataStr& entry = *(*FEnv.Pages)[size_t(index)];
        host->DataToPage(entry.PgData, 0, int(entry.PgData.size()));
        host->PageNo = index;
        host->Title = entry.Title;
    }
    return host;
}

int TPrnViewLogic::CountPages()
{
    TotalHeight = 0;
    FreePageData();
    PageDataList.emplace();
    const int pages = PagesToPrint();
    if (PrnMode == 0) {
        if (FSet.Disp || FSet.PgChx)
            TotalHeight += pages * PageHeight;
    } else if (FSet.Disp && pages > 0) {
        TotalHeight += (FSet.PgScope == 1 ? 1 : (pages - 1) / PicturesPerPage() + 1) * PageHeight;
    }
    if (FSet.ObjInf) {
        // Only when no picture page comes first does a page's data share the heading's page.
        const bool dataFirst = !FSet.Disp && (PrnMode == 1 || !FSet.PgChx);
        const int listed = PagesListed();
        for (int i = 0; i < listed; ++i) {
            const auto host = LoadPage(i, false);
            PrnPageData data;
            const int h = MeasureObjData(*host, data, dataFirst && i == 0);
            data.SheetCount = (h - LineStep) / PageHeight + 1;
            TotalHeight += data.SheetCount * PageHeight;
            PageDataList->push_back(std::move(data));
        }
    }
    PageCount = PageHeight > 0 ? TotalHeight / PageHeight : 0;
    return PageCount;
}

int TPrnViewLogic::DataTop(bool first) const
{
    // Below the heading (two line steps under its first line) and the file-name line, or the
    // three line steps at the top of every other logical page.
    return first ? 3 * LineStep + (FSet.FileName ? LineStep : 0) : 3 * LineStep;
}

int TPrnViewLogic::DataHeaderHeight(const TPrntmp& host) const
{
    if (PrnMode == 0)
        return 2 * LineStep;
    int h = LineStep + 2 * LineStep;
    if (FSet.PgChx)
        h += (int(host.PgJmpList.size()) + 2) * LineStep;
    return h;
}

// Lines go where the drawing puts them: a line may start no lower than four line steps above
// the logical page's bottom; an object that does not fit goes on with its next line on the
// next logical page, below the repeated section heading.
int TPrnViewLogic::MeasureObjData(TPrntmp& host, PrnPageData& data, bool first) const
{
    const int step = LineStep;
    const int bottom = PageHeight - 4 * step;
    int y = DataTop(first) + DataHeaderHeight(host);
    int pages = 0;
    for (int i = 0; i < host.ObjCount(); ++i) {
        const int lines = ObjInfoLineCount(*(*host.ObjList)[size_t(i)]);
        int done = 0;
        for (;;) {
            const int room = y <= bottom ? (bottom - y) / step + 1 : 0;
            if (lines - done <= room) {
                y += (lines - done) * step;
                break;
            }
            done += room;
            data.Breaks.push_back({i, done});
            ++pages;
            y = DataTop(false) + 2 * step;
        }
    }
    return pages * PageHeight + y;
}
