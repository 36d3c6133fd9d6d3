#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "objdialogs/TStateLists.h"

#include <QByteArray>
#include <array>

class TDevRefLogic;
class TDlgContext;
class TFrmGridTableLogic;
class TVrgBmp;

// The value-range lamp dialog's logic: the word device, the order of the five ranges, a
// range value and a picture per state, and the state the editor shows. The states are
// edited in working copies and reach the lamp only on OK.
class TVrgSetLogic final {
public:
    static constexpr int States = 5;

    TVrgSetLogic(TDlgContext& ctx, TVrgBmp& obj);

    TCtlState DevRefTxt, RefBtn, Rg_ValSetWay, ValType_Box, ValType_Lab, ValLen_Box, Bmp_Box, State_Box;
    TCtlState Comp_Txt, Comp_Lab;
    TCtlList Controls();

    TAddrComp Comp;
    TStateLists Lists;                 // the range value texts, in the dialog's numbering
    std::array<int, States> StateBmp{};  // picture numbers, in the dialog's numbering
    quint8 RangeMode = 0;

    void FormShow();
    void DevRefTxtChange();
    // A state chosen (or the value type changed): its value and picture show.
    TDlgMsg State_BoxChange();
    // Up (38) and Down (40) step through the states on release; any other key stores the
    // edit's text as the state's value.
    TDlgMsg Comp_TxtKeyUp(int key);
    TDlgMsg Bmp_BoxChange();
    void ValLen_BoxChange();
    void Rg_ValSetWayClick();
    TDlgMsg OkBtnClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);
    // The state table over the five values; its answer comes back only after its OK.
    void GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals) const;
    void GridTake(TFrmGridTableLogic& g);

private:
    int Len() const { return ValLen_Box.Index == 1 ? 1 : 0; }
    // The object's entry of state k.
    int Entry(int k) const { return Rg_ValSetWay.Index == 1 ? States - 1 - k : k; }
    TDlgMsg Refuse(int n) const;

    TDlgContext& FCtx;
    TVrgBmp& FObj;
};
