// An object's setting dialog opened as a double click opens it, on a full page of the
// largest model in the shown main window: the dialog made, shown and painted, then closed by
// Cancel ("open") or by OK ("ok"), with what the page does after it (inspector, tool bar,
// the object repainted). One benchmark per object type that has a dialog; goals: 8 ms to
// open, 8 ms for the OK.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "pages/TObjDlgMakers.h"
#include "platform/ui/TStdIconStyle.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

namespace {

constexpr int PlcType = 3;

THmPage* Setup()
{
    static THmPage* page = nullptr;
    if (page)
        return page;
    // The editor's own style, as the real window draws through it.
    TStdIconStyle::Install();
    TVhm& v = BenchPages::MainWindow(QStringLiteral("ObjDialogBench"));
    BenchPages::UseModel(BenchPages::LargeModel);
    v.PlcType = PlcType;
    DevInfo->LoadDevTable(PlcType);
    page = BenchPages::OpenPages({BenchPages::MixedPage()}).front();
    v.EditMode = 3;
    QApplication::processEvents();
    return page;
}

// The dialog's OK button, by its name.
QPushButton* OkButton(QDialog& d)
{
    for (QPushButton* b : d.findChildren<QPushButton*>()) {
        const QString n = b->objectName();
        if (n.endsWith(QLatin1String("OK"), Qt::CaseInsensitive) || n.startsWith(QLatin1String("OkBtn")))
            return b;
    }
    return nullptr;
}

[[gnu::noinline]] void DialogActionOpen(THmPage& page, TKivObj* obj) { page.OpenObjDlg(obj); }

void BM_ObjDialog(benchmark::State& state, TKivObjType type, bool ok)
{
    THmPage* page = Setup();
    TKivObj* obj = nullptr;
    for (const auto& o : *page->ObjList)
        if (o->ObjType == type) {
            obj = o.get();
            break;
        }
    if (!obj) {
        state.SkipWithError("no object of the type on the page");
        return;
    }
    int opened = 0, accepted = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        // Shown and painted once, as the window system asks it.
        d.show();
        QApplication::processEvents();
        ++opened;
        int r = int(QDialog::Rejected);
        if (ok) {
            if (QPushButton* b = OkButton(d)) {
                b->click();
                r = d.result();
                accepted += r == QDialog::Accepted;
            }
        }
        d.hide();
        return r;
    });
    for (auto _ : state) {
        page->SelList.clear();
        // Under callgrind --collect-atstart=no only the openings are counted.
        CALLGRIND_TOGGLE_COLLECT;
        DialogActionOpen(*page, obj);
        QApplication::processEvents();
        CALLGRIND_TOGGLE_COLLECT;
        // The old numeric input is made anew in the current form at its first opening.
        obj = page->CurObj ? page->CurObj : obj;
    }
    UiSeams::SetExecHook(nullptr);
    if (opened != state.iterations())
        state.SkipWithError("the dialog did not open at every round");
    state.counters["accepted"] = double(accepted) / double(std::max<qint64>(state.iterations(), 1));
}

}

int main(int argc, char** argv)
{
    for (TKivObjType t : BenchPages::Types) {
        const TObjDlgRow* row = TObjDlgMakers::Row(t);
        if (!row || row->PictureRead)
            continue;
        for (bool ok : {false, true}) {
            const std::string name = std::string("BM_ObjDialog/") + TObjDlgMakers::Name(row->Dlg) + "/type:"
                                     + std::to_string(int(t)) + (ok ? ":ok" : ":open");
            benchmark::RegisterBenchmark(name.c_str(), [t, ok](benchmark::State& s) { BM_ObjDialog(s, t, ok); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(20)
                ->MeasureProcessCPUTime();
        }
    }
    return BenchMain<QApplication>(argc, argv);
}
