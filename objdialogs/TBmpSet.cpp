#include "objdialogs/TBmpSet.h"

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
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
int ArrowKey(QEvent* event)
{
    const int k = static_cast<QKeyEvent*>(event)->key();
    return k == Qt::Key_Up ? 38 : k == Qt::Key_Down ? 40 : 0;
}
}

TBmpSet::TBmpSet(QWidget* owner, TDlgContext& ctx, TKivObj& obj) : QDialog(owner), FCtx(ctx), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("BmpSet"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(right);

    GroupBox1 = AddrGroup(this, "GroupBox1", DevRefTxt, "DevRefTxt", RefBtn, "RefBtn");
    left->addWidget(GroupBox1);
    left->addWidget(ModeRow(this, Bit_Rdo, Val_Rdo, Lsb_Rdo));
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
    Txt_Lab = Label(this, "Txt_Lab");
    BmpTxt = Edit(this, "BmpTxt");
    AddRows(g, {{ValType_Lab, ValType_Box}, {ValLen_Lab, ValLen_Box}, {RgNum_Lab, num}, {State_Lab, State_Box},
                {Comp_Lab, Comp_Txt}, {Txt_Lab, BmpTxt}});
    left->addLayout(g);
    Rg_ValSetWay = RadioGroup(this, "Rg_ValSetWay", 2);
    left->addWidget(Rg_ValSetWay);
    left->addStretch(1);

    gbPic = new QGroupBox(this);
    gbPic->setObjectName(QStringLiteral("gbPic"));
    auto* pic = new QGridLayout(gbPic);
    LabPic = Label(gbPic, "LabPic");
    PanelPic = Label(gbPic, "PanelPic");
    PanelPic->setAlignment(Qt::AlignCenter);
    PanelPic->setMinimumSize(160, 90);
    PanelPic->setFrameShape(QFrame::Panel);
    PanelPic->setFrameShadow(QFrame::Sunken);
    BmpRdBtn = Button(gbPic, "BmpRdBtn");
    BtnBmpClear = Button(gbPic, "BtnBmpClear");
    pic->addWidget(LabPic, 0, 0, 1, 2);
    pic->addWidget(PanelPic, 1, 0, 1, 2);
    pic->addWidget(BmpRdBtn, 2, 0);
    pic->addWidget(BtnBmpClear, 2, 1);
    right->addWidget(gbPic);
    FontTypeBtn = Button(this, "FontTypeBtn");
    right->addWidget(FontTypeBtn);
    right->addStretch(1);
    right->addLayout(OkCancelRow(this, OkBtn, "OkBtn", CancelBtn, "CancelBtn"));

    for (QComboBox* b : {ValType_Box, ValLen_Box})
        b->setMinimumContentsLength(16);
    FBinder.Bind(this, FLogic.Controls());
    for (QLineEdit* e : {Comp_Txt, BmpTxt, RgNum_Txt})
        e->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(RefBtn, &QPushButton::clicked, this, [this] { RefBtnClick(RefBtn); });
    connect(BmpRdBtn, &QPushButton::clicked, this, [this] { BmpRdBtnClick(BmpRdBtn); });
    connect(FontTypeBtn, &QPushButton::clicked, this, [this] { FontTypeBtnClick(FontTypeBtn); });
    auto on = [this](auto* w, auto signal, std::function<TDlgMsg()> h) {
        connect(w, signal, this, [this, h] { Run(h); });
    };
    auto plain = [](std::function<void()> f) {
        return [f] {
            f();
            return TDlgMsg{};
        };
    };
    TBmpSetLogic& L = FLogic;
    on(DevRefTxt, &QLineEdit::textChanged, plain([&L] { L.DevRefTxtChange(); }));
    on(Bit_Rdo, &QRadioButton::clicked, plain([&L] { L.Bit_RdoClick(); }));
    on(Val_Rdo, &QRadioButton::clicked, plain([&L] { L.Val_RdoClick(); }));
    on(Lsb_Rdo, &QRadioButton::clicked, plain([&L] { L.Lsb_RdoClick(); }));
    for (QRadioButton* r : Rg_ValSetWay->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly))
        on(r, &QRadioButton::clicked, plain([&L] { L.Rg_ValSetWayClick(); }));
    on(ValLen_Box, &QComboBox::activated, plain([&L] { L.ValLen_BoxChange(); }));
    on(State_Box, &QComboBox::activated, plain([&L] { L.State_BoxChange(); }));
    on(ValType_Box, &QComboBox::activated, plain([&L] { L.State_BoxChange(); }));
    on(RgNum_Up, &QToolButton::clicked, plain([&L] { L.RgNum_UDClick(1); }));
    on(RgNum_Dn, &QToolButton::clicked, plain([&L] { L.RgNum_UDClick(-1); }));
    on(BtnBmpClear, &QPushButton::clicked, [&L] { return L.BtnBmpClearClick(); });
}

void TBmpSet::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

// The controls, then the preview's picture (the binder carries its captions only).
void TBmpSet::Push()
{
    FBinder.Push();
    const QImage& img = FLogic.Preview.Img;
    if (img.isNull()) {
        PanelPic->setPixmap(QPixmap());
        PanelPic->setText(FLogic.PanelPic.Text);
    } else {
        PanelPic->setPixmap(QPixmap::fromImage(img));
    }
}

void TBmpSet::Run(const std::function<TDlgMsg()>& handler)
{
    FBinder.Pull();
    const TDlgMsg m = handler();
    Push();
    if (m.Failed())
        ShowText(m.Text);
}

bool TBmpSet::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyRelease) {
        const int key = ArrowKey(event);
        if (watched == Comp_Txt)
            Run([this, key] { return FLogic.Comp_TxtKeyUp(key); });
        else if (watched == BmpTxt)
            Run([this, key] { return FLogic.BmpTxtKeyUp(key); });
        else if (watched == RgNum_Txt)
            Run([this] {
                FLogic.RgNum_TxtKeyUp();
                return TDlgMsg{};
            });
    } else if (t == QEvent::MouseButtonRelease && watched == BmpTxt) {
        Run([this] { return FLogic.BmpTxtMouseUp(); });
    } else if (t == QEvent::MouseButtonDblClick && (watched == Comp_Txt || watched == BmpTxt)) {
        Comp_TxtClick(watched);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TBmpSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    BmpDlg.FileName.clear();
    Run([this] {
        FLogic.FormShow();
        return TDlgMsg{};
    });
    setWindowTitle(FLogic.Caption);
}

void TBmpSet::OkBtnClick(QObject*)
{
    if (RunOk(FBinder, [this] { return FLogic.OkBtnClick(); }))
        accept();
}

void TBmpSet::CancelBtnClick(QObject*) { reject(); }

void TBmpSet::RefBtnClick(QObject*)
{
    PickAddress(
        this, FCtx, FBinder, [this](TDevRefLogic& p) { FLogic.RefBtnPreset(p); },
        [this](const TDevRefLogic& p) { FLogic.RefBtnTake(p); }, [this] { Push(); });
}

void TBmpSet::BmpRdBtnClick(QObject*)
{
    FBinder.Pull();
    if (const TDlgMsg m = FLogic.BmpRdCheck(); m.Failed()) {
        ShowText(m.Text);
        return;
    }
    QString path;
    if (PicMono::Choose(this, FCtx, BmpDlg, path))
        Run([this, &path] { return FLogic.BmpLoad(path); });
}

void TBmpSet::FontTypeBtnClick(QObject*)
{
    QFontDialog dlg(FLogic.WorkFont, this);
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    if (UiSeams::ExecDialog(dlg) == QDialog::Accepted)
        FLogic.FontChosen(dlg.currentFont());
}

void TBmpSet::Comp_TxtClick(QObject*)
{
    FBinder.Pull();
    TFrmGridTableLogic grid(FCtx);
    QList<QByteArray> vals;
    QStringList txts;
    if (!FLogic.GridPreset(grid, vals, txts))
        return;
    const QString hint = FCtx.ToolHint(FLogic.IsLamp() ? QStringLiteral("TbLighter") : QStringLiteral("TbActBmp"));
    const TTableCol value{Comp_Lab->text(), Comp_Lab->sizeHint().width() + 5};
    if (grid.ColCount == 3)
        RunStateTable(FCtx, grid, hint, {value, {Txt_Lab->text(), BmpTxt->width()}});
    else if (!grid.ValList)
        RunStateTable(FCtx, grid, hint, {{Txt_Lab->text(), BmpTxt->width() + 5}});
    else
        RunStateTable(FCtx, grid, hint, {value});
    Run([this, &grid] {
        FLogic.GridTake(grid);
        return TDlgMsg{};
    });
}
