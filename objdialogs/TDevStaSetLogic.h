#pragma once
#include "appui/TCtlState.h"
#include "devices/ui/AddrEdit.h"

#include <functional>

class TDevRefLogic;
class TDlgContext;
class TKivDevBmp;

// The device lamp dialog's logic: the bit address and the ON and OFF pictures. A lamp
// linked to a drive parameter keeps its link, address and state bit here; the drive
// parameter picker edits those through LinkedRef when it is given.
class TDevStaSetLogic final {
public:
    TDevStaSetLogic(TDlgContext& ctx, TKivDevBmp& obj);

    TCtlState DevRefTxt, RefBtn, ProdName, ON_Box, OFF_Box;
    TCtlList Controls();

    TAddrComp Comp;
    // The drive parameter picker's part for a linked lamp: given the lamp, it may change
    // the address text and companions; none leaves the reference button off for such a lamp.
    static std::function<bool(TKivDevBmp&, QString&, TAddrComp&)> LinkedRef;

    bool Linked() const;
    void FormShow();
    void DevRefTxtChange();
    TDlgMsg DevStOKClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);
    bool RefBtnLinked();

private:
    TDlgContext& FCtx;
    TKivDevBmp& FObj;
};
