#pragma once
#include "KivObj/TKivObj.h"

#include <QByteArray>
#include "KivObj/TPanelImage.h"

class TPageData;

// Record writers of the graphic value objects: scale (type 7) and round meter (9), which
// end with their picture, and the fixed-length bar graph (8), trend curve (14), X-Y curve
// (15) and clock (16). The meter and the curves keep the low 16 bits of their limits.
class TGaugeRecWriter final {
public:
    TGaugeRecWriter() = delete;

    // The record of obj into the empty rec; its length, or -1 when obj is not of the
    // class of its type or the record is too long for its length field.
    static int Write(const TPageData& owner, TKivObj& obj, QByteArray& rec, TRunPacks& packs);
};
