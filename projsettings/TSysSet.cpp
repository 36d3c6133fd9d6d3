/*
 * Builds the system responses window in code and links its widgets to the control states of
 * TSysSetLogic. The first show event fills the logic and pushes its state to the widgets; after
 * that, user actions run a logic handler through the binder. The picker button pulls the widgets'
 * contents, lets the picker change the reference and pushes the result back. OK closes the window
 * when the logic takes the input, Cancel clears the setting and closes, and Close leaves the logic
 * alone.
 */
#include "projsettings/TSysSet.h"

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

namespace {
// The name equals the control's key in TSysSetLogic::Controls(), so change both together; the same
// holds for Group.
QRadioButton* Radio(QWidget* parent, const char* name)
{
    auto* r = new QRadioButton(parent);
    r->setObjectName(QLatin1String(name));
    return r;
}

QGroupBox* Group(QWidget* parent, const char* name)
{
    auto* g = new QGroupBox(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}
}

TSysSet::TSysSet(QWidget* owner, TSysSetEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("SysSet"));
    auto* top = new QVBoxLayout(this);

    QGroupBox* devGp = AddrGroup(this, "GroupBox1", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    auto* kinds = new QHBoxLayout;
    // Qt makes radio buttons with one parent exclude each other. These three share devGp and form
    // one choice; On_Rdo and Off_Rdo share GB_Condition and form another.
    Bit_Rdo = Radio(devGp, "Bit_Rdo");
    Val_Rdo = Radio(devGp, "Val_Rdo");
    Lsb_Rdo = Radio(devGp, "Lsb_Rdo");
    for (QRadioButton* r : {Bit_Rdo, Val_Rdo, Lsb_Rdo})
        kinds->addWidget(r);
    kinds->addStretch(1);
    // The kind row goes below whatever AddrGroup laid out. In a grid of one row and two columns it
    // lands in row 1 and spans both columns.
    if (auto* box = qobject_cast<QBoxLayout*>(devGp->layout()))
        box->addLayout(kinds);
    else if (auto* grid = qobject_cast<QGridLayout*>(devGp->layout()))
        grid->addLayout(kinds, grid->rowCount(), 0, 1, grid->columnCount());
    top->addWidget(devGp);

    auto* middle = new QHBoxLayout;
    GB_Condition = Group(this, "GB_Condition");
    auto* cond = new QVBoxLayout(GB_Condition);
    On_Rdo = Radio(GB_Condition, "On_Rdo");
    Off_Rdo = Radio(GB_Condition, "Off_Rdo");
    cond->addWidget(On_Rdo);
    cond->addWidget(Off_Rdo);
    middle->addWidget(GB_Condition);
    GB_ValueSet = Group(this, "GB_ValueSet");
    auto* vs = new QGridLayout(GB_ValueSet);
    ValType_Box = Box(GB_ValueSet, "ValType_Box", 4);
    ValLen_Box = Box(GB_ValueSet, "ValLen_Box", 2);
    AddRows(vs, {{Label(GB_ValueSet, "ValType_Lab"), ValType_Box}, {Label(GB_ValueSet, "ValLen_Lab"), ValLen_Box}});
    middle->addWidget(GB_ValueSet, 1);
    top->addLayout(middle);

    // The condition group and the value group share one place.
    GB_CondVal = Group(this, "GB_CondVal");
    auto* cv = new QGridLayout(GB_CondVal);
    // Made with no entries of its own; the comparison texts come from the logic's Comp_Box state.
    Comp_Box = Box(GB_CondVal, "Comp_Box", 0);
    Comp_Txt = Edit(GB_CondVal, "Comp_Txt");
    AddRows(cv, {{Label(GB_CondVal, "Cmp_Lab"), Comp_Box}, {Label(GB_CondVal, "Comp_Lab"), Comp_Txt}});
    top->addWidget(GB_CondVal);
    GB_SetValue = Group(this, "GB_SetValue");
    auto* sv = new QHBoxLayout(GB_SetValue);
    EdtVal = Edit(GB_SetValue, "EdtVal");
    sv->addWidget(EdtVal);
    top->addWidget(GB_SetValue);
    GB_TimeSet = Group(this, "GB_TimeSet");
    auto* ts = new QHBoxLayout(GB_TimeSet);
    CB_TimeSet = Box(GB_TimeSet, "CB_TimeSet", 4);
    ts->addWidget(CB_TimeSet);
    ts->addStretch(1);
    top->addWidget(GB_TimeSet);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = Button(this, "OkBtn");
    CancelBtn = Button(this, "CancelBtn");
    CloseBtn = Button(this, "CloseBtn");
    OkBtn->setDefault(true);
    for (QPushButton* b : {OkBtn, CancelBtn, CloseBtn})
        buttons->addWidget(b);
    top->addLayout(buttons);

    // Comes after the widgets are built, as the table names controls from all the groups above.
    FBinder.Bind(this, FLogic.Controls());
    // clicked, activated and textEdited fire on user action, not when code sets a state, so
    // pushing the logic's values into the widgets does not call these handlers again.
    connect(Bit_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Bit_RdoClick(); }); });
    connect(Val_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Val_RdoClick(); }); });
    connect(Lsb_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Lsb_RdoClick(); }); });
    connect(ValType_Box, &QComboBox::activated, this, [this] { Run([this] { FLogic.ValType_BoxChange(); }); });
    connect(ValLen_Box, &QComboBox::activated, this, [this] { Run([this] { FLogic.ValLen_BoxChange(); }); });
    connect(DevRefTxt, &QLineEdit::textEdited, this, [this] { Run([this] { FLogic.DevRefTxtChange(); }); });
    // The buttons skip Run because their handlers choose for themselves when to pull, push or
    // close.
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(CloseBtn); });
}

void TSysSet::showEvent(QShowEvent* event)
{
    // A window can be shown more than once; filling it again would overwrite what the user has
    // entered.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TSysSet::FormShow(QObject*)
{
    // The opener's caption stays over the language file's.
    const QString kept = windowTitle();
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    // The menu caption wins, then the opener's title; if both are empty, the title stays as the
    // language file left it.
    const QString caption = FLogic.Caption.isEmpty() ? kept : FLogic.Caption;
    if (!caption.isEmpty())
        setWindowTitle(caption);
    FBinder.Push();
}

void TSysSet::RefBtnClick(QObject*)
{
    // Brings the typed address into the logic first, so the picker opens on what the user sees.
    FBinder.Pull();
    const TSysSetEnv& env = FLogic.Env();
    TDevRefLogic picker({env.Dev, env.PanelModel, env.PlcType, env.Msg});
    FLogic.RefPreset(picker);
    // A dismissed picker leaves the reference as it was; the push below then shows the same
    // address again.
    if (RunDevRef(this, picker))
        FLogic.RefTake(picker);
    FBinder.Push();
}

void TSysSet::OkBtnClick(QObject*)
{
    // A refused setting keeps the window open so that the input can be corrected.
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

void TSysSet::CancelBtnClick(QObject*)
{
    // Cancel here means removing the setting, which changes the record, so the dialog ends with
    // accept() and not reject().
    FLogic.CancelBtnClick();
    accept();
}

void TSysSet::CloseBtnClick(QObject*) { reject(); }
