/*
 * Paints objects onto a white page in the order given, can check the page for colour, and saves it
 * as a PNG file beside the test program.
 */
#include "TRenderSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

void TRenderSheet::Size(TKivObj* o, int w, int h) const
{
    o->SetWidth(int(w * Zoom));
    o->SetHeight(int(h * Zoom));
}

QImage TRenderSheet::Paint(const std::vector<TKivObj*>& objs, int w, int h, bool monoOnly) const
{
    QImage page(int(w * Zoom), int(h * Zoom), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    for (TKivObj* o : objs) {
        o->Selected = false;
        p.save();
        // Left and Top are page pixels here, not scaled by Zoom as the sizes are.
        p.translate(o->Left, o->Top);
        o->Paint(p);
        p.restore();
    }
    p.end();
    if (!monoOnly)
        return page;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb c = page.pixel(x, y) & 0xFFFFFF;
            if (c != 0 && c != 0xFFFFFF) {
                // The first such pixel ends the check with one failure; the page is still
                // returned, so it can be saved.
                ADD_FAILURE() << "grey or colour at " << x << "," << y;
                return page;
            }
        }
    return page;
}

void TRenderSheet::Save(const QImage& img, const char* name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/KivObjRender");
    QDir().mkpath(dir);
    EXPECT_TRUE(img.save(dir + QLatin1Char('/') + QLatin1String(name), "PNG")) << name;
}
