/*
 * Builds the meter dialog's widgets and hands each user event to FLogic, which holds the control
 * states and the rules. The constructor creates the controls, binds them to the logic's states,
 * then connects the signals. FormShow applies the language texts and lets the logic load the
 * states from the object. Edits stay in those states until OK, so Cancel has nothing to undo.
 */
#include "objdialogs/TMeterSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TMeterSet::TMeterSet(QWidget* owner, TDlgContext& ctx, TKivObj& obj) : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("MeterSet"));
    auto* top = new QVBoxLayout(this);
    DevRefGp = AddrGroup(this, "DevRefGp", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    top->addWidget(DevRefGp);
    StyleGp = RadioGroup(this, "StyleGp", 2);
    // Two columns.
    auto* cols = new QHBoxLayout;
    // The buttons are moved to the new row before the old layout goes. Deleting a QLayout leaves
    // its widgets alive, and a widget refuses setLayout while it still has a layout.
    for (QRadioButton* r : StyleGp->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        cols->addWidget(r);
    delete StyleGp->layout();
    StyleGp->setLayout(cols);
    top->addWidget(StyleGp);
    auto* g = new QGridLayout;
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 4);
    Int_Lab = Label(this, "Int_Lab");
    Int_Box = Box(this, "Int_Box", 0);
    Dec_Lab = Label(this, "Dec_Lab");
    Dec_Box = Box(this, "Dec_Box", 0);
    Max_Lab = Label(this, "Max_Lab");
    Max_Txt = Edit(this, "Max_Txt");
    Min_Lab = Label(this, "Min_Lab");
    Min_Txt = Edit(this, "Min_Txt");
    MainS_Lab = Label(this, "MainS_Lab");
    MainS_Txt = Edit(this, "MainS_Txt");
    SubS_Lab = Label(this, "SubS_Lab");
    SubS_Txt = Edit(this, "SubS_Txt");
    Font_Lab = Label(this, "Font_Lab");
    Font_Box = Box(this, "Font_Box", 4);
    AddRows(g, {{ValType_Lab, ValType_Box}, {Int_Lab, Int_Box}, {Dec_Lab, Dec_Box}, {Max_Lab, Max_Txt},
                {Min_Lab, Min_Txt}, {MainS_Lab, MainS_Txt}, {SubS_Lab, SubS_Txt}, {Font_Lab, Font_Box}});
    top->addLayout(g);
    top->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));

    // The names listed by Controls() are the object names given to the widgets above, so a rename
    // must be made in both places.
    FBinder.Bind(this, FLogic.Controls());
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    // textChanged also fires when code sets the text, so an address written by the logic passes
    // the same limit as a typed one.
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
    // activated fires only on a user's choice. Selecting the stored type from code therefore does
    // not reset the digits and limits.
    connect(ValType_Box, &QComboBox::activated, this, [this] { ValType_BoxChange(ValType_Box); });
}

void TMeterSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Run([this] { FLogic.FormShow(); });
}

void TMeterSet::OkBtnClick(QObject*)
{
    // The dialog closes only when RunOk returns true; after a refusal it stays open with the
    // entries in place.
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

void TMeterSet::CancelBtnClick(QObject*) { reject(); }

void TMeterSet::RefBtnClick(QObject*)
{
    // The first callback fills the picker from the dialog's address, the second takes the picked
    // address back.
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); });
}

void TMeterSet::ValType_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValType_BoxChange(); }); }
void TMeterSet::DevRefTxtChange(QObject*) { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); }
