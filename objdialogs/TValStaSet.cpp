/*
 * Puts a value display dialog on screen with Qt and leaves its decisions to FLogic. The
 * constructor builds the widgets, binds them to the logic's control states and connects the
 * signals. Most handlers then run one logic method through FBinder, which links widgets and
 * states, and show a returned message afterwards. FormShow has to run before the user edits, since
 * it loads the object.
 */
#include "objdialogs/TValStaSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TDlgOperLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TValStaSet::TValStaSet(QWidget* owner, TDlgContext& ctx, TKivValBase& obj)
    : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("ValStaSet"));
    // The logic puts its float question through this callback, so it needs no widget code of its
    // own.
    FLogic.AskFloat = [this] { return AskFloat(FCtx); };
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    DevRef_Lab = Label(this, "DevRef_Lab");
    DevRefTxt = Edit(this, "DevRefTxt");
    RefBtn = Button(this, "RefBtn", "...");
    RefBtn->setFixedWidth(32);
    ProdName = Label(this, "ProdName");
    auto* addr = new QHBoxLayout;
    addr->addWidget(DevRefTxt, 1);
    addr->addWidget(RefBtn);
    g->addWidget(DevRef_Lab, 0, 0);
    g->addLayout(addr, 0, 1, 1, 3);
    g->addWidget(ProdName, 1, 1, 1, 3);
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 7);
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 2);
    Int_Lab = Label(this, "Int_Lab");
    Int_Box = Box(this, "Int_Box", 0);
    Dec_Lab = Label(this, "Dec_Lab");
    Dec_Box = Box(this, "Dec_Box", 0);
    Frame_Lab = Label(this, "Frame_Lab");
    Frame_Box = Box(this, "Frame_Box", 6);
    Font_Lab = Label(this, "Font_Lab");
    Font_Box = Box(this, "Font_Box", 4);
    HPos_Lab = Label(this, "HPos_Lab");
    HPos_Box = Box(this, "HPos_Box", 3);
    VPos_Box = Box(this, "VPos_Box", 3);
    int row = 2;
    // Each tuple fills one grid row with two label and box pairs. Starting at 2, the loop leaves
    // row at 5 for the position boxes.
    for (auto [l, b, l2, b2] : {std::tuple{ValType_Lab, ValType_Box, ValLen_Lab, ValLen_Box},
                                std::tuple{Int_Lab, Int_Box, Dec_Lab, Dec_Box},
                                std::tuple{Frame_Lab, Frame_Box, Font_Lab, Font_Box}}) {
        g->addWidget(l, row, 0);
        g->addWidget(b, row, 1);
        g->addWidget(l2, row, 2);
        g->addWidget(b2, row, 3);
        ++row;
    }
    g->addWidget(HPos_Lab, row, 0);
    g->addWidget(HPos_Box, row, 1);
    g->addWidget(VPos_Box, row, 3);
    ++row;
    HZeroBtn = Check(this, "HZeroBtn");
    ShineBtn = Check(this, "ShineBtn");
    g->addWidget(HZeroBtn, row, 1);
    g->addWidget(ShineBtn, row, 3);
    ++row;
    chbOPSet = Check(this, "chbOPSet");
    BtnSet = Button(this, "BtnSet", "...");
    BtnSet->setFixedWidth(32);
    auto* op = new QHBoxLayout;
    op->addWidget(chbOPSet);
    op->addWidget(BtnSet);
    op->addStretch(1);
    g->addLayout(op, row, 0, 1, 4);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    ValStOK = Button(this, "ValStOK");
    ValStOK->setDefault(true);
    ValStCancel = Button(this, "ValStCancel");
    buttons->addStretch(1);
    buttons->addWidget(ValStOK);
    buttons->addWidget(ValStCancel);
    top->addLayout(buttons);

    // Binding follows the creation of all the widgets, because the binder is given the finished
    // dialog and the list of named states to match.
    FBinder.Bind(this, FLogic.Controls());
    connect(ValStOK, &QPushButton::clicked, this, [this] { ValStOKClick(ValStOK); });
    connect(ValStCancel, &QPushButton::clicked, this, [this] { ValStCancelClick(ValStCancel); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSetClick(BtnSet); });
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
    // activated fires on a user's choice and not when code sets the index, so loading the boxes
    // does not trigger the type and length handlers. textChanged and toggled also fire on changes
    // made by code.
    connect(ValType_Box, &QComboBox::activated, this, [this] { ValType_BoxChange(ValType_Box); });
    connect(ValLen_Box, &QComboBox::activated, this, [this] { ValLen_BoxChange(ValLen_Box); });
    connect(chbOPSet, &QCheckBox::toggled, this, [this] { chbOPSetClick(chbOPSet); });
}

void TValStaSet::FormShow(QObject*)
{
    // The language file is applied before the logic loads the object, so the selections are made
    // on lists that already have their texts.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Run([this] { FLogic.FormShow(); });
    if (FLogic.OpenNotice.Failed())
        ShowText(FLogic.OpenNotice.Text);
}

void TValStaSet::ValStOKClick(QObject*)
{
    // The dialog closes only when the logic accepts the entries; after a refusal it stays open for
    // correction.
    if (RunOk(FBinder, [this] { return FLogic.ValStOKClick(); }))
        accept();
}

void TValStaSet::ValStCancelClick(QObject*) { reject(); }

void TValStaSet::RefBtnClick(QObject*)
{
    // A linked object does not get the address picker. The result is carried out of the lambda in
    // m, and its message is shown once the binder has finished.
    if (FLogic.Linked()) {
        TDlgMsg m;
        FBinder.Run([this, &m] { m = FLogic.RefBtnLinked(); });
        if (m.Failed())
            ShowText(m.Text);
        return;
    }
    // The first callback fills the picker from the current entries, the second takes over what was
    // picked.
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); });
}

void TValStaSet::DevRefTxtChange(QObject*) { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); }
void TValStaSet::ValType_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValType_BoxChange(); }); }
void TValStaSet::ValLen_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValLen_BoxChange(); }); }
void TValStaSet::chbOPSetClick(QObject*) { FBinder.Run([this] { FLogic.chbOPSetClick(); }); }

void TValStaSet::BtnSetClick(QObject*)
{
    // Pull and Push are called by hand here so that the widgets are up to date before a message or
    // the operation dialog opens, also when the preset refuses.
    FBinder.Pull();
    TDlgOperLogic chain(FCtx);
    const TDlgMsg m = FLogic.BtnSetPreset(chain);
    FBinder.Push();
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    // The edited chain lives in a local object and is taken over only on success; cancelling
    // leaves the logic's chain as it was.
    if (RunDlgOper(this, FCtx, chain))
        FLogic.BtnSetTake(chain);
}
