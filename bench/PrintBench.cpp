// Printing a project of 255 pages, each holding as many objects as the largest panel model
// allows: counting the logical pages with the object data measured, and the whole listing
// (picture parts and every object's lines) printed to PDF.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "print/TPrnViewLogic.h"
#include "shell/TVhm.h"
#include "shell/TVhmPrintCmds.h"

#include <QApplication>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 255;

TVhm& Setup()
{
    return BenchPages::MixedProject(QStringLiteral("PrintBench"), Pages);
}

void BM_CountPages(benchmark::State& state)
{
    TVhm& vhm = Setup();
    int pages = 0;
    for (auto _ : state) {
        TPrnViewLogic v(PrintEnvOf(vhm), {});
        v.SetPrinterGeometry({2480, 3508});
        pages = v.CountPages();
    }
    state.counters["logical pages"] = pages;
    state.counters["objects"] = double(DevInfo->ObjNumber) * Pages;
}
BENCHMARK(BM_CountPages)->Unit(benchmark::kMillisecond);

// Every page's object data (the all-data listing), printed to PDF at one logical page a sheet.
void BM_Listing(benchmark::State& state)
{
    TVhm& vhm = Setup();
    QTemporaryDir dir;
    TPrnSettings set;
    set.Disp = set.PgChx = state.range(0) != 0;
    int sheets = 0;
    for (auto _ : state) {
        QPrinter printer;
        printer.setResolution(TPrnViewLogic::Dpi);
        printer.setFullPage(true);
        printer.setOutputFileName(dir.filePath(QStringLiteral("listing.pdf")));
        TPrnViewLogic v(PrintEnvOf(vhm), set);
        v.SetupPrinter(printer);
        v.CountPages();
        v.FromSheet = 1;
        v.ToSheet = sheets = v.SheetCount();
        v.PrintAll(printer);
    }
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_Listing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// The listing's own work: every page decoded once and every object's lines made.
void BM_ListedLines(benchmark::State& state)
{
    TVhm& vhm = Setup();
    qsizetype lines = 0;
    for (auto _ : state) {
        TPrnViewLogic v(PrintEnvOf(vhm), {});
        v.SetPrinterGeometry({2480, 3508});
        lines = 0;
        for (int i = 0; i < Pages; ++i) {
            TPrntmp& host = v.DrawnPage(i);
            for (const auto& o : *host.ObjList)
                lines += v.ObjInfoLines(*o).size();
        }
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ListedLines)->Unit(benchmark::kMillisecond);

// The same sheets drawn by the drawing routine alone, recorded instead of written to PDF.
void BM_ListingDrawn(benchmark::State& state)
{
    TVhm& vhm = Setup();
    TPrnSettings set;
    set.Disp = set.PgChx = false;
    int sheets = 0;
    for (auto _ : state) {
        TPrnViewLogic v(PrintEnvOf(vhm), set);
        v.SetPrinterGeometry({2480, 3508});
        v.CountPages();
        sheets = v.SheetCount();
        for (v.CurSheet = 1; v.CurSheet <= sheets; ++v.CurSheet) {
            QPicture pic;
            QPainter p(&pic);
            v.DrawSheet(p);
        }
    }
    state.counters["sheets"] = sheets;
}
BENCHMARK(BM_ListingDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
