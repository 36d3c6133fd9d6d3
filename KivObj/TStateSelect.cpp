/*
 * Turns a device value into a state index, without keeping any state. Both rules treat a bit
 * device as 0 or 1 and compare words with thresholds; Message takes its thresholds straight from a
 * list, while the two Picture overloads pass theirs through a callback to one shared rule.
 */
#include "KivObj/TStateSelect.h"

#include <algorithm>
#include <functional>

namespace {

bool Word(quint8 valKind)
{
    return valKind >= 16;
}

bool Long(quint8 valKind)
{
    return (valKind & 0x0F) != 0;
}

// The value and a threshold as numbers of the value's type and length.
qint64 AsNumber(quint32 v, bool isSigned, bool isLong)
{
    if (isLong)
        return isSigned ? qint64(qint32(v)) : qint64(v);
    // The upper half is dropped before the sign is applied: 0xFFFF becomes -1 when signed and
    // 65535 when unsigned.
    return isSigned ? qint64(qint16(quint16(v))) : qint64(quint16(v));
}

} // namespace

int TStateSelect::Message(quint32 value, quint8 valKind, quint8 valType, bool reverse, const QList<quint32>& vals)
{
    if (!Word(valKind))
        return value != 0 ? 1 : 0;
    const int n = int(vals.size());
    if (valType == 1) {
        const bool isLong = Long(valKind);
        const qint64 v = AsNumber(value, true, isLong);
        for (int i = 0; i < n; ++i)
            if (AsNumber(vals[i], true, isLong) <= v)
                return i;
        return 0;
    }
    int pt = 0;
    if (!reverse) {
        for (int i = 0; i < n; ++i)
            if (vals[i] <= value)
                pt = i;
    } else {
        // There is no early exit, so pt ends as the lowest matching index.
        for (int i = n - 1; i >= 0; --i)
            if (vals[i] <= value)
                pt = i;
    }
    return pt;
}

namespace {

int PictureRule(quint32 value, quint8 valKind, quint8 valType, bool reverse, int count,
                const std::function<quint32(int)>& threshold, int total)
{
    if (!Word(valKind))
        return value != 0 ? 1 : 0;
    const bool isLong = Long(valKind);
    if (valKind >= 32) {
        const quint32 v = isLong ? value : (value & 0xFFFF);
        if (v == 0)
            return 0;
        int k = 0;
        // This ends because v is not 0 here. For 0x0C the lowest set bit is 2, giving state 3, or
        // state 0 when total is 3 or less.
        while (!(v & (1u << k)))
            ++k;
        return k + 1 < total ? k + 1 : 0;
    }
    const bool isSigned = valType == 1;
    const qint64 v = AsNumber(value, isSigned, isLong);
    // Thresholds beyond the object's states are ignored.
    const int n = std::min(count, total);
    int pt = 0;
    for (int i = 0; i < n; ++i) {
        // The last match wins in either direction: with thresholds 0, 10, 20 and value 15,
        // scanning up gives state 1 and scanning down gives state 0.
        const int s = reverse ? n - 1 - i : i;
        if (AsNumber(threshold(s), isSigned, isLong) <= v)
            pt = s;
    }
    return pt;
}

} // namespace

int TStateSelect::Picture(quint32 value, quint8 valKind, quint8 valType, bool reverse, const QList<quint32>& vals,
                          int total)
{
    return PictureRule(value, valKind, valType, reverse, int(vals.size()), [&](int i) { return vals[i]; }, total);
}

int TStateSelect::Picture(quint32 value, quint8 valKind, quint8 valType, bool reverse, const QList<qint32>& vals,
                          int total)
{
    return PictureRule(value, valKind, valType, reverse, int(vals.size()), [&](int i) { return quint32(vals[i]); },
                       total);
}
