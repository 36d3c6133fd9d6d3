// The Object Inspector's refresh (the object's rows read from the row table and filled)
// and one apply of its rows. Selecting an object must feel instant: 5 ms is the budget of
// either.
#include "bench/BenchMain.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropVal.h"
#include "devices/TDeviceInfo.h"
#include "inspector/TPropRows.h"
#include "inspector/TPropTypeRows.h"
#include "platform/AppFolders.h"

#include <QApplication>

namespace {

// Times the way from an object to its grid rows and back. The rows are loaded into a grid by
// object type, Fill puts the object's values into them, and the apply rounds then change one row,
// write the rows back to the object and fill them anew. The objects are made once and kept between
// rounds and benchmarks, so an applied edit stays in them. Button() has to run before ButtonEnv(),
// as it makes sure of the device data whose pointer that environment takes.
TPropTypeRows::TEnv BenchEnv()
{
    TPropTypeRows::TEnv env;
    env.Msg = [](int n) { return QString::number(n); };
    return env;
}
// Dev keeps its default here; ButtonEnv sets it in a copy, so the static text rounds run without
// the button's device data.
const TPropTypeRows::TEnv Env = BenchEnv();
const PropFill::TPageSize Page{256, 128};

void Refresh(benchmark::State& state, TKivObj& obj)
{
    const QString file = AppFolders::DataFile(PropRows::DbFile(2));
    for (auto _ : state) {
        // A new grid each round keeps the loading of the row table inside the measured time; Apply
        // loads once, ahead of its loop.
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
        // The value runs from 0 to 31 and is 0 again in round 33, so no round sets what the round
        // before it set. The cast is unchecked: row 1 has to be a TPropVal.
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

// A multi-state button with read and notify devices and a function key: all 47 rows filled,
// most shown, addresses written by the device model.
TKivBtn& Button()
{
    static TKivBtn* b = [] {
        if (!DevInfo) {
            DevInfo = std::make_unique<TDeviceInfo>();
            DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), 0, 0);
            DevInfo->LoadDevTable(3);
        }
        auto* t = new TKivBtn;
        t->SetWidth(48);
        t->SetHeight(24);
        t->BtnKind = 6;
        t->MultiMode = 16;
        t->SetStateNum(8);
        t->WrAddr = 0x4000;
        t->RdAddr = 0x4064;
        t->CallAddr = 0x800;
        t->FunKey = 3;
        return t;
    }();
    return *b;
}

TPropTypeRows::TEnv ButtonEnv()
{
    TPropTypeRows::TEnv env = Env;
    env.Dev = DevInfo.get();
    return env;
}

void ButtonRefresh(benchmark::State& state)
{
    TKivBtn& b = Button();
    const TPropTypeRows::TEnv env = ButtonEnv();
    const QString file = AppFolders::DataFile(PropRows::DbFile(2));
    for (auto _ : state) {
        TPropGrid g;
        if (!PropRows::Load(g, file, 13, nullptr) || g.Items.size() != 47)
            state.SkipWithError("no button rows");
        TPropTypeRows::Fill(g, b, Page, env, false);
        g.GridInitial();
        benchmark::DoNotOptimize(g.RowCount);
    }
}

// One edit of the state count row, applied and the rows filled again.
void ButtonApply(benchmark::State& state)
{
    TKivBtn& b = Button();
    const TPropTypeRows::TEnv env = ButtonEnv();
    TPropGrid g;
    if (!PropRows::Load(g, AppFolders::DataFile(PropRows::DbFile(2)), 13, nullptr))
        state.SkipWithError("no button rows");
    int n = 0;
    for (auto _ : state) {
        TPropTypeRows::Fill(g, b, Page, env, false);
        // The remainder is taken before the sum, so the values go from 4 up to 11 and then start
        // at 4 again. Row 39 has to be a TPropVal.
        static_cast<TPropVal&>(*g.Items[39]).SetValue(4 + n++ % 8);
        TPropTypeRows::Apply(g, b, env);
        TPropTypeRows::Fill(g, b, Page, env, false);
        g.GetRowCount();
        g.SetTreeToGrid();
    }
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
BENCHMARK(ButtonRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(ButtonApply)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
