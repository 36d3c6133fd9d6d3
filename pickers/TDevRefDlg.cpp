/*
 * Shows the address picker as a modal window over a TDevRefLogic that belongs to the caller and
 * holds the state and the decisions. Nearly every handler takes the same path: Pull brings the
 * widgets' values into the logic, one logic method works on them, and Push shows the result. The
 * station number and the memory choices need extra steps of their own, because they are carried by
 * hand beside the binder. The outcome stays in the logic, and Run tells whether the user confirmed
 * it.
 */
#include "pickers/TDevRefDlg.h"

#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "pickers/TDevRefLogic.h"
#include "platform/ui/TUpDown.h"
#include "platform/ui/UiSeams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace {
// The port list tells the picker when it opens and closes; like a signal, it keeps quiet
// while its signals are blocked (its window going away).
class TPortBox final : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> OnDropDown, OnCloseUp;
    void showPopup() override
    {
        // Called before the list opens, so that it opens with the items the logic has just
        // settled.
        if (OnDropDown && !signalsBlocked())
            OnDropDown();
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        // The list is closed first; the logic's answer then goes to a box without an open popup.
        QComboBox::hidePopup();
        if (OnCloseUp && !signalsBlocked())
            OnCloseUp();
    }
};

template <class W>
W* Named(W* w, const char* name)
{
    // Hands back the same pointer, so that a widget is made, named and stored in one expression.
    w->setObjectName(QLatin1String(name));
    return w;
}
}

TDevRefDlg::TDevRefDlg(QWidget* owner, TDevRefLogic& logic) : QDialog(owner), FLogic(logic)
{
    setObjectName(QStringLiteral("DevRef"));
    setWindowTitle(QStringLiteral("Device"));
    auto* top = new QVBoxLayout(this);

    GPMemType = Named(new QGroupBox(this), "GPMemType");
    GPMemType->setProperty("RadioGroup", true);
    // Starts empty: SetMemItems fills this layout once the logic knows its choices.
    new QHBoxLayout(GPMemType);
    FMemGroup = new QButtonGroup(this);
    top->addWidget(GPMemType);

    auto* dev = new QGridLayout;
    Dev_Box = Named(new QComboBox(this), "Dev_Box");
    DevChk = Named(new QCheckBox(this), "DevChk");
    DevNum_Lab = Named(new QLabel(this), "DevNum_Lab");
    DevNum_Txt = Named(new QLineEdit(this), "DevNum_Txt");
    chkBoxHex = Named(new QCheckBox(this), "chkBoxHex");
    dev->addWidget(Dev_Box, 0, 0);
    dev->addWidget(DevChk, 0, 1);
    dev->addWidget(DevNum_Lab, 1, 0);
    dev->addWidget(DevNum_Txt, 1, 1);
    dev->addWidget(chkBoxHex, 2, 1);
    top->addLayout(dev);

    // The keypad: digits, hexadecimal letters, "." and "/".
    auto* pad = new QGridLayout;
    const char* keys = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        const QString cap = QString(QLatin1Char(keys[i]));
        auto* b = new QPushButton(cap, this);
        b->setObjectName(QStringLiteral("Num_") + cap);
        b->setFixedWidth(32);
        // Six keys to a row: "F" is i = 15, so row 2, column 3, which leaves columns 4 and 5 of
        // that row to "." and "/".
        pad->addWidget(b, i / 6, i % 6);
        connect(b, &QPushButton::clicked, this, [this, b] { NumClick(b); });
    }
    Num_Pt = Named(new QPushButton(QStringLiteral("."), this), "Num_Pt");
    Num_Slash = Named(new QPushButton(QStringLiteral("/"), this), "Num_Slash");
    DelBtn = Named(new QPushButton(this), "DelBtn");
    for (QPushButton* b : {Num_Pt, Num_Slash}) {
        b->setFixedWidth(32);
        connect(b, &QPushButton::clicked, this, [this, b] { NumClick(b); });
    }
    pad->addWidget(Num_Pt, 2, 4);
    pad->addWidget(Num_Slash, 2, 5);
    pad->addWidget(DelBtn, 3, 0, 1, 6);
    // The keys leave the focus and its selection in the number box: a key replaces the
    // number shown selected, as typing does.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setFocusPolicy(Qt::NoFocus);
    top->addLayout(pad);

    GpStation = Named(new QGroupBox(this), "GpStation");
    auto* st = new QGridLayout(GpStation);
    RadioButton1 = Named(new QRadioButton(GpStation), "RadioButton1");
    RadioButton2 = Named(new QRadioButton(GpStation), "RadioButton2");
    RadioButton1->hide();
    RadioButton2->hide();
    ComAddr_Lab = Named(new QLabel(GpStation), "ComAddr_Lab");
    ComAddr_Txt = Named(new QLineEdit(GpStation), "ComAddr_Txt");
    ComAddr_UD = Named(new TUpDown(GpStation), "ComAddr_UD");
    // One step wider at each end than the stations 0 to 255, so that a click past an end can still
    // reach the logic, as -1 or 256.
    ComAddr_UD->SetRange(-1, 256);
    ComAddr_UD->SetAssociate(ComAddr_Txt);
    HmiCom_Lab = Named(new QLabel(GpStation), "HmiCom_Lab");
    auto* ports = Named(new TPortBox(GpStation), "ComboBoxHMICom");
    ports->OnDropDown = [this] {
        FBinder.Pull();
        FLogic.ComboBoxHMIComDropDown();
        Push();
    };
    ports->OnCloseUp = [this] {
        FBinder.Pull();
        FLogic.ComboBoxHMIComCloseUp();
        Push();
    };
    ComboBoxHMICom = ports;
    auto* station = new QHBoxLayout;
    station->setSpacing(0);
    station->addWidget(ComAddr_Txt);
    station->addWidget(ComAddr_UD);
    st->addWidget(RadioButton1, 0, 0);
    st->addWidget(RadioButton2, 0, 1);
    st->addWidget(ComAddr_Lab, 1, 0);
    st->addLayout(station, 1, 1);
    st->addWidget(HmiCom_Lab, 2, 0);
    st->addWidget(ComboBoxHMICom, 2, 1);
    top->addWidget(GpStation);

    auto* buttons = new QHBoxLayout;
    // OkBtn and CloseBtn are made after the loop that takes the focus from all push buttons
    // present, so they keep their normal focus policy.
    OkBtn = Named(new QPushButton(this), "OkBtn");
    OkBtn->setDefault(true);
    CloseBtn = Named(new QPushButton(this), "CloseBtn");
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CloseBtn);
    top->addLayout(buttons);

    FBinder.Bind(this, FLogic.Controls());
    // The station box is followed by key releases, not by textChanged, so the setText calls in
    // this dialog do not come back through this path as edits.
    ComAddr_Txt->installEventFilter(this);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(OkBtn); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { CloseBtnClick(CloseBtn); });
    connect(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(DelBtn); });
    connect(DevChk, &QCheckBox::toggled, this, [this] { DevChkClick(DevChk); });
    // A constant's number label follows the Hexadecimal tick.
    connect(chkBoxHex, &QCheckBox::toggled, this, [this] { DevChkClick(chkBoxHex); });
    // idClicked and activated report only the user's own choice; toggled and textChanged also fire
    // when code changes the widget.
    connect(FMemGroup, &QButtonGroup::idClicked, this, [this] { GPMemTypeClick(GPMemType); });
    connect(ComboBoxHMICom, &QComboBox::activated, this, [this] { ComboBoxHMIComChange(ComboBoxHMICom); });
    connect(ComAddr_UD, &TUpDown::Clicked, this, [this] { ComAddr_UDClick(ComAddr_UD); });
    connect(DevNum_Txt, &QLineEdit::textChanged, this, [this] { DevNum_TxtChange(DevNum_Txt); });
}

bool TDevRefDlg::Run(QWidget* owner, TDevRefLogic& logic)
{
    // Without a valid slot no window opens, and the caller gets the same false as for a cancelled
    // dialog.
    if (!logic.SlotValid())
        return false;
    TDevRefDlg dlg(owner, logic);
    return UiSeams::ExecDialog(dlg) == QDialog::Accepted;
}

void TDevRefDlg::SetMemItems()
{
    // The memory choices are radio buttons made to the logic's list.
    const auto radios = GPMemType->findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    // With an unchanged count only the captions are renewed, so the buttons keep their ids and the
    // checked one stays checked.
    if (radios.size() == FLogic.GPMemType.Count) {
        for (int i = 0; i < radios.size(); ++i)
            radios[i]->setText(FLogic.GPMemType.Items.value(i));
        return;
    }
    for (QRadioButton* r : radios) {
        FMemGroup->removeButton(r);
        delete r;
    }
    for (int i = 0; i < FLogic.GPMemType.Count; ++i) {
        auto* r = new QRadioButton(FLogic.GPMemType.Items.value(i), GPMemType);
        GPMemType->layout()->addWidget(r);
        // The id is the index in the logic's list, which GPMemTypeClick passes on: the third
        // choice has id 2.
        FMemGroup->addButton(r, i);
        // A child added to a window already on screen stays hidden until it is shown, and Push can
        // run at such a time.
        r->show();
    }
}

void TDevRefDlg::Push()
{
    // Comes before the binder's Push, so that the radio buttons already match the logic's list
    // when the values are shown.
    SetMemItems();
    FBinder.Push();
    if (FLogic.Notice.Failed()) {
        // Copied and cleared before the box opens: a Push that runs while the box is up, or the
        // next one after it, does not show the same notice again.
        const TDlgMsg notice = FLogic.Notice;
        FLogic.Notice = {};
        UiSeams::MessageBox(notice.Text);
    }
    // Blocked so that moving the position from code does not arrive as a click in ComAddr_UDClick,
    // which would call Push again. The text is set after the position, so the logic's text has the
    // last word over anything the associated up-down wrote.
    const QSignalBlocker block(ComAddr_UD);
    ComAddr_UD->SetPosition(FLogic.ComAddr_UD);
    ComAddr_Txt->setText(FLogic.ComAddr_Txt.Text);
}

void TDevRefDlg::showEvent(QShowEvent* event)
{
    // Fills the dialog before the base class handles the event, and does so at each show, not just
    // the first.
    FormShow(this);
    QDialog::showEvent(event);
}

bool TDevRefDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ComAddr_Txt && event->type() == QEvent::KeyRelease)
        ComAddr_TxtKeyUp(ComAddr_Txt);
    // The key release is only observed; it still goes on to the edit.
    return QDialog::eventFilter(watched, event);
}

void TDevRefDlg::FormShow(QObject*)
{
    // The order matters: the captions are translated first, then the memory names are put into the
    // logic, and only then does the logic build its choices from them. A name the language file
    // lacks leaves the logic's own in place.
    ApplyLanguageFile(this, TLangHost::LangIndex());
    // The logic makes the memory choices; the language file names them.
    const TLangFile lan = TLangFile::ForIndex(TLangHost::LangIndex());
    const QString section = TLangFile::SectionName(this);
    for (int j = 0; j < int(FLogic.MemNames.size()); ++j)
        if (const QString name = lan.Value(section, section + QStringLiteral(".GPMemType.Items[%1]").arg(j));
            !name.isEmpty())
            FLogic.MemNames[j] = name;
    FLogic.FormShow();
    Push();
    DevNum_Txt->setFocus();
    // With the whole number selected, the first key typed or clicked replaces it.
    DevNum_Txt->selectAll();
}

void TDevRefDlg::OkBtnClick(QObject*)
{
    FBinder.Pull();
    const TDlgMsg m = FLogic.OkBtnClick();
    // Pushed on failure too, so that whatever the logic changed is visible behind the message. The
    // dialog then stays open for another try.
    Push();
    if (m.Failed()) {
        UiSeams::MessageBox(m.Text);
        return;
    }
    accept();
}

// Nothing is rolled back: the logic keeps what earlier handlers pulled into it, so a caller should
// take its values only when Run returns true.
void TDevRefDlg::CloseBtnClick(QObject*) { reject(); }

void TDevRefDlg::DelBtnClick(QObject*)
{
    FBinder.Pull();
    FLogic.DelBtnClick();
    Push();
}

void TDevRefDlg::NumClick(QObject* Sender)
{
    auto* b = qobject_cast<QPushButton*>(Sender);
    if (!b)
        return;
    // Read before Pull and Push, since setting the text again would drop the selection. With "120"
    // in the box, selecting all of it gives true, selecting "12" gives false.
    const bool whole = DevNum_Txt->hasSelectedText() && DevNum_Txt->selectedText() == DevNum_Txt->text();
    FBinder.Pull();
    FLogic.NumClick(b->text(), whole);
    Push();
}

void TDevRefDlg::DevChkClick(QObject*)
{
    FBinder.Pull();
    FLogic.DevChkClick();
    Push();
}

void TDevRefDlg::GPMemTypeClick(QObject*)
{
    FBinder.Pull();
    // checkedId is -1 when no choice is checked.
    FLogic.GPMemTypeClick(FMemGroup->checkedId());
    Push();
}

void TDevRefDlg::ComboBoxHMIComChange(QObject*)
{
    FBinder.Pull();
    FLogic.ComboBoxHMIComChange();
    Push();
}

void TDevRefDlg::ComAddr_UDClick(QObject*)
{
    FBinder.Pull();
    // Set after Pull, so that the position just clicked is what the logic works from.
    FLogic.ComAddr_UD = ComAddr_UD->Position();
    FLogic.ComAddr_UDClick();
    Push();
}

void TDevRefDlg::ComAddr_TxtKeyUp(QObject*)
{
    // No full Push here: only the station's position and text are renewed while the user types,
    // and a notice from the logic waits for the next Push.
    FBinder.Pull();
    FLogic.ComAddr_TxtKeyUp();
    const QSignalBlocker block(ComAddr_UD);
    ComAddr_UD->SetPosition(FLogic.ComAddr_UD);
    ComAddr_Txt->setText(FLogic.ComAddr_Txt.Text);
}

void TDevRefDlg::DevNum_TxtChange(QObject*)
{
    // Following textChanged brings in pasted and cleared text as well as typed keys.
    FBinder.Pull();
    FLogic.DevNum_TxtChange();
    Push();
}
