#include "shell/TStatusPanelBar.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

TStatusPanelBar::TStatusPanelBar(const QString& name, const QList<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(name);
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
        auto* panel = new QLabel(strip);
        panel->setObjectName(name + QStringLiteral(".Panels[%1]").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setFixedHeight(height);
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
    const QLabel* panel = FPanels[i];
    const QString text = panel->text();
    return text.isEmpty()
        ? 0
        : panel->fontMetrics().horizontalAdvance(text) + 2 * (panel->frameWidth() + panel->margin()) + 8;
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

void TStatusPanelBar::ClearPanels()
{
    for (QLabel* p : FPanels)
        p->clear();
    Relayout();
}
