#include "pages/TPageCanvas.h"

#include "pages/THmPage.h"

#include <QPainter>
#include <QPaintEvent>

TPageCanvas::TPageCanvas(THmPage* page) : QWidget(page), FPage(page)
{
    setObjectName(QStringLiteral("PageCanvas"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPageCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRect(event->rect());
    FPage->PaintPage(p);
}
