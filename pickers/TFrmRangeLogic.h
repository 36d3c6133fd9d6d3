#pragma once
#include "appui/TCtlState.h"

#include <functional>

// The range dialog's logic: an upper and a lower value and a first and a last state, over
// which the state table spreads the range. The caller presets the fields and the state
// table's row count; only after RangeOk does it read them back.
class TFrmRangeLogic final {
public:
    TFrmRangeLogic();

    int ValLen = 0;        // 1 32-bit
    quint32 UpVal = 0;
    qint32 DownVal = 0;
    quint32 ValType = 0;   // 0 unsigned, 1 signed, 2 hexadecimal, 3 BCD
    bool RangeOk = false;
    int GridRows = 0;      // the state table's rows, its heading row included

    std::function<QString(int)> Msg = [](int n) { return QStringLiteral("[Message %1]").arg(n); };

    TCtlState EditUp, EditDown, State_BoxFrom, State_BoxTo, Label1, Label2;
    TCtlList Controls();

    void FormShow();
    // The refusal, or none: RangeOk, the values are set and the dialog closes.
    TDlgMsg Button1Click();
};
