/*
 * Paints the slider as usual, then fills a highlight bar over the groove between two stored
 * values.
 */
#include "platform/ui/TTrackBar.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

void TTrackBar::SetSelection(int start, int end)
{
    FSelStart = start;
    FSelEnd = end;
    update();
}

void TTrackBar::paintEvent(QPaintEvent* event)
{
    QSlider::paintEvent(event);
    // An empty or reversed selection draws no bar, nor does a slider without a range.
    if (FSelEnd <= FSelStart || maximum() <= minimum())
        return;
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The handle's centre travels over the groove less one handle width.
    const int span = groove.width() - handle.width();
    // With a groove 210 wide starting at 0 and a handle 10 wide, span is 200, so value 25 of
    // 0..100 lands at 5 + 50 = 55.
    auto x = [&](int v) {
        return groove.left() + handle.width() / 2
             + QStyle::sliderPositionFromValue(minimum(), maximum(), v, span, opt.upsideDown);
    };
    const int mid = groove.center().y();
    QPainter p(this);
    p.fillRect(QRect(QPoint(x(FSelStart), mid - 2), QPoint(x(FSelEnd), mid + 1)), palette().highlight());
}
