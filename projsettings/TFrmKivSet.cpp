/*
 * Builds the settings dialog in code and carries values between its widgets and FLogic. The first
 * show loads the record through FormShow; OK runs Pull, the logic's BtnOKClick and Push, then
 * closes. The check boxes, the password edit and the radio group travel through FBinder, while the
 * two up-downs and the track bar are copied by hand in Pull and Push. The password edit also
 * reports key presses, text changes and key releases to the logic, which may answer with a
 * different text.
 */
#include "projsettings/TFrmKivSet.h"

#include "appui/TLangHost.h"
#include "objdialogs/DlgWidgets.h"
#include "platform/ui/TTrackBar.h"
#include "platform/ui/TUpDown.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace DlgWidgets;

namespace {
// An edit with its up-down in a row.
TUpDown* KivSetUpDown(QWidget* parent, QHBoxLayout* row, QLineEdit*& edit, const char* editName, const char* name,
                      int max)
{
    // The edit comes back through the reference and the up-down as the result, because the caller
    // keeps both as members.
    edit = Edit(parent, editName);
    edit->setFixedWidth(48);
    auto* u = new TUpDown(parent);
    u->setObjectName(QLatin1String(name));
    u->SetAssociate(edit);
    u->SetRange(0, max);
    row->addWidget(edit);
    row->addWidget(u);
    return u;
}

// A typed number moves the up-down; other texts leave it where it was.
void KivSetTyped(QLineEdit* edit, TUpDown* u)
{
    // Empty text or letters fail the conversion and the old position is set again; " 12 " is
    // trimmed and gives 12.
    bool ok = false;
    const int v = edit->text().trimmed().toInt(&ok);
    u->SetPosition(ok ? v : u->Position());
}
}

TFrmKivSet::TFrmKivSet(QWidget* owner, TKivSetEnv env) : QDialog(owner), FLogic(std::move(env))
{
    setObjectName(QStringLiteral("FrmKivSet"));
    auto* top = new QVBoxLayout(this);
    auto* upper = new QHBoxLayout;

    UnitAddr = new QGroupBox(this);
    UnitAddr->setObjectName(QStringLiteral("UnitAddr"));
    auto* addr = new QHBoxLayout(UnitAddr);
    HmiUnitAddr_Lab = Label(UnitAddr, "HmiUnitAddr_Lab");
    addr->addWidget(HmiUnitAddr_Lab);
    HmiUnitAddr_UD = KivSetUpDown(UnitAddr, addr, HmiUnitAddr_Txt, "HmiUnitAddr_Txt", "HmiUnitAddr_UD",
                                  TFrmKivSetLogic::MaxComAddr);
    addr->addStretch(1);
    upper->addWidget(UnitAddr);

    gbBackLight = new QGroupBox(this);
    gbBackLight->setObjectName(QStringLiteral("gbBackLight"));
    auto* light = new QHBoxLayout(gbBackLight);
    Label5 = Label(gbBackLight, "Label5");
    light->addWidget(Label5);
    UDBacklight = KivSetUpDown(gbBackLight, light, edtBackLight, "edtBackLight", "UDBacklight",
                               TFrmKivSetLogic::MaxBacklight);
    Label1 = Label(gbBackLight, "Label1");
    light->addWidget(Label1);
    light->addStretch(1);
    upper->addWidget(gbBackLight);
    top->addLayout(upper);

    gbContrast = new QGroupBox(this);
    gbContrast->setObjectName(QStringLiteral("gbContrast"));
    auto* contrast = new QHBoxLayout(gbContrast);
    Label6 = Label(gbContrast, "Label6");
    tbContrast = new TTrackBar(gbContrast);
    tbContrast->setObjectName(QStringLiteral("tbContrast"));
    tbContrast->setRange(0, TFrmKivSetLogic::MaxContrast);
    // The whole range is only 0 to 10, so Qt's default page step of 10 would jump from one end to
    // the other.
    tbContrast->setPageStep(1);
    tbContrast->setTickInterval(1);
    tbContrast->setTickPosition(QSlider::TicksBelow);
    Label7 = Label(gbContrast, "Label7");
    contrast->addWidget(Label6);
    contrast->addWidget(tbContrast, 1);
    contrast->addWidget(Label7);
    top->addWidget(gbContrast);

    gbEnable = new QGroupBox(this);
    gbEnable->setObjectName(QStringLiteral("gbEnable"));
    auto* enable = new QGridLayout(gbEnable);
    chkBoxBuzzer = Check(gbEnable, "chkBoxBuzzer");
    chkBoxTimeSet = Check(gbEnable, "chkBoxTimeSet");
    gbPassword = new QGroupBox(gbEnable);
    gbPassword->setObjectName(QStringLiteral("gbPassword"));
    auto* pwd = new QHBoxLayout(gbPassword);
    chkBoxPassword = Check(gbPassword, "chkBoxPassword");
    EdtPassword = Edit(gbPassword, "EdtPassword");
    // One more than the four characters a password keeps: the fifth must get in so that
    // EdtPasswordChange can decide which character to drop.
    EdtPassword->setMaxLength(5);
    EdtPassword->setFixedWidth(70);
    // Key presses have to be seen before the edit handles them, which signals of the edit cannot
    // do.
    EdtPassword->installEventFilter(this);
    pwd->addWidget(chkBoxPassword);
    pwd->addWidget(EdtPassword);
    pwd->addStretch(1);
    RgStartup = RadioGroup(gbEnable, "RgStartup", 2);
    enable->addWidget(chkBoxBuzzer, 0, 0);
    enable->addWidget(chkBoxTimeSet, 1, 0);
    enable->addWidget(gbPassword, 2, 0);
    enable->addWidget(RgStartup, 0, 1, 3, 1);
    top->addWidget(gbEnable);
    top->addLayout(OkCancelRow(this, BtnOK, "BtnOK", BtnCancel, "BtnCancel"));

    // Covers only the five controls that the logic lists by name; a new control of another kind
    // must be added to Pull and Push.
    FBinder.Bind(this, FLogic.Controls());
    // The clicked signal comes from the user and not from setChecked, so Push does not start this
    // again. Pull goes first, or Push would overwrite numbers typed but not yet taken over.
    connect(chkBoxPassword, &QCheckBox::clicked, this, [this] {
        Pull();
        FLogic.chkBoxPasswordClick();
        Push();
    });
    // Updates the logic at once so that the marked part of the bar follows the thumb while it is
    // dragged.
    connect(tbContrast, &QSlider::valueChanged, this, [this](int v) {
        FLogic.tbContrast = v;
        FLogic.tbContrastChange();
        tbContrast->SetSelection(0, FLogic.tbContrastSelEnd);
    });
    connect(EdtPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        // textChanged also fires for setText. When the text already equals the logic's, it came
        // from Push or from the correction below, and returning here ends the recursion.
        if (FLogic.EdtPassword.Text == text)
            return;
        FLogic.EdtPassword.Text = text;
        FLogic.EdtPasswordChange();
        // With "1234" in the edit, typing 5 at the end gives "12345"; the logic cuts it to "2345",
        // which is written back.
        if (FLogic.EdtPassword.Text != text)
            EdtPassword->setText(FLogic.EdtPassword.Text);
    });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(BtnOK); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(BtnCancel); });
}

void TFrmKivSet::showEvent(QShowEvent* event)
{
    // Loads the record on the first show only, so hiding and showing the dialog again keeps what
    // was entered.
    if (!FShown) {
        FShown = true;
        FormShow(this);
    }
    QDialog::showEvent(event);
}

bool TFrmKivSet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EdtPassword && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keys without text, such as the arrows, have nothing to convert and go straight on.
        if (key->text().size() == 1) {
            const QChar typed = key->text().at(0);
            const QChar taken = FLogic.EdtPasswordKeyPress(typed);
            if (taken != typed) {
                // Replaces a typed "a" by a key press of "A". The new event passes through this
                // filter too, but comes back unchanged there and so reaches the edit. Returning
                // true swallows the original; otherwise both letters would be inserted.
                QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), QString(taken));
                QCoreApplication::sendEvent(EdtPassword, &upper);
                return true;
            }
        }
    } else if (watched == EdtPassword && event->type() == QEvent::KeyRelease) {
        // The edit's text is copied first so that the logic trims what is really shown. The
        // release itself is still passed on.
        FLogic.EdtPassword.Text = EdtPassword->text();
        FLogic.EdtPasswordKeyUp();
        if (FLogic.EdtPassword.Text != EdtPassword->text())
            EdtPassword->setText(FLogic.EdtPassword.Text);
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmKivSet::Pull()
{
    FBinder.Pull();
    // Typed numbers must move the up-downs before their positions are read below, or a value typed
    // just before OK would be lost.
    KivSetTyped(HmiUnitAddr_Txt, HmiUnitAddr_UD);
    KivSetTyped(edtBackLight, UDBacklight);
    FLogic.HmiUnitAddr_UD = HmiUnitAddr_UD->Position();
    FLogic.UDBacklight = UDBacklight->Position();
    FLogic.tbContrast = tbContrast->value();
}

void TFrmKivSet::Push()
{
    FBinder.Push();
    HmiUnitAddr_UD->SetPosition(FLogic.HmiUnitAddr_UD);
    UDBacklight->SetPosition(FLogic.UDBacklight);
    {
        // Keeps the valueChanged handler from running while the logic's values are being shown;
        // the selection is therefore set by hand afterwards.
        const QSignalBlocker block(tbContrast);
        tbContrast->setValue(FLogic.tbContrast);
    }
    tbContrast->SetSelection(0, FLogic.tbContrastSelEnd);
}

void TFrmKivSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The logic must read the record before Push, which would otherwise show its initial values.
    FLogic.FormShow();
    Push();
}

void TFrmKivSet::BtnOKClick(QObject*)
{
    Pull();
    FLogic.BtnOKClick();
    // Shows the password as it was stored, in upper case. The logic reports no refusal, so the
    // dialog then closes in any case.
    Push();
    accept();
}

// The record is written only by the logic's BtnOKClick, so leaving this way needs no undo.
void TFrmKivSet::BtnCancelClick(QObject*) { reject(); }
