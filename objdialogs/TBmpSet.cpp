/*
 * Lays out the picture and lamp dialog and passes its events to the logic. The base view supplies
 * the shared controls, this class adds the picture group, and a push redraws the preview from what
 * the logic last prepared. A picture is read in two steps, so that a refusal comes before the file
 * dialog opens.
 */
#include "objdialogs/TBmpSet.h"

#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

// The base gets FLogic before that member is constructed, so the base constructor may keep the
// reference but must not call it.
TBmpSet::TBmpSet(QWidget* owner, TDlgContext& ctx, TKivObj& obj)
    : TStateDlgView(owner, ctx, FLogic, "Txt_Lab", "BmpTxt"), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("BmpSet"));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    left->addWidget(GroupBox1);
    left->addWidget(ModeBox);
    left->addLayout(StateRows());
    left->addWidget(Rg_ValSetWay);
    left->addStretch(1);
    gbPic = PictureGroup(this, LabPic, PanelPic, BmpRdBtn, BtnBmpClear);
    right->addWidget(gbPic);
    right->addWidget(FontTypeBtn);
    right->addStretch(1);
    right->addLayout(OkRow);
    for (QComboBox* b : {ValType_Box, ValLen_Box})
        b->setMinimumContentsLength(16);

    Bind(FLogic.Controls());
    connect(BmpRdBtn, &QPushButton::clicked, this, [this] { BmpRdBtnClick(BmpRdBtn); });
    connect(BtnBmpClear, &QPushButton::clicked, this, [this] { Run([this] { return FLogic.BtnBmpClearClick(); }); });
}

// The controls, then the preview's picture (the binder carries its captions only).
void TBmpSet::Push()
{
    TStateDlgView::Push();
    ShowPicture(PanelPic, FLogic.Preview.Img, FLogic.PanelPic.Text);
}

void TBmpSet::BmpRdBtnClick(QObject*)
{
    // The check needs the state now selected in the window, so the widgets are read first.
    FBinder.Pull();
    if (const TDlgMsg m = FLogic.BmpRdCheck(); m.Failed()) {
        ShowText(m.Text);
        return;
    }
    QString path;
    if (PicMono::Choose(this, FCtx, BmpDlg, path))
        Run([this, &path] { return FLogic.BmpLoad(path); });
}
