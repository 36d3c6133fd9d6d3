/*
 * Builds the picker dialog's widgets in code and keeps them in step with the logic object that
 * decides what they show. An event goes to a handler that pulls the widgets into the logic's
 * controls, calls one logic method and pushes the result back to the screen. Showing the dialog
 * prepares it along the same path. OK ends either in a refusal message, which leaves the dialog
 * open, or in the static hooks and an accept. Global flags carry the mode between the picker and
 * its openers.
 */
#include "quickkey/TQuickKeySet.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "platform/AppFolders.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TQuickKeySet* QuickKeySet = nullptr;
// Both hooks are static, so one setting serves all pickers. Either may stay empty: OkBtnClick
// tests each before calling it.
TQuickKeySet::TNewLinkHook TQuickKeySet::NewLinkHook;
TQuickKeySet::TDefaultsHook TQuickKeySet::DefaultsHook;

namespace {
template <class W>
W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
// The blank entries give a list its fixed length before any text is known, so an index can already
// be chosen. A count of 0 leaves the list empty.
QComboBox* Combo(QWidget* parent, const char* name, int count = 0)
{
    auto* c = Named<QComboBox>(parent, name);
    c->setMinimumWidth(160);
    for (int i = 0; i < count; ++i)
        c->addItem(QString());
    return c;
}
QGroupBox* Group(QWidget* parent, const char* name) { return Named<QGroupBox>(parent, name); }

// Runs in the constructor's initialiser list, before any widget exists, so it may only store the
// pointer. The status callback looks the widgets up when it is called. The language taken here is
// only the first one; FormShow hands the logic the current one at each showing.
TQuickKeyEnv MakeEnv(TQuickKeySet* self)
{
    TQuickKeyEnv env;
    env.AppDir = AppFolders::AppDir();
    env.LangIndex = TLangHost::LangIndex();
    env.Msg = [](int n) { return MsgText(n); };
    env.Status = [self](const QString& text) {
        if (self->StatusPanel1) {
            self->StatusPanel1->setText(text);
            // repaint() draws at once instead of waiting for the event loop, so the text appears
            // even while a long handler is still running.
            self->StatusBar1->repaint();
        }
    };
    return env;
}
}

TQuickKeySet::TQuickKeySet(QWidget* owner) : QDialog(owner), FLogic(MakeEnv(this))
{
    setObjectName(QStringLiteral("QuickKeySet"));
    auto* top = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    top->addLayout(body);

    auto* left = new QVBoxLayout;
    body->addLayout(left);
    GroupBox2 = Group(this, "GroupBox2");
    Conn_Prod = Combo(GroupBox2, "Conn_Prod");
    (new QVBoxLayout(GroupBox2))->addWidget(Conn_Prod);
    cxGroupBox7 = Group(this, "cxGroupBox7");
    ComAddr_Txt = Named<QLineEdit>(cxGroupBox7, "ComAddr_Txt");
    ComAddr_UD = Named<TUpDown>(cxGroupBox7, "ComAddr_UD");
    ComAddr_UD->SetAssociate(ComAddr_Txt);
    // The range is that of one byte, the type in which DefaultsHook takes the station.
    ComAddr_UD->SetRange(0, 255);
    ComAddr_UD->SetPosition(1);
    auto* st = new QHBoxLayout(cxGroupBox7);
    st->addWidget(ComAddr_Txt);
    st->addWidget(ComAddr_UD);
    cxGroupBox8 = Group(this, "cxGroupBox8");
    ComboBoxHMICom = Combo(cxGroupBox8, "ComboBoxHMICom", 2);
    (new QVBoxLayout(cxGroupBox8))->addWidget(ComboBoxHMICom);
    GroupBox1 = Group(this, "GroupBox1");
    QKRead = Named<QRadioButton>(GroupBox1, "QKRead");
    QKWrite = Named<QRadioButton>(GroupBox1, "QKWrite");
    auto* rw = new QHBoxLayout(GroupBox1);
    rw->addWidget(QKRead);
    rw->addWidget(QKWrite);
    cxGroupBox5 = Group(this, "cxGroupBox5");
    CBParamGup = Combo(cxGroupBox5, "CBParamGup");
    CBParamGup->setMinimumWidth(240);
    (new QVBoxLayout(cxGroupBox5))->addWidget(CBParamGup);
    cxGroupBox2 = Group(this, "cxGroupBox2");
    Addr_Txt = Named<QLabel>(cxGroupBox2, "Addr_Txt");
    (new QVBoxLayout(cxGroupBox2))->addWidget(Addr_Txt);
    cxGroupBox4 = Group(this, "cxGroupBox4");
    Address_Txt = Named<QLabel>(cxGroupBox4, "Address_Txt");
    (new QVBoxLayout(cxGroupBox4))->addWidget(Address_Txt);
    for (QWidget* w : {static_cast<QWidget*>(GroupBox2), static_cast<QWidget*>(cxGroupBox7),
                       static_cast<QWidget*>(cxGroupBox8), static_cast<QWidget*>(GroupBox1),
                       static_cast<QWidget*>(cxGroupBox5), static_cast<QWidget*>(cxGroupBox2),
                       static_cast<QWidget*>(cxGroupBox4)})
        left->addWidget(w);
    left->addStretch(1);

    auto* right = new QVBoxLayout;
    body->addLayout(right, 1);
    TreeView1 = Named<QTreeWidget>(this, "TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setMinimumSize(360, 220);
    right->addWidget(TreeView1, 1);
    auto* panels = new QWidget(this);
    right->addWidget(panels);
    BuildPanels(panels);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OkBtn = Named<QPushButton>(this, "OkBtn");
    CloseBtn = Named<QPushButton>(this, "CloseBtn");
    OkBtn->setDefault(true);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    top->addLayout(buttons);
    StatusBar1 = Named<QStatusBar>(this, "StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setFixedWidth(400);
    StatusPanel0->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1, 1);
    top->addWidget(StatusBar1);

    // Binding needs the widgets built above. The first Push stands before the connects below, so
    // filling the widgets cannot start a handler.
    FBinder.Bind(this, FLogic.Controls());
    // The widgets start as the logic does (read checked, panels hidden).
    Push();
    // activated and clicked come from the user's action and not from setting an index or a check
    // mark in code, so Push does not set off these handlers again. The tree's currentItemChanged
    // has no such limit, which is why Push blocks the tree's signals.
    connect(Conn_Prod, &QComboBox::activated, this, [this] { Conn_ProdChange(Conn_Prod); });
    connect(CBParamGup, &QComboBox::activated, this, [this] { CBParamGupChange(CBParamGup); });
    connect(QKRead, &QRadioButton::clicked, this, [this] { QKReadClick(QKRead); });
    connect(QKWrite, &QRadioButton::clicked, this, [this] { QKWriteClick(QKWrite); });
    connect(ComAddr_UD, &TUpDown::Clicked, this, [this](bool up) { ComAddr_UDClick(ComAddr_UD, up); });
    // The signal also comes with a null item when the tree loses its current one. The item carries
    // its node index, stored by Push, and the logic knows nodes by that index only.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            TreeView1Change(TreeView1, item->data(0, Qt::UserRole).toInt());
    });
    // k is captured by value, so each cell keeps its own bit number after the loop has ended.
    for (int k = 0; k < 16; ++k)
        connect(TntShape[size_t(k)], &QToolButton::clicked, this, [this, k] { TntShape0MouseUp(TntShape[size_t(k)], k); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(CloseBtn); });
}

TQuickKeySet::~TQuickKeySet()
{
    // Another picker may be the one in the global pointer, so a dialog clears it only when it
    // names that dialog itself.
    if (QuickKeySet == this)
        QuickKeySet = nullptr;
}

// Stacks the option groups in one column and hides each of them; later changes reach the widgets
// through Push. It has to run before FBinder.Bind, since the widgets made here are among the
// dialog's controls.
void TQuickKeySet::BuildPanels(QWidget* host)
{
    auto* lay = new QVBoxLayout(host);
    lay->setContentsMargins(0, 0, 0, 0);
    auto row = [](QGroupBox* g, std::initializer_list<QWidget*> ws) {
        auto* h = new QHBoxLayout(g);
        for (QWidget* w : ws)
            h->addWidget(w);
        h->addStretch(1);
    };
    auto label = [](QWidget* parent, const char* name) { return Named<QLabel>(parent, name); };

    GroupBox5 = Group(host, "GroupBox5");
    Label9 = label(GroupBox5, "Label9");
    ComboBox3 = Combo(GroupBox5, "ComboBox3");
    row(GroupBox5, {Label9, ComboBox3});

    GroupBox4 = Group(host, "GroupBox4");
    ComboBox1 = Combo(GroupBox4, "ComboBox1", 4);
    ComboBox2 = Combo(GroupBox4, "ComboBox2", 4);
    row(GroupBox4, {label(GroupBox4, "Label1"), ComboBox1, label(GroupBox4, "Label2"), ComboBox2});

    Bit_BtnType = Group(host, "Bit_BtnType");
    CB_QKBit_BtnType = Combo(Bit_BtnType, "CB_QKBit_BtnType", 3);
    Label11 = label(Bit_BtnType, "Label11");
    ComboBox4 = Combo(Bit_BtnType, "ComboBox4");
    row(Bit_BtnType, {label(Bit_BtnType, "Label10"), CB_QKBit_BtnType, Label11, ComboBox4});

    gbValueSet = Group(host, "gbValueSet");
    auto* grid = new QGridLayout(gbValueSet);
    // Bit 15 stands left, bit 0 right; a set bit shows red.
    for (int k = 15; k >= 0; --k) {
        auto* cell = Named<QToolButton>(gbValueSet, TQuickKeyLogic::CellNames[k]);
        cell->setCheckable(true);
        cell->setFixedSize(16, 16);
        cell->setStyleSheet(QStringLiteral("QToolButton { background: white; border: 1px solid black; }"
                                           "QToolButton:checked { background: red; }"));
        TntShape[size_t(k)] = cell;
        // Bit k goes to column 15 - k: bit 15 to column 0, bit 8 to column 7, bit 0 to column 15.
        // The four labels below use the same columns, so they must move with the cells.
        grid->addWidget(cell, 1, 15 - k);
    }
    grid->addWidget(label(gbValueSet, "LabBit15"), 0, 0);
    grid->addWidget(label(gbValueSet, "LabBit8"), 0, 7);
    grid->addWidget(label(gbValueSet, "LabBit7"), 0, 8);
    grid->addWidget(label(gbValueSet, "LabBit0"), 0, 15);
    Bin_Value = Named<QLineEdit>(gbValueSet, "Bin_Value");
    Hex_Value = Named<QLineEdit>(gbValueSet, "Hex_Value");
    // The two fields span 12 and 4 columns, together the width of the 16 cells.
    grid->addWidget(Bin_Value, 2, 0, 1, 12);
    grid->addWidget(Hex_Value, 2, 12, 1, 4);

    cxGroupBox3 = Group(host, "cxGroupBox3");
    cxComboBox1 = Combo(cxGroupBox3, "cxComboBox1");
    cxComboBox1->setMinimumWidth(300);
    row(cxGroupBox3, {cxComboBox1});

    gb_Input = Group(host, "gb_Input");
    gb_Valset = Group(host, "gb_Valset");
    row(gb_Input, {label(gb_Input, "LabInput")});
    row(gb_Valset, {label(gb_Valset, "LabValset")});

    // Option lists under their field letters, one row each.
    auto fields = [&](QGroupBox* g, std::initializer_list<std::pair<const char*, QComboBox*>> rows) {
        auto* grid = new QGridLayout(g);
        int r = 0;
        for (const auto& [lab, box] : rows) {
            grid->addWidget(label(g, lab), r, 0);
            grid->addWidget(box, r++, 1);
        }
    };
    cxGroupBox1 = Group(host, "cxGroupBox1");
    cxComboBox2 = Combo(cxGroupBox1, "cxComboBox2");
    cxComboBox3 = Combo(cxGroupBox1, "cxComboBox3");
    cxComboBox4 = Combo(cxGroupBox1, "cxComboBox4");
    cxComboBox5 = Combo(cxGroupBox1, "cxComboBox5");
    fields(cxGroupBox1, {{"LabX2", cxComboBox2}, {"LabY3", cxComboBox3}, {"LabZ4", cxComboBox4}, {"LabW5", cxComboBox5}});
    cxGroupBox6 = Group(host, "cxGroupBox6");
    cxComboBox6 = Combo(cxGroupBox6, "cxComboBox6");
    cxComboBox7 = Combo(cxGroupBox6, "cxComboBox7");
    cxComboBox8 = Combo(cxGroupBox6, "cxComboBox8");
    fields(cxGroupBox6, {{"LabX6", cxComboBox6}, {"LabY7", cxComboBox7}, {"LabZ8", cxComboBox8}});

    cxGroupBox9 = Group(host, "cxGroupBox9");
    cxComboBox9 = Combo(cxGroupBox9, "cxComboBox9");
    cxComboBox10 = Combo(cxGroupBox9, "cxComboBox10");
    row(cxGroupBox9, {label(cxGroupBox9, "LabX9"), cxComboBox9, label(cxGroupBox9, "LabY10"), cxComboBox10});

    cxGroupBox10 = Group(host, "cxGroupBox10");
    cxTextEdit1 = Named<QLineEdit>(cxGroupBox10, "cxTextEdit1");
    // Typing is limited to the digits 0 to 9. An empty text counts as unfinished rather than
    // wrong, so the user can still clear the field and the logic may receive an empty text.
    cxTextEdit1->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), cxTextEdit1));
    cxTextEdit1->setMaximumWidth(100);
    cxComboBox11 = Combo(cxGroupBox10, "cxComboBox11");
    row(cxGroupBox10, {label(cxGroupBox10, "LabX11"), cxTextEdit1, label(cxGroupBox10, "LabY11"), cxComboBox11});

    for (QGroupBox* g : {GroupBox5, GroupBox4, Bit_BtnType, gbValueSet, cxGroupBox3, gb_Input, gb_Valset, cxGroupBox1,
                         cxGroupBox6, cxGroupBox9, cxGroupBox10}) {
        lay->addWidget(g);
        g->hide();
    }
}

// A spontaneous show event comes from the window system, for example when a minimised window is
// restored. Preparing the picker then would throw away what the user had chosen.
void TQuickKeySet::showEvent(QShowEvent* event)
{
    // Every showing prepares the picker afresh, as a new picker would be.
    if (!event->spontaneous())
        FormShow(this);
    QDialog::showEvent(event);
}

// Copies the logic's state to the widgets. The tree is rebuilt only when its version differs from
// the one shown last; FTreeShown starts at -1 for a tree never shown.
void TQuickKeySet::Push()
{
    FBinder.Push();
    Addr_Txt->setText(FLogic.Addr_Txt.Text);
    Address_Txt->setText(FLogic.Address_Txt.Text);
    StatusPanel1->setText(FLogic.StatusText);
    // The text is set after the position, so the field ends with the logic's own text even when
    // that is no number and toInt() gives 0 for the position.
    ComAddr_UD->SetPosition(FLogic.ComAddr_Txt.Text.toInt());
    ComAddr_Txt->setText(FLogic.ComAddr_Txt.Text);
    // Clearing the tree and choosing an item would otherwise emit currentItemChanged, and
    // TreeView1Change would run the logic and Push again from inside this Push.
    const QSignalBlocker block(TreeView1);
    if (FTreeShown != FLogic.TreeVersion) {
        FTreeShown = FLogic.TreeVersion;
        TreeView1->clear();
        FTreeItems.clear();
        // A parent must stand before its children in the logic's list, because its item is looked
        // up among those already made. A node with Parent 0 hangs under FTreeItems[0]; a negative
        // parent makes a top-level item. The items are appended in node order, which keeps list
        // position and node index equal.
        for (size_t i = 0; i < FLogic.Tree.size(); ++i) {
            const auto& node = FLogic.Tree[i];
            QTreeWidgetItem* item = node.Parent < 0 ? new QTreeWidgetItem(TreeView1)
                                                    : new QTreeWidgetItem(FTreeItems[node.Parent]);
            item->setText(0, node.Text);
            item->setData(0, Qt::UserRole, int(i));
            FTreeItems.append(item);
        }
        TreeView1->expandAll();
    }
    // Every handler ends here: the chosen node's item by its index, not by a walk of the tree.
    TreeView1->setCurrentItem(FTreeItems.value(FLogic.TreeSel));
}

// The common path of the handlers. The pull must come first: without it the logic would work on
// the values of the last Push, and the closing Push would overwrite what the user has entered
// since. The station text is copied by hand, here as in Push.
void TQuickKeySet::Run(const std::function<void()>& handler)
{
    FBinder.Pull();
    FLogic.ComAddr_Txt.Text = ComAddr_Txt->text();
    handler();
    Push();
}

// Language and link mode are handed to the logic before its own FormShow runs, so that call
// already finds them set. Only the value 1 in QKFromToolBtn makes a new link. Focus goes to the
// tree last, after Push has filled it.
void TQuickKeySet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.SetLangIndex(TLangHost::LangIndex());
    FLogic.NewLink = QKFromToolBtn == 1;
    Run([this] { FLogic.FormShow(); });
    TreeView1->setFocus();
}

void TQuickKeySet::Conn_ProdChange(QObject*) { Run([this] { FLogic.Conn_ProdChange(); }); }
void TQuickKeySet::CBParamGupChange(QObject*) { Run([this] { FLogic.CBParamGupChange(); }); }
void TQuickKeySet::TreeView1Change(QObject*, int node) { Run([this, node] { FLogic.TreeView1Change(node); }); }
void TQuickKeySet::QKReadClick(QObject*) { Run([this] { FLogic.QKReadClick(); }); }
void TQuickKeySet::QKWriteClick(QObject*) { Run([this] { FLogic.QKWriteClick(); }); }
// The direction is not needed, since the logic gets the resulting position. It is read inside the
// handler, before Push sets the control from the logic again.
void TQuickKeySet::ComAddr_UDClick(QObject*, bool) { Run([this] { FLogic.ComAddr_UDClick(ComAddr_UD->Position()); }); }

// Does not use Run, because the toggle has to be undone between the pull and the logic call.
// Clicking a white cell: the pull reads checked, the line below turns that back to unchecked, and
// the logic then sets the bit. A caller other than a click must toggle the cell first, or the two
// changes cancel out.
void TQuickKeySet::TntShape0MouseUp(QObject*, int bit)
{
    // The click has toggled the cell already; the logic toggles from the state before it.
    FBinder.Pull();
    FLogic.TntShape[size_t(bit)].Checked = !FLogic.TntShape[size_t(bit)].Checked;
    FLogic.TntShape0MouseUp(bit);
    Push();
}

// Asks the logic for its verdict and acts on it. Push comes before any message, so the widgets
// already show the logic's state while the message box is open.
void TQuickKeySet::OkBtnClick(QObject*)
{
    FBinder.Pull();
    FLogic.ComAddr_Txt.Text = ComAddr_Txt->text();
    const TQuickKeyLogic::TOkOutcome out = FLogic.OkBtnClick();
    Push();
    const TQuickKeyRefusal& r = out.Refusal;
    // A negative number means there is no numbered message; 0 is a valid number. Either kind of
    // refusal returns before the hooks, the flags and accept(), so the user can correct the input.
    if (r.MsgNo >= 0) {
        ShowMsg(r.MsgNo);
        return;
    }
    if (r.Failed()) {
        if (r.Plain)
            UiSeams::MessageBox(r.Text, QMessageBox::Ok, QMessageBox::NoIcon, r.Caption);
        else
            UiSeams::MessageBox(r.Text);
        return;
    }
    // Reached only when nothing was refused. The defaults are passed on before the new object is
    // made, and for edit links too.
    if (DefaultsHook)
        DefaultsHook(out.Port, out.Station);
    if (out.NewObj) {
        QKNewLink = 1;
        // The guard resets the flag at the end of this block, before accept(), and also when the
        // hook throws. Other code can therefore take QKNewLink as 1 only while the hook runs.
        const auto clear = qScopeGuard([] { QKNewLink = 0; });
        if (NewLinkHook)
            NewLinkHook(*this, *out.NewObj);
        // A button's write edit text stays the picker's parameter text.
        if (out.NewObj->ObjType == 13)
            FLogic.ParamText = out.NewObj->AddrText;
    } else {
        // With no new object the result stays in the logic's fields, and this flag marks it for
        // the code that opened the picker. Nothing in this class sets it back to 0.
        QKFromObjDlg = 1;
    }
    accept();
}

// Closing pulls nothing, calls no hook and changes no flag, so the logic keeps the state the last
// handler left.
void TQuickKeySet::CloseBtnClick(QObject*) { reject(); }
