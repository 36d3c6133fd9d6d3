/*
 * Sizes, copies and reorders the parallel lists of a multi-state dialog. Resize has to run before
 * the loads, because copying in writes only to entries that already exist.
 */
#include "objdialogs/TStateLists.h"

#include <algorithm>

namespace {
template <class T>
void FitList(QList<T>& l, int n)
{
    // Without this a negative count would keep removing from an already empty list.
    n = std::max(n, 0);
    while (l.size() > n)
        l.removeLast();
    while (l.size() < n)
        l.append(T());
}

template <class T>
void CopyIn(QList<T>& work, const QList<T>& obj, bool reverse)
{
    const int n = int(obj.size());
    for (int j = 0; j < n; ++j) {
        // Reversed, three entries go to 2, 1 and 0; with only two working entries the first is
        // dropped and the others land at 1 and 0.
        const int k = reverse ? n - 1 - j : j;
        if (k < work.size())
            work[k] = obj[j];
    }
}

template <class T>
void CopyOut(const QList<T>& work, QList<T>& obj, bool reverse)
{
    const int n = int(work.size());
    for (int j = 0; j < n && j < obj.size(); ++j)
        obj[j] = work[reverse ? n - 1 - j : j];
}
}

void TStateLists::Resize(int n)
{
    FitList(Vals, n);
    FitList(Txts, n);
    FitList(Bmps, n);
}

void TStateLists::LoadBmps(const QList<TKivBitmap>& obj, bool reverse) { CopyIn(Bmps, obj, reverse); }
void TStateLists::LoadTxts(const QList<TnvLine>& obj, bool reverse) { CopyIn(Txts, obj, reverse); }
void TStateLists::StoreBmps(QList<TKivBitmap>& obj, bool reverse) const { CopyOut(Bmps, obj, reverse); }
void TStateLists::StoreTxts(QList<TnvLine>& obj, bool reverse) const { CopyOut(Txts, obj, reverse); }

bool TStateLists::SetOrder(int order)
{
    // Reversing again for the same order would undo the arrangement.
    if (order == Order)
        return false;
    Order = order;
    std::reverse(Vals.begin(), Vals.end());
    return true;
}

void TStateLists::SetText(int k, const QString& text)
{
    if (k < 0 || k >= Count())
        return;
    Txts[k].WideText = text;
    // Counted in UTF-16 units, so a character outside the basic plane counts as two.
    Txts[k].Length = qint32(text.size());
}
