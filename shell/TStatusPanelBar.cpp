#include "shell/TStatusPanelBar.h"

#include <QLabel>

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
    int left = 0;
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(strip);
        panel->setObjectName(name + QStringLiteral(".Panels[%1]").arg(i));
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setGeometry(left, 0, widths[i], height);
        left += widths[i];
        FPanels << panel;
    }
    addWidget(strip, 1);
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
    if (QLabel* p = Panel(i))
        p->setText(text);
}

void TStatusPanelBar::ClearPanels()
{
    for (QLabel* p : FPanels)
        p->clear();
}
