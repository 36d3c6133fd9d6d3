/*
 * Lays out the message dialog from the shared state controls of TStateDlgView and adds its own:
 * three show-mode buttons, a direction list and an interval list. Show-mode clicks go through Run
 * to the logic, which enables or disables the two lists.
 */
#include "objdialogs/TMsgSet.h"

#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TMsgSet::TMsgSet(QWidget* owner, TDlgContext& ctx, TMsgTxt& obj)
    : TStateDlgView(owner, ctx, FLogic, "Msg_Lab", "Msg_Txt"), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("MsgSet"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(GroupBox1);
    top->addWidget(ModeBox);
    top->addLayout(StateRows());
    top->addWidget(Rg_ValSetWay);
    QWidget* showGroup =
        RadioRow(this, {{&Static_Rdo, "Static_Rdo"}, {&Shine_Rdo, "Shine_Rdo"}, {&RunLight_Rdo, "RunLight_Rdo"}});
    top->addWidget(showGroup);
    auto* g2 = new QGridLayout;
    Dir_Lab = Label(this, "Dir_Lab");
    Dir_Box = Box(this, "Dir_Box", 4);
    Int_Lab = Label(this, "Int_Lab");
    Int_Box = Box(this, "Int_Box", 5);
    AddRows(g2, {{Dir_Lab, Dir_Box}, {Int_Lab, Int_Box}});
    top->addLayout(g2);
    top->addWidget(FontTypeBtn);
    top->addLayout(OkRow);

    // Bound only now, when the dialog's own widgets exist as well as the shared ones.
    Bind(FLogic.Controls());
    // clicked fires on user action and not when code checks a button, so loading the states does
    // not trigger it. The empty message tells Run that nothing was refused.
    for (QRadioButton* r : {Static_Rdo, Shine_Rdo, RunLight_Rdo})
        connect(r, &QRadioButton::clicked, this, [this] {
            Run([this] {
                FLogic.ShowModeClick();
                return TDlgMsg{};
            });
        });
}
