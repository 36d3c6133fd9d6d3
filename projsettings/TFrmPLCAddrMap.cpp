/*
 * Shows the device map of a PLC type change as a grid and hands every user action to FLogic, which
 * holds the state. The first show fills the logic, then the type box, then the grid; a new type
 * runs the logic and fills the grid again. Picks in the second column go through the delegate
 * straight into FLogic.DevMap, so the cell texts are only a display of it. Grid rows and map rows
 * can differ, so each access to the map translates the row with GridToMapRow first.
 */
#include "projsettings/TFrmPLCAddrMap.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace DlgWidgets;

namespace {
// The target cell's drop-down list: the row's choices, the choice stored in the map.
class TMapChoiceDelegate final : public QStyledItemDelegate {
public:
    TMapChoiceDelegate(TFrmPLCAddrMapLogic& logic, QObject* parent) : QStyledItemDelegate(parent), FLogic(logic) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& ix) const override
    {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("DropList"));
        box->addItems(FLogic.Choices(FLogic.GridToMapRow(ix.row())));
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& ix) const override
    {
        // With a row outside the map the list stays on its first entry, where addItems put it.
        const int row = FLogic.GridToMapRow(ix.row());
        if (row >= 0 && row < int(FLogic.DevMap.size()))
            static_cast<QComboBox*>(editor)->setCurrentIndex(FLogic.DevMap[size_t(row)]);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& ix) const override
    {
        // The index goes into the map, the text only into the cell. An empty list gives index -1,
        // which SetChoice ignores, so the map keeps its value.
        auto* box = static_cast<QComboBox*>(editor);
        FLogic.SetChoice(FLogic.GridToMapRow(ix.row()), box->currentIndex());
        model->setData(ix, box->currentText());
    }

private:
    TFrmPLCAddrMapLogic& FLogic;
};
}

TFrmPLCAddrMap::TFrmPLCAddrMap(QWidget* owner, TPlcMapEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmPLCAddrMap"));
    resize(312, 510);
    auto* top = new QVBoxLayout(this);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* g = new QVBoxLayout(GroupBox1);
    StrGridPLCMap = new QTableWidget(0, 2, GroupBox1);
    StrGridPLCMap->setObjectName(QStringLiteral("StrGridPLCMap"));
    StrGridPLCMap->horizontalHeader()->hide();
    StrGridPLCMap->verticalHeader()->hide();
    StrGridPLCMap->verticalHeader()->setDefaultSectionSize(18);
    StrGridPLCMap->horizontalHeader()->setDefaultSectionSize(133);
    StrGridPLCMap->horizontalHeader()->setStretchLastSection(true);
    StrGridPLCMap->setSelectionMode(QAbstractItemView::SingleSelection);
    // CurrentChanged opens the drop-down list as soon as a cell becomes current, without a second
    // click.
    StrGridPLCMap->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::DoubleClicked);
    StrGridPLCMap->setItemDelegateForColumn(1, new TMapChoiceDelegate(FLogic, StrGridPLCMap));
    g->addWidget(StrGridPLCMap);
    top->addWidget(GroupBox1, 1);

    GB_Transfer = new QGroupBox(this);
    GB_Transfer->setObjectName(QStringLiteral("GB_Transfer"));
    auto* t = new QHBoxLayout(GB_Transfer);
    Lab_TrgPLC = Label(GB_Transfer, "Lab_TrgPLC");
    CB_PLCType = Box(GB_Transfer, "CB_PLCType", 0);
    t->addWidget(Lab_TrgPLC);
    t->addWidget(CB_PLCType, 1);
    top->addWidget(GB_Transfer);

    auto* row = new QHBoxLayout;
    row->addStretch();
    BtnOK = Button(this, "BtnOK");
    row->addWidget(BtnOK);
    top->addLayout(row);

    FBinder.Bind(this, FLogic.Controls());
    connect(CB_PLCType, &QComboBox::currentIndexChanged, this, [this](int i) { CB_PLCTypeChange(i); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
}

void TFrmPLCAddrMap::showEvent(QShowEvent* event)
{
    // Qt also sends a show event when a minimised window is restored. Without the flag FormShow
    // would run again and put the map back to its defaults, losing the user's picks.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

// The order matters: the logic builds the machine list and the map, Push brings them to the
// controls, and FillGrid reads RowNames and DevMap.
void TFrmPLCAddrMap::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    FBinder.Push();
    FillGrid();
}

void TFrmPLCAddrMap::FillGrid()
{
    StrGridPLCMap->clearContents();
    const int rows = FLogic.GridRows();
    StrGridPLCMap->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const int m = FLogic.GridToMapRow(r);
        auto* name = new QTableWidgetItem(FLogic.RowNames.value(m));
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        StrGridPLCMap->setItem(r, 0, name);
        // value() yields an empty text where the target offers no choices, so the stored 0 does no
        // harm there.
        StrGridPLCMap->setItem(r, 1, new QTableWidgetItem(FLogic.Choices(m).value(FLogic.DevMap[size_t(m)])));
    }
    // The device names show whole; the choices keep the rest of the grid's width.
    StrGridPLCMap->resizeColumnToContents(0);
    // If the longest name needs 180 pixels, the column gets 180 and the grid at least 300 plus
    // scroll bar and frame; shorter names still get 133.
    const int names = std::max(133, StrGridPLCMap->columnWidth(0));
    StrGridPLCMap->setColumnWidth(0, names);
    StrGridPLCMap->setMinimumWidth(names + 120 + StrGridPLCMap->verticalScrollBar()->sizeHint().width()
                                   + 2 * StrGridPLCMap->frameWidth());
}

// The index is not used, as the logic reads its own copy of the box. The grid is refilled also
// after a refused change, when the map is unchanged; an accepted one brings default choices.
void TFrmPLCAddrMap::CB_PLCTypeChange(int)
{
    FBinder.Run([this] { FLogic.CB_PLCTypeChange(); });
    FillGrid();
}

void TFrmPLCAddrMap::BtnOKClick(QObject*)
{
    // A choice still open in the grid counts: leaving the cell commits it.
    StrGridPLCMap->setCurrentIndex({});
    // A failed conversion closes the dialog too, with the rejected result.
    if (FLogic.BtnOKClick())
        accept();
    else
        reject();
}
