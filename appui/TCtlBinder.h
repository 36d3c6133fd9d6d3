#pragma once
#include "appui/TCtlState.h"

#include <QList>
#include <QPair>
#include <QPointer>

#include <functional>

class QWidget;

// Copies a dialog logic's control states to the widgets of the same names and back.
// Pushing blocks the widgets' signals: the logic has already run whatever handlers its own
// changes start, so nothing runs twice.
// The binder is a member of its window, so it goes before the window's widgets do: from
// then on the widgets' signals stay blocked, and no handler runs on a half-destroyed window
// (a widget's own hooks keep quiet while its signals are blocked, as TPortBox's do).
class TCtlBinder final {
public:
    TCtlBinder() = default;
    TCtlBinder(const TCtlBinder&) = delete;
    TCtlBinder& operator=(const TCtlBinder&) = delete;
    ~TCtlBinder();
    // Binds every listed control to the child of form with its name (missing ones are
    // skipped).
    void Bind(QWidget* form, const TCtlList& controls);
    // The binder of one form binds its controls anew, after widgets were added under it.
    void Rebind(QWidget* form, const TCtlList& controls);
    // Runs before each push: a form that makes some widgets only when its logic shows them
    // makes them here, so that every route's push reaches them.
    std::function<void()> BeforePush;
    void Push() const;  // logic -> widgets
    // One widget from one state, as a push sets it.
    static void Push(QWidget* w, const TCtlState& c);
    void Pull() const;  // widgets -> logic (values only)
    // A handler: the widgets' values to the logic, the handler, the logic's state back.
    template <class F>
    void Run(F&& handler) const
    {
        Pull();
        handler();
        Push();
    }

private:
    QList<QPair<QWidget*, TCtlState*>> FPairs;
    QList<QPointer<QWidget>> FForms;
};
