/*
 * Builds the cells of a state table from borrowed lists, checks the edited values and fills a run
 * of states with evenly spaced ones. FormShow must come first, since it sizes the grid that the
 * other methods index. Column 0 holds the labels, and state s is in row s + 1. The value list is
 * written only on OK, after the checks have passed.
 */
#include "objdialogs/TFrmGridTableLogic.h"

#include "devices/Limitcheck.h"
#include "devices/NumTxt.h"
#include "pickers/TFrmRangeLogic.h"
#include "objdialogs/TDlgContext.h"
#include "platform/CodePage.h"

#include <cmath>

TFrmGridTableLogic::TFrmGridTableLogic(TDlgContext& ctx) : FCtx(ctx) {}

// Sends the text through the legacy code page and back, so the checks see it as it will be stored.
QString TFrmGridTableLogic::Narrow(const QString& wide) const
{
    return CodePage::FromLegacy(CodePage::ToLegacy(wide));
}

void TFrmGridTableLogic::FormShow()
{
    const int n = std::max(StateCount, 0);
    Cells.assign(size_t(std::max(ColCount, 1)), QStringList());
    for (QStringList& col : Cells)
        while (col.size() < n + 1)
            col << QString();
    for (int s = 0; s < n; ++s)
        Cell(0, s + 1) = FCtx.Msg(88) + QString::number(s);
    auto val = [&](int s) {
        return ValList && s < ValList->size() ? CodePage::FromLegacy(ValList->at(s)) : QString();
    };
    auto txt = [&](int s) { return TxtList && s < TxtList->size() ? TxtList->at(s) : QString(); };
    // A column the grid lacks is skipped, so the cases below need not look at ColCount.
    auto put = [&](int col, int s, const QString& t) {
        if (col < int(Cells.size()))
            Cell(col, s + 1) = t;
    };
    for (int s = 0; s < n; ++s) {
        switch (ObjType) {
        case 4:
            put(1, s, val(s));
            break;
        case 6:
        case 18:
            // Texts move to column 2 only beside values. An existing but empty text list counts as
            // none, and a single list goes into column 1.
            if (ValList && TxtList && !TxtList->isEmpty()) {
                put(1, s, val(s));
                put(2, s, txt(s));
            } else if (ValList) {
                put(1, s, val(s));
            } else if (TxtList) {
                put(1, s, txt(s));
            }
            break;
        case 12:
            if (ValList) {
                put(1, s, val(s));
                put(2, s, txt(s));
            } else {
                put(1, s, txt(s));
            }
            break;
        case 13:
            put(1, s, txt(s));
            break;
        default:
            break;
        }
    }
}

TDlgMsg TFrmGridTableLogic::Button2Click()
{
    const int n = std::max(StateCount, 0);
    if (ReferVisible && Cells.size() > 1) {
        for (int s = 0; s < n; ++s) {
            const QString v = Narrow(Cell(1, s + 1));
            if (!ValRangeTest(v, ValType, ValLen))
                return {5, Cell(0, s + 1) + u' ' + FCtx.Msg(4) + u' ' + FCtx.Msg(5)};
        }
        // Neighbours with the same text pass in either direction. With Ascending 0 the values 30,
        // 20, 20, 10 pass, while 30, 20, 25 stops at the second pair, and the message names state
        // 1.
        for (int s = 0; s + 1 < n; ++s) {
            const QString a = Narrow(Cell(1, s + 1)).trimmed();
            const QString b = Narrow(Cell(1, s + 2)).trimmed();
            if (a == b)
                continue;
            const bool notBelow = MaxMinTest(b, a, ValType, 0);
            if ((Ascending == 0 && notBelow) || (Ascending == 1 && !notBelow))
                return {5, FCtx.Msg(4) + u' ' + QString::number(s) + u' ' + FCtx.Msg(5)};
        }
    }
    // Column 1 goes into the list whatever it shows, so ValList must be null when that column
    // holds texts. The list is lengthened to the state count but never cut.
    if (ValList && Cells.size() > 1) {
        while (ValList->size() < n)
            ValList->append(QByteArray());
        for (int s = 0; s < n; ++s)
            (*ValList)[s] = CodePage::ToLegacy(Cell(1, s + 1));
    }
    Accepted = 1;
    return {};
}

void TFrmGridTableLogic::BtnReferPreset(TFrmRangeLogic& r)
{
    const int n = std::max(StateCount, 0);
    const quint32 typeMax = TxtToVal(ValLimitTxt(ValType, ValLen, 1), ValType);
    const qint32 typeMin = ValType == 1 ? qint32(TxtToVal(ValLimitTxt(1, ValLen, 0), 1)) : 0;
    // A blank or unreadable cell clears ok, and the type's own limit is used instead.
    auto read = [&](int row, bool& ok) {
        ok = row >= 1 && row <= n && !Cell(1, row).trimmed().isEmpty();
        return ok ? TxtToVal(Narrow(Cell(1, row)), ValType, &ok) : 0u;
    };
    bool ok = false;
    // The upper value stands in the last row when ascending, else in the first: 10, 20, 30 with
    // Ascending 1 gives 30 from row 3 and 10 from row 1.
    quint32 hi = read(Ascending ? n : 1, ok);
    if (!ok)
        hi = typeMax;
    quint32 lo = read(Ascending ? 1 : n, ok);
    if (!ok)
        lo = quint32(typeMin);
    if (hi > typeMax)
        hi = typeMax;
    qint32 los = qint32(lo);
    if (ValType == 1) {
        // A 16-bit signed value reads as its 32-bit number already.
        if (los < typeMin)
            los = typeMin;
    } else if (los < 0) {
        los = 0;
    }
    r.UpVal = hi;
    r.DownVal = los;
    r.ValType = quint32(ValType);
    r.ValLen = ValLen;
    r.GridRows = RowCount();
}

void TFrmGridTableLogic::BtnReferTake(const TFrmRangeLogic& r)
{
    if (!r.RangeOk || Cells.size() < 2)
        return;
    const int a = r.State_BoxFrom.Index;
    // The From index is the state itself, but the To index counts from state 1, hence the added 1.
    const int b = r.State_BoxTo.Index + 1;
    if (a < 0 || b < 1 || b > StateCount || a >= StateCount)
        return;
    quint32 hi = r.UpVal;
    quint32 lo = quint32(r.DownVal);
    Cell(1, a + 1) = ValToTxt(Ascending ? lo : hi, ValType, ValLen);
    Cell(1, b + 1) = ValToTxt(Ascending ? hi : lo, ValType, ValLen);
    int outType = ValType;
    // For type 3 the steps are counted on the number its text reads as under type 0, and the
    // results are written as type 0 to match.
    if (ValType == 3) {
        hi = TxtToVal(ValToTxt(hi, 3, ValLen), 0);
        lo = TxtToVal(ValToTxt(lo, 3, ValLen), 0);
        outType = 0;
    }
    const int m = b - a;
    for (int q = 1; q < m; ++q) {
        // The unsigned difference stays right across zero: 5 down to -5 gives 10. Steps are taken
        // from the upper end and rounded down, so 10 to 0 over three steps gives 10, 7, 4, 0.
        const double diff = double(quint32(hi - lo));
        const quint32 v = quint32(qint64(hi) - qint64(std::floor(diff * q / m)));
        const int state = Ascending ? b - q : a + q;
        Cell(1, state + 1) = ValToTxt(v, outType, ValLen);
    }
}
