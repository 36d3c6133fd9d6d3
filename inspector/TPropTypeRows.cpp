#include "inspector/TPropTypeRows.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "inspector/TPropRows.h"

namespace TPropTypeRows {

namespace {

using namespace PropFill;

template <typename T> T& At(TPropGrid& grid, size_t i)
{
    return static_cast<T&>(*grid.Items.at(i));
}

int Index(TPropGrid& grid, size_t i)
{
    return At<TPropComboTxt>(grid, i).ItemIndex;
}

// Static text: frame, text direction, alignments, font and the text lines.
void StTxtToGrid(TPropGrid& g, TStTxt& t, const TEnv& env)
{
    SetComboTxtRow(At<TPropComboTxt>(g, 5), t.ObjFrame, 153, 6, env.Msg);
    SetComboTxtRow(At<TPropComboTxt>(g, 6), t.TxtDir, 159, 4, env.Msg);
    SetComboTxtRow(At<TPropComboTxt>(g, 7), t.TxtHPos, 163, 3, env.Msg);
    SetComboTxtRow(At<TPropComboTxt>(g, 8), t.TxtVPos, 166, 3, env.Msg);
    SetFontRow(At<TPropFontDlg>(g, 9), t.ObjFont);
    auto& lines = At<TPropTxtMultiLine>(g, 10);
    if (lines.GetVisible())
        SetMultiLineRow(lines, &t.Lines);
}

void GridToStTxt(TPropGrid& g, TStTxt& t)
{
    t.SetObjFrame(quint8(Index(g, 5)));
    t.SetDirect(quint8(Index(g, 6)));
    t.SetHPos(quint8(Index(g, 7)));
    t.SetVPos(quint8(Index(g, 8)));
    t.ObjFont = At<TPropFontDlg>(g, 9).Font;
    auto& lines = At<TPropTxtMultiLine>(g, 10);
    if (lines.GetVisible())
        StoreTxtLine(lines);
}

bool HasRows(const TPropGrid& grid, const TKivObj& obj)
{
    return !PropRows::Kinds(obj.ObjType).empty() && grid.Items.size() == PropRows::Kinds(obj.ObjType).size();
}

}

void Fill(TPropGrid& grid, TKivObj& obj, TPageSize page, const TEnv& env, bool)
{
    if (!HasRows(grid, obj))
        return;
    PosToGrid(grid, obj, page);
    if (auto* t = dynamic_cast<TStTxt*>(&obj); t && obj.ObjType == 1)
        StTxtToGrid(grid, *t, env);
}

void Apply(TPropGrid& grid, TKivObj& obj, const TEnv&)
{
    if (!HasRows(grid, obj))
        return;
    // Every type's position rows apply, the units of measure's and the parameter
    // write's too.
    GridToPos(grid, obj);
    if (auto* t = dynamic_cast<TStTxt*>(&obj); t && obj.ObjType == 1)
        GridToStTxt(grid, *t);
}

}
