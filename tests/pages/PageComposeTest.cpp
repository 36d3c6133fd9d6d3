// The page window puts the page together in one screen picture, the objects drawing their
// bitmaps straight into its rows, and draws that once. Every pixel must be what drawing each
// object in turn onto the painter gives: over every type, at each zoom, with the grid,
// selection marks, overlaps, odd clip areas and through the window's own paint.
#include "support/pages/PageFixture.h"
#include "support/pages/PagePictures.h"

#include "bench/BenchPages.h"
#include "pages/TPageCanvas.h"

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QTest>

namespace {

// The page drawn object by object, as the window drew it before: on a pixmap, whose painter
// does not write into a picture's rows itself, the objects draw their kept screen copies.
// Within clip only.
QImage OneByOne(THmPage& page, const QSize& size, bool grid, const QRegion& clip)
{
    QPixmap out(size);
    out.fill(Qt::darkGray);
    QPainter p(&out);
    if (!clip.isEmpty())
        p.setClipRegion(clip);
    p.fillRect(page.Canvas()->rect(), Qt::white);
    DrawEachObject(p, page, grid);
    p.end();
    return out.toImage();
}

QImage Composed(THmPage& page, const QSize& size, const QRegion& clip,
                QImage::Format format = QImage::Format_RGB32)
{
    QImage out(size, format);
    out.fill(Qt::darkGray);
    QPainter p(&out);
    if (!clip.isEmpty())
        p.setClipRegion(clip);
    page.PaintPage(p);
    return out;
}

// First differing pixel of two 32-bit pictures (all four bytes), for the message.
QString FirstDiff(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.format() != b.format())
        return QStringLiteral("sizes or formats differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb pa = reinterpret_cast<const QRgb*>(a.constScanLine(y))[x];
            const QRgb pb = reinterpret_cast<const QRgb*>(b.constScanLine(y))[x];
            if (pa != pb)
                return QStringLiteral("(%1, %2): %3 against %4").arg(x).arg(y).arg(pa, 8, 16).arg(pb, 8, 16);
        }
    return {};
}

// The page's bitmaps drawn in turn by the painter, each stretched over its rectangle, the
// shapes and-ed, over white and the grid's dots: what its thumbnail shows.
QImage EachBitmap(const THmPage& page, bool grid)
{
    QImage out(page.ClientSize(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    if (grid && page.Zoom > 1) {
        const TPageEnv env = TPageEnv::FromProject();
        QImage tile(page.Zoom * env.GridW(), page.Zoom * env.GridH(), QImage::Format_RGB32);
        tile.fill(Qt::white);
        tile.setPixel(0, 0, qRgb(0, 0, 0));
        p.fillRect(out.rect(), QBrush(tile));
    }
    for (const auto& o : *page.ObjList) {
        p.setCompositionMode(o->ObjType == 17 ? QPainter::RasterOp_SourceAndDestination
                                              : QPainter::CompositionMode_SourceOver);
        p.drawImage(QRect(o->Left, o->Top, o->OWidth, o->OHeight), o->ObjBmp.Image());
    }
    return out;
}
}

// Pages of every recorded type, opened at a model, zoom and grid and closed again.
class PageLeft : public PageTest {
protected:
    THmPage* OpenMixed(int model, int zoom, bool grid)
    {
        BenchPages::UseModel(model);
        return OpenShown(BenchPages::MixedPage(), zoom, grid);
    }
    void Close(THmPage* page)
    {
        Main().PgFormList.removeAll(page);
        delete page;
        Main().PgDataList.clear();
    }
};

TEST_F(PageTest, APagePutTogetherFirstShowsEveryPixelAsDrawnObjectByObject)
{
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel})
        for (int zoom : {1, 2, 4, 8})
            for (bool grid : {false, true}) {
                BenchPages::UseModel(model);
                THmPage* page = OpenShown(BenchPages::MixedPage(), zoom, grid);
                ASSERT_TRUE(page->ObjList);
                // Selection marks on a few objects; a hidden one stays off the page.
                for (size_t i = 0; i < page->ObjList->size(); i += 17)
                    (*page->ObjList)[i]->Selected = true;
                (*page->ObjList)[5]->Visible = false;

                const QSize size = page->ClientSize();
                const QString name = QStringLiteral("model %1, zoom %2, grid %3").arg(model).arg(zoom).arg(grid);
                const std::vector<QRegion> clips = {
                    QRegion(),
                    QRegion(QRect(13, 7, size.width() / 2 + 5, size.height() / 3 + 3)),
                    QRegion(QRect(1, 1, 37, 29)) + QRegion(QRect(size.width() / 2 - 3, size.height() / 2 + 1, 91, 55)),
                };
                // Painted first (straight from the bitmaps), second (copies made) and third
                // (copies kept), then drawn object by object.
                std::vector<QImage> got;
                for (const QRegion& clip : clips)
                    got.push_back(Composed(*page, size, clip));
                for (size_t c = 0; c < clips.size(); ++c) {
                    const QImage want = OneByOne(*page, size, grid, clips[c]);
                    EXPECT_TRUE(got[c] == want) << qPrintable(name) << ", clip " << c << ": "
                                                << qPrintable(FirstDiff(got[c], want));
                    // A window's backing store under X is premultiplied ARGB: it shows the same.
                    const QImage argb = Composed(*page, size, clips[c], QImage::Format_ARGB32_Premultiplied)
                                            .convertToFormat(QImage::Format_RGB32);
                    EXPECT_TRUE(argb == want) << qPrintable(name) << ", clip " << c << ", ARGB: "
                                              << qPrintable(FirstDiff(argb, want));
                }
                // The window's own paint, through the toolkit's widget painting.
                const QImage shot = page->Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
                const QImage want = OneByOne(*page, size, grid, {});
                EXPECT_TRUE(shot == want) << qPrintable(name) << ", window: " << qPrintable(FirstDiff(shot, want));

                Main().PgFormList.removeAll(page);
                delete page;
                Main().PgDataList.clear();
            }
}

// A page left asks its window to paint again only where it showed more than its thumbnail
// shows: every other pixel is already what the thumbnail shows, over every type, at each
// zoom, with and without the grid, with objects selected and outlined.
TEST_F(PageLeft, APageLeftRepaintsOnlyWhereItsThumbnailShowsOtherwise)
{
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel})
        for (int zoom : {1, 2, 4})
            for (bool grid : {false, true})
                for (bool marked : {false, true}) {
                    THmPage* page = OpenMixed(model, zoom, grid);
                    ASSERT_TRUE(page->ObjList);
                    if (marked)
                        for (size_t i = 3; i + 1 < page->ObjList->size(); i += 37) {
                            (*page->ObjList)[i]->Selected = true;
                            (*page->ObjList)[i + 1]->OutlineOn = true;
                        }
                    const QSize size = page->ClientSize();
                    const QString name = QStringLiteral("model %1, zoom %2, grid %3, marked %4")
                                             .arg(model).arg(zoom).arg(grid).arg(marked);
                    QImage live = Composed(*page, size, {});
                    {
                        QPainter p(&live);
                        page->Canvas()->PaintAll(p);  // with the outlines over the page
                    }
                    QRegion marks;
                    for (const auto& o : *page->ObjList)
                        if (o->Selected || o->OutlineOn)
                            marks += QRect(o->Left, o->Top, o->Width, o->Height);
                    page->FormDeactivate(nullptr);
                    const std::optional<QRegion> repaint = page->LeftRepaint();
                    ASSERT_TRUE(repaint) << qPrintable(name);
                    EXPECT_FALSE(repaint->isEmpty()) << qPrintable(name) << ": the curves show their face";
                    EXPECT_EQ(marks - *repaint, QRegion()) << qPrintable(name) << ": the marked objects are painted again";
                    page->ThumbnailShown();
                    const QImage left = Composed(*page, size, {});
                    int differ = 0, outside = 0, onMarks = 0;
                    for (int y = 0; y < size.height(); ++y)
                        for (int x = 0; x < size.width(); ++x)
                            if (live.pixel(x, y) != left.pixel(x, y)) {
                                ++differ;
                                outside += !repaint->contains(QPoint(x, y));
                                onMarks += marks.contains(QPoint(x, y));
                            }
                    EXPECT_GT(differ, 0) << qPrintable(name);
                    EXPECT_EQ(onMarks > 0, marked) << qPrintable(name) << ": selection marks shown";
                    EXPECT_EQ(outside, 0) << qPrintable(name);
                    Close(page);
                }
}

// A circular meter paints its bitmap in paint mode too: a page left whose meters show as its
// thumbnail shows them paints none of them again, and its pixels stay as they were.
TEST_F(PageLeft, RepaintsOnlyChangedNoCircularMeterShowingItsBitmap)
{
    for (int zoom : {1, 2}) {
        THmPage* page = OpenMixed(BenchPages::LargeModel, zoom, true);
        ASSERT_TRUE(page->ObjList);
        std::erase_if(*page->ObjList, [](const auto& o) { return o->ObjType != 9; });
        ASSERT_FALSE(page->ObjList->empty());
        EXPECT_TRUE(page->ObjList->front()->PaintMode);
        const QSize size = page->ClientSize();
        const QImage live = Composed(*page, size, {});
        page->FormDeactivate(nullptr);
        const std::optional<QRegion> repaint = page->LeftRepaint();
        ASSERT_TRUE(repaint) << "zoom " << zoom;
        EXPECT_TRUE(repaint->isEmpty()) << "zoom " << zoom;
        const QImage left = Composed(*page, size, {});
        EXPECT_TRUE(left == live) << "zoom " << zoom << ": " << qPrintable(FirstDiff(left, live));
        Close(page);
    }
}

// A picture drawn in a colour neither black nor white keeps the thumbnail at full colour,
// the pixel as it was drawn: wherever it lies among the pixels packed together (sixteen, then
// eight, then one at a time), the row's last too.
TEST_F(PageLeft, AThumbnailKeepsAPixelNeitherBlackNorWhite)
{
    for (int column = 0; column <= 16; ++column) {
        THmPage* page = OpenMixed(BenchPages::LargeModel, 1, false);
        ASSERT_TRUE(page->ObjList);
        // The last drawn over the others that copies its picture (a shape and-s its own).
        const auto it = std::find_if(page->ObjList->rbegin(), page->ObjList->rend(),
                                     [](const auto& obj) { return obj->ObjType != 17; });
        ASSERT_NE(it, page->ObjList->rend());
        TKivObj& o = **it;
        QImage picture = o.ObjBmp.Image().convertToFormat(QImage::Format_RGB32);
        ASSERT_GE(picture.width(), 16);
        // Sixteen places in a row take every place among sixteen; the seventeenth the last.
        const int x = column < 16 ? column : picture.width() - 1;
        const QRgb grey = qRgb(128, 128, 128);
        picture.setPixel(x, 0, grey);
        o.ObjBmp.Image() = picture;
        page->FormDeactivate(nullptr);
        const QImage& thumbnail = page->ThumbnailShown();
        EXPECT_EQ(thumbnail.depth(), 32) << "column " << x;
        int greys = 0;
        for (int ty = 0; ty < thumbnail.height(); ++ty)
            for (int tx = 0; tx < thumbnail.width(); ++tx)
                greys += thumbnail.pixel(tx, ty) == grey;
        EXPECT_GT(greys, 0) << "column " << x;
        Close(page);
    }
}

// A page left keeps its objects until its thumbnail is needed whole: a paint of less than half
// the page puts the part it shows together from them, every pixel as the thumbnail drawn from
// them shows it, over every type, at each zoom, with and without the grid, in odd parts.
TEST_F(PageLeft, APageLeftPaintsThePartInViewAsItsThumbnailShowsIt)
{
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel})
        for (int zoom : {1, 2, 4, 8})
            for (bool grid : {false, true}) {
                THmPage* page = OpenMixed(model, zoom, grid);
                ASSERT_TRUE(page->ObjList);
                for (size_t i = 0; i < page->ObjList->size(); i += 17)
                    (*page->ObjList)[i]->Selected = true;  // the thumbnail shows no selection
                const QSize size = page->ClientSize();
                const QString name = QStringLiteral("model %1, zoom %2, grid %3").arg(model).arg(zoom).arg(grid);
                const std::vector<QRegion> clips = {
                    QRegion(QRect(13, 7, size.width() / 2 + 5, size.height() / 3 + 3)),
                    QRegion(QRect(1, 1, 37, 29)) + QRegion(QRect(size.width() / 2 - 3, size.height() / 2 + 1, 91, 55)),
                    QRegion(),
                };
                const qint64 before = page->Thumbnail.cacheKey();
                page->FormDeactivate(nullptr);
                ASSERT_FALSE(page->ObjList);
                // The parts from the objects left; the whole page draws the thumbnail.
                std::vector<QImage> left, leftArgb;
                for (const QRegion& clip : clips) {
                    EXPECT_EQ(page->Thumbnail.cacheKey(), before) << qPrintable(name) << ": drawn before the whole";
                    left.push_back(Composed(*page, size, clip));
                    leftArgb.push_back(Composed(*page, size, clip, QImage::Format_ARGB32_Premultiplied)
                                           .convertToFormat(QImage::Format_RGB32));
                }
                EXPECT_NE(page->Thumbnail.cacheKey(), before) << qPrintable(name);
                for (size_t c = 0; c < clips.size(); ++c) {
                    const QImage want = Composed(*page, size, clips[c]);
                    EXPECT_TRUE(left[c] == want) << qPrintable(name) << ", clip " << c << ": "
                                                 << qPrintable(FirstDiff(left[c], want));
                    EXPECT_TRUE(leftArgb[c] == want) << qPrintable(name) << ", clip " << c << ", ARGB: "
                                                     << qPrintable(FirstDiff(leftArgb[c], want));
                }
                Close(page);
            }
}

// In the window the canvas lies inside the window's scroll area: painted there, at an offset
// and cut by the viewport, it shows the page as drawn object by object.
TEST_F(PageTest, APageInItsWindowShowsEveryPixelAsDrawnObjectByObject)
{
    BenchPages::UseModel(BenchPages::LargeModel);
    THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
    Main().resize(900, 600);
    Main().show();
    page->show();
    page->FormActivate(page);
    page->resize(333, 211);
    Main().MmPtEnable->setChecked(true);
    TPageCanvas* canvas = page->Canvas();
    const QImage win = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect seen = canvas->visibleRegion().boundingRect();
    ASSERT_FALSE(seen.isEmpty());
    ASSERT_LT(seen.width(), canvas->width()) << "the viewport cuts the page";
    const QPoint at = canvas->mapTo(page, QPoint(0, 0));
    ASSERT_NE(at, QPoint(0, 0));
    const QImage want = OneByOne(*page, page->ClientSize(), true, {}).copy(seen);
    const QImage got = win.copy(seen.translated(at));
    EXPECT_TRUE(got == want) << qPrintable(FirstDiff(got, want));
}

// Where the painter reaches past the page (a larger picture), the objects are drawn one by
// one as before: what lies beyond the page's white stays as the objects leave it.
TEST_F(PageTest, APainterReachingPastThePageDrawsObjectByObject)
{
    BenchPages::UseModel(BenchPages::SmallModel);
    THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
    page->FormActivate(page);
    Main().MmPtEnable->setChecked(true);
    const QSize size = page->ClientSize() + QSize(40, 30);
    const QRegion clip;
    const QImage got = Composed(*page, size, clip), want = OneByOne(*page, size, true, clip);
    EXPECT_TRUE(got == want) << qPrintable(FirstDiff(got, want));
}

// The picture a page window shows while its objects are released: each bitmap stretched over
// its rectangle by the painter, shapes and-ed, over white and the grid.
TEST_F(PageTest, APageThumbnailShowsEveryPixelAsThePainterStretchesTheBitmaps)
{
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel})
        for (int zoom : {1, 2, 4, 8}) {
            BenchPages::UseModel(model);
            THmPage* page = OpenPage(AddPage(BenchPages::MixedPage()));
            page->Zoom = zoom;
            page->FormActivate(page);
            ASSERT_TRUE(page->ObjList);
            const bool grid = zoom != 2;
            Main().MmPtEnable->setChecked(grid);
            QImage want(page->ClientSize(), QImage::Format_RGB32);
            want.fill(Qt::white);
            {
                QPainter p(&want);
                if (grid && zoom > 1) {
                    const TPageEnv env = TPageEnv::FromProject();
                    QImage tile(zoom * env.GridW(), zoom * env.GridH(), QImage::Format_RGB32);
                    tile.fill(Qt::white);
                    tile.setPixel(0, 0, qRgb(0, 0, 0));
                    p.fillRect(want.rect(), QBrush(tile));
                }
                for (const auto& o : *page->ObjList) {
                    p.setCompositionMode(o->ObjType == 17 ? QPainter::RasterOp_SourceAndDestination
                                                          : QPainter::CompositionMode_SourceOver);
                    p.drawImage(QRect(o->Left, o->Top, o->OWidth, o->OHeight), o->ObjBmp.Image());
                }
            }
            page->FormDeactivate(nullptr);
            ASSERT_FALSE(page->ObjList);
            // Kept at one bit a pixel: a window left open on every page holds its thumbnail.
            EXPECT_EQ(page->ThumbnailShown().depth(), 1) << "model " << model << ", zoom " << zoom;
            const QImage kept = page->ThumbnailShown().convertToFormat(QImage::Format_RGB32);
            EXPECT_TRUE(kept == want) << "model " << model << ", zoom " << zoom << ": "
                                      << qPrintable(FirstDiff(kept, want));
            // And so the window shows it, whole and in a part that starts within a byte.
            for (const QRect& r : {page->Canvas()->rect(), QRect(13, 7, 101, 50)}) {
                const QImage shown = page->Canvas()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(shown == want.copy(r)) << "model " << model << ", zoom " << zoom << ", shown "
                                                   << r.x() << "," << r.y() << ": "
                                                   << qPrintable(FirstDiff(shown, want.copy(r)));
            }
            Main().PgFormList.removeAll(page);
            delete page;
            Main().PgDataList.clear();
        }
}

// A thumbnail passes over the objects that the pictures copied above them cover whole: every
// pixel stays as the bitmaps drawn in turn give it, whole and in a part in view, with the
// objects in rows, moved over one another to odd places and past the page's edges, with the
// shapes (which and their pictures with what lies beneath) on top, and the other way up.
TEST_F(PageLeft, AThumbnailShowsEveryPixelWithTheObjectsDrawnOverPassedOver)
{
    using TArrange = void (*)(TObjList&);
    const std::pair<const char*, TArrange> arrangements[] = {
        {"in rows", [](TObjList&) {}},
        {"moved",
         [](TObjList& objs) {
             for (size_t i = 0; i < objs.size(); ++i) {
                 objs[i]->Left += int(i * 7 % 13) - 6;
                 objs[i]->Top += int(i * 5 % 11) - 5;
             }
         }},
        {"shapes on top",
         [](TObjList& objs) {
             std::stable_partition(objs.begin(), objs.end(), [](const auto& o) { return o->ObjType != 17; });
         }},
        {"upside down", [](TObjList& objs) { std::reverse(objs.begin(), objs.end()); }},
    };
    for (int model : {BenchPages::SmallModel, BenchPages::LargeModel})
        for (int zoom : {1, 2, 4})
            for (const auto& [how, arrange] : arrangements) {
                const bool grid = zoom == 2;
                THmPage* page = OpenMixed(model, zoom, grid);
                ASSERT_TRUE(page->ObjList);
                arrange(*page->ObjList);
                const QImage want = EachBitmap(*page, grid);
                const QSize size = page->ClientSize();
                const QString name = QStringLiteral("model %1, zoom %2, %3").arg(model).arg(zoom).arg(QLatin1String(how));
                const QRect part(size.width() / 4 + 3, size.height() / 5 + 1, size.width() / 2 - 7, size.height() / 3);
                const qint64 before = page->Thumbnail.cacheKey();
                page->FormDeactivate(nullptr);
                ASSERT_FALSE(page->ObjList);
                const QImage inView = Composed(*page, size, QRegion(part)).copy(part);
                EXPECT_EQ(page->Thumbnail.cacheKey(), before) << qPrintable(name) << ": the part from the objects";
                EXPECT_TRUE(inView == want.copy(part)) << qPrintable(name) << ", in view: "
                                                       << qPrintable(FirstDiff(inView, want.copy(part)));
                const QImage whole = page->ThumbnailShown().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(whole == want) << qPrintable(name) << ": " << qPrintable(FirstDiff(whole, want));
                Close(page);
            }
}
