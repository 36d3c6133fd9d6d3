#include "KivObj/TPropTextVal.h"

namespace {

template <typename T> qint32 ClampAs(qint32 v, qint32 max, qint32 min)
{
    // Compared in T, but the value keeps all its bits when it is inside.
    if (T(v) > T(max))
        return max;
    if (T(v) < T(min))
        return min;
    return v;
}

}

TPropTextVal::~TPropTextVal() = default;

void TPropTextVal::SetValue(qint32 v)
{
    const bool isSigned = ValType == 1 || ValType == 4 || ValType == 7;
    if (!isSigned || ValLen == 0)
        Value = isSigned ? ClampAs<qint16>(v, Max, Min) : ClampAs<quint32>(v, Max, Min);
    else if (ValLen == 1)
        Value = ClampAs<qint32>(v, Max, Min);
    else
        Value = v;
}
