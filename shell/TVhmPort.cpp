// The main window's port commands: choosing and opening the serial port with the modem
// probe, the Communication menu's state and its hidden items.
#include "shell/TVhm.h"

#include "appui/ShowMsg.h"
#include "link/TModemProbe.h"
#include "link/TPortList.h"
#include "link/ui/TComProgBar.h"
#include "link/ui/TComSet.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QThread>
#include <QTimer>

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
    if (RefuseWhileLinkBusy())
        return false;
    // Some drivers refuse a port reopened at once after closing it.
    MMICom->close();
    QThread::msleep(30);
    const QString refusal = ComPortRefusal(ModemProbe(ComPortNo));
    if (refusal.isEmpty())
        return true;
    UiSeams::MessageBox(refusal);
    return false;
}

QString TVhm::ComPortRefusal(quint16 probe)
{
    if (probe == TModemProbe::Modem || probe == TModemProbe::NoPort) {
        MMICom->close();
        return MsgText(301) + QStringLiteral("\n\n") + MsgText(302);
    }
    if (!MMICom->isOpen()) {
        FPortPath = TPortList::PathOf(ComPortNo);
        MMICom->setPortName(FPortPath);
        if (!MMICom->open(QIODevice::ReadWrite)) {
            MMICom->close();
            return MsgText(78) + QStringLiteral("(COM ") + QString::number(ComPortNo) + QLatin1Char(')');
        }
    }
    // The reply timer and the ":" handling live in the link session; this only records that
    // the port has been set up for the link once.
    if (TimeOutTrigger == 0)
        TimeOutTrigger = 1;
    return {};
}

void TVhm::OpenComPortThen(std::function<void()> opened)
{
    // Some drivers refuse a port reopened at once after closing it: the probe starts a
    // moment later, and the window goes on meanwhile.
    MMICom->close();
    FPortPath = TPortList::PathOf(ComPortNo);
    auto* probe = new TModemProbe(*MMICom, FPortPath, ComPortNo, ModemWaitMs, this);
    probe->setObjectName(QStringLiteral("ModemProbe"));
    FProbe = probe;
    connect(probe, &TModemProbe::Finished, this, [this, probe, opened = std::move(opened)](quint16 result) {
        probe->deleteLater();
        FProbe.clear();
        // The progress window going away (the editor closing) calls the transfer off.
        if (!ComProgBar) {
            MMICom->close();
            return;
        }
        // A line lost while the probe listened is named, not opened again at once.
        const QString refusal = result == TModemProbe::Lost ? PortLostText(probe->Loss(), FLinkJob, false)
                                                            : ComPortRefusal(result);
        if (refusal.isEmpty()) {
            opened();
            return;
        }
        EndProgress();
        FormActivate(this);
        UiSeams::MessageBox(refusal);
    });
    QTimer::singleShot(30, Qt::PreciseTimer, probe, &TModemProbe::Start);
}

bool TVhm::ModemFound(int portNo)
{
    const quint16 result = ModemProbe(portNo);
    return result == TModemProbe::Modem || result == TModemProbe::NoPort;
}

quint16 TVhm::ModemProbe(int portNo)
{
    FPortPath = TPortList::PathOf(portNo);
    TModemProbe probe(*MMICom, FPortPath, portNo, ModemWaitMs);
    QEventLoop wait;
    connect(&probe, &TModemProbe::Finished, &wait, &QEventLoop::quit);
    probe.Start();
    if (!probe.Done())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    return probe.Result();
}

void TVhm::MmComNumClick(QObject*)
{
    // The port is closed here: never under a running transfer.
    if (RefuseWhileLinkBusy())
        return;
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
        UiSeams::MessageBox(QStringLiteral("File ") + ShownPath(AppDir + QStringLiteral("KivSimu"))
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
        UiSeams::MessageBox(QStringLiteral("Cannot start ") + ShownPath(program));
}

QString TVhm::SimFile()
{
    return AppFolders::UserFile(QStringLiteral("kiv109.tmp"));
}
