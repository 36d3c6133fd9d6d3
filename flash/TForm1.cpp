/*
 * Builds the update window and steers one firmware update from it. Browse reads a file into FFile
 * and shows its path, headers and sum. Update opens the port, reads the file again, compares it
 * with FFile and hands its lines to FUpdater, which then answers through signals: ConfirmNeeded
 * brings the last question, Ended brings the result. The controls are disabled when Update begins,
 * so each way out has to reach ShowEnd, which enables the buttons again. The path in StaticText1
 * and the content in FFile belong together and are set and cleared as a pair.
 */
#include "flash/TForm1.h"

#include "flash/FlashConv.h"
#include "flash/FlashUi.h"
#include "flash/TColorMemo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {
const QString McuLine = QStringLiteral("MCU : KVM710R (Romless Type)");

// The parent owns the widget and deletes it, so the pointers kept in the form are never deleted
// here.
template <class T>
T* Make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

void Decorate(QLabel* label)
{
    QFont font = label->font();
    font.setPointSize(16);
    font.setBold(true);
    font.setItalic(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: red"));
}
}

TForm1::TForm1(const QStringList& args, TFlashTimes times, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FUpdater(times)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral(" Firmware Update V 1.0 "));
    setFixedSize(519, 369);

    StaticText2 = Make<QLabel>(this, "StaticText2", 8, 10, 124, 30);
    StaticText2->setText(QStringLiteral("FirmWare"));
    Decorate(StaticText2);
    StaticText3 = Make<QLabel>(this, "StaticText3", 8, 40, 124, 30);
    StaticText3->setText(QStringLiteral("Update"));
    Decorate(StaticText3);

    ComboBox1 = Make<QComboBox>(this, "ComboBox1", 140, 12, 371, 24);
    ComboBox1->addItem(QStringLiteral("Analog Module/Kiv39S"));
    ComboBox1->setCurrentIndex(0);
    // Starts disabled; only ShowEnd enables it, after those ends of an update that pass modelBox
    // as true.
    ComboBox1->setEnabled(false);

    ColorMemo1 = Make<TColorMemo>(this, "ColorMemo1", 140, 42, 371, 168);
    ShowStartLines();
    // Line numbers count from 0: the two lines just added by ShowStartLines are 0 and 1, and both
    // are marked blue. The third mark is left for ShowStatus.
    ColorMemo1->SetFirstLine(0);
    ColorMemo1->SetFirstColor(Qt::blue);
    ColorMemo1->SetSecondLine(1);
    ColorMemo1->SetSecondColor(Qt::blue);

    Label1 = Make<QLabel>(this, "Label1", 8, 222, 40, 22);
    Label1->setText(QStringLiteral("FILE:"));
    StaticText1 = Make<QLabel>(this, "StaticText1", 50, 220, 380, 24);
    StaticText1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Button2 = Make<QPushButton>(this, "Button2", 436, 219, 75, 26);
    Button2->setText(QStringLiteral("Browse"));

    Label2 = Make<QLabel>(this, "Label2", 8, 254, 200, 22);
    Label2->setText(QStringLiteral("CHECKSUM="));
    Label2->setStyleSheet(QStringLiteral("color: red"));
    CheckBox1 = Make<QCheckBox>(this, "CheckBox1", 220, 254, 180, 22);
    CheckBox1->setText(QStringLiteral("Include Bootloader"));
    CheckBox1->setVisible(false);

    ProgressBar1 = Make<QProgressBar>(this, "ProgressBar1", 8, 286, 503, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Label3 = Make<QLabel>(this, "Label3", 8, 316, 120, 16);
    Label4 = Make<QLabel>(this, "Label4", 136, 316, 120, 16);

    Button3 = Make<QPushButton>(this, "Button3", 340, 334, 80, 28);
    Button3->setText(QStringLiteral("Update"));
    Button1 = Make<QPushButton>(this, "Button1", 431, 334, 80, 28);
    Button1->setText(QStringLiteral("Close"));

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    // The activated signal comes only from a choice by the user, and also when the same entry is
    // picked again, so that too unloads the file.
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    // Asked from the event loop, not from inside the port's read handler.
    connect(&FUpdater, &TFlashUpdater::ConfirmNeeded, this, &TForm1::UpdaterConfirm,
            Qt::QueuedConnection);
    connect(&FUpdater, &TFlashUpdater::ProgressChanged, ProgressBar1, &QProgressBar::setValue);
    // A direct connection: UpdaterEnded may run inside a call to the updater, before that call
    // returns. Code placed after such a call would find the window already enabled again.
    connect(&FUpdater, &TFlashUpdater::Ended, this, &TForm1::UpdaterEnded);

    // Puts the window in the middle of the free screen area. For an area of 1920 x 1040 at 0,0 the
    // centres are (959, 519) and (259, 184), so the window moves to (700, 335).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // Comes last because it may open dialogs over this window and it uses CheckBox1.
    FormCreate(args);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(const QStringList& args)
{
    // The port is chosen once; opening it here shows a wrong choice at once.
    if (ChoosePort()) {
        QString error;
        if (!FUpdater.PreparePort(error))
            FlashUi::ShowError(this, error);
        // The port is not held while the user picks a file; OpenPort prepares it again for each
        // update. After an error the chosen name is kept, and Update tries it once more.
        FUpdater.ClosePort();
    }
    for (const QString& arg : args) {
        if (arg == QLatin1String("/a") || arg == QLatin1String("/A")) {
            FBootMode = true;
            setWindowTitle(QStringLiteral("Firmware Update V 1.00 ALL"));
            CheckBox1->setVisible(true);
        }
    }
}

// Returns false when the user picks nothing, and the port name then stays as it was.
bool TForm1::ChoosePort()
{
    // The port in use comes first: OK tries it again.
    QStringList ports = TFlashUpdater::PortList();
    if (!FUpdater.PortName().isEmpty()) {
        // Removing before prepending keeps the name from appearing twice, and lists it even when
        // the system no longer reports it. With COM1 and COM3 found and COM3 in use, the list is
        // COM3, COM1.
        ports.removeAll(FUpdater.PortName());
        ports.prepend(FUpdater.PortName());
    }
    const QString port = FlashUi::ChoosePort(this, ports);
    if (port.isEmpty())
        return false;
    FUpdater.SetPortName(port);
    return true;
}

void TForm1::Button1Click()
{
    // Goes through closeEvent, which can still refuse.
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Never in the middle of an update; at any other time, whatever the buttons show.
    event->setAccepted(FUpdater.State() == TFlashUpdater::Idle);
}

void TForm1::ComboBox1Change()
{
    if (FBootMode)
        setWindowTitle(QStringLiteral("Firmware Update V 2.01 ALL"));
    // With path and file both gone, Update asks for a file until Browse loads one.
    StaticText1->clear();
    FFile.reset();
}

void TForm1::Button2Click()
{
    const QString path = FlashUi::GetOpenFileName(this, QStringLiteral("*.mot"),
                                                  QStringLiteral("mot"));
    if (path.isEmpty())
        return;
    QString error;
    std::optional<TSRecFile> file = TSRecFile::Load(path, error);
    if (!file) {
        // A refused file changes nothing: the last good file stays loaded.
        FlashUi::ShowError(this, error + QStringLiteral("\nNothing was loaded."));
        return;
    }
    ShowFile(path, std::move(file));
}

// The file must hold a value: it is used without a check. It is moved into FFile at the end, after
// its headers and sum have been read.
void TForm1::ShowFile(const QString& path, std::optional<TSRecFile> file)
{
    // Every Browse appends: earlier headers and status lines stay readable above.
    for (const QString& header : file->Headers())
        ColorMemo1->AddLine(header);
    if (ComboBox1->currentIndex() == 0)
        ColorMemo1->AddLine(McuLine);
    StaticText1->setText(path);
    Label2->setText(QStringLiteral("CHECKSUM=") + WordToHex(file->DataSum()));
    FFile = std::move(file);
}

// On false, why holds the text for the status line: the preset one if the user cancels before a
// port was tried, else the last failure of PreparePort. On true its content means nothing.
bool TForm1::OpenPort(QString& why)
{
    why = QStringLiteral("No serial port selected!");
    if (FUpdater.PortName().isEmpty() && !ChoosePort()) {
        FlashUi::ShowError(this, why);
        return false;
    }
    if (FPortUnanswered) {
        if (!ChoosePort())
            return false;
        // Cleared only once a port is picked; after a cancel the next Update asks again.
        FPortUnanswered = false;
    }
    // A port that cannot be opened (gone, or the wrong one chosen) is chosen again.
    while (!FUpdater.PreparePort(why)) {
        FlashUi::ShowError(this, why);
        if (!ChoosePort())
            return false;
    }
    return true;
}

// Builds the question from bounded pieces, so that a long path or many headers cannot make the box
// outgrow the screen. Six headers give the first four and "2 more".
QString TForm1::ChangedQuestion(const QString& path, const TSRecFile& file)
{
    constexpr int MaxShown = 4, MaxChars = 60;
    auto cut = [](const QString& text, int chars) {
        // A text that is too long keeps its start and its end and comes out at exactly the limit:
        // for 60 that is 30 + 3 + 27 characters.
        return text.size() <= chars ? text : text.left(chars / 2) + QStringLiteral("...") + text.right(chars / 2 - 3);
    };
    QStringList shown;
    for (const QString& header : file.Headers().mid(0, MaxShown))
        shown << cut(header, MaxChars);
    if (file.Headers().size() > MaxShown)
        shown << QStringLiteral("%1 more").arg(file.Headers().size() - MaxShown);
    // All three texts go into one arg call, which fills the places in a single pass. Chained calls
    // would take a "%2" inside a file name for a place to fill.
    return QStringLiteral("%1\nhas changed since it was loaded: %2, CHECKSUM=%3.\n"
                          "Update Firmware with the file as it is now ?")
        .arg(cut(path, 160), shown.join(QStringLiteral(", ")), WordToHex(file.DataSum()));
}

// Needs a loaded FFile, which Button3Click checks first. Same means that FFile may be sent, either
// unchanged or changed and agreed to; for Failed, why holds the reason.
TForm1::TFileCheck TForm1::ReadFileAgain(QString& why)
{
    // The file is sent as it is now: it is often rebuilt between two updates.
    const QString path = StaticText1->text();
    std::optional<TSRecFile> file = TSRecFile::Load(path, why);
    if (!file)
        return TFileCheck::Failed;
    // Any byte that differs is a change: the same sum and headers may be another image.
    if (file->Digest() == FFile->Digest())
        return TFileCheck::Same;
    // The new content replaces FFile before the question, so the question describes what would be
    // sent. It stays loaded after a no, and the next Update does not ask about this change again.
    ShowFile(path, std::move(file));
    if (!FlashUi::Ask(this, ChangedQuestion(path, *FFile)))
        return TFileCheck::Declined;
    return StillAsShown(why) ? TFileCheck::Same : TFileCheck::Failed;
}

bool TForm1::StillAsShown(QString& why)
{
    // Read again after a question: only the file the user agreed to goes out.
    const QString path = StaticText1->text();
    const std::optional<TSRecFile> file = TSRecFile::Load(path, why);
    if (!file)
        return false;
    // Only compares; FFile is not replaced. The lines sent come from FFile in memory, not from
    // this reading.
    if (file->Digest() != FFile->Digest()) {
        why = QStringLiteral("%1 changed while the question was open.").arg(path);
        return false;
    }
    return true;
}

void TForm1::Button3Click()
{
    // Disabled before the first dialog, since dialogs let events through and a second click could
    // start another update. Every return below therefore calls ShowEnd first.
    EnableButtons(false);
    ComboBox1->setEnabled(false);
    QString why;
    if (!OpenPort(why)) {
        ShowEnd(why, QStringLiteral("Nothing was sent."), false);
        return;
    }
    if (StaticText1->text().isEmpty() || !FFile) {
        why = QStringLiteral("Please Load File!");
        FlashUi::ShowMessage(this, why);
        ShowEnd(why, QStringLiteral("Nothing was sent."), false);
        return;
    }
    switch (ReadFileAgain(why)) {
    case TFileCheck::Failed:
        FlashUi::ShowError(this, why + QStringLiteral("\nNothing was sent."));
        ShowEnd(why, QStringLiteral("Nothing was sent."), false);
        return;
    case TFileCheck::Declined:
        ShowEnd({}, QStringLiteral("Update declined. Nothing was sent."), true);
        return;
    case TFileCheck::Same:
        break;
    }
    // Every way on from here ends in UpdaterEnded, a lost port at once.
    FUpdater.Start(FFile->Lines(), CheckBox1->isChecked());
}

void TForm1::UpdaterConfirm()
{
    // The call was queued, so the updater may have left this state before it runs; a question
    // would then be pointless.
    if (FUpdater.State() != TFlashUpdater::Confirming)
        return;
    const bool yes = FlashUi::Ask(this, QStringLiteral("Update Firmware Now ?"));
    QString why;
    // The file is read again only after a yes, as a no sends nothing anyway.
    if (yes && !StillAsShown(why)) {
        FlashUi::ShowError(this, why + QStringLiteral("\nNothing was sent."));
        // ShowEnd is not called here: the updater's end signal leads to it.
        FUpdater.Refuse(why);
        return;
    }
    // The updater checks the port itself.
    FUpdater.Confirm(yes);
}

// Turns the updater's result into the closing lines. With 500 lines in the file, 0 sent means the
// panel was not touched, 120 sent means it is incomplete, and 500 sent without a confirmed end
// leaves it in doubt.
void TForm1::UpdaterEnded(TFlashEnd end, const QString& text)
{
    const int sent = FUpdater.FileLinesSent();
    const int total = FUpdater.FileLineCount();
    QString summary;
    if (sent == 0)
        summary = QStringLiteral("Nothing was sent.");
    else if (sent < total)
        summary = QStringLiteral("%1 of %2 lines sent. The panel's firmware is not whole: update it again.")
                      .arg(sent)
                      .arg(total);
    else
        summary = QStringLiteral("%1 of %2 lines sent, the end not confirmed. The panel's firmware may not "
                                 "be whole: update it again.")
                      .arg(sent)
                      .arg(total);
    switch (end) {
    case TFlashEnd::Finished:
        // The summary is left out here, because its wording for a full count speaks of an end not
        // confirmed.
        ShowEnd(text, {}, false);
        break;
    case TFlashEnd::ErrorReply:
    case TFlashEnd::EarlyEnd:
    case TFlashEnd::NoEnd:
    case TFlashEnd::Refused:
        ShowEnd(text, summary, false);
        break;
    case TFlashEnd::TimedOut:
    case TFlashEnd::BadReply:
    case TFlashEnd::PortLost:
        // Nothing answered the start command: the next Update asks for the port again.
        FPortUnanswered = end == TFlashEnd::TimedOut && FUpdater.SentCount() == 0;
        // Shown before ShowEnd, so the buttons are still disabled while the message is up.
        FlashUi::ShowMessage(this, text);
        ShowEnd(text, summary, true);
        break;
    case TFlashEnd::Declined:
        ShowEnd({}, QStringLiteral("Update declined. Nothing was sent."), true);
        break;
    }
}

void TForm1::ShowStartLines()
{
    ColorMemo1->Clear();
    ColorMemo1->AddLine(McuLine);
    ColorMemo1->AddLine(QStringLiteral("Firmware Update"));
}

void TForm1::ShowStatus(const QString& text)
{
    // The status line is the one about to be added; only the latest is marked.
    ColorMemo1->SetThirdLine(ColorMemo1->LineCount());
    ColorMemo1->SetThirdColor(Qt::red);
    ColorMemo1->AddLine(text);
}

// An empty status or summary adds no line. A false modelBox does not disable the model box, it
// only leaves it as it is.
void TForm1::ShowEnd(const QString& status, const QString& summary, bool modelBox)
{
    // Every way out of Update ends here: the red status line says what happened, the plain
    // line below it how much of the file went out, and the window works again.
    if (!status.isEmpty())
        ShowStatus(status);
    if (!summary.isEmpty())
        ColorMemo1->AddLine(summary);
    EnableButtons(true);
    if (modelBox)
        ComboBox1->setEnabled(true);
}

// Covers the three buttons only; the model box is switched separately because some ends leave it
// disabled.
void TForm1::EnableButtons(bool enabled)
{
    Button1->setEnabled(enabled);
    Button2->setEnabled(enabled);
    Button3->setEnabled(enabled);
}
