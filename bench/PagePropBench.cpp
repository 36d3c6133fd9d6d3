// The page property listing of a project of 255 pages, each holding as many objects as the
// largest panel model allows: the all-data fill (every page decoded in a host of its own and
// listed) and its text export.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "print/TListExport.h"
#include "print/TPagePropList.h"
#include "shell/TVhm.h"
#include "shell/TVhmListings.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 255;

TVhm& Setup()
{
    return BenchPages::MixedProject(QStringLiteral("PagePropBench"), Pages);
}

void BM_AllDataListing(benchmark::State& state)
{
    TVhm& vhm = Setup();
    size_t rows = 0;
    for (auto _ : state) {
        TPagePropList list(PagePropEnv(vhm));
        list.FillAll();
        rows = list.Rows.size() - 1;
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_AllDataListing)->Unit(benchmark::kMillisecond);

void BM_TextExport(benchmark::State& state)
{
    TVhm& vhm = Setup();
    TPagePropList list(PagePropEnv(vhm));
    list.FillAll();
    qsizetype bytes = 0;
    for (auto _ : state)
        bytes = TListExport::TextBytes(list.Rows, list.ColCount).size();
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_TextExport)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
