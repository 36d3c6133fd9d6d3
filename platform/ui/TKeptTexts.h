#pragma once
#include <QHash>
#include <QString>

#include <memory>

class QPainter;
class QRect;
class QTextLayout;

// Lines of text laid out and shaped once by text, font and device: a dialog's labels, titles
// and buttons are shaped again at every paint of every opening otherwise. A kept line is drawn
// where the painter's drawText would lay it out and draw it, the same glyphs at the same places.
class TKeptTexts {
public:
    TKeptTexts();
    ~TKeptTexts();

    // Draws text in rect as painter.drawText(rect, flags, text) does, from the line kept for it.
    // False, with nothing drawn, where the text needs more than one plain line left to right
    // (breaks, tabs, wrapping, underlined shortcuts, decorated fonts): the caller draws it.
    bool Draw(QPainter& painter, const QRect& rect, int flags, const QString& text);

    qsizetype Count() const { return FLines.size(); }

private:
    struct TLine;
    std::shared_ptr<TLine> Laid(const QPainter& painter, const QString& text);

    QHash<QByteArray, std::shared_ptr<TLine>> FLines;
};
