#pragma once
#include "appui/TCtlState.h"
#include "pickers/AddrEdit.h"
#include "objdialogs/TOpChain.h"

#include <QString>
#include <optional>

class TDlgContext;
class TDlgOperLogic;
class TDevRefLogic;
class TKivGetOPVal;

// The numeric input dialog's logic (type 23): write, read and notify devices with their
// companions, function key, user level, value type, length, digits and limits, frame,
// font, positions, the hidden flashing/leading-zero/password values and the operation chain.
class TValStGetLogic final {
public:
    enum TRef { Wrt, Read, Notify };

    TValStGetLogic(TDlgContext& ctx, TKivGetOPVal& obj);

    TCtlState DevWriteTxt, WriteBtn, DevRd_Chk, DevReadTxt, ReadBtn, RefKey_Chk, RefKey_Box;
    TCtlState chbOPSet, BtnSet, ValType_Box, ValLen_Box, Int_Box, Int_Lab, Dec_Box, Dec_Lab;
    TCtlState Min_Txt, Max_Txt, Frame_Box, Font_Box, VPos_Box, HPos_Box;
    TCtlState Call_Chk, DevCallTxt, CallBtn, CallOrderGp, CallStateGp, ComboBox_UserLevel;
    TCtlState ShineBtn, HZeroBtn, PassTxt, BtnOp, chkBoxOp;
    TCtlList Controls();

    TAddrComp Comp[3];  // companions of the write, read and notify device
    TOpChain Chain;

    // FormShow's first two steps, which set the lists' lengths before the language file
    // names their items; then FormShow.
    void PrepareLists();
    void FormShow();
    void ValType_BoxChange();
    void ValLen_BoxChange();
    void DevRd_ChkClick();
    void Call_ChkClick();
    void RefKey_ChkClick();
    // A refused key shows its message; the list has then gone back.
    TDlgMsg RefKey_BoxChange();
    void chbOPSetClick();
    void AddrTxtChange(TRef ref);
    void RefPreset(TRef ref, TDevRefLogic& p) const;
    void RefTake(TRef ref, const TDevRefLogic& p);
    TDlgMsg BtnSetPreset(TDlgOperLogic& d);
    void BtnSetTake(const TDlgOperLogic& d);

    TDlgMsg CheckEntries();
    void WriteBack();
    // Checks, then writes; the project counts as modified only after a write.
    TDlgMsg ValStOKClick();

    // The reserved up/down keys of a panel model (list indexes).
    static QList<int> ReservedKeys(int panelModel);
    // The function-key list's message numbers of a panel model.
    static QPair<int, int> KeyMsgs(int panelModel);

    // --- limit texts --------------------------------------------------------------------
    static QString NormalizeNumTxt(const QString& text);
    static QString IntPartTxt(const QString& text);
    static qint64 IntPartVal(const QString& text);
    static QString FracPartTxt(const QString& text);
    static double FracValue(const QString& text);
    static int FloatLimitCompare(const QString& max, const QString& min);
    static bool FloatLimitTest(const QString& text, int intIndex, int decIndex);
    static bool LimitTxtTest(const QString& text, int type, int is32, int intDigits, int decDigits, bool checkDigits);
    static bool LimitOrderTest(const QString& max, const QString& min, int type, int decDigits);
    // The maximum and minimum typed for type (4 float), length and digit boxes: the message
    // number of the first refusal (1, 0, 2 for a float; then 65, 2, and MaxDigits, MinDigits
    // of KindValRules for a value of the type the digits do not hold), none when taken.
    // The dialog and the inspector's limit rows refuse by it.
    static std::optional<int> LimitsRefusal(const QString& maxT, const QString& minT, int type, int is32, int intIndex,
                                            int decIndex);
    static QString LimitToTxt(quint32 value, int type, int is32);
    static quint32 TxtToLimit(const QString& text, int type);

private:
    QString& RefText(TRef ref);
    void SetRefText(TRef ref, const QString& text);
    void KeyBack();
    int Model() const;
    TDlgMsg Refuse(int n) const;

    TDlgContext& FCtx;
    TKivGetOPVal& FObj;
};
