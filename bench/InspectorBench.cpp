// The Object Inspector's refresh (the object's rows read from the row table and filled)
// and one apply of its rows. Selecting an object must feel instant: 5 ms is the budget of
// either.
#include "bench/BenchMain.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "inspector/TPropRows.h"
#include "inspector/TPropTypeRows.h"
#include "platform/AppFolders.h"

#include <QApplication>

namespace {

const TPropTypeRows::TEnv Env{nullptr, nullptr, [](int n) { return QString::number(n); }};
const PropFill::TPageSize Page{256, 128};

void Refresh(benchmark::State& state, TKivObj& obj)
{
    const QString file = AppFolders::DataFile(PropRows::DbFile(2));
    for (auto _ : state) {
        TPropGrid g;
        if (!PropRows::Load(g, file, obj.ObjType, nullptr))
            state.SkipWithError("no row table");
        TPropTypeRows::Fill(g, obj, Page, Env, false);
        g.GridInitial();
        benchmark::DoNotOptimize(g.RowCount);
    }
}

void Apply(benchmark::State& state, TKivObj& obj)
{
    TPropGrid g;
    if (!PropRows::Load(g, AppFolders::DataFile(PropRows::DbFile(2)), obj.ObjType, nullptr))
        state.SkipWithError("no row table");
    int x = 0;
    for (auto _ : state) {
        TPropTypeRows::Fill(g, obj, Page, Env, false);
        static_cast<TPropVal&>(*g.Items[1]).SetValue(x++ % 32);
        TPropTypeRows::Apply(g, obj, Env);
        TPropTypeRows::Fill(g, obj, Page, Env, false);
        g.GetRowCount();
        g.SetTreeToGrid();
    }
}

TStTxt& Text()
{
    static TStTxt t;
    t.SetObjType(1);
    t.SetWidth(40);
    t.SetHeight(16);
    return t;
}

void StaticTextRefresh(benchmark::State& state)
{
    Refresh(state, Text());
}

void StaticTextApply(benchmark::State& state)
{
    Apply(state, Text());
}

}

BENCHMARK(StaticTextRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(StaticTextApply)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
