#pragma once
// The property grid as its cells are drawn in place, one after another, on white: what its
// paint from kept cells must equal.
#include "KivObj/TPropGrid.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>

inline QImage GridInPlace(const TPropGrid& g, const QSize& size, QImage::Format format)
{
    QImage img(size, format);
    img.fill(Qt::white);
    QPainter p(&img);
    const int step = g.DefaultRowHeight + g.GridLineWidth;
    for (int row = std::max(g.TopRow, 0); row < g.RowCount && (row - g.TopRow) * step < size.height(); ++row)
        for (int c = 0; c < TPropGrid::ColCount; ++c) {
            const QRect cr = g.CellRect(c, row);
            g.DrawCell(p, c, row, cr);
            p.fillRect(QRect(cr.right() + 1, cr.top(), g.GridLineWidth, step), QColor(0xC0, 0xC0, 0xC0));
            p.fillRect(QRect(cr.left(), cr.bottom() + 1, cr.width() + g.GridLineWidth, g.GridLineWidth),
                       QColor(0xC0, 0xC0, 0xC0));
        }
    return img;
}
