#include "platform/ui/StillLook.h"

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace StillLook {

void QuietRefocus(QMdiSubWindow& window)
{
    // The toolkit's own handler, taken off the focus signal and run from here. Both looked up
    // by their names once: a disconnection by names normalises and looks them up again for
    // each page window.
    static const QMetaMethod focusChanged = QMetaMethod::fromSignal(&QApplication::focusChanged);
    static const QMetaMethod handler = QMdiSubWindow::staticMetaObject.method(
        QMdiSubWindow::staticMetaObject.indexOfSlot("_q_processFocusChanged(QWidget*,QWidget*)"));
    if (!handler.isValid() || !QObject::disconnect(qApp, focusChanged, &window, handler))
        return;
    QObject::connect(qApp, &QApplication::focusChanged, &window, [&window](QWidget* old, QWidget* now) {
        const auto handle = [&] {
            handler.invoke(&window, Qt::DirectConnection, Q_ARG(QWidget*, old), Q_ARG(QWidget*, now));
        };
        // A change that neither leaves nor enters the window asks nothing of its handler; with
        // a handler per page window, each change would run them all.
        const auto concerns = [&window](const QWidget* w) { return w && (w == &window || window.isAncestorOf(w)); };
        if (!concerns(old) && !concerns(now))
            return;
        // Into a window active already: it stays so, nothing of its frame changes. Focus
        // on one of its widgets asks nothing more of the handler (it would only work the
        // frame out again); focus on the window itself still passes it on to a widget.
        const bool active = now && (window.windowState() & Qt::WindowActive);
        if (active && window.isAncestorOf(now))
            return;
        if (active && now == &window)
            Unpainted({&window}, handle);
        else
            handle();
    });
}

namespace {

// The toolkit's kinds whose handlers leave an activation change to QWidget's own (QWidget
// itself apart: a scroll area's viewport is one).
bool ToolkitStill(const std::type_info& kind)
{
    static const std::type_info* const still[] = {
        &typeid(QFrame), &typeid(QLabel), &typeid(QStackedWidget), &typeid(QToolBar), &typeid(QToolButton),
        &typeid(QStatusBar), &typeid(QMenuBar), &typeid(QComboBox), &typeid(QTabWidget), &typeid(QTabBar),
        &typeid(QScrollBar),
        // Its handlers leave the change to the area's; its text control never hears of it.
        &typeid(QPlainTextEdit),
        // Its viewport's events go to the area's viewportEvent, which leaves this one alone.
        &typeid(QScrollArea)};
    for (const std::type_info* k : still)
        if (*k == kind)
            return true;
    // Kinds of the toolkit's own, without a header: known by their names.
    for (const char* name : {"QToolBarSeparator", "QDockWidgetTitleButton", "QAbstractScrollAreaScrollBarContainer"})
        if (std::string_view(kind.name()) == std::to_string(std::strlen(name)) + name)
            return true;
    return false;
}

// What a kind asks of the change: nothing, something (it acts on it), nothing unless the
// widget is the viewport of an area that acts on it, or nothing once its page area was told.
enum class TKind : char { Acts, Still, Plain, AreaWindow };

TKind KindOf(const std::type_info& kind, const std::vector<const std::type_info*>& ours,
             const std::vector<const std::type_info*>& areaWindows)
{
    if (kind == typeid(QWidget))
        return TKind::Plain;
    if (std::any_of(areaWindows.cbegin(), areaWindows.cend(), [&](const std::type_info* k) { return *k == kind; }))
        return TKind::AreaWindow;
    const bool still = std::any_of(ours.cbegin(), ours.cend(), [&](const std::type_info* k) { return *k == kind; })
                       || ToolkitStill(kind);
    return still ? TKind::Still : TKind::Acts;
}

// Each kind's answer, worked out once and kept by the address of its type: the widgets of a
// few kinds are asked at each change.
class TKinds {
public:
    TKind Of(const std::type_info& kind)
    {
        size_t i = (reinterpret_cast<quintptr>(&kind) >> 4) % FKnown.size();
        for (size_t n = 0; n < FKnown.size(); ++n, i = (i + 1) % FKnown.size()) {
            if (FKnown[i].Type == &kind)
                return FKnown[i].Kind;
            if (!FKnown[i].Type) {
                FKnown[i] = {&kind, KindOf(kind, FOurs, FAreaWindows)};
                return FKnown[i].Kind;
            }
        }
        return KindOf(kind, FOurs, FAreaWindows);
    }
    void AddOurs(const std::type_info& kind)
    {
        FOurs.push_back(&kind);
        FKnown.fill({});
        ++FAdded;
    }
    void AddAreaWindow(const std::type_info& kind)
    {
        FAreaWindows.push_back(&kind);
        FKnown.fill({});
        ++FAdded;
    }
    // How many kinds were made known: a walk worked out before knew fewer.
    int Added() const { return FAdded; }

private:
    struct TEntry {
        const std::type_info* Type = nullptr;
        TKind Kind = TKind::Acts;
    };
    std::vector<const std::type_info*> FOurs, FAreaWindows;
    std::array<TEntry, 64> FKnown{};
    int FAdded = 0;
};

constinit TKinds Kinds;

// A scroll area's viewport hears of the change through the area's viewportEvent too: it is
// still where the area's kind is, or is one whose viewportEvent leaves the change alone.
bool StillViewport(const QWidget& w)
{
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w.parentWidget());
    if (!area || area->viewport() != &w)
        return true;
    return Kinds.Of(typeid(*area)) == TKind::Still || typeid(*area) == typeid(QMdiArea);
}

// A page window in an area hears of the change right after the area, which has just told each
// shown one to let it pass (the window's activation inside the area follows the focus, not the
// main window's): told or not, it stays as it is. Passed over unless its look changes with it.
bool PassedInArea(const QWidget& w, const QWidget& parent)
{
    if (Kinds.Of(typeid(w)) != TKind::AreaWindow || !SameActive(w))
        return false;
    const auto* area = qobject_cast<const QMdiArea*>(parent.parentWidget());
    return area && area->viewport() == &parent;
}

class TQuietWalk final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!IsActivation(event) || !watched->isWidgetType() || !Still(*static_cast<QWidget*>(watched)))
            return QObject::eventFilter(watched, event);
        PassOn(*static_cast<QWidget*>(watched), event);
        return true;
    }
};

}

bool Still(const QWidget& w)
{
    const TKind kind = Kinds.Of(typeid(w));
    return (kind == TKind::Still || (kind == TKind::Plain && StillViewport(w))) && SameActive(w);
}

void AddStillKind(const std::type_info& kind)
{
    Kinds.AddOurs(kind);
}

namespace {
// PassOn's walk over w's children (as copied) from the one at from on.
void PassOnFrom(QWidget& w, const QObjectList& children, qsizetype from, QEvent* e)
{
    for (qsizetype i = from; i < children.size(); ++i) {
        QObject* child = children[i];
        if (!child->isWidgetType())
            continue;
        auto* c = static_cast<QWidget*>(child);
        if (!c->isVisible() || c->isWindow())
            continue;
        if (!Still(*c) && !PassedInArea(*c, w))
            QCoreApplication::sendEvent(c, e);
        else if (!c->children().isEmpty())
            PassOn(*c, e);
    }
}
}

void PassOn(QWidget& w, QEvent* e)
{
    // A copy, as the toolkit walks one: a handler may add or take children.
    const QObjectList children = w.children();
    PassOnFrom(w, children, 0, e);
}

TKeptWalk::TKeptWalk(QWidget& root) : QObject(&root), FRoot(root) {}

void TKeptWalk::PassOn(QEvent* e)
{
    // Told again while it tells: worked out anew.
    if (FTelling)
        return StillLook::PassOn(FRoot, e);
    if (!FKept || FKinds != Kinds.Added()) {
        for (const QPointer<QWidget>& w : FWatched)
            if (w)
                w->removeEventFilter(this);
        FWatched.clear();
        FLevels.clear();
        FKinds = Kinds.Added();
        Watch(FRoot);
        Make(FRoot);
        FKept = true;
    }
    FTelling = true;
    Tell(0, e);
    FTelling = false;
}

bool TKeptWalk::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = static_cast<QWidget*>(watched);
    // A window of its own in the root is passed over, whatever it holds or shows, until it
    // stops being one.
    if (w != &FRoot && w->isWindow() && event->type() != QEvent::ParentChange)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); !child->isWidgetType()) {
            break;  // not a widget: the walk passes it over
        } else if (auto* c = static_cast<QWidget*>(child); c->isWindow() && !FTelling) {
            // A window of its own (a box, a floating tool window) is passed over: watched
            // only for when it stops being one.
            std::erase_if(FWatched, [](const QPointer<QWidget>& p) { return !p; });
            Watch(*c);
            break;
        }
        FKept = false;
        break;
    case QEvent::ChildRemoved: {
        // Only one the walk kept counts (a widget that was no window of its own, of one it
        // went into); the children of those it told or passed over were never its concern.
        const QObject* child = static_cast<QChildEvent*>(event)->child();
        const auto level = std::find_if(FLevels.cbegin(), FLevels.cend(), [w](const TLevel& l) { return l.Widget == w; });
        if (FTelling || (level != FLevels.cend() && level->Children.contains(child)))
            FKept = false;
        break;
    }
    case QEvent::ParentChange:
        FKept = false;
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ZOrderChange:
    case QEvent::PaletteChange:
        // The root's own: its children hear of it too.
        if (w != &FRoot)
            FKept = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

int TKeptWalk::Make(QWidget& w)
{
    // Of w's children, the widgets that are no windows of their own, as the walk copies them;
    // the windows are watched for when they stop being one.
    QObjectList children;
    for (QObject* child : w.children()) {
        if (!child->isWidgetType())
            continue;
        auto* c = static_cast<QWidget*>(child);
        Watch(*c);
        if (!c->isWindow())
            children.append(c);
    }
    const int level = int(FLevels.size());
    FLevels.push_back({&w, children, {}});
    for (qsizetype i = 0; i < children.size(); ++i) {
        auto* c = static_cast<QWidget*>(children[i]);
        if (!c->isVisible())
            continue;
        if (!Still(*c) && !PassedInArea(*c, w)) {
            FLevels[size_t(level)].Steps.push_back({i, -1});
        } else if (!c->children().isEmpty()) {
            const int into = Make(*c);
            if (!FLevels[size_t(into)].Steps.empty())
                FLevels[size_t(level)].Steps.push_back({i, into});
        }
    }
    return level;
}

void TKeptWalk::Watch(QWidget& w)
{
    w.installEventFilter(this);
    FWatched.emplace_back(&w);
}

bool TKeptWalk::Tell(int level, QEvent* e)
{
    const TLevel& kept = FLevels[size_t(level)];
    for (const TStep& step : kept.Steps) {
        bool same;
        if (step.Into < 0) {
            QCoreApplication::sendEvent(static_cast<QWidget*>(kept.Children[step.At]), e);
            same = FKept;
        } else {
            same = Tell(step.Into, e);
        }
        // Something changed meanwhile: the rest as PassOn goes on.
        if (!same) {
            PassOnFrom(*kept.Widget, kept.Children, step.At + 1, e);
            return false;
        }
    }
    return true;
}

void AddAreaWindowKind(const std::type_info& kind)
{
    Kinds.AddAreaWindow(kind);
}

void QuietActivation(QWidget& w)
{
    w.installEventFilter(new TQuietWalk(&w));
}

void QuietToolButtons(QToolBar& bar)
{
    QuietActivation(bar);
}

}
