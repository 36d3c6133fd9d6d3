#pragma once
#include <QObject>
#include <QVariant>

// The integer Tag that menu items, tool buttons, tool bars and forms carry: several
// controls share one handler and tell themselves apart by it.
inline int Tag(const QObject* obj)
{
    return obj ? obj->property("Tag").toInt() : 0;
}

inline void SetTag(QObject* obj, int tag)
{
    obj->setProperty("Tag", tag);
}
