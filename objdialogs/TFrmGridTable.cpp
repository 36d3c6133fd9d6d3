/*
 * Edits one row per state in a table and carries the cells between the widget and the logic.
 * Showing the window makes the logic build its cells, which Push then copies into the table; OK
 * and the range button first call Pull, so that the logic works on what is typed. Cell row 0 is
 * the heading, so cell row r is table row r - 1 in both directions.
 */
#include "objdialogs/TFrmGridTable.h"

#include "appui/TLangHost.h"
#include "pickers/TFrmRange.h"
#include "pickers/TFrmRangeLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace DlgWidgets;

TFrmGridTable::TFrmGridTable(QWidget* owner, TDlgContext& ctx, TFrmGridTableLogic& logic)
    : QDialog(owner), FCtx(ctx), FLogic(logic)
{
    setObjectName(QStringLiteral("FrmGridTable"));
    auto* top = new QVBoxLayout(this);
    StrGridTable = new QTableWidget(this);
    StrGridTable->setObjectName(QStringLiteral("StrGridTable"));
    StrGridTable->setColumnCount(std::max(FLogic.ColCount, 1));
    StrGridTable->verticalHeader()->hide();
    StrGridTable->verticalHeader()->setDefaultSectionSize(18);
    StrGridTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    const int widths[] = {64, 111, 90};
    // The preset widths cover up to three columns; a narrower table takes only the first ones.
    for (int c = 0; c < 3 && c < StrGridTable->columnCount(); ++c)
        StrGridTable->setColumnWidth(c, widths[c]);
    top->addWidget(StrGridTable);
    auto* buttons = new QHBoxLayout;
    BtnRefer = Button(this, "BtnRefer");
    Button2 = Button(this, "Button2");
    Button2->setDefault(true);
    Button1 = Button(this, "Button1");
    buttons->addWidget(BtnRefer);
    buttons->addStretch(1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    top->addLayout(buttons);
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(BtnRefer, &QPushButton::clicked, this, [this] { BtnReferClick(BtnRefer); });
}

// The heading row is the grid's fixed first row, shown as the column headers; the state
// rows follow, their labels in the fixed first column.
void TFrmGridTable::Push()
{
    const int rows = FLogic.RowCount();
    const int cols = int(FLogic.Cells.size());
    StrGridTable->setColumnCount(cols);
    StrGridTable->setRowCount(std::max(rows - 1, 0));
    for (int c = 0; c < cols; ++c) {
        const QString head = FLogic.Cells[size_t(c)].value(0);
        // An empty heading does not replace one already on the table; it is set only where the
        // column has no header item yet.
        if (!head.isEmpty() || !StrGridTable->horizontalHeaderItem(c))
            StrGridTable->setHorizontalHeaderItem(c, new QTableWidgetItem(head));
        for (int r = 1; r < rows; ++r) {
            // New items are made on every push. The table owns them and deletes those they
            // replace, so no item pointer may be kept across a Push.
            auto* item = new QTableWidgetItem(FLogic.Cells[size_t(c)].value(r));
            if (c == 0)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            StrGridTable->setItem(r - 1, c, item);
        }
    }
    BtnRefer->setVisible(FLogic.ReferVisible);
}

void TFrmGridTable::Pull()
{
    // A cell still being typed counts: closing the editor commits it.
    const QModelIndex cur = StrGridTable->currentIndex();
    StrGridTable->setCurrentIndex(QModelIndex());
    // The current cell is put back, so the user is still at the same place if the dialog stays
    // open after a failed check.
    StrGridTable->setCurrentIndex(cur);
    for (int c = 0; c < int(FLogic.Cells.size()); ++c)
        for (int r = 1; r < FLogic.RowCount(); ++r)
            if (auto* item = StrGridTable->item(r - 1, c))
                FLogic.Cell(c, r) = item->text();
}

void TFrmGridTable::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TFrmGridTable::FormShow(QObject*)
{
    // The headings and the caption set by the caller are saved first: the language file may change
    // the texts, and the logic's FormShow starts again with empty cells, row 0 included.
    QStringList heads;
    for (int c = 0; c < StrGridTable->columnCount(); ++c)
        heads << (StrGridTable->horizontalHeaderItem(c) ? StrGridTable->horizontalHeaderItem(c)->text() : QString());
    const QString caption = windowTitle();
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The object's name, then the table's own caption, apart.
    if (!caption.isEmpty())
        setWindowTitle(caption + QStringLiteral(" - ") + windowTitle());
    FLogic.FormShow();
    // Both limits are needed, as the caller may have changed the table's columns after the logic's
    // ColCount was set.
    for (int c = 0; c < heads.size() && c < int(FLogic.Cells.size()); ++c)
        FLogic.Cell(c, 0) = heads[c];
    Push();
    // The state names and every column heading show whole; a grid its caller sized grows
    // by what they need more.
    int more = 0;
    for (int c = 0; c < StrGridTable->columnCount(); ++c) {
        // The old width is read before the column is fitted, because the growth is counted from
        // it. A column never gets narrower: one of 64 that needs 80 adds 16 to the total, one of
        // 111 that needs 90 adds nothing.
        const int was = StrGridTable->columnWidth(c);
        if (c == 0)
            StrGridTable->resizeColumnToContents(0);
        const int need = std::max({was, StrGridTable->columnWidth(c),
                                   StrGridTable->horizontalHeader()->sectionSizeHint(c)});
        StrGridTable->setColumnWidth(c, need);
        more += need - was;
    }
    // Equal minimum and maximum widths mean a fixed width. Only then is the table widened, say
    // from 300 to 316 for a growth of 16; otherwise the layout decides.
    if (more > 0 && StrGridTable->minimumWidth() == StrGridTable->maximumWidth())
        StrGridTable->setFixedWidth(StrGridTable->width() + more);
}

void TFrmGridTable::Button2Click(QObject*)
{
    // The logic checks its own cells and not the widget, so without this it would judge the values
    // of the last Push.
    Pull();
    const TDlgMsg m = FLogic.Button2Click();
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    accept();
}

void TFrmGridTable::Button1Click(QObject*)
{
    FLogic.Button1Click();
    reject();
}

void TFrmGridTable::BtnReferClick(QObject*)
{
    // What is typed must be in the cells first: the preset takes its limits from them, and the
    // Push at the end would overwrite the rest with old texts.
    Pull();
    TFrmRangeLogic range;
    range.Msg = [this](int n) { return FCtx.Msg(n); };
    FLogic.BtnReferPreset(range);
    TFrmRange dlg(this, range);
    // The dialog's result is not used here; BtnReferTake goes by the range's RangeOk and leaves
    // the cells alone when it is not set.
    UiSeams::ExecDialog(dlg);
    FLogic.BtnReferTake(range);
    Push();
}
