#pragma once
#include "KivObj/TKivBtnBase.h"

#include <array>

// Button, type 13 (also 25, a second kind that only stored records carry): a touch area
// that writes to its device; its write device may come from a drive parameter.
class TKivBtn : public TKivBtnBase {
public:
    TKivBtn();

    QString QKParamTxt;   // the linked drive parameter
    qint32 QKIndex = 0;   // link number; negative: no bit field
    qint32 QKProd = 0;    // product of the linked drive
    std::array<quint8, 8> QKBytes{};  // kept for the drive parameter picker
};
