#pragma once
#include "KivObj/TnvLine.h"

#include <QByteArray>
#include <QFont>
#include <QList>
#include <QString>
#include <functional>

class TKivObj;
class TPropBase;
class TPropBmpDlg;
class TPropComboBmp;
class TPropComboTxt;
class TPropComboVal;
class TPropFontDlg;
class TPropGrid;
class TPropTextVal;
class TPropTxtMultiLine;
class TPropVal;

// Moving values between an object and its inspector rows: the row primitives, the five
// position rows every object type begins with, the digit limits by value type and the
// inspector's number texts.
namespace PropFill {

// Message texts, by number; the inspector passes the current language's.
using TMsgFn = std::function<QString(int)>;

void SetValRow(TPropVal& row, qint32 max, qint32 min, qint32 value);
// The same for a value a stored record can hold outside the limits the row's rule gives
// (digit counts): the limits make room for it, so the row shows what the object holds and
// gives it back unchanged; only an edit moves it.
void SetHeldValRow(TPropVal& row, qint32 max, qint32 min, qint32 value);
// Sets the choice and its message run, and shows the chosen message.
void SetComboTxtRow(TPropComboTxt& row, qint32 index, qint32 txtBase, qint32 count, const TMsgFn& msg);
void SetComboValRow(TPropComboVal& row, qint32 index, qint32 first, qint32 count);
void SetComboBmpIndex(TPropComboBmp& row, qint32 index);
void SetTextValRow(TPropTextVal& row, qint32 max, qint32 min, qint32 valType, qint32 valLen, qint32 value);
void SetFontRow(TPropFontDlg& row, const QFont& font);
// The words "Bitmap" and "None" come from msg (messages 853 and 130) when it is given.
void SetBmpFileRow(TPropBmpDlg& row, const QByteArray& fileName, int picHeight, int picWidth,
                   const TMsgFn& msg = {});
// Binds the row to the object's lines and shows the current one; a line index off the
// list goes back to line 0.
void SetMultiLineRow(TPropTxtMultiLine& row, QList<TnvLine>* lines);
// Shows line n (0 for a negative n). Past the last line the row shows an empty place
// after it; the line itself is added only when text is typed there (StoreTxtLine).
void SelectTextLine(TPropTxtMultiLine& row, int n);
// Writes the row's text into its line, adding the line when the row stands past the last.
void StoreTxtLine(TPropTxtMultiLine& row);
void FillComboValList(TPropComboVal& row);
QByteArray ByteToAnsiStr(quint8 b);

int MaxIntDigits(int valType, int valLen);
int MaxDecDigits(int valType, int valLen, int intDigits);

// The number texts of the devices' ValToTxt, TxtToVal and ValLimitTxt, with types 4 and 7
// read and written as signed 32-bit numbers.
QByteArray NumToTxt(quint32 value, int valType, int valLen);
// Reads a number text of the value type; throws std::invalid_argument for a text that is
// no number (decimal types only: hexadecimal reads up to the first other character).
quint32 TxtToNum(const QByteArray& text, int valType);
// Whether a typed text is a number of the value type that fits the length, as the object
// dialogs judge it (a "0x" prefix or a letter in a decimal text is refused).
bool NumTxtOk(const QByteArray& text, int valType, int valLen);
// The maximum (which 1) or minimum (any other which) of the value type and length.
QByteArray LimitTxt(int valType, int valLen, int which);

// The position rows: 0 the group, 1-4 X, Y, width and height in panel pixels. Each fills
// or applies them and returns 5, the first row of the object's own.
struct TPageSize {
    int Width = 128;
    int Height = 64;
};
int PosToGrid(TPropGrid& grid, const TKivObj& obj, TPageSize page);
int GridToPos(const TPropGrid& grid, TKivObj& obj);

}
