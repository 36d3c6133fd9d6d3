#pragma once
#include "KivObj/TKivObj.h"

#include <QByteArray>
#include "KivObj/TPanelImage.h"

class TPageData;

// Record writers of the numeric displays (types 2 and 22) and numeric inputs (types 20
// and 23). The older forms end at their fixed fields (the display with its linked
// product index); the current forms carry the object's operation list behind them, the
// display then its product index when it is linked to a drive parameter, the float input
// its six limit fields in front of the list. An older display that holds operations (read
// from a record the download retyped for a smaller panel) is written in the current
// layout under its own code, so its list is not lost.
class TNumRecWriter final {
public:
    TNumRecWriter() = delete;

    // The record of obj into the empty rec; its length, or -1 when obj is not a numeric
    // object of its type or the record is too long for its length field.
    static int Write(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
};
