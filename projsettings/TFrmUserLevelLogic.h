#pragma once
#include "appui/TCtlState.h"
#include "project/TUserPwdRec.h"

#include <array>
#include <functional>
#include <span>

// The user password dialog's logic: ten password edits and their level lists over the
// project's password table, which only OK writes.
class TFrmUserLevelLogic final {
public:
    static constexpr int Rows = 10;
    static constexpr int MaxLevel = 4;

    struct TEnv {
        std::span<TUserPwdRec> Table;          // the project's ten entries
        std::function<QString(int)> Msg;
        std::function<void()> MarkModified;    // Modified set, Compiled cleared
    };
    explicit TFrmUserLevelLogic(TEnv env);

    std::array<TCtlState, Rows> EditPW, ComboBox_level;
    TCtlList Controls();

    void FormShow();
    // The edits' texts as shown, one character per mask position: a position left empty
    // is a blank and stores the digit 0. A row without a level is refused (its index in
    // BadRow) and nothing is written.
    TDlgMsg BtnOKClick();
    int BadRow = -1;

    static constexpr int MsgNoLevel = 620;

private:
    TEnv FEnv;
};
