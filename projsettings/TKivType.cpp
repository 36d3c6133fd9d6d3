/*
 * Shows the new-project dialog and passes its events to TKivTypeLogic, which holds the choices and
 * does the committing. The widgets carry the same names as the states from Controls(), and FBinder
 * ties the two together. A handler brings the states up to date, calls the logic and shows the
 * result. Only an accepted OK closes the dialog as accepted.
 */
#include "projsettings/TKivType.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TKivType::TKivType(QWidget* owner, TKivTypeHost& host) : QDialog(owner), FLogic(host)
{
    setObjectName(QStringLiteral("KivType"));
    // No border icons: OK and Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    PLCType_Box = Box(this, "PLCType_Box", 0);
    MMIType_Box = Box(this, "MMIType_Box", 0);
    FileName_Txt = Edit(this, "FileName_Txt");
    grid->addWidget(Label(this, "MMIType_Lab"), 0, 0);
    grid->addWidget(MMIType_Box, 0, 1);
    grid->addWidget(Label(this, "PLCType_Lab"), 1, 0);
    grid->addWidget(PLCType_Box, 1, 1);
    grid->addWidget(Label(this, "FileName_Lab"), 2, 0);
    grid->addWidget(FileName_Txt, 2, 1);
    grid->setColumnMinimumWidth(1, 220);
    top->addLayout(grid);
    top->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));
    // Enter belongs to the file name's own handler, not to a default button.
    OkBtn->setAutoDefault(false);
    CancelBtn->setAutoDefault(false);

    FBinder.Bind(this, FLogic.Controls());
    // Qt emits activated for a user's choice only, so the index set by a push does not start
    // another model change.
    connect(MMIType_Box, &QComboBox::activated, this, [this](int i) { MMIType_BoxChange(i); });
    connect(FileName_Txt, &QLineEdit::returnPressed, this, [this] { OkBtnClick(FileName_Txt); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
}

void TKivType::showEvent(QShowEvent* event)
{
    // Qt sends a show event each time the dialog appears; the flag keeps a later one from
    // overwriting what was entered.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TKivType::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    FBinder.Push();
}

void TKivType::MMIType_BoxChange(int)
{
    FBinder.Run([this] { FLogic.MMIType_BoxChange(); });
}

void TKivType::OkBtnClick(QObject*)
{
    // The logic reads the states, not the widgets, so the pull has to come first.
    FBinder.Pull();
    if (FLogic.OkBtnClick())
        accept();
}

void TKivType::CancelBtnClick(QObject*) { reject(); }
