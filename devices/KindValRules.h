#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

// What a button and a function key take as the step of an Increment or Decrement and as
// the line count of a screen scroll, and what a value or a pair of limits of an object
// takes. The dialogs and the Object Inspector check the text as typed, never a spin
// position the text may not match, against the same rules, and refuse with the same
// message (the bounds named where the message has places for them).
namespace KindValRules {
// The lowest and highest value a field takes, as the field shows them.
struct TBounds {
    QString Low, High;
};

// A refusal's text with the bounds put in its places %1 and %2; a text without them as it is.
QString WithBounds(const QString& text, const TBounds& b);

// A step is stored in 16 bits in the value type: 1 up to the type's largest 16-bit value
// (65535, FFFF, 9999); a signed step from the type's smallest 16-bit value to 32767, a
// negative one counting the other way. A step of 0 would leave the value where it is.
TBounds StepBounds(int valType);
// The stored step of a typed text; nothing when the text is no step of the type.
std::optional<quint32> Step(const QString& typed, int valType);
// The message a typed step is refused with: 11 (with StepBounds) for no number of the type
// or one past the bounds, ZeroStep for 0, which the bounds of a signed step include; none
// when taken.
constexpr int ZeroStep = 1110;
std::optional<int> StepRefusal(const QString& typed, int valType);

// A value of the type and length (0 16-bit, 1 32-bit): a number within the type's range,
// as typed (no blanks).
bool Value(const QString& typed, int valType, int valLen);

// The maximum and minimum of a button's input: the message number of the first refusal,
// 65 either is no value of the type, 2 the minimum above the maximum, MaxDigits the maximum
// with more digits than shown (intDigits + decDigits), MinDigits the minimum so (both with
// DigitBounds); none when taken.
constexpr int MaxDigits = 1111;
constexpr int MinDigits = 1112;
TBounds DigitBounds(int intDigits, int decDigits);
std::optional<int> InputLimits(const QString& maxT, const QString& minT, int valType, int valLen, int intDigits,
                               int decDigits);

// The limits of a scale (signed), a bar graph and a meter (16-bit, within its digits), and
// of a curve's axis (0-65535): 0 the maximum out of range, 1 the minimum, 2 the minimum
// above the maximum; none when taken.
enum class TGauge { Scale, Bar, Meter, Axis };
std::optional<int> GaugeLimits(TGauge g, const QString& maxT, const QString& minT, int valType, int valLen,
                               int intDigits, int decDigits);

// A curve axis's refusal n of GaugeLimits in the curve dialog's words: the field refused
// (both for their order) named before the message.
QString AxisRefusal(int n, const QString& maxName, const QString& minName, const QString& msg);

// A scroll moves 1 up to the panel's most lines.
TBounds LineBounds(int maxLines);
// The line count of a typed text; nothing when it is no whole number within the bounds.
std::optional<int> LineCount(const QString& typed, int maxLines);
}
