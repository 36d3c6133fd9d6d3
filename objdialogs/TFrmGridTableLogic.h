#pragma once
#include "appui/TCtlState.h"

#include <QByteArray>
#include <algorithm>
#include <QList>
#include <QStringList>
#include <vector>

class TDlgContext;
class TFrmRangeLogic;

// The state table's logic: one row per state with its label, value and/or text, edited
// at once. It borrows the calling dialog's lists; OK writes only the value list (the
// caller takes the texts from the cells), Cancel writes nothing.
class TFrmGridTableLogic final {
public:
    explicit TFrmGridTableLogic(TDlgContext& ctx);

    int StateCount = 0;
    QList<QByteArray>* ValList = nullptr;  // narrow value texts, entry s = state s
    QStringList* TxtList = nullptr;        // wide texts
    int ValType = 0;
    int ValLen = 0;
    quint8 Ascending = 0;
    int ObjType = 0;         // the type of the page's current object
    int ColCount = 3;
    bool ReferVisible = true; // BtnRefer: the table holds values
    quint8 Accepted = 0;

    // Cells[column][row]; row 0 holds the headings.
    std::vector<QStringList> Cells;
    QString& Cell(int col, int row) { return Cells[size_t(col)][row]; }
    // A cell's text; empty outside the grid.
    QString CellAt(int col, int row) const
    {
        return col >= 0 && size_t(col) < Cells.size() ? Cells[size_t(col)].value(row) : QString();
    }
    int RowCount() const { return StateCount + 1; }
    // The grid's height: the heading and every state row (each + 2), at most 450.
    static int GridHeight(int states, int rowHeight) { return std::min(450, (states + 1) * (rowHeight + 2)); }

    void FormShow();
    TDlgMsg Button2Click();
    void Button1Click() { Accepted = 0; }
    void BtnReferPreset(TFrmRangeLogic& r);
    void BtnReferTake(const TFrmRangeLogic& r);

private:
    QString Narrow(const QString& wide) const;
    TDlgContext& FCtx;
};
