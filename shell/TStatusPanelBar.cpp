#include "shell/TStatusPanelBar.h"

#include <QLabel>

TStatusPanelBar::TStatusPanelBar(const QString& name, const QList<int>& widths, QWidget* parent)
    : QStatusBar(parent)
{
    setObjectName(name);
    setSizeGripEnabled(false);
    for (int i = 0; i < widths.size(); ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(name + QStringLiteral(".Panels[%1]").arg(i));
        panel->setFixedWidth(widths[i]);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        addWidget(panel);
        FPanels << panel;
    }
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
