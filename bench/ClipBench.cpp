// Undo and redo of a full page (96 objects on model 0), and its 96 objects copied and
// pasted into an empty page, each with the repaint it brings. A frame (16 ms) is the budget.
#include "bench/BenchMain.h"
#include "bench/BenchPages.h"
#include "pages/PgDataStr.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QPainter>

namespace {

struct TClipBench {
    THmPage* Full = nullptr;
    THmPage* Empty = nullptr;
    QImage Frame;
};

TClipBench& Setup()
{
    static TClipBench b;
    if (b.Full)
        return b;
    b.Full = BenchPages::OpenFullPage(QStringLiteral("ClipBench"));
    TVhm* vhm = Vhm;
    vhm->PgDataList.push_back(std::make_unique<PgDataStr>());
    b.Empty = new THmPage(vhm->MdiArea);
    b.Empty->PageNo = 1;
    vhm->PgFormList.append(b.Empty);
    vhm->resize(1200, 800);
    vhm->show();
    b.Full->show();
    b.Frame = QImage(b.Full->Canvas()->size(), QImage::Format_RGB32);
    return b;
}

void Repaint(TClipBench& b, THmPage* page)
{
    QPainter p(&b.Frame);
    page->Canvas()->PaintAll(p);
}

void BM_UndoWithRepaint(benchmark::State& state)
{
    TClipBench& b = Setup();
    b.Full->FormActivate(b.Full);
    for (auto _ : state) {
        state.PauseTiming();
        b.Full->PushUndo();
        b.Full->RedoList.clear();
        state.ResumeTiming();
        b.Full->PopUndoClick(b.Full);
        Repaint(b, b.Full);
    }
    state.counters["objects"] = b.Full->ObjCount();
}
BENCHMARK(BM_UndoWithRepaint)->Unit(benchmark::kMillisecond);

void BM_RedoWithRepaint(benchmark::State& state)
{
    TClipBench& b = Setup();
    b.Full->FormActivate(b.Full);
    for (auto _ : state) {
        state.PauseTiming();
        b.Full->PushUndo();
        b.Full->Undo();
        b.Full->UndoList.clear();
        state.ResumeTiming();
        b.Full->PopRedoClick(b.Full);
        Repaint(b, b.Full);
    }
    state.counters["objects"] = b.Full->ObjCount();
}
BENCHMARK(BM_RedoWithRepaint)->Unit(benchmark::kMillisecond);

void BM_CopyAll(benchmark::State& state)
{
    TClipBench& b = Setup();
    b.Full->FormActivate(b.Full);
    b.Full->PopSelAllClick(b.Full);
    for (auto _ : state)
        b.Full->PopCopyClick(b.Full);
    state.counters["objects"] = double(b.Full->SelList.size());
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond);

void BM_PasteIntoEmptyPageWithRepaint(benchmark::State& state)
{
    TClipBench& b = Setup();
    b.Full->FormActivate(b.Full);
    b.Full->PopSelAllClick(b.Full);
    b.Full->PopCopyClick(b.Full);
    b.Empty->FormActivate(b.Empty);
    int pasted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Empty->FreeObjList();
        b.Empty->UndoList.clear();
        b.Empty->PasteForbidden = 0;
        b.Empty->LimitMsgArmed = 0;  // the limit is reached by every paste: no message
        state.ResumeTiming();
        pasted = b.Empty->PasteObjs();
        Repaint(b, b.Empty);
    }
    state.counters["objects"] = pasted;
}
BENCHMARK(BM_PasteIntoEmptyPageWithRepaint)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
