#pragma once
// Small helpers shared by the function key dialog's logic files.
#include "project/TFunKeyRec.h"

#include <QStringList>
#include <algorithm>
#include <vector>

namespace FunKeyHelp {
inline constexpr quint8 NoType = TFunKeyRec::NotAssigned;

// "0" to n-1.
inline QStringList Numbers(int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QString::number(i);
    return list;
}

inline bool In(const std::vector<int>& rows, int r) { return std::find(rows.begin(), rows.end(), r) != rows.end(); }
}
