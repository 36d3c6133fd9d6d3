/*
 * Carries a device reference between its TDevFields and four neighbouring inspector rows, with
 * helpers that read, fill and hold back single rows. DevToGrid writes the rows; after an edit
 * GridToDev takes memory type, port and station, and GridToDevAddr then hands the address text to
 * TakeAddr, which checks it under the memory type already in the reference. A TDevFields is passed
 * const, yet its members are written. Without a driver in env.Dev, address checks fail and default
 * addresses are not set. Rows are cast by position with no type check, so an index must name a row
 * of the expected type.
 */
#include "inspector/TPropDevRows.h"

#include "KivObj/TPropBase.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropVal.h"
#include "devices/TDeviceInfo.h"
#include "pickers/AddrEdit.h"

namespace PropDevRows {

int RowIndex(const TPropGrid& grid, size_t i)
{
    return RowAt<TPropComboTxt>(grid, i).ItemIndex;
}

int RowValue(const TPropGrid& grid, size_t i)
{
    return RowAt<TPropVal>(grid, i).GetValue();
}

int HeldRowValue(const TPropGrid& grid, size_t i, qint32 filledMax, qint32 max, qint32 min)
{
    // Setting the limits is what moves the value. A row filled with maximum 10 and holding 12
    // gives back 12 while max is still 10; with max now 8 the limits are set first and it gives 8.
    // Only the upper limit is compared with the filled one.
    auto& r = RowAt<TPropVal>(grid, i);
    // A hidden row was not filled from this object: only its limits count.
    if (max != filledMax || !r.GetVisible()) {
        r.SetMax(max);
        r.SetMin(min);
    }
    return r.GetValue();
}

qint32 HeldTextValue(const TPropGrid& grid, size_t i, qint32 stored)
{
    const auto& r = RowAt<TPropTextVal>(grid, i);
    // A scratch row with the same type and limits repeats the filling, so whatever SetValue does
    // to a stored value happens on both sides of the comparison. Type and limits therefore have to
    // be in place before SetValue.
    TPropTextVal filled;
    filled.ValType = r.ValType;
    filled.ValLen = r.ValLen;
    filled.Max = r.Max;
    filled.Min = r.Min;
    filled.SetValue(stored);
    return r.GetValue() == filled.GetValue() ? stored : r.GetValue();
}

bool LimitPairTexts(const TPropGrid& grid, size_t maxRow, const TPropBase& row, const QString& typed, QString& maxT,
                    QString& minT)
{
    if (grid.Items.size() <= maxRow + 1)
        return false;
    // Rows are matched by address, so row must be the grid's own object and not a copy.
    const bool isMax = grid.Items[maxRow].get() == &row, isMin = grid.Items[maxRow + 1].get() == &row;
    if (!isMax && !isMin)
        return false;
    maxT = isMax ? typed : grid.Items[maxRow]->GetText();
    minT = isMin ? typed : grid.Items[maxRow + 1]->GetText();
    return true;
}

bool RowShown(const TPropGrid& grid, size_t i)
{
    return grid.Items.at(i)->GetVisible();
}

void ShowRow(const TPropGrid& grid, size_t i, bool shown)
{
    grid.Items.at(i)->SetVisible(shown);
}

void SetComboRow(const TPropGrid& grid, size_t i, qint32 index, qint32 base, qint32 count, const TEnv& env)
{
    PropFill::SetComboTxtRow(RowAt<TPropComboTxt>(grid, i), index, base, count, env.Msg);
}

void SetNumChoiceRow(const TPropGrid& grid, size_t i, qint32 index, qint32 first, qint32 count)
{
    auto& r = RowAt<TPropComboVal>(grid, i);
    PropFill::SetComboValRow(r, index, first, count);
    // SetComboValRow sets no text, so the chosen number is written here: first 1 and index 2 show
    // 3. The sum is made in 64 bits so that it cannot overflow.
    r.SetText(QString::number(qint64(first) + index));
}

void SetNumTextRow(const TPropGrid& grid, size_t i, qint32 max, qint32 min, int valType, int valLen, qint32 value)
{
    auto& r = RowAt<TPropTextVal>(grid, i);
    PropFill::SetTextValRow(r, max, min, valType, valLen, value);
    // The text is made from what the row kept, not from value, so the two agree even if SetValue
    // adjusted it.
    r.SetText(QString::fromLatin1(PropFill::NumToTxt(quint32(r.GetValue()), valType, valLen)));
}

qint32 LevelRowValue(const TPropGrid& grid, size_t i, const TEnv& env, qint32 held)
{
    const int level = RowAt<TPropComboVal>(grid, i).ItemIndex;
    if (!RowShown(grid, i) || level == held)
        return held;
    // A level no password carries was refused as it was chosen; the stored one stays.
    return LevelRefusal(QString::number(level), env).isEmpty() ? level : held;
}

bool KindChangeRef(const TDevFields& f, int kind, int valLen, const TEnv& env)
{
    if (!env.Dev)
        return false;
    const QString t = DlgDev::KindChangeText(*env.Dev, f.DevAddr, kind, valLen, f.DevBit, f.DevChk, f.MemType);
    // On panel model 9 the flag stays as it is; elsewhere MemFlagOf derives it from the new text.
    // It waits in a local until the address passes, so a refusal leaves the reference untouched.
    const quint8 mem = env.PanelModel == 9 ? f.MemType : MemFlagOf(t, f.MemType, QString());
    const int check = kind == 0 ? 0 : 16;
    if (!DlgDev::DevAddrCheck(*env.Dev, t, check, valLen, f.DevChk, mem))
        return false;
    f.MemType = mem;
    f.DevTxt = t;
    f.DevBit = DlgDev::GetDevBit(*env.Dev, t, f.DevChk, mem);
    f.DevAddr = DlgDev::DevTxtToAddr(*env.Dev, t, check, f.DevBit, f.DevChk, mem);
    return true;
}

QString LevelRefusal(const QString& typed, const TEnv& env)
{
    bool ok = false;
    const int level = typed.trimmed().toInt(&ok);
    // An empty answer means no objection, also for text that is no number, for zero or below, and
    // when no UserLevelHeld is given.
    if (!ok || level <= 0 || !env.UserLevelHeld || env.UserLevelHeld(level))
        return {};
    return env.Msg ? env.Msg(107) : QString::number(107);
}

qint32 TypeLimit(int valType, int valLen, int which)
{
    return qint32(PropFill::TxtToNum(PropFill::LimitTxt(valType, valLen, which), valType));
}

void SetComboMsgRow(TPropComboTxt& row, qint32 index, const QList<int>& msgs, const TEnv& env)
{
    row.ItemIndex = index;
    // A first message above 0 leaves the shown text to us; the list holds the choices.
    row.MsgBase = msgs.isEmpty() ? 0 : msgs.front();
    row.ChoiceCount = qint32(msgs.size());
    row.List.clear();
    // Filled at every selection of such an object (tens of choices): room for all at once.
    row.List.reserve(msgs.size());
    for (int m : msgs)
        row.List << (env.Msg ? env.Msg(m) : QString::number(m));
    row.SetText(index >= 0 && index < row.List.size() ? row.List[index] : QString());
}

void SetPortRow(TPropComboTxt& row, qint32 index, const TEnv& env)
{
    switch (env.PanelModel) {
    case 2: case 4: case 5: case 9:
        // One port: COM1 whatever the stored index.
        PropFill::SetComboTxtRow(row, index, 171, 1, env.Msg);
        // SetComboTxtRow has shown message 171 + index, which for a stored 1 is 172. The text is
        // replaced here while ItemIndex keeps the 1, so GridToDev gives it back unchanged.
        if (env.Msg)
            row.SetText(env.Msg(171));
        break;
    case 6:
        PropFill::SetComboTxtRow(row, index, 487, 2, env.Msg);
        break;
    default:
        PropFill::SetComboTxtRow(row, index, 171, 2, env.Msg);
        break;
    }
}

bool PortRowsShown(const TEnv& env, int port, bool port0Shows)
{
    if (env.PlcType == 97 || env.PlcType == 98 || env.PanelModel == 9)
        return false;
    return !(env.PanelModel == 6 && port == 0 && !port0Shows);
}

void SetDefaultAddr(const TDevFields& f, bool word, const TEnv& env)
{
    if (!env.Dev)
        return;
    f.DevAddr = word ? env.Dev->DefWordAddr : env.Dev->DefBitAddr;
    f.DevTxt = word ? env.Dev->DefWordText : env.Dev->DefBitText;
}

void SetPanelAddr(const TDevFields& f, bool word)
{
    const DevRec& d = TDeviceInfo::InternalDev()[word ? 1 : 0];
    f.DevAddr = d.RangeBase.empty() ? (word ? TDeviceInfo::PanelWordBase : 0) : qint32(d.RangeBase[0]);
    f.DevTxt = d.Name + QString::number(d.RangeFrom.empty() ? 0 : d.RangeFrom[0]);
}

void ResetRef(const TDevFields& f, bool on, bool word, const TEnv& env)
{
    f.DevBit = 0;
    if (on) {
        SetDefaultAddr(f, word, env);
    } else {
        f.DevAddr = -1;
        f.DevTxt.clear();
    }
    f.HmiComPort = env.DefPlcPort;
    f.StationNo = env.DefPlcStation;
}

namespace {
constexpr quint8 DevRowNoBit = 255;
}

QString AddrText(const TDevFields& f, int kind, int valLen, const TEnv& env)
{
    if (!env.Dev)
        return f.DevTxt;
    // Bit 255 is no bit (a drive parameter's word): the text shows none.
    const int bit = f.DevBit == DevRowNoBit ? 0 : f.DevBit;
    return DlgDev::StoredAddrTxt(*env.Dev, f.DevAddr, kind, valLen, bit, f.DevChk, f.MemType);
}

bool TakeAddr(const QString& text, const TDevFields& f, int checkKind, int valLen, const TEnv& env, bool keepTyped)
{
    if (!env.Dev || !DlgDev::DevAddrCheck(*env.Dev, text, checkKind, valLen, f.DevChk, f.MemType))
        return false;
    // The text the row shows for the stored address, left as it was, keeps that address
    // whole: a bit the text cannot show (none, or one beside a word) and the number.
    if (text == AddrText(f, checkKind >> 4, valLen, env))
        return true;
    // DevTxtToAddr takes the bit, and AddrText takes both bit and address, so the three are set in
    // this order. The shift turns a check kind into a text kind: 0, 16 and 32 become 0, 1 and 2.
    f.DevBit = DlgDev::GetDevBit(*env.Dev, text, f.DevChk, f.MemType);
    f.DevAddr = DlgDev::DevTxtToAddr(*env.Dev, text, checkKind, f.DevBit, f.DevChk, f.MemType);
    f.DevTxt = keepTyped ? text : AddrText(f, checkKind >> 4, valLen, env);
    return true;
}

void DevToGrid(const TPropGrid& grid, size_t first, const TDevFields& f, int kind, int valLen, const TEnv& env,
               bool port0Shows)
{
    PropFill::SetComboTxtRow(RowAt<TPropComboTxt>(grid, first), f.MemType, 206, 2, env.Msg);
    ShowRow(grid, first, false);
    // Filling also renews the reference's own text, so the row and DevTxt agree.
    f.DevTxt = AddrText(f, kind, valLen, env);
    RowAt<TPropText>(grid, first + 1).SetTextEx(f.DevTxt, 0);
    SetPortRow(RowAt<TPropComboTxt>(grid, first + 2), f.HmiComPort, env);
    PropFill::SetValRow(RowAt<TPropVal>(grid, first + 3), 255, 0, f.StationNo);
    const bool shown = PortRowsShown(env, f.HmiComPort, port0Shows);
    ShowRow(grid, first + 2, shown);
    ShowRow(grid, first + 3, shown);
}

void GridToDev(const TPropGrid& grid, size_t first, const TDevFields& f, bool word, const TEnv& env)
{
    // DevToGrid leaves this row hidden, so the memory type is taken only if the row was shown
    // again afterwards. An unchanged type skips the setters, since they replace the stored
    // address.
    if (RowShown(grid, first)) {
        const quint8 mem = RowIndex(grid, first) != 0 ? 1 : 0;
        if (mem != f.MemType) {
            f.MemType = mem;
            if (mem)
                SetPanelAddr(f, word);
            else
                SetDefaultAddr(f, word, env);
        }
    }
    // Port and station are read even from hidden rows; DevToGrid fills them before hiding, so
    // unedited values come back.
    f.HmiComPort = quint8(RowIndex(grid, first + 2));
    f.StationNo = quint8(RowValue(grid, first + 3));
}

bool GridToDevAddr(const TPropGrid& grid, size_t first, const TDevFields& f, int checkKind, int valLen,
                   const TEnv& env, bool keepTyped)
{
    return TakeAddr(grid.Items.at(first + 1)->GetText(), f, checkKind, valLen, env, keepTyped);
}

}
