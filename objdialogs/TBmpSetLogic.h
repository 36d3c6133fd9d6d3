#pragma once
#include "appui/TCtlState.h"
#include "devices/ui/AddrEdit.h"
#include "devices/ui/DlgNames.h"
#include "objdialogs/StateRules.h"
#include "objdialogs/TPicPreview.h"
#include "objdialogs/TStateLists.h"

#include <QByteArray>
#include <QFont>
#include <functional>

class TDevRefLogic;
class TDlgContext;
class TFrmGridTableLogic;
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
class TBmpSetLogic final {
public:
    using TMode = StateRules::TMode;

    // obj must be an animated picture or a lamp.
    TBmpSetLogic(TDlgContext& ctx, TKivObj& obj);
    static TBmpFields Fields(TKivObj& obj);

    TCtlState DevRefTxt, RefBtn, Bit_Rdo, Val_Rdo, Lsb_Rdo, ValType_Box, ValType_Lab, ValLen_Box, ValLen_Lab;
    TCtlState RgNum_Lab, RgNum_Txt, RgNum_UD, State_Lab, State_Box, Comp_Lab, Comp_Txt, Rg_ValSetWay;
    TCtlState LabPic, PanelPic, BmpRdBtn, BtnBmpClear, Txt_Lab, BmpTxt, FontTypeBtn;
    TCtlList Controls();

    TAddrComp Comp;
    TStateLists Work;   // range value texts, pictures and texts per state, in the dialog's order
    QFont WorkFont;     // the lamp's font as the font dialog left it
    TPicPreview Preview;
    QString Caption;

    bool IsLamp() const { return F.StateTxts != nullptr; }
    int Mode() const;
    int StateCnt() const { return Work.Count(); }

    void FormShow();
    void DevRefTxtChange();
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    // The count typed: bit 2, value 1-255, LSB 16; anything but digits goes back.
    void RgNum_TxtKeyUp();
    // The up-down: value wraps within 1-255, LSB within 1-16; bit stays 2.
    void RgNum_UDClick(int step);
    // A state chosen (also a value type chosen): its value, text and picture show.
    void State_BoxChange();
    void ValLen_BoxChange();
    void Rg_ValSetWayClick();
    // Up (38) and Down (40) step through the states on release; any other key stores the
    // edit's text as the state's range value or text.
    TDlgMsg Comp_TxtKeyUp(int key);
    TDlgMsg BmpTxtKeyUp(int key);
    TDlgMsg BmpTxtMouseUp();
    // Whether a picture may be read or cleared now (message 64 without a state).
    TDlgMsg BmpRdCheck() const;
    TDlgMsg BmpLoad(const QString& path);
    TDlgMsg BtnBmpClearClick();
    // The lamp's font dialog answered; a cancelled one keeps the font.
    void FontChosen(const QFont& font) { WorkFont = font; }
    // The state table over the values and texts (none below two states); its answer
    // comes back only after its OK.
    bool GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals, QStringList& txts) const;
    void GridTake(const TFrmGridTableLogic& g);
    TDlgMsg OkBtnClick();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);

private:
    void SetMode(int mode);
    void SetOrder(int order);
    void ResizeStates(int n);
    int TypedCount() const;
    int Len() const { return ValLen_Box.Index == 1 ? 1 : 0; }
    int Sel() const;
    TDlgMsg Ok();
    void WriteBack(int mode, const TAddrComp& c, int type, int len);
    TDlgMsg Refuse(int n) const;

    TDlgContext& FCtx;
    TKivObj& FObj;
    TBmpFields F;
};
