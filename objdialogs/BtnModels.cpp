/*
 * Answers what a button may be on a panel model, through lookups that keep no state. In the
 * message lists, position equals stored code, so reordering or inserting rows changes what saved
 * codes mean.
 */
#include "objdialogs/BtnModels.h"

#include "KivObj/TKivBtnBase.h"

namespace {
QList<int> Run(int from, int to)
{
    QList<int> l;
    for (int i = from; i <= to; ++i)
        l << i;
    return l;
}
// Higher bits are dropped: 0x17 and 0x07 follow the same rules.
int Low(int m) { return m & 0x0F; }
}

namespace BtnModels {

QList<int> KindMsgs(int panelModel)
{
    // The names the button itself gives its kinds, in code order.
    QList<int> l;
    // The first zero message ends the list, so a gap in the codes would cut off all later kinds.
    for (int k = 0; const int msg = TKivBtnBase::KindMsg(k, panelModel); ++k)
        l << msg;
    return l;
}

bool IsRecipeKind(int panelModel, int kind) { return kind == 14 && Low(panelModel) >= 7; }

bool Deviceless(int panelModel, int kind)
{
    return kind == 11 || kind == 12 || kind == 13 || ((kind == 14 || kind == 15) && Low(panelModel) < 7);
}

QList<int> ShapeMsgs(int panelModel) { return Low(panelModel) == 9 ? Run(245, 246) : Run(245, 249); }

QList<int> KeyMsgs(int panelModel)
{
    switch (Low(panelModel)) {
    case 7:
    case 8:
        return Run(304, 326);
    case 2:
    case 3:
        return Run(404, 412);
    case 4:
    case 5:
        return Run(426, 441);
    case 6:
        return Run(455, 469);
    case 9:
        return Run(442, 449);
    default:
        return Run(271, 284);
    }
}

QList<int> ReservedKeys(int panelModel)
{
    // These are positions in KeyMsgs, not message rows: on model 7, code 16 is row 304 + 16 = 320.
    switch (Low(panelModel)) {
    case 7:
    case 8:
        return {16, 17};
    case 2:
    case 3:
        return {5, 6};
    case 9:
        return {4, 5};
    case 6:
        return {10, 11, 12, 13};
    default:
        return {10, 11};
    }
}

QList<int> MaintainedRefused(int panelModel)
{
    // Models 0 and 1 refuse 10 to 13, though ReservedKeys gives them only 10 and 11.
    return Low(panelModel) < 2 ? Run(10, 13) : ReservedKeys(panelModel);
}

int ScrollMax(int panelModel)
{
    switch (Low(panelModel)) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
        return 4;
    case 7:
        return 5;
    default:
        return 8;
    }
}

}
