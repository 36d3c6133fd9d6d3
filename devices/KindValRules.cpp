#include "devices/KindValRules.h"

#include "devices/NumTxt.h"

namespace KindValRules {
QString WithBounds(const QString& text, const TBounds& b)
{
    return text.contains(QLatin1String("%1")) ? text.arg(b.Low, b.High) : text;
}

TBounds StepBounds(int valType)
{
    return {valType == 1 ? ValLimitTxt(valType, 0, 0) : QStringLiteral("1"), ValLimitTxt(valType, 0, 1)};
}

std::optional<quint32> Step(const QString& typed, int valType)
{
    const QString t = typed.trimmed();
    if (t.isEmpty() || !ValTxtTest(t, valType, 0, 0, false))
        return std::nullopt;
    const quint32 v = TxtToVal(t, valType);
    if (v == 0)
        return std::nullopt;
    return v;
}

TBounds LineBounds(int maxLines)
{
    return {QStringLiteral("1"), QString::number(maxLines)};
}

std::optional<int> LineCount(const QString& typed, int maxLines)
{
    const QString t = typed.trimmed();
    if (!IsDecTxt(t) || t.size() > 3)
        return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > maxLines)
        return std::nullopt;
    return n;
}
}
