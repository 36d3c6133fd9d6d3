/*
 * Lays out the scale dialog and passes its events to TScaleSetLogic through the binder. FormShow
 * translates the captions and lets the logic fill the states, and OK closes the dialog only if the
 * logic accepts the entries. The widgets hold no rules of their own.
 */
#include "objdialogs/TScaleSet.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TScaleSet::TScaleSet(QWidget* owner, TDlgContext& ctx, TScale& obj) : TFormShowDlg(owner), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("ScaleSet"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    Dir_Lab = Label(this, "Dir_Lab");
    // The entry counts of the four boxes, 4, 2, 2 and 4, have to match the ones the logic's
    // constructor sets.
    Dir_Box = Box(this, "Dir_Box", 4);
    Side_Lab = Label(this, "Side_Lab");
    Side_Box = Box(this, "Side_Box", 2);
    Main_Lab = Label(this, "Main_Lab");
    Main_Txt = Edit(this, "Main_Txt");
    Sub_Lab = Label(this, "Sub_Lab");
    Sub_Txt = Edit(this, "Sub_Txt");
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 2);
    Max_Lab = Label(this, "Max_Lab");
    Max_Txt = Edit(this, "Max_Txt");
    Min_Lab = Label(this, "Min_Lab");
    Min_Txt = Edit(this, "Min_Txt");
    Font_Lab = Label(this, "Font_Lab");
    Font_Box = Box(this, "Font_Box", 4);
    AddRows(g, {{Dir_Lab, Dir_Box}, {Side_Lab, Side_Box}, {Main_Lab, Main_Txt}, {Sub_Lab, Sub_Txt},
                {ValLen_Lab, ValLen_Box}, {Max_Lab, Max_Txt}, {Min_Lab, Min_Txt}, {Font_Lab, Font_Box}});
    top->addLayout(g);
    top->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));

    FBinder.Bind(this, FLogic.Controls());
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
}

void TScaleSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Run([this] { FLogic.FormShow(); });
}

void TScaleSet::OkBtnClick(QObject*)
{
    // After a refusal the dialog stays open with the entries as they are.
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

// The object needs no restoring, because the logic writes to it only on an accepted OK.
void TScaleSet::CancelBtnClick(QObject*) { reject(); }
