/*
 * Puts a macro's rows on screen as an editable grid with menus, a toolbar and an error list, and
 * leaves the rules to its Logic object. Most commands take the same path: TakeGrid() copies the
 * typed text into Logic.Lines, one Logic method works on it, and Refresh() shows the result.
 * Refresh() discards an open in-cell editor, so text that TakeGrid() has not fetched before it is
 * lost. FRefreshing is set while the grid is being filled, so that its change signals are not
 * taken for user edits. Accepting, rejecting and closing the window all run through done(), where
 * Logic decides whether it may close.
 */
#include "macros/TDlgMarco.h"

#include "appui/TLangHost.h"
#include "macros/TDlgInst.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

TDlgMarco* DlgMarco = nullptr;

namespace {
// The in-cell editor's keys go to the editor window as the grid's own.
class TLineDelegate final : public QStyledItemDelegate {
public:
    TLineDelegate(QObject* filter, QObject* parent)
        : QStyledItemDelegate(parent)
        , FFilter(filter)
    {
    }
    // Each cell is a box with its text in 10 points black, 2 pixels in from its corner;
    // the grid's own larger font serves the in-cell editor.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QPalette& pal = option.palette;
        QColor back = index.column() == 0 ? pal.color(QPalette::Button) : pal.color(QPalette::Base);
        if (option.state & QStyle::State_Selected)
            back = pal.color(QPalette::Highlight);
        p->save();
        p->setPen(Qt::black);
        p->setBrush(back);
        // A one pixel outline reaches one pixel past the rectangle's width and height, so the box
        // is made one smaller each way. A cell 24 pixels high is then drawn on its rows 0 to 23;
        // without this the lower and right edges would fall into the neighbouring cells.
        p->drawRect(option.rect.adjusted(0, 0, -1, -1));
        QFont f = option.font;
        f.setPointSize(10);
        f.setBold(false);
        p->setFont(f);
        p->setPen(option.state & QStyle::State_Selected ? pal.color(QPalette::HighlightedText) : QColor(Qt::black));
        const QRect text = option.rect.adjusted(2, 2, -2, 0);
        p->drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
        p->restore();
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The filter sees Enter, other keys and the context menu while a cell is being edited,
        // because the focus is then in this editor and not in the grid.
        if (editor)
            editor->installEventFilter(FFilter);
        return editor;
    }

private:
    QObject* FFilter;
};

// The grid with its editor's hand-over open to the window.
class TMarcoGrid final : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    bool Editing() const { return state() == EditingState; }
    void Commit()
    {
        // A closed editor is hidden at once but deleted later by the event loop, so the viewport
        // may still hold old line edits. Only a visible one has text that counts.
        for (QLineEdit* e : viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                commitData(e);
    }
    void CloseEditors()
    {
        for (QLineEdit* e : viewport()->findChildren<QLineEdit*>())
            closeEditor(e, QAbstractItemDelegate::NoHint);
    }
};

TMarcoGrid* Grid(QTableWidget* t)
{
    // Holds only because the constructor creates sgMarco as a TMarcoGrid. The class has no
    // Q_OBJECT, so qobject_cast cannot check it.
    return static_cast<TMarcoGrid*>(t);
}

QAction* NewAction(QObject* parent, const char* name, const char* text, bool visible = true)
{
    auto* a = new QAction(QString::fromLatin1(text), parent);
    a->setObjectName(QLatin1String(name));
    a->setVisible(visible);
    return a;
}
}

TDlgMarco::TDlgMarco(TMarcoHost& host, bool sysMacro, QWidget* owner)
    : QDialog(owner)
    , Logic(host)
{
    setObjectName(QStringLiteral("DlgMarco"));
    setWindowTitle(QStringLiteral("Macro editor"));
    resize(861, 540);
    // Must be set before LoadSettings(), which picks the default of TmpRecName by it.
    Logic.IsSysMacro = sysMacro;
    Logic.LoadSettings();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    MmMarco = new QMenuBar(this);
    MmMarco->setObjectName(QStringLiteral("MmMarco"));
    layout->setMenuBar(MmMarco);
    auto menu = [&](QMenu*& m, const char* name, const char* title) {
        m = new QMenu(QString::fromLatin1(title), this);
        m->setObjectName(QLatin1String(name));
        MmMarco->addMenu(m);
    };
    menu(MmFile, "MmFile", "&File");
    MmOpenPrj = NewAction(this, "MmOpenPrj", "&Open...");
    MmClose = NewAction(this, "MmClose", "&Close", false);
    MmSave = NewAction(this, "MmSave", "&Save");
    MmSaveAs = NewAction(this, "MmSaveAs", "Save &As...");
    MmExit = NewAction(this, "MmExit", "E&xit");
    MmFile->addActions({MmOpenPrj, MmClose, MmSave, MmSaveAs, MmExit});
    menu(MmEdit, "MmEdit", "&Edit");
    MmInstSet = NewAction(this, "MmInstSet", "&Macro Command...");
    MmUp = NewAction(this, "MmUp", "&Up");
    MmDown = NewAction(this, "MmDown", "&Down");
    MmIns = NewAction(this, "MmIns", "&Insert", false);
    MmReplace = NewAction(this, "MmReplace", "&Replace", false);
    MmDel = NewAction(this, "MmDel", "De&lete");
    MmEdit->addActions({MmInstSet, MmUp, MmDown, MmIns, MmReplace, MmDel});
    menu(MmTool, "MmTool", "&Tools");
    MmCompiler = NewAction(this, "MmCompiler", "&Compile");
    MmTool->addAction(MmCompiler);
    MmSubMarco = new QMenu(QStringLiteral("&Sub-macro"), this);
    MmSubMarco->setObjectName(QStringLiteral("MmSubMarco"));
    MmOpen = NewAction(this, "MmOpen", "&Open...");
    MmSaveSub = NewAction(this, "MmSaveSub", "&Save");
    MmSubMarco->addActions({MmOpen, MmSaveSub});
    // Hides the submenu's entry. Its two actions are still connected below, to the same handlers
    // as their counterparts in the File menu.
    MmTool->addMenu(MmSubMarco)->setVisible(false);
    menu(MmHelp, "MmHelp", "&Help");
    MmHelp->menuAction()->setVisible(false);
    MmAbout = NewAction(this, "MmAbout", "&About");
    MmHelp->addAction(MmAbout);

    tbMarco = new QToolBar(this);
    tbMarco->setObjectName(QStringLiteral("tbMarco"));
    auto tool = [&](QAction*& a, const char* name, const char* hint, QStyle::StandardPixmap icon, bool visible = true) {
        a = tbMarco->addAction(style()->standardIcon(icon), QString());
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QString::fromLatin1(hint));
        a->setVisible(visible);
    };
    tool(tbOpen, "tbOpen", "Open a macro file", QStyle::SP_DialogOpenButton);
    tool(tbSave, "tbSave", "Save the macro file", QStyle::SP_DialogSaveButton);
    tool(tbSaveAs, "tbSaveAs", "Save the macro file as", QStyle::SP_DriveFDIcon, false);
    tbMarco->addSeparator();
    tool(tbUp, "tbUp", "Previous line", QStyle::SP_ArrowUp);
    tool(tbDown, "tbDown", "Next line", QStyle::SP_ArrowDown);
    tool(tbInsert, "tbInsert", "Insert a line", QStyle::SP_FileDialogNewFolder, false);
    tool(tbReplace, "tbReplace", "Replace the line", QStyle::SP_BrowserReload, false);
    tool(tbDel, "tbDel", "Delete the line", QStyle::SP_DialogDiscardButton);
    tbMarco->addSeparator();
    tool(tbInstSetClick, "tbInstSetClick", "Macro command", QStyle::SP_FileDialogDetailedView);
    layout->addWidget(tbMarco);

    auto* body = new QHBoxLayout;
    lsbMarcoList = new QListWidget(this);
    lsbMarcoList->setObjectName(QStringLiteral("lsbMarcoList"));
    lsbMarcoList->setFixedWidth(121);
    lsbMarcoList->hide();
    body->addWidget(lsbMarcoList);

    spErr = new QSplitter(Qt::Vertical, this);
    spErr->setObjectName(QStringLiteral("spErr"));
    PanelMain = new QWidget(spErr);
    PanelMain->setObjectName(QStringLiteral("PanelMain"));
    auto* mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    sgMarco = new TMarcoGrid(TDlgMarcoLogic::Rows, 2, PanelMain);
    sgMarco->setObjectName(QStringLiteral("sgMarco"));
    sgMarco->horizontalHeader()->hide();
    sgMarco->verticalHeader()->hide();
    sgMarco->setColumnWidth(0, 36);
    sgMarco->setColumnWidth(1, 793);
    sgMarco->verticalHeader()->setDefaultSectionSize(24);
    sgMarco->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMarco->setShowGrid(false);   // each cell draws its own box
    sgMarco->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The view does not take ownership of a delegate, so the grid is made its parent and frees it.
    // The dialog is passed as the filter for the in-cell editors.
    sgMarco->setItemDelegate(new TLineDelegate(this, sgMarco));
    QFont font = sgMarco->font();
    font.setPixelSize(17);
    font.setBold(true);
    sgMarco->setFont(font);
    QPalette pal = sgMarco->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    sgMarco->setPalette(pal);
    // Each cell gets its item here, and TakeGrid() and Refresh() rely on that when they use item()
    // without a null check. Row numbers start at 0, like the ones Logic.ErrClick() reads from the
    // error list. The number cells are enabled but neither selectable nor editable.
    for (int r = 0; r < TDlgMarcoLogic::Rows; ++r) {
        auto* no = new QTableWidgetItem(QString::number(r));
        no->setFlags(Qt::ItemIsEnabled);
        sgMarco->setItem(r, 0, no);
        sgMarco->setItem(r, 1, new QTableWidgetItem);
    }
    sgMarco->installEventFilter(this);
    sgMarco->viewport()->installEventFilter(this);
    mainLayout->addWidget(sgMarco);
    BtnInst = new QPushButton(QStringLiteral("..."), PanelMain);
    BtnInst->setObjectName(QStringLiteral("BtnInst"));
    BtnInst->setFixedSize(27, 24);
    BtnInst->hide();

    PanelErr = new QWidget(spErr);
    PanelErr->setObjectName(QStringLiteral("PanelErr"));
    auto* errLayout = new QVBoxLayout(PanelErr);
    errLayout->setContentsMargins(0, 0, 0, 0);
    lsbErr = new QListWidget(PanelErr);
    lsbErr->setObjectName(QStringLiteral("lsbErr"));
    errLayout->addWidget(lsbErr);
    spErr->addWidget(PanelMain);
    spErr->addWidget(PanelErr);
    spErr->setSizes({540 - 129, 129});
    body->addWidget(spErr);
    layout->addLayout(body);

    auto on = [this](QAction* a, void (TDlgMarco::*handler)(QObject*)) {
        connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
    };
    for (QAction* a : {MmOpenPrj, MmOpen, tbOpen})
        on(a, &TDlgMarco::MmOpenClick);
    for (QAction* a : {MmSave, MmSaveSub, tbSave})
        on(a, &TDlgMarco::MmSaveSubClick);
    for (QAction* a : {MmSaveAs, tbSaveAs})
        on(a, &TDlgMarco::tbSaveAsClick);
    on(MmExit, &TDlgMarco::MmExitClick);
    on(MmClose, &TDlgMarco::MmCloseClick);
    for (QAction* a : {MmInstSet, tbInstSetClick})
        on(a, &TDlgMarco::MmInstSetClick);
    connect(BtnInst, &QPushButton::clicked, this, [this] { MmInstSetClick(BtnInst); });
    on(MmCompiler, &TDlgMarco::MmCompilerClick);
    for (QAction* a : {MmUp, tbUp})
        on(a, &TDlgMarco::tbUpClick);
    for (QAction* a : {MmDown, tbDown})
        on(a, &TDlgMarco::tbDownClick);
    for (QAction* a : {MmDel, tbDel})
        on(a, &TDlgMarco::tbDelClick);
    for (QAction* a : {MmIns, tbInsert})
        on(a, &TDlgMarco::tbInsertClick);
    for (QAction* a : {MmReplace, tbReplace})
        on(a, &TDlgMarco::tbReplaceClick);
    connect(sgMarco, &QTableWidget::cellClicked, this, [this] { sgMarcoClick(sgMarco); });
    // Takes over each committed edit at once. Without the FRefreshing test, the rows Refresh()
    // writes would come back here as edits; column 0 holds only the row numbers.
    connect(sgMarco, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!FRefreshing && item->column() == 1)
            Logic.Lines[item->row()] = item->text();
    });
    connect(sgMarco, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow) {
        if (FRefreshing || row < 0)
            return;
        // Leaving a row checks the text as a click does: a click while the row's editor is
        // open moves the current cell without a click signal.
        if (prevRow >= 0 && row != prevRow) {
            // The grid's current row is already the new one here, so sgMarcoClick() selects the
            // row being entered, while its check covers all rows, including the one just left.
            sgMarcoClick(sgMarco);
            return;
        }
        // Reached when only the column changed or no row was current before. There is no row to
        // check then, so the new cell is just selected and, in the text column, opened for typing.
        Logic.SelectRow(row);
        Logic.UpdateCommands();
        if (col == 1)
            EditCurrent();
    });
    connect(lsbErr, &QListWidget::itemClicked, this, [this] { lsbErrClick(lsbErr); });
    ::DlgMarco = this;
}

TDlgMarco::~TDlgMarco()
{
    Logic.SaveSettings();
    if (::DlgMarco == this)
        ::DlgMarco = nullptr;
}

void TDlgMarco::showEvent(QShowEvent* event)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    lsbMarcoList->hide();
    Logic.Show();
    // Comes after Logic.Show(), which resets the current row, hides the error list and builds the
    // caption, and after the language file, so the window title is the one Logic composed.
    Refresh();
    QDialog::showEvent(event);
}

void TDlgMarco::TakeGrid()
{
    // An open in-cell editor hands its text to the row first.
    Grid(sgMarco)->Commit();
    for (int r = 0; r < TDlgMarcoLogic::Rows; ++r)
        Logic.Lines[r] = sgMarco->item(r, 1)->text();
}

void TDlgMarco::EditCurrent()
{
    const QModelIndex index = sgMarco->model()->index(Logic.Row, 1);
    if (isVisible() && !Grid(sgMarco)->Editing())
        sgMarco->edit(index);
}

void TDlgMarco::Refresh()
{
    FRefreshing = true;
    Logic.UpdateCommands();
    // Has to come before the rows are filled: an editor left open could later commit its old text
    // over a row that Logic has just changed or moved. It also ends the editing state, so that
    // EditCurrent() can open a fresh editor.
    Grid(sgMarco)->CloseEditors();
    for (int r = 0; r < TDlgMarcoLogic::Rows; ++r)
        sgMarco->item(r, 1)->setText(Logic.Lines[r]);
    // Emits currentCellChanged; without FRefreshing a row change would run sgMarcoClick(), which
    // calls Refresh() again.
    sgMarco->setCurrentCell(Logic.Row, 1);
    sgMarco->setVisible(Logic.Cmds.GridShown);
    const auto& c = Logic.Cmds;
    tbDown->setEnabled(c.Down);
    MmDown->setEnabled(c.Down);
    tbDel->setEnabled(c.Del);
    MmDel->setEnabled(c.Del);
    tbUp->setEnabled(c.Up);
    MmUp->setEnabled(c.Up);
    tbInsert->setEnabled(c.Insert);
    MmOpenPrj->setEnabled(c.OpenEnabled);
    MmClose->setEnabled(c.CloseEnabled);
    lsbErr->clear();
    lsbErr->addItems(Logic.ErrList);
    PanelErr->setVisible(Logic.ErrShown);
    setWindowTitle(Logic.Caption);
    FRefreshing = false;
    EditCurrent();
}

bool TDlgMarco::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The text typed so far has to reach Logic before KeyPressEnter() shifts the rows.
            // Returning true uses the key up, so it does not travel on to the dialog, where Enter
            // could press a default button.
            TakeGrid();
            Logic.KeyPressEnter();
            Refresh();
            return true;
        }
        Logic.KeyDown();
    } else if (event->type() == QEvent::ContextMenu) {
        // The in-cell editor's context menu can cut or paste without a key press, so opening it
        // already counts as a change.
        Logic.MarkChange();
    }
    return QDialog::eventFilter(watched, event);
}

// QDialog sends accept(), reject() and the window's close button through done(), which makes this
// the place where Logic can refuse to close. After a refusal the window stays open; once Logic has
// agreed, FClosed keeps a second call from asking and storing again.
void TDlgMarco::done(int r)
{
    if (!FClosed) {
        TakeGrid();
        const bool closes = Logic.Close();
        // Needed even when the close is refused, because Logic.Close() may have added NOP or END
        // rows.
        Refresh();
        if (!closes)
            return;
        FClosed = true;
    }
    QDialog::done(r);
}

void TDlgMarco::MmOpenClick(QObject*)
{
    TakeGrid();
    Logic.Open();
    Refresh();
}

void TDlgMarco::MmSaveSubClick(QObject*)
{
    TakeGrid();
    Logic.Save();
    Refresh();
}

void TDlgMarco::tbSaveAsClick(QObject*)
{
    TakeGrid();
    Logic.SaveAs();
    Refresh();
}

void TDlgMarco::MmExitClick(QObject*)
{
    reject();
}

void TDlgMarco::MmCloseClick(QObject*)
{
    Logic.ErrShown = false;
    // In these two modes the macro is not closed apart from its window, so the whole dialog goes.
    // Otherwise mode 0 hides the grid and the window stays.
    if (Logic.PageMode == 1 || Logic.PageMode == 2) {
        reject();
        return;
    }
    Logic.PageMode = 0;
    Logic.ApplyPageMode();
    Refresh();
}

void TDlgMarco::MmInstSetClick(QObject*)
{
    // The instruction dialog works on Logic's rows, so they must hold the typed text first. Each
    // GridChanged() then shows its changes while it is still open. DlgInst points to this local
    // dialog only while it runs, as it is destroyed on leaving the function.
    TakeGrid();
    TDlgInst dlg(&Logic, this);
    ::DlgInst = &dlg;
    connect(&dlg, &TDlgInst::GridChanged, this, &TDlgMarco::Refresh);
    dlg.UpdateEditCommands();
    UiSeams::ExecDialog(dlg);
    ::DlgInst = nullptr;
    Refresh();
}

void TDlgMarco::MmCompilerClick(QObject*)
{
    TakeGrid();
    Logic.CompileCmd();
    Refresh();
}

void TDlgMarco::tbUpClick(QObject*)
{
    TakeGrid();
    Logic.Up();
    Refresh();
}

void TDlgMarco::tbDownClick(QObject*)
{
    TakeGrid();
    Logic.Down();
    Refresh();
}

void TDlgMarco::tbDelClick(QObject*)
{
    TakeGrid();
    Logic.Del();
    Refresh();
}

void TDlgMarco::tbInsertClick(QObject*)
{
    TakeGrid();
    Logic.Insert();
    Refresh();
}

void TDlgMarco::tbReplaceClick(QObject*)
{
    TakeGrid();
    Logic.Replace();
    Refresh();
}

// Serves both cellClicked and the row change in currentCellChanged. When one click raises both,
// the second run finds the text already checked, as the check clears NeedsCheck.
void TDlgMarco::sgMarcoClick(QObject*)
{
    TakeGrid();
    Logic.SelectRow(sgMarco->currentRow());
    Logic.Click();
    Refresh();
}

void TDlgMarco::lsbErrClick(QObject*)
{
    if (QListWidgetItem* item = lsbErr->currentItem())
        Logic.ErrClick(item->text());
    Refresh();
}
