// File > Save (the image laid out and every file written) and File > Open of the largest
// project a panel of the largest model takes, 255 pages that all differ and fill the
// panel's memory, in the main window; and a page chosen in the page tree.
#include "bench/BenchPages.h"
#include "bench/BenchMain.h"
#include "pages/TPgListFrm.h"
#include "pages/TPgListHost.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

constexpr int Pages = 255;

struct TProjectBench {
    QTemporaryDir Dir;
    QString Path;  // the project file, without its extension
};

TProjectBench& Setup()
{
    static TProjectBench* b = nullptr;
    if (b)
        return *b;
    b = new TProjectBench;
    TVhm& v = BenchPages::MainWindow(QStringLiteral("ProjectBench"));
    PgListFrm = new TPgListFrm(nullptr, &v.PgListHost());
    BenchPages::UseModel(BenchPages::LargeModel);
    BenchPages::OpenPages({});
    BenchPages::FullProject(Pages, 0.98);
    v.EditMode = 3;
    b->Path = b->Dir.filePath(QStringLiteral("ProjectBench"));
    v.SaveDlg.FileName = b->Path + QStringLiteral(".kve");
    v.HasFileName = true;
    v.Modified = true;
    v.TbSaveClick(&v);
    v.OpenCmdLinePrj(b->Path + QStringLiteral(".kve"));
    return *b;
}

void Counters(benchmark::State& state)
{
    qint64 bytes = 0;
    for (const auto& page : Vhm->PgDataList)
        bytes += page->PgData.size();
    state.counters["pages"] = double(Vhm->PgDataList.size());
    state.counters["page bytes"] = double(bytes);
    state.counters["capacity"] = double(Vhm->ImageCapacity());
}

void BM_SaveProject(benchmark::State& state)
{
    TProjectBench& b = Setup();
    const QString file = b.Path + QStringLiteral(".kve");
    for (auto _ : state) {
        Vhm->Modified = true;
        Vhm->TbSaveClick(Vhm);
        if (Vhm->Modified || !QFileInfo(file).isFile())
            state.SkipWithError("the project was not saved");
    }
    Counters(state);
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state)
{
    TProjectBench& b = Setup();
    const QString file = b.Path + QStringLiteral(".kve");
    for (auto _ : state) {
        Vhm->Modified = false;
        Vhm->OpenCmdLinePrj(file);
        if (int(Vhm->PgDataList.size()) != Pages)
            state.SkipWithError("the project was not opened");
    }
    Counters(state);
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

// A click on another page's node in the page tree: the page left is stored, the page chosen
// opened in its window.
void BM_PageTreeChoose(benchmark::State& state)
{
    Setup();
    if (!FrameTreeView) {
        Vhm->MmTreeView->setChecked(true);
        Vhm->ShowPageTree();
    }
    TFrameTreeView* tree = FrameTreeView;
    tree->RefreshTree();
    int turn = 0;
    for (auto _ : state) {
        QTreeWidgetItem* node = tree->PagesRoot()->child(turn++ % 2 ? 0 : Pages - 1);
        tree->TreeViewPageChange(node);
    }
    state.counters["page"] = HmPage ? HmPage->PageNo : -1;
    Counters(state);
}
BENCHMARK(BM_PageTreeChoose)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
