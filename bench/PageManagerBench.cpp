// The page manager. Its preview: one page holding as many objects as the panel model allows
// (a mix of every type) decoded in a hidden host and drawn at panel size into the preview,
// on model 0 and on the largest model. And the changes of the page structure in a project
// of 255 pages of the largest model whose pages fill most of the panel's memory: the list
// filled, a page added at the end, one inserted and one deleted at the front (every other
// page renumbered), one dragged from the end to the front and back; the page tree is
// shown and follows each.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "pages/TPgListFrm.h"
#include "pages/TPgListHost.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 255;
TPgListFrm* Frm = nullptr;

// Questions are answered Yes, other messages go to the log once.
QMessageBox::StandardButton Answer(const UiSeams::TMsgBoxCall& c)
{
    if (c.Buttons & QMessageBox::Yes)
        return QMessageBox::Yes;
    return BenchPages::QuietMessages(c);
}

// Model and page count of the project open: (model, 1) for the preview, (largest, 255).
TPgListFrm& Setup(int model, int pages)
{
    static int loaded = -1, loadedPages = 0;
    if (!Frm) {
        BenchPages::MainWindow(QStringLiteral("PageManagerBench"));
        UiSeams::SetMsgBoxHook(Answer);
        Frm = new TPgListFrm(nullptr, &Vhm->PgListHost());
        PgListFrm = Frm;
    }
    if (loaded != model || loadedPages != pages) {
        BenchPages::UseModel(model);
        BenchPages::OpenPages({});
        if (pages == 1) {
            auto entry = std::make_unique<PgDataStr>();
            entry->PgData = BenchPages::MixedPage();
            Vhm->PgDataList.push_back(std::move(entry));
        } else {
            BenchPages::FullProject(pages, 0.9);
        }
        Frm->FormShow(Frm);
        Frm->ShowPage(0);
        Frm->RefillList();
        loaded = model;
        loadedPages = pages;
    }
    return *Frm;
}

void BM_Preview(benchmark::State& state)
{
    TPgListFrm& frm = Setup(int(state.range(0)), 1);
    for (auto _ : state)
        frm.DrawPreview(0);
    state.counters["objects"] = double(DevInfo->ObjNumber);
}
BENCHMARK(BM_Preview)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

TPgListFrm& LargeProject()
{
    return Setup(BenchPages::LargeModel, Pages);
}

TFrameTreeView* Tree()
{
    if (!FrameTreeView) {
        Vhm->MmTreeView->setChecked(true);
        Vhm->ShowPageTree();
    }
    return FrameTreeView;
}

void Select(TPgListFrm& frm, int row)
{
    frm.PgListBx->setCurrentRow(row);
    frm.PgListBxClick(frm.PgListBx);
}

void Counters(benchmark::State& state)
{
    state.counters["pages"] = double(Vhm->PgDataList.size());
    state.counters["windows"] = double(Vhm->PgFormList.size());
}

void BM_PageListFill(benchmark::State& state)
{
    TPgListFrm& frm = LargeProject();
    for (auto _ : state)
        frm.RefillList();
    state.counters["entries"] = frm.PgListBx->count();
}
BENCHMARK(BM_PageListFill)->Unit(benchmark::kMillisecond);

void BM_PageTreeFill(benchmark::State& state)
{
    LargeProject();
    TFrameTreeView* tree = Tree();
    for (auto _ : state)
        tree->RefreshTree();
    Counters(state);
}
BENCHMARK(BM_PageTreeFill)->Unit(benchmark::kMillisecond);

// The page manager's Add.
void BM_AddPage(benchmark::State& state)
{
    TPgListFrm& frm = LargeProject();
    Tree();
    for (auto _ : state) {
        frm.AddBtnClick(frm.AddBtn);
        state.PauseTiming();
        if (int(Vhm->PgDataList.size()) != Pages + 1) {
            state.SkipWithError("the page was not added");
            break;
        }
        frm.DeletePage(Pages);
        state.ResumeTiming();
    }
    Counters(state);
}
BENCHMARK(BM_AddPage)->Unit(benchmark::kMillisecond);

// Insert before page 0: every page after it is renumbered.
void BM_InsertPage(benchmark::State& state)
{
    TPgListFrm& frm = LargeProject();
    Tree();
    for (auto _ : state) {
        state.PauseTiming();
        Select(frm, 0);
        state.ResumeTiming();
        frm.InsBtnClick(frm.InsBtn);
        state.PauseTiming();
        if (int(Vhm->PgDataList.size()) != Pages + 1) {
            state.SkipWithError("the page was not inserted");
            break;
        }
        frm.DeletePage(0);
        state.ResumeTiming();
    }
    Counters(state);
}
BENCHMARK(BM_InsertPage)->Unit(benchmark::kMillisecond);

// Delete page 0 (an empty page inserted there before each run).
void BM_DeletePage(benchmark::State& state)
{
    TPgListFrm& frm = LargeProject();
    Tree();
    for (auto _ : state) {
        state.PauseTiming();
        Select(frm, 0);
        frm.InsBtnClick(frm.InsBtn);
        Select(frm, 0);
        state.ResumeTiming();
        frm.DelBtnClick(frm.DelBtn);
        state.PauseTiming();
        if (int(Vhm->PgDataList.size()) != Pages) {
            state.SkipWithError("the page was not deleted");
            break;
        }
        state.ResumeTiming();
    }
    Counters(state);
}
BENCHMARK(BM_DeletePage)->Unit(benchmark::kMillisecond);

// The last page dragged onto the first, and back, in turn.
void BM_MovePage(benchmark::State& state)
{
    TPgListFrm& frm = LargeProject();
    Tree();
    int turn = 0;
    for (auto _ : state) {
        const bool forth = turn++ % 2 == 0;
        state.PauseTiming();
        Select(frm, forth ? Pages - 1 : 0);
        frm.PgListBxStartDrag(frm.PgListBx);
        frm.PgListBx->setCurrentRow(forth ? 0 : Pages - 1);
        state.ResumeTiming();
        frm.PgListBxEndDrag(frm.PgListBx);
    }
    Counters(state);
}
BENCHMARK(BM_MovePage)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
