// Editing a full page as the user does, each action with the repaint it brings: dragging a
// selection of every object (each pointer step, and the release, which stores the objects'
// places and takes an undo snapshot), select all, delete, align, z-order, the rubber band,
// resizing every object at once, multiple copy, and the change to the highest zoom and a
// repaint there, and the full-screen view. On model 0 (96 objects of a few cheap types) and on the largest model
// (255 objects, a mix of every type). Half a frame (8 ms) is the budget of each.
#include "bench/BenchMain.h"
#include "bench/BenchPages.h"
#include "pages/TFrmMultiCopy.h"
#include "pages/TPageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPainter>

namespace {

struct TEditBench {
    int Model = -1;
    THmPage* Page = nullptr;
    TPageCanvas* Canvas = nullptr;
    QImage Frame;   // what the canvas paints, painted here so that no frame is skipped
    QPoint Press;
    QPoint Step;    // two panel pixels
};

void SelectAll(TEditBench& b)
{
    b.Page->SelList.clear();
    for (const auto& o : *b.Page->ObjList) {
        o->SetSelected(true);
        b.Page->SelList.push_back(o.get());
    }
}

void SelectNone(TEditBench& b)
{
    for (TKivObj* o : b.Page->SelList)
        o->SetSelected(false);
    b.Page->SelList.clear();
    b.Page->CurObj = nullptr;
}

// The page of the model in its window, every object selected.
TEditBench& Setup(int model)
{
    static TEditBench b;
    if (b.Model == model) {
        b.Page->FormActivate(b.Page);
        return b;
    }
    BenchPages::MainWindow(QStringLiteral("PageEditBench"));
    BenchPages::UseModel(model);
    b.Page = BenchPages::OpenPages({BenchPages::EditPage(model)}).front();
    b.Model = model;
    b.Canvas = b.Page->Canvas();
    SelectAll(b);
    // Inside the top-most object, away from its resize zones.
    const TKivObj& top = *b.Page->ObjList->back();
    b.Press = QPoint(top.Left + top.Width / 2, top.Top + top.Height / 2);
    const int zoom = b.Page->Zoom;
    b.Step = QPoint(2 * zoom * std::max(DevInfo->GridWidth, 1), 2 * zoom * std::max(DevInfo->GridHeight, 1));
    return b;
}

void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held,
          Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, pos, w->mapToGlobal(pos), button, held, mods);
    QApplication::sendEvent(w, &e);
}

// What a paint event of the canvas's visible part draws.
void Repaint(TEditBench& b)
{
    QRect shown = b.Canvas->visibleRegion().boundingRect();
    if (shown.isEmpty())
        shown = b.Canvas->rect();
    if (b.Frame.size() != shown.size())
        b.Frame = QImage(shown.size(), QImage::Format_RGB32);
    QPainter p(&b.Frame);
    p.translate(-shown.topLeft());
    p.setClipRect(shown);
    b.Canvas->PaintAll(p);
}

// Puts the page back as it was: the objects of the block, every one selected.
void Reload(TEditBench& b)
{
    const QByteArray& block = Vhm->PgDataList[0]->PgData;
    b.Page->FreePageObjs();
    b.Page->DataToPage(block, 0, int(block.size()));
    SelectAll(b);
}

void Counters(benchmark::State& state, TEditBench& b)
{
    state.counters["objects"] = double(b.Page->ObjCount());
}

void BM_DragStepWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    Send(b.Canvas, QEvent::MouseMove, b.Press, Qt::NoButton, Qt::NoButton);
    Send(b.Canvas, QEvent::MouseButtonPress, b.Press, Qt::LeftButton, Qt::LeftButton);
    int step = 0, moved = 0;
    for (auto _ : state) {
        const QPoint before = b.Page->SelList.back()->SelRgn[0];
        const QPoint to = b.Press + (++step % 2 ? b.Step : QPoint(0, 0));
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
BENCHMARK(BM_DragStepWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_ReleaseWithSnapshot(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    const TKivObj& top = *b.Page->ObjList->back();
    const QPoint inside = b.Press - QPoint(top.Left, top.Top);
    int step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Pressed where the top-most object is now, and dragged there and back in turn.
        const QPoint at = QPoint(top.Left, top.Top) + inside;
        const QPoint to = at + (++step % 2 ? b.Step : -b.Step);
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
BENCHMARK(BM_ReleaseWithSnapshot)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// Edit > Select All from the main window's menu.
void BM_SelectAllWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        SelectNone(b);
        state.ResumeTiming();
        Vhm->MmSelAllClick(Vhm);
        Repaint(b);
    }
    state.counters["selected"] = double(b.Page->SelList.size());
    SelectAll(b);
}
BENCHMARK(BM_SelectAllWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// The Delete key on a page whose every object is selected.
void BM_DeleteAllWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Reload(b);
        b.Canvas->setFocus();
        state.ResumeTiming();
        quint16 key = 46;
        b.Page->FormKeyDown(key, 0);
        b.Page->FormKeyUp(key, 0);
        Repaint(b);
        left = b.Page->ObjList ? b.Page->ObjList->size() : 0;
    }
    state.counters["objects left"] = double(left);
    Reload(b);
}
BENCHMARK(BM_DeleteAllWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// The side buttons (align top, bottom, left, right in turn) on every object.
void BM_AlignWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    std::vector<QPoint> places;
    for (const auto& o : *b.Page->ObjList)
        places.emplace_back(o->Left, o->Top);
    void (TVhm::*const sides[])(QObject*) = {&TVhm::TbSideUpClick, &TVhm::TbSideDownClick, &TVhm::TbSideLeftClick,
                                             &TVhm::TbSideRightClick};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < places.size(); ++i) {
            TKivObj& o = *(*b.Page->ObjList)[i];
            o.Left = places[i].x();
            o.Top = places[i].y();
            o.RecordSelRgn();
        }
        state.ResumeTiming();
        (Vhm->*sides[turn++ % 4])(Vhm);
        Repaint(b);
    }
    Reload(b);
    Counters(state, b);
}
BENCHMARK(BM_AlignWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// Two z-order commands on an object in the middle, in turn, each with its repaint.
void ZOrderInTurn(benchmark::State& state, void (TVhm::*first)(QObject*), void (TVhm::*second)(QObject*))
{
    TEditBench& b = Setup(int(state.range(0)));
    SelectNone(b);
    TKivObj* mid = (*b.Page->ObjList)[b.Page->ObjList->size() / 2].get();
    b.Page->CurObj = mid;
    b.Page->SelList.push_back(mid);
    mid->SetSelected(true);
    int turn = 0;
    for (auto _ : state) {
        (Vhm->*(turn++ % 2 ? second : first))(Vhm);
        Repaint(b);
    }
    Counters(state, b);
    SelectAll(b);
}

// Bring to front and send to back.
void BM_ZOrderWithRepaint(benchmark::State& state)
{
    ZOrderInTurn(state, &TVhm::MmMovTopClick, &TVhm::MmMovbuttonClick);
}
BENCHMARK(BM_ZOrderWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// One step forward and one back among the objects overlapping it.
void BM_ZOrderStepWithRepaint(benchmark::State& state)
{
    ZOrderInTurn(state, &TVhm::MmMoveUpClick, &TVhm::MmMovDnClick);
}
BENCHMARK(BM_ZOrderStepWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// The rubber band drawn over the whole page: a pointer step with its repaint, and the
// release, which selects every object inside.
void BM_RubberBandStepWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    SelectNone(b);
    const QSize client = b.Page->ClientSize();
    b.Page->FormMouseDown(Qt::LeftButton, ssLeft, 0, 0);
    int step = 0;
    for (auto _ : state) {
        const int x = client.width() - 1 - (++step % 2) * b.Step.x();
        b.Page->FormMouseMove(ssLeft, x, client.height() - 1);
        Repaint(b);
    }
    b.Page->FormMouseUp(Qt::LeftButton, 0, client.width() - 1, client.height() - 1);
    state.counters["selected"] = double(b.Page->SelList.size());
    SelectAll(b);
}
BENCHMARK(BM_RubberBandStepWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_RubberBandReleaseWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    const QSize client = b.Page->ClientSize();
    for (auto _ : state) {
        state.PauseTiming();
        SelectNone(b);
        b.Page->FormMouseDown(Qt::LeftButton, ssLeft, 0, 0);
        b.Page->FormMouseMove(ssLeft, client.width() - 1, client.height() - 1);
        state.ResumeTiming();
        b.Page->FormMouseUp(Qt::LeftButton, 0, client.width() - 1, client.height() - 1);
        Repaint(b);
    }
    state.counters["selected"] = double(b.Page->SelList.size());
    SelectAll(b);
}
BENCHMARK(BM_RubberBandReleaseWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// Shift+Right and Shift+Left in turn on every object: each grows or shrinks by one step.
void BM_ResizeAllWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    int turn = 0;
    for (auto _ : state) {
        quint16 key = turn++ % 2 ? 37 : 39;
        b.Page->FormKeyDown(key, ssShift);
        Repaint(b);
    }
    if (turn % 2) {
        quint16 key = 37;
        b.Page->FormKeyDown(key, ssShift);
    }
    Counters(state, b);
}
BENCHMARK(BM_ResizeAllWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// The multiple copy's OK on a page holding one small shape: copies in a grid over the
// screen up to the object limit, with the repaint.
void BM_MultiCopyWithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    const int pw = DevInfo->Width, ph = DevInfo->Height;
    TMultiCopy::TSet set;
    set.GapH = set.GapV = 1;
    set.H = pw / 7;
    set.V = std::min(ph / 7, (DevInfo->ObjNumber + set.H - 1) / set.H);
    const int zoom = b.Page->Zoom, gw = std::max(DevInfo->GridWidth, 1), gh = std::max(DevInfo->GridHeight, 1);
    TGeom shape;
    shape.DotWidth = gw;
    shape.DotHeight = gh;
    shape.ObjGeomSet(TGeomType(2), {}, 0, 0, 0, 5 * gw, 5 * gh);
    QByteArray one;
    shape.ObjDataChx(one, 0);
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        b.Page->FreeObjList();
        b.Page->UndoList.clear();
        b.Page->PasteForbidden = 0;
        b.Page->LimitMsgArmed = 0;
        b.Page->DataToPage(one, 0, int(one.size()));
        SelectAll(b);
        b.Page->CurObj = b.Page->SelList.front();
        state.ResumeTiming();
        made = TMultiCopy::Run(*b.Page, set);
        Repaint(b);
    }
    state.counters["copies"] = made;
    state.counters["zoom"] = zoom;
    b.Page->PasteForbidden = 0;
    Reload(b);
}
BENCHMARK(BM_MultiCopyWithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

// The page at the highest zoom (16): painting what the window shows of it, and the zoom
// changed from the default to 16 and back in turn.
void BM_RepaintHighestZoom(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    const int zoom = b.Page->Zoom;
    SelectNone(b);
    Vhm->SetPgZoom(b.Page, 16);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    for (auto _ : state)
        Repaint(b);
    state.counters["painted pixels"] = double(b.Frame.width()) * b.Frame.height();
    Vhm->SetPgZoom(b.Page, zoom);
    SelectAll(b);
    Counters(state, b);
}
BENCHMARK(BM_RepaintHighestZoom)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);

void BM_ZoomTo16WithRepaint(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    const int zoom = b.Page->Zoom;
    for (auto _ : state) {
        Vhm->SetPgZoom(b.Page, 16);
        // The canvas takes its new size before it paints.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        Repaint(b);
        state.PauseTiming();
        Vhm->SetPgZoom(b.Page, zoom);
        state.ResumeTiming();
    }
    Counters(state, b);
}
BENCHMARK(BM_ZoomTo16WithRepaint)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);
// View > Full Screen on the page, until the view has painted itself.
void BM_FullScreenView(benchmark::State& state)
{
    TEditBench& b = Setup(int(state.range(0)));
    int shown = 0;
    UiSeams::SetExecHook([&](QDialog& d) {
        d.show();
        benchmark::DoNotOptimize(d.grab());
        d.hide();
        ++shown;
        return int(QDialog::Accepted);
    });
    for (auto _ : state)
        Vhm->MmFullScreenClick(Vhm->MmFullScreen);
    UiSeams::SetExecHook(nullptr);
    state.counters["views"] = double(shown) / double(std::max<qint64>(state.iterations(), 1));
    Counters(state, b);
}
BENCHMARK(BM_FullScreenView)->Arg(BenchPages::SmallModel)->Arg(BenchPages::LargeModel)->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
