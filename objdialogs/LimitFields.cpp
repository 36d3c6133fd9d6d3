/*
 * Carries a gauge's two limits between edit texts and the shared limit rule, and parses division
 * counts; results go straight into the arguments and no state is kept.
 */
#include "objdialogs/LimitFields.h"

#include "devices/NumTxt.h"
#include "objdialogs/TDlgContext.h"

namespace LimitFields {

void Refill(TCtlState& maxTxt, TCtlState& minTxt, int valType, int valLen)
{
    maxTxt.Text = ValLimitTxt(valType, valLen, 1);
    minTxt.Text = ValLimitTxt(valType, valLen, 0);
}

TDlgMsg Check(const TDlgContext& ctx, TCtlState& maxTxt, TCtlState& minTxt, KindValRules::TGauge gauge, int valType,
              int valLen, int intDigits, int decDigits)
{
    maxTxt.Text = maxTxt.Text.trimmed();
    minTxt.Text = minTxt.Text.trimmed();
    const std::optional<int> n =
        KindValRules::GaugeLimits(gauge, maxTxt.Text, minTxt.Text, valType, valLen, intDigits, decDigits);
    if (!n)
        return {};
    return {*n, ctx.Msg(*n)};
}

bool CountOk(const QString& text, int least, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    // value is set even on failure: "300" gives false with 300, "12a" false with 0.
    return ok && value >= least && value <= 255;
}

}
