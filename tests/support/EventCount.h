#pragma once
// Events of one type the watched objects receive, counted by an event filter.
#include <QEvent>
#include <QObject>

struct TEventCount : QObject {
    explicit TEventCount(QEvent::Type type) : Type(type) {}
    const QEvent::Type Type;
    int Count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        Count += e->type() == Type;
        return false;
    }
};
