#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "objdialogs/TQKLink.h"

class TDevRefLogic;
class TDlgContext;
class TKivDevBmp;

// The device lamp dialog's logic: the bit address and the ON and OFF pictures. A lamp
// linked to a drive parameter shows its product and state bit, keeps its raw register
// address, and edits both through the drive parameter picker.
class TDevStaSetLogic final {
public:
    TDevStaSetLogic(TDlgContext& ctx, TKivDevBmp& obj);

    TCtlState DevRefTxt, RefBtn, ProdName, ON_Box, OFF_Box, Label1, QK_StaBitTxt;
    TCtlList Controls();

    TAddrComp Comp;
    TQKLink QK;   // the drive-product link
    TDlgMsg OpenNotice;  // a refusal of FormShow's conversion, shown once the dialog is up

    bool Linked() const;
    void FormShow();
    void DevRefTxtChange();
    TDlgMsg DevStOKClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);

    // A lamp linked to a drive product.
    // New linked lamp: the parameter number in the address edit becomes its register.
    TDlgMsg QKParamToAddr();
    void SetQKLayout();
    TQKPick QKPreset() const;
    TDlgMsg QKTake(const TQKPick& p);
    // The reference button of a linked lamp: the picker in edit-link mode; a refusal of
    // what it chose comes back.
    TDlgMsg RefBtnLinked();

private:
    TDlgContext& FCtx;
    TKivDevBmp& FObj;
};
