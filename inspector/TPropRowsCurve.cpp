/*
 * Moves the settings of the two curves and the clock between the object and a property grid,
 * addressing rows by fixed index: rows 5 to 8 carry the device and the type's own rows start at 9.
 * Fill and Apply choose by ObjType and run a matching pair of helpers, one setting rows from
 * fields, the other fields from rows. Both helpers of a pair rely on the same indexes, so a row
 * moved in one must move in the other. Refusal stands apart: it judges a text not yet applied, and
 * just for the curves' axis limits.
 */
#include "inspector/TPropRowsCurve.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropTextVal.h"
#include "devices/KindValRules.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropRowKit.h"

namespace CurveRows {

namespace {

using namespace PropRowKit;

// The X-Y curve keeps its memory type apart from the inherited one.
TDevFields CurveFields(TKivCurve& o)
{
    if (auto* xy = dynamic_cast<TKivXyCurve*>(&o))
        return {o.RdAddr, o.RdAddrTxt, o.RdNameFlag, o.RdBit, o.RdPort, xy->XyMemFlag, o.RdStation};
    return RdFields(o);
}

// A pair of 0-65535 limits, each clamped by the other.
void RangeToGrid(TPropGrid& g, size_t maxRow, qint32 max, qint32 min)
{
    // With max 100 and min 20 the upper row accepts 20 to 65535 and the lower row 0 to 100, so the
    // pair cannot cross.
    SetNumTextRow(g, maxRow, 65535, min, 0, 0, max);
    SetNumTextRow(g, maxRow + 1, max, 0, 0, 0, min);
}

// Trend and X-Y curve: a word device and the vertical (and horizontal) range.
void CurveToGrid(TPropGrid& g, TKivCurve& o, const TEnv& env)
{
    PropDevRows::DevToGrid(g, 5, CurveFields(o), 1, 0, env);
    RangeToGrid(g, 9, o.VMax, o.VMin);
    if (auto* xy = dynamic_cast<TKivXyCurve*>(&o))
        RangeToGrid(g, 11, xy->HMax, xy->HMin);
}

void GridToCurve(TPropGrid& g, TKivCurve& o, const TEnv& env)
{
    // The members of f refer to the object's own fields, so what is written through f lands in o
    // although f is const.
    const TDevFields f = CurveFields(o);
    PropDevRows::GridToDev(g, 5, f, true, env);
    PropDevRows::GridToDevAddr(g, 5, f, 16, 0, env);
    o.VMax = decltype(o.VMax)(PropDevRows::HeldTextValue(g, 9, o.VMax));
    o.VMin = decltype(o.VMin)(PropDevRows::HeldTextValue(g, 10, o.VMin));
    if (auto* xy = dynamic_cast<TKivXyCurve*>(&o)) {
        xy->HMax = decltype(xy->HMax)(PropDevRows::HeldTextValue(g, 11, xy->HMax));
        xy->HMin = decltype(xy->HMin)(PropDevRows::HeldTextValue(g, 12, xy->HMin));
    }
}

// Clock: the high four bits of TimeMode are the time source (0 panel time written to the
// device, 1 controller time, 2 panel time not written), the low four what it shows.
constexpr int PanelWritten = 0, PlcTime = 1, PanelOnly = 2;

// Three sources are shown by two rows: row 12 tells controller time (1) from panel time (0), and
// row 13 tells whether panel time is written to the device (1) or not (0). TimeMode 0x12 gives
// source 1 and display choice 2.
void RtcToGrid(TPropGrid& g, TRtc& o, const TEnv& env)
{
    const int source = o.TimeMode >> 4;
    const bool m9 = env.Model() == 9;
    PropDevRows::DevToGrid(g, 5, RdFields(o), 1, 0, env);
    // This is more than display: GridToRtc takes a hidden row 6 to mean that there is no device
    // and clears the address, so the condition here decides what gets stored.
    g.Items.at(6)->SetVisible(source != PanelOnly && !m9);
    if (source == PanelOnly) {
        g.Items.at(7)->SetVisible(false);
        g.Items.at(8)->SetVisible(false);
    }
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 9), o.ObjFrame, 153, m9 ? 2 : 6, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 10), o.HPos, 163, 3, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 11), o.fontsize, 173, 4, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 12), source == PlcTime ? 1 : 0, 210, 2, env.Msg);
    g.Items.at(12)->SetVisible(!m9);
    // Controller time also puts 1 here, though the row is then hidden. If the user next sets row
    // 12 to panel time, GridToRtc finds this 1 and picks PanelWritten, which keeps the device.
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 13), source == PanelOnly ? 0 : 1, 179, 2, env.Msg);
    g.Items.at(13)->SetVisible((source == PanelWritten || source == PanelOnly) && !m9);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 14), o.TimeMode & 0x0F, 212, 3, env.Msg);
}

// The clock reads or writes a device again: the default word address, port and station.
void GiveDevice(TRtc& o, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    f.DevBit = 0;
    PropDevRows::SetDefaultAddr(f, true, env);
    f.StationNo = env.DefPlcStation;
    f.HmiComPort = env.DefPlcPort;
}

// Device rows are read first, under the old source, and the new source is settled last. GiveDevice
// has to follow the device part, which would otherwise clear the defaults it sets.
void GridToRtc(TPropGrid& g, TRtc& o, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    // The default address is set just when the type moves to 0 from another one; if it was 0
    // already, the stored address is not reset.
    if (f.MemType != 0 && RowIndex(g, 5) == 0) {
        f.MemType = 0;
        PropDevRows::SetDefaultAddr(f, true, env);
    }
    if (g.Items.at(6)->GetVisible()) {
        PropDevRows::GridToDevAddr(g, 5, f, 16, 0, env);
    } else {
        // Panel time kept to itself: no device.
        f.DevBit = 0;
        f.DevAddr = -1;
        f.DevTxt.clear();
    }
    // A hidden port or station row is not read, so the stored value stays.
    if (g.Items.at(7)->GetVisible())
        f.HmiComPort = quint8(RowIndex(g, 7));
    if (g.Items.at(8)->GetVisible())
        f.StationNo = quint8(RowAt<TPropVal>(g, 8).GetValue());
    o.SetObjFrame(quint8(RowIndex(g, 9)));
    o.HPos = quint8(RowIndex(g, 10));
    o.FontSet(RowIndex(g, 11));
    // Row 12 decides first, and row 13 counts just when row 12 is 0. Leaving PanelOnly needs
    // GiveDevice because the address was cleared above; a change between the other two sources
    // keeps the device in use.
    const int source = o.TimeMode >> 4;
    int next = source;
    if (RowIndex(g, 12) == 0) {
        if (RowIndex(g, 13) == 0) {
            next = PanelOnly;
        } else {
            if (source == PanelOnly)
                GiveDevice(o, env);
            next = PanelWritten;
        }
    } else {
        if (source == PanelOnly)
            GiveDevice(o, env);
        next = PlcTime;
    }
    // Source 2 with display choice 1 gives 2 * 16 + 1 = 33, that is 0x21.
    o.TimeMode = quint8(next * 16 + (RowIndex(g, 14) & 0x0F));
}

}

bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 14: case 15: return As<TKivCurve>(obj, [&](auto& o) { CurveToGrid(grid, o, env); });
    case 16: return As<TRtc>(obj, [&](auto& o) { RtcToGrid(grid, o, env); });
    default: return false;
    }
}

bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 14: case 15: return As<TKivCurve>(obj, [&](auto& o) { GridToCurve(grid, o, env); });
    case 16: return As<TRtc>(obj, [&](auto& o) { GridToRtc(grid, o, env); });
    default: return false;
    }
}

// The clock has no limit rows, so its texts are accepted at once. For the curves, the limit pairs
// at 9 and 11 are tried in turn, and the first one LimitPairTexts accepts settles the answer.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TEnv& env)
{
    if (obj.ObjType != 14 && obj.ObjType != 15)
        return {};
    auto name = [&grid](size_t r) {
        const TPropBase& item = *grid.Items[r];
        return item.WideName.isEmpty() ? AnsiToWideNew(item.Name) : item.WideName;
    };
    for (size_t maxRow : {size_t(9), size_t(11)}) {
        QString maxT, minT;
        if (!PropDevRows::LimitPairTexts(grid, maxRow, row, typed, maxT, minT))
            continue;
        const std::optional<int> n = KindValRules::GaugeLimits(KindValRules::TGauge::Axis, maxT, minT, 0, 0, 0, 0);
        // No value from GaugeLimits means the text is taken. Without a message source the number 5
        // itself stands in for the message text.
        return !n ? QString()
                  : KindValRules::AxisRefusal(*n, name(maxRow), name(maxRow + 1), env.Msg ? env.Msg(5) : QString::number(5));
    }
    return {};
}

}
