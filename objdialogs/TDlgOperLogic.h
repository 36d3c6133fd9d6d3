#pragma once
#include "appui/TCtlState.h"
#include "objdialogs/TOpChain.h"

#include <QString>
#include <array>

class TDlgContext;
class TDevRefLogic;

// The operation chain dialog's logic: four rows, each an operator and an operand, and the
// chain they make as one line of text. The caller presets the fields, shows the dialog and,
// only after its OK, takes back the rows that have both an operator and an operand.
class TDlgOperLogic final {
public:
    static constexpr int Rows = TOpList::MaxOps;
    // The operator table by menu Tag: codes and symbols; row 0 none, row 9 code 0.
    struct TOperator {
        quint8 Code;
        const char* Symbol;
        const char* Item;  // the menu item's name
    };
    static const std::array<TOperator, 10>& Operators();
    static bool IsLogic(quint8 code);

    explicit TDlgOperLogic(TDlgContext& ctx);

    // --- preset by the caller ---------------------------------------------------------
    QString DestText;
    QString SrcText;
    quint8 DevNameMode = 1;
    quint8 IsFloat = 0;
    quint8 ValLen = 0;
    std::array<OPStruct, Rows> OpEntry{};
    std::array<quint8, Rows> OpCode{0xFF, 0xFF, 0xFF, 0xFF};

    // --- controls ---------------------------------------------------------------------
    TCtlState stList;
    std::array<TCtlState, Rows> stOpr, stOP;
    std::array<bool, Rows> Down{};  // the row's operator button is held down
    bool LogicMenuEnabled = true;

    // --- handlers ---------------------------------------------------------------------
    void FormShow();
    void tbopMouseDown(int row);
    void MmoAddClick(int tag);  // tags 1-8 of the operator items
    void mmClrClick();
    // The row's menu closed; a row still pending got no choice and is released.
    void MenuClosed(int row);
    // The operand button: the picker in operand mode for the row (sets the operand index).
    void BtnDevPreset(int row, TDevRefLogic& picker) const;
    void BtnDevTake(int row, const TDevRefLogic& picker, bool ok);
    void BtnClr0Click(int row);
    TDlgMsg BtnOkClick() const;
    QString ShowChain() const;

    // The rows that have both an operator and an operand, in order, as a chain.
    TOpChain Complete() const;

private:
    void ClearEntry(int row);
    TDlgContext& FCtx;
};
