#pragma once
#include "objdialogs/TPicPreview.h"
#include "objdialogs/TStateDlgLogic.h"

#include <functional>

class TKivObj;

// The fields of an animated picture or a lamp that the dialog edits, under its names.
struct TBmpFields {
    TDevFields Dev;
    quint8& DevMode;     // 16 x mode (0 bit, 1 value, 2 LSB) + value length
    quint8& ValType;
    quint8& RangeOrder;  // 1: the dialog's state k is the object's entry n-1-k
    qint32& CurPt;
    quint8& TotalState;
    QList<TKivBitmap>& StateBmps;
    QList<TnvLine>* StateTxts;  // the lamp's; none for the picture
    std::function<quint32(int)> StateVal;
    std::function<void(int, quint32)> SetStateVal;
    std::function<void(int)> SetStateNum;
    std::function<void(int)> SetBmpPt;
};

// The picture and lamp dialog's logic (types 6 and 18): the device, how its value picks
// the state (a bit, value ranges or the lowest set bit), the states with their range
// values, pictures and (lamp) texts, and the lamp's font. Everything is edited in working
// copies and reaches the object only when OK has passed every check.
class TBmpSetLogic final : public TStateDlgLogic {
public:
    // obj must be an animated picture or a lamp.
    TBmpSetLogic(TDlgContext& ctx, TKivObj& obj);
    static TBmpFields Fields(TKivObj& obj);

    TCtlState LabPic, PanelPic, BmpRdBtn, BtnBmpClear, Txt_Lab, BmpTxt, FontTypeBtn;
    TCtlList Controls();

    TPicPreview Preview;

    bool IsLamp() const { return F.StateTxts != nullptr; }

    void FormShow() override;
    TDlgMsg State_BoxChange() override;
    TDlgMsg Comp_TxtKeyUp(int key) override;
    // As the range value's edit, for the state's text.
    TDlgMsg BmpTxtKeyUp(int key);
    TDlgMsg BmpTxtMouseUp();
    TDlgMsg TextKeyUp(int key) override { return BmpTxtKeyUp(key); }
    TDlgMsg TextMouseUp() override { return BmpTxtMouseUp(); }
    // Whether a picture may be read or cleared now (message 64 without a state).
    TDlgMsg BmpRdCheck() const;
    TDlgMsg BmpLoad(const QString& path);
    TDlgMsg BtnBmpClearClick();
    TDlgMsg OkBtnClick() override;

private:
    void StateSet(int n) override;
    int Sel() const;
    TDlgMsg Ok();
    void WriteBack(int mode, const TAddrComp& c, int type, int len);

    TKivObj& FObj;
    TBmpFields F;
};
