/*
 * Fills the rows of the scale, the bar graph and the round meter from the object and writes edited
 * rows back, with a pair of helpers per type chosen by ObjType. A range is bounded by the value
 * type and length as well as by its own other limit, so the apply helpers store type and length
 * before the limits. With formatChanged set, filling also changes the object: the bar's or meter's
 * range becomes the whole range of the stored type, so the new type must have been applied before.
 * Refusal judges a typed limit and leaves the object as it is.
 */
#include "inspector/TPropRowsGauge.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropVal.h"
#include "devices/KindValRules.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropRowKit.h"

namespace GaugeRows {

namespace {

using namespace PropRowKit;

// Scale: direction and side of the marks, font, divisions and a signed range.
void ScaleToGrid(TPropGrid& g, TScale& o, const TEnv& env)
{
    // ScaleDir packs two choices, the high four bits for row 5 and the low four for row 6: 0x13
    // shows as 1 and 3, and GridToScale joins them again as (1 << 4) | 3.
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 5), o.ScaleDir >> 4, 183, 2, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 6), o.ScaleDir & 0x0F, 185, 4, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 7), o.fontsize, 173, 4, env.Msg);
    SetValRow(RowAt<TPropVal>(g, 8), 32, 2, o.MainTicks);
    SetValRow(RowAt<TPropVal>(g, 9), 30, 0, o.SubTicks);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 10), o.ValLen, 169, 2, env.Msg);
    // The scale has no row for a value type, so type 1 is passed throughout and the length alone
    // sets the outer limits. The last argument of TypeLimit selects the upper limit with 1 and the
    // lower with 0.
    SetNumTextRow(g, 11, TypeLimit(1, o.ValLen, 1), o.ScaleMin, 1, o.ValLen, o.ScaleMax);
    SetNumTextRow(g, 12, o.ScaleMax, TypeLimit(1, o.ValLen, 0), 1, o.ValLen, o.ScaleMin);
}

void GridToScale(TPropGrid& g, TScale& o)
{
    o.ScaleDir = quint8((RowIndex(g, 5) << 4) | (RowIndex(g, 6) & 0x0F));
    o.FontSet(RowIndex(g, 7));
    o.MainTicks = quint8(RowAt<TPropVal>(g, 8).GetValue());
    o.SubTicks = quint8(RowAt<TPropVal>(g, 9).GetValue());
    o.ValLen = quint8(RowIndex(g, 10));
    o.ScaleMax = PropDevRows::HeldTextValue(g, 11, o.ScaleMax);
    o.ScaleMin = PropDevRows::HeldTextValue(g, 12, o.ScaleMin);
}

// Bar graph: a word device, the bar's direction and the range in the value's own type. A
// value type or length just chosen resets the range to the whole of the new one.
void ProgBarToGrid(TPropGrid& g, TProgBar& o, const TEnv& env, bool formatChanged)
{
    const int len = o.ValLen & 0x0F;
    PropDevRows::DevToGrid(g, 5, RdFields(o), 1, len, env);
    const bool m9 = env.Model() == 9;
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 9), o.ProgBarDirect, 159, 4, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 10), o.ValType, 250, m9 ? 2 : 4, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 11), o.ValLen, 169, m9 ? 1 : 2, env.Msg);
    const qint32 typeMax = TypeLimit(o.ValType, o.ValLen, 1), typeMin = TypeLimit(o.ValType, o.ValLen, 0);
    // The reset has to come before the two limit rows are set, since they take their values and
    // their bounds from the object. After it, row 12 shows typeMax and may go down to typeMin.
    if (formatChanged) {
        o.MaxVal = typeMax;
        o.MinVal = typeMin;
    }
    SetNumTextRow(g, 12, typeMax, o.MinVal, o.ValType, o.ValLen, o.MaxVal);
    SetNumTextRow(g, 13, o.MaxVal, typeMin, o.ValType, o.ValLen, o.MinVal);
}

// ValLen is stored before the address is read, because GridToDevAddr is given the length just
// chosen rather than the former one.
void GridToProgBar(TPropGrid& g, TProgBar& o, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    PropDevRows::GridToDev(g, 5, f, true, env);
    o.SetBarDir(quint8(RowIndex(g, 9)));
    o.ValType = quint8(RowIndex(g, 10));
    o.ValLen = quint8(RowIndex(g, 11));
    PropDevRows::GridToDevAddr(g, 5, f, 16, o.ValLen & 0x0F, env);
    o.MaxVal = PropDevRows::HeldTextValue(g, 12, o.MaxVal);
    o.MinVal = PropDevRows::HeldTextValue(g, 13, o.MinVal);
}

// A BCD meter keeps its limits as the decimal numbers whose digits are the BCD digits;
// its rows hold the BCD reading (stored 1234 shows as 1234, the value 0x1234).
qint32 MeterToRow(qint32 stored, int valType)
{
    // The conversion goes through the decimal digits: a stored 25 becomes the text 25, which read
    // as BCD is 0x25, or 37. Other value types pass unchanged.
    return valType == 3 ? qint32(TxtToNum(QByteArray::number(quint32(stored)), 3)) : stored;
}

// The inverse of MeterToRow: 37 is 0x25, gives the text 25 and is stored as 25. A text that is not
// a decimal number would give 0, as toInt does on failure.
qint32 RowToMeter(qint32 value, int valType)
{
    return valType == 3 ? NumToTxt(quint32(value), 3, 1).toInt() : value;
}

// Round meter: a 16-bit word device, dial, font, divisions, digits and the range.
void MeterToGrid(TPropGrid& g, TCirMeter& o, const TEnv& env, bool formatChanged)
{
    PropDevRows::DevToGrid(g, 5, RdFields(o), 1, 0, env);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 9), o.MeterStyle, 189, 2, env.Msg);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 10), o.fontsize, 173, 4, env.Msg);
    SetValRow(RowAt<TPropVal>(g, 11), 32, 2, o.MainScale);
    SetValRow(RowAt<TPropVal>(g, 12), 60, 0, o.SubScale);
    SetComboTxtRow(RowAt<TPropComboTxt>(g, 13), o.ValType, 250, 4, env.Msg);
    auto& ints = RowAt<TPropVal>(g, 14);
    // The integer digits are set before the decimals, whose maximum depends on IntNum. Type 5
    // hides this row.
    PropFill::SetHeldValRow(ints, MaxIntDigits(o.ValType, 0), 1, o.IntNum);
    ints.SetVisible(o.ValType != 5);
    auto& decs = RowAt<TPropVal>(g, 15);
    const bool decimal = o.ValType == 0 || o.ValType == 1;
    // Just types 0 and 1 have decimals. For the others the row is hidden without being refilled,
    // so it keeps its earlier content.
    if (decimal)
        PropFill::SetHeldValRow(decs, MaxDecDigits(o.ValType, 0, o.IntNum), 0, o.DecNum);
    decs.SetVisible(decimal);
    const qint32 typeMax = TypeLimit(o.ValType, 0, 1), typeMin = TypeLimit(o.ValType, 0, 0);
    // TypeLimit gives limits in the rows' form, while the object keeps the meter's form, hence the
    // conversion. For BCD, a limit of 0x9999 would be stored as 9999.
    if (formatChanged) {
        o.MaxVal = quint32(RowToMeter(typeMax, o.ValType));
        o.MinVal = RowToMeter(typeMin, o.ValType);
    }
    // Both limits in the rows' form, so that each clamps against the other's true value.
    const qint32 max = MeterToRow(qint32(o.MaxVal), o.ValType), min = MeterToRow(o.MinVal, o.ValType);
    SetNumTextRow(g, 16, typeMax, min, o.ValType, 0, max);
    SetNumTextRow(g, 17, max, typeMin, o.ValType, 0, min);
}

void GridToMeter(TPropGrid& g, TCirMeter& o, const TEnv& env)
{
    const TDevFields f = RdFields(o);
    PropDevRows::GridToDev(g, 5, f, true, env);
    PropDevRows::GridToDevAddr(g, 5, f, 16, 0, env);
    o.MeterStyle = RowIndex(g, 9) != 0 ? 1 : 0;
    o.FontSet(RowIndex(g, 10));
    o.MainScale = quint8(RowAt<TPropVal>(g, 11).GetValue());
    o.SubScale = quint8(RowAt<TPropVal>(g, 12).GetValue());
    // The rows were filled under the old type and digit count, so both are saved before they are
    // overwritten; the code below needs them to tell what the rows showed.
    const int oldType = o.ValType, oldInt = o.IntNum;
    o.ValType = quint8(RowIndex(g, 13));
    // The digit rows' limits follow the value type just chosen.
    o.IntNum = quint8(PropDevRows::HeldRowValue(g, 14, MaxIntDigits(oldType, 0), MaxIntDigits(o.ValType, 0), 1));
    // The old maximum uses the old integer digits and the new one the IntNum stored just above, so
    // these two assignments cannot change places.
    o.DecNum = quint8(
        PropDevRows::HeldRowValue(g, 15, MaxDecDigits(oldType, 0, oldInt), MaxDecDigits(o.ValType, 0, o.IntNum), 0));
    // A limit the user left as it showed stays as stored, also one the rows cannot show.
    const qint32 shownMax = MeterToRow(qint32(o.MaxVal), oldType), shownMin = MeterToRow(o.MinVal, oldType);
    // The comparison is made in the old type's form, but a changed limit is stored in the new
    // type's form. A BCD limit stored as 1234 shows as 0x1234, or 4660; if the row still yields
    // 4660, the stored 1234 is not touched, even when the type has changed.
    if (const qint32 max = PropDevRows::HeldTextValue(g, 16, shownMax); max != shownMax)
        o.MaxVal = quint32(RowToMeter(max, o.ValType));
    if (const qint32 min = PropDevRows::HeldTextValue(g, 17, shownMin); min != shownMin)
        o.MinVal = RowToMeter(min, o.ValType);
}

}

// The scale's helper does not receive formatChanged, so its range is not reset here.
bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env, bool formatChanged)
{
    switch (obj.ObjType) {
    case 7: return As<TScale>(obj, [&](auto& o) { ScaleToGrid(grid, o, env); });
    case 8: return As<TProgBar>(obj, [&](auto& o) { ProgBarToGrid(grid, o, env, formatChanged); });
    case 9: return As<TCirMeter>(obj, [&](auto& o) { MeterToGrid(grid, o, env, formatChanged); });
    default: return false;
    }
}

bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    switch (obj.ObjType) {
    case 7: return As<TScale>(obj, [&](auto& o) { GridToScale(grid, o); });
    case 8: return As<TProgBar>(obj, [&](auto& o) { GridToProgBar(grid, o, env); });
    case 9: return As<TCirMeter>(obj, [&](auto& o) { GridToMeter(grid, o, env); });
    default: return false;
    }
}

// Type, length and digits come from the object, so a typed limit is judged by the format last
// stored there, not by one just picked in a row. A class that does not fit its ObjType ends in the
// empty answer.
QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TEnv& env)
{
    using KindValRules::TGauge;
    size_t maxRow = 0;
    TGauge gauge = TGauge::Scale;
    int type = 1, len = 0, intN = 0, decN = 0;
    if (const auto* o = dynamic_cast<const TScale*>(&obj); o && obj.ObjType == 7) {
        maxRow = 11;
        // Just a low half of 1 counts as length 1; 0x11 gives 1, while 2 gives 0.
        len = (o->ValLen & 0x0F) == 1 ? 1 : 0;
    } else if (const auto* o = dynamic_cast<const TProgBar*>(&obj); o && obj.ObjType == 8) {
        maxRow = 12;
        gauge = TGauge::Bar;
        type = o->ValType;
        len = (o->ValLen & 0x0F) == 1 ? 1 : 0;
    } else if (const auto* o = dynamic_cast<const TCirMeter*>(&obj); o && obj.ObjType == 9) {
        // The meter leaves len at 0, the same length MeterToGrid uses for its limits, and adds its
        // digit counts to the check.
        maxRow = 16;
        gauge = TGauge::Meter;
        type = o->ValType;
        intN = o->IntNum;
        decN = o->DecNum;
    } else {
        return {};
    }
    QString maxT, minT;
    if (!PropDevRows::LimitPairTexts(grid, maxRow, row, typed, maxT, minT))
        return {};
    const std::optional<int> n = KindValRules::GaugeLimits(gauge, maxT, minT, type, len, intN, decN);
    // No number means the text is accepted. Otherwise the number picks the message, or is returned
    // as text itself when env has no message source.
    return !n ? QString() : env.Msg ? env.Msg(*n) : QString::number(*n);
}

}
