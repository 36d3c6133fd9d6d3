#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>

// What a button and a function key take as the step of an Increment or Decrement and as
// the line count of a screen scroll. Both dialogs check the text as typed, never a spin
// position the text may not match, against the same two bounds, and name the bounds when
// they refuse.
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

// A scroll moves 1 up to the panel's most lines.
TBounds LineBounds(int maxLines);
// The line count of a typed text; nothing when it is no whole number within the bounds.
std::optional<int> LineCount(const QString& typed, int maxLines);
}
