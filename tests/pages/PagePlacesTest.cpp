// A click repaints the place of the object left and the place of the object chosen; the page
// paints them together, its objects walked once for both. Every place must come out as a
// fresh paint of the whole page shows it, and nothing beyond the places may be touched.
#include "support/pages/PageFixture.h"

#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"

#include <QAction>
#include <QPainter>
#include <QRegion>

namespace {

// The first pixel of the canvas's picture that is off: within region as want, elsewhere the
// ground it was drawn over.
QString FirstOff(const QImage& got, const QImage& want, const QRegion& region, QRgb ground)
{
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x) {
            const QRgb should = region.contains(QPoint(x, y)) ? want.pixel(x, y) : ground;
            if (got.pixel(x, y) != should)
                return QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(got.pixel(x, y), 8, 16).arg(should, 8, 16);
        }
    return {};
}

}

// Two places apart, overlapping, one inside the other, reaching past the page, at zooms and
// with the grid, on a dense page with objects hidden beneath others, selection marks and
// outlines: what the canvas paints for the region of the places is the whole page's paint.
TEST_F(PageTest, PlacesTogetherPaintAsTheWholePage)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    const QRgb ground = qRgb(90, 160, 30);
    for (int zoom : {1, 2, 4})
        for (bool grid : {false, true}) {
            THmPage* page = OpenShown(BenchPages::MixedPage(13 * DevInfo->ObjNumber), zoom, grid);
            ASSERT_TRUE(page->ObjList);
            TObjList& objs = *page->ObjList;
            ASSERT_GT(objs.size(), 200u);
            for (size_t i = 0; i < objs.size(); ++i) {
                objs[i]->Selected = i % 5 == 0;
                objs[i]->OutlineOn = i % 7 == 3;
                if (i % 23 == 7)
                    objs[i]->Visible = false;
                if (i % 19 == 4)
                    objs[i]->PaintMode = !objs[i]->PaintMode;
            }
            TPageCanvas& canvas = *page->Canvas();
            const QSize size = canvas.size();
            QImage want(size, QImage::Format_RGB32);
            want.fill(ground);
            {
                QPainter p(&want);
                canvas.PaintAll(p);
            }
            const auto place = [&](size_t i) {
                const TKivObj& o = *objs[i];
                return QRect(o.Left, o.Top, o.Width + 1, o.Height + 1);
            };
            const QRect page1(QPoint(0, 0), size);
            struct TRoute {
                QString Name;
                QRegion Region;
            };
            std::vector<TRoute> routes;
            for (size_t i = 0; i + 1 < objs.size(); i += 11) {
                const size_t j = objs.size() - 1 - i;
                routes.push_back({QStringLiteral("objects %1 and %2 apart").arg(i).arg(j), QRegion(place(i)) | place(j)});
            }
            const QRect a = place(objs.size() / 2);
            routes.push_back({QStringLiteral("overlapping"), QRegion(a) | a.translated(a.width() / 2, a.height() / 2)});
            routes.push_back({QStringLiteral("side by side"), QRegion(a) | a.translated(a.width() + 9, 3)});
            routes.push_back({QStringLiteral("one inside the other"), QRegion(a) | a.adjusted(2, 2, -2, -2)});
            routes.push_back({QStringLiteral("one reaching past the page"),
                              QRegion(QRect(-20, -10, 30, 25)) | QRect(size.width() - 12, size.height() - 9, 40, 30)});
            routes.push_back({QStringLiteral("one wholly past the page"),
                              QRegion(QRect(3, 4, 20, 10)) | QRect(size.width() + 5, 10, 30, 30)});
            routes.push_back({QStringLiteral("three places"),
                              QRegion(place(1)) | place(objs.size() / 3) | place(objs.size() - 2)});
            for (const TRoute& r : routes) {
                QImage got(size, QImage::Format_RGB32);
                got.fill(ground);
                // The toolkit puts the region's bounds at the offset given.
                const QRegion in = r.Region & page1;
                canvas.render(&got, in.boundingRect().topLeft(), in, QWidget::RenderFlags());
                const QString off = FirstOff(got, want, r.Region & page1, ground);
                EXPECT_TRUE(off.isEmpty()) << "zoom " << zoom << ", grid " << grid << ", " << qPrintable(r.Name) << ": "
                                           << qPrintable(off);
            }
            Main().PgFormList.removeAll(page);
            delete page;
            Main().PgDataList.clear();
        }
}
