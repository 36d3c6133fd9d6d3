/*
 * Builds the recipe dialog's widgets and carries values between them and FLogic, which holds the
 * data and makes the decisions. A handler typically pulls the widgets into the logic, calls it,
 * pushes the result back and then shows a refusal, so the user sees the state the message is
 * about. FPushing is set during a push so that the signals it causes are not taken for user input.
 * Grid items are made as they come into view, and one shared edit is laid over the current cell,
 * passing each change of its text to the logic.
 */
#include "projsettings/TFrmRcp.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "platform/ui/TFileDlg.h"
#include "platform/ui/TUpDown.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
// Background of the first row and column while the recipe is enabled.
const QColor RcpHeaderColour(0xC0, 0xDC, 0xC0);   // money green
// Palette base of the grid; it shows through items that have no brush of their own.
const QColor RcpGridColour(0xFF, 0xFB, 0xF0);     // cream

// The range starts at 0 so that a recipe without a size can be shown; the logic's BtnInputClick
// refuses a 0 when it is applied.
TUpDown* RcpUpDown(QWidget* parent, const char* name, QLineEdit* edit, int max)
{
    auto* u = new TUpDown(parent);
    u->setObjectName(QLatin1String(name));
    u->SetAssociate(edit);
    u->SetRange(0, max);
    return u;
}
}

// The logic copies the project's recipe while it is constructed, so what Cancel brings back is the
// state at the dialog's creation, not at its first show.
TFrmRcp::TFrmRcp(QWidget* owner, TRcpEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmRcp"));
    auto* top = new QVBoxLayout(this);

    gbRcpSet = new QGroupBox(this);
    gbRcpSet->setObjectName(QStringLiteral("gbRcpSet"));
    auto* set = new QHBoxLayout(gbRcpSet);
    auto* left = new QVBoxLayout;
    cbEnable = Check(gbRcpSet, "cbEnable");
    BtnInput = Button(gbRcpSet, "BtnInput");
    left->addWidget(cbEnable);
    left->addStretch(1);
    left->addWidget(BtnInput);
    set->addLayout(left);

    gbPoint = new QGroupBox(gbRcpSet);
    gbPoint->setObjectName(QStringLiteral("gbPoint"));
    auto* point = new QHBoxLayout(gbPoint);
    Label1 = Label(gbPoint, "Label1");
    DevRefTxt = Edit(gbPoint, "DevRefTxt");
    DevRefTxt->setMinimumWidth(110);
    BtnRef = Button(gbPoint, "BtnRef", "...");
    BtnRef->setFixedWidth(28);
    point->addWidget(Label1);
    point->addWidget(DevRefTxt, 1);
    point->addWidget(BtnRef);
    set->addWidget(gbPoint);

    gbBlock = new QGroupBox(gbRcpSet);
    gbBlock->setObjectName(QStringLiteral("gbBlock"));
    auto* block = new QGridLayout(gbBlock);
    LabLength = Label(gbBlock, "LabLength");
    edtLength = Edit(gbBlock, "edtLength");
    edtLength->setFixedWidth(48);
    // The limits come from the logic's constants, so the arrows stop where its input check does.
    udLength = RcpUpDown(gbBlock, "udLength", edtLength, TFrmRcpLogic::MaxLength);
    LabGroup = Label(gbBlock, "LabGroup");
    edtGroup = Edit(gbBlock, "edtGroup");
    edtGroup->setFixedWidth(48);
    udGroup = RcpUpDown(gbBlock, "udGroup", edtGroup, TFrmRcpLogic::MaxGroups);
    block->addWidget(LabLength, 0, 0);
    block->addWidget(edtLength, 0, 1);
    block->addWidget(udLength, 0, 2);
    block->addWidget(LabGroup, 1, 0);
    block->addWidget(edtGroup, 1, 1);
    block->addWidget(udGroup, 1, 2);
    set->addWidget(gbBlock);
    top->addWidget(gbRcpSet);

    gbRcpContent = new QGroupBox(this);
    gbRcpContent->setObjectName(QStringLiteral("gbRcpContent"));
    auto* content = new QHBoxLayout(gbRcpContent);
    sgRcp = new QTableWidget(gbRcpContent);
    sgRcp->setObjectName(QStringLiteral("sgRcp"));
    // Qt's own headers are hidden because row 0 and column 0 of the grid serve as headings.
    sgRcp->horizontalHeader()->hide();
    sgRcp->verticalHeader()->hide();
    sgRcp->horizontalHeader()->setDefaultSectionSize(70);
    sgRcp->verticalHeader()->setDefaultSectionSize(20);
    sgRcp->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgRcp->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = sgRcp->palette();
    pal.setColor(QPalette::Base, RcpGridColour);
    sgRcp->setPalette(pal);
    sgRcp->setMinimumSize(500, 250);
    content->addWidget(sgRcp, 1);
    auto* buttons = new QVBoxLayout;
    BtnOpen = Button(gbRcpContent, "BtnOpen");
    BtnSave = Button(gbRcpContent, "BtnSave");
    BtnReSet = Button(gbRcpContent, "BtnReSet");
    BtnClear = Button(gbRcpContent, "BtnClear");
    BtnOutword = Button(gbRcpContent, "BtnOutword");
    for (QPushButton* b : {BtnOpen, BtnSave, BtnReSet, BtnClear, BtnOutword})
        buttons->addWidget(b);
    buttons->addStretch(1);
    content->addLayout(buttons);
    // The editor is a child of the group box but in no layout, so PlaceCell can move it freely
    // over the grid.
    edtCell = Edit(gbRcpContent, "edtCell");
    edtCell->setFixedSize(70, 21);
    edtCell->hide();
    // The edit is watched for Enter and loss of focus, the grid for Enter, and its viewport for a
    // change of size.
    edtCell->installEventFilter(this);
    sgRcp->installEventFilter(this);
    sgRcp->viewport()->installEventFilter(this);
    top->addWidget(gbRcpContent, 1);
    top->addLayout(OkCancelRow(this, BtnOk, "BtnOk", BtnCancel, "BtnCancel"));

    // The names in the Controls list match the object names given above; keep both in step. The
    // up-downs are not in that list, so Pull and Push move their positions by hand.
    FBinder.Bind(this, FLogic.Controls());
    // clicked fires on a user's click and not when a push sets the box, so loading the form does
    // not run the handler again.
    connect(cbEnable, &QCheckBox::clicked, this, [this] { cbEnableClick(cbEnable); });
    connect(BtnRef, &QPushButton::clicked, this, [this] { BtnRefClick(BtnRef); });
    connect(BtnInput, &QPushButton::clicked, this, [this] { BtnInputClick(BtnInput); });
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(BtnCancel); });
    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpenClick(BtnOpen); });
    connect(BtnSave, &QPushButton::clicked, this, [this] { BtnSaveClick(BtnSave); });
    connect(BtnReSet, &QPushButton::clicked, this, [this] { BtnReSetClick(BtnReSet); });
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClearClick(BtnClear); });
    connect(BtnOutword, &QPushButton::clicked, this, [this] { BtnOutwordClick(BtnOutword); });
    connect(sgRcp, &QTableWidget::cellClicked, this, [this](int row, int col) { sgRcpClick(row, col); });
    for (QScrollBar* bar : {sgRcp->horizontalScrollBar(), sgRcp->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // Resizing the grid in a push can move the scroll bars; without this test that would
            // start a second Run inside the first.
            if (!FPushing)
                Run(&TFrmRcpLogic::sgRcpTopLeftChanged);
        });
    connect(edtCell, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The setText in PlaceCell lands here too; that text came from the logic and needs no way
        // back.
        if (FPushing)
            return;
        FLogic.edtCell.Text = text;
        FLogic.edtCellChange();
        // The one grid item is updated directly. A full Push per keystroke would set the editor's
        // text again and throw its cursor to the end.
        if (QTableWidgetItem* item = sgRcp->item(FLogic.CurRow, FLogic.CurCol))
            item->setText(text);
    });
    // The arrows change the logic's numbers but not the grid, which waits for BtnInput to apply
    // the sizes.
    for (TUpDown* u : {udLength, udGroup})
        connect(u, &TUpDown::Clicked, this, [this] { Pull(); });
}

void TFrmRcp::showEvent(QShowEvent* event)
{
    // A dialog can be shown again after being hidden; loading once keeps edits made in between.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

bool TFrmRcp::eventFilter(QObject* watched, QEvent* event)
{
    // A larger table shows more cells.
    if (watched == sgRcp->viewport() && event->type() == QEvent::Resize)
        AddShownCells();
    // Enter in the grid is the grid's: it ends the cell's edit and goes on to the next cell,
    // or opens the current cell; it never reaches the dialog's default button.
    if ((watched == edtCell || watched == sgRcp) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Enter is the keypad's key. With no current cell the grid gives -1 for row and
        // column, which the logic's range check turns down.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == edtCell)
                CellEnter();
            else
                sgRcpClick(sgRcp->currentRow(), sgRcp->currentColumn());
            return true;
        }
    }
    // Leaving the editor for another control ends the edit; the window losing activation
    // (another program, a message box) does not.
    if (watched == edtCell && event->type() == QEvent::FocusOut && !FPushing) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
            edtCellExit(edtCell);
    }
    return QDialog::eventFilter(watched, event);
}

// Must run before a logic handler that reads the controls; otherwise the handler works on old
// values and the following Push overwrites what the user typed.
void TFrmRcp::Pull()
{
    FBinder.Pull();
    FLogic.udLength = udLength->Position();
    FLogic.udGroup = udGroup->Position();
}

void TFrmRcp::Push()
{
    // A plain flag and not a count: a Push nested in another would clear it too early.
    FPushing = true;
    // The up-downs write their edits; the edits then show what the logic holds.
    udLength->SetPosition(FLogic.udLength);
    udGroup->SetPosition(FLogic.udGroup);
    FBinder.Push();
    PushGrid();
    // Comes after PushGrid because the cell's rectangle depends on the grid's new size and scroll
    // position.
    if (FLogic.edtCell.Visible)
        PlaceCell();
    FPushing = false;
}

void TFrmRcp::PushGrid()
{
    // Silences the table widget's own signals to the end of this method. The model is a separate
    // object, so the dataChanged sent by AddShownCells still reaches the view.
    const QSignalBlocker block(sgRcp);
    sgRcp->setColumnCount(FLogic.ColCount());
    sgRcp->setRowCount(FLogic.RowCount());
    const bool headers = FLogic.cbEnable.Checked;
    for (int r = 0; r < FLogic.RowCount(); ++r)
        for (int c = 0; c < FLogic.ColCount(); ++c)
            if (QTableWidgetItem* item = sgRcp->item(r, c)) {
                // Existing items get text, colour and flags anew, since a cell can turn from
                // heading to plain cell when the enable box changes.
                const bool header = headers && (r == 0 || c == 0);
                item->setText(header ? TFrmRcpLogic::HeaderText(c, r) : FLogic.Cells[size_t(r)][size_t(c)]);
                item->setBackground(header ? QBrush(RcpHeaderColour) : QBrush());
                item->setFlags(header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
    AddShownCells();
}

void TFrmRcp::AddShownCells()
{
    // A full table is thousands of cells: the headings are made at once, the words as they
    // come into view (before they paint), each made whole before it joins the grid. The
    // new cells join quietly and the view hears of them once.
    const int rows = std::min<int>(FLogic.RowCount(), sgRcp->rowCount());
    // The smaller count is taken because a resize can arrive while the logic's grid and the widget
    // differ in size, and the loops index both.
    const int cols = std::min<int>(FLogic.ColCount(), sgRcp->columnCount());
    if (rows <= 0 || cols <= 0)
        return;
    const QSize view = sgRcp->viewport()->size();
    // rowAt and columnAt give -1 past the last section. With 5 rows of 20 pixels in a view 250
    // high, the bottom lookup gives -1 and becomes row 4.
    auto last = [](int at, int count) { return at < 0 ? count - 1 : at; };
    const int top = std::max(sgRcp->rowAt(0), 0), bottom = last(sgRcp->rowAt(view.height() - 1), rows);
    const int left = std::max(sgRcp->columnAt(0), 0), right = last(sgRcp->columnAt(view.width() - 1), cols);
    const bool headers = FLogic.cbEnable.Checked;
    QAbstractItemModel* model = sgRcp->model();
    bool added = false;
    auto add = [&](int r, int c) {
        if (sgRcp->item(r, c))
            return;
        const bool header = headers && (r == 0 || c == 0);
        auto* item = new QTableWidgetItem(header ? TFrmRcpLogic::HeaderText(c, r) : FLogic.Cells[size_t(r)][size_t(c)]);
        if (header)
            item->setBackground(RcpHeaderColour);
        item->setFlags(header ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        // setItem would make the model report each cell by itself; the one report after the loops
        // replaces these.
        const QSignalBlocker quiet(model);
        sgRcp->setItem(r, c, item);
        added = true;
    };
    for (int c = 0; c < cols; ++c)
        add(0, c);
    for (int r = 1; r < rows; ++r)
        add(r, 0);
    // Starts at 1 because the headings are already made, and stays within the counts taken above.
    for (int r = std::max(top, 1); r <= std::min(bottom, rows - 1); ++r)
        for (int c = std::max(left, 1); c <= std::min(right, cols - 1); ++c)
            add(r, c);
    if (added)
        emit model->dataChanged(model->index(0, 0), model->index(rows - 1, cols - 1));
}

// The rectangle is in viewport coordinates while the editor belongs to the group box, hence the
// mapping. Called inside Push, so its setText is not taken as typing.
void TFrmRcp::PlaceCell()
{
    const QRect cell = sgRcp->visualRect(sgRcp->model()->index(FLogic.CurRow, FLogic.CurCol));
    edtCell->move(sgRcp->viewport()->mapTo(gbRcpContent, cell.topLeft()) + QPoint(2, 2));
    edtCell->setText(FLogic.edtCell.Text);
    edtCell->show();
    edtCell->raise();
}

// The common path for handlers that return no message: widgets to logic, the handler, logic to
// widgets.
void TFrmRcp::Run(void (TFrmRcpLogic::*handler)())
{
    Pull();
    (FLogic.*handler)();
    Push();
}

// No Pull here: the widgets hold nothing yet that the logic should take over.
void TFrmRcp::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    Push();
}

void TFrmRcp::cbEnableClick(QObject*) { Run(&TFrmRcpLogic::cbEnableClick); }

void TFrmRcp::BtnRefClick(QObject*)
{
    Pull();
    const TRcpEnv& env = FLogic.Env();
    TDevRefLogic picker({env.Dev, env.PanelModel, env.PlcType, env.Msg});
    FLogic.RefPreset(picker);
    // A cancelled picker leaves the reference as it was; the Push below then shows the old values
    // again.
    if (RunDevRef(this, picker))
        FLogic.RefTake(picker);
    Push();
}

// Pushes before the message because a size above the maximum is refused and also set to the
// maximum, which the user should see behind the message.
void TFrmRcp::BtnInputClick(QObject*)
{
    Pull();
    const TDlgMsg m = FLogic.BtnInputClick();
    Push();
    if (m.Failed())
        ShowText(m.Text);
}

void TFrmRcp::BtnOkClick(QObject*)
{
    Pull();
    const TDlgMsg m = FLogic.BtnOkClick();
    Push();
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    // Reached only when the logic has accepted and stored the recipe; a refusal leaves the dialog
    // open.
    accept();
}

void TFrmRcp::BtnCancelClick(QObject*) { reject(); }

// The logic puts the project's recipe back before the dialog closes. accept() does not pass
// through here, so what OK stored stands.
void TFrmRcp::reject()
{
    // The title bar's close and Escape cancel as the button does.
    FLogic.BtnCancelClick();
    QDialog::reject();
}

void TFrmRcp::BtnOpenClick(QObject*)
{
    Pull();
    // Closes the cell editor before the file dialog opens, so no edit is pending when the grid's
    // contents are replaced.
    FLogic.edtCell.Visible = false;
    Push();
    QDir().mkpath(FLogic.Env().RecipeDir);
    TFileDlg dlg(TFileDlg::Open, QStringLiteral("rcp"), QStringLiteral("Recipe File(*.rcp)|*.rcp"));
    dlg.Remembers = QStringLiteral("Recipe");
    dlg.InitialDir = TFileDlg::StartFolder(dlg.Remembers, FLogic.Env().RecipeDir);
    if (!dlg.Execute(this))
        return;
    // The logic's answer is empty on each of its paths, so there is no message to show; after a
    // refused file the Push shows the earlier recipe.
    FLogic.BtnOpenClick(dlg.FileName);
    Push();
}

void TFrmRcp::BtnSaveClick(QObject*)
{
    Pull();
    // A passed check has also copied the grid into the project, and that copy stays there if the
    // file dialog is cancelled.
    const TDlgMsg check = FLogic.SaveCheck();
    Push();
    if (check.Failed()) {
        ShowText(check.Text);
        return;
    }
    QDir().mkpath(FLogic.Env().RecipeDir);
    TFileDlg dlg(TFileDlg::Save, QStringLiteral("rcp"), QStringLiteral("Recipe file(*.rcp)|*.rcp"));
    dlg.Remembers = QStringLiteral("Recipe");
    dlg.InitialDir = TFileDlg::StartFolder(dlg.Remembers, FLogic.Env().RecipeDir);
    dlg.FileName = FLogic.Env().PrjName + QStringLiteral(".rcp");
    if (!dlg.Execute(this))
        return;
    // The folder is remembered only after a successful write.
    if (const TDlgMsg m = FLogic.SaveTo(dlg.FileName); m.Failed())
        ShowText(m.Text);
    else
        dlg.Remember();
}

void TFrmRcp::BtnReSetClick(QObject*) { Run(&TFrmRcpLogic::BtnReSetClick); }

void TFrmRcp::BtnClearClick(QObject*) { Run(&TFrmRcpLogic::BtnClearClick); }

void TFrmRcp::BtnOutwordClick(QObject*)
{
    Pull();
    // Unlike SaveCheck this does not touch the project: the export takes its cells straight from
    // the logic's grid.
    const TDlgMsg check = FLogic.ExportCheck();
    Push();
    if (check.Failed()) {
        ShowText(check.Text);
        return;
    }
    TFileDlg dlg(TFileDlg::Save, QStringLiteral("xlsx"), QStringLiteral("Excel file(*.xlsx)|*.xlsx"));
    dlg.Remembers = QStringLiteral("RecipeExport");
    dlg.InitialDir = TFileDlg::StartFolder(dlg.Remembers, FLogic.Env().RecipeDir);
    dlg.FileName = FLogic.Env().PrjName + QStringLiteral("_rcp.xlsx");
    if (!dlg.Execute(this))
        return;
    if (const TDlgMsg m = FLogic.ExportTo(dlg.FileName); m.Failed())
        ShowText(m.Text);
    else
        dlg.Remember();
}

void TFrmRcp::sgRcpClick(int row, int col)
{
    Pull();
    // The argument order turns round here: Qt reports row then column, the logic takes column then
    // row. False means a heading or a place outside the grid, and no editor opens.
    if (!FLogic.sgRcpClick(col, row))
        return;
    Push();
    // Focus follows the Push because the editor is placed and shown there; selecting the text lets
    // typing replace the old value.
    edtCell->setFocus();
    edtCell->selectAll();
}

void TFrmRcp::CellEnter()
{
    // Kept at the start, both to reopen this cell after a refusal and to work out the next one.
    const int row = FLogic.CurRow, col = FLogic.CurCol;
    Pull();
    const TDlgMsg m = FLogic.edtCellExit();
    Push();
    if (m.Failed()) {
        ShowText(m.Text);
        sgRcpClick(row, col);  // back to the cell, to mend it
        return;
    }
    // Along the group, then to the first word of the next group; the last cell ends there.
    int nextRow = row, nextCol = col + 1;
    // With 3 words and 2 groups there are 4 columns and 3 rows: Enter in row 1, column 3 goes to
    // row 2, column 1, and Enter in row 2, column 3 ends the editing.
    if (nextCol >= FLogic.ColCount()) {
        nextCol = 1;
        ++nextRow;
    }
    if (nextRow >= FLogic.RowCount())
        return;
    sgRcp->setCurrentCell(nextRow, nextCol);
    sgRcp->scrollToItem(sgRcp->item(nextRow, nextCol));
    sgRcpClick(nextRow, nextCol);
}

// Ends the edit when focus goes elsewhere. A refusal is shown, but unlike CellEnter the cell is
// not opened again, as the user has already moved on.
void TFrmRcp::edtCellExit(QObject*)
{
    Pull();
    const TDlgMsg m = FLogic.edtCellExit();
    Push();
    if (m.Failed())
        ShowText(m.Text);
}
