// Dragging a selection of every object of a full page: each pointer step with the repaint
// it brings, and the release, which stores the objects' places and takes an undo snapshot.
// A frame (16 ms) is the budget of either.
#include "bench/BenchMain.h"
#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct TDragBench {
    THmPage* Page = nullptr;
    TPageCanvas* Canvas = nullptr;
    QImage Frame;   // what the canvas paints, painted here so that no frame is skipped
    QPoint Press;
};

// The objects sit in squares of 14 panel pixels, so the whole selection has room to move.
TDragBench& Setup()
{
    static TDragBench b;
    if (b.Page)
        return b;
    b.Page = BenchPages::OpenFullPage(QStringLiteral("PageEditBench"), 14);
    Vhm->resize(1200, 800);
    Vhm->show();
    b.Page->show();
    b.Canvas = b.Page->Canvas();
    b.Frame = QImage(b.Canvas->size(), QImage::Format_RGB32);
    for (const auto& o : *b.Page->ObjList) {
        o->SetSelected(true);
        b.Page->SelList.push_back(o.get());
    }
    // Inside the first clock, away from its resize zones.
    const TKivObj& first = *b.Page->ObjList->front();
    b.Press = QPoint(first.Left + first.Width / 2, first.Top + first.Height / 2 - 4);
    return b;
}

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void Repaint(TDragBench& b)
{
    QPainter p(&b.Frame);
    b.Canvas->PaintAll(p);
}

void BM_DragStepWithRepaint(benchmark::State& state)
{
    TDragBench& b = Setup();
    Send(b.Canvas, QEvent::MouseMove, b.Press, Qt::NoButton, Qt::NoButton);
    Send(b.Canvas, QEvent::MouseButtonPress, b.Press, Qt::LeftButton, Qt::LeftButton);
    int step = 0, moved = 0;
    for (auto _ : state) {
        const QPoint before = b.Page->SelList.back()->SelRgn[0];
        const QPoint to = b.Press + (++step % 2 ? QPoint(8, 4) : QPoint(0, 0));
        Send(b.Canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        Repaint(b);
        moved += b.Page->SelList.back()->SelRgn[0] != before ? 1 : 0;
    }
    state.counters["steps that moved"] = double(moved) / std::max(step, 1);
    // Back where it started, so that the next run finds the objects there.
    Send(b.Canvas, QEvent::MouseMove, b.Press, Qt::NoButton, Qt::LeftButton);
    Send(b.Canvas, QEvent::MouseButtonRelease, b.Press, Qt::LeftButton, Qt::NoButton);
    b.Page->UndoList.clear();
    state.counters["selected"] = double(b.Page->SelList.size());
}
BENCHMARK(BM_DragStepWithRepaint)->Unit(benchmark::kMillisecond);

void BM_ReleaseWithSnapshot(benchmark::State& state)
{
    TDragBench& b = Setup();
    const TKivObj& first = *b.Page->ObjList->front();
    const QPoint inside = b.Press - QPoint(first.Left, first.Top);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Pressed where the first clock is now, and dragged there and back in turn.
        const QPoint at = QPoint(first.Left, first.Top) + inside;
        const QPoint to = at + (++step % 2 ? QPoint(8, 4) : QPoint(-8, -4));
        Send(b.Canvas, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(b.Canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        if (!b.Canvas->Pressed() || b.Page->SelList.size() != b.Page->ObjList->size()) {
            state.SkipWithError(qPrintable(QStringLiteral("the press at %1,%2 took %3 objects")
                                               .arg(at.x()).arg(at.y()).arg(b.Page->SelList.size())));
            break;
        }
        Send(b.Canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        b.Page->UndoList.clear();
        state.ResumeTiming();
        Send(b.Canvas, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        Repaint(b);
    }
    state.counters["selected"] = double(b.Page->SelList.size());
    state.counters["snapshot bytes"] = b.Page->UndoList.empty() ? 0 : double(b.Page->UndoList.back().size());
}
BENCHMARK(BM_ReleaseWithSnapshot)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
