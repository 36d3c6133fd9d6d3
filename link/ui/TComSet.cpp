/*
 * Edits the serial settings in FTarget: station, port number, and the port's baud rate and line
 * format. Each showing loads the controls from FTarget, with the port list read anew; OK writes
 * them back and accepts. Combo boxes and value tables are tied by index, so an entry's position
 * stands for its value in both directions. The station travels through the up-down control: typed
 * text is checked on each change and moved into its position, and OK reads that position. With USB
 * checked, loading and writing are both skipped.
 */
#include "link/ui/TComSet.h"

#include "appui/TextFit.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "link/TPortList.h"
#include "platform/ui/TUpDown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPort>
#include <QVBoxLayout>
#include <array>

namespace {
// Same order as BaudRate_Box's entries, which give the index: entry 2 is 38400. A rate added to
// one must be added to the other.
constexpr std::array<int, 5> Rates = {9600, 19200, 38400, 57600, 115200};
constexpr std::array<int, 5> DataBits = {4, 5, 6, 7, 8};
// Follows Check_Box's order, Even, Mark, None, Odd, Space, not the enum's.
constexpr std::array<QSerialPort::Parity, 5> Parities = {
    QSerialPort::EvenParity, QSerialPort::MarkParity, QSerialPort::NoParity,
    QSerialPort::OddParity, QSerialPort::SpaceParity};

QComboBox* Box(const char* name, const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->addItems(items);
    return box;
}

QLabel* Label(const char* name, const char* text, QWidget* parent)
{
    auto* label = new QLabel(QLatin1String(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Gives -1 for an unlisted value; each caller picks its own fallback.
template <typename T, size_t N>
int IndexOf(const std::array<T, N>& table, T value)
{
    for (size_t i = 0; i < N; ++i)
        if (table[i] == value)
            return int(i);
    return -1;
}

// Only the ASCII digits count; the length bound keeps the value from overflowing.
bool StationText(const QString& text, int& value)
{
    // Nine digits reach at most 999999999, which an int holds. Leading zeros pass: "007" is 7.
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar ch : text)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    // Written even when a number above 255 makes the result false, so callers use value only on
    // true.
    value = text.toInt();
    return value <= 255;
}
}

TComSet::TComSet(QWidget* owner, TTarget target) : QDialog(owner), FTarget(target)
{
    setObjectName(QStringLiteral("ComSet"));
    setWindowTitle(QStringLiteral("Serial Port"));
    auto* box = new QVBoxLayout(this);

    gbRS232 = new QGroupBox(QStringLiteral("RS232"), this);
    gbRS232->setObjectName(QStringLiteral("gbRS232"));
    auto* grid = new QGridLayout(gbRS232);
    HmiUnitAddr_Lab = Label("HmiUnitAddr_Lab", "Station", gbRS232);
    HmiUnitAddr_Txt = new QLineEdit(QStringLiteral("1"), gbRS232);
    HmiUnitAddr_Txt->setObjectName(QStringLiteral("HmiUnitAddr_Txt"));
    HmiUnitAddr_UD = new TUpDown(gbRS232);
    HmiUnitAddr_UD->setObjectName(QStringLiteral("HmiUnitAddr_UD"));
    HmiUnitAddr_UD->SetRange(0, 255);
    HmiUnitAddr_UD->SetPosition(1);
    HmiUnitAddr_UD->SetAssociate(HmiUnitAddr_Txt);
    auto* station = new QHBoxLayout;
    station->setSpacing(0);
    station->addWidget(HmiUnitAddr_Txt);
    station->addWidget(HmiUnitAddr_UD);
    ComPort_Lab = Label("ComPort_Lab", "Port", gbRS232);
    ComPort_Box = Box("ComPort_Box", {"COM 1", "COM 2", "COM 3", "COM 4", "COM 5", "COM 6", "COM 7", "COM 8"}, gbRS232);
    // Wide enough for a port with its device path, "COM1 (/dev/ttyS0)", and for longer
    // ones listed when the window is shown.
    ComPort_Box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComPort_Box->setMinimumContentsLength(int(QStringLiteral("COM1 (/dev/ttyS0)").size()));
    BaudRate_Lab = Label("BaudRate_Lab", "Baud rate", gbRS232);
    BaudRate_Box = Box("BaudRate_Box", {"9600", "19200", "38400", "57600", "115200"}, gbRS232);
    grid->addWidget(HmiUnitAddr_Lab, 0, 0);
    grid->addLayout(station, 0, 1);
    grid->addWidget(ComPort_Lab, 1, 0);
    grid->addWidget(ComPort_Box, 1, 1);
    grid->addWidget(BaudRate_Lab, 2, 0);
    grid->addWidget(BaudRate_Box, 2, 1);

    // The line format the panel protocol fixes: shown to no one, written back unchanged.
    LineBits = new QWidget(gbRS232);
    auto* bits = new QGridLayout(LineBits);
    DataBit_Lab = Label("DataBit_Lab", "Data bits", LineBits);
    DataBit_Box = Box("DataBit_Box", {"4", "5", "6", "7", "8"}, LineBits);
    Check_Lab = Label("Check_Lab", "Parity", LineBits);
    Check_Box = Box("Check_Box", {"Even", "Mark", "None", "Odd", "Space"}, LineBits);
    StopBit_Lab = Label("StopBit_Lab", "Stop bits", LineBits);
    StopBit_Box = Box("StopBit_Box", {"1", "1.5", "2"}, LineBits);
    bits->addWidget(DataBit_Lab, 0, 0);
    bits->addWidget(DataBit_Box, 0, 1);
    bits->addWidget(Check_Lab, 1, 0);
    bits->addWidget(Check_Box, 1, 1);
    bits->addWidget(StopBit_Lab, 2, 0);
    bits->addWidget(StopBit_Box, 2, 1);
    grid->addWidget(LineBits, 3, 0, 1, 2);
    // Hidden with its boxes still in use: FormShow fills them and OK reads them, so they cannot be
    // dropped without changing both.
    LineBits->hide();
    box->addWidget(gbRS232);

    rgComm = new QGroupBox(this);
    rgComm->setObjectName(QStringLiteral("rgComm"));
    rgComm->setProperty("RadioGroup", true);
    auto* rg = new QVBoxLayout(rgComm);
    rgCommRS232 = new QRadioButton(QStringLiteral("RS232"), rgComm);
    rgCommUSB = new QRadioButton(QStringLiteral("USB"), rgComm);
    rg->addWidget(rgCommRS232);
    rg->addWidget(rgCommUSB);
    // With RS232 checked and the group hidden, the user cannot reach the USB choice here; the USB
    // branches run only if code checks rgCommUSB.
    rgCommRS232->setChecked(true);
    box->addWidget(rgComm);
    rgComm->hide();

    auto* buttons = new QHBoxLayout;
    Ok_Btn = new QPushButton(QStringLiteral("OK"), this);
    Ok_Btn->setObjectName(QStringLiteral("Ok_Btn"));
    Ok_Btn->setDefault(true);
    Cancel_Btn = new QPushButton(QStringLiteral("Cancel"), this);
    Cancel_Btn->setObjectName(QStringLiteral("Cancel_Btn"));
    buttons->addStretch(1);
    buttons->addWidget(Ok_Btn);
    buttons->addWidget(Cancel_Btn);
    box->addLayout(buttons);

    BaudRate_Box->setCurrentIndex(0);
    // Connected after the controls have their first values, so building the form does not run the
    // station check.
    connect(HmiUnitAddr_Txt, &QLineEdit::textChanged, this, [this] { HmiUnitAddr_TxtChange(HmiUnitAddr_Txt); });
    connect(Ok_Btn, &QPushButton::clicked, this, [this] { Ok_BtnClick(Ok_Btn); });
    connect(Cancel_Btn, &QPushButton::clicked, this, [this] { Cancel_BtnClick(Cancel_Btn); });
}

void TComSet::showEvent(QShowEvent* event)
{
    FormShow(this);
    QDialog::showEvent(event);
}

void TComSet::FormShow(QObject*)
{
    ApplyLanguageFile(this, TLangHost::LangIndex());
    if (rgCommUSB->isChecked()) {
        gbRS232->setEnabled(false);
        return;
    }
    gbRS232->setEnabled(true);

    const QSerialPort& port = FTarget.Port;
    ComPort_Box->clear();
    for (const TPortEntry& entry : TPortList::Ports()) {
        ComPort_Box->addItem(entry.Text());
        // The number is taken from the text just as OK does it, so the two agree. Without a match
        // the first port stays selected, because QComboBox picks the first item added to an empty
        // list.
        if (TPortList::TextNumber(entry.Text()) == FTarget.ComPortNo)
            ComPort_Box->setCurrentIndex(ComPort_Box->count() - 1);
    }
    // Set on showing already, so with no ports listed the number is 0 even after Cancel.
    if (ComPort_Box->count() == 0)
        FTarget.ComPortNo = 0;
    TextFit::FitList(ComPort_Box);

    // A rate outside the table shows as 9600, and OK then writes 9600.
    const int rate = IndexOf(Rates, int(port.baudRate()));
    BaudRate_Box->setCurrentIndex(rate < 0 ? 0 : rate);
    // 8 data bits give index 4; a value not in the table falls back to entry 3, which is "7".
    const int bits = IndexOf(DataBits, int(port.dataBits()));
    DataBit_Box->setCurrentIndex(bits < 0 ? 3 : bits);
    // An unlisted parity gives -1, which clears the selection, and OK then leaves the port's
    // parity alone.
    Check_Box->setCurrentIndex(IndexOf(Parities, port.parity()));
    StopBit_Box->setCurrentIndex(port.stopBits() == QSerialPort::OneStop   ? 0
                                 : port.stopBits() == QSerialPort::TwoStop ? 2
                                                                           : 1);
    HmiUnitAddr_UD->SetPosition(FTarget.HmiStation);
}

void TComSet::Ok_BtnClick(QObject*)
{
    if (rgCommUSB->isChecked())
        return;
    QSerialPort& port = FTarget.Port;
    // Three cases: an empty list stores 0, a selected entry stores its number, and a filled list
    // with nothing selected keeps the old number.
    if (ComPort_Box->count() == 0 && ComPort_Box->currentIndex() < 0)
        FTarget.ComPortNo = 0;
    else if (ComPort_Box->currentIndex() >= 0)
        FTarget.ComPortNo = TPortList::TextNumber(ComPort_Box->currentText());
    if (const int i = BaudRate_Box->currentIndex(); i >= 0)
        port.setBaudRate(Rates[size_t(i)]);
    // The port takes five to eight data bits; "4" leaves the setting as it is.
    if (const int i = DataBit_Box->currentIndex(); i > 0)
        port.setDataBits(QSerialPort::DataBits(DataBits[size_t(i)]));
    if (const int i = Check_Box->currentIndex(); i >= 0)
        port.setParity(Parities[size_t(i)]);
    // The port's own settings know one and two stop bits only: 1.5 is written as one.
    if (const int i = StopBit_Box->currentIndex(); i >= 0)
        port.setStopBits(i == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // The 0 to 255 range set in the constructor lets the position fit a quint8.
    FTarget.HmiStation = quint8(HmiUnitAddr_UD->Position());
    accept();
}

void TComSet::Cancel_BtnClick(QObject*)
{
    reject();
}

void TComSet::HmiUnitAddr_TxtChange(QObject*)
{
    int value = 0;
    if (StationText(HmiUnitAddr_Txt->text(), value)) {
        HmiUnitAddr_UD->SetPosition(value);
        return;
    }
    // Reached for empty or overlong text, a non-digit or a number above 255. The position returns
    // to the station in FTarget, not to the last valid entry: with station 1, typing "12" and then
    // "12x" ends at 1.
    ShowMsg(5);
    HmiUnitAddr_UD->SetPosition(FTarget.HmiStation);
}
