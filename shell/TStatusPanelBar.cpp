#include "shell/TStatusPanelBar.h"

#include "platform/ui/StillLook.h"
#include "platform/ui/TKeptPaint.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QStyleOption>
#include <QtMath>

#include <algorithm>

namespace {

// A panel that lays each of its texts out once and draws it again from that: the pointer's
// and the object's panels are painted at every move and click, often with a text they
// showed before, and a label shapes its text anew at every paint. Other texts than one plain
// line at the left are drawn as a label draws them.
class TPanel final : public QLabel {
public:
    using QLabel::QLabel;

    // The width of a text as this panel draws it. Where the font's digits are all as wide,
    // a text is as wide as its form with every digit a '0': the pointer's positions, a new
    // text at every move, come in a few such forms, each laid out once for the measure.
    int TextWidth(const QString& s)
    {
        if (!Fast(s))
            return fontMetrics().horizontalAdvance(s);
        if (font() != FWidthFont || FWidths.size() > 64) {
            FWidths.clear();
            FWidthFont = font();
            FEvenDigits = EvenDigits();
        }
        QString form = s;
        if (FEvenDigits)
            for (QChar& c : form)
                if (c >= u'1' && c <= u'9')
                    c = u'0';
        if (const auto it = FWidths.constFind(form); it != FWidths.cend())
            return *it;
        QStaticText text(form);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), font());
        const int width = qCeil(text.size().width());
        FWidths.insert(form, width);
        return width;
    }

    // The panel fills its ground itself where it is one opaque colour, as the toolkit would
    // before each paint: the toolkit then sets up no painting of its own under the panel,
    // and a text shown before is put back over whatever lay there.
    void FollowGround()
    {
        const QBrush ground = palette().brush(backgroundRole());
        setAttribute(Qt::WA_OpaquePaintEvent,
                     autoFillBackground() && ground.style() == Qt::SolidPattern && ground.isOpaque());
    }

protected:
    void changeEvent(QEvent* e) override
    {
        QLabel::changeEvent(e);
        if (e->type() == QEvent::PaletteChange)
            FollowGround();
    }

    void paintEvent(QPaintEvent* e) override
    {
        const QString s = text();
        if (!Fast(s) || !isEnabled() || !pixmap().isNull()) {
            if (testAttribute(Qt::WA_OpaquePaintEvent)) {
                QPainter p(this);
                Ground(p, e->region());
            }
            return QLabel::paintEvent(e);
        }
        QPainter p(this);
        if (testAttribute(Qt::WA_OpaquePaintEvent))
            Ground(p, e->region());
        // A new text repaints the inside of the frame alone: the frame, drawn around it,
        // would leave no pixel there.
        if (!contentsRect().contains(e->region().boundingRect()))
            drawFrame(&p);
        // The place a label gives its text: inside the frame and margin, half an "x" in.
        const int m = margin();
        QRect r = contentsRect().adjusted(m, m, -m, -m);
        if (const int in = fontMetrics().horizontalAdvance(u'x') / 2 - m; frameWidth() && in > 0)
            r.setLeft(r.left() + in);
        const QStaticText& shaped = Shaped(s);
        const QSizeF size = shaped.size();
        QStyleOption opt;
        opt.initFrom(this);
        p.setPen(QPen(opt.palette.brush(foregroundRole()), p.pen().widthF()));
        // Cut at the panel's text place where it reaches past it, as a label does.
        if (size.width() > r.width() || size.height() > r.height())
            p.setClipRect(r, Qt::IntersectClip);
        p.drawStaticText(QPointF(r.x(), r.y() + (r.height() - size.height()) / 2), shaped);
    }

private:
    void Ground(QPainter& p, const QRegion& region) const
    {
        const QBrush ground = palette().brush(backgroundRole());
        for (const QRect& r : region)
            p.fillRect(r, ground);
    }
    // One plain line at the left; other texts are drawn as a label draws them.
    bool Fast(const QString& s) const
    {
        return !s.isEmpty() && !wordWrap() && indent() < 0 && alignment() == (Qt::AlignLeft | Qt::AlignVCenter)
               && layoutDirection() == Qt::LeftToRight
               && (textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(s)))
               && std::none_of(s.cbegin(), s.cend(),
                               [](QChar c) { return c.unicode() < 0x20 || c == QChar::LineSeparator; })
               && !s.isRightToLeft();
    }
    const QStaticText& Shaped(const QString& s)
    {
        // A bound keeps the pointer's positions from gathering without end.
        if (font() != FShapedFont || FShaped.size() > 64) {
            FShaped.clear();
            FShapedFont = font();
        }
        auto shaped = FShaped.find(s);
        if (shaped == FShaped.end()) {
            QStaticText text(s);
            text.setTextFormat(Qt::PlainText);
            text.prepare(QTransform(), font());
            shaped = FShaped.insert(s, text);
        }
        return *shaped;
    }

    // Every digit as wide as '0', alone and in a run: a text's digits may then be changed
    // for others without changing its width.
    bool EvenDigits() const
    {
        const QFontMetricsF m(font());
        const qreal zero = m.horizontalAdvance(u'0');
        for (char16_t d = u'1'; d <= u'9'; ++d)
            if (m.horizontalAdvance(QChar(d)) != zero)
                return false;
        return m.horizontalAdvance(QStringLiteral("0123456789")) == m.horizontalAdvance(QStringLiteral("0000000000"));
    }

    QHash<QString, QStaticText> FShaped;
    QFont FShapedFont;
    QHash<QString, int> FWidths;  // by the texts' forms
    QFont FWidthFont;
    bool FEvenDigits = false;
};

}

TStatusPanelBar::TStatusPanelBar(const QString& name, const QList<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(name);
    // Neither the bar nor its panels act on an activation change.
    StillLook::StillKind<TStatusPanelBar>();
    StillLook::StillKind<TPanel>();
    setSizeGripEnabled(false);
    setMinimumWidth(1);
    // The panels sit side by side at fixed places; a narrow bar cuts off the last ones.
    auto* strip = new QWidget(this);
    const int height = fontMetrics().height() + 6;
    strip->setFixedHeight(height);
    strip->setMinimumWidth(0);
    strip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FWidths = widths;
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new TPanel(strip);
        panel->setObjectName(name + QStringLiteral(".Panels[%1]").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        // Status texts are plain: nothing looks each one over for markup.
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedHeight(height);
        // Filled as the window beneath it is: a new text paints the panel alone, not the
        // bar and the window under it.
        panel->setAutoFillBackground(true);
        panel->FollowGround();
        // A panel shows the same few texts again and again (the objects clicked in turn).
        KeptPaint::KeepLabelPaints(*panel);
        FPanels << panel;
    }
    Relayout();
    addWidget(strip, 1);
}

namespace {
constexpr int MinPanelWidth = 100;
}

int TStatusPanelBar::Need(int i) const
{
    auto* panel = static_cast<TPanel*>(FPanels[i]);
    const QString text = panel->text();
    if (text.isEmpty())
        return 0;
    return panel->TextWidth(text) + 2 * (panel->frameWidth() + panel->margin()) + 8;
}

void TStatusPanelBar::Relayout(int measured)
{
    // A text is measured when it changes, not every text at every change: the object and
    // pointer panels change at every click and move of the mouse. A panel measured alone
    // keeps the room it had.
    FNeeds.resize(FPanels.size());
    for (int i = 0; i < FPanels.size(); ++i)
        if (measured < 0)
            FNeeds[i] = Need(i);
        else if (i == measured)
            FNeeds[i] = std::max(FNeeds[i], Need(i));
    int left = 0;
    for (int i = 0; i < FPanels.size(); ++i) {
        // Wide panels give up what their text does not use; none is narrower than its text.
        const int width = qMax(qMin(FWidths[i], MinPanelWidth), FNeeds[i]);
        QLabel* panel = FPanels[i];
        const QRect place(left, 0, width, panel->height());
        // Its size fixed, a panel given a new text asks the strip for no layout (the strip
        // has none: the request would be posted, woken for and dispatched for nothing).
        if (panel->minimumWidth() != width || panel->maximumWidth() != width)
            panel->setFixedWidth(width);
        if (panel->geometry() != place)
            panel->setGeometry(place);
        left += width;
    }
}

void TStatusPanelBar::changeEvent(QEvent* event)
{
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Relayout();
}

void TStatusPanelBar::showEvent(QShowEvent* event)
{
    if (FStale) {
        FStale = false;
        Relayout();
    }
    QStatusBar::showEvent(event);
}

QSize TStatusPanelBar::minimumSizeHint() const
{
    return {0, QStatusBar::minimumSizeHint().height()};
}

QLabel* TStatusPanelBar::Panel(int i) const
{
    return i >= 0 && i < FPanels.size() ? FPanels[i] : nullptr;
}

QString TStatusPanelBar::PanelText(int i) const
{
    const QLabel* p = Panel(i);
    return p ? p->text() : QString();
}

void TStatusPanelBar::SetPanelText(int i, const QString& text)
{
    QLabel* p = Panel(i);
    if (!p || p->text() == text)
        return;
    p->setText(text);
    // A hidden bar (the link's, written at every frame) is measured when it shows. A text
    // that needs no more room than the panel has is set alone: the panels stay where they
    // are (a panel keeps the room its texts took) and nothing else is painted again.
    if (!isVisible())
        FStale = true;
    else if (Need(i) > p->width())
        Relayout(i);
}

void TStatusPanelBar::KeepTexts(int i, int looks)
{
    if (QLabel* p = Panel(i)) {
        KeptPaint::ForgetPaints(*p);
        KeptPaint::KeepLabelPaints(*p, size_t(std::max(looks, 1)));
    }
}

void TStatusPanelBar::ClearPanels()
{
    for (QLabel* p : FPanels)
        p->clear();
    Relayout();
}
