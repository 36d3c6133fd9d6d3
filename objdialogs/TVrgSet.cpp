/*
 * Builds the window of the value-range lamp dialog and connects its widgets to TVrgSetLogic. A
 * typical handler pulls the widgets into the control states, calls the logic and pushes the states
 * back; without the pull first, the logic would work on old input. A refusal comes back as a
 * message, which Show displays after the push. The window never writes the lamp itself: that
 * happens in the logic when OK passes its checks.
 */
#include "objdialogs/TVrgSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TFrmGridTableLogic.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TVrgSet::TVrgSet(QWidget* owner, TDlgContext& ctx, TVrgBmp& obj) : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("VrgSet"));
    auto* top = new QVBoxLayout(this);
    DevRefGp = AddrGroup(this, "DevRefGp", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    top->addWidget(DevRefGp);
    Rg_ValSetWay = RadioGroup(this, "Rg_ValSetWay", 2);
    top->addWidget(Rg_ValSetWay);
    auto* g = new QGridLayout;
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 4);
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 2);
    State_Lab = Label(this, "State_Lab");
    State_Box = Box(this, "State_Box", 0);
    Comp_Lab = Label(this, "Comp_Lab");
    Comp_Txt = Edit(this, "Comp_Txt");
    Bmp_Lab = Label(this, "Bmp_Lab");
    Bmp_Box = Box(this, "Bmp_Box", 0);
    AddRows(g, {{ValType_Lab, ValType_Box}, {ValLen_Lab, ValLen_Box}, {State_Lab, State_Box}, {Comp_Lab, Comp_Txt},
                {Bmp_Lab, Bmp_Box}});
    top->addLayout(g);
    top->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));

    // The names in Controls() are the ones given to the widgets above, so binding waits until
    // those exist.
    FBinder.Bind(this, FLogic.Controls());
    Comp_Txt->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    // This signal also fires when code sets the text, not just when the user types.
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
    // The activated signal fires only for a choice by the user, so filling or selecting in these
    // lists from code does not call the handlers.
    connect(ValLen_Box, &QComboBox::activated, this, [this] { ValLen_BoxChange(ValLen_Box); });
    connect(State_Box, &QComboBox::activated, this, [this] { State_BoxChange(State_Box); });
    connect(ValType_Box, &QComboBox::activated, this, [this] { State_BoxChange(ValType_Box); });
    connect(Bmp_Box, &QComboBox::activated, this, [this] { Bmp_BoxChange(Bmp_Box); });
    for (QRadioButton* r : Rg_ValSetWay->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        connect(r, &QRadioButton::clicked, this, [this] { Rg_ValSetWayClick(Rg_ValSetWay); });
}

bool TVrgSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Comp_Txt) {
        // On release the edit already contains the typed character, so the text pulled is current;
        // on press it would be one key behind. The event still goes on to the edit afterwards.
        if (event->type() == QEvent::KeyRelease) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            Comp_TxtKeyUp(Comp_Txt, key == Qt::Key_Up ? 38 : key == Qt::Key_Down ? 40 : 0);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            Comp_TxtDblClick(Comp_Txt);
            // Stops the event here, so the edit does not also select the word under the mouse.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The states, then the lamp pictures as the picture list's icons.
void TVrgSet::Push()
{
    FBinder.Push();
    LampIcons(Bmp_Box);
}

void TVrgSet::Show(const TDlgMsg& m)
{
    Push();
    if (m.Failed())
        ShowText(m.Text);
}

void TVrgSet::FormShow(QObject*)
{
    // The language file is applied before Pull, so the states start from the translated widgets;
    // the logic then loads the lamp over them and Push shows the result.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Pull();
    FLogic.FormShow();
    Push();
}

void TVrgSet::OkBtnClick(QObject*)
{
    FBinder.Pull();
    const TDlgMsg m = FLogic.OkBtnClick();
    Show(m);
    // After a refusal the window stays open with the user's entries.
    if (!m.Failed())
        accept();
}

void TVrgSet::CancelBtnClick(QObject*) { reject(); }

void TVrgSet::RefBtnClick(QObject*)
{
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); }, [this] { Push(); });
}

void TVrgSet::DevRefTxtChange(QObject*) { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); }
void TVrgSet::ValLen_BoxChange(QObject*) { FBinder.Run([this] { FLogic.ValLen_BoxChange(); }); }
void TVrgSet::Rg_ValSetWayClick(QObject*) { FBinder.Run([this] { FLogic.Rg_ValSetWayClick(); }); }

void TVrgSet::State_BoxChange(QObject*)
{
    // Pull and Show are used here instead of Run because the logic returns a message that may have
    // to be shown.
    FBinder.Pull();
    Show(FLogic.State_BoxChange());
}

void TVrgSet::Bmp_BoxChange(QObject*)
{
    FBinder.Pull();
    Show(FLogic.Bmp_BoxChange());
}

void TVrgSet::Comp_TxtKeyUp(QObject*, int key)
{
    FBinder.Pull();
    Show(FLogic.Comp_TxtKeyUp(key));
}

void TVrgSet::Comp_TxtDblClick(QObject*)
{
    FBinder.Pull();
    TFrmGridTableLogic grid(FCtx);
    // GridPreset leaves a pointer to this list in the grid, so it must live until the table has
    // closed.
    QList<QByteArray> vals;
    FLogic.GridPreset(grid, vals);
    RunStateTable(FCtx, grid, windowTitle(), {{Comp_Lab->text(), Comp_Lab->sizeHint().width() + 5}});
    if (grid.Accepted)
        FLogic.GridTake(grid);
    Push();
}
