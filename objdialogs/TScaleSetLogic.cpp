/*
 * Moves a scale object's settings into control states and, on OK, back again. All entries are
 * checked in a fixed order before the first field is written, so a refusal leaves the object
 * unchanged and reports the first entry that failed.
 */
#include "objdialogs/TScaleSetLogic.h"

#include "KivObj/TScale.h"
#include "devices/Limitcheck.h"
#include "objdialogs/LimitFields.h"
#include "objdialogs/TDlgContext.h"

TScaleSetLogic::TScaleSetLogic(TDlgContext& ctx, TScale& obj) : FCtx(ctx), FObj(obj)
{
    Dir_Box.Count = 4;
    Side_Box.Count = 2;
    ValLen_Box.Count = 2;
    Font_Box.Count = 4;
}

TCtlList TScaleSetLogic::Controls()
{
    return {{"Dir_Box", &Dir_Box}, {"Side_Box", &Side_Box}, {"Main_Txt", &Main_Txt}, {"Sub_Txt", &Sub_Txt},
            {"ValLen_Box", &ValLen_Box}, {"Max_Txt", &Max_Txt}, {"Min_Txt", &Min_Txt}, {"Font_Box", &Font_Box}};
}

void TScaleSetLogic::FormShow()
{
    // One byte holds both choices: direction in the low four bits, side in the high four.
    Dir_Box.Select(FObj.ScaleDir & 0x0F);
    Side_Box.Select(FObj.ScaleDir >> 4);
    Main_Txt.Text = QString::number(FObj.MainTicks);
    Sub_Txt.Text = QString::number(FObj.SubTicks);
    Max_Txt.Text = QString::number(FObj.ScaleMax);
    Min_Txt.Text = QString::number(FObj.ScaleMin);
    ValLen_Box.Select(FObj.ValLen);
    Font_Box.Select(FObj.fontsize);
}

TDlgMsg TScaleSetLogic::OkBtnClick()
{
    auto refuse = [this](int n) { return TDlgMsg{n, FCtx.Msg(n)}; };
    // A count that is no whole number, or more than a byte holds, is refused like one too
    // small.
    int mainN = 0, subN = 0;
    // At least two main divisions are required, while zero sub-divisions are allowed.
    if (!LimitFields::CountOk(Main_Txt.Text, 2, mainN))
        return refuse(56);
    if (!LimitFields::CountOk(Sub_Txt.Text, 0, subN))
        return refuse(57);
    if (Max_Txt.Text.isEmpty())
        return refuse(58);
    if (Min_Txt.Text.isEmpty())
        return refuse(59);
    const int len = ValLen_Box.Index == 1 ? 1 : 0;
    // Comes after the tests for empty edits, which have messages of their own.
    if (TDlgMsg m = LimitFields::Check(FCtx, Max_Txt, Min_Txt, KindValRules::TGauge::Scale, 1, len, 0, 0);
        m.Failed())
        return m;
    // Direction 3 on side 1 is stored as 3 + 16 * 1 = 19, which FormShow reads back as 3 and 1.
    FObj.ScaleDir = quint8(std::max(Dir_Box.Index, 0) + 16 * std::max(Side_Box.Index, 0));
    FObj.MainTicks = quint8(mainN);
    FObj.SubTicks = quint8(subN);
    FObj.ValLen = quint8(len);
    // toInt gives 0 for text that is no number, so the conversion relies on the checks above.
    FObj.ScaleMax = Max_Txt.Text.toInt();
    FObj.ScaleMin = Min_Txt.Text.toInt();
    FObj.FontSet(std::max(Font_Box.Index, 0));
    FCtx.FontBoxSet(&FObj);
    FObj.Invalidate();
    FObj.BmpRePaint();
    FCtx.MarkModified();
    return {};
}
