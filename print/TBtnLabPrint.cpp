/*
 * Holds five texts and fonts in line edits that serve as storage, and paints them by hand as a
 * strip instead of rendering the widgets. Print opens a painter on the device and derives the
 * scale; PaintStrip then draws everything in form pixels.
 */
#include "print/TBtnLabPrint.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

TBtnLabPrint* BtnLabPrint = nullptr;

TBtnLabPrint::TBtnLabPrint(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("BtnLabPrint"));
    setFixedSize(StripWidth, StripHeight);
    setFont(FormFont());
    // Both arrays and FieldLeft share the index k, so all three must stay in print order.
    const char* names[] = {"cxTextEdit1", "cxTextEdit2", "cxTextEdit4", "cxTextEdit3", "cxTextEdit5"};
    QLineEdit** fields[] = {&cxTextEdit1, &cxTextEdit2, &cxTextEdit4, &cxTextEdit3, &cxTextEdit5};
    for (size_t k = 0; k < 5; ++k) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(names[k]));
        e->setGeometry(FieldLeft[k], 0, FieldWidth, FieldHeight);
        e->setAlignment(Qt::AlignCenter);
        e->setMaxLength(6);
        e->setFont(FormFont());
        *fields[k] = e;
    }
}

void TBtnLabPrint::PaintStrip(QPainter& p, double scale) const
{
    p.save();
    p.scale(scale, scale);
    p.fillRect(QRectF(0, 0, StripWidth, StripHeight), Qt::white);
    const std::array<QLineEdit*, 5> fields = Fields();
    for (size_t k = 0; k < fields.size(); ++k) {
        const QRectF box(FieldLeft[k], 0, FieldWidth, FieldHeight);
        // The one-pixel frame lies inside the field, its outer edge on the field's edge.
        p.setPen(QPen(Qt::black, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
        // Form pixels, so that the text keeps its screen size whatever the device's resolution.
        QFont font = fields[k]->font();
        // A font set in points reports pixelSize -1 and is converted at 96 pixels per inch: 9
        // points become 12 pixels.
        if (font.pixelSize() <= 0)
            font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter, fields[k]->text());
    }
    p.restore();
}

bool TBtnLabPrint::Print(QPagedPaintDevice& device) const
{
    QPainter p;
    if (!p.begin(&device))
        return false;
    // At 600 dots per inch the scale is 6.25, so a field 50 pixels wide takes 312.5 dots.
    PaintStrip(p, device.logicalDpiX() / 96.0);
    return p.end();
}

QPrinter& TBtnLabPrint::Printer()
{
    // Created at the first call and kept until the program ends, so a printer choice lasts from
    // one job to the next.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

QFont TBtnLabPrint::FormFont()
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    f.setPointSize(8);
    return f;
}
