/*
 * Builds the curve dialog's widgets and hands user actions to the logic object, which holds the
 * control states, the checks and the access to the curve. The constructor creates the widgets
 * under fixed names, then binds them to the states that FLogic.Controls() lists under the same
 * names. FormShow() must run after construction: it applies the language, lets the logic load the
 * curve, then shows the caption and a possible notice. OK writes the curve through the logic,
 * Cancel leaves it as it was.
 */
#include "objdialogs/TCurveSet.h"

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

TCurveSet::TCurveSet(QWidget* owner, TDlgContext& ctx, TKivCurve& obj) : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("CurveSet"));
    auto* top = new QVBoxLayout(this);
    DevRefGp = AddrGroup(this, "DevRefGp", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    top->addWidget(DevRefGp);
    auto* g = new QGridLayout;
    VMax_Lab = Label(this, "VMax_Lab");
    VMax_Txt = Edit(this, "VMax_Txt");
    VMin_Lab = Label(this, "VMin_Lab");
    VMin_Txt = Edit(this, "VMin_Txt");
    HMax_Lab = Label(this, "HMax_Lab");
    HMax_Txt = Edit(this, "HMax_Txt");
    HMin_Lab = Label(this, "HMin_Lab");
    HMin_Txt = Edit(this, "HMin_Txt");
    AddRows(g, {{VMax_Lab, VMax_Txt}, {VMin_Lab, VMin_Txt}, {HMax_Lab, HMax_Txt}, {HMin_Lab, HMin_Txt}});
    top->addLayout(g);
    // Kept settings without a control of their own on the form.
    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* hidden = new QGridLayout(GroupBox1);
    Trig_Box = Box(GroupBox1, "Trig_Box", 4);
    Reset_Box = Box(GroupBox1, "Reset_Box", 4);
    MaxPt_Txt = Edit(GroupBox1, "MaxPt_Txt");
    hidden->addWidget(Trig_Box, 0, 0);
    hidden->addWidget(Reset_Box, 0, 1);
    hidden->addWidget(MaxPt_Txt, 0, 2);
    top->addWidget(GroupBox1);
    top->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));

    // Binding comes after the widgets are built, because the names in Controls() refer to widgets
    // that must exist by then. A control renamed here must be renamed there too.
    FBinder.Bind(this, FLogic.Controls());
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
}

void TCurveSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The language file has just set these captions. The logic quotes them when it refuses a
    // limit, so they are copied after ApplyLanguageFile(). VMax_Lab and VMin_Lab are not in
    // Controls(), which makes this copy their one way into the logic.
    FLogic.VMax_Lab.Text = VMax_Lab->text();
    FLogic.VMin_Lab.Text = VMin_Lab->text();
    FLogic.HMax_Lab.Text = HMax_Lab->text();
    FLogic.HMin_Lab.Text = HMin_Lab->text();
    FBinder.Run([this] { FLogic.FormShow(); });
    // Caption and Notice are results of the logic's FormShow(), so both are read after it has run.
    setWindowTitle(FLogic.Caption);
    if (!FLogic.Notice.isEmpty())
        ShowText(FLogic.Notice);
}

void TCurveSet::OkBtnClick(QObject*)
{
    // The dialog closes only when RunOk() returns true; otherwise it stays open with the input in
    // place.
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

void TCurveSet::CancelBtnClick(QObject*) { reject(); }

void TCurveSet::RefBtnClick(QObject*)
{
    // The first callback fills the picker from the current address, the second takes the chosen
    // address back into the logic. The curve itself is not written until OK.
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); });
}

// QLineEdit emits textChanged for setText() as well as for typing, so text set by the program
// passes through the same limit.
void TCurveSet::DevRefTxtChange(QObject*) { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); }
