// The page manager's preview: one page holding as many objects as the panel model allows
// (a mix of every type) decoded in a hidden host and drawn at panel size into the preview,
// on model 0 and on the largest model.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "pages/TPgListFrm.h"
#include "pages/TPgListHost.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

TPgListFrm& Setup(int model)
{
    static int loaded = -1;
    static TPgListFrm* frm = nullptr;
    if (!Vhm) {
        UiSeams::SetMsgBoxHook(BenchPages::QuietMessages);
        auto* vhm = new TVhm;
        vhm->PrjName = QStringLiteral("PageManagerBench");
        frm = new TPgListFrm(nullptr, &vhm->PgListHost());
    }
    if (loaded != model) {
        BenchPages::UseModel(model);
        Vhm->PgDataList.clear();
        auto entry = std::make_unique<PgDataStr>();
        entry->PgData = BenchPages::MixedPage();
        Vhm->PgDataList.push_back(std::move(entry));
        frm->FormShow(frm);
        loaded = model;
    }
    return *frm;
}

void BM_Preview(benchmark::State& state)
{
    TPgListFrm& frm = Setup(int(state.range(0)));
    for (auto _ : state)
        frm.DrawPreview(0);
    state.counters["objects"] = double(DevInfo->ObjNumber);
}
BENCHMARK(BM_Preview)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
