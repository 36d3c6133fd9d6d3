#include "print/TPrnSet.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "platform/ui/UiSeams.h"
#include "print/TPrnView.h"
#include "print/TPrnViewLogic.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

TPrnSet* PrnSet = nullptr;

namespace {
// The printer could not be started; nothing was printed.
constexpr int MsgPrinterNotStarted = 820;

QGroupBox* RadioGroup(QWidget* parent, const char* name, const QStringList& items, bool columns)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setProperty("RadioGroup", true);
    QBoxLayout* lay = columns ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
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
    return -1;
}

QCheckBox* Check(QWidget* parent, const char* name, const QString& text, int x, int y)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    c->setChecked(true);
    c->setGeometry(x, y, x < 100 ? 140 : 176, 22);
    return c;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 192, 80, 28);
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
    FPrinter->setFullPage(true);

    RdoGp = RadioGroup(this, "RdoGp", {QStringLiteral("By page"), QStringLiteral("By kind")}, true);
    RdoGp->setGeometry(8, 2, 344, 56);
    PrnItems(RdoGp)[0]->setChecked(true);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 60, 344, 126);
    FileNameChk = Check(GroupBox1, "FileNameChk", QStringLiteral("File name"), 12, 24);
    DispChk = Check(GroupBox1, "DispChk", QStringLiteral("Page picture"), 12, 52);
    TitleChk = Check(GroupBox1, "TitleChk", QStringLiteral("Page title"), 12, 80);
    PgChxChk = Check(GroupBox1, "PgChxChk", QStringLiteral("Page-change conditions"), 160, 24);
    ObjInfChk = Check(GroupBox1, "ObjInfChk", QStringLiteral("Object data"), 160, 52);

    // Below the visible client area: one logical page a sheet unless set otherwise.
    RdoGpSize = RadioGroup(this, "RdoGpSize",
                           {QStringLiteral("Bypass"), QStringLiteral("1 up"), QStringLiteral("2 up"),
                            QStringLiteral("4 up"), QStringLiteral("8 up")}, true);
    RdoGpSize->setGeometry(8, 240, 344, 48);
    PrnItems(RdoGpSize)[1]->setChecked(true);

    PreviewBtn = Button(this, "PreviewBtn", QStringLiteral("Preview"), 8);
    PrintBtn = Button(this, "PrintBtn", QStringLiteral("Print"), 96);
    SetupBtn = Button(this, "SetupBtn", QStringLiteral("Setup"), 184);
    CancelBtn = Button(this, "CancelBtn", QStringLiteral("Cancel"), 272);
    connect(PreviewBtn, &QPushButton::clicked, this, &TPrnSet::PreviewBtnClick);
    connect(PrintBtn, &QPushButton::clicked, this, &TPrnSet::PrintBtnClick);
    connect(SetupBtn, &QPushButton::clicked, this, &TPrnSet::SetupBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPrnSet::CancelBtnClick);
    PrnSet = this;
}

TPrnSet::~TPrnSet()
{
    if (PrnSet == this)
        PrnSet = nullptr;
}

void TPrnSet::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
}

void TPrnSet::FormShow()
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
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
    switch (PrnItemIndex(RdoGpSize)) {
    case 2: return 2;
    case 3: return 4;
    case 4: return 8;
    default: return 1;
    }
}

void TPrnSet::SetPrnMode(int mode)
{
    PrnItems(RdoGp).value(mode == 1 ? 1 : 0)->setChecked(true);
}

void TPrnSet::SetPagesPerSheet(int index)
{
    PrnItems(RdoGpSize).value(std::clamp(index, 0, 4))->setChecked(true);
}

void TPrnSet::CancelBtnClick()
{
    reject();
}

void TPrnSet::SetupBtnClick()
{
    QPageSetupDialog dlg(FPrinter.get(), this);
    dlg.setObjectName(QStringLiteral("PrnSetDlg"));
    UiSeams::ExecDialog(dlg);
}

bool TPrnSet::RunPrnDlg(int sheets, int& from, int& to)
{
    QPrintDialog dlg(FPrinter.get(), this);
    dlg.setObjectName(QStringLiteral("PrnDlg"));
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                   | QAbstractPrintDialog::PrintCollateCopies);
    const int last = std::max(sheets, 1);
    dlg.setMinMax(1, last);
    dlg.setFromTo(1, last);
    dlg.setPrintRange(QAbstractPrintDialog::PageRange);
    FPrinter->setCollateCopies(true);
    if (UiSeams::ExecDialog(dlg) != QDialog::Accepted)
        return false;
    // A range left empty (all pages) prints every sheet.
    from = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.fromPage() > 0 ? dlg.fromPage() : 1;
    to = dlg.printRange() == QAbstractPrintDialog::PageRange && dlg.toPage() > 0 ? dlg.toPage() : sheets;
    from = std::clamp(from, std::min(1, sheets), sheets);
    to = std::clamp(to, from, sheets);
    return true;
}

void TPrnSet::PreviewBtnClick()
{
    TPrnView view(this, FEnv, Settings(), *FPrinter);
    view.Logic().PrnMode = PrnMode();
    view.Logic().PagesPerSheet = PagesPerSheet();
    UiSeams::ExecDialog(view);
}

void TPrnSet::EnableControls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{PrintBtn, PreviewBtn, CancelBtn, SetupBtn, GroupBox1, RdoGp,
                                                      FileNameChk, DispChk, TitleChk, PgChxChk, ObjInfChk})
        w->setEnabled(on);
}

void TPrnSet::PrintBtnClick()
{
    TPrnViewLogic view(FEnv, Settings());
    view.PrnMode = PrnMode();
    view.PagesPerSheet = PagesPerSheet();
    view.SetupPrinter(*FPrinter);
    view.CountPages();
    view.CurSheet = 1;
    int from = 0, to = 0;
    if (RunPrnDlg(view.SheetCount(), from, to)) {
        EnableControls(false);
        view.FromSheet = from;
        view.ToSheet = to;
        const bool printed = view.PrintAll(*FPrinter);
        EnableControls(true);
        if (!printed)
            ShowMsg(MsgPrinterNotStarted);
        else
            accept();
    }
    view.FreePageData();
}
