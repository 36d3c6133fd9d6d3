/*
 * Shows an operation chain of four rows and leaves its state to the logic object the caller passed
 * in. A row handler calls its counterpart there and then Push, which copies texts, button states
 * and the menu state onto the widgets; no value is read back from a widget. An operator is chosen
 * in two steps: the press marks a row as pending, and the menu item then acts on whichever row is
 * pending, without being told its number.
 */
#include "objdialogs/TDlgOper.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/PickerEnv.h"
#include "objdialogs/TDlgOperLogic.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TDlgOper::TDlgOper(QWidget* owner, TDlgContext& ctx, TDlgOperLogic& logic)
    : TFormShowDlg(owner), FCtx(ctx), FLogic(logic)
{
    setObjectName(QStringLiteral("DlgOper"));
    auto* top = new QVBoxLayout(this);
    auto* line = new QHBoxLayout;
    LabOperation = Label(this, "LabOperation");
    // A chain of four rows runs longer than any dialog width: the line scrolls sideways.
    auto* chain = stListScroll = new QScrollArea(this);
    chain->setObjectName(QStringLiteral("stListScroll"));
    // The label may fill the view but does not shrink below the width its text needs; past that
    // width the horizontal bar appears.
    chain->setWidgetResizable(true);
    chain->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chain->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    chain->setMinimumWidth(320);
    stList = new QLabel(chain);
    stList->setObjectName(QStringLiteral("stList"));
    stList->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chain->setWidget(stList);
    line->addWidget(LabOperation);
    line->addWidget(chain, 1);
    top->addLayout(line);

    pmop = new QMenu(this);
    pmop->setObjectName(QStringLiteral("pmop"));
    mmoMath = pmop->addMenu(QString());
    mmoMath->setObjectName(QStringLiteral("mmoMath"));
    mmoLogic = pmop->addMenu(QString());
    mmoLogic->setObjectName(QStringLiteral("mmoLogic"));
    const auto& ops = TDlgOperLogic::Operators();
    // The tag is both the index into the operator table and the argument handed back on a click.
    // Tags 1 to 4 go under mmoMath and 5 to 8 under mmoLogic, so tag 6 becomes the item MmoOR of
    // the second submenu. Reordering the table would move items between the submenus.
    for (int tag = 1; tag <= 8; ++tag) {
        QMenu* sub = tag <= 4 ? mmoMath : mmoLogic;
        QAction* a = sub->addAction(QString());
        a->setObjectName(QLatin1String(ops[size_t(tag)].Item));
        connect(a, &QAction::triggered, this, [this, tag] { MmoAddClick(tag); });
    }
    QAction* clr = pmop->addAction(QString());
    clr->setObjectName(QStringLiteral("mmClr"));
    connect(clr, &QAction::triggered, this, [this, clr] { mmClrClick(clr); });

    auto* rows = new QGridLayout;
    // The literal 4 here, in Push and in the header's arrays must agree with TDlgOperLogic::Rows,
    // since the row number indexes the arrays of both classes.
    for (int i = 0; i < 4; ++i) {
        auto* tb = new QToolButton(this);
        tb->setObjectName(QStringLiteral("tbop%1").arg(i));
        tb->setText(QStringLiteral("±"));
        // The row is made pending before its menu drops, so the choice lands on it: a menu
        // the button drops by itself opens before the button reports the press.
        connect(tb, &QToolButton::pressed, this, [this, i] { DropMenu(i); });
        tbop[size_t(i)] = tb;
        auto* opr = new QLabel(this);
        opr->setObjectName(QStringLiteral("stOpr%1").arg(i));
        opr->setMinimumWidth(24);
        opr->setAlignment(Qt::AlignCenter);
        stOpr[size_t(i)] = opr;
        auto* opd = new QLabel(this);
        opd->setObjectName(QStringLiteral("stOP%1").arg(i));
        opd->setMinimumWidth(120);
        opd->setFrameShape(QFrame::StyledPanel);
        stOP[size_t(i)] = opd;
        auto* dev = new QPushButton(QStringLiteral("..."), this);
        dev->setObjectName(QStringLiteral("BtnDev%1").arg(i));
        dev->setProperty("Tag", i);
        connect(dev, &QPushButton::clicked, this, [this, i] { BtnDev0Click(i); });
        BtnDev[size_t(i)] = dev;
        auto* c = new QPushButton(QStringLiteral("CLR"), this);
        c->setObjectName(QStringLiteral("BtnClr%1").arg(i));
        c->setProperty("Tag", i);
        connect(c, &QPushButton::clicked, this, [this, i] { BtnClr0Click(i); });
        BtnClr[size_t(i)] = c;
        rows->addWidget(tb, i, 0);
        rows->addWidget(opr, i, 1);
        rows->addWidget(opd, i, 2);
        rows->addWidget(dev, i, 3);
        rows->addWidget(c, i, 4);
    }
    top->addLayout(rows);
    auto* buttons = new QHBoxLayout;
    BtnOk = Button(this, "BtnOk");
    BtnOk->setDefault(true);
    BtnCancel = Button(this, "BtnCancel");
    buttons->addStretch(1);
    buttons->addWidget(BtnOk);
    buttons->addWidget(BtnCancel);
    top->addLayout(buttons);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(BtnOk); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(BtnCancel); });
}

void TDlgOper::Push()
{
    stList->setText(FLogic.stList.Text);
    // Room for the line and the scroll bar under it in the font of now.
    stListScroll->setFixedHeight(stList->sizeHint().height()
                                 + stListScroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent)
                                 + 2 * stListScroll->frameWidth());
    for (int i = 0; i < 4; ++i) {
        stOpr[size_t(i)]->setText(FLogic.stOpr[size_t(i)].Text);
        stOP[size_t(i)]->setText(FLogic.stOP[size_t(i)].Text);
        // setDown emits no pressed signal, so this cannot drop the menu again. It keeps the button
        // down while its row is pending and raises it afterwards.
        tbop[size_t(i)]->setDown(FLogic.Down[size_t(i)]);
    }
    mmoLogic->setEnabled(FLogic.LogicMenuEnabled);
}

// The language's texts go on first and the values after them, so whatever text a value label was
// given, Push has the last word.
void TDlgOper::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    Push();
}

void TDlgOper::tbop0MouseDown(int row)
{
    FLogic.tbopMouseDown(row);
    Push();
}

void TDlgOper::DropMenu(int row)
{
    // This also pushes LogicMenuEnabled, so the logic submenu is already greyed for a float chain
    // when the menu opens.
    tbop0MouseDown(row);
    QToolButton* tb = tbop[size_t(row)];
    // exec blocks until the menu closes, and the chosen item's handler runs within it. MenuClosed
    // below therefore finds the row already released after a choice and changes nothing.
    pmop->exec(tb->mapToGlobal(QPoint(0, tb->height())));
    // Closed without a choice: the row is no longer pending, or the next row's choice
    // would land on it.
    FLogic.MenuClosed(row);
    Push();
}

void TDlgOper::MmoAddClick(int tag)
{
    FLogic.MmoAddClick(tag);
    Push();
}

void TDlgOper::mmClrClick(QObject*)
{
    FLogic.mmClrClick();
    Push();
}

// The picker works on its own copy of the row's operand, which BtnDevTake writes back only when ok
// is true. The call is made after a cancel as well, as it also rebuilds the texts.
void TDlgOper::BtnDev0Click(int row)
{
    TDevRefLogic picker(PickerEnv(FCtx));
    FLogic.BtnDevPreset(row, picker);
    const bool ok = RunDevRef(this, picker);
    FLogic.BtnDevTake(row, picker, ok);
    Push();
}

void TDlgOper::BtnClr0Click(int row)
{
    FLogic.BtnClr0Click(row);
    Push();
}

void TDlgOper::BtnOkClick(QObject*)
{
    const TDlgMsg m = FLogic.BtnOkClick();
    // A refused chain leaves the dialog open with its rows untouched, so the user can complete or
    // clear the row at fault.
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    accept();
}

// Rows are edited directly in FLogic, and rejecting does not restore them. The caller must check
// the dialog's result before it uses what the logic holds.
void TDlgOper::BtnCancelClick(QObject*) { reject(); }
