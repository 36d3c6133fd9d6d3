// A message's longest piece between its place holders: what a box showing the message holds
// whatever was filled in.
#pragma once

#include "appui/ShowMsg.h"

#include <QRegularExpression>
#include <QString>

inline QString MsgFragment(int n)
{
    QString best;
    for (const QString& piece : MsgText(n).split(QRegularExpression(QStringLiteral("%[0-9]"))))
        if (piece.size() > best.size())
            best = piece;
    return best;
}
