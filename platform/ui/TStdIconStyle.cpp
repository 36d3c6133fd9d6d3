#include "platform/ui/TStdIconStyle.h"

#include <QApplication>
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

void TStdIconStyle::Install()
{
    if (qobject_cast<TStdIconStyle*>(QApplication::style()))
        return;
    // The style the application chose, made anew: the application deletes its own when
    // it takes another.
    QApplication::setStyle(new TStdIconStyle(QStyleFactory::create(QApplication::style()->name())));
}
