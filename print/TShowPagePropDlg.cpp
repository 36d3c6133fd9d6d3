/*
 * Shows a project's page properties in one grid shared by three tabs, with a picture of the chosen
 * page or of the start-up screen beside it. A tab change runs FormShow, which lays out the tab and
 * ends in RG_SetDispClick; that draws the page picture and always goes on to FillGrid. FillGrid
 * rebuilds FList, the one store of rows, and then resets the model, which only reads FList and
 * keeps no copy. Any change to FList therefore needs a model refresh after it. Signal blockers
 * keep programmatic selections from starting this chain a second time.
 */
#include "print/TShowPagePropDlg.h"

#include "appui/TLangHost.h"
#include "pages/PgDataStr.h"
#include "platform/ui/UiSeams.h"
#include "print/TSaveAsDlg.h"

#include <QFontMetrics>
#include <QAbstractTableModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TShowPagePropDlg* ShowPagePropDlg = nullptr;

// The listing's table as the grid shows it: row 0 of the listing is the header row.
class TPagePropModel final : public QAbstractTableModel {
public:
    explicit TPagePropModel(const TPagePropList& list, QObject* parent) : QAbstractTableModel(parent), FList(list) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // The header row is not counted: 5 listing rows give 4 grid rows. An empty listing would
        // give -1, which the maximum turns into 0.
        return parent.isValid() ? 0 : std::max(int(FList.Rows.size()) - 1, 0);
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FList.ColCount; }
    QVariant data(const QModelIndex& ix, int role) const override
    {
        // Grid row r is listing row r + 1, so with 5 listing rows grid row 3 reads Rows[4] and
        // grid row 4 is refused. A row shorter than ColCount passes this test, and value() then
        // yields an empty text.
        if (!ix.isValid() || ix.row() + 1 >= int(FList.Rows.size()) || ix.column() >= FList.ColCount)
            return {};
        if (role != Qt::DisplayRole)
            return {};
        return FList.Rows[size_t(ix.row() + 1)].value(ix.column());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || FList.Rows.empty())
            return {};
        if (o == Qt::Vertical)
            return section + 1;
        return FList.Rows[0].value(section);
    }
    void Refresh()
    {
        // Nothing changes between the two calls, as the listing is rebuilt elsewhere; the reset
        // only makes the view ask again for counts, headers and cells.
        beginResetModel();
        endResetModel();
    }

private:
    const TPagePropList& FList;
};

namespace {
QLabel* PagePropLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
}

TShowPagePropDlg::TShowPagePropDlg(QWidget* owner, TPagePropEnv env) : QDialog(owner), FList(std::move(env))
{
    setObjectName(QStringLiteral("ShowPagePropDlg"));
    setFixedSize(658, 639);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 658, 609);

    PgCtrlDB = new QTabWidget(Panel1);
    PgCtrlDB->setObjectName(QStringLiteral("PgCtrlDB"));
    PgCtrlDB->setGeometry(4, 4, 651, 595);

    TabSheetPage = new QWidget;
    TabSheetPage->setObjectName(QStringLiteral("TabSheetPage"));
    GroupBox1 = new QGroupBox(TabSheetPage);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(6, 2, 425, 178);
    Label1 = PagePropLabel(GroupBox1, "Label1");
    Label1->setGeometry(8, 18, 409, 153);
    ImgPage = PagePropLabel(GroupBox1, "ImgPage");
    ImgPage->setGeometry(8, 18, 409, 153);
    RG_SetDisp = new QGroupBox(TabSheetPage);
    RG_SetDisp->setObjectName(QStringLiteral("RG_SetDisp"));
    RG_SetDisp->setProperty("RadioGroup", true);
    RG_SetDisp->setGeometry(437, 2, 201, 66);
    auto* disp = new QVBoxLayout(RG_SetDisp);
    disp->setContentsMargins(8, 2, 8, 2);
    disp->setSpacing(0);
    for (QRadioButton*& item : DispItems) {
        item = new QRadioButton(RG_SetDisp);
        disp->addWidget(item);
    }
    GB_PageSelect = new QGroupBox(TabSheetPage);
    GB_PageSelect->setObjectName(QStringLiteral("GB_PageSelect"));
    GB_PageSelect->setGeometry(437, 70, 201, 110);
    LsbPageSelect = new QListWidget(GB_PageSelect);
    LsbPageSelect->setObjectName(QStringLiteral("LsbPageSelect"));
    LsbPageSelect->setGeometry(8, 18, 185, 86);
    PgCtrlDB->addTab(TabSheetPage, QString());

    TabSheetStartPage = new QWidget;
    TabSheetStartPage->setObjectName(QStringLiteral("TabSheetStartPage"));
    GroupBox2 = new QGroupBox(TabSheetStartPage);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    GroupBox2->setGeometry(6, 2, 632, 170);
    Label2 = PagePropLabel(GroupBox2, "Label2");
    Label2->setGeometry(119, 18, 393, 145);
    ImgStartPage = PagePropLabel(GroupBox2, "ImgStartPage");
    ImgStartPage->setGeometry(119, 18, 393, 145);
    PgCtrlDB->addTab(TabSheetStartPage, QString());

    TabSheetAll = new QWidget;
    TabSheetAll->setObjectName(QStringLiteral("TabSheetAll"));
    PgCtrlDB->addTab(TabSheetAll, QString());

    // The model keeps a reference to FList, while Qt deletes the model as a child of this dialog.
    FModel = new TPagePropModel(FList, this);
    StrGridNormal = new QTableView(Panel1);
    StrGridNormal->setObjectName(QStringLiteral("StrGridNormal"));
    StrGridNormal->setModel(FModel);
    StrGridNormal->verticalHeader()->hide();
    StrGridNormal->verticalHeader()->setDefaultSectionSize(20);
    // FillGrid makes column 0 only 7 pixels wide; a larger minimum here would widen it.
    StrGridNormal->horizontalHeader()->setMinimumSectionSize(7);
    StrGridNormal->horizontalHeader()->setDefaultSectionSize(120);
    StrGridNormal->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGridNormal->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is a sibling of the tab control, not a child of a tab page, so one grid serves all
    // tabs. It has to lie above the tab control to be seen.
    StrGridNormal->raise();

    OKBtn = new QPushButton(this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setGeometry(470, 610, 80, 25);
    BtnSaveAs = new QPushButton(this);
    BtnSaveAs->setObjectName(QStringLiteral("BtnSaveAs"));
    BtnSaveAs->setGeometry(560, 610, 90, 25);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->hide();
    HelpBtn = new QPushButton(this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->hide();

    // Connected only after the tabs are added: the first addTab already emits currentChanged, and
    // FormShow needs widgets that did not exist then.
    connect(PgCtrlDB, &QTabWidget::currentChanged, this, [this] { FormShow(PgCtrlDB); });
    for (QRadioButton* item : DispItems)
        connect(item, &QRadioButton::toggled, this, [this](bool on) {
            // A switch between the two buttons toggles both. Only the one turned on acts, so the
            // listing is filled once per change.
            if (on)
                RG_SetDispClick(RG_SetDisp);
        });
    // A click or an arrow key that changes the selected page.
    connect(LsbPageSelect, &QListWidget::currentRowChanged, this, [this] { RG_SetDispClick(LsbPageSelect); });
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(OKBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(BtnSaveAs, &QPushButton::clicked, this, [this] { BtnSaveAsClick(BtnSaveAs); });

    ShowPagePropDlg = this;
    FormCreate(this);
}

TShowPagePropDlg::~TShowPagePropDlg()
{
    // Hidden while the listing still lives: hiding lays the grid out again, and its model
    // reads the listing's headers (the base class would hide it after FList is gone).
    hide();
    // FormDestroy
    ResetGrid();
    // Another instance may have put itself in the global since, and its pointer must stay.
    if (ShowPagePropDlg == this)
        ShowPagePropDlg = nullptr;
}

void TShowPagePropDlg::FormCreate(QObject*)
{
    PgCtrlDB->setTabVisible(PageTab, true);
    PgCtrlDB->setTabVisible(StartTab, true);
    PgCtrlDB->setTabVisible(AllTab, false);
    // Keeps the tab selection from running FormShow; the first filling is left to showEvent.
    const QSignalBlocker block(PgCtrlDB);
    PgCtrlDB->setCurrentIndex(PageTab);
    BtnSaveAs->setEnabled(true);
    // This does reach RG_SetDispClick through the toggled signal, so the model and the page list
    // must exist by now. The page list is still empty, so the picture is cleared and no page is
    // added.
    DispItems[0]->setChecked(true);
}

void TShowPagePropDlg::showEvent(QShowEvent* event)
{
    // Only the first showing fills the dialog. Hiding and showing it again keeps the chosen page
    // and the rows.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

int TShowPagePropDlg::DispChoice() const
{
    for (int i = 0; i < 2; ++i)
        if (DispItems[i]->isChecked())
            return i;
    return -1;
}

void TShowPagePropDlg::SetDispChoice(int choice)
{
    // A choice out of range leaves the buttons as they are, and choosing the checked button again
    // emits no signal.
    if (choice >= 0 && choice < 2)
        DispItems[choice]->setChecked(true);
}

void TShowPagePropDlg::PlaceGrid(int top, int height)
{
    StrGridNormal->setGeometry(8, top, 633, height);
}

void TShowPagePropDlg::ShowPicture(QLabel* img, const QImage& pic)
{
    if (pic.isNull())
        img->clear();
    else
        img->setPixmap(QPixmap::fromImage(pic));
    // Paints at once instead of waiting for the event loop, so the picture appears before the grid
    // is filled.
    img->repaint();
}

void TShowPagePropDlg::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    switch (PgCtrlDB->currentIndex()) {
    case PageTab: {
        PlaceGrid(216, 370);
        LsbPageSelect->setEnabled(true);
        if (DispChoice() < 0)
            SetDispChoice(0);
        // Clearing the list and selecting its first row would each start a full refill; the single
        // call at the end of the method does it instead.
        const QSignalBlocker block(LsbPageSelect);
        LsbPageSelect->clear();
        const auto* pages = FList.Env().Pages;
        // Items are added in page order, so the list row is the page index that DrawPageThumb and
        // AddPage receive. Row 3 reads "3: " and the title of page 3.
        for (int i = 0; i < FList.PageCount(); ++i)
            LsbPageSelect->addItem(QString::number(i) + QStringLiteral(": ") + (*pages)[size_t(i)]->Title);
        // Every showing of the page tab starts at the first page.
        if (LsbPageSelect->count() > 0)
            LsbPageSelect->setCurrentRow(0);
        break;
    }
    case StartTab:
        PlaceGrid(208, 370);
        ShowPicture(ImgStartPage, FList.StartPicture(FList.StartScale()));
        break;
    default:
        PlaceGrid(32, 560);
        break;
    }
    RG_SetDispClick(this);
}

void TShowPagePropDlg::RG_SetDispClick(QObject*)
{
    if (DispChoice() == 0) {
        LsbPageSelect->setEnabled(true);
        // This is -1 when no page is selected, as in a project without pages.
        const int page = LsbPageSelect->currentRow();
        // No page to show: an empty picture.
        ShowPicture(ImgPage, page >= 0 ? FList.DrawPageThumb(page, FList.ThumbScale()) : QImage());
    } else {
        LsbPageSelect->setEnabled(false);
        ShowPicture(ImgPage, QImage());
    }
    // Runs for either choice, since the rows depend on the current tab as well as on the buttons.
    FillGrid();
}

void TShowPagePropDlg::ResetGrid()
{
    FList.ResetGrid();
    if (FModel)
        FModel->Refresh();
}

void TShowPagePropDlg::FillGrid()
{
    // The old rows go first, so a page tab without pages adds nothing to the emptied listing.
    FList.ResetGrid();
    switch (PgCtrlDB->currentIndex()) {
    case PageTab:
        PlaceGrid(216, 370);
        if (LsbPageSelect->count() > 0) {
            FList.BeginFill();
            // Without a selected row the first page is taken; the count tested above shows that it
            // exists.
            FList.AddPage(std::max(LsbPageSelect->currentRow(), 0));
            FList.EndFill();
        }
        break;
    case StartTab:
        PlaceGrid(208, 370);
        FList.BeginFill();
        // The second choice adds the project-wide records; with the first, the filling is begun
        // and ended with no records between.
        if (DispChoice() == 1)
            FList.AddSysRecords();
        FList.EndFill();
        break;
    default:
        PlaceGrid(32, 561);
        FList.FillAll();
        break;
    }
    // Comes before the widths are set, because the view must know the new columns before they can
    // be sized.
    FModel->Refresh();
    static constexpr int widths[] = {7, 186, 120, 120, 120};
    // The names show whole, however long the language makes them.
    const QFontMetrics fm(StrGridNormal->font());
    int names = widths[1];
    // Thousands of rows share a score of names: each is measured once.
    QSet<QString> measured;
    // Row 0 is measured too, so the header of the name column also counts towards its width.
    for (const QStringList& row : FList.Rows)
        if (row.size() > 1 && !measured.contains(row[1])) {
            measured.insert(row[1]);
            // 12 pixels of margin are added and the result is kept between 186 and 400. A name 250
            // wide gives 262, one 100 wide leaves 186, and one 500 wide is held at 400.
            names = std::max(names, std::min(fm.horizontalAdvance(row[1]) + 12, 400));
        }
    // Columns 0 to 4 take their width from the table, except column 1, which takes the measured
    // one; further columns get 120.
    for (int c = 0; c < FList.ColCount; ++c)
        StrGridNormal->setColumnWidth(c, c == 1 ? names : c < 5 ? widths[c] : 120);
}

void TShowPagePropDlg::BtnSaveAsClick(QObject*)
{
    // The export covers the whole project, so the dialog first moves to the tab that lists
    // everything. If it is already there, the rows are complete.
    if (PgCtrlDB->currentIndex() != AllTab) {
        // The order matters: the target tab is shown and selected before the others are hidden.
        // Hiding the current tab would make the control choose another one and emit
        // currentChanged.
        PgCtrlDB->setTabVisible(AllTab, true);
        {
            const QSignalBlocker block(PgCtrlDB);
            PgCtrlDB->setCurrentIndex(AllTab);
        }
        // No later step of this class shows these two tabs again, so after the first export the
        // dialog stays on the whole listing.
        PgCtrlDB->setTabVisible(PageTab, false);
        PgCtrlDB->setTabVisible(StartTab, false);
        PlaceGrid(32, 560);
        // The blocked signal did not fill the grid, and the export dialog reads FList directly, so
        // the rows must be complete before it opens.
        FillGrid();
    }
    TSaveAsDlg dlg(this, FList);
    UiSeams::ExecDialog(dlg);
    // The export's close refreshes the listing.
    FormShow(&dlg);
}

void TShowPagePropDlg::OKBtnClick(QObject*) { accept(); }

void TShowPagePropDlg::CancelBtnClick(QObject*) { reject(); }
