/*
 * Showing the dialog counts the project's pages at the preview geometry and draws one sheet into
 * an image, which the paging buttons then redraw. All of this works on the one shared FLogic,
 * where geometry, page count and current sheet have to be set in that order before a draw.
 * Printing borrows the same object: it is switched to the printer's geometry, handed to the owner,
 * and switched back if nothing was printed.
 */
#include "print/TPrnView.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "platform/ui/TUpDown.h"
#include "print/TPrnSet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPagedPaintDevice>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TPrnView* PrnView = nullptr;

namespace {
QPushButton* ViewButton(QWidget* parent, QVBoxLayout* lay, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    lay->addWidget(b);
    return b;
}

QLineEdit* HiddenEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->hide();
    return e;
}
}

// The printer is kept by reference, so it has to outlive the dialog. The owner may be null, in
// which case the print button only redraws the preview.
TPrnView::TPrnView(TPrnSet* owner, TPrintEnv env, TPrnSettings set, QPagedPaintDevice& printer)
    : QDialog(owner), FOwner(owner), FPrinter(printer), FLogic(std::move(env), set)
{
    setObjectName(QStringLiteral("PrnView"));
    setWindowTitle(QStringLiteral("Print preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    resize(649, 544);

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    PreImg = new QLabel(this);
    PreImg->setObjectName(QStringLiteral("PreImg"));
    PreImg->setAlignment(Qt::AlignCenter);
    PreImg->setStyleSheet(QStringLiteral("background: gray"));
    lay->addWidget(PreImg, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(105);
    auto* col = new QVBoxLayout(Panel1);
    PrePgBtn = ViewButton(Panel1, col, "PrePgBtn", QStringLiteral("Previous"));
    NextPgBtn = ViewButton(Panel1, col, "NextPgBtn", QStringLiteral("Next"));
    PrnBtn = ViewButton(Panel1, col, "PrnBtn", QStringLiteral("Print"));
    CancelBtn = ViewButton(Panel1, col, "CancelBtn", QStringLiteral("Close"));
    col->addStretch(1);
    FromTxt = HiddenEdit(Panel1, "FromTxt", QString());
    ToTxt = HiddenEdit(Panel1, "ToTxt", QString());
    CopyTxt = HiddenEdit(Panel1, "CopyTxt", QStringLiteral("1"));
    CopyUD = new TUpDown(Panel1);
    CopyUD->setObjectName(QStringLiteral("CopyUD"));
    CopyUD->SetRange(1, 9999);
    CopyUD->hide();
    lay->addWidget(Panel1);

    connect(PrePgBtn, &QPushButton::clicked, this, &TPrnView::PrePgBtnClick);
    connect(NextPgBtn, &QPushButton::clicked, this, &TPrnView::NextPgBtnClick);
    connect(PrnBtn, &QPushButton::clicked, this, &TPrnView::PrnBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TPrnView::CancelBtnClick);
    PrnView = this;
}

TPrnView::~TPrnView()
{
    // A newer preview may have taken the pointer over, so it is cleared only while it still names
    // this one.
    if (PrnView == this)
        PrnView = nullptr;
}

void TPrnView::showEvent(QShowEvent* event)
{
    FormShow();
    FormActivate();
    QDialog::showEvent(event);
}

void TPrnView::FormShow()
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.CurSheet = 1;
}

void TPrnView::FormActivate()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    FLogic.FreePageData();
    // The geometry has to come before the count, which measures lines by LineStep and divides the
    // total height by PageHeight.
    FLogic.SetPreviewGeometry();
    FLogic.CurY = 0;
    FLogic.TotalHeight = 0;
    FLogic.CountPages();
    // With no sheets the upper bound is still 1, because std::clamp is undefined when its high
    // bound lies below its low one. Five logical pages at two a sheet give (5 - 1) / 2 + 1 = 3
    // sheets, so a current sheet of 4 becomes 3.
    FLogic.CurSheet = std::clamp(FLogic.CurSheet, 1, std::max(FLogic.SheetCount(), 1));
    UpdateNavButtons();
    DrawSheet();
    const bool any = FLogic.PageCount > 0;
    FLogic.FromSheet = any ? 1 : 0;
    FLogic.ToSheet = any ? FLogic.SheetCount() : 0;
    FromTxt->setText(QString::number(FLogic.FromSheet));
    ToTxt->setText(QString::number(FLogic.ToSheet));
}

void TPrnView::DrawSheet()
{
    FSheet = FLogic.PreviewImage();
    PreImg->setPixmap(QPixmap::fromImage(FSheet));
}

void TPrnView::UpdateNavButtons()
{
    PrePgBtn->setEnabled(FLogic.PrevEnabled());
    NextPgBtn->setEnabled(FLogic.NextEnabled());
}

void TPrnView::NextPgBtnClick()
{
    if (!FLogic.NextEnabled())
        return;
    FLogic.NextSheet();
    UpdateNavButtons();
    DrawSheet();
}

void TPrnView::PrePgBtnClick()
{
    if (!FLogic.PrevEnabled())
        return;
    FLogic.PrevSheet();
    UpdateNavButtons();
    DrawSheet();
}

void TPrnView::EnableButtons(bool on)
{
    for (QPushButton* b : {PrnBtn, PrePgBtn, NextPgBtn, CancelBtn})
        b->setEnabled(on);
}

// The sheets are counted again on the printer's geometry: a picture's share of a logical
// page may differ from the preview's, and the printed sheets must be the ones offered.
void TPrnView::PrnBtnClick()
{
    const int shown = FLogic.CurSheet;
    FLogic.CurSheet = 1;
    FLogic.SetupPrinter(FPrinter);
    FLogic.CountPages();
    if (FOwner && FOwner->PrintView(FLogic, [this](bool on) { EnableButtons(on); })) {
        FLogic.FreePageData();
        accept();
        return;
    }
    // Back to the preview as it was.
    FLogic.SetPreviewGeometry();
    // The count made for the printer holds breaks for logical pages 3240 units high instead of
    // 540, so it cannot serve the preview. With the settings unchanged this count matches the
    // earlier preview one, and the sheet kept in shown is valid again.
    FLogic.CountPages();
    FLogic.CurSheet = shown;
    FLogic.FromSheet = FLogic.PageCount > 0 ? 1 : 0;
    FLogic.ToSheet = FLogic.SheetCount();
    // This switches on both paging buttons whatever the sheet, so UpdateNavButtons has to follow
    // to disable the one that has nowhere to go.
    EnableButtons(true);
    UpdateNavButtons();
    DrawSheet();
}

void TPrnView::CancelBtnClick()
{
    FLogic.FreePageData();
    reject();
}
