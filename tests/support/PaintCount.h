#pragma once
// Paint events each watched widget receives, counted by an event filter.
#include <QEvent>
#include <QMap>
#include <QObject>

struct TPaintCount : QObject {
    QMap<QObject*, int> Seen;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        Seen[o] += e->type() == QEvent::Paint;
        return false;
    }
};
