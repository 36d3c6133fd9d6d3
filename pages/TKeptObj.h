#pragma once
#include "KivObj/TKivObj.h"

// Stands in for an object whose type has no class in the object library yet: it shows the
// stored rectangle with a dotted frame, and the page writes its kept record back unchanged.
class TKeptObj : public TKivObj {
public:
    explicit TKeptObj(TKivObjType t);

    void BmpRePaint() override;
};
