#pragma once
#include <QString>

// The range test the dialogs ask of a typed number: true when text is a valid value of
// value type 0-3 (unsigned, signed, hex, BCD) for the length (1 = 32-bit, else 16-bit):
// the same verdict as ValTxtTest without a digit count. Blanks around the text and
// lower-case hex digits are allowed, as the conversions accept them. Other value types
// (ASCII, binary, float) have no integer range and are refused. Never throws.
bool ValRangeTest(const QString& text, int valType, int valLen);
