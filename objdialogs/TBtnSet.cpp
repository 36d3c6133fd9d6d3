/*
 * Builds the button dialog's window in three columns, connects its widgets to TBtnSetLogic and
 * shows what the logic answers. Handlers go through the binder, which moves values between widgets
 * and control states, and the preview picture follows. The groups that belong to particular button
 * kinds are created late: before a push, MakeShownGroups makes those the logic has turned visible,
 * and MakeKindGroup fits one into layout, stacking, tab order, language and binding as if it had
 * been there from the start. FormShow fills and sizes the window before it appears.
 */
#include "objdialogs/TBtnSet.h"

#include "KivObj/TKivBtnBase.h"
#include "appui/TLangHost.h"
#include "appui/TextFit.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "platform/ui/UiSeams.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
QGroupBox* Group(QWidget* parent, const char* name)
{
    return GroupBox(parent, name);
}

QSpinBox* UpDown(QWidget* parent, const char* name, int lo, int hi)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(lo, hi);
    return s;
}

// Rows of label/widget pairs into a group.
QGridLayout* Rows(QGroupBox* g, const QList<QList<QWidget*>>& rows)
{
    // A null entry leaves its cell empty. The grid is returned so that callers can add items that
    // span columns below the rows.
    auto* l = new QGridLayout(g);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            if (rows[r][c])
                l->addWidget(rows[r][c], r, c);
    return l;
}
}

// Creates the window's widgets, then binds, then connects; the object's values arrive with
// FormShow. FBuilt stays false until the end, so a kind group made in here skips the late fitting
// in MakeKindGroup. The widgets' order of creation also sets their stacking and tab order.
TBtnSet::TBtnSet(QWidget* owner, TDlgContext& ctx, TKivBtnBase& obj) : QDialog(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("BtnSet"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* mid = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(mid);
    top->addLayout(right);

    // Kind.
    GroupBox8 = Group(this, "GroupBox8");
    BtnType_Lab = Label(GroupBox8, "BtnType_Lab");
    BtnType_Box = Box(GroupBox8, "BtnType_Box", 0);
    Rows(GroupBox8, {{BtnType_Lab, BtnType_Box}});
    left->addWidget(GroupBox8);

    // Devices.
    DevWR_Gp = Group(this, "DevWR_Gp");
    DevWt_Lab = Label(DevWR_Gp, "DevWt_Lab");
    DevWritTxt = Edit(DevWR_Gp, "DevWritTxt");
    RefWBtn = Button(DevWR_Gp, "RefWBtn", "...");
    DevRd_Chk = Check(DevWR_Gp, "DevRd_Chk");
    DevReadTxt = Edit(DevWR_Gp, "DevReadTxt");
    RefRBtn = Button(DevWR_Gp, "RefRBtn", "...");
    ProdName = Label(DevWR_Gp, "ProdName");
    QKBitName = Label(DevWR_Gp, "QKBitName");
    QK_BtnBitTxt = Edit(DevWR_Gp, "QK_BtnBitTxt");
    for (QPushButton* b : {RefWBtn, RefRBtn})
        b->setFixedWidth(32);
    Rows(DevWR_Gp, {{DevWt_Lab, DevWritTxt, RefWBtn}, {DevRd_Chk, DevReadTxt, RefRBtn}, {ProdName, QKBitName, QK_BtnBitTxt}});
    left->addWidget(DevWR_Gp);

    // Function key and value type.
    GroupBox5 = Group(this, "GroupBox5");
    RefKey_Chk = Check(GroupBox5, "RefKey_Chk");
    RefKey_Box = Box(GroupBox5, "RefKey_Box", 0);
    Rows(GroupBox5, {{RefKey_Chk, RefKey_Box}});
    left->addWidget(GroupBox5);
    GroupBox6 = Group(this, "GroupBox6");
    ValLen_Lab = Label(GroupBox6, "ValLen_Lab");
    ValLen_Box = Box(GroupBox6, "ValLen_Box", 2);
    ValType_Lab = Label(GroupBox6, "ValType_Lab");
    ValType_Box = Box(GroupBox6, "ValType_Box", 4);
    Rows(GroupBox6, {{ValLen_Lab, ValLen_Box}, {ValType_Lab, ValType_Box}});
    left->addWidget(GroupBox6);

    // The kinds' own groups, all at one place; at most one shows, and each is made when it
    // first does.
    FLeft = left;
    // With AllKindGroups set, the groups exist from the start and MakeShownGroups has none left to
    // make.
    if (AllKindGroups)
        for (int g = 0; g < KindGroupCount; ++g)
            MakeKindGroup(TKindGroup(g));
    left->addStretch(1);

    // States, text, picture.
    GroupBox3 = Group(this, "GroupBox3");
    State_Lab = Label(GroupBox3, "State_Lab");
    State_Box = Box(GroupBox3, "State_Box", 0);
    StaNum_Lab = Label(GroupBox3, "StaNum_Lab");
    StaNum_Txt = Edit(GroupBox3, "StaNum_Txt");
    // One step past 255 still has to change the spin box's value, or valueChanged would not fire
    // and the logic would not hear of the step.
    StaNum_UD = UpDown(GroupBox3, "StaNum_UD", -1, 256);
    StaNum_UD->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    StaNum_UD->setFixedWidth(20);
    PassSet_Lab = Label(GroupBox3, "PassSet_Lab");
    PassTxt = Edit(GroupBox3, "PassTxt");
    PassTxt->setEchoMode(QLineEdit::Password);
    Rows(GroupBox3, {{State_Lab, State_Box, nullptr}, {StaNum_Lab, StaNum_Txt, StaNum_UD}, {PassSet_Lab, PassTxt, nullptr}});
    mid->addWidget(GroupBox3);
    GroupBox4 = Group(this, "GroupBox4");
    BtnTxt_Lab = Label(GroupBox4, "BtnTxt_Lab");
    Btn_Txt = Edit(GroupBox4, "Btn_Txt");
    Rows(GroupBox4, {{BtnTxt_Lab}, {Btn_Txt}});
    mid->addWidget(GroupBox4);
    gbPic = PictureGroup(this, LabPic, PanelPic, BmpRdBtn, BtnBmpClear);
    mid->addWidget(gbPic);
    mid->addStretch(1);

    // Look, notify, user level, OK.
    GroupBox1 = Group(this, "GroupBox1");
    BtnSurFace_Lab = Label(GroupBox1, "BtnSurFace_Lab");
    BtnSurFace_Box = Box(GroupBox1, "BtnSurFace_Box", 0);
    Font_Lab = Label(GroupBox1, "Font_Lab");
    Font_Box = Box(GroupBox1, "Font_Box", 4);
    GB_Graphic = Group(GroupBox1, "GB_Graphic");
    GraV_Lab = Label(GB_Graphic, "GraV_Lab");
    CB_GraV = Box(GB_Graphic, "CB_GraV", 3);
    GraH_Lab = Label(GB_Graphic, "GraH_Lab");
    CB_GraH = Box(GB_Graphic, "CB_GraH", 3);
    Rows(GB_Graphic, {{GraV_Lab, CB_GraV}, {GraH_Lab, CB_GraH}});
    GB_Text = Group(GroupBox1, "GB_Text");
    TxtV_Lab = Label(GB_Text, "TxtV_Lab");
    CB_TxtV = Box(GB_Text, "CB_TxtV", 3);
    TxtH_Lab = Label(GB_Text, "TxtH_Lab");
    CB_TxtH = Box(GB_Text, "CB_TxtH", 3);
    Rows(GB_Text, {{TxtV_Lab, CB_TxtV}, {TxtH_Lab, CB_TxtH}});
    auto* look = Rows(GroupBox1, {{BtnSurFace_Lab, BtnSurFace_Box}, {Font_Lab, Font_Box}});
    // Rows 0 and 1 are taken by the pairs above, so the two inner groups go below them across both
    // columns.
    look->addWidget(GB_Graphic, 2, 0, 1, 2);
    look->addWidget(GB_Text, 3, 0, 1, 2);
    right->addWidget(GroupBox1);
    CallGp = Group(this, "CallGp");
    Call_Chk = Check(CallGp, "Call_Chk");
    CallTxt = Edit(CallGp, "CallTxt");
    Call_Btn = Button(CallGp, "Call_Btn", "...");
    Call_Btn->setFixedWidth(32);
    CallOrderGp = RadioGroup(CallGp, "CallOrderGp", 2);
    CallStateGp = RadioGroup(CallGp, "CallStateGp", 2);
    auto* call = Rows(CallGp, {{Call_Chk, CallTxt, Call_Btn}});
    // Side by side: the window stays low enough for a laptop screen.
    auto* callRadios = new QHBoxLayout;
    callRadios->addWidget(CallOrderGp);
    callRadios->addWidget(CallStateGp);
    call->addLayout(callRadios, 1, 0, 1, 3);
    right->addWidget(CallGp);
    GroupBox7 = Group(this, "GroupBox7");
    Label1 = Label(GroupBox7, "Label1");
    ComboBox_UserLevel = Box(GroupBox7, "ComboBox_UserLevel", 0);
    Rows(GroupBox7, {{Label1, ComboBox_UserLevel}});
    right->addWidget(GroupBox7);
    right->addStretch(1);
    auto* buttons = new QHBoxLayout;
    OkBtn = Button(this, "OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn");
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    right->addLayout(buttons);

    // Keeps room for ten characters even while a list is empty or its texts are short.
    for (QComboBox* b : {CB_GraV, CB_GraH, CB_TxtV, CB_TxtH, ValType_Box, BtnSurFace_Box, RefKey_Box})
        b->setMinimumContentsLength(10);
    PanelPic->setScaledContents(false);

    FLogic.Notice = [](const TDlgMsg& m) { ShowText(m.Text); };
    // Kind groups not made yet have no widgets to bind here; MakeKindGroup calls Rebind for them
    // later.
    FBinder.Bind(this, FLogic.Controls());
    // Runs ahead of the push, so that a group made there is filled by the same push.
    FBinder.BeforePush = [this] { MakeShownGroups(); };
    Btn_Txt->installEventFilter(this);
    StaNum_Txt->installEventFilter(this);
    DevWritTxt->installEventFilter(this);

    // L refers to the member FLogic, so the lambdas that capture it stay valid after the
    // constructor returns.
    TBtnSetLogic& L = FLogic;
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    // activated fires for a choice by the user, not when code sets the index, so a push does not
    // start these handlers.
    connect(BtnType_Box, &QComboBox::activated, this, [this] { BtnType_BoxChange(BtnType_Box); });
    connect(State_Box, &QComboBox::activated, this, [this] { State_BoxChange(State_Box); });
    connect(BtnSurFace_Box, &QComboBox::activated, this, [this] { State_BoxChange(BtnSurFace_Box); });
    connect(RefKey_Box, &QComboBox::activated, this, [this] { RefKey_BoxChange(RefKey_Box); });
    connect(BmpRdBtn, &QPushButton::clicked, this, [this] { BmpRdBtnClick(BmpRdBtn); });
    connect(BtnBmpClear, &QPushButton::clicked, this, [this] { BtnBmpClearClick(BtnBmpClear); });
    connect(RefWBtn, &QPushButton::clicked, this, [this] { RefBtnClick(TBtnSetLogic::Wrt); });
    connect(RefRBtn, &QPushButton::clicked, this, [this] { RefBtnClick(TBtnSetLogic::Read); });
    connect(Call_Btn, &QPushButton::clicked, this, [this] { RefBtnClick(TBtnSetLogic::Notify); });
    // Unlike activated, the toggled, valueChanged and textChanged signals also fire when code sets
    // the widget.
    On(DevRd_Chk, &QCheckBox::toggled, [&L] { L.DevRd_ChkClick(); });
    On(Call_Chk, &QCheckBox::toggled, [&L] { L.Call_ChkClick(); });
    On(RefKey_Chk, &QCheckBox::toggled, [&L] { L.RefKey_ChkClick(); });
    On(ValType_Box, &QComboBox::activated, [&L] { L.ValType_BoxChange(); });
    On(ValLen_Box, &QComboBox::activated, [&L] { L.ValLen_BoxChange(); });
    On(StaNum_UD, &QSpinBox::valueChanged, [&L] { L.StaNum_UDClick(); });
    On(DevWritTxt, &QLineEdit::textChanged, [&L] { L.DevAddrTxtChange(TBtnSetLogic::Wrt); });
    On(DevReadTxt, &QLineEdit::textChanged, [&L] { L.DevAddrTxtChange(TBtnSetLogic::Read); });
    On(CallTxt, &QLineEdit::textChanged, [&L] { L.DevAddrTxtChange(TBtnSetLogic::Notify); });
    FBuilt = true;
}

// Makes one group with its widgets, places it in the left column and connects it. Once the window
// is built it also corrects what a late child would get wrong: its place in the stacking, the tab
// order, its texts and its binding. Call it once for a group; a second call would build another
// set of widgets.
void TBtnSet::MakeKindGroup(TKindGroup g)
{
    QGroupBox* group = nullptr;
    switch (g) {
    case Complex:
        group = ComplexGp = Group(this, "ComplexGp");
        Bit_Rdo = RadioButton(ComplexGp, "Bit_Rdo");
        Val_Rdo = RadioButton(ComplexGp, "Val_Rdo");
        Lsb_Rdo = RadioButton(ComplexGp, "Lsb_Rdo");
        StateToGp = RadioGroup(ComplexGp, "StateToGp", 2);
        Rows(ComplexGp, {{Bit_Rdo, Val_Rdo, Lsb_Rdo}})->addWidget(StateToGp, 1, 0, 1, 3);
        break;
    case ValIn:
        group = ValInGp = Group(this, "ValInGp");
        Int_Lab = Label(ValInGp, "Int_Lab");
        Int_Box = Box(ValInGp, "Int_Box", 0);
        Dec_Lab = Label(ValInGp, "Dec_Lab");
        Dec_Box = Box(ValInGp, "Dec_Box", 0);
        GroupBox2 = Group(ValInGp, "GroupBox2");
        Min_Lab = Label(GroupBox2, "Min_Lab");
        Min_Txt = Edit(GroupBox2, "Min_Txt");
        Max_Lab = Label(GroupBox2, "Max_Lab");
        Max_Txt = Edit(GroupBox2, "Max_Txt");
        Rows(GroupBox2, {{Min_Lab, Min_Txt}, {Max_Lab, Max_Txt}});
        Rows(ValInGp, {{Int_Lab, Int_Box, Dec_Lab, Dec_Box}})->addWidget(GroupBox2, 1, 0, 1, 4);
        break;
    case Normal:
        group = NormalGp = Group(this, "NormalGp");
        Normal_Txt = Edit(NormalGp, "Normal_Txt");
        Rows(NormalGp, {{Normal_Txt}});
        break;
    case Add:
        group = AddGp = Group(this, "AddGp");
        AddVal_Lab = Label(AddGp, "AddVal_Lab");
        AddVal_Txt = Edit(AddGp, "AddVal_Txt");
        Bound_Lab = Label(AddGp, "Bound_Lab");
        Bound_Txt = Edit(AddGp, "Bound_Txt");
        Rows(AddGp, {{AddVal_Lab, AddVal_Txt}, {Bound_Lab, Bound_Txt}});
        break;
    case PgChg:
        group = PgChgGp = Group(this, "PgChgGp");
        PgChg_Lab = Label(PgChgGp, "PgChg_Lab");
        PgChg_Box = Box(PgChgGp, "PgChg_Box", 0);
        Rows(PgChgGp, {{PgChg_Lab, PgChg_Box}});
        break;
    case Scroll: {
        group = gbScroll = Group(this, "gbScroll");
        cdScroll = RadioGroup(gbScroll, "cdScroll", 2);
        LineCnt_Lab = Label(gbScroll, "LineCnt_Lab");
        // The count is typed or stepped; OK checks the text as typed.
        edtLineCnt = Edit(gbScroll, "edtLineCnt");
        edtLineCnt->setFixedWidth(40);
        udLineCnt = new TUpDown(gbScroll);
        udLineCnt->setObjectName(QStringLiteral("udLineCnt"));
        auto* count = new QHBoxLayout;
        count->setSpacing(0);
        count->addWidget(edtLineCnt);
        count->addWidget(udLineCnt);
        count->addStretch(1);
        auto* grid = Rows(gbScroll, {{cdScroll}, {LineCnt_Lab}});
        grid->addLayout(count, 1, 1);
        break;
    }
    case Rcp:
        group = rgRcp = RadioGroup(this, "rgRcp", 2);
        break;
    case KindGroupCount:
        return;
    }
    // Hidden until the logic shows it: it is not measured or laid out for nothing. Hidden
    // before it goes into the column, so that the column does not show it of itself.
    group->hide();
    // Made groups keep the order of TKindGroup. With groups 0 and 2 made, group 3 goes three
    // places after GroupBox6; counting from that box works with or without the stretch at the end.
    int at = FLeft->indexOf(GroupBox6) + 1;
    for (int i = 0; i < g; ++i)
        at += FKindGroups[i] ? 1 : 0;
    FLeft->insertWidget(at, group);
    FKindGroups[g] = group;

    TBtnSetLogic& L = FLogic;
    if (g == Complex) {
        On(Bit_Rdo, &QRadioButton::clicked, [&L] { L.Bit_RdoClick(); });
        On(Val_Rdo, &QRadioButton::clicked, [&L] { L.Val_RdoClick(); });
        On(Lsb_Rdo, &QRadioButton::clicked, [&L] { L.Lsb_RdoClick(); });
    } else if (g == Scroll) {
        On(udLineCnt->UpBtn, &QToolButton::clicked, [&L] { L.udLineCntClick(true); });
        On(udLineCnt->DownBtn, &QToolButton::clicked, [&L] { L.udLineCntClick(false); });
    } else if (g == Rcp) {
        // The group box is one control to the logic, but the clicks come from its radio buttons.
        for (QRadioButton* r : rgRcp->findChildren<QRadioButton*>())
            On(r, &QRadioButton::clicked, [&L] { L.rgRcpClick(); });
    }
    // During construction, creation order gives the right stacking and tab order, and Bind is
    // still to come.
    if (!FBuilt)
        return;

    // Made after the window's own widgets: put back where it stands among them.
    QWidget* next = GroupBox3;
    // Going down from the last group leaves next at the nearest made group after g. For g 2 with 4
    // and 5 made it ends at 4; with none made it stays GroupBox3.
    for (int i = KindGroupCount - 1; i > g; --i)
        if (FKindGroups[i])
            next = FKindGroups[i];
    group->stackUnder(next);
    // Tab reaches its widgets after those of the groups before it, as it would have.
    const auto lastFocusIn = [this](QWidget* part) {
        // The focus chain is a ring, so one round from the window back to itself meets the widgets
        // in it. Null means the part has nothing that takes focus.
        QWidget* last = nullptr;
        for (QWidget* w = nextInFocusChain(); w != this; w = w->nextInFocusChain())
            if (w->focusPolicy() != Qt::NoFocus && part->isAncestorOf(w))
                last = w;
        return last;
    };
    // Starts from GroupBox6, whose combo boxes take focus, and moves on to the last made group
    // before g that has such a widget.
    QWidget* before = lastFocusIn(GroupBox6);
    for (int i = 0; i < g; ++i)
        if (QWidget* last = FKindGroups[i] ? lastFocusIn(FKindGroups[i]) : nullptr)
            before = last;
    // Collected before anything is moved, because setTabOrder relinks the chain this loop walks.
    // New widgets stand together at its end, so the walk stops at the first one outside the group.
    QList<QWidget*> takes;
    for (QWidget* w = group; group == w || group->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus)
            takes << w;
    for (QWidget* w : takes) {
        setTabOrder(before, w);
        before = w;
    }
    // The texts the window's language gave its other widgets, before the logic's own.
    ApplyLanguageFileToPart(this, group);
    FBinder.Rebind(this, FLogic.Controls());
}

// Runs before a push. Groups already made or still hidden are passed over; a hidden one yet to be
// made keeps allMade false, and then a copy of the states is left in FPushed for the next call.
void TBtnSet::MakeShownGroups()
{
    // Must follow the order of TKindGroup, as g indexes this list and FKindGroups alike.
    const std::array<const TCtlState*, KindGroupCount> states = {
        &FLogic.ComplexGp, &FLogic.ValInGp, &FLogic.NormalGp, &FLogic.AddGp, &FLogic.PgChgGp, &FLogic.gbScroll,
        &FLogic.rgRcp};
    bool allMade = true;
    const TCtlList controls = FLogic.Controls();
    for (int g = 0; g < KindGroupCount; ++g) {
        if (FKindGroups[g] || !states[g]->Visible) {
            allMade = allMade && FKindGroups[g];
            continue;
        }
        MakeKindGroup(TKindGroup(g));
        // Made with the window, its widgets would hold what the last push gave them before
        // this push shows the group: their lists, and so the room the group takes, as then.
        QGroupBox* group = FKindGroups[g];
        // FPushed[i] belongs to controls[i], which relies on Controls giving the same order at
        // each call. On the first push FPushed is empty and nothing is replayed.
        for (qsizetype i = 0; i < FPushed.size(); ++i) {
            const QString name = QLatin1String(controls[i].first);
            QWidget* w = group->objectName() == name ? group : group->findChild<QWidget*>(name);
            if (w)
                TCtlBinder::Push(w, FPushed[i]);
        }
    }
    // While a group is still to be made, what this push gives.
    FPushed.clear();
    // Copies, not pointers: the logic changes its states before the next push. With all groups
    // made there is nothing left to replay, and no copies are taken.
    if (!allMade)
        for (const auto& [name, state] : controls)
            FPushed << *state;
}

// Use it for handlers that may change the picture: the binder carries the captions, and the
// preview image is drawn after it.
void TBtnSet::Run(const std::function<void()>& handler)
{
    FBinder.Run(handler);
    ShowPreview();
}

void TBtnSet::ShowPreview()
{
    ShowPicture(PanelPic, FLogic.Preview.Img, FLogic.PanelPic.Text);
}

void TBtnSet::setVisible(bool visible)
{
    // Set up before the window shows: it is laid out once, with its texts and values.
    if (visible && !isVisible()) {
        // The style's fonts must be in place before the texts are measured.
        ensurePolished();
        FormShow(this);
    }
    QDialog::setVisible(visible);
}

// Handles key releases, mouse releases and double clicks on the watched edits. Apart from the
// double click, the events still go on to the edit once the logic has been called.
bool TBtnSet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == Btn_Txt) {
            // The state keys act on release, as the text is stored then.
            const int vk = key == Qt::Key_Up ? 38 : (key == Qt::Key_Down ? 40 : 0);
            // Any other key goes through as 0, which is neither of the two step keys.
            Run([this, vk] { FLogic.Btn_TxtKeyUp(vk); });
        } else if (watched == StaNum_Txt) {
            Run([this] { FLogic.StaNumApply(); });
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == DevWritTxt) {
        DevWritTxtClick(DevWritTxt);
    } else if (event->type() == QEvent::MouseButtonRelease && watched == Btn_Txt) {
        Run([this] { FLogic.Btn_TxtMouseUp(); });
    } else if (event->type() == QEvent::MouseButtonDblClick && watched == Btn_Txt) {
        Btn_TxtClick(Btn_Txt);
        // Taken here, so the edit does not also select a word.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TBtnSet::FormShow(QObject*)
{
    // Language texts go in first, so that the captions the logic sets in the push come out on top.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    Run([this] { FLogic.FormShow(); });
    // Sized once its kind's group shows, before the window itself shows.
    TextFit::FitWindow(this, {741, 364});
}

void TBtnSet::OkBtnClick(QObject*)
{
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

void TBtnSet::CancelBtnClick(QObject*)
{
    FLogic.CancelBtnClick();
    reject();
}

void TBtnSet::BtnType_BoxChange(QObject*) { Run([this] { FLogic.BtnType_BoxChange(); }); }
void TBtnSet::State_BoxChange(QObject*) { Run([this] { FLogic.State_BoxChange(); }); }
void TBtnSet::BtnBmpClearClick(QObject*) { Run([this] { FLogic.BtnBmpClearClick(); }); }
void TBtnSet::RefKey_BoxChange(QObject*) { Run([this] { FLogic.RefKey_BoxChange(); }); }

void TBtnSet::BmpRdBtnClick(QObject*)
{
    QString path;
    if (!PicMono::Choose(this, FCtx, BmpDlg, path))
        return;
    Run([this, &path] { FLogic.BmpLoad(path); });
}

void TBtnSet::RefBtnClick(TBtnSetLogic::TRef ref)
{
    // The write address of a linked object goes to the link's own callback when one is set; other
    // cases open the picker, with RefPreset filling it beforehand and RefTake receiving the
    // choice.
    if (ref != TBtnSetLogic::Wrt || !FLogic.Obj().DriveLink || !FLogic.Link.RefWBtn) {
        PickAddress(
            this, FCtx, FBinder, [this, ref](TDevRefLogic& p) { FLogic.RefPreset(ref, p); },
            [this, ref](const TDevRefLogic& p) { FLogic.RefTake(ref, p); });
        return;
    }
    // The callback is not a logic handler run through Run, so the widgets are read and refreshed
    // by hand around it.
    FBinder.Pull();
    FLogic.Link.RefWBtn();
    FBinder.Push();
}

void TBtnSet::DevWritTxtClick(QObject*)
{
    Run([this] { FLogic.DevWritTxtClick(); });
    // The hint is a field beside the control states, so it is set here, after the handler may have
    // changed it.
    DevWritTxt->setToolTip(FLogic.DevWritHint);
}

void TBtnSet::Btn_TxtClick(QObject*)
{
    // The preset works on the logic's states, so the widgets are read first.
    FBinder.Pull();
    TFrmGridTableLogic g(FCtx);
    QStringList texts;
    if (!FLogic.Btn_TxtClickPreset(g, texts))
        return;
    RunStateTable(FCtx, g, FCtx.ToolHint(QStringLiteral("TbBtn")), {{BtnTxt_Lab->text(), Btn_Txt->width()}});
    // Take runs however the table was closed; g and texts are what it has to go by.
    Run([this, &g, &texts] { FLogic.Btn_TxtClickTake(g, texts); });
}
