/*
 * Builds the bar graph dialog's widgets and passes their events to TProgBarSetLogic, which holds
 * the rules. The constructor creates the widgets, binds them to the logic's control states and
 * then connects the signals. FormShow fills the dialog, and a successful OK closes it.
 */
#include "objdialogs/TProgBarSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TProgBarSet::TProgBarSet(QWidget* owner, TDlgContext& ctx, TProgBar& obj)
    : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("ProgBarSet"));
    auto* top = new QVBoxLayout(this);
    DevRefGp = AddrGroup(this, "DevRefGp", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    top->addWidget(DevRefGp);
    auto* g = new QGridLayout;
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 0);
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 0);
    Pos_Lab = Label(this, "Pos_Lab");
    Pos_Box = Box(this, "Pos_Box", 4);
    Max_Lab = Label(this, "Max_Lab");
    Max_Txt = Edit(this, "Max_Txt");
    Min_Lab = Label(this, "Min_Lab");
    Min_Txt = Edit(this, "Min_Txt");
    AddRows(g, {{ValType_Lab, ValType_Box}, {ValLen_Lab, ValLen_Box}, {Pos_Lab, Pos_Box}, {Max_Lab, Max_Txt},
                {Min_Lab, Min_Txt}});
    top->addLayout(g);
    top->addLayout(OkCancelRow(this, ValStOK, "ValStOK", ValStCancel, "ValStCancel"));

    // Binding comes after the widgets exist; the names in Controls() equal the object names set
    // above.
    FBinder.Bind(this, FLogic.Controls());
    connect(ValStOK, &QPushButton::clicked, this, [this] { ValStOKClick(ValStOK); });
    connect(ValStCancel, &QPushButton::clicked, this, [this] { ValStCancelClick(ValStCancel); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
    // activated fires for a user's choice, not when code sets the index, so filling the boxes in
    // FormShow does not reset the limits. Both boxes share one handler, since the limits depend on
    // type and length together.
    connect(ValType_Box, &QComboBox::activated, this, [this] { ValType_BoxChange(ValType_Box); });
    connect(ValLen_Box, &QComboBox::activated, this, [this] { ValType_BoxChange(ValLen_Box); });
}

void TProgBarSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Run([this] { FLogic.FormShow(); });
}

void TProgBarSet::ValStOKClick(QObject*)
{
    // The dialog closes when RunOk returns true, so a refused OK leaves it open.
    if (RunOk(FBinder, [this] { return FLogic.ValStOKClick(); }))
        accept();
}

void TProgBarSet::ValStCancelClick(QObject*) { reject(); }

void TProgBarSet::RefBtnClick(QObject*)
{
    // The picker starts from the edit's address and its answer goes back to the logic; the object
    // itself waits for OK.
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); });
}

void TProgBarSet::ValType_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValType_BoxChange(); }); }
void TProgBarSet::DevRefTxtChange(QObject*) { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); }
