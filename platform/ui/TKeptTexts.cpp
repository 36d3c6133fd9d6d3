#include "platform/ui/TKeptTexts.h"

#include "platform/ui/TKeptLooks.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace {

// A line's texts kept at most: status texts (a pointer's place, a value) change without end.
constexpr qsizetype MaxLines = 2000;

// The flags with which drawText lays text out otherwise than on one plain line at its natural
// width, or draws nothing. (Tabs, which a label asks to be expanded, are not drawn from here.)
constexpr int OtherLayouts = Qt::TextWordWrap | Qt::TextWrapAnywhere | Qt::TextJustificationForced
                             | Qt::TextDontPrint | Qt::TextForceRightToLeft | Qt::AlignJustify
                             | Qt::AlignBaseline;

// Whether drawText changes text before laying it out (breaks, tabs, length variants,
// shortcut marks it takes out or underlines).
bool Plain(const QString& text, int flags)
{
    const bool marks = flags & (Qt::TextShowMnemonic | Qt::TextHideMnemonic);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == u'\t' || u == u'\x9c' || u == 0x2028 || u == 0x2029
            || (marks && u == u'&'))
            return false;
    }
    return true;
}

}

struct TKeptTexts::TLine {
    QTextLayout Layout;
    qreal Width = 0;    // natural width
    qreal Height = 0;   // ascent and descent
    qreal Advance = 0;  // horizontal advance
    TLine(const QString& text, const QFont& font) : Layout(text, font) {}
};

TKeptTexts::TKeptTexts() = default;
TKeptTexts::~TKeptTexts() = default;

std::shared_ptr<TKeptTexts::TLine> TKeptTexts::Laid(const QPainter& painter, const QString& text)
{
    const QFont& font = painter.font();
    const QPaintDevice* device = painter.device();
    TKeptLooks::TKey key;
    key << text << font << (device ? device->logicalDpiX() : 0) << (device ? device->logicalDpiY() : 0);
    if (const auto it = FLines.constFind(key.View()); it != FLines.cend())
        return *it;

    // Laid out as drawText lays out one line: left to right, unbounded, at a whole pixel.
    auto line = std::make_shared<TLine>(text, font);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    line->Layout.setTextOption(option);
    line->Layout.setCacheEnabled(true);
    line->Layout.beginLayout();
    QTextLine l = line->Layout.createLine();
    if (!l.isValid()) {
        line->Layout.endLayout();
        return nullptr;
    }
    l.setLineWidth(0x01000000);
    l.setPosition(QPointF(0., 0.));
    const bool more = line->Layout.createLine().isValid();
    line->Layout.endLayout();
    if (more)
        return nullptr;
    const QTextLine laid = line->Layout.lineAt(0);
    line->Width = laid.naturalTextWidth();
    line->Height = laid.ascent() + laid.descent();
    line->Advance = laid.horizontalAdvance();
    if (FLines.size() >= MaxLines)
        FLines.clear();
    FLines.insert(key.Bytes(), line);
    return line;
}

bool TKeptTexts::Draw(QPainter& painter, const QRect& rect, int flags, const QString& text)
{
    // Onto pictures (a window's backing store), where the tests show the same pixels.
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || text.isEmpty() || (flags & OtherLayouts)
        || !Plain(text, flags))
        return false;
    const Qt::LayoutDirection direction =
        (flags & Qt::TextForceLeftToRight) ? Qt::LeftToRight : painter.layoutDirection();
    const QFont& font = painter.font();
    if (direction != Qt::LeftToRight || font.underline() || font.overline() || font.strikeOut())
        return false;
    if (painter.pen().style() == Qt::NoPen)
        return true;
    const std::shared_ptr<TLine> line = Laid(painter, text);
    if (!line)
        return false;

    // Placed in rect as drawText places it.
    const int align = QStyle::visualAlignment(direction, Qt::Alignment(flags));
    const QRectF r(rect);
    qreal yoff = 0;
    qreal xoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - line->Height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - line->Height) / 2;
    if (align & Qt::AlignRight)
        xoff = r.width() - line->Width;
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - line->Width) / 2;
    const QRectF bounds(r.x() + xoff, r.y() + yoff, line->Width, line->Height);
    const bool clip = !(flags & Qt::TextDontClip) && !r.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    xoff = 0;
    if (align & Qt::AlignRight)
        xoff = r.width() - line->Advance;
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - line->Advance) / 2;
    line->Layout.lineAt(0).draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip)
        painter.restore();
    return true;
}
