#pragma once
#include "KivObj/TKivObj.h"

// Page number, type 11: an editor-side marker showing "P." and a number. No page record
// carries it.
class TKivPage : public TKivObj {
public:
    TKivPage();

    qint32 PageNumber = 0;
    void SetPgNum(int n);

    void BmpRePaint() override;
};
