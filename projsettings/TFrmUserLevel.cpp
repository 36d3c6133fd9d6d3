#include "projsettings/TFrmUserLevel.h"

#include "appui/TLangHost.h"
#include "appui/TextFit.h"
#include "objdialogs/DlgWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TFrmUserLevel::TFrmUserLevel(QWidget* owner, TFrmUserLevelLogic::TEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmUserLevel"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    constexpr int Half = TFrmUserLevelLogic::Rows / 2;
    for (int col = 0; col < 2; ++col) {
        const int c = col * 4;
        grid->addWidget(Label(this, col ? "LabPwd2" : "LabPwd1"), 0, c + 1);
        grid->addWidget(Label(this, col ? "LabLevel2" : "LabLevel1"), 0, c + 2);
    }
    for (int i = 0; i < TFrmUserLevelLogic::Rows; ++i) {
        const int row = 1 + i % Half, c = (i / Half) * 4;
        auto* no = new QLabel(QString::number(i + 1), this);
        no->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(no, row, c);
        QLineEdit* e = Edit(this, QByteArray("EditPW" + QByteArray::number(i + 1)).constData());
        // Six optional digits; a position left empty shows as a blank and keeps its place.
        e->setInputMask(QStringLiteral("000000; "));
        e->setFixedWidth(80);
        EditPW[size_t(i)] = e;
        grid->addWidget(e, row, c + 1);
        QComboBox* b = Box(this, QByteArray("ComboBox_level" + QByteArray::number(i + 1)).constData(), 0);
        b->setMaxVisibleItems(5);
        ComboBox_level[size_t(i)] = b;
        grid->addWidget(b, row, c + 2);
    }
    grid->setColumnMinimumWidth(3, 24);
    top->addLayout(grid);
    // The mask lets a password be shorter than six digits: the dialog says how it is kept.
    top->addWidget(Label(this, "LabPad"));
    top->addLayout(OkCancelRow(this, BtnOK, "BtnOK", BtnCancel, "BtnCancel"));

    FBinder.Bind(this, FLogic.Controls());
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(BtnCancel); });
}

void TFrmUserLevel::showEvent(QShowEvent* event)
{
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

void TFrmUserLevel::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    FLogic.FormShow();
    FBinder.Push();
    // The note under the passwords came with the language file: the window takes its width.
    TextFit::FitWindow(this, size());
}

void TFrmUserLevel::BtnOKClick(QObject*)
{
    FBinder.Pull();
    // The shown text keeps a blank for each empty position; text() would drop it.
    for (int i = 0; i < TFrmUserLevelLogic::Rows; ++i)
        FLogic.EditPW[size_t(i)].Text = EditPW[size_t(i)]->displayText();
    const TDlgMsg m = FLogic.BtnOKClick();
    if (m.Failed()) {
        ShowText(m.Text);
        if (FLogic.BadRow >= 0)
            ComboBox_level[size_t(FLogic.BadRow)]->setFocus();
        return;
    }
    accept();
}

void TFrmUserLevel::BtnCancelClick(QObject*) { reject(); }
