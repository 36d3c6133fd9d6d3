// The PLC type change of the largest project: 255 pages, each holding 128 objects (the
// object limit of the models but the largest) or 255 (the largest model's) with every kind
// of device reference, converted from driver 3 to driver 12 with the device map's defaults.
#include "bench/BenchMain.h"
#include "tests/projsettings/PlcMapFixture.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {
constexpr int Pages = 255;
QByteArray FullPage(int objects)
{
    QByteArray b;
    b += TRecBuild(1006, 13).Ref(4, 16384 + 30);
    b += TRecBuild(1002, 20).Ref(4, 2048 + 3).Byte(15, 0x00);
    for (int k = 0; k < 8; ++k)
        b += TRecBuild(1001, 48).Ref(4, 16384 + k).Ref(13, 16400 + k).Ref(22, 256 + k).Byte(38, 8);
    for (int k = 0; k < 5; ++k)
        b += TRecBuild(1000, 22).Ref(4, 2048 + k).Byte(14, 0x00);
    for (int i = 0; i < objects; ++i) {
        switch (i % 6) {
        case 0: b += TRecBuild(22, 60).Ref(14, 16384 + i).Byte(24, 1); break;
        case 1: b += TRecBuild(3, 40).Ref(14, i); break;
        case 2: b += TRecBuild(13, 120).Ref(14, 2048 + i).Ref(23, -1).Ref(32, 256 + i).Byte(62, 2); break;
        case 3: b += TRecBuild(23, 80).Ref(14, 16384 + i).Ref(23, 16500 + i).Ref(32, 2100 + i).Byte(52, 0); break;
        case 4: b += TRecBuild(6, 60).Ref(14, 8192 + i).Byte(24, 0x10); break;
        default: b += TRecBuild(14, 60).Ref(14, 16384 + i).Byte(24, 0); break;
        }
    }
    return b;
}

void BM_ConvertLargestProject(benchmark::State& state)
{
    const QByteArray page = FullPage(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        TPlcMapFake f;
        // Each page holds bytes of its own, as the pages of an opened project do.
        for (int p = 0; p < Pages; ++p)
            f.AddPage(QByteArray(page.constData(), page.size()));
        auto d = f.Open(3);
        TPlcMapFake::Choose(*d, f.Dev, 12);
        state.ResumeTiming();
        benchmark::DoNotOptimize(d->BtnOKClick());
    }
    state.counters["pages"] = Pages;
    state.counters["objects/page"] = double(state.range(0));
}
BENCHMARK(BM_ConvertLargestProject)->Arg(128)->Arg(255)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv) { return BenchMain<QCoreApplication>(argc, argv); }
