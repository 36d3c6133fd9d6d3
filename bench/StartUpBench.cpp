// Start-up as the program runs it, up to the main window ready (shown and activated), the
// splash's wait left out (0 ms). One start per process, as a user meets it (no file read
// and no font found by an earlier start): run the program several times for a median.
// Counters, processor time: "process start ms" from the process start until start-up
// begins (loading the program and its libraries, the application object), "to splash ms"
// from the process start until the splash is on screen, "after splash ms"
// from the end of the splash's time until the main window is ready, "beyond splash ms"
// the two together: what the user waits for beyond the splash. Goal: 400 ms. The time of
// the benchmark itself also counts what start-up does while the splash is up.
#include "bench/BenchMain.h"

#include "platform/ui/UiSeams.h"
#include "shell/TLogo.h"
#include "shell/TVhm.h"
#include "shell/WinMain.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

double ProcessCpuMs()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Notes the process time when the splash has first been painted.
class TSplashWatch final : public QObject {
public:
    double PaintedMs = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (PaintedMs < 0 && e->type() == QEvent::Paint && o == Logo.data())
            PaintedMs = ProcessCpuMs();
        return false;
    }
};

void BM_StartUpToMainWindow(benchmark::State& state)
{
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
        qWarning("%s", qPrintable(c.Text));
        return QMessageBox::Ok;
    });
    TSplashWatch watch;
    qApp->installEventFilter(&watch);
    double after = 0;
    const double before = ProcessCpuMs();
    for (auto _ : state) {
        StartUp(QString(), 0);
        const double splashOver = ProcessCpuMs();
        while (!(Vhm && Vhm->isVisible()))
            QCoreApplication::processEvents();
        after = ProcessCpuMs() - splashOver;
    }
    qApp->removeEventFilter(&watch);
    state.counters["process start ms"] = before;
    state.counters["to splash ms"] = watch.PaintedMs;
    state.counters["after splash ms"] = after;
    state.counters["beyond splash ms"] = watch.PaintedMs + after;
    FreeAutoForms();
    delete Logo;
}
BENCHMARK(BM_StartUpToMainWindow)->Unit(benchmark::kMillisecond)->Iterations(1);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
