#pragma once
#include <QString>

// The driver code of a machine list key: the decimal digits after its first character,
// up to the first other character; -1 when there are none.
inline int MachineKeyCode(const QString& key)
{
    int code = -1;
    for (qsizetype i = 1; i < key.size() && key[i].isDigit() && code < 100000; ++i)
        code = (code < 0 ? 0 : code * 10) + key[i].digitValue();
    return code;
}
