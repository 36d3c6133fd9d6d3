// Switching pages: decoding and painting a page that holds as many objects as the panel
// model allows, and compiling it back into its block through the scratch file.
#include "bench/BenchPages.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TPrntmp.h"
#include "bench/BenchMain.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QMdiArea>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {
using BenchPages::FullPage;

struct TBenchPage {
    THmPage* Page = nullptr;
    QImage Canvas;
};

TBenchPage& Setup()
{
    static TBenchPage bench;
    if (bench.Page)
        return bench;
    bench.Page = BenchPages::OpenFullPage(QStringLiteral("PageBench"));
    bench.Canvas = QImage(bench.Page->ClientSize(), QImage::Format_RGB32);
    return bench;
}

void BM_DecodeAndPaint(benchmark::State& state)
{
    TBenchPage& b = Setup();
    const QByteArray block = Vhm->PgDataList[0]->PgData;
    for (auto _ : state) {
        b.Page->FreePageObjs();
        b.Page->DataToPage(block, 0, int(block.size()));
        QPainter p(&b.Canvas);
        b.Page->PaintPage(p);
    }
    state.counters["objects"] = b.Page->ObjCount();
    state.counters["bytes"] = double(block.size());
}
BENCHMARK(BM_DecodeAndPaint)->Unit(benchmark::kMillisecond);

void BM_Compile(benchmark::State& state)
{
    TBenchPage& b = Setup();
    b.Page->FreePageObjs();
    b.Page->DataToPage(Vhm->PgDataList[0]->PgData, 0, int(Vhm->PgDataList[0]->PgData.size()));
    for (auto _ : state) {
        const int size = b.Page->CompilePage();
        benchmark::DoNotOptimize(size);
        if (size <= 0)
            state.SkipWithError("the page could not be compiled");
    }
    state.counters["objects"] = b.Page->ObjCount();
}
BENCHMARK(BM_Compile)->Unit(benchmark::kMillisecond);

void BM_HostDecodeAndCompile(benchmark::State& state)
{
    Setup();
    const QByteArray block = Vhm->PgDataList[0]->PgData;
    TPrntmp host;
    host.PageNo = 0;
    for (auto _ : state) {
        host.DataToPage(block, 0, int(block.size()));
        benchmark::DoNotOptimize(host.CompilePage(host));
    }
}
BENCHMARK(BM_HostDecodeAndCompile)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
