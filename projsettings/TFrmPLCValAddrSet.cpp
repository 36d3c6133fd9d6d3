/*
 * Puts the write-device dialog on screen and leaves its decisions to FLogic. The constructor
 * builds the widgets and ties them by name to the logic's control states through FBinder. The
 * first show loads the record; after that a handler pulls the widgets into the logic, calls it and
 * pushes the result back. The dialog ends accepted when the project may have changed and rejected
 * when nothing was written.
 */
#include "projsettings/TFrmPLCValAddrSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TFrmPLCValAddrSet::TFrmPLCValAddrSet(QWidget* owner, TPLCValAddrSetEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmPLCValAddrSet"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(AddrGroup(this, "GroupBox1", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn"));
    DevRefTxt->setMinimumWidth(140);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    BtnOK = Button(this, "BtnOK");
    BtnCancel = Button(this, "BtnCancel");
    BtnClose = Button(this, "BtnClose");
    BtnOK->setDefault(true);
    for (QPushButton* b : {BtnOK, BtnCancel, BtnClose})
        buttons->addWidget(b);
    top->addLayout(buttons);

    FBinder.Bind(this, FLogic.Controls());
    // textEdited comes from typing only, so text pushed back by the binder does not start this
    // handler again.
    connect(DevRefTxt, &QLineEdit::textEdited, this, [this] { FBinder.Run([this] { FLogic.DevRefTxtChange(); }); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(BtnCancel); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(BtnClose); });
}

void TFrmPLCValAddrSet::showEvent(QShowEvent* event)
{
    // Showing a hidden dialog again must not load the record over what the user typed.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TFrmPLCValAddrSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    // Set after the language file, so a caption given by the opener wins.
    if (!FLogic.Caption.isEmpty())
        setWindowTitle(FLogic.Caption);
    FBinder.Push();
}

void TFrmPLCValAddrSet::RefBtnClick(QObject*)
{
    // The picker starts from the typed text, which has to reach the logic first.
    FBinder.Pull();
    const TPLCValAddrSetEnv& env = FLogic.Env();
    TDevRefLogic picker({env.Dev, env.PanelModel, env.PlcType, env.Msg});
    FLogic.RefPreset(picker);
    if (RunDevRef(this, picker))
        FLogic.RefTake(picker);
    FBinder.Push();
}

void TFrmPLCValAddrSet::BtnOKClick(QObject*)
{
    if (RunOk(FBinder, [this] { return FLogic.BtnOKClick(); }))
        accept();
}

void TFrmPLCValAddrSet::BtnCancelClick(QObject*)
{
    // Removing the device is a change of the record, so this button accepts the dialog too.
    FLogic.BtnCancelClick();
    accept();
}

void TFrmPLCValAddrSet::BtnCloseClick(QObject*) { reject(); }
