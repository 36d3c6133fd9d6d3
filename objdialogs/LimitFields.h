#pragma once
#include "appui/TCtlState.h"
#include "devices/KindValRules.h"

#include <functional>

class TDlgContext;

// The limit fields of the bar graph, scale and meter dialogs: a maximum and a minimum
// edit that a change of value type or length refills with the whole range.
namespace LimitFields {
// The largest and smallest value of a type (0-3) and length (1 32-bit) as texts.
void Refill(TCtlState& maxTxt, TCtlState& minTxt, int valType, int valLen);
// Trims both texts, then refuses as the gauge's limit rule does (the maximum out of range
// 0, the minimum 1, the minimum above the maximum 2), the rule the inspector uses too.
TDlgMsg Check(const TDlgContext& ctx, TCtlState& maxTxt, TCtlState& minTxt, KindValRules::TGauge gauge, int valType,
              int valLen, int intDigits, int decDigits);
// A division count: a whole number from least to 255 (a stored count is one byte).
bool CountOk(const QString& text, int least, int& value);
}
