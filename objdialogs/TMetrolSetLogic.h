#pragma once
#include "appui/TCtlState.h"

class TDlgContext;
class TMetrol;

// The units-of-measure dialog's logic: a kind of unit, then one unit of that kind from a
// list of the pictures the object paints.
class TMetrolSetLogic final {
public:
    TMetrolSetLogic(TDlgContext& ctx, TMetrol& obj);

    TCtlState MetrolType_Box, MetrolName_Box;
    TCtlList Controls();

    void FormShow();
    // A kind was chosen: its units, the first selected.
    void MetrolType_BoxChange();
    void OkBtnClick();

    // The picture resource of unit i of the chosen kind ("" for none).
    QString ItemResName(int i) const;
    static int KindCount();
    static int UnitCount(int kind);

private:
    void FillNames();

    TDlgContext& FCtx;
    TMetrol& FObj;
};
