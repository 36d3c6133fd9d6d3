#pragma once
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QVarLengthArray>
#include <QWidget>

#include <initializer_list>
#include <typeinfo>
#include <vector>

class QMdiSubWindow;
class QToolBar;

// Some of the toolkit's handlers repaint a widget whole when its window's activation or the
// focus changes, though the widget may look the same either way. These run such a handler
// without those repaints; the caller asks for what does change.
namespace StillLook {

// The events a window's activation change sends to each of its widgets.
inline bool IsActivation(const QEvent* e)
{
    return e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate;
}

// A widget drawn from its palette looks the same in an active window as in an inactive one
// when the palette's two groups are the same.
inline bool SameActive(const QWidget& w)
{
    // Asked of every widget at each activation change, and widgets share their palettes:
    // the answer for the palette asked last is kept (a palette changed has another key).
    static qint64 key = 0;
    static bool same = false;
    const QPalette& palette = w.palette();
    if (palette.cacheKey() != key) {
        key = palette.cacheKey();
        same = palette.isEqual(QPalette::Active, QPalette::Inactive);
    }
    return same;
}

// Whether an activation change asks nothing of w: the handlers of its kind leave the change to
// the toolkit's default (a repaint where the palette differs between active and inactive, then
// the same for its children), and its palette does not differ. The kind is w's own class, not
// one it derives from: a derived class may act on the change.
bool Still(const QWidget& w);

// Makes T, a widget class of our own, a kind of Still: neither it nor a filter on its widgets
// acts on an activation change.
void AddStillKind(const std::type_info& kind);
template <class T>
void StillKind()
{
    static const bool added = (AddStillKind(typeid(T)), true);
    (void)added;
}

// Makes T, a page window class of our own that leaves an activation change to the toolkit's
// page window and never leaves its page area, one that is passed over when the area (which has
// just told each shown window to let the change pass) is told, unless its look changes with
// it; its children are told as PassOn tells. Taken out of its area, such a window would let its
// first activation of its own pass.
void AddAreaWindowKind(const std::type_info& kind);
template <class T>
void AreaWindowKind()
{
    static const bool added = (AddAreaWindowKind(typeid(T)), true);
    (void)added;
}

// Tells w's children of an activation change as the toolkit does (each shown child that is not a
// window, in their order, and theirs in turn), but goes past those that are Still without telling
// them: the toolkit would tell every widget of a window, one by one, at every box that closes.
void PassOn(QWidget& w, QEvent* e);

// PassOn over the children of a window whose widgets seldom change (the main window, the dozens
// of buttons of its tool bars), told at every box that closes over it: what the walk comes to
// (the widgets it tells, those it goes into) is kept, and used again while nothing it looked at
// has changed since: a child added or taken, shown or hidden, raised or lowered, moved to
// another parent or given another palette, or a kind made Still. It watches each widget it
// looked at for those (a window of its own among them, passed over as PassOn passes it, only
// for when it stops being one). A change that a told widget makes meanwhile is seen at once:
// the rest of that walk is PassOn's own.
class TKeptWalk final : public QObject {
public:
    explicit TKeptWalk(QWidget& root);
    void PassOn(QEvent* e);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A child told (Into < 0) or gone into (Into: its level), by its place in the children.
    struct TStep {
        qsizetype At;
        int Into;
    };
    // A widget's children as the walk copied them, and what it did with them.
    struct TLevel {
        QWidget* Widget;
        QObjectList Children;
        std::vector<TStep> Steps;
    };
    int Make(QWidget& w);
    void Watch(QWidget& w);
    bool Tell(int level, QEvent* e);

    QWidget& FRoot;
    std::vector<TLevel> FLevels;
    std::vector<QPointer<QWidget>> FWatched;
    bool FKept = false, FTelling = false;
    int FKinds = -1;  // the kinds made Still when the walk was kept
};

// After this, an activation change that reaches w while it is Still goes on to its children by
// PassOn. For a widget the toolkit tells of it though its parent is passed over (a child of one
// that acts on the change, a window of its own).
void QuietActivation(QWidget& w);

// Runs step with the repaints it asks of the widgets dropped (their children are not
// concerned). Each widget keeps its own state of updates.
template <class TStep>
auto Unpainted(std::initializer_list<QWidget*> widgets, TStep&& step)
{
    struct TRestore {
        std::initializer_list<QWidget*> Widgets;
        QVarLengthArray<bool, 4> Was;
        ~TRestore()
        {
            qsizetype i = 0;
            for (QWidget* w : Widgets)
                w->setAttribute(Qt::WA_UpdatesDisabled, Was[i++]);
        }
    } restore{widgets, {}};
    for (QWidget* w : widgets) {
        restore.Was.append(w->testAttribute(Qt::WA_UpdatesDisabled));
        // Not setUpdatesEnabled: turning them on again repaints the widget whole.
        w->setAttribute(Qt::WA_UpdatesDisabled, true);
    }
    return step();
}

// A page window of an MDI area repaints its title bar and border whenever the focus comes
// back into it, though it was the active one already and looks as it did (a message box
// closing, the main window coming back). After this, such a focus change leaves its frame
// alone; one that makes it the active window still repaints it.
void QuietRefocus(QMdiSubWindow& window);

// A tool bar's buttons, dozens of them, look the same either way where their palette does and
// do not act on it. After this, an activation change that reaches the bar itself (floating, a
// window of its own) passes over them as PassOn does.
void QuietToolButtons(QToolBar& bar);

}
