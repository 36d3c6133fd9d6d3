#pragma once
#include "quickkey/TQuickKeyLogic.h"

#include <QString>
#include <memory>

// A picker logic over the bundled drive files, with helpers that choose as a user would.
struct TQkUser {
    explicit TQkUser(int langIndex = 2, bool newLink = true);
    TQuickKeyLogic Q;
    QStringList Statuses;  // every text the status panel showed

    // Product by name, group by the start of its item text, node by the end of its text
    // (or the offset-th child of it); each runs its change handler.
    void Product(const QString& name);
    void Group(const QString& prefix);
    int NodeOf(const QString& suffix) const;
    void Node(const QString& suffix, int child = 0);
    // Product, group and parameter in one go.
    void Param(const QString& prod, const QString& group, const QString& node, int child = 0);
};

QString QkMsg(int n);
