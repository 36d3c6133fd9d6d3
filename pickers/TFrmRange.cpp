/*
 * Builds a small form by hand and passes values between its widgets and a TFrmRangeLogic, which
 * makes the decisions. Showing the dialog applies the language, lets the logic prepare its states
 * and pushes them to the widgets. The button pulls the widgets back and closes the dialog only if
 * the logic reports no failure.
 */
#include "pickers/TFrmRange.h"

#include "appui/TLangHost.h"
#include "pickers/TFrmRangeLogic.h"
#include "platform/ui/UiSeams.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmRange::TFrmRange(QWidget* owner, TFrmRangeLogic& logic) : QDialog(owner), FLogic(logic)
{
    setObjectName(QStringLiteral("FrmRange"));
    auto* grid = new QGridLayout(this);
    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1");
    Label2 = label("Label2");
    Label3 = label("Label3");
    Label4 = label("Label4");
    EditUp = new QLineEdit(this);
    EditUp->setObjectName(QStringLiteral("EditUp"));
    EditDown = new QLineEdit(this);
    EditDown->setObjectName(QStringLiteral("EditDown"));
    State_BoxFrom = new QComboBox(this);
    State_BoxFrom->setObjectName(QStringLiteral("State_BoxFrom"));
    State_BoxTo = new QComboBox(this);
    State_BoxTo->setObjectName(QStringLiteral("State_BoxTo"));
    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Enter in the dialog presses this button.
    Button1->setDefault(true);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(EditUp, 0, 1);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(EditDown, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(State_BoxFrom, 2, 1);
    grid->addWidget(Label4, 3, 0);
    grid->addWidget(State_BoxTo, 3, 1);
    grid->addWidget(Button1, 4, 1);
    // Binding comes after all the widgets have been created and named; add new ones above it.
    FBinder.Bind(this, FLogic.Controls());
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
}

void TFrmRange::showEvent(QShowEvent* event)
{
    // Runs before the base handler so the form is filled when it appears.
    FormShow(this);
    QDialog::showEvent(event);
}

void TFrmRange::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The logic needs its message source before its own FormShow runs.
    FLogic.Msg = [](int n) { return TLangHost::Msg(n); };
    FLogic.FormShow();
    FBinder.Push();
}

void TFrmRange::Button1Click(QObject*)
{
    FBinder.Pull();
    // Captions are copied by hand so that the logic works with the label text on screen.
    FLogic.Label1.Text = Label1->text();
    FLogic.Label2.Text = Label2->text();
    const TDlgMsg m = FLogic.Button1Click();
    if (m.Failed()) {
        // The dialog stays open with the user's input for another try.
        UiSeams::MessageBox(m.Text);
        return;
    }
    accept();
}
