/*
 * Shows the system parameter dialog: a page-change register and a read and a write block, each
 * with a start, an end and a length. Widgets are bound by name to the logic's control states. A
 * click pulls the widgets into the logic, runs one of its methods and pushes the new state back,
 * so enabling and clearing of fields is decided in the logic. OK closes the dialog only when the
 * logic has stored the settings.
 */
#include "projsettings/TFrmParaSet.h"

#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "platform/ui/Tag.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
// One address row of a block: label, edit and picker button.
void ParaAddrRow(QGridLayout* grid, int row, QLabel*& label, const char* labelName, QLineEdit*& edit,
                 const char* editName, QPushButton*& ref, const char* refName, int tag)
{
    // The widgets belong to the grid's parent, so the grid must already be set on its group box.
    // The pointers are passed by reference because they are the dialog's own members, filled here.
    QWidget* parent = grid->parentWidget();
    label = Label(parent, labelName);
    edit = Edit(parent, editName);
    edit->setMinimumWidth(120);
    ref = Button(parent, refName, "...");
    ref->setFixedWidth(28);
    SetTag(ref, tag);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(ref, row, 2);
}
}

TFrmParaSet::TFrmParaSet(QWidget* owner, TParaSetEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmParaSet"));
    // Only the title is asked for, which leaves out the title bar's close button; the dialog is
    // left through its own buttons or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* top = new QVBoxLayout(this);
    gbGlobal = new QGroupBox(this);
    gbGlobal->setObjectName(QStringLiteral("gbGlobal"));
    auto* global = new QVBoxLayout(gbGlobal);

    gbPgChange = new QGroupBox(gbGlobal);
    gbPgChange->setObjectName(QStringLiteral("gbPgChange"));
    auto* pg = new QHBoxLayout(gbPgChange);
    chkBoxPgChg = Check(gbPgChange, "chkBoxPgChg");
    DevRefTxt = Edit(gbPgChange, "DevRefTxt");
    DevRefTxt->setMinimumWidth(120);
    RefBtn = Button(gbPgChange, "RefBtn", "...");
    RefBtn->setFixedWidth(28);
    // Tags tell the picker buttons apart in RefPreset and RefTake: 0 the page register, 1 and 2
    // start and end of the read block, 3 and 4 start and end of the write block. A new number
    // needs a case in both.
    SetTag(RefBtn, 0);
    pg->addWidget(chkBoxPgChg);
    pg->addWidget(DevRefTxt, 1);
    pg->addWidget(RefBtn);
    global->addWidget(gbPgChange);

    gbRW = new QGroupBox(gbGlobal);
    gbRW->setObjectName(QStringLiteral("gbRW"));
    auto* rw = new QGridLayout(gbRW);
    chkBoxRead = Check(gbRW, "chkBoxRead");
    rw->addWidget(chkBoxRead, 0, 0, 1, 3);
    ParaAddrRow(rw, 1, LabAddr, "LabAddr", edtRAddr, "edtRAddr", BtnRdAddr, "BtnRdAddr", 1);
    ParaAddrRow(rw, 2, LabEnd, "LabEnd", edtEndAddr, "edtEndAddr", BtnRdEndAddr, "BtnRdEndAddr", 2);
    LabReadLen = Label(gbRW, "LabReadLen");
    cbLeng1 = Box(gbRW, "cbLeng1", 0);
    rw->addWidget(LabReadLen, 3, 0);
    rw->addWidget(cbLeng1, 3, 1, Qt::AlignLeft);
    chkBoxWrite = Check(gbRW, "chkBoxWrite");
    rw->addWidget(chkBoxWrite, 4, 0, 1, 3);
    ParaAddrRow(rw, 5, Label1, "Label1", edtWAddr, "edtWAddr", BtnWStartAddr, "BtnWStartAddr", 3);
    ParaAddrRow(rw, 6, Label3, "Label3", edtWEndAddr, "edtWEndAddr", BtnWEndAddr, "BtnWEndAddr", 4);
    LabWriteLen = Label(gbRW, "LabWriteLen");
    cbLeng2 = Box(gbRW, "cbLeng2", 0);
    rw->addWidget(LabWriteLen, 7, 0);
    rw->addWidget(cbLeng2, 7, 1, Qt::AlignLeft);
    global->addWidget(gbRW);
    top->addWidget(gbGlobal);
    top->addLayout(OkCancelRow(this, BtnOK, "BtnOK", BtnClose, "BtnClose"));

    // Needs the widgets to exist with their object names, since the control list refers to them by
    // name.
    FBinder.Bind(this, FLogic.Controls());
    // Wires a check box to one logic method. It uses clicked, which setChecked does not emit, so
    // the Push at the end cannot call the handler again.
    const auto click = [this](QCheckBox* box, void (TFrmParaSetLogic::*handler)()) {
        connect(box, &QCheckBox::clicked, this, [this, handler] {
            FBinder.Pull();
            (FLogic.*handler)();
            Push();
        });
    };
    click(chkBoxPgChg, &TFrmParaSetLogic::chkBoxPgChgClick);
    click(chkBoxRead, &TFrmParaSetLogic::chkBoxReadClick);
    click(chkBoxWrite, &TFrmParaSetLogic::chkBoxWriteClick);
    for (QPushButton* b : {RefBtn, BtnRdAddr, BtnRdEndAddr, BtnWStartAddr, BtnWEndAddr})
        connect(b, &QPushButton::clicked, this, [this, b] { RefBtnClick(b); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(BtnClose); });
}

void TFrmParaSet::showEvent(QShowEvent* event)
{
    // A later show keeps the user's edits instead of loading the project again.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TFrmParaSet::Push()
{
    FBinder.Push();
    // The captions of these two boxes depend on the panel model and are chosen by the logic, so
    // they are copied here after the bound state.
    chkBoxRead->setText(FLogic.chkBoxRead.Text);
    chkBoxWrite->setText(FLogic.chkBoxWrite.Text);
}

void TFrmParaSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    Push();
}

void TFrmParaSet::RefBtnClick(QObject* Sender)
{
    // Brings typed addresses into the logic, from which the picker is preset.
    FBinder.Pull();
    const TParaSetEnv& env = FLogic.Env();
    const int tag = Tag(Sender);
    TDevRefLogic picker({env.Dev, env.PanelModel, env.PlcType, env.Msg});
    FLogic.RefPreset(tag, picker);
    // A cancelled picker leaves the address and its components untouched.
    if (RunDevRef(this, picker))
        FLogic.RefTake(tag, picker);
    Push();
}

void TFrmParaSet::BtnOKClick(QObject*)
{
    // The logic also returns no message when the user answers No to its question. Stored tells
    // that case from success and keeps the dialog open.
    if (RunOk(FBinder, [this] { return FLogic.BtnOKClick(); }) && FLogic.Stored)
        accept();
    Push();
}

void TFrmParaSet::BtnCloseClick(QObject*) { reject(); }
