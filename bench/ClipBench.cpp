// Undo and redo of a full page, and its objects copied and pasted into an empty page, each
// with the repaint it brings; on model 0 (96 objects of a few cheap types) and on the
// largest model (255 objects, a mix of every type). Half a frame (8 ms) is the budget.
#include "bench/BenchMain.h"
#include "bench/BenchPages.h"
#include "pages/PgDataStr.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QPainter>

namespace {

// Windows and paint target shared by the benchmarks below. Model -1 matches no panel model, so the
// first Setup call builds them.
struct TClipBench {
    int Model = -1;
    THmPage* Full = nullptr;
    THmPage* Empty = nullptr;
    QImage Frame;
};

// Returns the windows for the model, rebuilding them only when it differs from the last one. A
// rebuild deletes the earlier page windows, so page pointers kept from another model's run dangle.
TClipBench& Setup(int model)
{
    static TClipBench b;
    if (b.Model == model)
        return b;
    // The order matters: UseModel writes to the main window made here, and EditPage sizes its page
    // by the model UseModel loads.
    BenchPages::MainWindow(QStringLiteral("ClipBench"));
    BenchPages::UseModel(model);
    const std::vector<THmPage*> pages = BenchPages::OpenPages({BenchPages::EditPage(model), QByteArray()});
    b.Model = model;
    b.Full = pages[0];
    b.Empty = pages[1];
    b.Frame = QImage(b.Full->Canvas()->size(), QImage::Format_RGB32);
    return b;
}

// Paints the whole page into the off-screen frame, so the repaint cost is timed without a window
// system.
void Repaint(TClipBench& b, THmPage* page)
{
    QPainter p(&b.Frame);
    page->Canvas()->PaintAll(p);
}

void BM_UndoWithRepaint(benchmark::State& state)
{
    TClipBench& b = Setup(int(state.range(0)));
    b.Full->FormActivate(b.Full);
    for (auto _ : state) {
        state.PauseTiming();
        // Nothing edits the page between this push and the undo, so each round works on the same
        // content; emptying the redo list keeps it from growing over the rounds.
        b.Full->PushUndo();
        b.Full->RedoList.clear();
        state.ResumeTiming();
        b.Full->PopUndoClick(b.Full);
        Repaint(b, b.Full);
    }
    state.counters["objects"] = b.Full->ObjCount();
}
BENCHMARK(BM_UndoWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_RedoWithRepaint(benchmark::State& state)
{
    TClipBench& b = Setup(int(state.range(0)));
    b.Full->FormActivate(b.Full);
    for (auto _ : state) {
        state.PauseTiming();
        // An untimed push and undo provide the step that the timed redo takes.
        b.Full->PushUndo();
        b.Full->Undo();
        b.Full->UndoList.clear();
        state.ResumeTiming();
        b.Full->PopRedoClick(b.Full);
        Repaint(b, b.Full);
    }
    state.counters["objects"] = b.Full->ObjCount();
}
BENCHMARK(BM_RedoWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_CopyAll(benchmark::State& state)
{
    TClipBench& b = Setup(int(state.range(0)));
    b.Full->FormActivate(b.Full);
    // Selected once, outside the timing: the loop measures copying alone.
    b.Full->PopSelAllClick(b.Full);
    for (auto _ : state)
        b.Full->PopCopyClick(b.Full);
    state.counters["objects"] = double(b.Full->SelList.size());
}
BENCHMARK(BM_CopyAll)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_PasteIntoEmptyPageWithRepaint(benchmark::State& state)
{
    TClipBench& b = Setup(int(state.range(0)));
    b.Full->FormActivate(b.Full);
    b.Full->PopSelAllClick(b.Full);
    // One untimed copy serves every paste below.
    b.Full->PopCopyClick(b.Full);
    b.Empty->FormActivate(b.Empty);
    int pasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, each round would paste on top of the objects of the round before.
        b.Empty->FreeObjList();
        b.Empty->UndoList.clear();
        b.Empty->PasteForbidden = 0;
        b.Empty->LimitMsgArmed = 0;  // the limit is reached by every paste: no message
        state.ResumeTiming();
        pasted = b.Empty->PasteObjs();
        Repaint(b, b.Empty);
    }
    // The count from the last round's paste.
    state.counters["objects"] = pasted;
}
BENCHMARK(BM_PasteIntoEmptyPageWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
