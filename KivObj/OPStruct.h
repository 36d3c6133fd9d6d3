#pragma once
#include <QtGlobal>

// One operand of an operation list.
struct OPStruct {
    quint8 OpFlag = 1;      // 1 keeps OpForm (stored with "%"), 0 does not (stored with "!")
    quint8 OpKind = 0;      // 0 controller device, 1 panel device, 2 constant
    quint8 OpForm = 0;      // how the dialog shows a constant: 0 decimal, 2 hexadecimal
    quint8 OpPort = 0;      // device operands only
    quint32 OpStation = 0;  // device operands only; the low 8 bits are stored
    quint32 OpValue = 0xFFFFFFFF;  // the constant or the device address; all ones: not set
};
