/*
 * Two stacked auto-repeating buttons both lead to Step, which moves the position by one and then
 * signals it; every change of position goes through SetPosition, which clamps it and writes the
 * edit's text.
 */
#include "platform/ui/TUpDown.h"

#include "platform/ui/StillLook.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    StillLook::StillKind<TUpDown>();
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    UpBtn = new QToolButton(this);
    UpBtn->setArrowType(Qt::UpArrow);
    DownBtn = new QToolButton(this);
    DownBtn->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {UpBtn, DownBtn}) {
        b->setAutoRepeat(true);
        b->setFixedSize(16, 11);
        box->addWidget(b);
    }
    connect(UpBtn, &QToolButton::clicked, this, [this] { Step(true); });
    connect(DownBtn, &QToolButton::clicked, this, [this] { Step(false); });
}

void TUpDown::SetRange(int min, int max)
{
    FMin = min;
    // qBound needs a maximum no less than the minimum, so (5, 2) becomes 5..5.
    FMax = qMax(min, max);
    SetPosition(FPosition);
}

void TUpDown::SetPosition(int position)
{
    FPosition = qBound(FMin, position, FMax);
    if (FAssociate)
        FAssociate->setText(QString::number(FPosition));
}

void TUpDown::Step(bool up)
{
    const int next = up ? FPosition + 1 : FPosition - 1;
    // At a limit the click ends here: the edit's text stays and Clicked is not emitted.
    if (next < FMin || next > FMax)
        return;
    SetPosition(next);
    emit Clicked(up);
}
