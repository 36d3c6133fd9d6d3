/*
 * Builds the numeric input dialog and passes its events to the logic, which decides what the
 * controls hold. Most handlers are a single binder run around a logic call; those that return a
 * message or open another dialog spell out the pull and the push. FormShow prepares the lists,
 * applies the language and loads the object, in that order. OK closes the dialog only when the
 * logic accepts the values.
 */
#include "objdialogs/TValStGet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TDlgOperLogic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TValStGet::TValStGet(QWidget* owner, TDlgContext& ctx, TKivGetOPVal& obj)
    : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("ValStGet"));
    auto* top = new QVBoxLayout(this);
    auto* dev = new QGridLayout;
    // Fills the edit and button members through references, so they are null until their row is
    // added. The head widget must already exist, which is why the label and the two check boxes
    // are made before the calls.
    auto addrRow = [&](int row, QWidget* head, QLineEdit*& edit, const char* editName, QPushButton*& btn,
                       const char* btnName) {
        edit = Edit(this, editName);
        btn = Button(this, btnName, "...");
        // Fixed so that the short caption does not take width from the address edit beside it.
        btn->setFixedWidth(32);
        dev->addWidget(head, row, 0);
        dev->addWidget(edit, row, 1);
        dev->addWidget(btn, row, 2);
    };
    DevWrite_Lab = Label(this, "DevWrite_Lab");
    DevRd_Chk = Check(this, "DevRd_Chk");
    Call_Chk = Check(this, "Call_Chk");
    addrRow(0, DevWrite_Lab, DevWriteTxt, "DevWriteTxt", WriteBtn, "WriteBtn");
    addrRow(1, DevRd_Chk, DevReadTxt, "DevReadTxt", ReadBtn, "ReadBtn");
    addrRow(2, Call_Chk, DevCallTxt, "DevCallTxt", CallBtn, "CallBtn");
    CallOrderGp = RadioGroup(this, "CallOrderGp", 2);
    CallStateGp = RadioGroup(this, "CallStateGp", 2);
    auto* call = new QHBoxLayout;
    call->addWidget(CallOrderGp);
    call->addWidget(CallStateGp);
    // Row 3 lies below the three address rows; the groups span the edit and button columns.
    dev->addLayout(call, 3, 1, 1, 2);
    top->addLayout(dev);

    auto* g = new QGridLayout;
    RefKey_Chk = Check(this, "RefKey_Chk");
    RefKey_Box = Box(this, "RefKey_Box", 0);
    UserLevel_Lab = Label(this, "UserLevel_Lab");
    ComboBox_UserLevel = Box(this, "ComboBox_UserLevel", 0);
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 4);
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 2);
    Int_Lab = Label(this, "Int_Lab");
    Int_Box = Box(this, "Int_Box", 0);
    Dec_Lab = Label(this, "Dec_Lab");
    Dec_Box = Box(this, "Dec_Box", 0);
    Min_Lab = Label(this, "Min_Lab");
    Min_Txt = Edit(this, "Min_Txt");
    Max_Lab = Label(this, "Max_Lab");
    Max_Txt = Edit(this, "Max_Txt");
    Frame_Lab = Label(this, "Frame_Lab");
    Frame_Box = Box(this, "Frame_Box", 0);
    Font_Lab = Label(this, "Font_Lab");
    Font_Box = Box(this, "Font_Box", 4);
    VPos_Lab = Label(this, "VPos_Lab");
    VPos_Box = Box(this, "VPos_Box", 3);
    HPos_Lab = Label(this, "HPos_Lab");
    HPos_Box = Box(this, "HPos_Box", 3);
    // Each row needs exactly four widgets, because the loop below reads columns 0 to 3 without
    // checking. Min_Txt, for instance, lands in row 3, column 1.
    const QList<QList<QWidget*>> rows = {
        {RefKey_Chk, RefKey_Box, UserLevel_Lab, ComboBox_UserLevel},
        {ValType_Lab, ValType_Box, ValLen_Lab, ValLen_Box},
        {Int_Lab, Int_Box, Dec_Lab, Dec_Box},
        {Min_Lab, Min_Txt, Max_Lab, Max_Txt},
        {Frame_Lab, Frame_Box, Font_Lab, Font_Box},
        {HPos_Lab, HPos_Box, VPos_Lab, VPos_Box}};
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 4; ++c)
            g->addWidget(rows[r][c], r, c);
    chbOPSet = Check(this, "chbOPSet");
    BtnSet = Button(this, "BtnSet", "...");
    BtnSet->setFixedWidth(32);
    auto* op = new QHBoxLayout;
    op->addWidget(chbOPSet);
    op->addWidget(BtnSet);
    op->addStretch(1);
    // The row number comes from the table: six rows take 0 to 5, so this line goes to row 6 and
    // moves down by itself when a row is added.
    g->addLayout(op, int(rows.size()), 0, 1, 4);
    top->addLayout(g);

    // Kept from the object and written back as they were; never shown.
    ShineBtn = Check(this, "ShineBtn");
    HZeroBtn = Check(this, "HZeroBtn");
    PassTxt = Edit(this, "PassTxt");
    PassTxt->setEchoMode(QLineEdit::Password);
    BtnOp = Button(this, "BtnOp");
    chkBoxOp = Check(this, "chkBoxOp");
    // These widgets are in no layout, so if shown they would sit at the dialog's top left corner.
    // An explicitly hidden child stays hidden when its parent is shown.
    for (QWidget* w : QList<QWidget*>{ShineBtn, HZeroBtn, PassTxt, BtnOp, chkBoxOp})
        w->hide();

    auto* buttons = new QHBoxLayout;
    ValStOK = Button(this, "ValStOK");
    ValStOK->setDefault(true);
    ValStCancel = Button(this, "ValStCancel");
    buttons->addStretch(1);
    buttons->addWidget(ValStOK);
    buttons->addWidget(ValStCancel);
    top->addLayout(buttons);

    // Binding waits until the widgets exist under their names, the hidden ones included. It also
    // precedes the connections, so no handler can run on an unbound binder.
    FBinder.Bind(this, FLogic.Controls());
    connect(ValStOK, &QPushButton::clicked, this, [this] { ValStOKClick(ValStOK); });
    connect(ValStCancel, &QPushButton::clicked, this, [this] { ValStCancelClick(ValStCancel); });
    connect(WriteBtn, &QPushButton::clicked, this, [this] { WriteBtnClick(WriteBtn); });
    connect(ReadBtn, &QPushButton::clicked, this, [this] { ReadBtnClick(ReadBtn); });
    connect(CallBtn, &QPushButton::clicked, this, [this] { CallBtnClick(CallBtn); });
    connect(BtnSet, &QPushButton::clicked, this, [this] { BtnSetClick(BtnSet); });
    connect(BtnOp, &QPushButton::clicked, this, [this] { BtnOpClick(BtnOp); });
    // The toggled signal reports changes made by code as well as by the user, so these handlers
    // must cope with being called when a value is merely set.
    connect(DevRd_Chk, &QCheckBox::toggled, this, [this] { DevRd_ChkClick(DevRd_Chk); });
    connect(Call_Chk, &QCheckBox::toggled, this, [this] { Call_ChkClick(Call_Chk); });
    connect(RefKey_Chk, &QCheckBox::toggled, this, [this] { RefKey_ChkClick(RefKey_Chk); });
    // Shares the handler of RefKey_Chk; the sender passed along is not used there.
    connect(chkBoxOp, &QCheckBox::toggled, this, [this] { RefKey_ChkClick(chkBoxOp); });
    connect(chbOPSet, &QCheckBox::toggled, this, [this] { chbOPSetClick(chbOPSet); });
    // The activated signal comes only from a user's choice, even of the entry already selected, so
    // filling or selecting by code does not start these handlers.
    connect(RefKey_Box, &QComboBox::activated, this, [this] { RefKey_BoxChange(RefKey_Box); });
    connect(ValType_Box, &QComboBox::activated, this, [this] { ValType_BoxChange(ValType_Box); });
    connect(ValLen_Box, &QComboBox::activated, this, [this] { ValLen_BoxChange(ValLen_Box); });
    // One logic routine serves the three address edits, and the constant tells it which address
    // changed.
    connect(DevWriteTxt, &QLineEdit::textChanged, this, [this] { FBinder.Run([this] { FLogic.AddrTxtChange(TValStGetLogic::Wrt); }); });
    connect(DevReadTxt, &QLineEdit::textChanged, this, [this] { FBinder.Run([this] { FLogic.AddrTxtChange(TValStGetLogic::Read); }); });
    connect(DevCallTxt, &QLineEdit::textChanged, this, [this] { FBinder.Run([this] { FLogic.AddrTxtChange(TValStGetLogic::Notify); }); });
}

void TValStGet::FormShow(QObject*)
{
    // The order matters: the lists are prepared before the language file is applied to the dialog,
    // and the object's values are loaded last, so neither earlier step can disturb them.
    FBinder.Run([this] { FLogic.PrepareLists(); });
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Run([this] { FLogic.FormShow(); });
}

void TValStGet::ValStOKClick(QObject*)
{
    // When the logic refuses, the dialog stays open with the user's entries.
    if (RunOk(FBinder, [this] { return FLogic.ValStOKClick(); }))
        accept();
}

void TValStGet::ValStCancelClick(QObject*) { reject(); }

// Serves the three address buttons. The callbacks keep their own copy of ref, so the address the
// picker was prepared from is also the one that takes its result.
void TValStGet::PickRef(TValStGetLogic::TRef ref)
{
    PickAddress(
        this, FCtx, FBinder, [this, ref](TDevRefLogic& p) { FLogic.RefPreset(ref, p); },
        [this, ref](const TDevRefLogic& p) { FLogic.RefTake(ref, p); });
}

void TValStGet::DevRd_ChkClick(QObject*) { FBinder.Run([this] { FLogic.DevRd_ChkClick(); }); }
void TValStGet::Call_ChkClick(QObject*) { FBinder.Run([this] { FLogic.Call_ChkClick(); }); }
void TValStGet::RefKey_ChkClick(QObject*) { FBinder.Run([this] { FLogic.RefKey_ChkClick(); }); }
void TValStGet::ValType_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValType_BoxChange(); }); }
void TValStGet::ValLen_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValLen_BoxChange(); }); }
void TValStGet::chbOPSetClick(QObject*) { FBinder.Run([this] { FLogic.chbOPSetClick(); }); }

// Written out rather than left to the binder's run because the handler returns a message. The push
// comes first, so the boxes already show the logic's answer when a refusal is reported.
void TValStGet::RefKey_BoxChange(QObject*)
{
    FBinder.Pull();
    const TDlgMsg m = FLogic.RefKey_BoxChange();
    FBinder.Push();
    if (m.Failed())
        ShowText(m.Text);
}

// Opens the dialog for an operation chain on a local object. The logic fills it from the pulled
// values or refuses with a message, in which case nothing opens.
void TValStGet::BtnSetClick(QObject*)
{
    FBinder.Pull();
    TDlgOperLogic chain(FCtx);
    const TDlgMsg m = FLogic.BtnSetPreset(chain);
    // Pushed before the result is tested, so a refusal also shows whatever the logic changed in
    // the controls.
    FBinder.Push();
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    // The chain is taken over only when its dialog reports success; otherwise the local object is
    // simply dropped.
    if (RunDlgOper(this, FCtx, chain))
        FLogic.BtnSetTake(chain);
}
