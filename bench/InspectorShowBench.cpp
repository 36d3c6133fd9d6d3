// The Object Inspector's real show, as a click on an object gives it: the docked window of
// the main window, its language, the object's rows and the repaint, for the buttons of a
// full page of the largest model. Goal: 2 ms.
#include "bench/BenchMain.h"
#include "bench/BenchPages.h"

#include "KivObj/TKivBtnBase.h"
#include "inspector/TDlgProp.h"
#include "pages/THmPage.h"
#include "pages/TInspectorSeam.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

void BM_InspectorShowFullPage(benchmark::State& state)
{
    TVhm& vhm = BenchPages::MixedProject(QStringLiteral("InspectorShowBench"), 1);
    auto* page = new THmPage(vhm.MdiArea);
    page->PageNo = 0;
    vhm.PgFormList.append(page);
    vhm.show();
    page->FormActivate(page);
    page->show();
    if (!vhm.MmObjInspector->isChecked())
        vhm.MmObjInspectorClick(nullptr);
    auto* inspector = vhm.findChild<TDlgProp*>();
    std::vector<TKivObj*> buttons;
    if (page->ObjList)
        for (const auto& o : *page->ObjList)
            if (dynamic_cast<TKivBtnBase*>(o.get()))
                buttons.push_back(o.get());
    if (!inspector || buttons.empty()) {
        state.SkipWithError("no inspector or no button");
        return;
    }
    QCoreApplication::processEvents();
    size_t i = 0;
    for (auto _ : state) {
        // One button after another, as the user clicks them.
        TKivObj* b = buttons[i++ % buttons.size()];
        page->SelList = {b};
        page->CurObj = b;
        InspectorSeam::Run(InspectorSeam::ShowObj, *page, b);
        inspector->repaint();
    }
    state.counters["objects"] = double(page->ObjList->size());
    state.counters["rows"] = double(inspector->Grid().RowCount);
}
BENCHMARK(BM_InspectorShowFullPage)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
