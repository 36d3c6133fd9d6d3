#pragma once
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

// The toolkit's tool bar lays itself out again whenever any property of one of its actions
// changes, and the action's button takes every property anew (its picture too, which asks
// for that layout again): turning the object tools off at a full page laid all the bars
// out and repainted them. A change that leaves what is measured and shown apart from the
// enabled and checked state as it was sets only those on the button, which repaints itself.
// Where nothing but watched bars and their buttons shows an action, such a change goes no
// further than the action: its buttons take the state there, and the bars and buttons are
// not told of it one by one, each looking at the action again.
class TToolBarChanges final : public QObject {
public:
    using QObject::QObject;
    // The bar, the buttons of the actions it holds now, and those actions.
    void Watch(QToolBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool StateChanged(QAction* act);
    static void ShowState(QToolButton* button, const QAction* act);
    struct TLook {
        QString IconText, ToolTip, StatusTip, WhatsThis;
        qint64 Icon = 0;
        QFont Font;
        bool Visible = true, Separator = false, Checkable = false;
        const QMenu* Menu = nullptr;
        static TLook Of(const QAction* act);
        bool operator==(const TLook&) const = default;
    };
    QHash<QPair<const QObject*, const QAction*>, TLook> FSeen;
};
