#include "inspector/TPropRowsLamp.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropTextVal.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropRowKit.h"

#include <QFileInfo>
#include <utility>

namespace LampRows {

namespace {

using namespace PropRowKit;
using PropDevRows::DevToGrid;
using PropDevRows::GridToDev;
using PropDevRows::GridToDevAddr;

void SetLampRow(TPropComboBmp& row, int index, int count)
{
    row.Images = &LampImages();
    row.BmpCount = count;
    row.ResStem.clear();
    SetComboBmpIndex(row, index);
}

// Device lamp: a bit device, the state drawn in the editor and the ON and OFF pictures.
void DevBmpToGrid(TPropGrid& g, TKivDevBmp& o, const TEnv& env)
{
    DevToGrid(g, 5, RdFields(o), 0, 0, env);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 9), o.CurPt, 177, 2, env.Msg);
    SetLampRow(RowAt<TPropComboBmp>(g, 10), o.OnBmp, 18);
    SetLampRow(RowAt<TPropComboBmp>(g, 11), o.OffBmp, 18);
}

void GridToDevBmp(TPropGrid& g, TKivDevBmp& o, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    GridToDev(g, 5, f, false, env);
    GridToDevAddr(g, 5, f, 0, 0, env);
    o.SetCurPt(RowIndex(g, 9));
    o.SetOnBmp(quint8(RowAt<TPropComboBmp>(g, 10).BmpIndex));
    o.SetOffBmp(quint8(RowAt<TPropComboBmp>(g, 11).BmpIndex));
}

// Value-range lamp: five ranges of a word, shown one at a time (row 11 chooses which); in
// order 1 the ranges stand in the tables from the other end.
void VrgBmpToGrid(TPropGrid& g, TVrgBmp& o, const TEnv& env)
{
    DevToGrid(g, 5, RdFields(o), 1, o.ValLen & 0x0F, env);
    const bool m9 = env.Model() == 9;
    auto& type = RowAt<TPropComboTxt>(g, 9);
    SetComboTxtRow(type, o.ValType, 250, 4, env.Msg);
    type.SetVisible(!m9);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 10), o.ValLen, 169, 2, env.Msg);
    if (o.CurPt < 0)
        o.SetCurPt(0);
    auto& range = RowAt<TPropComboVal>(g, 11);
    SetComboValRow(range, o.CurPt, 0, TVrgBmp::Ranges);
    range.SetText(QString::number(o.CurPt));
    const int p = o.RangeOrder == 0 ? o.CurPt : o.TotalState - 1 - o.CurPt;
    SetNeighbourRow(RowAt<TPropTextVal>(g, 12), o.RangeVal, p, o.TotalState, o.ValType, o.ValLen);
    SetLampRow(RowAt<TPropComboBmp>(g, 13), p >= 0 && p < TVrgBmp::Ranges ? o.RangeBmp[size_t(p)] : 0, m9 ? 4 : 18);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 14), o.RangeOrder, 285, 2, env.Msg);
}

void GridToVrgBmp(TPropGrid& g, TVrgBmp& o, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    GridToDev(g, 5, f, true, env);
    o.ValType = quint8(RowIndex(g, 9));
    o.ValLen = quint8(RowIndex(g, 10));
    GridToDevAddr(g, 5, f, 16, o.ValLen & 0x0F, env);
    const int range = RowAt<TPropComboVal>(g, 11).ItemIndex;
    if (range != o.CurPt) {
        // Rows 12-14 still hold the range shown before.
        o.SetCurPt(range);
        return;
    }
    const int q = o.RangeOrder == 0 ? o.CurPt : TVrgBmp::Ranges - 1 - o.CurPt;
    if (q >= 0 && q < TVrgBmp::Ranges) {
        o.RangeBmp[size_t(q)] = quint8(RowAt<TPropComboBmp>(g, 13).BmpIndex);
        o.RangeVal[size_t(q)] = quint32(HeldTextValue(g, 12, qint32(o.RangeVal[size_t(q)])));
    }
    auto& order = RowAt<TPropComboTxt>(g, 14);
    if (order.GetVisible() && order.ItemIndex != o.RangeOrder) {
        // The pictures follow the order; the range values stay.
        std::swap(o.RangeBmp[0], o.RangeBmp[4]);
        std::swap(o.RangeBmp[1], o.RangeBmp[3]);
        o.RangeOrder = quint8(order.ItemIndex);
    }
}

// Static picture: the picture file. The file is read again only when the row names another
// one, so edits of the other rows keep the picture and the size rows count.
void StBmpToGrid(TPropGrid& g, TStBmp& o, const TEnv& env)
{
    SetBmpFileRow(RowAt<TPropBmpDlg>(g, 5), RowFileName(o.BmpFile), o.BmpHeight(), o.BmpWidth(), env.Msg);
}

void GridToStBmp(TPropGrid& g, TStBmp& o, const TEnv& env)
{
    const QString file = AnsiToWideNew(RowAt<TPropBmpDlg>(g, 5).FileName);
    if (file.isEmpty() || file == o.BmpFile || !QFileInfo(file).isFile())
        return;
    const int w = env.Dev ? env.Dev->Width : 128, h = env.Dev ? env.Dev->Height : 64;
    if (o.BmpLoad(file, w, h))
        o.BmpFile = file;
}

}

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 3: return As<TKivDevBmp>(obj, [&](auto& o) { DevBmpToGrid(grid, o, env); });
    case 4: return As<TVrgBmp>(obj, [&](auto& o) { VrgBmpToGrid(grid, o, env); });
    case 5: return As<TStBmp>(obj, [&](auto& o) { StBmpToGrid(grid, o, env); });
    default: return false;
    }
}

bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 3: return As<TKivDevBmp>(obj, [&](auto& o) { GridToDevBmp(grid, o, env); });
    case 4: return As<TVrgBmp>(obj, [&](auto& o) { GridToVrgBmp(grid, o, env); });
    case 5: return As<TStBmp>(obj, [&](auto& o) { GridToStBmp(grid, o, env); });
    default: return false;
    }
}

}
