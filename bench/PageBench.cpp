// Switching pages: decoding and painting a page that holds as many objects as the panel
// model allows (a mix of every type), with and without the thumbnail of the page left, and
// compiling it back into its block through the scratch file; on model 0 and on the largest
// model.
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
struct TBenchPage {
    int Model = -1;
    THmPage* Page = nullptr;
    QImage Canvas;
};

// The project holds one page of the model, shown in a page window.
TBenchPage& Setup(int model)
{
    static TBenchPage bench;
    if (bench.Model == model)
        return bench;
    if (!Vhm) {
        UiSeams::SetMsgBoxHook(BenchPages::QuietMessages);
        auto* vhm = new TVhm;
        vhm->PrjName = QStringLiteral("PageBench");
    }
    if (bench.Page) {
        Vhm->PgFormList.removeAll(bench.Page);
        delete bench.Page;
    }
    BenchPages::UseModel(model);
    Vhm->PgDataList.clear();
    auto entry = std::make_unique<PgDataStr>();
    entry->PgData = BenchPages::MixedPage();
    Vhm->PgDataList.push_back(std::move(entry));
    bench.Model = model;
    bench.Page = new THmPage(Vhm->MdiArea);
    bench.Page->PageNo = 0;
    Vhm->PgFormList.append(bench.Page);
    bench.Page->FormActivate(bench.Page);
    bench.Canvas = QImage(bench.Page->ClientSize(), QImage::Format_RGB32);
    return bench;
}

void BM_DecodeAndPaint(benchmark::State& state)
{
    TBenchPage& b = Setup(int(state.range(0)));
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
BENCHMARK(BM_DecodeAndPaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// Leaving the page and coming back as the window does: the page left draws its thumbnail
// and releases its objects, the page taken decodes its block and is painted.
void BM_SwitchPage(benchmark::State& state)
{
    TBenchPage& b = Setup(int(state.range(0)));
    for (auto _ : state) {
        b.Page->FormDeactivate(nullptr);
        b.Page->FormActivate(b.Page);
        QPainter p(&b.Canvas);
        b.Page->PaintPage(p);
    }
    state.counters["objects"] = b.Page->ObjCount();
}
BENCHMARK(BM_SwitchPage)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// Painting a decoded page again, as the window does when it is uncovered.
void BM_Repaint(benchmark::State& state)
{
    TBenchPage& b = Setup(int(state.range(0)));
    const QByteArray block = Vhm->PgDataList[0]->PgData;
    b.Page->FreePageObjs();
    b.Page->DataToPage(block, 0, int(block.size()));
    for (auto _ : state) {
        QPainter p(&b.Canvas);
        b.Page->PaintPage(p);
    }
    state.counters["objects"] = b.Page->ObjCount();
}
BENCHMARK(BM_Repaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_Compile(benchmark::State& state)
{
    TBenchPage& b = Setup(int(state.range(0)));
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
BENCHMARK(BM_Compile)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_HostDecodeAndCompile(benchmark::State& state)
{
    Setup(int(state.range(0)));
    const QByteArray block = Vhm->PgDataList[0]->PgData;
    TPrntmp host;
    host.PageNo = 0;
    for (auto _ : state) {
        host.DataToPage(block, 0, int(block.size()));
        benchmark::DoNotOptimize(host.CompilePage(host));
    }
    state.counters["objects"] = host.ObjCount();
}
BENCHMARK(BM_HostDecodeAndCompile)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
