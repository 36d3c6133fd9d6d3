/*
 * Builds the function key dialog's widgets in code and connects them to FLogic, which holds the
 * state and the rules. FBinder carries values between the two: Pull brings what the user entered
 * into the logic, and Push shows the logic's result. User actions go to a logic method, either
 * through Run or with Pull and Push written out. Push keeps its own changes from coming back as
 * user actions by FPushing and by blocked signals. The first showing fills the dialog, and closing
 * it by whichever button goes through done.
 */
#include "projsettings/TFunKeySet.h"

#include "appui/TLangHost.h"
#include "appui/TextFit.h"
#include "pickers/TDevRefDlg.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "platform/ui/TUpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
// The parent owns the box and deletes it. The object name is the same as the member's name, as
// with the other widgets here.
QGroupBox* Group(QWidget* parent, const char* name)
{
    auto* g = new QGroupBox(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}
QRadioButton* Radio(QWidget* parent, const char* name)
{
    auto* r = new QRadioButton(parent);
    r->setObjectName(QLatin1String(name));
    return r;
}
// Ties the spinner to its edit. Moving the position then changes the edit's text, which Push has
// to allow for.
TUpDown* UpDown(QWidget* parent, const char* name, QLineEdit* edit)
{
    auto* u = new TUpDown(parent);
    u->setObjectName(QLatin1String(name));
    u->SetAssociate(edit);
    return u;
}
// Takes only the radios directly inside the group, so those of a group nested in it would not be
// included.
QList<QRadioButton*> Radios(QGroupBox* g)
{
    return g->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
}
}

// The environment is moved into FLogic, which holds it from then on; use FLogic.Env() rather than
// the parameter. The constructor only builds and connects, while texts and values come with the
// first showing.
TFunKeySet::TFunKeySet(QWidget* owner, TFunKeyEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FunKeySet"));
    // The main window's font, which the language file gives the window when it shows, set
    // before the widgets: set after, it reaches each of them again.
    if (QWidget* main = TLangHost::MainWindow())
        setFont(main->font());
    auto* top = new QHBoxLayout(this);

    FunKey_Grid = new QTableWidget(this);
    FunKey_Grid->setObjectName(QStringLiteral("FunKey_Grid"));
    FunKey_Grid->setColumnCount(2);
    FunKey_Grid->horizontalHeader()->hide();
    FunKey_Grid->verticalHeader()->hide();
    FunKey_Grid->setColumnWidth(0, 65);
    FunKey_Grid->setColumnWidth(1, 180);
    FunKey_Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FunKey_Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    FunKey_Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FunKey_Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The two columns take 65 and 180 pixels, and 22 more leave room for the scroll bar, which is
    // always on, making 267 in total.
    FunKey_Grid->setFixedWidth(65 + 180 + 22);
    top->addWidget(FunKey_Grid);

    // Middle column: type, devices, value format, state count, user level.
    auto* mid = new QVBoxLayout;
    GroupBox3 = Group(this, "GroupBox3");
    auto* g3 = new QHBoxLayout(GroupBox3);
    g3->addWidget(Label(GroupBox3, "BtnType_Lab"));
    BtnType_Box = Box(GroupBox3, "BtnType_Box", 0);
    g3->addWidget(BtnType_Box, 1);
    mid->addWidget(GroupBox3);

    DevWR_Gp = Group(this, "DevWR_Gp");
    auto* dw = new QGridLayout(DevWR_Gp);
    dw->addWidget(Label(DevWR_Gp, "DevWt_Lab"), 0, 0, 1, 2);
    DevWritTxt = Edit(DevWR_Gp, "DevWritTxt");
    RefWBtn = Button(DevWR_Gp, "RefWBtn", "...");
    RefWBtn->setFixedWidth(32);
    dw->addWidget(DevWritTxt, 1, 0);
    dw->addWidget(RefWBtn, 1, 1);
    DevRd_Chk = Check(DevWR_Gp, "DevRd_Chk");
    dw->addWidget(DevRd_Chk, 2, 0, 1, 2);
    DevReadTxt = Edit(DevWR_Gp, "DevReadTxt");
    RefRBtn = Button(DevWR_Gp, "RefRBtn", "...");
    RefRBtn->setFixedWidth(32);
    dw->addWidget(DevReadTxt, 3, 0);
    dw->addWidget(RefRBtn, 3, 1);
    mid->addWidget(DevWR_Gp);

    GroupBox1 = Group(this, "GroupBox1");
    auto* g1 = new QGridLayout(GroupBox1);
    g1->addWidget(Label(GroupBox1, "ValType_Lab"), 0, 0);
    ValType_Box = Box(GroupBox1, "ValType_Box", 4);
    g1->addWidget(ValType_Box, 0, 1);
    g1->addWidget(Label(GroupBox1, "ValLen_Lab"), 1, 0);
    ValLen_Box = Box(GroupBox1, "ValLen_Box", 2);
    g1->addWidget(ValLen_Box, 1, 1);
    mid->addWidget(GroupBox1);

    GroupBox4 = Group(this, "GroupBox4");
    auto* g4 = new QHBoxLayout(GroupBox4);
    g4->addWidget(Label(GroupBox4, "StaNum_Lab"));
    StaNum_Txt = Edit(GroupBox4, "StaNum_Txt");
    StaNum_Txt->setFixedWidth(48);
    StaNum_UD = UpDown(GroupBox4, "StaNum_UD", StaNum_Txt);
    // The range reaches one step below 0 on purpose: a step down from 0 arrives as -1, which
    // StaNum_UDClick turns into the top count. In the same way 3 and 17 lie within the range, so
    // the tops 2 and 16 can wrap to 0.
    StaNum_UD->SetRange(-1, 256);
    g4->addWidget(StaNum_Txt);
    g4->addWidget(StaNum_UD);
    g4->addWidget(Label(GroupBox4, "State_Lab"));
    State_Box = Box(GroupBox4, "State_Box", 0);
    g4->addWidget(State_Box);
    g4->addStretch(1);
    mid->addWidget(GroupBox4);

    GroupBox5 = Group(this, "GroupBox5");
    auto* g5 = new QHBoxLayout(GroupBox5);
    g5->addWidget(Label(GroupBox5, "Label1"));
    ComboBox_UserLevel = Box(GroupBox5, "ComboBox_UserLevel", 5);
    g5->addWidget(ComboBox_UserLevel, 1);
    g5->addWidget(Label(GroupBox5, "PassSet_Lab"));
    PassTxt = Edit(GroupBox5, "PassTxt");
    PassTxt->setEchoMode(QLineEdit::Password);
    g5->addWidget(PassTxt);
    mid->addWidget(GroupBox5);
    mid->addStretch(1);
    top->addLayout(mid);

    // Right column: the type groups in one place, the notify group below.
    auto* right = new QVBoxLayout;
    // The type groups stand one above another in this column. A layout gives hidden widgets no
    // space, so the one group shown for a type moves to the top.
    ComplexGp = Group(this, "ComplexGp");
    auto* cx = new QGridLayout(ComplexGp);
    Bit_Rdo = Radio(ComplexGp, "Bit_Rdo");
    Val_Rdo = Radio(ComplexGp, "Val_Rdo");
    Lsb_Rdo = Radio(ComplexGp, "Lsb_Rdo");
    cx->addWidget(Bit_Rdo, 0, 0);
    cx->addWidget(Val_Rdo, 0, 1);
    cx->addWidget(Lsb_Rdo, 0, 2);
    StateToGp = RadioGroup(ComplexGp, "StateToGp", 2);
    cx->addWidget(StateToGp, 1, 0, 1, 3);
    right->addWidget(ComplexGp);

    ValInGp = Group(this, "ValInGp");
    auto* vi = new QGridLayout(ValInGp);
    vi->addWidget(Label(ValInGp, "Int_Lab"), 0, 0);
    Int_Box = Box(ValInGp, "Int_Box", 10);
    vi->addWidget(Int_Box, 0, 1);
    vi->addWidget(Label(ValInGp, "Dec_Lab"), 1, 0);
    Dec_Box = Box(ValInGp, "Dec_Box", 6);
    vi->addWidget(Dec_Box, 1, 1);
    // Placed inside ValInGp, so the limits appear and disappear with that group and need no
    // visibility state of their own.
    GroupBox2 = Group(ValInGp, "GroupBox2");
    auto* g2 = new QGridLayout(GroupBox2);
    g2->addWidget(Label(GroupBox2, "Max_Lab"), 0, 0);
    Max_Txt = Edit(GroupBox2, "Max_Txt");
    g2->addWidget(Max_Txt, 0, 1);
    g2->addWidget(Label(GroupBox2, "Min_Lab"), 1, 0);
    Min_Txt = Edit(GroupBox2, "Min_Txt");
    g2->addWidget(Min_Txt, 1, 1);
    vi->addWidget(GroupBox2, 2, 0, 1, 2);
    right->addWidget(ValInGp);

    NormalGp = Group(this, "NormalGp");
    auto* ng = new QHBoxLayout(NormalGp);
    Normal_Txt = Edit(NormalGp, "Normal_Txt");
    ng->addWidget(Normal_Txt);
    right->addWidget(NormalGp);

    AddGp = Group(this, "AddGp");
    auto* ag = new QGridLayout(AddGp);
    ag->addWidget(Label(AddGp, "AddVal_Lab"), 0, 0);
    AddVal_Txt = Edit(AddGp, "AddVal_Txt");
    ag->addWidget(AddVal_Txt, 0, 1);
    ag->addWidget(Label(AddGp, "Bound_Lab"), 1, 0);
    Bound_Txt = Edit(AddGp, "Bound_Txt");
    ag->addWidget(Bound_Txt, 1, 1);
    right->addWidget(AddGp);

    PgChgGp = Group(this, "PgChgGp");
    auto* pg = new QHBoxLayout(PgChgGp);
    PgChg_Box = Box(PgChgGp, "PgChg_Box", 0);
    pg->addWidget(PgChg_Box);
    right->addWidget(PgChgGp);

    gbScroll = Group(this, "gbScroll");
    auto* sc = new QHBoxLayout(gbScroll);
    cdScroll = RadioGroup(gbScroll, "cdScroll", 2);
    sc->addWidget(cdScroll);
    sc->addWidget(Label(gbScroll, "LineCnt_Lab"));
    edtLineCnt = Edit(gbScroll, "edtLineCnt");
    // The line count is changed through the spinner only. Its range is set in FormShow, once the
    // rules give LineMax.
    edtLineCnt->setReadOnly(true);
    edtLineCnt->setFixedWidth(40);
    udLineCnt = UpDown(gbScroll, "udLineCnt", edtLineCnt);
    sc->addWidget(edtLineCnt);
    sc->addWidget(udLineCnt);
    right->addWidget(gbScroll);

    rgRcp = RadioGroup(this, "rgRcp", 2);
    right->addWidget(rgRcp);

    CallGp = Group(this, "CallGp");
    auto* cg = new QGridLayout(CallGp);
    Call_Chk = Check(CallGp, "Call_Chk");
    cg->addWidget(Call_Chk, 0, 0, 1, 2);
    CallTxt = Edit(CallGp, "CallTxt");
    Call_Btn = Button(CallGp, "Call_Btn", "...");
    Call_Btn->setFixedWidth(32);
    cg->addWidget(CallTxt, 1, 0);
    cg->addWidget(Call_Btn, 1, 1);
    CallOrderGp = RadioGroup(CallGp, "CallOrderGp", 2);
    CallStateGp = RadioGroup(CallGp, "CallStateGp", 2);
    auto* radios = new QHBoxLayout;
    radios->addWidget(CallOrderGp);
    radios->addWidget(CallStateGp);
    cg->addLayout(radios, 2, 0, 1, 2);
    right->addWidget(CallGp);
    right->addStretch(1);
    top->addLayout(right);

    auto* buttons = new QVBoxLayout;
    SetBtn = Button(this, "SetBtn");
    DelBtn = Button(this, "DelBtn");
    DelAllBtn = Button(this, "DelAllBtn");
    CloseBtn = Button(this, "CloseBtn");
    for (QPushButton* b : {SetBtn, DelBtn, DelAllBtn})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(CloseBtn);
    top->addLayout(buttons);
    resize(872, 360);

    // Binding comes after the last widget is made, since it is given the dialog and the logic's
    // controls to join.
    FBinder.Bind(this, FLogic.Controls());
    // Follows the current row however it changes, by mouse or by arrow keys. The tests leave out
    // changes made by Push, a row of -1 when there is no current cell, and the row already loaded.
    connect(FunKey_Grid, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!FPushing && row >= 0 && row != FLogic.Row())
            FunKey_GridClick(row);
    });
    // A click on the row already loaded does not change the current cell, so it is caught here and
    // loads the key afresh.
    connect(FunKey_Grid, &QTableWidget::cellClicked, this, [this](int row) {
        if (row == FLogic.Row())
            FunKey_GridClick(row);
    });
    // The signals used for lists, checks, radios and edits (activated, clicked, textEdited) are
    // sent for user actions only. Setting an index, a check or a text from code does not start
    // these handlers; keep that when adding a control.
    connect(BtnType_Box, &QComboBox::activated, this, [this] { Run([this] { FLogic.BtnType_BoxChange(); }); });
    // Both lists share one handler because the limits depend on type and length together.
    for (QComboBox* b : {ValType_Box, ValLen_Box})
        connect(b, &QComboBox::activated, this, [this] { Run([this] { FLogic.ValType_BoxChange(); }); });
    connect(DevRd_Chk, &QCheckBox::clicked, this, [this] { Run([this] { FLogic.DevRd_ChkClick(); }); });
    connect(Call_Chk, &QCheckBox::clicked, this, [this] { Run([this] { FLogic.Call_ChkClick(); }); });
    connect(Bit_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Bit_RdoClick(); }); });
    connect(Val_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Val_RdoClick(); }); });
    connect(Lsb_Rdo, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.Lsb_RdoClick(); }); });
    // The radios of the group share one slot, which looks at rgRcp.Index in the logic rather than
    // at the button clicked.
    for (QRadioButton* r : Radios(rgRcp))
        connect(r, &QRadioButton::clicked, this, [this] { Run([this] { FLogic.rgRcpClick(); }); });
    connect(DevWritTxt, &QLineEdit::textEdited, this, [this] { Run([this] { FLogic.DevWritTxtChange(); }); });
    connect(DevReadTxt, &QLineEdit::textEdited, this, [this] { Run([this] { FLogic.DevReadTxtChange(); }); });
    connect(CallTxt, &QLineEdit::textEdited, this, [this] { Run([this] { FLogic.CallTxtChange(); }); });
    connect(StaNum_UD, &TUpDown::Clicked, this, [this] {
        Run([this] {
            // The new position has to be in the logic before StaNum_UDClick runs, because that
            // method wraps StaNumPos and writes the text from it.
            FLogic.StaNumPos = StaNum_UD->Position();
            FLogic.StaNum_UDClick();
        });
    });
    connect(udLineCnt, &TUpDown::Clicked, this, [this] {
        Run([this] { FLogic.LineCnt = udLineCnt->Position(); });
    });
    connect(edtLineCnt, &QLineEdit::textEdited, this, [this] { Run([this] { FLogic.edtLineCntChange(); }); });
    // The state count edit is watched for key presses and releases instead of text changes;
    // eventFilter handles them.
    StaNum_Txt->installEventFilter(this);
    // The number tells RefClick which reference is meant: 0 write, 1 read, 2 notify.
    connect(RefWBtn, &QPushButton::clicked, this, [this] { RefClick(0); });
    connect(RefRBtn, &QPushButton::clicked, this, [this] { RefClick(1); });
    connect(Call_Btn, &QPushButton::clicked, this, [this] { RefClick(2); });
    connect(SetBtn, &QPushButton::clicked, this, [this] { SetBtnClick(SetBtn); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(DelBtn); });
    connect(DelAllBtn, &QPushButton::clicked, this, [this] { DelAllBtnClick(DelAllBtn); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(CloseBtn); });
}

// Runs while FLogic and the widgets still exist; members go after this body, and the child widgets
// later still, in the base class.
TFunKeySet::~TFunKeySet()
{
    FLogic.FormDestroy();
}

// Both show() and exec() pass through here, so the first showing is prepared before the window
// appears. FShown limits this to once: hiding and showing the dialog again keeps its state.
void TFunKeySet::setVisible(bool visible)
{
    if (visible && !FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::setVisible(visible);
}

void TFunKeySet::FormShow(QObject*)
{
    // Language texts go in first, then the logic is filled, then Push shows it. The window is
    // fitted last, when the final texts are in the widgets.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // Env() gives a const reference, but the object belongs to FLogic, which is not const, so it
    // may be changed here. ShowText is filled in only if the caller left it empty, and before
    // FLogic.FormShow so that messages have a place to go.
    TFunKeyEnv& env = const_cast<TFunKeyEnv&>(FLogic.Env());
    if (!env.ShowText)
        env.ShowText = [](const QString& text) { ShowText(text); };
    FLogic.FormShow();
    udLineCnt->SetRange(1, FLogic.Rules.LineMax);
    setWindowTitle(FLogic.Caption);
    Push();
    TextFit::FitWindow(this, {872, 360});
}

// The states, the grid and the two spinners' positions.
void TFunKeySet::Push()
{
    // While this is set, the grid's row handler ignores changes of the current cell. It is cleared
    // at the very end, so an early return added here would leave the grid unresponsive.
    FPushing = true;
    FBinder.Push();
    {
        // Setting the row count, the texts and the current cell would send the grid's signals, so
        // they are blocked for this block.
        const QSignalBlocker block(FunKey_Grid);
        FunKey_Grid->setRowCount(FLogic.Rules.Rows);
        for (int r = 0; r < FLogic.Rules.Rows; ++r)
            for (int c = 0; c < 2; ++c) {
                const QString& text = c == 0 ? FLogic.GridNames.value(r) : FLogic.GridTypes.value(r);
                // Existing cells are reused and only their text changes. A new item belongs to the
                // grid once setItem has taken it.
                if (QTableWidgetItem* item = FunKey_Grid->item(r, c))
                    item->setText(text);
                else
                    FunKey_Grid->setItem(r, c, new QTableWidgetItem(text));
            }
        if (FLogic.Row() >= 0)
            FunKey_Grid->setCurrentCell(FLogic.Row(), 0);
        // A long type text (a reserved key's) wraps onto more lines of its row.
        const int room = FunKey_Grid->columnWidth(1) - 6;
        for (int r = 0; r < FLogic.Rules.Rows; ++r) {
            // Each row first goes back to 18 pixels, so one that was enlarged for a long text
            // shrinks again when the text gets short. With a column of 180 the text has 174 pixels
            // before the row grows.
            FunKey_Grid->setRowHeight(r, 18);
            if (FunKey_Grid->fontMetrics().horizontalAdvance(FLogic.GridTypes.value(r)) > room)
                FunKey_Grid->resizeRowToContents(r);
        }
    }
    {
        const QSignalBlocker b1(StaNum_UD), b2(udLineCnt), b3(StaNum_Txt), b4(edtLineCnt);
        // Position and text can differ on purpose. If 0 is typed for a key with 4 states,
        // StaNumPos is 4 and the text stays 0, so the text is set again after the spinner has
        // written its own.
        const QString sta = FLogic.StaNum_Txt.Text;
        StaNum_UD->SetPosition(FLogic.StaNumPos);
        StaNum_Txt->setText(sta);  // the spinner shows its position; the edit keeps the logic's text
        const QString lines = FLogic.edtLineCnt.Text;
        udLineCnt->SetPosition(FLogic.LineCnt);
        edtLineCnt->setText(lines);  // a refused count stays as typed
    }
    // The type list is refilled when its length differs from the logic's. The index is set after
    // the items, because clear() drops the selection, and the width is fitted to the new texts.
    if (BtnType_Box->count() != FLogic.BtnType_Box.Count) {
        const QSignalBlocker block(BtnType_Box);
        BtnType_Box->clear();
        BtnType_Box->addItems(FLogic.BtnType_Box.Items);
        BtnType_Box->setCurrentIndex(FLogic.BtnType_Box.Index);
        TextFit::FitList(BtnType_Box);
    }
    FPushing = false;
}

// For the row already current the key is loaded again; another row goes through SelectRow, which
// is given the new row number.
void TFunKeySet::FunKey_GridClick(int row)
{
    Run([&] {
        if (row == FLogic.Row())
            FLogic.FunKey_GridClick();
        else
            FLogic.SelectRow(row);
    });
}

void TFunKeySet::SetBtnClick(QObject*)
{
    // Pull comes first so that the logic checks what is in the widgets now. The line count is
    // taken from the spinner separately, and Push runs before the message so that the dialog
    // already shows the outcome while the user reads it.
    FBinder.Pull();
    FLogic.LineCnt = udLineCnt->Position();
    const TDlgMsg m = FLogic.SetBtnClick();
    Push();
    if (m.Failed())
        ShowText(m.Text);
}

void TFunKeySet::DelBtnClick(QObject*) { Run([this] { FLogic.DelBtnClick(); }); }
void TFunKeySet::DelAllBtnClick(QObject*) { Run([this] { FLogic.DelAllBtnClick(); }); }
// Closing keeps no separate path: accept() ends in done(), where the logic is told.
void TFunKeySet::CloseBtnClick(QObject*) { accept(); }

// The Close button, the Escape key and closing the window all end here in QDialog, so this is the
// one place where FormClose is called.
void TFunKeySet::done(int result)
{
    FLogic.FormClose();
    QDialog::done(result);
}

// Lets the user pick one of the three references. The picker is preset from the logic and its
// result is taken only if the dialog was accepted; after a cancel the reference stays as it was.
// Push runs in both cases.
void TFunKeySet::RefClick(int ref)
{
    FBinder.Pull();
    const TFunKeyEnv& env = FLogic.Env();
    TDevRefLogic picker({env.Dev, env.PanelModel, env.PlcType, env.Msg});
    FLogic.RefPreset(ref, picker);
    if (TDevRefDlg::Run(this, picker))
        FLogic.RefTake(ref, picker);
    Push();
}

// The state count edit: the arrow keys step its spinner without wrapping; releasing a key
// runs the count's check.
bool TFunKeySet::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled edit is passed over, so a locked count, as for a bit, cannot be changed with the
    // keys.
    if (watched == StaNum_Txt && StaNum_Txt->isEnabled()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                // The position is held within -1..256 instead of going round: Up at 256 stays at
                // 256. The check on release then applies, so a 256 reached this way becomes 1.
                const int pos = qBound(-1, FLogic.StaNumPos + (key == Qt::Key_Up ? 1 : -1), 256);
                FLogic.StaNumPos = pos;
                StaNum_Txt->setText(QString::number(pos));
                // The press is used up here so that the edit does not act on the arrow key as
                // well. The release is passed on after its check, as the edit would normally get
                // it.
                return true;
            }
        } else if (event->type() == QEvent::KeyRelease) {
            Run([this] { FLogic.StaNum_TxtKeyUp(); });
        }
    }
    return QDialog::eventFilter(watched, event);
}
