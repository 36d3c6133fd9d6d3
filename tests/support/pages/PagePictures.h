#pragma once
#include "pages/THmPage.h"
#include "pages/TPageEnv.h"

#include <QImage>
#include <QPainter>
#include <QRect>

// The page's paint of part alone, as the window paints a place asked for again, onto a
// picture of its own (dark grey where nothing was painted).
inline QImage PartPainted(THmPage& page, const QRect& part)
{
    QImage out(page.ClientSize(), QImage::Format_RGB32);
    out.fill(Qt::darkGray);
    QPainter p(&out);
    p.setClipRect(part);
    page.PaintPage(p);
    p.end();
    return out.copy(part);
}

// The grid dots (at a zoom above 1) and the shown objects drawn one by one at their places,
// each by its own paint: what a page's paint must give.
inline void DrawEachObject(QPainter& p, THmPage& page, bool grid)
{
    if (grid && page.Zoom > 1) {
        const TPageEnv env = TPageEnv::FromProject();
        QImage tile(page.Zoom * env.GridW(), page.Zoom * env.GridH(), QImage::Format_RGB32);
        tile.fill(Qt::white);
        tile.setPixel(0, 0, qRgb(0, 0, 0));
        p.fillRect(QRect(QPoint(0, 0), page.ClientSize()), QBrush(tile));
    }
    for (const auto& o : *page.ObjList) {
        if (!o->Visible)
            continue;
        p.save();
        p.translate(o->Left, o->Top);
        o->Paint(p);
        p.restore();
    }
}
