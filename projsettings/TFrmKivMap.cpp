/*
 * Shows a two-column key table that the logic paints as a property grid, with a type box above it
 * and a drop-down list for choosing a row's value. The grid view forwards its mouse events to the
 * dialog: a press selects a row, opens the list or starts a column drag, and a release ends the
 * drag or has the logic check the key rules. A pick in the list goes to the logic and is checked
 * in the same step. FListRow, FDownRow and FColDrag carry the state from one event to the next.
 */
#include "projsettings/TFrmKivMap.h"

#include "KivObj/TPropComboTxt.h"
#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
constexpr int ButtonWidth = 18;  // the choice button at a cell's right end
constexpr int SplitReach = 3;    // how near column 0's edge the splitter cursor shows

// The key grid on screen: paints the logic's property grid and hands the mouse on.
class TKivMapGridView final : public QWidget {
public:
    TKivMapGridView(TFrmKivMap& dlg, QWidget* parent) : QWidget(parent), FDlg(dlg)
    {
        setObjectName(QStringLiteral("StrGridKivMap"));
        // Without tracking, moves arrive only while a button is held, and the splitter cursor
        // would not show on hovering.
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        TPropGrid& g = FDlg.Logic().StrGridKivMap;
        g.Font = font();
        g.Paint(p, size());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            FDlg.StrGridKivMapMouseDown(e->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* e) override { FDlg.StrGridKivMapMouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            FDlg.StrGridKivMapMouseUp(e->position().toPoint());
    }
    void resizeEvent(QResizeEvent*) override { FDlg.FormResize(this); }

private:
    TFrmKivMap& FDlg;
};
}

TFrmKivMap::TFrmKivMap(QWidget* owner, TKivMapEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmKivMap"));
    auto* top = new QVBoxLayout(this);

    GB_Transfer = new QGroupBox(this);
    GB_Transfer->setObjectName(QStringLiteral("GB_Transfer"));
    auto* tl = new QVBoxLayout(GB_Transfer);
    CB_KivType = Box(GB_Transfer, "CB_KivType", 0);
    Label1 = Label(GB_Transfer, "Label1");
    Label1->setWordWrap(true);
    tl->addWidget(CB_KivType);
    tl->addWidget(Label1);
    top->addWidget(GB_Transfer);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* gl = new QHBoxLayout(GroupBox1);
    gl->setSpacing(0);
    StrGridKivMap = new TKivMapGridView(*this, GroupBox1);
    FScroll = new QScrollBar(Qt::Vertical, GroupBox1);
    FScroll->hide();
    gl->addWidget(StrGridKivMap, 1);
    gl->addWidget(FScroll);
    top->addWidget(GroupBox1, 1);

    BtnOK = Button(this, "BtnOK", "OK");
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(BtnOK);
    row->addStretch();
    top->addLayout(row);
    resize(312, 614);

    // The drop-down list: no parent place until it first opens over a cell.
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("ListKivMap"));
    FList->hide();
    FList->setFrameShape(QFrame::Box);

    FBinder.Bind(this, FLogic.Controls());
    // The activated signal comes from user choices only, so filling the box from code doesn't
    // trigger a type change.
    connect(CB_KivType, &QComboBox::activated, this, [this](int i) { CB_KivTypeChange(i); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
    // The list lies over a fixed spot of the dialog, so it is closed before the rows move beneath
    // it.
    connect(FScroll, &QScrollBar::valueChanged, this, [this](int v) {
        FList->hide();
        FLogic.StrGridKivMap.TopRow = v;
        StrGridKivMap->update();
    });
    connect(FList, &QListWidget::itemPressed, this, [this](QListWidgetItem* it) { ListMouseDown(FList->row(it)); });
}

TFrmKivMap::~TFrmKivMap() = default;

void TFrmKivMap::showEvent(QShowEvent* event)
{
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TFrmKivMap::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize(this);
}

void TFrmKivMap::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The logic must fill the grid and lists before Push shows them and FormResize counts the
    // rows.
    FLogic.FormShow();
    FBinder.Push();
    FormResize(this);
    StrGridKivMap->setFocus();
    StrGridKivMap->update();
}

void TFrmKivMap::CB_KivTypeChange(int)
{
    FList->hide();
    FBinder.Run([this] { FLogic.CB_KivTypeChange(); });
    FormResize(this);
    StrGridKivMap->update();
}

void TFrmKivMap::FormResize(QObject*)
{
    // A resize can arrive before the constructor has made the grid.
    if (!StrGridKivMap)
        return;
    TPropGrid& g = FLogic.StrGridKivMap;
    // Goes first because the column widths depend on whether the scroll bar ends up visible.
    UpdateScroll();
    // The grid's width counts its scroll bar.
    const int w = StrGridKivMap->width() + (FScroll->isVisible() ? FScroll->width() : 0);
    const int sum = g.ColWidths[0] + g.ColWidths[1];
    // Without the bar, a width of 301 gives columns of 147; their sum of 294 plus 7 is 301 again,
    // so the next call leaves them alone, even if the user has moved the splitter. With the bar, a
    // width of 300 gives columns of 138.
    const bool fits = !FScroll->isVisible();
    if (fits && sum + 7 != w)
        g.SetDefaultColWidth(w / 2 - 3);
    else if (!fits && sum + 16 != w)
        g.SetDefaultColWidth(w / 2 - 12);
    StrGridKivMap->update();
}

int TFrmKivMap::VisibleRows() const
{
    const TPropGrid& g = FLogic.StrGridKivMap;
    // Counts whole rows only, and at least one, so a very low grid still gets a usable page step.
    return std::max(StrGridKivMap->height() / (g.DefaultRowHeight + g.GridLineWidth), 1);
}

void TFrmKivMap::UpdateScroll()
{
    TPropGrid& g = FLogic.StrGridKivMap;
    // With 20 rows and 12 visible the top row can go up to 8; a top row of 10 is pulled back to 8
    // below, so no empty space is left under the last row.
    const int hidden = std::max(g.RowCount - VisibleRows(), 0);
    FScroll->setVisible(StrGridKivMap->height() <= (g.DefaultRowHeight + g.GridLineWidth) * g.RowCount + 1);
    FScroll->setRange(0, hidden);
    FScroll->setPageStep(VisibleRows());
    g.TopRow = std::min(g.TopRow, hidden);
}

bool TFrmKivMap::ListShown() const { return FList->isVisible(); }

void TFrmKivMap::StrGridKivMapMouseDown(QPoint at)
{
    // A press with the list open only closes it; neither the selection nor a column drag starts
    // from it.
    if (FList->isVisible()) {
        FList->hide();
        return;
    }
    TPropGrid& g = FLogic.StrGridKivMap;
    const int edge = g.ColWidths[0];
    if (std::abs(at.x() - edge) <= SplitReach) {
        FColDrag = true;
        return;
    }
    const int step = g.DefaultRowHeight + g.GridLineWidth;
    // With top row 5 and rows of 21 pixels, a press at y 50 lands on row 7.
    const int row = g.TopRow + at.y() / step;
    const int col = at.x() < edge + g.GridLineWidth ? 0 : 1;
    if (row < 0 || row >= g.RowCount)
        return;
    // The value column becomes current even when the name column is pressed. The release reads
    // this cell back.
    FDownCol = 1;
    FDownRow = row;
    g.SetCurrent(1, row);
    const QRect cell = g.CellRect(1, row);
    // QRect's right() is the last pixel inside, hence the + 1: a cell from 150 to 289 has its
    // button from 272 on. Rows without an item have no list to open.
    if (col == 1 && at.x() >= cell.right() + 1 - ButtonWidth && FLogic.RowItem(row))
        ShowList(row);
    StrGridKivMap->update();
}

void TFrmKivMap::ShowList(int row)
{
    // The row must have an item; the caller checks this, as the pointer is used unchecked here.
    TPropComboTxt* item = FLogic.RowItem(row);
    const QRect cell = FLogic.StrGridKivMap.CellRect(1, row);
    FList->clear();
    FList->addItems(item->List);
    FList->setCurrentRow(item->ItemIndex);
    // The size hint is -1 for an empty list, so at least one pixel is assumed.
    const int itemH = std::max(FList->sizeHintForRow(0), 1);
    // The list is a child of the dialog, not of the grid, so the cell's corner is converted to
    // dialog coordinates.
    const QPoint topLeft = StrGridKivMap->mapTo(this, cell.topLeft());
    const int gridBottom = StrGridKivMap->mapTo(this, QPoint(0, StrGridKivMap->height())).y();
    // Five items of 16 pixels want 84; with 60 left above the grid's bottom the list gets 60 and
    // scrolls. It never gets lower than one item.
    const int h = std::min(int(item->List.size()) * itemH + 4, gridBottom - topLeft.y());
    FList->setGeometry(topLeft.x(), topLeft.y(), std::max(cell.width(), 50), std::max(h, itemH + 4));
    FListRow = row;
    FList->raise();
    FList->show();
}

void TFrmKivMap::StrGridKivMapMouseMove(QPoint at)
{
    TPropGrid& g = FLogic.StrGridKivMap;
    if (FColDrag) {
        const int total = g.ColWidths[0] + g.ColWidths[1];
        // Each column keeps at least 10 pixels: with a total of 300, dragging to 350 gives 290 and
        // 10. The inner max keeps the upper bound from falling below the lower, which std::clamp
        // requires.
        g.ColWidths[0] = std::clamp(at.x(), 10, std::max(total - 10, 10));
        g.ColWidths[1] = total - g.ColWidths[0];
        StrGridKivMap->update();
        return;
    }
    const bool split = std::abs(at.x() - g.ColWidths[0]) <= SplitReach;
    StrGridKivMap->setCursor(split ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TFrmKivMap::StrGridKivMapMouseUp(QPoint)
{
    // Ending a column drag changes no key, so the rule check is passed over.
    if (FColDrag) {
        FColDrag = false;
        return;
    }
    // The pressed cell counts, not the one under the pointer at release.
    FLogic.StrGridKivMap.SetCurrent(FDownCol, FDownRow);
    FBinder.Run([this] { FLogic.CheckKeyRules(); });
    StrGridKivMap->update();
}

void TFrmKivMap::ListMouseDown(int index)
{
    FList->hide();
    // A negative row means there is no cell to receive the pick.
    if (FListRow < 0)
        return;
    // A pick is checked at once, so OK never sees a key on the up/down keys.
    FBinder.Run([this, index] {
        FLogic.SetChoice(FListRow, index);
        FLogic.CheckKeyRules();
    });
    StrGridKivMap->update();
}

void TFrmKivMap::BtnOKClick(QObject*)
{
    FList->hide();
    FBinder.Pull();
    // When the logic refuses, the dialog stays open with the choices in place.
    if (FLogic.BtnOKClick())
        accept();
}
