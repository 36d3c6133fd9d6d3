#pragma once
#include "KivObj/TKivObj.h"
#include "KivObj/TPropComboTxt.h"
#include "KivObj/TPropGrid.h"
#include "KivObj/TPropTextVal.h"
#include "inspector/TPropDevRows.h"
#include "inspector/TPropFill.h"
#include "inspector/TPropTypeRows.h"

#include <QList>
#include <QImage>

// What the per-type row routines share: rows by position, the project they are filled for,
// the lamp pictures and number-as-text rows bounded by their neighbours.
namespace PropRowKit {

using PropDevRows::RowAt;
using PropDevRows::HeldTextValue;
using PropDevRows::RowIndex;
using PropDevRows::RowShown;
using PropDevRows::SetNumTextRow;
using PropDevRows::TypeLimit;
using PropFill::MaxDecDigits;
using PropFill::MaxIntDigits;
using PropFill::NumToTxt;
using PropFill::SetBmpFileRow;
using PropFill::SetComboBmpIndex;
using PropFill::SetComboTxtRow;
using PropFill::SetComboValRow;
using PropFill::SetFontRow;
using PropFill::SetTextValRow;
using PropFill::SetValRow;
using PropFill::TxtToNum;
using TPropTypeRows::TEnv;

// Runs f on obj as a T; true (the type was handled) also when obj is of another class.
template <class T, class F> bool As(TKivObj& obj, F f)
{
    if (auto* o = dynamic_cast<T*>(&obj))
        f(*o);
    return true;
}

// A file name as a picture-file row holds it; none for an empty name.
QByteArray RowFileName(const QString& file);

// The inspector's 18 lamp pictures of 16 x 16 pixels, black and white: the pictures of the
// lamp rows' choice lists.
const QList<QImage>& LampImages();

// A number-as-text row for entry p of a list of values kept largest first: bounded by its
// neighbours, the ends by the value type's own limits (also with fewer than two entries).
template <typename List>
void SetNeighbourRow(TPropTextVal& row, const List& vals, int p, int count, int valType, int valLen)
{
    auto at = [&](int i) { return i >= 0 && i < int(vals.size()) ? qint32(vals[i]) : 0; };
    qint32 max = TypeLimit(valType, valLen, 1), min = TypeLimit(valType, valLen, 0);
    if (count >= 2) {
        if (p > 0)
            max = at(p - 1);
        if (p < count - 1)
            min = at(p + 1);
    }
    SetTextValRow(row, max, min, valType, valLen, at(p));
    row.SetText(QString::fromLatin1(NumToTxt(quint32(row.GetValue()), valType, valLen)));
}

}
