/*
 * Builds the port and station dialog's widgets and moves their state to and from FLogic through
 * FBinder. A click on a box or port button pulls the widgets into the logic, runs the matching
 * handler there and pushes the result back, so the enabling rules stay out of the view. The first
 * show fills the dialog; OK pulls once more, lets the logic apply the choice and closes.
 */
#include "projsettings/TFrmSelCom.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace DlgWidgets;

TFrmSelCom::TFrmSelCom(QWidget* owner, TFrmSelComLogic::TEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmSelCom"));
    auto* top = new QVBoxLayout(this);
    ChkBox_Port = Check(this, "ChkBox_Port");
    top->addWidget(ChkBox_Port);
    RgSelCom = RadioGroup(this, "RgSelCom", 2);
    top->addWidget(RgSelCom);
    ChkBox_UID = Check(this, "ChkBox_UID");
    top->addWidget(ChkBox_UID);
    GB_UID = new QGroupBox(this);
    GB_UID->setObjectName(QStringLiteral("GB_UID"));
    auto* uid = new QHBoxLayout(GB_UID);
    UD_UID = new QSpinBox(GB_UID);
    UD_UID->setObjectName(QStringLiteral("UD_UID"));
    UD_UID->setRange(0, TFrmSelComLogic::MaxStation);
    uid->addWidget(Label(GB_UID, "Label1"));
    uid->addWidget(UD_UID);
    uid->addStretch(1);
    top->addWidget(GB_UID);
    top->addLayout(OkCancelRow(this, BtnOK, "BtnOK", BtnCancel, "BtnCancel"));

    // The names in Controls() match the object names set above, so a widget renamed here must be
    // renamed there too.
    FBinder.Bind(this, FLogic.Controls());
    // The handlers hang on clicked, which setChecked does not emit, so Push can set the buttons
    // without running them again.
    connect(ChkBox_UID, &QCheckBox::clicked, this, [this] {
        FBinder.Pull();
        FLogic.ChkBox_UIDClick();
        Push();
    });
    connect(ChkBox_Port, &QCheckBox::clicked, this, [this] {
        FBinder.Pull();
        FLogic.ChkBox_PortClick();
        Push();
    });
    for (QRadioButton* r : RgSelCom->findChildren<QRadioButton*>())
        connect(r, &QRadioButton::clicked, this, [this] {
            FBinder.Pull();
            FLogic.RgSelComClick();
            Push();
        });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(BtnCancel); });
}

void TFrmSelCom::showEvent(QShowEvent* event)
{
    // A dialog can be shown more than once; filling it only the first time keeps later shows from
    // overwriting what the user entered.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TFrmSelCom::FormShow(QObject*)
{
    // The language file goes first, so the port texts that Push sets afterwards are the ones that
    // stay.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    Push();
}

// The port items are the logic's: as many radio buttons show as it offers.
void TFrmSelCom::Push()
{
    FBinder.Push();
    const QList<QRadioButton*> radios = RgSelCom->findChildren<QRadioButton*>();
    for (int i = 0; i < radios.size(); ++i) {
        // With a single port offered, Count is 1: button 0 shows and button 1 is hidden.
        radios[i]->setVisible(i < FLogic.RgSelCom.Count);
        if (i < FLogic.RgSelCom.Items.size())
            radios[i]->setText(FLogic.RgSelCom.Items[i]);
    }
}

void TFrmSelCom::BtnOKClick(QObject*)
{
    // The spin box has no handler of its own, so this pull is what brings its last value into the
    // logic.
    FBinder.Pull();
    FLogic.BtnOKClick();
    accept();
}

void TFrmSelCom::BtnCancelClick(QObject*) { reject(); }
