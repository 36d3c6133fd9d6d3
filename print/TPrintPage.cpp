/*
 * Compose fetches a page's picture at panel dots, from the page itself or from a hidden host, and
 * Draw puts it on a painter at scale, then hands its outline to DrawFrame.
 */
#include "print/TPrintPage.h"

#include "KivObj/TMonoBmp.h"
#include "pages/TPageEnv.h"
#include "pages/TPrntmp.h"

#include <QPainter>

namespace TPrintPage {

QSize Dots(const TPageEnv& env)
{
    return {env.PanelWidth() * env.GridW(), env.PanelHeight() * env.GridH()};
}

QImage Compose(const TPageData* page, const TPageEnv& env)
{
    const QSize dots = Dots(env);
    if (!page)
        return TMonoBmp::Make(dots.width(), dots.height());
    return page->PageBitmap(dots.width(), dots.height());
}

QImage Compose(TPrntmp& host)
{
    // This must come before PageBmp is read, or objects not yet painted are absent from the copy.
    host.DrawPageBmp();
    return host.PageBmp;
}

void Draw(QPainter& p, const QPointF& corner, const QImage& pic, double scale)
{
    const QRectF target(corner, QSizeF(pic.width() * scale, pic.height() * scale));
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (!pic.isNull())
        p.drawImage(target, pic);
    p.restore();
    // Drawn after restore, so the outline uses the caller's own state.
    DrawFrame(p, target);
}

void DrawFrame(QPainter& p, const QRectF& r)
{
    const QPointF lt = r.topLeft(), lb = r.bottomLeft(), rb = r.bottomRight(), rt = r.topRight();
    p.drawLine(lt, lb);
    p.drawLine(lb, rb);
    p.drawLine(rb, rt);
    p.drawLine(rt, lt);
}

}
