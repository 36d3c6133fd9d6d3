/*
 * Builds the page-change conditions dialog, with the condition being edited on the left and the
 * list on the right, and routes each command to TPgJumpLogic. Most handlers go through Run, which
 * pulls the widgets into the states, calls the logic and pushes the states back. The device picker
 * does the same by hand around a nested dialog. The logic edits a working list; Close writes it
 * back before done() discards it.
 */
#include "projsettings/TPgJump.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefDlg.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
QRadioButton* KindRadio(QWidget* parent, const char* name)
{
    auto* r = new QRadioButton(parent);
    r->setObjectName(QLatin1String(name));
    return r;
}
}

TPgJump::TPgJump(QWidget* owner, TPgJumpEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("PgJump"));
    auto* top = new QHBoxLayout(this);

    // Left: the condition being edited.
    auto* left = new QVBoxLayout;
    auto* devGp = new QGroupBox(this);
    devGp->setObjectName(QStringLiteral("DevGp"));
    auto* dg = new QGridLayout(devGp);
    dg->addWidget(Label(devGp, "DevRef_Lab"), 0, 0);
    DevRefTxt = Edit(devGp, "DevRefTxt");
    DevRefTxt->setMinimumWidth(110);
    RefBtn = Button(devGp, "RefBtn", "...");
    RefBtn->setFixedWidth(32);
    dg->addWidget(DevRefTxt, 0, 1);
    dg->addWidget(RefBtn, 0, 2);
    auto* kinds = new QHBoxLayout;
    // Qt makes radio buttons under one parent exclusive, so these three share devGp, while the
    // choices inside DevCondGp have a parent of their own and stay independent of them.
    Bit_Rdo = KindRadio(devGp, "Bit_Rdo");
    Val_Rdo = KindRadio(devGp, "Val_Rdo");
    Lsb_Rdo = KindRadio(devGp, "Lsb_Rdo");
    kinds->addWidget(Bit_Rdo);
    kinds->addWidget(Val_Rdo);
    kinds->addWidget(Lsb_Rdo);
    kinds->addStretch(1);
    dg->addLayout(kinds, 1, 0, 1, 3);
    dg->addWidget(Label(devGp, "PgChg_Lab"), 2, 0);
    PgChg_Box = Box(devGp, "PgChg_Box", 0);
    PgChg_Box->setMinimumWidth(80);
    dg->addWidget(PgChg_Box, 2, 1, 1, 2, Qt::AlignLeft);
    PgRef_Chk = Check(devGp, "PgRef_Chk");
    PgRef_Box = Box(devGp, "PgRef_Box", 0);
    dg->addWidget(PgRef_Chk, 3, 0);
    dg->addWidget(PgRef_Box, 3, 1);
    left->addWidget(devGp);

    // The two condition groups share one place; one of them shows.
    DevCondGp = RadioGroup(this, "DevCondGp", 2);
    left->addWidget(DevCondGp);
    ValCondGp = new QGroupBox(this);
    ValCondGp->setObjectName(QStringLiteral("ValCondGp"));
    auto* vg = new QGridLayout(ValCondGp);
    ValLen_Box = Box(ValCondGp, "ValLen_Box", 2);
    ValType_Box = Box(ValCondGp, "ValType_Box", 4);
    Cmp_Box = Box(ValCondGp, "Cmp_Box", 0);
    Comp_Txt = Edit(ValCondGp, "Comp_Txt");
    AddRows(vg, {{Label(ValCondGp, "ValLen_Lab"), ValLen_Box},
                 {Label(ValCondGp, "ValType_Lab"), ValType_Box},
                 {Label(ValCondGp, "Cmp_Lab"), Cmp_Box},
                 {Label(ValCondGp, "Comp_Lab"), Comp_Txt}});
    left->addWidget(ValCondGp);
    left->addStretch(1);
    top->addLayout(left);

    // Right: the list and its commands.
    auto* right = new QVBoxLayout;
    PgChgList = new QListWidget(this);
    PgChgList->setObjectName(QStringLiteral("PgChgList"));
    PgChgList->setMinimumWidth(280);
    right->addWidget(PgChgList, 1);
    auto* buttons = new QHBoxLayout;
    AddInBtn = Button(this, "AddInBtn");
    UpdateBtn = Button(this, "UpdateBtn");
    DelBtn = Button(this, "DelBtn");
    DelAllBtn = Button(this, "DelAllBtn");
    CloseBtn = Button(this, "CloseBtn");
    for (QPushButton* b : {AddInBtn, UpdateBtn, DelBtn, DelAllBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    right->addLayout(buttons);
    top->addLayout(right, 1);
    resize(640, 300);

    FBinder.Bind(this, FLogic.Controls());
    // Row -1 means that no row is current, as in an emptied list, and there is nothing to select
    // then. FPushing keeps a row set by Push from being taken for the user's choice, which would
    // run the logic again in the middle of the update.
    connect(PgChgList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FPushing && row >= 0)
            PgChgListClick(row);
    });
    // A click on the row that is already current emits no currentRowChanged. This connection hands
    // such a row to the logic again, so a user can return to the stored condition after editing
    // the controls.
    connect(PgChgList, &QListWidget::itemClicked, this, [this] {
        if (PgChgList->currentRow() == FLogic.PgChgList.Index)
            PgChgListClick(PgChgList->currentRow());
    });
    // The signals chosen here and below come from user actions only: clicked is not emitted by
    // setChecked, activated not by setCurrentIndex, and textEdited not by setText. Push can
    // therefore set the widgets without starting these handlers.
    connect(Bit_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Bit_RdoClick(); }); });
    connect(Val_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Val_RdoClick(); }); });
    connect(Lsb_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Lsb_RdoClick(); }); });
    connect(ValLen_Box, &QComboBox::activated, this, [this] { Run([this] { FLogic.ValLen_BoxChange(); }); });
    connect(DevRefTxt, &QLineEdit::textEdited, this, [this] { Run([this] { FLogic.DevRefTxtChange(); }); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(AddInBtn, &QPushButton::clicked, this, [this] { AddInBtnClick(AddInBtn); });
    connect(UpdateBtn, &QPushButton::clicked, this, [this] { UpdateBtnClick(UpdateBtn); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(DelBtn); });
    connect(DelAllBtn, &QPushButton::clicked, this, [this] { DelAllBtnClick(DelAllBtn); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(CloseBtn); });
}

void TPgJump::showEvent(QShowEvent* event)
{
    // Loading happens on the first show only; a later show event must not replace the edits in
    // progress.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TPgJump::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    TPgJumpEnv& env = const_cast<TPgJumpEnv&>(FLogic.Env());
    // A caller's own ShowText is kept, and the message function of the widgets fills in only where
    // none was given. It is set before the logic's FormShow, so a notice from there on has
    // somewhere to go.
    if (!env.ShowText)
        env.ShowText = [](const QString& text) { ShowText(text); };
    FLogic.FormShow();
    if (!FLogic.Caption.isEmpty())
        setWindowTitle(FLogic.Caption);
    Push();
}

// The states and the list box.
void TPgJump::Push()
{
    // The flag covers the whole update, the binder's part as well as the list's, and is cleared
    // only when both agree with the logic.
    FPushing = true;
    FBinder.Push();
    {
        // Removing rows and setting the current one would emit currentRowChanged for positions
        // that are only intermediate, so the list stays silent for this block.
        const QSignalBlocker block(PgChgList);
        const QStringList& items = FLogic.PgChgList.Items;
        // Rows are reused rather than rebuilt. With 5 rows shown and 4 items left, the last row
        // goes and the other four get their texts again. takeItem hands the row over to the
        // caller, hence the delete.
        while (PgChgList->count() > items.size())
            delete PgChgList->takeItem(PgChgList->count() - 1);
        for (int i = 0; i < items.size(); ++i) {
            if (i < PgChgList->count())
                PgChgList->item(i)->setText(items[i]);
            else
                PgChgList->addItem(items[i]);
        }
        // This comes after the rows exist, since a row not yet added could not become current. An
        // index of -1 leaves the list without a current row.
        PgChgList->setCurrentRow(FLogic.PgChgList.Index);
    }
    FPushing = false;
}

void TPgJump::PgChgListClick(int row) { Run([&] { FLogic.SelectRow(row); }); }

void TPgJump::RefBtnClick(QObject*)
{
    // The preset is made from the states, so they must hold what is typed now. Run is not used
    // because the picker is a dialog of its own, and its answer decides whether anything is taken
    // over.
    FBinder.Pull();
    const TPgJumpEnv& env = FLogic.Env();
    TDevRefLogic picker({env.Dev, env.PanelModel, env.PlcType, env.Msg});
    FLogic.RefPreset(picker);
    // A cancelled picker skips RefTake, so its reference is not taken over; the push below runs in
    // both cases.
    if (TDevRefDlg::Run(this, picker))
        FLogic.RefTake(picker);
    Push();
}

void TPgJump::AddInBtnClick(QObject*) { Run([this] { FLogic.AddInBtnClick(); }); }
void TPgJump::UpdateBtnClick(QObject*) { Run([this] { FLogic.UpdateBtnClick(); }); }
void TPgJump::DelBtnClick(QObject*) { Run([this] { FLogic.DelBtnClick(); }); }
void TPgJump::DelAllBtnClick(QObject*) { Run([this] { FLogic.DelAllBtnClick(); }); }

void TPgJump::CloseBtnClick(QObject*)
{
    // This must come before accept(): accept() leads to done(), where FormClose empties the
    // working list, and the other order would write back an empty list.
    FLogic.CloseBtnClick();
    accept();
}

void TPgJump::done(int result)
{
    // Accepting, rejecting and the close box all end here, so the working list is dropped on every
    // way out. Only CloseBtnClick has copied it to the caller's list by then.
    FLogic.FormClose();
    QDialog::done(result);
}
