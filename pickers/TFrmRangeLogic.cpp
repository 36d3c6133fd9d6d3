/*
 * Loads the caller's values into the dialog and hands them back only after the state order, each
 * value and the pair have passed their tests.
 */
#include "pickers/TFrmRangeLogic.h"

#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"

TFrmRangeLogic::TFrmRangeLogic()
{
    State_BoxFrom.Index = 0;
    State_BoxTo.Index = 1;
}

TCtlList TFrmRangeLogic::Controls()
{
    return {{"EditUp", &EditUp}, {"EditDown", &EditDown}, {"State_BoxFrom", &State_BoxFrom},
            {"State_BoxTo", &State_BoxTo}};
}

void TFrmRangeLogic::FormShow()
{
    EditUp.Text = ValToTxt(UpVal, int(ValType), ValLen);
    EditDown.Text = ValToTxt(quint32(DownVal), int(ValType), ValLen);
    QStringList from, to;
    // With GridRows 5 the first list holds 0 to 2 and the second 1 to 3, so equal indexes are one
    // state apart.
    for (int i = 1; i <= GridRows - 2; ++i) {
        from << QString::number(i - 1);
        to << QString::number(i);
    }
    State_BoxFrom.SetItems(from);
    State_BoxTo.SetItems(to);
    State_BoxFrom.Select(0);
    State_BoxTo.Select(GridRows - 3);
}

// Indexes 2 and 1 both name state 2 and pass, while 2 and 0 are refused. A refusal returns before
// RangeOk or either value is changed.
TDlgMsg TFrmRangeLogic::Button1Click()
{
    // Without a first and a last state (a table of one state) there is nothing to spread.
    if (State_BoxFrom.Index < 0 || State_BoxTo.Index < 0 || State_BoxTo.Index < State_BoxFrom.Index - 1)
        return {111, Msg(111)};
    const int type = int(ValType);
    if (!ValRangeTest(EditUp.Text, type, ValLen))
        return {5, Label1.Text + u' ' + Msg(5)};
    if (!ValRangeTest(EditDown.Text, type, ValLen))
        return {5, Label2.Text + u' ' + Msg(5)};
    if (!MaxMinTest(EditUp.Text, EditDown.Text, type, 0))
        return {5, Label1.Text + u' ' + Label2.Text + u' ' + Msg(5)};
    RangeOk = true;
    UpVal = TxtToVal(EditUp.Text, type);
    DownVal = qint32(TxtToVal(EditDown.Text, type));
    return {};
}
