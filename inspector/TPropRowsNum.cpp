/*
 * Copies the settings of numeric displays and numeric inputs into the rows of a property grid and
 * back, addressing each row by a fixed index. Fill and Apply choose by ObjType: 22 and 2 go to the
 * display pair, 23 and 20 to the input pair, with 2 and 20 marked as older. Apply expects rows
 * that Fill has filled from the same object, since it compares them with the stored values and
 * passes over some hidden ones. Filling also corrects the object where type and length disagree.
 * Refusal tests a typed text without changing anything, and BookKey shares the page's table of
 * used keys.
 */
#include "inspector/TPropRowsNum.h"

#include "KivObj/KivObj.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropVal.h"
#include "devices/KindValRules.h"
#include "inspector/TPropDevRows.h"
#include "objdialogs/TValStGetLogic.h"
#include "pages/TPageData.h"

namespace PropRowsNum {

using namespace PropDevRows;
using namespace PropFill;
using K = TPropBase::TKind;

namespace {

// ---- numeric displays, types 22 and 2 ------------------------------------------------------

int DefaultIntDigits(int valType, int valLen, int current)
{
    // A nonzero length selects the larger count: type 0 gives 5 digits at length 0 and 10 at
    // length 1. Type 7 gives 10 at either length.
    switch (valType) {
    case 7: return 10;
    case 2: case 3: case 4: return valLen ? 8 : 4;
    case 0: case 1: return valLen ? 10 : 5;
    default: return current;  // binary counts bits
    }
}

// Besides filling rows 5 to 16 this settles the object's length and, after a format change, its
// whole digits. The order matters: type, then length, then whole digits, then decimals, because
// each maximum is worked out from the values before it.
void ValToGrid(const TPropGrid& g, TKivValBase& v, const TEnv& env, bool formatChanged, bool older)
{
    // For type 22 on this panel the length and both digit rows stay hidden and the frame and type
    // lists are shorter; type 2 keeps its rows and its full type list.
    const bool m9 = env.PanelModel == 9;
    DevToGrid(g, 5, DevFields(v), 1, v.ValLen & 0x0F, env, older);
    SetComboRow(g, 9, v.ObjFrame, 153, m9 ? 2 : 6, env);
    SetComboRow(g, 10, v.fontsize, 173, 4, env);
    SetComboRow(g, 11, v.HPos, 163, 3, env);
    SetComboRow(g, 12, v.ShowMode == TKivValBase::LeadingZeros ? 1 : 0, 179, 2, env);
    ShowRow(g, 12, v.ValType != 7 && (older || !m9));
    // Type 7 stands at position 6 of the seven-entry list; GridToVal turns the position back into
    // 7.
    const int typeIndex = v.ValType == 7 ? 6 : v.ValType;
    if (m9 && !older) {
        SetComboRow(g, 13, v.ValType, 250, 3, env);
    } else {
        SetComboRow(g, 13, typeIndex, 250, 7, env);
    }
    if (!older)
        ShowRow(g, 13, true);
    // Value length.
    const bool floatOrBin = v.ValType == 7 || v.ValType == 5;
    // Type 7 has a fixed length, 0 in an object of type 2 and 1 in one of type 22. Type 5 takes 0,
    // and so does a stored 255, which is no entry of the two-entry length list.
    if (v.ValType == 7)
        v.ValLen = older ? 0 : 1;
    else if (v.ValType == 5 || v.ValLen == 255)
        v.ValLen = 0;
    if (!(older && floatOrBin))
        SetComboRow(g, 14, v.ValLen, 169, 2, env);
    ShowRow(g, 14, !floatOrBin && (older || !m9));
    // Integer digits.
    if (formatChanged && !older)
        v.IntNum = quint8(DefaultIntDigits(v.ValType, v.ValLen, v.IntNum));
    // Type 5 has no whole digits to set in either object type; type 7 has them only in type 22.
    const bool intShown = older ? !floatOrBin : v.ValType != 5 && !m9;
    if (intShown)
        SetHeldValRow(RowAt<TPropVal>(g, 15), MaxIntDigits(v.ValType, v.ValLen), 1, v.IntNum);
    ShowRow(g, 15, intShown);
    // Decimal digits.
    const bool decType = v.ValType == 0 || v.ValType == 1 || (!older && v.ValType == 7);
    const bool decShown = decType && (older || !m9);
    // The decimal maximum depends on IntNum, so the whole digits must have their final value by
    // now.
    if (decShown)
        SetHeldValRow(RowAt<TPropVal>(g, 16), MaxDecDigits(v.ValType, v.ValLen, v.IntNum), 0, v.DecNum);
    ShowRow(g, 16, decShown);
}

// Reads the rows back in the order the values depend on each other: the address is parsed only
// after the new length is known, and the digits only after the new type.
void GridToVal(const TPropGrid& g, TKivValBase& v, const TEnv& env)
{
    const TDevFields dev = DevFields(v);
    GridToDev(g, 5, dev, true, env);
    v.SetObjFrame(quint8(RowIndex(g, 9)));
    v.FontSet(RowIndex(g, 10));
    v.HPos = quint8(RowIndex(g, 11));
    // A hidden row says nothing about the mode, so ShowMode is left alone then.
    if (RowShown(g, 12)) {
        // The choice sets or clears leading zeros; flashing, which no row shows, stays.
        if (RowIndex(g, 12) != 0)
            v.ShowMode = TKivValBase::LeadingZeros;
        else if (v.ShowMode == TKivValBase::LeadingZeros)
            v.ShowMode = 0;
    }
    const quint8 oldType = v.ValType;
    const int t = RowIndex(g, 13);
    // The reverse of the fill: position 6 is type 7, the other positions are the type itself.
    v.ValType = quint8(t == 6 ? 7 : t);
    // Types 7 and 5 have no length to choose, so row 14 is not read for them.
    v.ValLen = v.ValType == 7 || v.ValType == 5 ? 0 : quint8(RowIndex(g, 14));
    GridToDevAddr(g, 5, dev, 16, v.ValLen, env);
    // Hidden digit rows were not filled from this object: they carry nothing.
    if (v.ValType == oldType) {
        if (RowShown(g, 15))
            v.IntNum = quint8(RowValue(g, 15));
        if (RowShown(g, 16))
            v.DecNum = quint8(RowValue(g, 16));
    } else {
        // The digit rows still hold numbers for the former type, so they are not read. Going from
        // type 2 to type 0 at length 0, for example, gives 5 whole digits and no decimals; types 7
        // and 5 keep the whole digits they had.
        if (v.ValType != 7 && v.ValType != 5)
            v.IntNum = quint8(DefaultIntDigits(v.ValType, v.ValLen, v.IntNum));
        v.DecNum = 0;
    }
}

// ---- numeric inputs, types 23 and 20 --------------------------------------------------------

struct TKeyList {
    // Handed to SetComboRow in the same place as the literal list numbers of the other choice
    // rows.
    int Base;
    // Serves twice: as the length of the list in row 22 and, through InputKeyRules, as the bound
    // for BookKey, where valid keys run from 0 to Count - 1.
    int Count;
};

// The tests run from strongest to weakest, so their order counts. On model 8 both input types get
// 23 keys; on model 4 type 20 gets 14 and type 23 gets 16. What no test catches shares the list of
// the older type.
TKeyList InputKeys(const TEnv& env, bool older)
{
    const int m = env.Model();
    if (m >= 7)
        return {304, 23};
    if (older)
        return {271, 14};
    if (m == 2 || m == 3)
        return {404, 9};
    if (m == 4 || m == 5)
        return {426, 16};
    if (env.PanelModel == 6)
        return {455, 15};
    return {271, 14};
}

// A reference enabled by a choice row: its address, port and station rows follow it.
void OptionalDevToGrid(const TPropGrid& g, size_t first, const TDevFields& f, int kind, int valLen, bool on,
                       const TEnv& env)
{
    // The rows are filled even when the reference is off. The visibility is set after the fill so
    // that the choice row has the last word on it.
    DevToGrid(g, first, f, kind, valLen, env);
    ShowRow(g, first + 1, on);
    ShowRow(g, first + 2, on);
    ShowRow(g, first + 3, on);
}

// Rows 5 to 8 take the write reference, 9 to 13 the read reference behind its switch, 14 to 20 the
// notify reference behind its own. The object is corrected on the way: switches, length, and after
// a format change the digits and limits.
void GetValToGrid(const TPropGrid& g, TKivGetValBase& v, const TEnv& env, bool formatChanged, bool older)
{
    const int m = env.PanelModel;
    DevToGrid(g, 5, WrtFields(v), 1, v.ValLen & 0x0F, env);
    // A stored address means the reference is in use, so its switch is turned on before rows 9 to
    // 13 depend on it. The notify reference below follows the same rule.
    if (v.RdAddr != -1)
        v.RdOn = 1;
    SetComboRow(g, 9, v.RdOn, 179, 2, env);
    OptionalDevToGrid(g, 10, ReadFields(v), 1, v.ValLen & 0x0F, v.RdOn != 0, env);
    if (older)
        SetComboRow(g, 12, v.RdPort, 171, 2, env);
    if (v.CallAddr != -1)
        v.CallOn = 1;
    SetComboRow(g, 14, v.CallOn, 179, 2, env);
    OptionalDevToGrid(g, 15, NotifyFields(v), 0, 0, v.CallOn != 0, env);
    // CallMode packs two choices in one byte, the low four bits for row 19 and the high four for
    // row 20. A value of 0x10 fills row 19 with 0 and row 20 with 1.
    SetComboRow(g, 19, v.CallMode & 0x0F, 225, 2, env);
    SetComboRow(g, 20, v.CallMode >> 4, 227, 2, env);
    ShowRow(g, 19, v.CallOn != 0);
    ShowRow(g, 20, v.CallOn != 0);
    // The value 255 stands for no key, as BookKey writes it on release.
    SetComboRow(g, 21, v.FunKey != 255 ? 1 : 0, 179, 2, env);
    const TKeyList keys = InputKeys(env, older);
    SetComboRow(g, 22, v.FunKey, keys.Base, keys.Count, env);
    ShowRow(g, 22, v.FunKey != 255);
    SetNumChoiceRow(g, 23, v.UserLevel, 0, 5);
    SetComboRow(g, 24, v.ObjFrame, 153, m == 9 && !older ? 2 : 6, env);
    SetComboRow(g, 25, v.fontsize, 173, 4, env);
    SetComboRow(g, 26, v.HPos, 163, 3, env);
    SetComboRow(g, 27, v.VPos, 166, 3, env);
    // Value type: the fifth entry (4, and the dialog's float 7) only on models 2-5.
    const bool fifth = v.ValType == 4 || v.ValType == 7;
    // Types 4 and 7 share the fifth entry here. The lists of the other branch do not reach it, so
    // the text is written into the row directly.
    if (!older && m >= 2 && m <= 5) {
        SetComboRow(g, 28, fifth ? 4 : v.ValType, 417, 5, env);
    } else {
        SetComboRow(g, 28, v.ValType, 250, !older && m == 9 ? 3 : 4, env);
        if (fifth && env.Msg)
            RowAt<TPropComboTxt>(g, 28).SetText(env.Msg(256));
    }
    ShowRow(g, 28, true);
    // Value length.
    if (v.ValType == 5) {
        v.ValLen = 0;
        ShowRow(g, 29, false);
    } else if (fifth && !older) {
        // In type 23 the fifth entry has one length only, so it is set here and not offered.
        v.ValLen = 1;
        ShowRow(g, 29, false);
    } else {
        if (v.ValLen == 255)
            v.ValLen = 0;
        SetComboRow(g, 29, v.ValLen, 169, 2, env);
        ShowRow(g, 29, true);
    }
    // Digits.
    if (v.ValType == 5) {
        ShowRow(g, 30, false);
    } else {
        // The default comes before the row is filled, so that the row shows the digits of the new
        // format.
        if (formatChanged && !older)
            v.IntNum = quint8(fifth ? 10 : DefaultIntDigits(v.ValType, v.ValLen, v.IntNum));
        SetHeldValRow(RowAt<TPropVal>(g, 30), MaxIntDigits(v.ValType, v.ValLen), 1, v.IntNum);
        ShowRow(g, 30, true);
    }
    SetHeldValRow(RowAt<TPropVal>(g, 31), MaxDecDigits(v.ValType, v.ValLen, v.IntNum), 0, v.DecNum);
    ShowRow(g, 31, v.ValType <= 1 || (!older && fifth));
    // Limits: each within the type's range and the other limit.
    const qint32 upper = TypeLimit(v.ValType, v.ValLen, 1), lower = TypeLimit(v.ValType, v.ValLen, 0);
    // Both limits are reset before either row is filled, because each row is bounded by the other
    // limit and would otherwise be held to one from the former type.
    if (formatChanged && !older) {
        v.MaxVal = quint32(upper);
        v.MinVal = quint32(lower);
    }
    SetNumTextRow(g, 32, upper, qint32(v.MinVal), v.ValType, v.ValLen, qint32(v.MaxVal));
    SetNumTextRow(g, 33, qint32(v.MaxVal), lower, v.ValType, v.ValLen, qint32(v.MinVal));
}

// Keys 16 and 17 are up and down from model 7 on, 10 and 11 below it. For type 23 on models 4 to 6
// Ignored stays empty, so a choice of 10 or 11 gets past BookKey's early return and is turned down
// by its UpDown test.
TKeyRules InputKeyRules(const TEnv& env, bool older)
{
    const int m = env.Model();
    TKeyRules r;
    r.KeyCount = InputKeys(env, older).Count;
    r.UpDown = m >= 7 ? QList<int>{16, 17} : QList<int>{10, 11};
    r.SearchUpDown = r.UpDown;
    if (older || m >= 7 || m < 2)
        r.Ignored = r.UpDown;
    else if (m <= 3)
        r.Ignored = {5, 6};
    return r;
}

// What a limit row shows for a stored limit: clamped into the type and the other limit.
qint32 ShownLimit(quint32 held, qint32 max, qint32 min, int valType, int valLen)
{
    // A scratch row does the clamping, so that GridToGetVal can tell an edited limit from one that
    // still shows what it was filled with.
    TPropTextVal row;
    SetTextValRow(row, max, min, valType, valLen, qint32(held));
    return row.GetValue();
}

// Works in two passes: first references, key and looks, then type and length, and only after these
// the addresses, digits and limits that depend on them.
void GridToGetVal(const TPropGrid& g, TKivGetValBase& v, const TEnv& env, bool older)
{
    const TDevFields wr = WrtFields(v), rd = ReadFields(v), call = NotifyFields(v);
    // A stored limit outside its type or beyond the other limit shows clamped; while its
    // row is not edited the stored one stays.
    const qint32 upper = TypeLimit(v.ValType, v.ValLen, 1), lower = TypeLimit(v.ValType, v.ValLen, 0);
    // Both must be taken before anything is written, since they need the type, length and limits
    // the rows were filled from.
    const qint32 shownMax = ShownLimit(v.MaxVal, upper, qint32(v.MinVal), v.ValType, v.ValLen);
    const qint32 shownMin = ShownLimit(v.MinVal, qint32(v.MaxVal), lower, v.ValType, v.ValLen);
    if (v.WrMemFlag != 0 && RowIndex(g, 5) == 0) {
        v.WrMemFlag = 0;
        SetDefaultAddr(wr, true, env);
    }
    v.WrPort = quint8(RowIndex(g, 7));
    v.WrStation = quint8(RowValue(g, 8));
    // The reference rows are read only if the switch was on and stays on. When it has just changed
    // they do not describe the wanted reference, so ResetRef sets it from the new switch position.
    // RdOn itself is written later, after the address.
    const bool rdOld = v.RdOn != 0, rdNew = RowIndex(g, 9) != 0;
    if (rdOld && rdNew)
        GridToDev(g, 10, rd, true, env);
    else
        ResetRef(rd, rdNew, true, env);
    const bool callOld = v.CallOn != 0, callNew = RowIndex(g, 14) != 0;
    if (callOld && callNew) {
        GridToDev(g, 15, call, false, env);
        // The reverse of the fill: entry 1 in both rows gives 1 + 16 = 17.
        v.CallMode = quint8(RowIndex(g, 19) + (RowIndex(g, 20) << 4));
    } else {
        ResetRef(call, callNew, false, env);
    }
    BookKey(v.FunKey, RowIndex(g, 21) != 0, RowIndex(g, 22), InputKeyRules(env, older), env);
    v.UserLevel = LevelRowValue(g, 23, env, v.UserLevel);
    v.SetObjFrame(quint8(RowIndex(g, 24)));
    v.FontSet(RowIndex(g, 25));
    v.HPos = quint8(RowIndex(g, 26));
    v.VPos = quint8(RowIndex(g, 27));
    // Kept because the digit rows were filled under the maxima of the old format.
    const int oldType = v.ValType, oldLen = v.ValLen, oldInt = v.IntNum;
    // The fifth entry keeps a float the dialog stored as 7.
    const int t = RowIndex(g, 28);
    if (!(t == 4 && v.ValType == 7))
        v.ValType = quint8(t);
    // In type 23 the fifth entry leaves the length untouched, as row 29 is hidden for it; the next
    // fill sets 1.
    if (older || (v.ValType != 4 && v.ValType != 7))
        v.ValLen = quint8(RowIndex(g, 29));
    // The addresses wait until here because word addresses are read with the new length. The
    // notify reference is a bit and passes 0 for both.
    GridToDevAddr(g, 5, wr, 16, v.ValLen, env);
    if (rdOld && rdNew)
        GridToDevAddr(g, 10, rd, 16, v.ValLen, env, true);
    v.RdOn = rdNew ? 1 : 0;
    if (callOld && callNew)
        GridToDevAddr(g, 15, call, 0, 0, env, true);
    v.CallOn = callNew ? 1 : 0;
    // A hidden digit row was not filled from this object.
    if (RowShown(g, 30))
        v.IntNum = quint8(HeldRowValue(g, 30, MaxIntDigits(oldType, oldLen), MaxIntDigits(v.ValType, v.ValLen), 1));
    // The new maximum uses the IntNum just read, so the decimals come after the whole digits.
    v.DecNum = quint8(HeldRowValue(g, 31, MaxDecDigits(oldType, oldLen, oldInt),
                                   MaxDecDigits(v.ValType, v.ValLen, v.IntNum), 0));
    // If the stored maximum is 5 and the minimum 10, the row shows 10. An unedited row returns
    // that 10, it equals shownMax, and the stored 5 stays.
    if (const qint32 max = RowAt<TPropTextVal>(g, 32).GetValue(); max != shownMax)
        v.MaxVal = quint32(max);
    if (const qint32 min = RowAt<TPropTextVal>(g, 33).GetValue(); min != shownMin)
        v.MinVal = quint32(min);
}

}

// The first entry is row 5, so entry i describes row i + 5 and the twelve entries end at row 16.
// The fill and apply code uses these numbers literally: a row added or moved here has to be
// followed there.
std::vector<quint8> ValKinds()
{
    return {K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,                      // device 5-8
            K::pkComboTxt, K::pkComboTxt, K::pkComboTxt, K::pkComboTxt,             // 9-12
            K::pkComboTxt, K::pkComboTxt, K::pkVal, K::pkVal};                      // 13-16
}

// Its 29 entries cover rows 5 to 33. Refusal relies on the numbers 23 and 30 to 33 as well.
std::vector<quint8> SetValKinds()
{
    return {K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,                      // write 5-8
            K::pkComboTxt, K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,       // read 9-13
            K::pkComboTxt, K::pkComboTxt, K::pkText, K::pkComboTxt, K::pkVal,       // notify 14-18
            K::pkComboTxt, K::pkComboTxt,                                           // 19-20
            K::pkComboTxt, K::pkComboTxt, K::pkComboVal,                            // key, level 21-23
            K::pkComboTxt, K::pkComboTxt, K::pkComboTxt, K::pkComboTxt,             // looks 24-27
            K::pkComboTxt, K::pkComboTxt, K::pkVal, K::pkVal,                       // format 28-31
            K::pkTextVal, K::pkTextVal};                                            // limits 32-33
}

// The result depends on ObjType alone: true says the type belongs here, even if the cast fails and
// no row is filled.
bool Fill(TPropGrid& grid, TKivObj& obj, const TEnv& env, bool formatChanged)
{
    if (obj.ObjType == 22 || obj.ObjType == 2) {
        if (auto* v = dynamic_cast<TKivValBase*>(&obj))
            ValToGrid(grid, *v, env, formatChanged, obj.ObjType == 2);
        return true;
    }
    if (obj.ObjType == 23 || obj.ObjType == 20) {
        if (auto* v = dynamic_cast<TKivGetValBase*>(&obj))
            GetValToGrid(grid, *v, env, formatChanged, obj.ObjType == 20);
        return true;
    }
    return false;
}

// Both display types are read back alike; only the inputs still need to know whether they are the
// older type.
bool Apply(TPropGrid& grid, TKivObj& obj, const TEnv& env)
{
    if (obj.ObjType == 22 || obj.ObjType == 2) {
        if (auto* v = dynamic_cast<TKivValBase*>(&obj))
            GridToVal(grid, *v, env);
        return true;
    }
    if (obj.ObjType == 23 || obj.ObjType == 20) {
        if (auto* v = dynamic_cast<TKivGetValBase*>(&obj))
            GridToGetVal(grid, *v, env, obj.ObjType == 20);
        return true;
    }
    return false;
}

// Ends in one of four ways: the key is released, the object keeps what it has, it gets the first
// free key, or its booking moves to the chosen key. Each change of refKey goes together with a
// change in the page's table, so that table and object agree.
void BookKey(quint8& refKey, bool assigned, int key, const TKeyRules& rules, const TEnv& env)
{
    TPageData* page = env.Keys;
    // Without a page, or beyond the end of its table, a key counts as free.
    auto objUsed = [page](int k) { return page && k >= 0 && k < int(page->PgBtnKeyUsed.size()) && page->PgBtnKeyUsed[size_t(k)]; };
    auto pageUsed = [page](int k) { return page && k >= 0 && k < int(page->PgFunKeyUsed.size()) && page->PgFunKeyUsed[size_t(k)]; };
    // Leaves out 255, so an object without a key can be passed through unchecked.
    auto mark = [page](int k, bool on) {
        if (page && k >= 0 && k < 255 && k < int(page->PgBtnKeyUsed.size()))
            page->PgBtnKeyUsed[size_t(k)] = on ? 1 : 0;
    };
    if (!assigned) {
        mark(refKey, false);
        refKey = 255;
        return;
    }
    if (!env.EnableUD && rules.Ignored.contains(key))
        return;
    // Switching the key on leaves the key row at no key: that takes the first free one too.
    if (key < 0 || key >= rules.KeyCount || objUsed(key) || pageUsed(key)) {
        // The object's own key is marked as used too. An unchanged key row therefore lands here,
        // finds refKey set and normally leaves the booking as it is.
        if (refKey == 255) {
            // With keys 0 and 1 taken and 2 free and allowed, the object gets 2. If no key is free
            // it stays at 255.
            for (int i = 0; i < rules.KeyCount; ++i) {
                if (objUsed(i) || pageUsed(i) || rules.Refused.contains(i)
                    || (!env.EnableUD && rules.SearchUpDown.contains(i)))
                    continue;
                refKey = quint8(i);
                mark(i, true);
                return;
            }
        } else if (rules.ReleaseRefused && rules.Refused.contains(key)) {
            mark(refKey, false);
            refKey = 255;
        }
        return;
    }
    // The old key is freed first and whatever refKey holds afterwards is booked. If the chosen key
    // is refused, refKey has not changed and the second mark restores the old booking.
    mark(refKey, false);
    if (!(rules.Refused.contains(key) || (!env.EnableUD && rules.UpDown.contains(key))))
        refKey = quint8(key);
    mark(refKey, true);
}

QString Refusal(const TPropGrid& grid, const TPropBase& row, const TKivObj& obj, const QString& typed,
                const TPropTypeRows::TEnv& env)
{
    // Only inputs have such a rule, and the rows up to 33 must exist before they are indexed
    // below.
    const auto* v = dynamic_cast<const TKivGetValBase*>(&obj);
    if (!v || (obj.ObjType != 23 && obj.ObjType != 20) || grid.Items.size() <= 33)
        return {};
    auto msg = [&env](int n) { return env.Msg ? env.Msg(n) : QString::number(n); };
    // Rows are recognised by address, so row has to be the grid's own object and not a copy.
    if (grid.Items[23].get() == &row)
        return LevelRefusal(typed, env);
    // The digit rows take the limits' rule with the digits typed; the limit rows with the
    // object's digits.
    int intD = v->IntNum, decD = v->DecNum;
    QString maxT, minT;
    if (grid.Items[30].get() == &row || grid.Items[31].get() == &row) {
        bool ok = false;
        const int n = typed.trimmed().toInt(&ok);
        if (!ok)
            return {};
        (grid.Items[30].get() == &row ? intD : decD) = n;
        // Changed digits can make existing limits invalid, so they are tested against both limit
        // rows as they now read.
        maxT = grid.Items[32]->GetText();
        minT = grid.Items[33]->GetText();
    } else if (!LimitPairTexts(grid, 32, row, typed, maxT, minT)) {
        return {};
    }
    // The input dialog's boxes: the float type is its fifth entry, the whole digits from 1.
    const int type = v->ValType == 7 ? 4 : v->ValType;
    // Five whole digits are passed as 4, and a length other than 1 counts as 0. An empty result
    // means the text is accepted.
    const std::optional<int> n =
        TValStGetLogic::LimitsRefusal(maxT, minT, type, v->ValLen == 1 ? 1 : 0, intD - 1, decD);
    return !n ? QString() : KindValRules::WithBounds(msg(*n), KindValRules::DigitBounds(intD, decD));
}

}
