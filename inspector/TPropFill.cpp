/*
 * Fills inspector rows from an object's values and takes them back, for single rows and for the
 * group of position rows. PosToGrid turns screen pixels into panel pixels by dividing by the dot
 * size and the zoom, and GridToPos multiplies them back, so DotWidth, DotHeight and ObjSize must
 * be the same in both. The number texts lean on the device routines ValToTxt, TxtToVal,
 * ValRangeTest and ValLimitTxt, with types 4 and 7 passed as type 1 except when written out.
 */
#include "inspector/TPropFill.h"

#include "KivObj/KivObj.h"
#include "KivObj/TKivObj.h"
#include "KivObj/TPropBmpDlg.h"
#include "KivObj/TPropComboBmp.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropComboVal.h"
#include "KivObj/TPropFontDlg.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropParent.h"
#include "KivObj/TPropTextVal.h"
#include "KivObj/TPropTxtMultiLine.h"
#include "KivObj/TPropVal.h"
#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace PropFill {

void SetValRow(TPropVal& row, qint32 max, qint32 min, qint32 value)
{
    row.SetMax(max);
    row.SetMin(min);
    row.SetValue(value);
}

void SetHeldValRow(TPropVal& row, qint32 max, qint32 min, qint32 value)
{
    // With limits 1 to 5, a value of 9 widens them to 1 to 9, and a value of 0 widens them to 0 to
    // 5.
    SetValRow(row, std::max(max, value), std::min(min, value), value);
}

void SetComboTxtRow(TPropComboTxt& row, qint32 index, qint32 txtBase, qint32 count, const TMsgFn& msg)
{
    row.ItemIndex = index;
    row.MsgBase = txtBase;
    row.ChoiceCount = count;
    if (msg)
        row.SetText(msg(txtBase + index));
}

void SetComboValRow(TPropComboVal& row, qint32 index, qint32 first, qint32 count)
{
    row.ItemIndex = index;
    row.ValOffset = first;
    row.ChoiceCount = count;
}

void SetComboBmpIndex(TPropComboBmp& row, qint32 index)
{
    row.BmpIndex = index;
}

void SetTextValRow(TPropTextVal& row, qint32 max, qint32 min, qint32 valType, qint32 valLen, qint32 value)
{
    row.ValType = valType;
    row.ValLen = valLen;
    row.Max = max;
    row.Min = min;
    row.SetValue(value);
}

void SetFontRow(TPropFontDlg& row, const QFont& font)
{
    row.Font = font;
    row.SetText(QStringLiteral("{Name:") + font.family() + QStringLiteral(",Size:")
                + QString::number(font.pointSize()) + QLatin1Char('}'));
}

void SetBmpFileRow(TPropBmpDlg& row, const QByteArray& fileName, int picHeight, int picWidth, const TMsgFn& msg)
{
    row.FileName = fileName;
    auto word = [&msg](int n, const char* english) { return msg ? msg(n) : QString::fromLatin1(english); };
    QString name;
    // The size is tested before the name, so a picture without area shows None even when a file
    // name is set.
    if (picHeight <= 0 || picWidth <= 0)
        name = word(130, "None");
    else if (fileName.isEmpty())
        name = word(853, "Bitmap");
    else
        name = AnsiToWideNew(fileName);
    row.SetText(QLatin1Char('[') + name + QLatin1Char(']'));
}

void SetMultiLineRow(TPropTxtMultiLine& row, QList<TnvLine>* lines)
{
    // The row keeps a pointer to the object's list, not a copy: the list must outlive the row's
    // use of it, and StoreTxtLine writes straight into it.
    row.Lines = lines;
    if (row.LineIndex < 0 || !lines || row.LineIndex >= lines->size())
        SelectTextLine(row, 0);
    else
        row.SetText(lines->at(row.LineIndex).WideText);
}

void SelectTextLine(TPropTxtMultiLine& row, int n)
{
    const int count = row.Lines ? int(row.Lines->size()) : 0;
    row.LineCount = count;
    if (n < count) {
        row.LineIndex = std::max(n, 0);
        row.SetText(row.Lines->at(row.LineIndex).WideText);
    } else {
        // With 3 lines, an n of 3 or more gives index 3, the place where StoreTxtLine appends.
        row.LineIndex = count;
        row.SetText(QString());
    }
}

void StoreTxtLine(TPropTxtMultiLine& row)
{
    if (!row.Lines || row.LineIndex < 0 || row.LineIndex > row.Lines->size())
        return;
    const QString text = row.GetText();
    if (row.LineIndex == row.Lines->size()) {
        // Empty text in the place after the last line adds nothing, so merely visiting it does not
        // grow the list.
        if (text.isEmpty())
            return;
        row.Lines->append(TnvLine{});
        row.LineCount = int(row.Lines->size());
    }
    TnvLine& line = (*row.Lines)[row.LineIndex];
    line.WideText = text;
    line.Length = qint32(text.size());
}

void FillComboValList(TPropComboVal& row)
{
    row.List.clear();
    for (qint64 i = 0; i < row.ChoiceCount; ++i)
        row.List << QString::number(row.ValOffset + i);
}

QByteArray ByteToAnsiStr(quint8 b)
{
    return QByteArray::number(b);
}

int MaxIntDigits(int valType, int valLen)
{
    switch (valType) {
    case 0: case 1: case 4: case 7: return valLen == 0 ? 5 : 10;
    case 2: case 3: return valLen == 0 ? 4 : 8;
    default: return 1;
    }
}

int MaxDecDigits(int valType, int valLen, int intDigits)
{
    switch (valType) {
    // What the integer digits leave over: 3 of them leave 2 at length 0 and 7 at length 1. An
    // intDigits above MaxIntDigits would give a negative count.
    case 0: case 1: return valLen == 0 ? 5 - intDigits : valLen == 1 ? 10 - intDigits : 0;
    case 4: case 7: return 5;
    default: return 0;
    }
}

// Types 4 and 7 are signed 32-bit numbers whatever their length; the others are the value
// types every dialog writes.
namespace {
bool Signed32(int valType) { return valType == 4 || valType == 7; }
}

QByteArray NumToTxt(quint32 value, int valType, int valLen)
{
    if (Signed32(valType))
        return QByteArray::number(qint32(value));
    return ValToTxt(value, valType, valLen).toLatin1();
}

quint32 TxtToNum(const QByteArray& text, int valType)
{
    const int type = Signed32(valType) ? 1 : valType;
    bool ok = true;
    const quint32 v = TxtToVal(QString::fromLatin1(text), type, &ok);
    // Types 4 and 7 throw too, being read as type 1. EdtTxtEnter catches the exception and puts
    // the row's text back.
    if (!ok && (type == 0 || type == 1))
        throw std::invalid_argument("not a number");
    return v;
}

bool NumTxtOk(const QByteArray& text, int valType, int valLen)
{
    return ValRangeTest(QString::fromLatin1(text), Signed32(valType) ? 1 : valType, valLen);
}

QByteArray LimitTxt(int valType, int valLen, int which)
{
    return ValLimitTxt(Signed32(valType) ? 1 : valType, valLen, which).toLatin1();
}

namespace {

// The room left on the page, in panel pixels at the object's zoom; none (0) for an object
// larger than the page or past its edge.
qint32 Room(int page, int used, int dot, float zoom)
{
    // Without this the unsigned subtraction would wrap to a huge room, and a zero dot size would
    // divide by zero.
    if (page <= used || dot <= 0)
        return 0;
    // Page 256, used 100, dot 2 and zoom 1.5 give 156 / 2 = 78, then 78 / 1.5 = 52. The dot
    // division drops its remainder before the zoom is applied.
    return qint32(std::trunc(double(quint32(page - used) / quint32(dot)) / zoom));
}

qint32 ToPanel(int screen, int dot, float zoom)
{
    return dot <= 0 ? 0 : qint32(std::trunc(double(screen / dot) / zoom));
}

template <typename T> T& At(const TPropGrid& grid, size_t i)
{
    return static_cast<T&>(*grid.Items.at(i));
}

}

int PosToGrid(TPropGrid& grid, const TKivObj& obj, TPageSize page)
{
    const float z = obj.ObjSize;
    At<TPropParent>(grid, 0).ChildCount = 4;
    // Position and size limit each other: the largest X leaves room for the present width, and the
    // largest width further down is measured from the present X. On a page 128 wide at dot 1 and
    // zoom 1, a width of 40 allows X up to 88.
    SetValRow(At<TPropVal>(grid, 1), Room(page.Width, obj.OWidth, obj.DotWidth, z), 0,
              ToPanel(obj.Left, obj.DotWidth, z));
    SetValRow(At<TPropVal>(grid, 2), Room(page.Height, obj.OHeight, obj.DotHeight, z), 0,
              ToPanel(obj.Top, obj.DotHeight, z));
    // A size below the rows' least (a scale 5 high) stays while its row is not edited:
    // applying another row must not grow the object.
    const qint32 w = ToPanel(obj.OWidth, obj.DotWidth, z), h = ToPanel(obj.OHeight, obj.DotHeight, z);
    SetValRow(At<TPropVal>(grid, 3), Room(page.Width, obj.Left, obj.DotWidth, z), std::min<qint32>(8, w), w);
    SetValRow(At<TPropVal>(grid, 4), Room(page.Height, obj.Top, obj.DotHeight, z), std::min<qint32>(8, h), h);
    return 5;
}

int GridToPos(const TPropGrid& grid, TKivObj& obj)
{
    const float z = obj.ObjSize;
    // Undoes ToPanel up to its rounding: 52 at dot 2 and zoom 1.5 gives 156 again, but a screen
    // value of 7 became 2 and returns as 6.
    auto screen = [z](qint32 panel, int dot) { return int(std::trunc(double(panel * dot) * z)); };
    obj.Left = screen(At<TPropVal>(grid, 1).GetValue(), obj.DotWidth);
    obj.Top = screen(At<TPropVal>(grid, 2).GetValue(), obj.DotHeight);
    obj.SetWidth(screen(At<TPropVal>(grid, 3).GetValue(), obj.DotWidth));
    obj.SetHeight(screen(At<TPropVal>(grid, 4).GetValue(), obj.DotHeight));
    return 5;
}

}
