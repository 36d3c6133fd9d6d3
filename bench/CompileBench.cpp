// Compile All on the largest project: 255 pages, each holding as many objects as the panel
// model allows (a mix of every type), or as fit the panel's memory, every page decoded in the hidden host, stored back
// and laid into the image; on model 0 and on the largest model. The heap the run takes
// beyond what the project already holds is counted by the allocator below (operator new);
// every allocation of the process, the toolkit's own included, is tallied at the C
// library's entry points ("allocs/page": a run's allocations over its pages).
#include "bench/BenchPages.h"
#include "devices/TDeviceInfo.h"
#include "bench/BenchMain.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "shell/TVhm.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cerrno>
#include <cstdlib>
#include <malloc.h>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
std::atomic<qint64> HeapNow{0};
std::atomic<qint64> HeapPeak{0};
std::atomic<qint64> Allocs{0};

void* Counted(std::size_t n)
{
    void* p = std::malloc(n ? n : 1);
    if (!p)
        throw std::bad_alloc();
    const qint64 now = HeapNow += qint64(malloc_usable_size(p));
    qint64 peak = HeapPeak.load();
    while (now > peak && !HeapPeak.compare_exchange_weak(peak, now)) {
    }
    return p;
}

void Uncounted(void* p)
{
    if (!p)
        return;
    HeapNow -= qint64(malloc_usable_size(p));
    std::free(p);
}

void* Tallied(void* p)
{
    if (p)
        Allocs.fetch_add(1, std::memory_order_relaxed);
    return p;
}
}

// The C library's allocation entry points, tallied and passed on.
extern "C" {
void* malloc(std::size_t n) { return Tallied(__libc_malloc(n)); }
void* calloc(std::size_t n, std::size_t size) { return Tallied(__libc_calloc(n, size)); }
void* realloc(void* p, std::size_t n) { return Tallied(__libc_realloc(p, n)); }
void* memalign(std::size_t align, std::size_t n) { return Tallied(__libc_memalign(align, n)); }
void* aligned_alloc(std::size_t align, std::size_t n) { return Tallied(__libc_memalign(align, n)); }
int posix_memalign(void** out, std::size_t align, std::size_t n)
{
    void* p = Tallied(__libc_memalign(align, n));
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}
}

void* operator new(std::size_t n) { return Counted(n); }
void* operator new[](std::size_t n) { return Counted(n); }
void operator delete(void* p) noexcept { Uncounted(p); }
void operator delete[](void* p) noexcept { Uncounted(p); }
void operator delete(void* p, std::size_t) noexcept { Uncounted(p); }
void operator delete[](void* p, std::size_t) noexcept { Uncounted(p); }

namespace {
constexpr int Pages = 255;

enum class TPages { Same, Varied, Full };

// Identical pages, or pages that differ from each other in every text, font and picture
// (so that nothing one page's compile keeps can serve the next page whole), or the
// largest project that fits the panel: varied pages cut to fill its memory.
TVhm& Setup(int model, TPages kind)
{
    static int loaded = -1;
    static TPages loadedKind = TPages::Same;
    if (!Vhm) {
        UiSeams::SetMsgBoxHook(BenchPages::QuietMessages);
        auto* vhm = new TVhm;
        vhm->PrjName = QStringLiteral("CompileBench");
    }
    if (loaded == model && loadedKind == kind)
        return *Vhm;
    BenchPages::UseModel(model);
    if (kind == TPages::Full) {
        BenchPages::FullProject(Pages, 0.98);
    } else {
        const QByteArray same = kind == TPages::Varied ? QByteArray() : BenchPages::MixedPage();
        Vhm->PgDataList.clear();
        for (int i = 0; i < Pages; ++i) {
            auto entry = std::make_unique<PgDataStr>();
            entry->PgData = kind == TPages::Varied ? BenchPages::MixedPage(i * DevInfo->ObjNumber) : same;
            Vhm->PgDataList.push_back(std::move(entry));
        }
    }
    Vhm->ImageBufAlloc();
    loaded = model;
    loadedKind = kind;
    return *Vhm;
}

// Text measuring keeps what it measured until the font database changes: a face added and
// taken out again makes the next run measure every text afresh, as the first Compile All
// after the project is opened does.
bool ForgetMeasuredText()
{
    static const QByteArray face = [] {
        QFile f(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const int id = QFontDatabase::addApplicationFontFromData(face);
    return id >= 0 && QFontDatabase::removeApplicationFont(id);
}

void RunCompileAll(benchmark::State& state, TPages kind, bool cold = false)
{
    TVhm& v = Setup(int(state.range(0)), kind);
    qint64 stored = 0, peak = 0, allocs = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            const bool forgot = ForgetMeasuredText();
            state.ResumeTiming();
            if (!forgot) {
                state.SkipWithError("no font to add and take out (DejaVu Sans)");
                return;
            }
        }
        const qint64 before = HeapNow.load(), allocsBefore = Allocs.load();
        HeapPeak = before;
        v.CompileAll();
        peak = std::max(peak, HeapPeak.load() - before);
        allocs = Allocs.load() - allocsBefore;
        stored = 0;
        for (const auto& page : v.PgDataList)
            stored += page->PgData.size();
    }
    state.counters["pages"] = double(v.PgDataList.size());
    state.counters["objects/page"] = double(DevInfo->ObjNumber);
    state.counters["stored bytes"] = double(stored);
    state.counters["capacity"] = double(v.ImageCapacity());
    state.counters["peak heap KiB"] = double(peak) / 1024.0;
    state.counters["allocs/page"] = double(allocs) / double(std::max<size_t>(v.PgDataList.size(), 1));
    state.counters["peak RSS MiB"] = BenchPages::PeakRssMiB();
}

void BM_CompileAll(benchmark::State& state) { RunCompileAll(state, TPages::Same); }
BENCHMARK(BM_CompileAll)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same on pages that all differ: the figure for a project users build.
void BM_CompileAllVaried(benchmark::State& state) { RunCompileAll(state, TPages::Varied); }
BENCHMARK(BM_CompileAllVaried)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same with nothing measured before each run.
void BM_CompileAllVariedCold(benchmark::State& state) { RunCompileAll(state, TPages::Varied, true); }
BENCHMARK(BM_CompileAllVariedCold)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond)->Iterations(3);

// The largest project the panel takes: 255 varied pages filling its memory.
void BM_CompileAllFullProject(benchmark::State& state) { RunCompileAll(state, TPages::Full); }
BENCHMARK(BM_CompileAllFullProject)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond)->Iterations(3);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
