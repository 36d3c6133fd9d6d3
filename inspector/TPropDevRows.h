#pragma once
#include "pickers/DlgNames.h"
#include "inspector/TPropTypeRows.h"

#include "KivObj/TPropGrid.h"

class TPropComboTxt;

// What every object type's rows share beyond the position rows: taking a row by its place,
// the panel serial port choice, the device addresses a reference falls back to, and the
// four rows of a device reference (memory type, address, port, station) that every type
// with a controller device has right after the position rows.
namespace PropDevRows {

using TPropTypeRows::TEnv;

template <typename T> T& RowAt(const TPropGrid& grid, size_t i)
{
    return static_cast<T&>(*grid.Items.at(i));
}
// A choice row's index.
int RowIndex(const TPropGrid& grid, size_t i);
// A number row's clamped value.
int RowValue(const TPropGrid& grid, size_t i);
// A number row's value after an edit that may have moved its limits: as the row holds it
// while its upper limit is still the one it was filled with (filledMax), so that a held
// value outside the limits stays held; clamped into limits that moved, which the row shows
// once it is filled again. A hidden row is clamped into the limits.
int HeldRowValue(const TPropGrid& grid, size_t i, qint32 filledMax, qint32 max, qint32 min);
// A number-as-text row's value: the stored value while the row still shows what filling
// it from stored gave (a value outside the row's limits is kept), else the value edited.
qint32 HeldTextValue(const TPropGrid& grid, size_t i, qint32 stored);
bool RowShown(const TPropGrid& grid, size_t i);
// For a pair of limit rows (maxRow, then the minimum below it): when row is one of them,
// the maximum and minimum texts with typed in its place; false for any other row.
bool LimitPairTexts(const TPropGrid& grid, size_t maxRow, const TPropBase& row, const QString& typed, QString& maxT,
                    QString& minT);
void ShowRow(const TPropGrid& grid, size_t i, bool shown);

// Row i as a choice over messages base .. base + count - 1.
void SetComboRow(const TPropGrid& grid, size_t i, qint32 index, qint32 base, qint32 count, const TEnv& env);
// Row i as a choice over the numbers first .. first + count - 1, showing the chosen one.
void SetNumChoiceRow(const TPropGrid& grid, size_t i, qint32 index, qint32 first, qint32 count);
// Row i as a number kept as text, shown in its value type and length.
void SetNumTextRow(const TPropGrid& grid, size_t i, qint32 max, qint32 min, int valType, int valLen, qint32 value);
// The user level of number-choice row i. The level the object holds stays while the row
// is hidden or still shows it (another row was edited); a level chosen there stays when a
// user password grants it, else the held one stays (the choice was refused).
// A reference whose object's device kind changed to kind (0 bit, 1 word): the button
// dialog's kind rule (DlgDev::KindChangeText), the panel flag following the text as the
// dialog's OK takes it; port and station stay. False, nothing changed, when the driver
// refuses the address it gives (the dialog's message 8).
bool KindChangeRef(const TDevFields& f, int kind, int valLen, const TEnv& env);
// The level row's choice refused as the button and input dialogs refuse it: a level no
// user password carries (message 107); empty when taken.
QString LevelRefusal(const QString& typed, const TEnv& env);
qint32 LevelRowValue(const TPropGrid& grid, size_t i, const TEnv& env, qint32 held);
// The upper (which 1) or lower (any other which) limit of a value type and length.
qint32 TypeLimit(int valType, int valLen, int which);
// A choice over messages that need not follow each other (per-model tables).
void SetComboMsgRow(TPropComboTxt& row, qint32 index, const QList<int>& msgs, const TEnv& env);

// The panel serial port choice: one entry showing COM1 on panel models 2, 4, 5 and 9,
// messages 487-488 on model 6, 171-172 on every other.
void SetPortRow(TPropComboTxt& row, qint32 index, const TEnv& env);
// Whether the port and station rows of a write (or the only) reference show: never for
// PlcType 97 or 98 nor on model 9; on model 6 not while port 0 is chosen (unless
// port0Shows).
bool PortRowsShown(const TEnv& env, int port, bool port0Shows = false);

// The reference takes the device model's default word (word) or bit address and its text.
void SetDefaultAddr(const TDevFields& f, bool word, const TEnv& env);
// The reference takes the panel's first internal word ("@V0") or bit ("@B0") address.
void SetPanelAddr(const TDevFields& f, bool word);
// A reference switched on (the default address) or off (none), with the project's default
// port and station and bit 0.
void ResetRef(const TDevFields& f, bool on, bool word, const TEnv& env);
// The reference's address as text; kind 0 bit, 1 word, 2 either.
QString AddrText(const TDevFields& f, int kind, int valLen, const TEnv& env);
// Checks text as an address of the reference (check kind 0 bit, 16 word, 32 either) and
// takes it: the text as typed (keepTyped) or as the device model writes it. False, with
// nothing changed, for a refused text. The text the row shows for the stored address
// changes nothing.
bool TakeAddr(const QString& text, const TDevFields& f, int checkKind, int valLen, const TEnv& env, bool keepTyped);

// Rows first .. first + 3 from the reference: the memory type (then hidden), the address
// made anew (kind 0 bit, 1 word), the port and the station shown by PortRowsShown.
void DevToGrid(const TPropGrid& grid, size_t first, const TDevFields& f, int kind, int valLen, const TEnv& env,
               bool port0Shows = false);
// The memory type (only while shown: the address moves to panel memory or back to the
// controller's default), the port and the station. The address waits for GridToDevAddr.
void GridToDev(const TPropGrid& grid, size_t first, const TDevFields& f, bool word, const TEnv& env);
// Row first + 1's text as the reference's address; false when refused.
bool GridToDevAddr(const TPropGrid& grid, size_t first, const TDevFields& f, int checkKind, int valLen,
                   const TEnv& env, bool keepTyped = false);

}
