#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "pickers/DlgNames.h"
#include "objdialogs/StateRules.h"
#include "objdialogs/TStateLists.h"

#include <QByteArray>
#include <QFont>

class TDevRefLogic;
class TDlgContext;
class TFrmGridTableLogic;

// What the message dialog and the picture and lamp dialog share: the device, how its value
// picks the state (bit, value ranges or lowest set bit) with the value type and length,
// the count, the state list, the range value, the order of the ranges and the state table,
// over working copies of the states that reach the object only on OK.
class TStateDlgLogic {
public:
    using TMode = StateRules::TMode;
    static constexpr TMode BitMode = StateRules::BitMode;
    static constexpr TMode ValMode = StateRules::ValMode;
    static constexpr TMode LsbMode = StateRules::LsbMode;

    virtual ~TStateDlgLogic() = default;

    TCtlState DevRefTxt, RefBtn, Bit_Rdo, Val_Rdo, Lsb_Rdo, ValType_Box, ValType_Lab, ValLen_Box, ValLen_Lab;
    TCtlState RgNum_Lab, RgNum_Txt, RgNum_UD, State_Lab, State_Box, Comp_Lab, Comp_Txt, Rg_ValSetWay;

    TAddrComp Comp;
    QString Caption;   // the dialog's caption when it sets its own
    TStateLists Work;  // range value texts, texts and pictures per state, in the dialog's order
    QFont WorkFont;    // the font dialog's font

    int Mode() const;
    int StateCnt() const { return Work.Count(); }
    // The tool button that places the object (its hint captions the state table).
    QString ToolButton() const;

    virtual void FormShow() = 0;
    virtual TDlgMsg OkBtnClick() = 0;
    void DevRefTxtChange();
    // The modes: bit two states on a bit address; value 1-255 states on a word address;
    // LSB sixteen states.
    void Bit_RdoClick();
    void Val_RdoClick();
    void Lsb_RdoClick();
    // The count typed: bit 2, value 1-255, LSB 16; anything but digits goes back.
    void RgNum_TxtKeyUp();
    // The up-down: value wraps within 1-255, LSB within 1-16; bit stays 2.
    void RgNum_UDClick(int step);
    // A state chosen (also a value type chosen): its value, text and picture show.
    virtual TDlgMsg State_BoxChange() = 0;
    // Up (38) and Down (40) step through the states on release; any other key stores the
    // edit's text as the state's range value.
    virtual TDlgMsg Comp_TxtKeyUp(int key) = 0;
    // The state's text edit (message or lamp text): the same on key release; a mouse
    // release stores the text as a key does.
    virtual TDlgMsg TextKeyUp(int key) = 0;
    virtual TDlgMsg TextMouseUp() = 0;
    // The order of the ranges: the values change ends, every state keeps its text and picture.
    void Rg_ValSetWayClick();
    // A new length in value mode re-forms the stored address on a driver whose ranges are
    // told apart by length.
    void ValLen_BoxChange();
    void RefBtnPreset(TDevRefLogic& p) const;
    void RefBtnTake(const TDevRefLogic& p);
    // The state table over the range values (not in bit mode) and the texts (where the
    // object has them); none below two states. Its answer comes back only after its OK.
    bool GridPreset(TFrmGridTableLogic& g, QList<QByteArray>& vals, QStringList& txts) const;
    void GridTake(const TFrmGridTableLogic& g);

protected:
    // How the two dialogs differ here.
    struct TKind {
        int ObjType;
        bool Texts;      // the object has a text per state
        bool AddrByLen;  // a word address starts from the driver's default word in the chosen length
        bool LsbAddr;    // LSB mode starts from the stored address as either kind
    };
    // devMode: the object's stored mode and length.
    TStateDlgLogic(TDlgContext& ctx, const TDevFields& dev, const quint8& devMode, TKind kind);
    TCtlList StateControls();
    // The controls of a mode; the order of the ranges back to largest first (the values
    // follow), shown in value mode only.
    void SetMode(int mode);
    // The working count for a mode change: the count edit's number, or the count shown
    // when the edit holds none.
    int TypedCount() const;
    int Len() const { return ValLen_Box.Index == 1 ? 1 : 0; }
    TDlgMsg Refuse(int n) const;
    // The working lists and the state list to n states.
    virtual void StateSet(int n) = 0;

    TDlgContext& FCtx;
    TDevFields FDev;

private:
    const quint8& FDevMode;
    TKind FKind;
};
