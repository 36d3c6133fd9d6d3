/*
 * Builds the device lamp dialog and runs its logic between a pull of the widgets into the control
 * states and a push back. The path depends on the lamp: a plain one picks a device address, one
 * linked to a drive goes through the drive parameter picker. OK closes the dialog only if the
 * logic accepts the input.
 */
#include "objdialogs/TDevStaSet.h"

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
#include <QVBoxLayout>

using namespace DlgWidgets;

TDevStaSet::TDevStaSet(QWidget* owner, TDlgContext& ctx, TKivDevBmp& obj) : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("DevStaSet"));
    auto* top = new QVBoxLayout(this);
    GroupBox1 = AddrGroup(this, "GroupBox1", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    top->addWidget(GroupBox1);
    ProdName = Label(this, "ProdName");
    top->addWidget(ProdName);
    auto* bitRow = new QHBoxLayout;
    Label1 = Label(this, "Label1");
    QK_StaBitTxt = Edit(this, "QK_StaBitTxt");
    bitRow->addWidget(Label1);
    bitRow->addWidget(QK_StaBitTxt);
    bitRow->addStretch(1);
    top->addLayout(bitRow);
    auto* g = new QGridLayout;
    ON_Lab = Label(this, "ON_Lab");
    ON_Box = Box(this, "ON_Box", 0);
    OFF_Lab = Label(this, "OFF_Lab");
    OFF_Box = Box(this, "OFF_Box", 0);
    AddRows(g, {{ON_Lab, ON_Box}, {OFF_Lab, OFF_Box}});
    top->addLayout(g);
    top->addLayout(OkCancelRow(this, DevStOK, "DevStOK", DevStCancel, "DevStCancel"));

    FBinder.Bind(this, FLogic.Controls());
    connect(DevStOK, &QPushButton::clicked, this, [this] { DevStOKClick(DevStOK); });
    connect(DevStCancel, &QPushButton::clicked, this, [this] { DevStCancelClick(DevStCancel); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
}

// The logic's picture lists hold blank texts, so after the states are pushed LampIcons() must run
// for both boxes.
void TDevStaSet::Push()
{
    FBinder.Push();
    LampIcons(ON_Box);
    LampIcons(OFF_Box);
}

void TDevStaSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // Pulled before the logic runs, because for a new linked lamp FormShow() converts the
    // parameter number it finds in the address edit.
    FBinder.Pull();
    FLogic.FormShow();
    Push();
    if (FLogic.OpenNotice.Failed())
        ShowText(FLogic.OpenNotice.Text);
}

void TDevStaSet::DevStOKClick(QObject*)
{
    FBinder.Pull();
    const TDlgMsg m = FLogic.DevStOKClick();
    // Pushed before the result is tested, so the widgets match the logic when a message appears.
    Push();
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    accept();
}

// Writes nothing, but does not undo a conversion that FormShow() has already stored in the lamp.
void TDevStaSet::DevStCancelClick(QObject*) { reject(); }

void TDevStaSet::RefBtnClick(QObject*)
{
    if (!FLogic.Linked()) {
        // The additional callback passes this class's own Push(), which also sets the lamp icons.
        PickAddress(
            this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
            [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); }, [this] { Push(); });
        return;
    }
    FBinder.Pull();
    // An empty message covers both a completed choice and a picker that was left without one.
    const TDlgMsg m = FLogic.RefBtnLinked();
    Push();
    if (m.Failed())
        ShowText(m.Text);
}

void TDevStaSet::DevRefTxtChange(QObject*) { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); }
