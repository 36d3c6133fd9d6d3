#include "objdialogs/TMsgSet.h"

#include "appui/TLangHost.h"
#include "devices/ui/TDevRefLogic.h"
#include "objdialogs/DlgWidgets.h"
#include "objdialogs/TDlgContext.h"
#include "objdialogs/TFrmGridTableLogic.h"
#include "platform/ui/UiSeams.h"

#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TMsgSet::TMsgSet(QWidget* owner, TDlgContext& ctx, TMsgTxt& obj) : QDialog(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("MsgSet"));
    auto* top = new QVBoxLayout(this);
    GroupBox1 = AddrGroup(this, "GroupBox1", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    top->addWidget(GroupBox1);
    top->addWidget(ModeRow(this, Bit_Rdo, Val_Rdo, Lsb_Rdo));
    auto* g = new QGridLayout;
    ValType_Lab = Label(this, "ValType_Lab");
    ValType_Box = Box(this, "ValType_Box", 4);
    ValLen_Lab = Label(this, "ValLen_Lab");
    ValLen_Box = Box(this, "ValLen_Box", 2);
    RgNum_Lab = Label(this, "RgNum_Lab");
    QWidget* num = CountRow(this, RgNum_Txt, RgNum_UD, RgNum_Up, RgNum_Dn);
    State_Lab = Label(this, "State_Lab");
    State_Box = Box(this, "State_Box", 0);
    Comp_Lab = Label(this, "Comp_Lab");
    Comp_Txt = Edit(this, "Comp_Txt");
    Msg_Lab = Label(this, "Msg_Lab");
    Msg_Txt = Edit(this, "Msg_Txt");
    AddRows(g, {{ValType_Lab, ValType_Box}, {ValLen_Lab, ValLen_Box}, {RgNum_Lab, num}, {State_Lab, State_Box},
                {Comp_Lab, Comp_Txt}, {Msg_Lab, Msg_Txt}});
    top->addLayout(g);
    Rg_ValSetWay = RadioGroup(this, "Rg_ValSetWay", 2);
    top->addWidget(Rg_ValSetWay);
    auto* show = new QHBoxLayout;
    Static_Rdo = RadioButton(this, "Static_Rdo");
    Shine_Rdo = RadioButton(this, "Shine_Rdo");
    RunLight_Rdo = RadioButton(this, "RunLight_Rdo");
    auto* showGroup = new QWidget(this);
    showGroup->setLayout(show);
    for (QRadioButton* r : {Static_Rdo, Shine_Rdo, RunLight_Rdo}) {
        r->setParent(showGroup);
        show->addWidget(r);
    }
    show->addStretch(1);
    top->addWidget(showGroup);
    auto* g2 = new QGridLayout;
    Dir_Lab = Label(this, "Dir_Lab");
    Dir_Box = Box(this, "Dir_Box", 4);
    Int_Lab = Label(this, "Int_Lab");
    Int_Box = Box(this, "Int_Box", 5);
    AddRows(g2, {{Dir_Lab, Dir_Box}, {Int_Lab, Int_Box}});
    top->addLayout(g2);
    FontTypeBtn = Button(this, "FontTypeBtn");
    top->addWidget(FontTypeBtn);
    top->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));

    FBinder.Bind(this, FLogic.Controls());
    Comp_Txt->installEventFilter(this);
    Msg_Txt->installEventFilter(this);
    RgNum_Txt->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(FontTypeBtn, &QPushButton::clicked, this, [this] { FontTypeBtnClick(FontTypeBtn); });
    auto simple = [this](void (TMsgSetLogic::*f)()) {
        return [this, f] {
            Run([this, f] {
                (FLogic.*f)();
                return TDlgMsg{};
            });
        };
    };
    connect(DevRefTxt, &QLineEdit::textChanged, this, simple(&TMsgSetLogic::DevRefTxtChange));
    connect(Bit_Rdo, &QRadioButton::clicked, this, simple(&TMsgSetLogic::Bit_RdoClick));
    connect(Val_Rdo, &QRadioButton::clicked, this, simple(&TMsgSetLogic::Val_RdoClick));
    connect(Lsb_Rdo, &QRadioButton::clicked, this, simple(&TMsgSetLogic::Lsb_RdoClick));
    for (QRadioButton* r : {Static_Rdo, Shine_Rdo, RunLight_Rdo})
        connect(r, &QRadioButton::clicked, this, simple(&TMsgSetLogic::ShowModeClick));
    for (QRadioButton* r : Rg_ValSetWay->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        connect(r, &QRadioButton::clicked, this, simple(&TMsgSetLogic::Rg_ValSetWayClick));
    connect(ValLen_Box, &QComboBox::activated, this, simple(&TMsgSetLogic::ValLen_BoxChange));
    connect(State_Box, &QComboBox::activated, this, [this] { Run([this] { return FLogic.State_BoxChange(); }); });
    connect(ValType_Box, &QComboBox::activated, this, [this] { Run([this] { return FLogic.State_BoxChange(); }); });
    connect(RgNum_Up, &QToolButton::clicked, this, [this] {
        Run([this] {
            FLogic.RgNum_UDClick(1);
            return TDlgMsg{};
        });
    });
    connect(RgNum_Dn, &QToolButton::clicked, this, [this] {
        Run([this] {
            FLogic.RgNum_UDClick(-1);
            return TDlgMsg{};
        });
    });
}

void TMsgSet::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TMsgSet::Run(const std::function<TDlgMsg()>& handler)
{
    FBinder.Pull();
    const TDlgMsg m = handler();
    FBinder.Push();
    if (m.Failed())
        ShowText(m.Text);
}

bool TMsgSet::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick && (watched == Comp_Txt || watched == Msg_Txt)) {
        Comp_TxtClick(watched);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // A text pasted with the mouse is stored as a typed one is.
        if (watched == Comp_Txt)
            Run([this] { return FLogic.Comp_TxtKeyUp(0); });
        else if (watched == Msg_Txt)
            Run([this] { return FLogic.Msg_TxtKeyUp(0); });
    }
    if (event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        const int key = k == Qt::Key_Up ? 38 : k == Qt::Key_Down ? 40 : 0;
        if (watched == Comp_Txt)
            Run([this, key] { return FLogic.Comp_TxtKeyUp(key); });
        else if (watched == Msg_Txt)
            Run([this, key] { return FLogic.Msg_TxtKeyUp(key); });
        else if (watched == RgNum_Txt)
            Run([this] {
                FLogic.RgNum_TxtKeyUp();
                return TDlgMsg{};
            });
    }
    return QDialog::eventFilter(watched, event);
}

void TMsgSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FBinder.Pull();
    FLogic.FormShow();
    FBinder.Push();
}

void TMsgSet::OkBtnClick(QObject*)
{
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

void TMsgSet::CancelBtnClick(QObject*) { reject(); }

void TMsgSet::RefBtnClick(QObject*)
{
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); });
}

void TMsgSet::FontTypeBtnClick(QObject*)
{
    QFontDialog dlg(FLogic.WorkFont, this);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (UiSeams::ExecDialog(dlg) == QDialog::Accepted)
        FLogic.WorkFont = dlg.currentFont();
}

void TMsgSet::Comp_TxtClick(QObject*)
{
    FBinder.Pull();
    TFrmGridTableLogic grid(FCtx);
    QList<QByteArray> vals;
    QStringList txts;
    if (!FLogic.GridPreset(grid, vals, txts))
        return;
    const QString hint = FCtx.ToolHint(QStringLiteral("TbMsg"));
    if (grid.ValList)
        RunStateTable(FCtx, grid, hint,
                      {{Comp_Lab->text(), Comp_Lab->sizeHint().width() + 5}, {Msg_Lab->text(), Msg_Txt->width()}});
    else
        RunStateTable(FCtx, grid, hint, {{Msg_Lab->text(), Msg_Txt->width() + 5}});
    Run([this, &grid] {
        FLogic.GridTake(grid);
        return TDlgMsg{};
    });
}
