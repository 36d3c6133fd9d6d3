// The drive-product link tables ("btnval", "group", "regtext", "stored", "bit", "shown").
#include "objdialogs/TQKLink.h"
#include "CaseCells.h"

#include <gtest/gtest.h>

namespace {
// Reads a cell as hexadecimal if it starts with a lower-case 0x, otherwise as decimal: 0x1F gives
// 31 and 31 gives 31 too. Text that does not parse gives 0.
int Num(const QString& s)
{
    const QString t = Cell(s);
    return t.startsWith(QLatin1String("0x")) ? t.mid(2).toInt(nullptr, 16) : t.toInt();
}

// btnval | product | position | parameter stored | kind | read | value | bit stored (hex)
//        | choices 1-4 | bit button kind | write bit | bit toggles | value code
void RunBtnVal(const QStringList& c, const QString& where)
{
    // The kind name plus twelve columns. A row of another length ends this function here, before
    // any cell is indexed.
    ASSERT_EQ(c.size(), 13) << W(where);
    TQKLink l;
    l.QKProdName = Cell(c[1]);
    l.QKProdIndex = CellInt(c[2]);
    l.QKParamText = Cell(c[3]);
    l.QKReadMode = quint8(CellInt(c[5]));
    QKLink::DecodeBtnValue(l, CellInt(c[4]), Num(c[6]), quint8(CellInt(c[7], 16)));
    QStringList choices;
    for (int v : l.QKChoice)
        choices << QString::number(v);
    // All choices are compared as one comma-joined text, so the cell must list them in order,
    // zeros included.
    EXPECT_EQ(choices.join(u','), Cell(c[8])) << W(where);
    EXPECT_EQ(l.QKBitBtnType, CellInt(c[9])) << W(where);
    EXPECT_EQ(l.QKWriteBit, CellInt(c[10])) << W(where);
    EXPECT_EQ(l.QKHexValueText, Cell(c[11])) << W(where);
    EXPECT_EQ(l.QKConstCode, CellInt(c[12])) << W(where);
}
}

// Picks the check by kind and returns false for an unknown one, so the caller can tell an
// unhandled row from a failed check, which is only reported through EXPECT.
bool RunQKCase(const QString& kind, const QStringList& c, const QString& where)
{
    if (kind == QLatin1String("btnval")) {
        RunBtnVal(c, where);
    } else if (kind == QLatin1String("group")) {
        EXPECT_EQ(QKLink::ParamGroup(Cell(c[1]), CellInt(c[2]), 9), CellInt(c[3])) << W(where);
    } else if (kind == QLatin1String("regtext")) {
        const auto t = QKLink::RegisterText(Cell(c[3]), Cell(c[1]), CellInt(c[2]));
        // A dash in the table stands for no register text.
        EXPECT_EQ(t.value_or(QStringLiteral("-")), Cell(c[4])) << W(where);
    } else if (kind == QLatin1String("stored")) {
        EXPECT_EQ(QKLink::StoredParamText(Cell(c[3]), Cell(c[1]), CellInt(c[2])), Cell(c[4])) << W(where);
    } else if (kind == QLatin1String("bit")) {
        EXPECT_EQ(QKLink::StoredBit(CellInt(c[1])), CellInt(c[2], 16)) << W(where);
    } else if (kind == QLatin1String("shown")) {
        EXPECT_EQ(QKLink::ShownBit(quint8(CellInt(c[1], 16)), CellInt(c[2]) != 0), CellInt(c[3])) << W(where);
    } else {
        return false;
    }
    return true;
}
