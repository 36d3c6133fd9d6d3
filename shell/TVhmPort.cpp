// The main window's port commands: choosing and opening the serial port with the modem
// probe, the Communication menu's state and its hidden items.
#include "shell/TVhm.h"

#include "appui/ShowMsg.h"
#include "link/TPortList.h"
#include "link/ui/TComSet.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QThread>

int TVhm::ModemWaitMs = 55 * 55;

void TVhm::SelectComPort()
{
    const QList<TPortEntry> ports = TPortList::Ports();
    if (ports.isEmpty())
        return;
    const int remembered = ComPortNo;
    ComPortNo = ports.first().Number;
    for (const TPortEntry& port : ports)
        if (port.Number == remembered)
            ComPortNo = remembered;
}

bool TVhm::OpenComPort()
{
    // Some drivers refuse a port reopened at once after closing it.
    MMICom->close();
    QThread::msleep(30);
    if (ModemFound(ComPortNo)) {
        MMICom->close();
        UiSeams::MessageBox(MsgText(301) + QStringLiteral("\n\n") + MsgText(302));
        return false;
    }
    if (!MMICom->isOpen()) {
        MMICom->setPortName(TPortList::PathOf(ComPortNo));
        if (!MMICom->open(QIODevice::ReadWrite)) {
            MMICom->close();
            UiSeams::MessageBox(MsgText(78) + QStringLiteral("(COM ") + QString::number(ComPortNo)
                                + QLatin1Char(')'));
            return false;
        }
    }
    // The reply timer and the ":" handling live in the link session; this only records that
    // the port has been set up for the link once.
    if (TimeOutTrigger == 0)
        TimeOutTrigger = 1;
    return true;
}

bool TVhm::ModemFound(int portNo)
{
    const quint16 result = ModemProbe(portNo);
    return result == 1 || result == 3;
}

quint16 TVhm::ModemProbe(int portNo)
{
    const QString path = TPortList::PathOf(portNo);
    if (!MMICom->isOpen() && !path.isEmpty()) {
        MMICom->setPortName(path);
        MMICom->open(QIODevice::ReadWrite);
    }
    if (MMICom->isOpen()) {
        // Devices without modem lines (pseudo-terminals, some adapters) report no carrier.
        const bool carrier = MMICom->pinoutSignals().testFlag(QSerialPort::DataCarrierDetectSignal);
        MMICom->clearError();
        if (carrier)
            return 2;
    }
    if (portNo == 0)
        return 3;
    if (!MMICom->isOpen())
        return 0;  // opening it for the transfer reports why it cannot be used

    QByteArray text;
    MMICom->write("ATZ\r");
    MMICom->waitForBytesWritten(100);
    QElapsedTimer clock;
    clock.start();
    while (!(text.contains("ATZ") && text.contains("OK"))) {
        const qint64 left = ModemWaitMs - clock.elapsed();
        if (left <= 0)
            break;
        if (MMICom->waitForReadyRead(int(qMin<qint64>(left, 50))))
            text += MMICom->readAll();
        const QSerialPort::SerialPortError error = MMICom->error();
        if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError)
            break;
        MMICom->clearError();
    }
    text += MMICom->readAll();
    return text.contains("ATZ") || text.contains("OK") ? 1 : 0;
}

void TVhm::MmComNumClick(QObject*)
{
    MMICom->close();
    TComSet dialog(this, {*MMICom, ComPortNo, HmiStation});
    UiSeams::ExecDialog(dialog);
}

void TVhm::MmComClick(QObject*)
{
    for (QAction* act : {MmComWrt, TbComWrt, MmComRead, TbComRead, MmUserStart, MmUserMenu})
        act->setEnabled(false);
    switch (EditMode) {
    case 1:
        MmUserStart->setEnabled(true);
        break;
    case 2:
        MmUserMenu->setEnabled(true);
        break;
    case 3:
        MmComRead->setEnabled(true);
        TbComRead->setEnabled(true);
        MmComWrt->setEnabled(!PgDataList.empty());
        TbComWrt->setEnabled(!PgDataList.empty());
        break;
    default:
        MmComRead->setEnabled(true);
        TbComRead->setEnabled(true);
        break;
    }
}

void TVhm::MmPLCMoniClick(QObject*)
{
    OpenComPort();
}

void TVhm::MmSimOnLineClick(QObject*) {}

void TVhm::MmSimOFFLineClick(QObject*)
{
    if (PrjVersion <= 108) {
        UiSeams::MessageBox(QStringLiteral("The version not support!!"));
        return;
    }
    if (!BuildImage())
        return;
    if (ImageLen >= ImageCapacity()) {
        ShowMsg(26);
        return;
    }
    const QString program = AppFolders::FindNoCase(AppDir, QStringLiteral("KivSimu"));
    if (program.isEmpty() || !QFileInfo(program).isFile() || !QFileInfo(program).isExecutable()) {
        UiSeams::MessageBox(QStringLiteral("File ") + QDir::toNativeSeparators(AppDir + QStringLiteral("KivSimu"))
                            + QStringLiteral(" not found !!"));
        return;
    }
    // The simulator's copy is a scratch file: the project itself stays as unsaved as it was.
    const bool modified = Modified, named = HasFileName;
    const int version = PrjVersion;
    SimuSave = true;
    const bool written = SavePrjFile(SimFile());
    SimuSave = false;
    Modified = modified;
    HasFileName = named;
    PrjVersion = version;
    if (!written)
        return;
    // The simulator looks for its file in the folder it starts in.
    if (!QProcess::startDetached(program, {QStringLiteral("/OFFLine")}, AppFolders::UserDir()))
        UiSeams::MessageBox(QStringLiteral("Cannot start ") + QDir::toNativeSeparators(program));
}

QString TVhm::SimFile()
{
    return AppFolders::UserFile(QStringLiteral("kiv109.tmp"));
}
