/*
 * Builds the widgets that several state dialogs share and routes their signals into a logic object
 * held by reference. An edit travels from the widgets through the binder into the logic's fields,
 * a handler works on those, and the result is pushed back to the widgets before a failed handler's
 * message is shown. A derived dialog has to call StateRows before Bind, because Bind puts an event
 * filter on the count field that StateRows creates. The logic is not owned here, so it must live
 * as long as the dialog.
 */
#include "objdialogs/TStateDlgView.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "objdialogs/TStateDlgLogic.h"
#include "platform/ui/UiSeams.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

using namespace DlgWidgets;

TStateDlgView::TStateDlgView(QWidget* owner, TDlgContext& ctx, TStateDlgLogic& logic, const char* textLab,
                             const char* textEdit)
    : TFormShowDlg(owner), FCtx(ctx), FStates(logic)
{
    GroupBox1 = AddrGroup(this, "GroupBox1", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    ModeBox = ModeRow(this, Bit_Rdo, Val_Rdo, Lsb_Rdo);
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 4);
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 2);
    RgNum_Lab = Label(this, "RgNum_Lab");
    State_Lab = Label(this, "State_Lab");
    State_Box = Box(this, "State_Box", 0);
    Comp_Lab = Label(this, "Comp_Lab");
    Comp_Txt = Edit(this, "Comp_Txt");
    TextLab = Label(this, textLab);
    TextEdit = Edit(this, textEdit);
    Rg_ValSetWay = RadioGroup(this, "Rg_ValSetWay", 2);
    FontTypeBtn = Button(this, "FontTypeBtn");
    OkRow = OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn");
}

// Creates the count field and its two step buttons as well as the grid, so it is meant to run once
// per dialog. The returned layout has no parent yet; the caller places it.
QGridLayout* TStateDlgView::StateRows()
{
    auto* g = new QGridLayout;
    QWidget* num = CountRow(this, RgNum_Txt, RgNum_UD, RgNum_Up, RgNum_Dn);
    AddRows(g, {{ValType_Lab, ValType_Box}, {ValLen_Lab, ValLen_Box}, {RgNum_Lab, num}, {State_Lab, State_Box},
                {Comp_Lab, Comp_Txt}, {TextLab, TextEdit}});
    return g;
}

void TStateDlgView::Bind(const TCtlList& controls)
{
    FBinder.Bind(this, controls);
    // These edits also need key releases, and the first two mouse events, for which QLineEdit has
    // no signal.
    for (QLineEdit* e : {Comp_Txt, TextEdit, RgNum_Txt})
        e->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(FontTypeBtn, &QPushButton::clicked, this, [this] { FontTypeBtnClick(FontTypeBtn); });
    // Adapts a handler without a result to Run by returning an empty message. The handler is
    // captured by value, since the connection outlives this local lambda.
    auto on = [this](auto* w, auto signal, std::function<void()> h) {
        connect(w, signal, this, [this, h] {
            Run([h] {
                h();
                return TDlgMsg{};
            });
        });
    };
    TStateDlgLogic& L = FStates;
    // This signal also reports text set by code, unlike textEdited, so an address that arrives
    // without typing is handled too.
    on(DevRefTxt, &QLineEdit::textChanged, [&L] { L.DevRefTxtChange(); });
    // The clicked signal comes from the user's action, not from setChecked, so showing the logic's
    // mode does not count as choosing it.
    on(Bit_Rdo, &QRadioButton::clicked, [&L] { L.Bit_RdoClick(); });
    on(Val_Rdo, &QRadioButton::clicked, [&L] { L.Val_RdoClick(); });
    on(Lsb_Rdo, &QRadioButton::clicked, [&L] { L.Lsb_RdoClick(); });
    // The handler receives no button index; the choice reaches it only through the values that Run
    // pulls first.
    for (QRadioButton* r : Rg_ValSetWay->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        on(r, &QRadioButton::clicked, [&L] { L.Rg_ValSetWayClick(); });
    on(ValLen_Box, &QComboBox::activated, [&L] { L.ValLen_BoxChange(); });
    on(RgNum_Up, &QToolButton::clicked, [&L] { L.RgNum_UDClick(1); });
    on(RgNum_Dn, &QToolButton::clicked, [&L] { L.RgNum_UDClick(-1); });
    // Connected directly because State_BoxChange returns a message, which the wrapper above would
    // replace with an empty one.
    for (QComboBox* b : {State_Box, ValType_Box})
        connect(b, &QComboBox::activated, this, [this] { Run([this] { return FStates.State_BoxChange(); }); });
}

void TStateDlgView::Push() { FBinder.Push(); }

// The pull must come first, or the handler works on stale values and the push overwrites what the
// user just entered. Pushing before the message means the widgets already show the outcome when it
// appears.
void TStateDlgView::Run(const std::function<TDlgMsg()>& handler)
{
    FBinder.Pull();
    const TDlgMsg m = handler();
    Push();
    if (m.Failed())
        ShowText(m.Text);
}

// Sees the events before the edits do. The double click is consumed; the others go on to the base
// class, so the edits keep their normal behaviour. Qt sends a press and a release ahead of a
// double click, so the release branch has already run once by then.
bool TStateDlgView::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    const bool state = watched == Comp_Txt || watched == TextEdit;
    if (t == QEvent::MouseButtonDblClick && state) {
        Comp_TxtClick(watched);
        return true;
    }
    if (t == QEvent::MouseButtonRelease && state) {
        // A text pasted with the mouse is stored as a typed one is.
        if (watched == Comp_Txt)
            Run([this] { return FStates.Comp_TxtKeyUp(0); });
        else
            Run([this] { return FStates.TextMouseUp(); });
    } else if (t == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        // Up is handed on as 38, Down as 40 and other keys as 0, so a letter and Enter look alike
        // to the logic.
        const int key = k == Qt::Key_Up ? 38 : k == Qt::Key_Down ? 40 : 0;
        if (watched == Comp_Txt)
            Run([this, key] { return FStates.Comp_TxtKeyUp(key); });
        else if (watched == TextEdit)
            Run([this, key] { return FStates.TextKeyUp(key); });
        else if (watched == RgNum_Txt)
            Run([this] {
                FStates.RgNum_TxtKeyUp();
                return TDlgMsg{};
            });
    }
    return QDialog::eventFilter(watched, event);
}

void TStateDlgView::FormShow(QObject*)
{
    // Applied ahead of the logic, so that a caption the logic supplies has the last word on the
    // window title.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    Run([this] {
        FStates.FormShow();
        return TDlgMsg{};
    });
    if (!FStates.Caption.isEmpty())
        setWindowTitle(FStates.Caption);
}

void TStateDlgView::OkBtnClick(QObject*)
{
    // A refused OK leaves the dialog open; the push runs in both cases and, being virtual, covers
    // what a derived dialog adds.
    const bool ok = RunOk(FBinder, [this] { return FStates.OkBtnClick(); });
    Push();
    if (ok)
        accept();
}

void TStateDlgView::CancelBtnClick(QObject*) { reject(); }

void TStateDlgView::RefBtnClick(QObject*)
{
    // The first callback prepares the picker from the logic, the second takes its result, and the
    // third refreshes the widgets through the virtual Push.
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FStates.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FStates.RefBtnTake(p); }, [this] { Push(); });
}

void TStateDlgView::FontTypeBtnClick(QObject*)
{
    // A cancelled font dialog keeps the font.
    if (const std::optional<QFont> font = UiSeams::PickObjFont(this, FStates.WorkFont))
        FStates.WorkFont = *font;
}

void TStateDlgView::Comp_TxtClick(QObject*)
{
    // Text just typed must reach the logic before the table is filled from it.
    FBinder.Pull();
    TFrmGridTableLogic grid(FCtx);
    QList<QByteArray> vals;
    QStringList txts;
    if (!FStates.GridPreset(grid, vals, txts))
        return;
    const QString hint = FCtx.ToolHint(FStates.ToolButton());
    const TTableCol value{Comp_Lab->text(), Comp_Lab->sizeHint().width() + 5};
    // Three columns mean that both value and text are edited; otherwise ValList decides which of
    // the two is the single column. Widths follow the dialog's own widgets: a value label with a
    // size hint of 60 gives a column of 65.
    if (grid.ColCount == 3)
        RunStateTable(FCtx, grid, hint, {value, {TextLab->text(), TextEdit->width()}});
    else if (!grid.ValList)
        RunStateTable(FCtx, grid, hint, {{TextLab->text(), TextEdit->width() + 5}});
    else
        RunStateTable(FCtx, grid, hint, {value});
    // The local grid can be captured by reference because Run calls the handler before it returns.
    Run([this, &grid] {
        FStates.GridTake(grid);
        return TDlgMsg{};
    });
}
