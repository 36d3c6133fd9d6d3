/*
 * Decides whether typed steps, values, limit pairs and scroll line counts are accepted, and picks
 * the message number of a refusal. The number checks rest on ValTxtTest and IsDecTxt, and
 * MaxMinTest judges a pair's order only after both texts have passed. An empty optional means
 * refused when it comes from Step or LineCount, but accepted when it comes from StepRefusal,
 * InputLimits or GaugeLimits.
 */
#include "devices/KindValRules.h"

#include "devices/Limitcheck.h"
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
    // IsHexTxt passes an empty text, so hex needs the emptiness test here.
    if (t.isEmpty() || !ValTxtTest(t, valType, 0, 0, false))
        return std::nullopt;
    // A signed "-1" comes back sign-extended as 4294967295, not cut to 16 bits.
    const quint32 v = TxtToVal(t, valType);
    if (v == 0)
        return std::nullopt;
    return v;
}

std::optional<int> StepRefusal(const QString& typed, int valType)
{
    if (Step(typed, valType))
        return std::nullopt;
    const QString t = typed.trimmed();
    // Step gives nothing for both causes, so the text is tested again: unsigned "0" yields
    // ZeroStep, "70000" yields 11.
    if (!t.isEmpty() && ValTxtTest(t, valType, 0, 0, false) && TxtToVal(t, valType) == 0)
        return ZeroStep;
    return 11;
}

bool Value(const QString& typed, int valType, int valLen)
{
    return !typed.isEmpty() && ValTxtTest(typed, valType, valLen, 0, false);
}

std::optional<int> InputLimits(const QString& maxT, const QString& minT, int valType, int valLen, int intDigits,
                               int decDigits)
{
    // Must come first: MaxMinTest also returns false for unreadable decimal text, which would then
    // be refused as 2.
    if (!Value(minT, valType, valLen) || !Value(maxT, valType, valLen))
        return 65;
    if (!MaxMinTest(maxT, minT, valType, decDigits))
        return 2;
    if (!ValTxtTest(maxT, valType, valLen, intDigits + decDigits, true))
        return MaxDigits;
    if (!ValTxtTest(minT, valType, valLen, intDigits + decDigits, true))
        return MinDigits;
    return std::nullopt;
}

TBounds DigitBounds(int intDigits, int decDigits)
{
    return {QString::number(intDigits), QString::number(decDigits)};
}

std::optional<int> GaugeLimits(TGauge g, const QString& maxT, const QString& minT, int valType, int valLen,
                               int intDigits, int decDigits)
{
    auto inRange = [&](const QString& t) {
        switch (g) {
        case TGauge::Scale: return ValRangeTest(t, 1, valLen);
        case TGauge::Bar: return ValRangeTest(t, valType, valLen);
        case TGauge::Meter: return ValTxtTest(t, valType, 0, intDigits + decDigits, true);
        case TGauge::Axis: return ValRangeTest(t, 0, 0);
        }
        return false;
    };
    const QString max = maxT.trimmed(), min = minT.trimmed();
    if (!inRange(max))
        return 0;
    if (!inRange(min))
        return 1;
    // The order is compared in the type inRange tested with; as hex, a scale's "-5" would read as
    // 0.
    const int type = g == TGauge::Scale ? 1 : g == TGauge::Axis ? 0 : valType;
    if (!MaxMinTest(max, min, type, g == TGauge::Meter ? decDigits : 0))
        return 2;
    return std::nullopt;
}

QString AxisRefusal(int n, const QString& maxName, const QString& minName, const QString& msg)
{
    const QString field = n == 0 ? maxName : n == 1 ? minName : maxName + QStringLiteral(" \\ ") + minName;
    return field + u' ' + msg;
}

TBounds LineBounds(int maxLines)
{
    return {QStringLiteral("1"), QString::number(maxLines)};
}

std::optional<int> LineCount(const QString& typed, int maxLines)
{
    const QString t = typed.trimmed();
    // At most three characters, so toInt cannot overflow; "0005" is refused for its length.
    if (!IsDecTxt(t) || t.size() > 3)
        return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > maxLines)
        return std::nullopt;
    return n;
}
}
