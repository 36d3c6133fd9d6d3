#pragma once
#include "appui/TCtlState.h"
#include "devices/ui/AddrEdit.h"
#include "objdialogs/TStateLists.h"

#include <QByteArray>
#include <QFont>

class TDevRefLogic;
class TDlgContext;
class TFrmGridTableLogic;
class TMsgTxt;

// The message dialog's logic: the device, how it selects the message (a bit, value ranges
// or the lowest set bit), the messages with their range values, how they are shown and
// the font. Everything is edited in working copies and reaches the object only on OK.
class TMsgSetLogic final {
public:
    enum TMode { BitMode, ValMode, LsbMode };

    TMsgSetLogic(TDlgContext& ctx, TMsgTxt& obj);

    TCtlState DevRefTxt, RefBtn, Bit_Rdo, Val_Rdo, Lsb_Rdo, ValType_Box, ValType_Lab, ValLen_Box, ValLen_Lab;
    TCtlState RgNum_Txt, RgNum_Lab, State_Box, Comp_Txt, Comp_Lab, Rg_ValSetWay, Static_Rdo, Shine_Rdo;
    TCtlState RunLight_Rdo, Dir_Box, Int_Box, Int_Lab, Msg_Txt;
    TCtlList Controls();

    TAddrComp Comp;
    TStateLists Lists;  // range value texts and messages, in the dialog's numbering
    QFont WorkFont;     // the font dialog's font

    int Mode() const;
    int StateCnt() const { return Lists.Count(); }

    void FormShow();
    void DevRefTxtChange();
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    void ShowModeClick();  // any of the still, flashing and marquee buttons
    // The count typed: bit 2, value 1-255, LSB 16.
    void RgNum_TxtKeyUp();
    // The up-down: value wraps within 1-255, LSB within 1-16; bit stays 2.
    void RgNum_UDClick(int step);
    TDlgMsg State_BoxChange();
    TDlgMsg Comp_TxtKeyUp(int key);
    TDlgMsg Msg_TxtKeyUp(int key);
    void Rg_ValSetWayClick();
    void ValLen_BoxChange();
    TDlgMsg OkBtnClick();
    // The state table over the messages (bit) or the range values and messages (from two
    // states); its answer comes back only after its OK.
    bool GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals, QStringList& txts) const;
    void GridTake(const TFrmGridTableLogic& g);
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);

private:
    void StateSet(int count);
    void SetMode(int mode);
    QString ModeAddress(int kind) const;
    int Len() const { return ValLen_Box.Index == 1 ? 1 : 0; }
    TDlgMsg Refuse(int n) const;
    TDlgMsg Ok();

    TDlgContext& FCtx;
    TMsgTxt& FObj;
};
