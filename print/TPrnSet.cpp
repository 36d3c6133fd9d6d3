/*
 * Shows the print settings and carries them into a preview or a print job. One QPrinter, made with
 * the dialog, serves setup, preview and printing, so what is set on it in one step holds for the
 * next. Preview and print each read the controls anew into a view of their own. Printing prepares
 * the view's geometry and page count first, because PrintView needs the number of sheets to offer
 * a range. A successful job closes the dialog; a refused, cancelled or failed one leaves it open.
 */
#include "print/TPrnSet.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "platform/ui/UiSeams.h"
#include "print/TPrinterChoice.h"
#include "print/TPrintJob.h"
#include "print/TPrnView.h"
#include "print/TPrnViewLogic.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

// The dialog built last, or null once that one is destroyed.
TPrnSet* PrnSet = nullptr;

namespace {
QGroupBox* RadioGroup(QWidget* parent, const char* name, const QStringList& items, bool columns)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setProperty("RadioGroup", true);
    QBoxLayout* lay = columns ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    // The order of items is the index that PrnItemIndex returns, so the readers and setters below
    // depend on it.
    for (const QString& text : items)
        lay->addWidget(new QRadioButton(text, box));
    return box;
}

QList<QRadioButton*> PrnItems(QGroupBox* box)
{
    return box->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}

int PrnItemIndex(QGroupBox* box)
{
    const auto items = PrnItems(box);
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    // No button is checked; PrnMode takes this as 0 and PagesPerSheet as one page.
    return -1;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(true);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumWidth(80);
    return b;
}
}

TPrnSet::TPrnSet(QWidget* owner, TPrintEnv env, int pgScope)
    : QDialog(owner), PgScope(pgScope), FEnv(std::move(env)), FPrinter(std::make_unique<QPrinter>())
{
    setObjectName(QStringLiteral("PrnSet"));
    setWindowTitle(QStringLiteral("Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(360, 230);
    FPrinter->setResolution(TPrnViewLogic::Dpi);
    // Coordinates start at the corner of the paper, not inside the printer's margins.
    FPrinter->setFullPage(true);

    auto* top = new QVBoxLayout(this);
    RdoGp = RadioGroup(this, "RdoGp", {QStringLiteral("By page"), QStringLiteral("By kind")}, true);
    PrnItems(RdoGp)[0]->setChecked(true);
    top->addWidget(RdoGp);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* checks = new QGridLayout(GroupBox1);
    FileNameChk = Check(GroupBox1, "FileNameChk", QStringLiteral("File name"));
    DispChk = Check(GroupBox1, "DispChk", QStringLiteral("Page picture"));
    TitleChk = Check(GroupBox1, "TitleChk", QStringLiteral("Page title"));
    PgChxChk = Check(GroupBox1, "PgChxChk", QStringLiteral("Page-change conditions"));
    ObjInfChk = Check(GroupBox1, "ObjInfChk", QStringLiteral("Object data"));
    checks->addWidget(FileNameChk, 0, 0);
    checks->addWidget(DispChk, 1, 0);
    checks->addWidget(TitleChk, 2, 0);
    checks->addWidget(PgChxChk, 0, 1);
    checks->addWidget(ObjInfChk, 1, 1);
    top->addWidget(GroupBox1, 1);

    // Never shown: one logical page a sheet unless set otherwise.
    RdoGpSize = RadioGroup(this, "RdoGpSize",
                           {QStringLiteral("Bypass"), QStringLiteral("1 up"), QStringLiteral("2 up"),
                            QStringLiteral("4 up"), QStringLiteral("8 up")}, true);
    RdoGpSize->hide();
    // PagesPerSheet reads this hidden group too, and item 1 gives one page.
    PrnItems(RdoGpSize)[1]->setChecked(true);

    auto* buttons = new QHBoxLayout;
    PreviewBtn = Button(this, "PreviewBtn", QStringLiteral("Preview"));
    PrintBtn = Button(this, "PrintBtn", QStringLiteral("Print"));
    SetupBtn = Button(this, "SetupBtn", QStringLiteral("Setup"));
    CancelBtn = Button(this, "CancelBtn", QStringLiteral("Cancel"));
    for (QPushButton* b : {PreviewBtn, PrintBtn, SetupBtn, CancelBtn})
        buttons->addWidget(b);
    top->addLayout(buttons);
    connect(PreviewBtn, &QPushButton::clicked, this, &TPrnSet::PreviewBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TPrnSet::PrintBtnClick);
    connect(SetupBtn, &QPushButton::clicked, this, &TPrnSet::SetupBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPrnSet::CancelBtnClick);
    PrnSet = this;
}

TPrnSet::~TPrnSet()
{
    // A newer dialog may have taken the pointer over, and destroying an older one must not clear
    // it.
    if (PrnSet == this)
        PrnSet = nullptr;
}

void TPrnSet::showEvent(QShowEvent* event)
{
    // Texts and size are settled before the base class handles the show.
    FormShow();
    QDialog::showEvent(event);
}

void TPrnSet::FormShow()
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The dialog keeps its size unless its texts need more.
    layout()->invalidate();
    layout()->activate();
    // The larger of each side counts: a layout that needs 400 by 210 gives a dialog of 400 by 230.
    setFixedSize(QSize(360, 230).expandedTo(layout()->totalMinimumSize()));
}

TPrnSettings TPrnSet::Settings() const
{
    TPrnSettings s;
    s.FileName = FileNameChk->isChecked();
    s.Disp = DispChk->isChecked();
    s.Title = TitleChk->isChecked();
    s.PgChx = PgChxChk->isChecked();
    s.ObjInf = ObjInfChk->isChecked();
    s.PgScope = PgScope;
    return s;
}

int TPrnSet::PrnMode() const
{
    return std::max(0, PrnItemIndex(RdoGp));
}

int TPrnSet::PagesPerSheet() const
{
    // The cases are item positions, not page counts. Bypass, 1 up and no choice at all give 1.
    switch (PrnItemIndex(RdoGpSize)) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 1;
    }
}

void TPrnSet::SetPrnMode(int mode)
{
    // A mode other than 1 selects the first item, by page.
    PrnItems(RdoGp).value(mode == 1 ? 1 : 0)->setChecked(true);
}

void TPrnSet::SetPagesPerSheet(int index)
{
    // Takes the item's position, not the number of pages: 3 checks "4 up", which PagesPerSheet
    // then returns as 4. Values outside 0 to 4 go to the nearest end.
    PrnItems(RdoGpSize).value(std::clamp(index, 0, 4))->setChecked(true);
}

void TPrnSet::CancelBtnClick()
{
    reject();
}

void TPrnSet::SetupBtnClick()
{
    // The dialog works on FPrinter itself, so an accepted paper or orientation reaches the next
    // preview and print.
    QPageSetupDialog dlg(FPrinter.get(), this);
    dlg.setObjectName(QStringLiteral("PrnSetDlg"));
    UiSeams::ExecDialog(dlg);
}

bool TPrnSet::RunPrnDlg(int sheets, int& from, int& to)
{
    return ChoosePrinter(this, *FPrinter, sheets, from, to);
}

void TPrnSet::PreviewBtnClick()
{
    TPrnView view(this, FEnv, Settings(), *FPrinter);
    // The settings go in through the constructor, but the mode and the pages per sheet must be set
    // before the dialog runs.
    view.Logic().PrnMode = PrnMode();
    view.Logic().PagesPerSheet = PagesPerSheet();
    UiSeams::ExecDialog(view);
}

void TPrnSet::EnableControls(bool on)
{
    // The hidden RdoGpSize is left out, as nobody can click it.
    for (QWidget* w : std::initializer_list<QWidget*>{PrintBtn, PreviewBtn, CancelBtn, SetupBtn, GroupBox1, RdoGp,
                                                      FileNameChk, DispChk, TitleChk, PgChxChk, ObjInfChk})
        w->setEnabled(on);
}

// Runs the print dialog and the job for a prepared view. The enable callback lets the caller
// choose which controls are off meanwhile; it is not called when there is nothing to print or the
// dialog is cancelled.
bool TPrnSet::PrintView(TPrnViewLogic& view, const std::function<void(bool)>& enable)
{
    // Settings that give no sheet print nothing: the dialog stays for another choice.
    if (view.SheetCount() == 0) {
        ShowMsg(MsgNothingToPrint);
        return false;
    }
    int from = 0, to = 0;
    if (!RunPrnDlg(view.SheetCount(), from, to))
        return false;
    // Off until the job ends, so that no click changes the shared printer or starts a second job;
    // on again whether or not it printed.
    enable(false);
    view.FromSheet = from;
    view.ToSheet = to;
    // Read only after the print dialog, which sets the copies, the order and the output file that
    // decide it.
    view.Order = JobSheetOrder(*FPrinter);
    // The view paints on the device it is handed, which is the PDF writer instead of FPrinter when
    // the job goes to a file.
    const bool printed = RunPrintJob(*FPrinter, [&view](QPagedPaintDevice& d) { return view.PrintAll(d); });
    enable(true);
    return printed;
}

void TPrnSet::PrintBtnClick()
{
    TPrnViewLogic view(FEnv, Settings());
    view.PrnMode = PrnMode();
    view.PagesPerSheet = PagesPerSheet();
    // The printer's geometry comes before the count, and both before PrintView, which asks for
    // SheetCount.
    view.SetupPrinter(*FPrinter);
    view.CountPages();
    view.CurSheet = 1;
    if (PrintView(view, [this](bool on) { EnableControls(on); }))
        accept();
    // Reached after accept as well, which only ends the dialog's loop and returns here.
    view.FreePageData();
}
