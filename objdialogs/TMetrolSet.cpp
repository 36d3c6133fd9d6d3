/*
 * Shows two lists, a kind of unit and the units of that kind as pictures, over the states in
 * FLogic. Each handler pulls the widgets into the states, calls the logic, and pushes the result
 * back if the dialog stays open. Push also sets the icons, which the control states do not carry.
 * OK has no check that can refuse, so it always closes the dialog.
 */
#include "objdialogs/TMetrolSet.h"

#include "KivObj/TKivRes.h"
#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TMetrolSet::TMetrolSet(QWidget* owner, TDlgContext& ctx, TMetrol& obj) : TFormShowDlg(owner), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("MetrolSet"));
    auto* top = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    MetrolType_Lab = Label(this, "MetrolType_Lab");
    // The count comes from the logic's table, so the list and the table cannot differ in length.
    MetrolType_Box = Box(this, "MetrolType_Box", TMetrolSetLogic::KindCount());
    MetrolName_Lab = Label(this, "MetrolName_Lab");
    MetrolName_Box = Box(this, "MetrolName_Box", 0);
    // The items have no text, so the icon size and minimum width decide what the user sees.
    MetrolName_Box->setIconSize(QSize(48, 16));
    MetrolName_Box->setMinimumWidth(90);
    g->addWidget(MetrolType_Lab, 0, 0);
    g->addWidget(MetrolType_Box, 0, 1);
    g->addWidget(MetrolName_Lab, 1, 0);
    g->addWidget(MetrolName_Box, 1, 1);
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    OkBtn = Button(this, "OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn");
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    FBinder.Bind(this, FLogic.Controls());
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(MetrolType_Box, &QComboBox::activated, this, [this] { MetrolType_BoxChange(MetrolType_Box); });
}

// The states, then each unit's picture as its item's icon.
void TMetrolSet::Push()
{
    // The icons come after the states are pushed, because the number of items depends on the
    // chosen kind.
    FBinder.Push();
    for (int i = 0; i < MetrolName_Box->count(); ++i) {
        const QImage pic = TKivRes::Bitmap(FLogic.ItemResName(i));
        // A missing picture gives an empty icon, which also clears one left from the previous
        // kind.
        MetrolName_Box->setItemIcon(i, pic.isNull() ? QIcon() : QIcon(QPixmap::fromImage(pic)));
    }
}

void TMetrolSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Pull();
    FLogic.FormShow();
    Push();
}

void TMetrolSet::MetrolType_BoxChange(QObject*)
{
    // The logic reads the chosen kind from its state, so the pull must come before the call.
    FBinder.Pull();
    FLogic.MetrolType_BoxChange();
    Push();
}

void TMetrolSet::OkBtnClick(QObject*)
{
    FBinder.Pull();
    FLogic.OkBtnClick();
    accept();
}

void TMetrolSet::CancelBtnClick(QObject*) { reject(); }
