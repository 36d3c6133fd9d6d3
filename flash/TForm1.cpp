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
    ComboBox1->setEnabled(false);

    ColorMemo1 = Make<TColorMemo>(this, "ColorMemo1", 140, 42, 371, 168);
    ShowStartLines();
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
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    // Asked from the event loop, not from inside the port's read handler.
    connect(&FUpdater, &TFlashUpdater::ConfirmNeeded, this, &TForm1::UpdaterConfirm,
            Qt::QueuedConnection);
    connect(&FUpdater, &TFlashUpdater::ProgressChanged, ProgressBar1, &QProgressBar::setValue);
    connect(&FUpdater, &TFlashUpdater::Ended, this, &TForm1::UpdaterEnded);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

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

bool TForm1::ChoosePort()
{
    // The port in use comes first: OK tries it again.
    QStringList ports = TFlashUpdater::PortList();
    if (!FUpdater.PortName().isEmpty()) {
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
    close();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Only while Close is enabled: never in the middle of an update.
    if (Button1->isEnabled())
        event->accept();
    else
        event->ignore();
}

void TForm1::ComboBox1Change()
{
    if (FBootMode)
        setWindowTitle(QStringLiteral("Firmware Update V 2.01 ALL"));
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
        FlashUi::ShowError(this, error);
        return;
    }
    ShowFile(path, std::move(file));
}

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

bool TForm1::OpenPort()
{
    if (FUpdater.PortName().isEmpty() && !ChoosePort()) {
        FlashUi::ShowError(this, QStringLiteral("No serial port selected!"));
        return false;
    }
    if (FPortUnanswered) {
        if (!ChoosePort())
            return false;
        FPortUnanswered = false;
    }
    // A port that cannot be opened (gone, or the wrong one chosen) is chosen again.
    QString error;
    while (!FUpdater.PreparePort(error)) {
        FlashUi::ShowError(this, error);
        if (!ChoosePort())
            return false;
    }
    return true;
}

bool TForm1::ReadFileAgain()
{
    // The file is sent as it is now: it is often rebuilt between two updates.
    const QString path = StaticText1->text();
    QString error;
    std::optional<TSRecFile> file = TSRecFile::Load(path, error);
    if (!file) {
        FlashUi::ShowError(this, error + QStringLiteral("\nNothing was sent."));
        return false;
    }
    if (file->DataSum() == FFile->DataSum() && file->Headers() == FFile->Headers()) {
        FFile = std::move(file);
        return true;
    }
    ShowFile(path, std::move(file));
    return FlashUi::Ask(this, QStringLiteral("%1\nhas changed since it was loaded: %2, CHECKSUM=%3.\n"
                                             "Update Firmware with the file as it is now ?")
                                  .arg(path, FFile->Headers().join(QStringLiteral(", ")),
                                       WordToHex(FFile->DataSum())));
}

void TForm1::Button3Click()
{
    if (!OpenPort())
        return;
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    Button3->setEnabled(false);
    ComboBox1->setEnabled(false);
    if (StaticText1->text().isEmpty() || !FFile) {
        FlashUi::ShowMessage(this, QStringLiteral("Please Load File!"));
        EnableControls(false);
        return;
    }
    if (!ReadFileAgain()) {
        EnableControls(false);
        return;
    }
    FUpdater.Start(FFile->Lines(), CheckBox1->isChecked());
}

void TForm1::UpdaterConfirm()
{
    FUpdater.Confirm(FlashUi::Ask(this, QStringLiteral("Update Firmware Now ?")));
}

void TForm1::UpdaterEnded(TFlashEnd end, const QString& text)
{
    switch (end) {
    case TFlashEnd::Finished:
    case TFlashEnd::ErrorReply:
    case TFlashEnd::EarlyEnd:
        ShowStatus(text);
        EnableControls(false);
        break;
    case TFlashEnd::TimedOut:
    case TFlashEnd::BadReply:
    case TFlashEnd::PortLost:
        // Nothing answered the start command: the next Update asks for the port again.
        FPortUnanswered = end == TFlashEnd::TimedOut && FUpdater.SentCount() == 0;
        FlashUi::ShowMessage(this, text);
        ShowStatus(text);
        EnableControls(true);
        break;
    case TFlashEnd::Declined:
        EnableControls(true);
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

void TForm1::EnableControls(bool modelBox)
{
    Button1->setEnabled(true);
    Button2->setEnabled(true);
    Button3->setEnabled(true);
    if (modelBox)
        ComboBox1->setEnabled(true);
}
