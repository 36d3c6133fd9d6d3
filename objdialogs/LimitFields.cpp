#include "objdialogs/LimitFields.h"

#include "devices/NumTxt.h"
#include "objdialogs/TDlgContext.h"

namespace LimitFields {

void Refill(TCtlState& maxTxt, TCtlState& minTxt, int valType, int valLen)
{
    maxTxt.Text = ValLimitTxt(valType, valLen, 1);
    minTxt.Text = ValLimitTxt(valType, valLen, 0);
}

TDlgMsg Check(const TDlgContext& ctx, TCtlState& maxTxt, TCtlState& minTxt,
              const std::function<bool(const QString&)>& inRange, int valType, int decimals)
{
    maxTxt.Text = maxTxt.Text.trimmed();
    minTxt.Text = minTxt.Text.trimmed();
    int n = -1;
    if (!inRange(maxTxt.Text))
        n = 0;
    else if (!inRange(minTxt.Text))
        n = 1;
    else if (!MaxMinTest(maxTxt.Text, minTxt.Text, valType, decimals))
        n = 2;
    if (n < 0)
        return {};
    return {n, ctx.Msg(n)};
}

bool CountOk(const QString& text, int least, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok && value >= least && value <= 255;
}

}
