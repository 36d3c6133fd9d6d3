/*
 * Builds the clock dialog's widgets and carries user actions to the logic object and back. A
 * handler pulls the widget contents into the logic's control states, calls the matching logic
 * method and pushes the states out again, so the rules stay out of the widgets. The address picker
 * works on the same states through callbacks. FormShow has to run before the dialog is used,
 * because it passes on the object type and fills the states; OK closes the dialog only when the
 * logic reports no failure.
 */
#include "objdialogs/TRtcSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TRtcSet::TRtcSet(QWidget* owner, TDlgContext& ctx, TRtc& obj) : TFormShowDlg(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("RtcSet"));
    auto* top = new QVBoxLayout(this);
    TimeRefGp = RadioGroup(this, "TimeRefGp", 2);
    top->addWidget(TimeRefGp);
    DevRefGp = new QGroupBox(this);
    DevRefGp->setObjectName(QStringLiteral("DevRefGp"));
    auto* dev = new QGridLayout(DevRefGp);
    ChkBox_Writ = Check(DevRefGp, "ChkBox_Writ");
    Dev_Lab = Label(DevRefGp, "Dev_Lab");
    DevRefTxt = Edit(DevRefGp, "DevRefTxt");
    BtnRef = Button(DevRefGp, "BtnRef", "...");
    BtnRef->setFixedWidth(32);
    dev->addWidget(ChkBox_Writ, 0, 0, 1, 2);
    dev->addWidget(Dev_Lab, 1, 0, 1, 2);
    dev->addWidget(DevRefTxt, 2, 0);
    dev->addWidget(BtnRef, 2, 1);
    top->addWidget(DevRefGp);
    TimeTypeGp = RadioGroup(this, "TimeTypeGp", 3);
    // Three columns.
    auto* cols = new QHBoxLayout;
    for (QRadioButton* r : TimeTypeGp->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        cols->addWidget(r);
    // Qt ignores setLayout while a widget still has a layout, so the old one must go first.
    // Deleting a layout does not delete the radio buttons, which stay children of the group box.
    delete TimeTypeGp->layout();
    TimeTypeGp->setLayout(cols);
    top->addWidget(TimeTypeGp);
    auto* g = new QGridLayout;
    Frame_Lab = Label(this, "Frame_Lab");
    Frame_Box = Box(this, "Frame_Box", 0);
    HPos_Lab = Label(this, "HPos_Lab");
    HPos_Box = Box(this, "HPos_Box", 3);
    Font_Lab = Label(this, "Font_Lab");
    Font_Box = Box(this, "Font_Box", 4);
    int row = 0;
    for (auto [l, b] : {std::pair{Frame_Lab, Frame_Box}, std::pair{HPos_Lab, HPos_Box}, std::pair{Font_Lab, Font_Box}}) {
        g->addWidget(l, row, 0);
        g->addWidget(b, row, 1);
        ++row;
    }
    top->addLayout(g);
    auto* buttons = new QHBoxLayout;
    OkBtn = Button(this, "OkBtn");
    OkBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn");
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    top->addLayout(buttons);

    // Comes after the widgets are built: the names in Controls() have to match the names given to
    // them above.
    FBinder.Bind(this, FLogic.Controls());
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(BtnRef, &QPushButton::clicked, this, [this] { BtnRefClick(BtnRef); });
    connect(DevRefTxt, &QLineEdit::textChanged, this, [this] { DevRefTxtChange(DevRefTxt); });
    // Qt emits clicked for a user's click but not for setChecked, so states pushed to the buttons
    // do not run these handlers again.
    connect(ChkBox_Writ, &QCheckBox::clicked, this, [this] { ChkBox_WritClick(ChkBox_Writ); });
    for (QRadioButton* r : TimeRefGp->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        connect(r, &QRadioButton::clicked, this, [this] { TimeRefGpClick(TimeRefGp); });
}

// The states, the source list's items (message texts, one or two) and the check box's
// caption, which the logic sets.
void TRtcSet::Push()
{
    FBinder.Push();
    const auto radios = TimeRefGp->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < radios.size(); ++i) {
        // The group has two buttons; with a Count of 1 only i = 0 passes the test and the second
        // button disappears.
        radios[i]->setVisible(i < FLogic.TimeRefGp.Count);
        if (i < FLogic.TimeRefGp.Items.size())
            radios[i]->setText(FLogic.TimeRefGp.Items[i]);
    }
    ChkBox_Writ->setText(FLogic.ChkBox_Writ.Text);
}

void TRtcSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The opener passes the type as a dynamic property. Without it ShowType keeps its value, and
    // the logic fills nothing unless that is 16.
    if (const QVariant t = property("ObjType"); t.isValid())
        FLogic.ShowType = t.toInt();
    // Pulling first means that a state FormShow leaves alone goes back to its widget unchanged.
    FBinder.Pull();
    FLogic.FormShow();
    Push();
}

void TRtcSet::OkBtnClick(QObject*)
{
    FBinder.Pull();
    const TDlgMsg m = FLogic.OkBtnClick();
    Push();
    if (m.Failed()) {
        ShowText(m.Text);
        return;
    }
    accept();
}

// Nothing has to be undone, since the object is written only by the logic's OK.
void TRtcSet::CancelBtnClick(QObject*) { reject(); }

void TRtcSet::BtnRefClick(QObject*)
{
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.BtnRefPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.BtnRefTake(p); }, [this] { Push(); });
}

void TRtcSet::TimeRefGpClick(QObject*)
{
    FBinder.Pull();
    FLogic.TimeRefGpClick();
    Push();
}

void TRtcSet::ChkBox_WritClick(QObject*)
{
    FBinder.Pull();
    FLogic.ChkBox_WritClick();
    Push();
}

void TRtcSet::DevRefTxtChange(QObject*)
{
    FBinder.Pull();
    FLogic.DevRefTxtChange();
    Push();
}
