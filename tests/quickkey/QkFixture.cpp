/*
 * Works the picker logic from outside: a helper looks a text up in the logic's current lists,
 * fails the test if it is absent, and otherwise selects it. The lists are searched at the moment
 * of the call, so Param goes product, group, then node.
 */
#include "QkFixture.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>

QString QkMsg(int n) { return QStringLiteral("msg %1").arg(n); }

namespace {
TQuickKeyEnv Env(int langIndex, QStringList* statuses)
{
    TQuickKeyEnv e;
    e.AppDir = TestEnv::AppDir();
    e.LangIndex = langIndex;
    e.Msg = QkMsg;
    e.Status = [statuses](const QString& t) { statuses->append(t); };
    return e;
}
}

TQkUser::TQkUser(int langIndex, bool newLink) : Q(Env(langIndex, &Statuses)) { Q.NewLink = newLink; }

void TQkUser::Product(const QString& name)
{
    const int i = int(Q.Conn_Prod.Items.indexOf(name));
    ASSERT_GE(i, 0) << name.toStdString();
    Q.Conn_Prod.Select(i);
    Q.Conn_ProdChange();
}

void TQkUser::Group(const QString& prefix)
{
    for (int i = 0; i < Q.CBParamGup.Count; ++i)
        if (Q.CBParamGup.Items[i].startsWith(prefix)) {
            Q.CBParamGup.Select(i);
            Q.CBParamGupChange();
            return;
        }
    FAIL() << "no group " << prefix.toStdString() << " in " << Q.CBParamGup.Items.join('|').toStdString();
}

int TQkUser::NodeOf(const QString& suffix) const
{
    // Only rows without a parent are looked at, and the first match wins.
    for (int i = 0; i < int(Q.Tree.size()); ++i)
        if (Q.Tree[size_t(i)].Parent < 0 && Q.Tree[size_t(i)].Text.endsWith(suffix))
            return i;
    return -1;
}

void TQkUser::Node(const QString& suffix, int child)
{
    const int n = NodeOf(suffix);
    ASSERT_GE(n, 0) << suffix.toStdString();
    // The offset is added to the root's index, so children must directly follow their root: child
    // 2 of a root at 5 is row 7.
    Q.TreeView1Change(n + child);
}

void TQkUser::Param(const QString& prod, const QString& group, const QString& node, int child)
{
    Product(prod);
    Group(group);
    Node(node, child);
}
