/*
 * Lays out the static text dialog and moves values between its widgets and the logic. The binder
 * carries the bound controls, while the memo's font and text are also handled by hand in PushMemo
 * and on OK. The object is touched only by the logic's OK step, so closing in another way discards
 * the edits.
 */
#include "objdialogs/TTxtEdit.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"
#include "platform/ui/UiSeams.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

TTxtEdit::TTxtEdit(QWidget* owner, TDlgContext& ctx, TStTxt& obj) : TFormShowDlg(owner), FLogic(ctx, obj)
{
    setObjectName(QStringLiteral("TxtEdit"));
    auto* top = new QHBoxLayout(this);
    ntMemo = new QPlainTextEdit(this);
    ntMemo->setObjectName(QStringLiteral("ntMemo"));
    // Without wrapping, a line seen in the memo is a line of the object's text.
    ntMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    ntMemo->setMinimumSize(260, 160);
    top->addWidget(ntMemo, 1);
    auto* side = new QVBoxLayout;
    auto* g = new QGridLayout;
    Frame_Lab = Label(this, "Frame_Lab");
    // The counts 6, 4, 3 and 3 match those the logic's constructor sets for the same controls;
    // change them together.
    Frame_Box = Box(this, "Frame_Box", 6);
    TxtDir_Lab = Label(this, "TxtDir_Lab");
    TxtDir_Box = Box(this, "TxtDir_Box", 4);
    TxtHPos_Lab = Label(this, "TxtHPos_Lab");
    TxtHPos_Box = Box(this, "TxtHPos_Box", 3);
    TxtVPos_Lab = Label(this, "TxtVPos_Lab");
    TxtVPos_Box = Box(this, "TxtVPos_Box", 3);
    int row = 0;
    for (auto [l, b] : {std::pair{Frame_Lab, Frame_Box}, std::pair{TxtDir_Lab, TxtDir_Box},
                        std::pair{TxtHPos_Lab, TxtHPos_Box}, std::pair{TxtVPos_Lab, TxtVPos_Box}}) {
        g->addWidget(l, row, 0);
        g->addWidget(b, row, 1);
        ++row;
    }
    side->addLayout(g);
    FontTypeBtn = Button(this, "FontTypeBtn");
    side->addWidget(FontTypeBtn);
    side->addStretch(1);
    OkBtn = Button(this, "OkBtn");
    // Enter in the memo still starts a new line, as the text edit takes that key itself.
    OkBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn");
    side->addWidget(OkBtn);
    side->addWidget(CancelBtn);
    top->addLayout(side);

    // Comes after the widgets are created and named, since the control list refers to them by
    // name.
    FBinder.Bind(this, FLogic.Controls());
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(CancelBtn); });
    connect(FontTypeBtn, &QPushButton::clicked, this, [this] { FontTypeBtnClick(FontTypeBtn); });
}

void TTxtEdit::PushMemo()
{
    FBinder.Push();
    ntMemo->setFont(FLogic.WorkFont);
    // Setting the text resets the cursor and the undo history, so equal text is left alone.
    if (ntMemo->toPlainText() != FLogic.ntMemo.Text)
        ntMemo->setPlainText(FLogic.ntMemo.Text);
}

void TTxtEdit::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // Loads the object's values into the logic; until PushMemo runs, the widgets do not show them.
    FLogic.FormShow();
    PushMemo();
}

void TTxtEdit::FontTypeBtnClick(QObject*)
{
    // No Apply button: the chosen font reaches the object only through OK.
    const std::optional<QFont> font = UiSeams::PickObjFont(this, FLogic.WorkFont);
    // No font means the choice was cancelled, and the working font stays.
    if (!font)
        return;
    FLogic.FontTypeTake(*font);
    ntMemo->setFont(FLogic.WorkFont);
}

void TTxtEdit::OkBtnClick(QObject*)
{
    FBinder.Pull();
    // Read after the pull, so the memo's own plain text is what the logic splits into lines.
    FLogic.ntMemo.Text = ntMemo->toPlainText();
    FLogic.OkBtnClick();
    // The dialog closes after OK whether it wrote or not.
    accept();
}

void TTxtEdit::CancelBtnClick(QObject*) { reject(); }
