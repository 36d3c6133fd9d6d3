#include "platform/ui/TStdIconStyle.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStyleOption>
#include <QStyleFactory>
#include <QWidget>

QIcon TStdIconStyle::standardIcon(StandardPixmap sp, const QStyleOption* opt, const QWidget* widget) const
{
    // An option may carry anything (a state, a size): only the plain question is kept.
    if (opt)
        return QProxyStyle::standardIcon(sp, opt, widget);
    const Qt::LayoutDirection dir = widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    const int key = int(sp) * 2 + (dir == Qt::RightToLeft ? 1 : 0);
    if (const auto it = FIcons.constFind(key); it != FIcons.cend())
        return *it;
    const QIcon icon = QProxyStyle::standardIcon(sp, opt, widget);
    if (!icon.isNull())
        FIcons.insert(key, icon);
    return icon;
}

namespace {

// What every kept look of an element depends on: the element, the option's state, direction
// and palette, and the widget's font.
TKeptLooks::TKey LookOf(int element, const QStyleOption& opt, const QWidget* widget)
{
    TKeptLooks::TKey key;
    key << element << qint64(opt.state.toInt()) << opt.direction << opt.palette.cacheKey()
        << (widget ? widget->font().key() : QString());
    return key;
}

}

void TStdIconStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* opt, QPainter* p,
                                       const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionTitleBar*>(opt);
    if (control != CC_TitleBar || !bar || !p || !qobject_cast<const QMdiSubWindow*>(widget)
        || !TKeptLooks::Keepable(*p)) {
        QProxyStyle::drawComplexControl(control, opt, p, widget);
        return;
    }
    TKeptLooks::TKey key = LookOf(0x10000 + control, *bar, widget);
    key << bar->text << bar->icon.cacheKey() << bar->titleBarState << qint64(bar->titleBarFlags.toInt())
        << qint64(bar->subControls.toInt()) << qint64(bar->activeSubControls.toInt());
    FLooks.Draw(*p, bar->rect, key, [&](QPainter& q) { QProxyStyle::drawComplexControl(control, bar, &q, widget); });
}

void TStdIconStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* opt, QPainter* p,
                                  const QWidget* widget) const
{
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
    if (element != PE_FrameWindow || !frame || !p || !qobject_cast<const QMdiSubWindow*>(widget)
        || !TKeptLooks::Keepable(*p)) {
        QProxyStyle::drawPrimitive(element, opt, p, widget);
        return;
    }
    TKeptLooks::TKey key = LookOf(0x20000 + element, *frame, widget);
    key << frame->lineWidth << frame->midLineWidth << qint64(frame->features.toInt()) << frame->frameShape;
    FLooks.Draw(*p, frame->rect, key, [&](QPainter& q) { QProxyStyle::drawPrimitive(element, frame, &q, widget); });
}

void TStdIconStyle::drawControl(ControlElement element, const QStyleOption* opt, QPainter* p,
                                const QWidget* widget) const
{
    // The border of a scroll area (a page's, a list's).
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(opt);
    if (element != CE_ShapedFrame || !frame || !p || !qobject_cast<const QAbstractScrollArea*>(widget)
        || !TKeptLooks::Keepable(*p)) {
        QProxyStyle::drawControl(element, opt, p, widget);
        return;
    }
    TKeptLooks::TKey key = LookOf(0x30000 + element, *frame, widget);
    key << frame->lineWidth << frame->midLineWidth << qint64(frame->features.toInt()) << frame->frameShape;
    FLooks.Draw(*p, frame->rect, key, [&](QPainter& q) { QProxyStyle::drawControl(element, frame, &q, widget); });
}

void TStdIconStyle::Install()
{
    if (qobject_cast<TStdIconStyle*>(QApplication::style()))
        return;
    // The style the application chose, made anew: the application deletes its own when
    // it takes another.
    QApplication::setStyle(new TStdIconStyle(QStyleFactory::create(QApplication::style()->name())));
}
