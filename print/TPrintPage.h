#pragma once
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;
class TPageData;
class TPrntmp;
struct TPageEnv;

// A page's picture as printouts and listings show it: composed at panel dots (white, the
// objects in z-order, shapes only blacken, every other object covers what lies beneath)
// and drawn scaled on any painter (preview image, printer, PDF) with plain image drawing,
// so no target needs raster operations.
namespace TPrintPage {

// The model's screen in dots: Width x GridWidth by Height x GridHeight.
QSize Dots(const TPageEnv& env);
// The picture of a page whose objects are painted; a white picture of the screen's size
// when there is no page to show.
QImage Compose(const TPageData* page, const TPageEnv& env);
// The same for a hidden host, painting the objects it has not painted yet.
QImage Compose(TPrntmp& host);
// The picture with its top-left corner at corner, scale target units per dot, inside a
// one-unit outline of its scaled size.
void Draw(QPainter& p, const QPointF& corner, const QImage& pic, double scale);
// The rectangle's outline as four lines in the current pen: down the left side, along the
// bottom, up the right side and back along the top.
void DrawFrame(QPainter& p, const QRectF& r);

}
