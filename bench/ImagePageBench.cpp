// Packing the start-up page for the panel: the largest bundled model's screen covered with
// static texts, pictures and shapes in the start-up page window, drawn at panel-dot size
// and packed into the panel's picture, as the start-up screen download does once per
// transfer. The budget is 5 ms.
#include "bench/BenchMain.h"
#include "bench/BenchPages.h"
#include "pages/TImagePage.h"

#include <QApplication>

namespace {

TImagePage* Setup()
{
    static TImagePage* page = nullptr;
    if (page)
        return page;
    UiSeams::SetMsgBoxHook([](const UiSeams::TMsgBoxCall& c) {
        qWarning("%s", qPrintable(c.Text));
        return QMessageBox::Ok;
    });
    auto* vhm = new TVhm;
    BenchPages::UseModel(BenchPages::LargeModel);
    vhm->PrjName = QStringLiteral("ImagePageBench");
    vhm->EditMode = 1;
    page = TImagePage::OpenStartPage(vhm->MdiArea, TPageHost::Current(), QStringLiteral("Start"));
    const int cell = 24 * page->Zoom * DevInfo->GridWidth;
    const QSize client = page->ClientSize();
    int i = 0;
    for (int y = 0; y + cell <= client.height(); y += cell)
        for (int x = 0; x + cell <= client.width(); x += cell, ++i) {
            const TKivObjType t = std::array<TKivObjType, 3>{1, 5, 17}[size_t(i % 3)];
            if (t == 17) {
                page->GeomKind = 1 + i % 4;
                page->DragX1 = x;
                page->DragY1 = y;
                page->DragX2 = x + cell;
                page->DragY2 = y + cell;
            }
            TKivObj* o = page->AddObj(t, x, y);
            if (!o)
                continue;
            if (t == 1)
                BenchPages::Fill(*o, i);
            else if (t == 5)
                o->ObjBmp = TKivBitmap(BenchPages::Art(o->ObjBmp.Width(), o->ObjBmp.Height(), i));
            o->BmpRePaint();
        }
    return page;
}

void BM_PackFullStartUpPage(benchmark::State& state)
{
    TImagePage* page = Setup();
    QByteArray buf(page->PackedPageSize(), '\0');
    for (auto _ : state) {
        const int end = page->PaintPageData(buf, 0);
        benchmark::DoNotOptimize(end);
    }
    state.counters["objects"] = page->ObjCount();
    state.counters["bytes"] = double(buf.size());
}
BENCHMARK(BM_PackFullStartUpPage)->Unit(benchmark::kMillisecond);

}

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
