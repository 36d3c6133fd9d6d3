#pragma once
#include "objdialogs/TStateDlgLogic.h"

class TMsgTxt;

// The message dialog's logic: the device, how it selects the message (a bit, value ranges
// or the lowest set bit), the messages with their range values, how they are shown and
// the font. Everything is edited in working copies and reaches the object only on OK.
class TMsgSetLogic final : public TStateDlgLogic {
public:
    TMsgSetLogic(TDlgContext& ctx, TMsgTxt& obj);

    TCtlState Static_Rdo, Shine_Rdo, RunLight_Rdo, Dir_Box, Int_Box, Int_Lab, Msg_Txt;
    TCtlList Controls();

    void FormShow() override;
    void ShowModeClick();  // any of the still, flashing and marquee buttons
    TDlgMsg State_BoxChange() override;
    TDlgMsg Comp_TxtKeyUp(int key) override;
    TDlgMsg Msg_TxtKeyUp(int key);
    TDlgMsg TextKeyUp(int key) override { return Msg_TxtKeyUp(key); }
    TDlgMsg TextMouseUp() override { return Msg_TxtKeyUp(0); }
    TDlgMsg OkBtnClick() override;

private:
    void StateSet(int count) override;
    TDlgMsg Ok();

    TMsgTxt& FObj;
};
