#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "objdialogs/TOpChain.h"
#include "objdialogs/TQKLink.h"

#include <functional>

class TDlgContext;
class TDlgOperLogic;
class TDevRefLogic;
class TKivValBase;

// 1 when the user has confirmed the change of a numeric display to the float type; the
// operation chain dialog then drops logic operations. Outlives the dialog.
extern quint8 FloatConfirmed;

// The numeric display dialog's logic (types 22 and the older 2): the device address with
// its companions, value type and length, digits, frame, font, position, leading zeros and
// the operation chain.
class TValStaSetLogic final {
public:
    TValStaSetLogic(TDlgContext& ctx, TKivValBase& obj);

    // The float question; answered Yes or No (the view asks it in a message box).
    std::function<bool()> AskFloat = [] { return true; };

    TCtlState DevRefTxt, RefBtn, ProdName, ValType_Box, ValType_Lab, ValLen_Box, ValLen_Lab;
    TCtlState Int_Box, Int_Lab, Dec_Box, Dec_Lab, Frame_Box, Font_Box, HPos_Box, VPos_Box;
    TCtlState HZeroBtn, ShineBtn, chbOPSet, BtnSet;
    TCtlList Controls();

    TAddrComp Comp;      // the address companions
    TOpChain Chain;      // the working chain
    QString PickerNum;   // the number text the picker returned last
    TQKLink QK;          // the drive-product link
    TDlgMsg OpenNotice;  // a refusal of FormShow's conversion, shown once the dialog is up

    void FormShow();
    void ValType_BoxChange();
    void ValLen_BoxChange();
    void DevRefTxtChange();
    void chbOPSetClick();
    TDlgMsg CheckEntries();
    // Checks, then writes the object; the view closes on success.
    TDlgMsg ValStOKClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);
    // The chain dialog: the checks must pass before it opens; its rows come back only
    // after its OK.
    TDlgMsg BtnSetPreset(TDlgOperLogic& d);
    void BtnSetTake(const TDlgOperLogic& d);

    TKivValBase& Obj() { return FObj; }

    // A display linked to a drive product.
    bool Linked() const;
    // New linked display: the parameter number in the address edit becomes its register.
    TDlgMsg QKParamToAddr();
    TQKPick QKPreset() const;
    TDlgMsg QKTake(const TQKPick& p);
    // The reference button of a linked display: the picker in edit-link mode.
    TDlgMsg RefBtnLinked();

private:
    void Fill();
    void SetDevText(const QString& text);
    int IntDigits() const { return Int_Box.Index + 1; }
    int DecDigits() const { return Dec_Box.Index < 0 ? 0 : Dec_Box.Index; }
    TDlgMsg Refuse(int n) const;

    TDlgContext& FCtx;
    TKivValBase& FObj;
};
