#include "shell/TToolBarChanges.h"

#include "platform/ui/StillLook.h"

#include <QAccessible>
#include <QAction>
#include <QActionEvent>
#include <QButtonGroup>
#include <QLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

TToolBarChanges::TLook TToolBarChanges::TLook::Of(const QAction* act)
{
    return {act->iconText(), act->toolTip(), act->statusTip(), act->whatsThis(), act->icon().cacheKey(),
            act->font(), act->isVisible(), act->isSeparator(), act->isCheckable(), act->menu()};
}

void TToolBarChanges::Watch(QToolBar* bar)
{
    bar->installEventFilter(this);
    // A button of no group, unchecked, has the toolkit look through every widget of the bar
    // for buttons that uncheck each other; one of a group asks the group. Not exclusive, the
    // group checks and unchecks nothing of its own accord.
    auto* group = new QButtonGroup(this);
    group->setExclusive(false);
    for (QAction* act : bar->actions()) {
        FSeen.insert({bar, act}, TLook::Of(act));
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(act))) {
            button->installEventFilter(this);
            group->addButton(button);
            FSeen.insert({button, act}, TLook::Of(act));
            // Its look as the action itself last showed it.
            act->installEventFilter(this);
            FSeen.insert({act, act}, TLook::Of(act));
        }
    }
}

bool TToolBarChanges::StateChanged(QAction* act)
{
    const TLook now = TLook::Of(act);
    const auto seen = FSeen.find({act, act});
    if (seen == FSeen.end() || *seen != now || QAccessible::isActive()) {
        FSeen.insert({act, act}, now);
        return false;
    }
    // Any other widget showing it (a menu, a bar not watched) is told as the toolkit tells it.
    const QObjectList shown = act->associatedObjects();
    for (const QObject* o : shown) {
        const auto* button = qobject_cast<const QToolButton*>(o);
        if (!FSeen.contains({o, act}) || (button && button->defaultAction() != act))
            return false;
    }
    for (QObject* o : shown)
        if (auto* button = qobject_cast<QToolButton*>(o))
            ShowState(button, act);
    return true;
}

void TToolBarChanges::ShowState(QToolButton* button, const QAction* act)
{
    const bool enabled = button->isEnabled(), checked = button->isChecked();
    StillLook::Unpainted({button}, [&] {
        button->setEnabled(act->isEnabled());
        if (button->isCheckable())
            button->setChecked(act->isChecked());
    });
    QWidget* bar = button->parentWidget();
    if (bar && (button->isEnabled() != enabled || button->isChecked() != checked)) {
        // With the room before it (the bar's ground between two buttons) its part meets
        // the part of the button before it: buttons in a row that change together are one
        // rectangle to merge and to flush, not one each.
        const auto* toolBar = qobject_cast<QToolBar*>(bar);
        const int room = bar->layout() ? std::max(bar->layout()->spacing(), 0) : 0;
        const bool across = !toolBar || toolBar->orientation() == Qt::Horizontal;
        bar->update(button->geometry().adjusted(across ? -room : 0, across ? 0 : -room, 0, 0) & bar->rect());
    }
}

bool TToolBarChanges::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ActionChanged:
        break;
    case QEvent::ActionRemoved: {
        QAction* act = static_cast<QActionEvent*>(event)->action();
        // A bar lets its button for the action go with it.
        if (auto* bar = qobject_cast<QToolBar*>(watched))
            FSeen.remove({bar->widgetForAction(act), act});
        FSeen.remove({watched, act});
        return false;
    }
    default:
        return false;
    }
    QAction* act = static_cast<QActionEvent*>(event)->action();
    if (watched == act)
        return StateChanged(act);
    const TLook now = TLook::Of(act);
    const auto seen = FSeen.find({watched, act});
    if (seen == FSeen.end() || *seen != now || QAccessible::isActive()) {
        FSeen.insert({watched, act}, now);
        return false;
    }
    // Only the state changed: the bar keeps its layout; the button shows the state. Its
    // place is repainted through the bar: the toolkit merges each widget's part into the
    // window's repaint one by one, and the buttons of a bar in a row merge into one part.
    if (auto* button = qobject_cast<QToolButton*>(watched); button && button->defaultAction() == act)
        ShowState(button, act);
    return true;
}
