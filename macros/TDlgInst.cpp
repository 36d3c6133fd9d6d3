/*
 * Builds one macro line at a time from a type, an instruction and up to three operands, and puts
 * it into the rows of the macro editor. Choosing a type refills the instruction list, and that
 * choice, like a change of instruction or operand text, ends in cbInstChange, which has
 * BuildInstLine open the rows in use and write the line. The edit commands check the finished
 * line, change the editor's rows and emit GridChanged. Operands can be typed or fetched through
 * the address picker. Menus, lists and line builder share the same instruction indexes, so the
 * list order must not change in one of them alone.
 */
#include "macros/TDlgInst.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefDlg.h"
#include "pickers/TDevRefLogic.h"
#include "macros/TDlgMarcoLogic.h"
#include "macros/TMarcoLine.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

TDlgInst* DlgInst = nullptr;
// While this is null TraceRun records nothing. A list set here gets the handler names in the order
// they start, nested runs included, and has to outlive its use.
QStringList* TDlgInst::Trace = nullptr;

namespace {
// The values double as indexes into cbType, whose captions the constructor adds in this same
// order, and as the type numbers the menu items pass to InstItemClick.
enum TType { Arith, Logic, DataMove, Compare, BitSet, Other };

// Fills an operand row until a real operand is given. LineAccepted refuses a line while row i
// holds exactly Placeholder[i], so "Var1" typed by hand into row 0 also counts as not filled in.
const char* const Placeholder[3] = {"Var1", "Var2", "Var3"};

// Takes an index into the Compare list: 14 and 15 are the IF forms "== ON" and "== OFF", 18 and 19
// their ELSEIF twins. They use row 0 alone, although OperandCount answers 2 for them.
bool OnOffForm(int item)
{
    return item == 14 || item == 15 || item == 18 || item == 19;
}

// Compare indexes whose two operands are joined by && and tested against 0: 12 and 13 for IF, 16
// and 17 for ELSEIF, the "==0" form first in each pair.
bool AndForm(int item)
{
    return item == 12 || item == 13 || item == 16 || item == 17;
}

void TraceRun(const char* name)
{
    if (TDlgInst::Trace)
        TDlgInst::Trace->append(QLatin1String(name));
}

// The address picker dialog on the editor's project.
bool RunDevRef(QWidget* owner, TInstPick& pick, const TMarcoHost& host)
{
    const TMacroCtx ctx = host.MacroCtx();
    TDevRefLogic logic({ctx.Dev, host.PanelModel(), ctx.PlcType, [&host](int n) { return host.Msg(n); }});
    logic.Slot = pick.Slot;
    logic.AddrKind() = quint8(pick.AddrKind);
    // Option holds a single value, so at most one of these five restrictions is switched on.
    logic.PanelNoStation() = pick.Option == TInstPick::PanelNoStation;
    logic.PanelOnly() = pick.Option == TInstPick::PanelOnly;
    logic.NoPlc() = pick.Option == TInstPick::NoPlc;
    logic.ConstAllowed() = pick.Option == TInstPick::ConstAllowed;
    logic.ConstOnly() = pick.Option == TInstPick::ConstOnly;
    logic.MemChoice(pick.Slot) = pick.MemChoice;
    logic.DevNum_Txt.Text = pick.DevNum;
    logic.Station = quint8(pick.Station);
    logic.AddrText() = pick.AddrText;
    logic.DevChk.Checked = pick.DevChk;
    logic.PortIndex = pick.PortIndex;
    logic.ConstChosen(pick.Slot) = pick.ConstChosen;
    logic.PlcChosen() = pick.PlcChosen;
    // The answers are copied back after this point, so a cancelled dialog leaves pick as the
    // caller filled it.
    if (!TDevRefDlg::Run(owner, logic))
        return false;
    const TCtlState& port = logic.ComboBoxHMICom;
    pick.Station = logic.Station;
    pick.PortIndex = port.Index;
    // With no port chosen the index is negative and the text stays empty instead of reading
    // outside the list.
    pick.PortText = port.Index >= 0 && port.Index < port.Items.size() ? port.Items[port.Index] : QString();
    pick.StationText = logic.ComAddr_Txt.Text;
    pick.AddrText = logic.AddrText();
    pick.DevChk = logic.DevChk.Checked;
    pick.MemChoice = logic.MemChoice(pick.Slot);
    pick.DevNum = logic.DevNum_Txt.Text;
    pick.ConstChosen = logic.ConstChosen(pick.Slot);
    pick.PlcChosen = logic.PlcChosen();
    // Tells BtnDev0Click that a picked constant is written in base 16 and has to be converted.
    pick.Hex = logic.ConstFormat() == 2;
    return true;
}

// The instructions of a type, in list order: entries of the word table and its condition
// templates.
QStringList InstItems(int type)
{
    // Turns indexes of the word table into texts. The position in the result, not the table index,
    // is what the menus and cbInst use afterwards.
    auto words = [](std::initializer_list<int> idx) {
        QStringList l;
        for (int w : idx)
            l << QLatin1String(TMarcoLine::Words[w]);
        return l;
    };
    switch (type) {
    case Arith:
        return words({TMarcoLine::WAdd, 3, 5, 7, 9});
    case Logic:
        // WShr sits at position 4 and WShl at 5, which is why the Logic menu, showing SHL first,
        // pairs SHL1 with 5 and SHR1 with 4.
        return words({TMarcoLine::WAnd, TMarcoLine::WOr, TMarcoLine::WXor, TMarcoLine::WNot, TMarcoLine::WShr,
                      TMarcoLine::WShl});
    case DataMove:
        return words({TMarcoLine::WMov, TMarcoLine::WBMov});
    case Compare: {
        QStringList l;
        for (const char* t : TMarcoLine::CondTemplates)
            l << QLatin1String(t);
        // ELSE and ENDIF follow the condition templates. OperandCount and the Compare menu take
        // them to be items 20 and 21, so the templates have to number exactly 20.
        return l + words({TMarcoLine::WElse, TMarcoLine::WEndIf});
    }
    case BitSet:
        return words({TMarcoLine::WSetB, TMarcoLine::WClrB});
    case Other:
        return words({TMarcoLine::WNop, TMarcoLine::WEnd});
    // Reached with type -1, when cbType has no choice; the instruction list is then empty.
    default:
        return {};
    }
}

// A function-local static, so the hook is constructed on first use and SetPicker may be called
// before any dialog exists. It is shared by all instances.
TDlgInst::TPicker& PickerHook()
{
    static TDlgInst::TPicker hook;
    return hook;
}
}

// A picker set here replaces the address dialog in BtnDev0Click, and works without an editor too.
// An empty one brings the dialog back.
void TDlgInst::SetPicker(TPicker picker)
{
    PickerHook() = std::move(picker);
}

TDlgInst::TDlgInst(TDlgMarcoLogic* editor, QWidget* owner)
    : QDialog(owner)
    , FEditor(editor)
{
    setObjectName(QStringLiteral("DlgInst"));
    setWindowTitle(QStringLiteral("Macro command"));
    setWindowFlag(Qt::Tool);
    auto* layout = new QVBoxLayout(this);

    MmMarcoInst = new QMenuBar(this);
    MmMarcoInst->setObjectName(QStringLiteral("MmMarcoInst"));
    layout->setMenuBar(MmMarcoInst);
    MmEdit = MmMarcoInst->addMenu(QStringLiteral("&Edit"));
    MmEdit->setObjectName(QStringLiteral("MmEdit"));
    // Menu actions are owned by their menu. The object name is set apart from the text because the
    // instruction items get their text later, from InstItems.
    auto item = [&](QMenu* m, const char* name, const char* text) {
        QAction* a = m->addAction(QString::fromLatin1(text));
        a->setObjectName(QLatin1String(name));
        return a;
    };
    MmUp = item(MmEdit, "MmUp", "&Up");
    MmDown = item(MmEdit, "MmDown", "&Down");
    Mminsert = item(MmEdit, "Mminsert", "&Insert");
    MmUpdata = item(MmEdit, "MmUpdata", "&Replace");
    MmDel = item(MmEdit, "MmDel", "De&lete");
    MmComd = MmMarcoInst->addMenu(QStringLiteral("&Command"));
    MmComd->setObjectName(QStringLiteral("MmComd"));

    struct TItem {
        const char* Name;
        int Inst;
    };
    // Adds a submenu whose items each pair an object name with an index into InstItems(type). The
    // text is read from that list, so the menu and cbInst show the same words; an index outside
    // the list would give an empty text.
    auto sub = [&](QMenu* parent, const char* name, const char* title, int type, std::initializer_list<TItem> items) {
        QMenu* m = AddComdMenu(parent, name, title);
        for (const TItem& it : items) {
            QAction* a = item(m, it.Name, "");
            a->setText(InstItems(type).value(it.Inst));
            // Copied so that the lambda holds its own value: the item list is gone by the time the
            // action is triggered.
            const int inst = it.Inst;
            connect(a, &QAction::triggered, this, [this, type, inst] { InstItemClick(type, inst); });
        }
        return m;
    };
    sub(MmComd, "MmArith", "&Arithmetic", Arith, {{"ADD1", 0}, {"SUB1", 1}, {"MUL1", 2}, {"DIV1", 3}, {"MOD1", 4}});
    sub(MmComd, "MmLogic", "&Logic", Logic,
        {{"AND1", 0}, {"OR1", 1}, {"XOR1", 2}, {"NOT1", 3}, {"SHL1", 5}, {"SHR1", 4}});
    sub(MmComd, "MmDataMov", "&Data move", DataMove, {{"MOV1", 0}, {"BMOV1", 1}});
    QMenu* compare = AddComdMenu(MmComd, "MmCompare", "&Compare");
    sub(compare, "IF1", "IF", Compare,
        {{"IF2", 0}, {"IF3", 1}, {"IF4", 2}, {"IF5", 3}, {"IF6", 4}, {"IF7", 5}, {"IFAND01", 12}, {"IFAND02", 13},
         {"IFON1", 14}, {"IFOFF1", 15}});
    sub(compare, "ELSEIF1", "ELSEIF", Compare,
        {{"ELSEIF2", 6}, {"ELSEIF3", 7}, {"ELSEIF4", 8}, {"ELSEIF5", 9}, {"ELSEIF6", 10}, {"ELSEIF7", 11},
         {"ELSEIFAND01", 16}, {"ELSEIFAND02", 17}, {"ELSEIFON1", 18}, {"ELSEIFOFF1", 19}});
    // These two stand directly in the Compare menu, not in a submenu, and their indexes are those
    // just behind the 20 condition templates.
    for (auto [name, inst] : {std::pair{"ELSE1", 20}, std::pair{"ENDIF1", 21}}) {
        QAction* a = item(compare, name, "");
        a->setText(InstItems(Compare).value(inst));
        connect(a, &QAction::triggered, this, [this, inst = inst] { InstItemClick(Compare, inst); });
    }
    sub(MmComd, "MmBitSet", "&Bit set", BitSet, {{"SETB1", 0}, {"CLRB1", 1}});
    sub(MmComd, "MmOther", "&Other", Other, {{"NOP1", 0}, {"END1", 1}});

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto tool = [&](QAction*& a, const char* name, const char* hint, QStyle::StandardPixmap icon) {
        a = ToolBar1->addAction(style()->standardIcon(icon), QString());
        a->setObjectName(QLatin1String(name));
        a->setToolTip(QString::fromLatin1(hint));
    };
    tool(tbUp, "tbUp", "Previous line", QStyle::SP_ArrowUp);
    tool(tbDown, "tbDown", "Next line", QStyle::SP_ArrowDown);
    tool(tbInsert, "tbInsert", "Insert the line", QStyle::SP_FileDialogNewFolder);
    tool(tbUpdata, "tbUpdata", "Replace the line", QStyle::SP_BrowserReload);
    tool(tbDel, "tbDel", "Delete the line", QStyle::SP_DialogDiscardButton);
    layout->addWidget(ToolBar1);

    auto* panel1 = new QHBoxLayout;
    LabCommand = new QLabel(QStringLiteral("Command"), this);
    LabCommand->setObjectName(QStringLiteral("LabCommand"));
    edtMarcoList = new QLineEdit(this);
    edtMarcoList->setObjectName(QStringLiteral("edtMarcoList"));
    edtMarcoList->setReadOnly(true);
    edtMarcoList->setMinimumWidth(380);
    panel1->addWidget(LabCommand);
    panel1->addWidget(edtMarcoList, 1);
    layout->addLayout(panel1);

    auto* panel2 = new QHBoxLayout;
    LabType = new QLabel(QStringLiteral("Type"), this);
    LabType->setObjectName(QStringLiteral("LabType"));
    cbType = new QComboBox(this);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->addItems({QStringLiteral("Arithmetic"), QStringLiteral("Logic"), QStringLiteral("Data move"),
                      QStringLiteral("Compare"), QStringLiteral("Bit set"), QStringLiteral("Other")});
    // Adding items to an empty combo box selects the first one. Undoing that makes the dialog
    // start with no type, the state FormShow looks for before it disables the rows.
    cbType->setCurrentIndex(-1);
    LabInst = new QLabel(QStringLiteral("Instruction"), this);
    LabInst->setObjectName(QStringLiteral("LabInst"));
    cbInst = new QComboBox(this);
    cbInst->setObjectName(QStringLiteral("cbInst"));
    cbInst->setMinimumWidth(140);
    panel2->addWidget(LabType);
    panel2->addWidget(cbType, 1);
    panel2->addWidget(LabInst);
    panel2->addWidget(cbInst, 1);
    layout->addLayout(panel2);

    const char* groups[3] = {"gbSource", "gbSource2", "gbTarget"};
    const char* titles[3] = {"Source", "Source", "Target"};
    // Pointers to the members, so that the loop can create the three group boxes and store each in
    // its own field.
    QGroupBox** boxes[3] = {&gbSource, &gbSource2, &gbTarget};
    for (int i = 0; i < 3; ++i) {
        QGroupBox* g = *boxes[i] = new QGroupBox(QString::fromLatin1(titles[i]), this);
        g->setObjectName(QLatin1String(groups[i]));
        auto* row = new QHBoxLayout(g);
        BtnDev[size_t(i)] = new QPushButton(QLatin1String(Placeholder[i]), g);
        BtnDev[size_t(i)]->setObjectName(QStringLiteral("BtnDev%1").arg(i));
        // The row number, read back by BtnDev0Click to know which operand to pick.
        BtnDev[size_t(i)]->setProperty("Tag", i);
        edtVal[size_t(i)] = new QLineEdit(g);
        edtVal[size_t(i)]->setObjectName(QStringLiteral("edtVal%1").arg(i));
        BtnClr[size_t(i)] = new QPushButton(QStringLiteral("X"), g);
        BtnClr[size_t(i)]->setObjectName(QStringLiteral("BtnClr%1").arg(i));
        BtnClr[size_t(i)]->hide();
        row->addWidget(BtnDev[size_t(i)]);
        row->addWidget(edtVal[size_t(i)], 1);
        layout->addWidget(g);
    }
    gbOperationSet = new QGroupBox(QStringLiteral("Operation"), this);
    gbOperationSet->setObjectName(QStringLiteral("gbOperationSet"));
    auto* opLayout = new QHBoxLayout(gbOperationSet);
    gbValSet = new QGroupBox(QStringLiteral("Values"), gbOperationSet);
    gbValSet->setObjectName(QStringLiteral("gbValSet"));
    auto* valLayout = new QHBoxLayout(gbValSet);
    chbDB = new QCheckBox(QStringLiteral("Double word"), gbValSet);
    chbDB->setObjectName(QStringLiteral("chbDB"));
    chbSign = new QCheckBox(QStringLiteral("Signed"), gbValSet);
    chbSign->setObjectName(QStringLiteral("chbSign"));
    valLayout->addWidget(chbDB);
    valLayout->addWidget(chbSign);
    opLayout->addWidget(gbValSet);
    layout->addWidget(gbOperationSet);

    // The second command set lies outside the client area, as designed.
    auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QLatin1String(name));
        b->hide();
    };
    button(BtnUp, "BtnUp", "Up");
    button(BtnDown, "BtnDown", "Down");
    button(BtnInsert, "BtnInsert", "Insert");
    button(BtnDel, "BtnDel", "Delete");
    button(BtnReplace, "BtnReplace", "Replace");
    button(BtnClose, "BtnClose", "Close");

    // Connects an action to a handler and passes the action itself as Sender. The tool bar button
    // and the menu item of a command share one handler this way.
    auto on = [this](QAction* a, void (TDlgInst::*handler)(QObject*)) {
        connect(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
    };
    on(tbInsert, &TDlgInst::tbInsertClick);
    on(Mminsert, &TDlgInst::tbInsertClick);
    on(tbUpdata, &TDlgInst::tbUpdataClick);
    on(MmUpdata, &TDlgInst::tbUpdataClick);
    on(tbDel, &TDlgInst::tbDelClick);
    on(MmDel, &TDlgInst::tbDelClick);
    on(tbUp, &TDlgInst::tbUpClick);
    on(MmUp, &TDlgInst::tbUpClick);
    on(tbDown, &TDlgInst::tbDownClick);
    on(MmDown, &TDlgInst::tbDownClick);
    // The activated signal comes from the user's choice alone, so filling or setting the combo
    // boxes in code runs no handler; code that does so has to call the handlers itself, as
    // InstItemClick does.
    connect(cbType, &QComboBox::activated, this, [this] { cbTypeChange(cbType); });
    connect(cbInst, &QComboBox::activated, this, [this] { cbInstChange(cbInst); });
    // Unlike activated, textChanged also fires for setText. Placeholders, closed rows and picked
    // addresses therefore rebuild the line by themselves, and BuildInstLine can be entered again
    // from within its own run.
    for (QLineEdit* e : edtVal)
        connect(e, &QLineEdit::textChanged, this, [this, e] { cbInstChange(e); });
    // Toggled fires for setChecked as well, so clearing a box in code also takes its suffix off
    // the line.
    connect(chbSign, &QCheckBox::toggled, this, [this] { chbSignDWClick(chbSign); });
    connect(chbDB, &QCheckBox::toggled, this, [this] { chbSignDWClick(chbDB); });
    for (QPushButton* b : BtnDev)
        connect(b, &QPushButton::clicked, this, [this, b] { BtnDev0Click(b); });
    connect(BtnInsert, &QPushButton::clicked, this, [this] { BtnInsertClick(BtnInsert); });
    connect(BtnReplace, &QPushButton::clicked, this, [this] { BtnReplaceClick(BtnReplace); });
    connect(BtnDel, &QPushButton::clicked, this, [this] { BtnDelClick(BtnDel); });
    connect(BtnUp, &QPushButton::clicked, this, [this] { BtnUpClick(BtnUp); });
    connect(BtnDown, &QPushButton::clicked, this, [this] { BtnDownClick(BtnDown); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(BtnClose); });
}

QMenu* TDlgInst::AddComdMenu(QMenu* parent, const char* name, const char* title)
{
    QMenu* m = parent->addMenu(QString::fromLatin1(title));
    m->setObjectName(QLatin1String(name));
    return m;
}

void TDlgInst::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

// Runs each time the dialog is shown. The rows and the insert and replace commands are locked
// while neither type nor instruction is chosen; cbTypeChange unlocks the commands and
// BuildInstLine the rows in use. A choice from an earlier showing is left as it was.
void TDlgInst::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    if (cbType->currentText().isEmpty() && cbInst->currentText().isEmpty()) {
        for (int i = 0; i < 3; ++i) {
            BtnDev[size_t(i)]->setEnabled(false);
            edtVal[size_t(i)]->setEnabled(false);
        }
        tbUpdata->setEnabled(false);
        tbInsert->setEnabled(false);
    }
    UpdateButtons();
}

// The old items must go first, since the indexes count from the start of the list.
void TDlgInst::FillInstList(int type)
{
    cbInst->clear();
    cbInst->addItems(InstItems(type));
}

// Resets the operands, refills the instruction list and ends in cbInstChange. The order matters:
// the placeholders are set while cbInst still holds the previous type's list, so the lines built
// in between are provisional, and the closing call writes the valid one from the new list.
void TDlgInst::cbTypeChange(QObject*)
{
    TraceRun("cbTypeChange");
    for (int i = 0; i < 3; ++i)
        edtVal[size_t(i)]->setText(QLatin1String(Placeholder[i]));
    const int type = cbType->currentIndex();
    FillInstList(type);
    // A first setting by type only; cbInstChange at the end narrows or widens it by instruction.
    // For example, Data move allows both boxes here, but BMOV then loses both, while NOT gains the
    // signed box that Logic has not.
    const bool sign = type == Arith || type == DataMove || type == Compare;
    const bool dw = sign || type == Logic;
    if (!sign)
        chbSign->setChecked(false);
    if (!dw)
        chbDB->setChecked(false);
    chbSign->setEnabled(sign);
    chbDB->setEnabled(dw);
    tbUpdata->setEnabled(true);
    tbInsert->setEnabled(true);
    if (cbInst->currentIndex() < 0)
        cbInst->setCurrentIndex(0);
    cbInstChange(cbType);
}

// The number of operands the instruction takes, from 0 to 3. Compare gives 2 for every condition,
// even the ON and OFF forms, which BuildInstLine tells apart by item, and 0 for ELSE and ENDIF.
// With no type chosen the result is 0.
int TDlgInst::OperandCount() const
{
    const QString inst = cbInst->currentText();
    switch (cbType->currentIndex()) {
    case Arith:
        return 3;
    case Logic:
        return inst == QLatin1String("NOT") ? 2 : 3;
    case DataMove:
        return inst == QLatin1String("MOV") ? 2 : 3;
    case Compare:
        return cbInst->currentIndex() >= 20 ? 0 : 2;
    case BitSet:
        return 1;
    default:
        return 0;
    }
}

// The common end of every change of type, instruction or operand text: rebuilds the line, then
// sets which of the two value boxes the instruction allows.
void TDlgInst::cbInstChange(QObject*)
{
    TraceRun("cbInstChange");
    // BtnDev0Click lowers PickDone while it stores a picked address, so that the boxes keep their
    // state during that run.
    if (PickDone) {
        chbDB->setChecked(false);
        chbSign->setChecked(false);
    }
    BuildInstLine(OperandCount());
    const int type = cbType->currentIndex();
    const QString inst = cbInst->currentText();
    const int item = cbInst->currentIndex();
    if (type == DataMove) {
        const bool mov = inst == QLatin1String("MOV");
        gbSource2->setTitle(FEditor ? FEditor->Host().Msg(mov ? 423 : 424) : TLangHost::Msg(mov ? 423 : 424));
        gbTarget->setTitle(FEditor ? FEditor->Host().Msg(mov ? 424 : 425) : TLangHost::Msg(mov ? 424 : 425));
    }
    // Three groups: arithmetic, MOV, NOT and the plain comparisons (items up to 11) take both
    // boxes; the other logic instructions and the && conditions take double word alone; the rest,
    // such as BMOV, SETB or an ON test, take neither.
    bool sign = false, dw = false;
    if (type == Arith || inst == QLatin1String("MOV") || inst == QLatin1String("NOT") ||
        (type == Compare && item <= 11)) {
        sign = dw = true;
    } else if ((type == Logic) || (type == Compare && AndForm(item))) {
        dw = true;
    }
    // The line was built above with the old boxes. Unchecking one fires chbSignDWClick, which
    // removes the suffix again: going from ADD with "(DW)" to BMOV first writes "(DW)" and then
    // cuts it here.
    if (!sign)
        chbSign->setChecked(false);
    if (!dw)
        chbDB->setChecked(false);
    chbSign->setEnabled(sign);
    chbDB->setEnabled(dw);
}

// Swaps the suffix of the finished line without rebuilding the rest. The text is cut at the suffix
// found, and the space before it stays, so the new one can be appended directly.
void TDlgInst::chbSignDWClick(QObject*)
{
    TraceRun("chbSignDWClick");
    QString text = edtMarcoList->text();
    // None of the three texts contains another ("(Signed DW)" has neither "(DW)" nor "(Signed)" in
    // it), so the order of the search does not matter.
    for (const char* s : {"(DW)", "(Signed)", "(Signed DW)"}) {
        const qsizetype at = text.indexOf(QLatin1String(s));
        if (at >= 0) {
            text = text.left(at);
            break;
        }
    }
    const bool sign = chbSign->isChecked(), dw = chbDB->isChecked();
    if (sign && dw)
        text += QStringLiteral("(Signed DW)");
    else if (dw)
        text += QStringLiteral("(DW)");
    else if (sign)
        text += QStringLiteral("(Signed)");
    edtMarcoList->setText(text);
}

void TDlgInst::OpenRow(int i)
{
    QPalette p = edtVal[size_t(i)]->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Base));
    edtVal[size_t(i)]->setPalette(p);
    edtVal[size_t(i)]->setEnabled(true);
    BtnDev[size_t(i)]->setEnabled(true);
    BtnClr[size_t(i)]->setEnabled(true);
}

// The text is emptied so that no unused operand reaches the line or holds up LineAccepted with a
// placeholder. If there was text, clearing it runs cbInstChange before the next statement; a row
// already empty emits nothing, which ends the recursion.
void TDlgInst::CloseRow(int i)
{
    edtVal[size_t(i)]->setText(QString());
    QPalette p = edtVal[size_t(i)]->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    edtVal[size_t(i)]->setPalette(p);
    edtVal[size_t(i)]->setEnabled(false);
    BtnDev[size_t(i)]->setEnabled(false);
    BtnClr[size_t(i)]->setEnabled(false);
}

// Keeps an operand already given, so changing the instruction within a type does not lose it.
// Since typing also leads here, an open row the user empties gets its placeholder back at once.
void TDlgInst::DefaultRow(int i)
{
    if (edtVal[size_t(i)]->text().isEmpty())
        edtVal[size_t(i)]->setText(QLatin1String(Placeholder[i]));
}

// Opens the rows the instruction uses, closes the others and writes the line into edtMarcoList.
// Changing a row's text can run this method again from inside; each such run sets at least one row
// to its final text, and the outermost run writes last, after the rows have settled.
void TDlgInst::BuildInstLine(int count)
{
    TraceRun("BuildInstLine");
    const bool sign = chbSign->isChecked(), dw = chbDB->isChecked();
    const QString s = sign && dw ? QStringLiteral("(Signed DW)")
                      : dw       ? QStringLiteral("(DW)")
                      : sign     ? QStringLiteral("(Signed)")
                                 : QString();
    const int type = cbType->currentIndex();
    // A type change fills the operand rows before its instruction list: no item yet.
    const int item = std::max(cbInst->currentIndex(), 0);
    auto captions = [&](const char* second) {
        BtnDev[0]->setText(QStringLiteral("Var1"));
        BtnDev[1]->setText(QLatin1String(second));
        BtnDev[2]->setText(QStringLiteral("Var3"));
    };
    if (count == 0) {
        CloseRow(0);
        CloseRow(1);
        CloseRow(2);
        captions("Var2");
    } else if (count == 1) {
        CloseRow(0);
        CloseRow(1);
        DefaultRow(2);
        OpenRow(2);
        captions("Var2");
    } else if (count == 2 && type == Compare && !OnOffForm(item)) {
        DefaultRow(0);
        OpenRow(0);
        DefaultRow(1);
        OpenRow(1);
        CloseRow(2);
        captions("Var2");
    } else if (count == 2 && type == Compare) {
        DefaultRow(0);
        OpenRow(0);
        CloseRow(1);
        CloseRow(2);
    } else if (count == 2) {
        // Two operands outside Compare mean a source and a target, as in MOV or NOT: rows 0 and 2
        // are used and the middle one is closed.
        DefaultRow(0);
        OpenRow(0);
        CloseRow(1);
        DefaultRow(2);
        OpenRow(2);
        captions(" ");
    } else {
        for (int i = 0; i < 3; ++i) {
            DefaultRow(i);
            OpenRow(i);
        }
        captions("Var2");
    }

    // Read after the rows are settled, so that placeholders just filled in are part of the line.
    const QString m = cbInst->currentText();
    const QString a = edtVal[0]->text(), b = edtVal[1]->text(), t = edtVal[2]->text();
    const QString two = QStringLiteral("  ");
    QString line;
    if (count == 0) {
        line = m;
    } else if (count == 1) {
        line = m + two + t + u' ' + s;
    } else if (type == Compare) {
        // Items 0-5 and 12-15 open a block with IF, 6-11 and 16-19 continue it with ELSEIF. Both
        // runs of six list the operators in the same order: item 8 gives ELSEIF and ops[8 % 6] =
        // ops[2], which is ">".
        const QString key = (item <= 5 || (item >= 12 && item <= 15)) ? QStringLiteral("IF") : QStringLiteral("ELSEIF");
        static const char* const ops[6] = {"==", "!=", ">", ">=", "<", "<="};
        if (item <= 11)
            line = key + two + a + two + QLatin1String(ops[item % 6]) + two + b + u' ' + s;
        else if (item == 12 || item == 16)
            line = key + two + u'(' + a + QStringLiteral(" && ") + b + QStringLiteral(") ==0") + u' ' + s;
        else if (item == 13 || item == 17)
            line = key + two + u'(' + a + QStringLiteral(" && ") + b + QStringLiteral(") !=0") + u' ' + s;
        else if (item == 14 || item == 18)
            line = key + two + a + QStringLiteral(" == ON") + u' ' + s;
        else
            line = key + two + a + QStringLiteral(" == OFF") + u' ' + s;
    } else if (count == 2) {
        line = m + two + a + two + t + u' ' + s;
    } else {
        line = m + two + a + two + b + two + t + u' ' + s;
    }
    edtMarcoList->setText(line);
}

// Prepares the picker for row op (0 and 1 sources, 2 target): what the instruction permits there,
// then what was last picked. AddrKind is 1 for the operand of an ON or OFF test and of the bit
// instructions, otherwise 2.
void TDlgInst::SetupPick(int op, TInstPick& pick) const
{
    const int type = cbType->currentIndex();
    const QString inst = cbInst->currentText();
    const int item = cbInst->currentIndex();
    const bool mov = inst == QLatin1String("MOV"), bmov = inst == QLatin1String("BMOV");
    bool panelDefault = false;
    pick.AddrKind = 2;
    if (op == 0) {
        if (mov) {
            pick.Option = TInstPick::ConstAllowed;
        } else if (bmov) {
            pick.Option = TInstPick::PanelNoStation;
        } else if (type == Compare && OnOffForm(item)) {
            pick.AddrKind = 1;
            pick.Option = TInstPick::PanelOnly;
            panelDefault = true;
        } else {
            pick.Option = TInstPick::NoPlc;
            panelDefault = true;
        }
    } else if (op == 1) {
        pick.Option = bmov ? TInstPick::PanelNoStation : TInstPick::NoPlc;
        panelDefault = !bmov;
    } else {
        if (mov) {
            pick.Option = TInstPick::PanelNoStation;
            panelDefault = true;
        } else if (bmov) {
            pick.Option = TInstPick::ConstOnly;
            panelDefault = true;
        } else if (type == BitSet) {
            pick.AddrKind = 1;
            pick.Option = TInstPick::PanelNoStation;
        } else {
            pick.Option = TInstPick::PanelOnly;
            panelDefault = true;
        }
    }
    // A MemChoice of 0 means nothing was picked for this row yet; where panelDefault is set it
    // becomes 1. The first pick for a source of ADD thus starts with 1, that for the source of MOV
    // with 0. Later picks keep the row's own choice.
    pick.MemChoice = OpMemChoice[size_t(op)] == 0 && panelDefault ? 1 : OpMemChoice[size_t(op)];
    // DevNum and DevChk are shared by the three rows, while the station, port, memory and constant
    // choices are kept for each row.
    pick.DevNum = LastDevNum;
    pick.Station = OpStation[size_t(op)];
    pick.AddrText = edtVal[size_t(op)]->text();
    pick.DevChk = DevChkState;
    pick.PortIndex = OpPort[size_t(op)];
    pick.ConstChosen = OpConstChosen[size_t(op)];
    pick.PlcChosen = OpPlcChosen[size_t(op)];
}

void TDlgInst::BtnDev0Click(QObject* Sender)
{
    // A missing Sender or Tag gives row 0, and the clamp keeps any other value inside the
    // three-element arrays.
    const int op = std::clamp(Sender ? Sender->property("Tag").toInt() : 0, 0, 2);
    TInstPick pick;
    pick.Slot = op;
    SetupPick(op, pick);
    const TPicker& hook = PickerHook();
    // The hook goes first. With neither hook nor editor the pick fails, and the row is merely
    // trimmed below.
    const bool ok = hook ? hook(this, pick) : FEditor && RunDevRef(this, pick, FEditor->Host());
    QLineEdit* edit = edtVal[size_t(op)];
    // MemChoice 2 marks a constant. "1F" becomes "31", also in DevNum, from which the next pick
    // starts; a text that is no hexadecimal number is left unchanged.
    if (ok && pick.MemChoice == 2 && pick.Hex) {
        // A macro line takes decimal constants only: the picker's hexadecimal one is
        // written as the number it stands for.
        bool num = false;
        const qulonglong v = pick.AddrText.trimmed().toULongLong(&num, 16);
        if (num)
            pick.AddrText = pick.DevNum = QString::number(v);
    }
    if (ok) {
        OpStation[size_t(op)] = pick.Station;
        OpPort[size_t(op)] = pick.PortIndex;
        // Storing the text runs cbInstChange, which would uncheck both value boxes if PickDone
        // were set from an earlier pick.
        PickDone = false;
        edit->setText(pick.AddrText);
        PickDone = true;
        DevChkState = pick.DevChk;
        OpMemChoice[size_t(op)] = pick.MemChoice;
        LastDevNum = pick.DevNum;
        OpConstChosen[size_t(op)] = pick.ConstChosen;
        OpPlcChosen[size_t(op)] = pick.PlcChosen;
        const int type = cbType->currentIndex();
        // A PLC address in these types is preceded by port and station. The first three characters
        // of the port text are dropped: port text "COM2", station "1" and address "D100" give
        // "(2#1%)D100".
        if ((type == DataMove || type == BitSet) && pick.PlcChosen)
            edit->setText(u'(' + pick.PortText.mid(3).trimmed() + u'#' + pick.StationText.trimmed() +
                          QStringLiteral("%)") + pick.AddrText);
    }
    edit->setText(edit->text().trimmed());
}

// Decides whether the line may go into the editor, and tells the user why not. It also refuses
// when there is no editor, so callers may use FEditor freely after a true result.
bool TDlgInst::LineAccepted()
{
    QString name;
    // Stops at the first row still holding its placeholder, which the message then names. Closed
    // rows are empty and never match.
    for (int i = 0; i < 3 && name.isEmpty(); ++i)
        if (edtVal[size_t(i)]->text() == QLatin1String(Placeholder[i]))
            name = QLatin1String(Placeholder[i]);
    const auto msg = [this](int n) { return FEditor ? FEditor->Host().Msg(n) : TLangHost::Msg(n); };
    if (edtMarcoList->text().isEmpty() || !name.isEmpty()) {
        UiSeams::MessageBox(msg(392) + u' ' + name + u'\n' + msg(393));
        return false;
    }
    // The last row has to be free, because an insertion moves the lines down by one and would push
    // its text out.
    if (!FEditor || !FEditor->RowEmpty(TDlgMarcoLogic::Rows - 1)) {
        UiSeams::MessageBox(msg(353));
        return false;
    }
    return true;
}

// To be called after the editor's rows have changed, and only with an editor present. The editor's
// own state is brought up to date before GridChanged is emitted, so receivers see the new state.
void TDlgInst::EditorChanged()
{
    FEditor->UpdateCommands();
    FEditor->MarkChange();
    UpdateEditCommands();
    emit GridChanged();
}

// Writes the line into the current row; with insert, the rows from there on move down first. Needs
// a true LineAccepted beforehand, for the editor and the free last row.
void TDlgInst::PutLine(bool insert)
{
    const int r = FEditor->Row;
    // Goes from the bottom up so that each line is copied before it is overwritten. With the
    // current row at 3, row 3 ends up in row 4 and is then free for the new line.
    if (insert)
        for (int i = TDlgMarcoLogic::Rows - 1; i > r; --i)
            FEditor->Lines[i] = FEditor->Lines[i - 1];
    FEditor->Lines[r] = edtMarcoList->text();
}

void TDlgInst::tbInsertClick(QObject*)
{
    if (!LineAccepted())
        return;
    PutLine(true);
    EditorChanged();
}

void TDlgInst::tbUpdataClick(QObject*)
{
    if (!LineAccepted())
        return;
    PutLine(false);
    // Moves on to the next row, so that repeated replacing walks down the macro. BtnReplaceClick
    // stays on its row instead.
    FEditor->Down();
    EditorChanged();
}

void TDlgInst::tbDelClick(QObject*)
{
    if (!FEditor)
        return;
    FEditor->Del();
    EditorChanged();
}

void TDlgInst::tbUpClick(QObject*)
{
    if (!FEditor)
        return;
    FEditor->Up();
    UpdateEditCommands();
    emit GridChanged();
}

void TDlgInst::tbDownClick(QObject*)
{
    if (!FEditor)
        return;
    FEditor->Down();
    UpdateEditCommands();
    emit GridChanged();
}

// Does what choosing both boxes by hand would do. The type comes first: cbTypeChange refills
// cbInst, and an instruction set before that would be lost. The handlers are called directly
// because setCurrentIndex does not emit activated.
void TDlgInst::InstItemClick(int type, int inst)
{
    cbType->setCurrentIndex(type);
    cbTypeChange(cbType);
    cbInst->setCurrentIndex(inst);
    cbInstChange(cbInst);
}

// The second command set takes the tool bar's checks and flags: a line it puts into the
// rows is checked again before the macro is stored.
void TDlgInst::BtnInsertClick(QObject* Sender)
{
    tbInsertClick(Sender);
    UpdateButtons();
}

void TDlgInst::BtnReplaceClick(QObject*)
{
    if (!LineAccepted())
        return;
    PutLine(false);
    EditorChanged();
    UpdateButtons();
}

void TDlgInst::BtnDelClick(QObject* Sender)
{
    tbDelClick(Sender);
    UpdateButtons();
}

void TDlgInst::BtnUpClick(QObject* Sender)
{
    tbUpClick(Sender);
    UpdateButtons();
}

void TDlgInst::BtnDownClick(QObject* Sender)
{
    tbDownClick(Sender);
    UpdateButtons();
}

void TDlgInst::BtnCloseClick(QObject*)
{
    close();
}

// Sets the tool bar and menu commands by the current row: no way up from the first row or down
// from the last, and no deleting of an empty one. The second command set has rules of its own in
// UpdateButtons.
void TDlgInst::UpdateEditCommands()
{
    if (!FEditor)
        return;
    const int r = FEditor->Row;
    tbUp->setEnabled(r != 0);
    MmUp->setEnabled(r != 0);
    tbDown->setEnabled(r != TDlgMarcoLogic::Rows - 1);
    MmDown->setEnabled(r != TDlgMarcoLogic::Rows - 1);
    tbDel->setEnabled(!FEditor->RowEmpty(r));
    MmDel->setEnabled(!FEditor->RowEmpty(r));
    tbInsert->setEnabled(!edtMarcoList->text().isEmpty());
}

// Sets the second command set, which is stricter about moving down: an empty row offers no way
// further. Its click handlers call this after the shared tool bar work.
void TDlgInst::UpdateButtons()
{
    if (!FEditor)
        return;
    const int r = FEditor->Row;
    const int last = TDlgMarcoLogic::Rows - 1;
    const bool text = !FEditor->RowEmpty(r);
    const bool lastFree = FEditor->RowEmpty(last);
    BtnUp->setEnabled(r != 0);
    BtnDel->setEnabled(text);
    if (r == 0) {
        BtnDown->setEnabled(text);
        BtnInsert->setEnabled(lastFree);
    } else if (!text || r == last) {
        BtnDown->setEnabled(false);
        // In the last row inserting needs that row to be empty. An empty row further up offers
        // Insert without looking at the last one; LineAccepted still checks it on the click.
        BtnInsert->setEnabled(r == last ? lastFree : true);
    } else {
        BtnDown->setEnabled(true);
        BtnInsert->setEnabled(lastFree);
    }
}
