// Compile All on the largest project: 255 pages, each holding as many objects as the panel
// model allows, every page decoded in the hidden host, stored back and laid into the image.
#include "bench/BenchPages.h"
#include "devices/TDeviceInfo.h"
#include "bench/BenchMain.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int Pages = 255;

TVhm& Setup()
{
    static TVhm* vhm = nullptr;
    if (vhm)
        return *vhm;
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
        qWarning("%s", qPrintable(c.Text));
        return QMessageBox::Ok;
    });
    vhm = new TVhm;
    DevInfo = std::make_unique<TDeviceInfo>();
    DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), 0, 0);
    vhm->PrjVersion = vhm->CurVersion;
    vhm->PagesCurrent = true;
    vhm->PrjName = QStringLiteral("CompileBench");
    const QByteArray page = BenchPages::FullPage(DevInfo->ObjNumber, DevInfo->GridWidth);
    for (int i = 0; i < Pages; ++i) {
        auto entry = std::make_unique<PgDataStr>();
        entry->PgData = page;
        vhm->PgDataList.push_back(std::move(entry));
    }
    vhm->ImageBufAlloc();
    return *vhm;
}

void BM_CompileAll(benchmark::State& state)
{
    TVhm& v = Setup();
    qint64 stored = 0;
    for (auto _ : state) {
        v.CompileAll();
        stored = 0;
        for (const auto& page : v.PgDataList)
            stored += page->PgData.size();
    }
    state.counters["pages"] = double(v.PgDataList.size());
    state.counters["objects/page"] = double(DevInfo->ObjNumber);
    state.counters["stored bytes"] = double(stored);
    state.counters["capacity"] = double(v.ImageCapacity());
}
BENCHMARK(BM_CompileAll)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
