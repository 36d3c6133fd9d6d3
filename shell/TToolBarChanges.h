#pragma once
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

// The toolkit's tool bar lays itself out again whenever any property of one of its actions
// changes, and the action's button takes every property anew (its picture too, which asks
// for that layout again): turning the object tools off at a full page laid all the bars
// out and repainted them. A change that leaves what is measured and shown apart from the
// enabled and checked state as it was sets only those on the button, which repaints itself.
class TToolBarChanges final : public QObject {
public:
    using QObject::QObject;
    // The bar and the buttons of the actions it holds now.
    void Watch(QToolBar* bar);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
