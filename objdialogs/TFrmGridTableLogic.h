#pragma once
#include "appui/TCtlState.h"

#include <QByteArray>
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
    int RowCount() const { return StateCount + 1; }

    void FormShow();
    TDlgMsg Button2Click();
    void Button1Click() { Accepted = 0; }
    void BtnReferPreset(TFrmRangeLogic& r);
    void BtnReferTake(const TFrmRangeLogic& r);

private:
    QString Narrow(const QString& wide) const;
    TDlgContext& FCtx;
};
