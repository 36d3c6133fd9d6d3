/*
 * Runs whole transfers over a real serial port object whose other end is a simulated panel. The
 * fixture joins the session to the port with two callbacks, one for writing and one for the baud
 * rate, and passes incoming bytes back to the session. Run starts a job and waits until the
 * session is idle, after which the tests compare the panel's memory, the host's record of calls
 * and the port's rate. One test downloads a project and uploads it again, and the other repeats
 * transfers with a fault injected.
 */
#include "link/TLinkSession.h"
#include "support/WaitUntil.h"
#include "support/link/TFakeLinkHost.h"
#include "support/link/TSimPanel.h"

#include <QSerialPort>
#include <gtest/gtest.h>
#include <memory>

namespace {

using TOutcome = TLinkSession::TOutcome;

// The session on a real serial port whose far end is the simulated panel.
struct LinkOverPty : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(Sim.Ok());
        Port.setPortName(Sim.PortPath());
        Port.setBaudRate(9600);
        Port.setDataBits(QSerialPort::Data7);
        Port.setParity(QSerialPort::EvenParity);
        Port.setStopBits(QSerialPort::OneStop);
        ASSERT_TRUE(Port.open(QIODevice::ReadWrite)) << Port.errorString().toStdString();
        Session = std::make_unique<TLinkSession>([this](const QByteArray& t) { Port.write(t); },
                                                 [this](int rate) { Port.setBaudRate(rate); },
                                                 TLinkTimes{250, 3});
        // The session has no port of its own, so replies reach it only through this connection, in
        // whatever pieces the port delivers.
        QObject::connect(&Port, &QSerialPort::readyRead, [this] { Session->Received(Port.readAll()); });
    }

    TOutcome Run(TLinkJob job)
    {
        // Start refuses while a transfer is still running, so a failure here can mean that the run
        // before did not end.
        EXPECT_TRUE(Session->Start(job, 1, 38400, &Host));
        EXPECT_TRUE(WaitUntil([this] { return !Session->Running(); }, 10000));
        return Session->Outcome();
    }

    // A project of one page after a 32-byte system block, 0x41 image bytes and a 40-byte
    // driver, for panel model 2.
    void SetUpProject()
    {
        Host.PanelModel = 2;
        TDownload& d = Host.Download;
        for (int i = 0; i < 0x41; ++i)
            d.Image.append(char(i * 3));
        // The offsets are running ends: the page starts after 32 bytes and ends at 65, which is
        // 0x41, the length of the image.
        d.PgOffsetList = {"32", "65"};
        d.Driver.Kind = TDrvChoice::TKind::Send;
        d.Driver.Bytes = QByteArray(40, 'D');
        d.Driver.Stamp = 0x5000;
        TSimIdent id;
        id.SetModel(2);
        id.FwVersion = 100;
        id.DrvStamp = 0x1234;
        Sim.SetIdent(id);
    }

    // Members are destroyed in reverse order, so the session goes before the host, the port and
    // the panel that it works with.
    TSimPanel Sim;
    QSerialPort Port;
    TFakeLinkHost Host;
    std::unique_ptr<TLinkSession> Session;
};

// What a download leaves in the panel an upload brings back, with replies in pieces.
TEST_F(LinkOverPty, DownloadThenUploadRoundTrip)
{
    SetUpProject();
    Sim.SetSplit(3);
    ASSERT_EQ(Run(TLinkJob::Download), TOutcome::Complete);
    const TMemMap m = Host.Map;
    const TSimMemory& mem = Sim.Memory();
    ASSERT_EQ(Host.SysInfo.size(), 108);
    EXPECT_EQ(mem.Read(m.ParaAddr, 108), Host.SysInfo);
    // The table starts with a zero entry, followed by the offsets 32 and 65 as four bytes each,
    // high byte first.
    EXPECT_EQ(mem.Read(m.ObjPageAddr, 12), QByteArray::fromHex("00000000" "00000020" "00000041"));
    // The 40-byte driver goes out in full 32-byte blocks, so the second block is filled up with 24
    // bytes of FF.
    EXPECT_EQ(mem.Read(m.CommCodeAddr, 64), QByteArray(40, 'D') + QByteArray(24, char(0xFF)));
    EXPECT_EQ(mem.Read(m.ObjDataAddr, 0x41), Host.Download.Image);
    // The image is not filled up: 65 bytes go out as 32, 32 and 1, and nothing past its end is
    // touched.
    EXPECT_EQ(mem.WrittenIn(m.ObjDataAddr, m.ObjDataAddrEnd), 0x41);
    EXPECT_EQ(Port.baudRate(), 38400);

    // This drops the download's requests, so that the check for no writes below speaks for the
    // upload alone. The panel's memory has to outlast it, because the upload reads it back.
    Sim.Clear();
    ASSERT_EQ(Run(TLinkJob::Upload), TOutcome::Complete);
    const TUpload& up = Host.Uploaded;
    EXPECT_EQ(up.PageTable.PgOffsetList, Host.Download.PgOffsetList);
    EXPECT_EQ(up.PageTable.ImageLen, 0x41);
    EXPECT_EQ(up.Image, Host.Download.Image);
    EXPECT_EQ(up.SysInfo.PageTableCount, 2);
    EXPECT_EQ(up.SysInfo.PlcType, 4);
    EXPECT_TRUE(Sim.Requests('0').isEmpty());
}

// Each fault the panel can show ends the transfer cleanly: idle, at the configured rate,
// nothing more sent, nothing handed to the project.
TEST_F(LinkOverPty, FaultsEndTheTransferCleanly)
{
    struct TRow {
        const char* Name;
        TLinkJob Job;
        std::function<void(TSimPanel&)> Inject;
        TOutcome Outcome;
        int Message;
    } rows[] = {
        {"three drops are resent", TLinkJob::Download, [](TSimPanel& s) { s.Inject(TSimFault::Drop, 3, '0', 2); },
         TOutcome::Complete, 68},
        {"four drops", TLinkJob::Download, [](TSimPanel& s) { s.Inject(TSimFault::Drop, 4, '0', 2); },
         TOutcome::TimedOut, 62},
        {"four drops in an upload", TLinkJob::Upload, [](TSimPanel& s) { s.Inject(TSimFault::Drop, 4, '1', 3); },
         TOutcome::TimedOut, 62},
        {"garbled", TLinkJob::Download, [](TSimPanel& s) { s.Inject(TSimFault::Garble, 1, '0', 1); },
         TOutcome::BadReply, 30},
        {"error bit", TLinkJob::Upload, [](TSimPanel& s) { s.Inject(TSimFault::ErrorBit, 1, '1', 2); },
         TOutcome::BadReply, 30},
        {"over-long", TLinkJob::Download, [](TSimPanel& s) { s.Inject(TSimFault::OverLong, 1, '0'); },
         TOutcome::TooLong, 29},
        {"wrong baud echo", TLinkJob::Download, [](TSimPanel& s) { s.SetBaudEcho(0); }, TOutcome::Stopped, 0},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        SetUpProject();
        // An upload needs a valid record and page table in the panel, so a fault-free download
        // puts them there first.
        if (row.Job == TLinkJob::Upload) {  // something to read back
            ASSERT_EQ(Run(TLinkJob::Download), TOutcome::Complete);
        }
        // The fault settings and recorded calls of the row before are cleared before the new fault
        // is set; the other way round, the clearing could undo it.
        Sim.Clear();
        Sim.SetBaudEcho(-1);
        Host.Calls.clear();
        row.Inject(Sim);
        EXPECT_EQ(Run(row.Job), row.Outcome);
        EXPECT_EQ(Session->Message(), row.Message);
        EXPECT_EQ(Port.baudRate(), 38400);
        if (row.Outcome != TOutcome::Complete) {
            EXPECT_FALSE(Host.Calls.contains("UploadDone"));
            const qsizetype asked = Sim.Requests().size();
            // The condition is never true, so this waits the full 300 ms. That is longer than the
            // session's 250 ms wait, so a resend from a transfer that had not really ended would
            // show up.
            WaitUntil([] { return false; }, 300);  // late replies and would-be resends
            EXPECT_EQ(Sim.Requests().size(), asked);
        }
    }
    // The text is that of the last row, the wrong baud echo, which reports by text and has message
    // number 0.
    EXPECT_EQ(Session->Text(), QStringLiteral("Set Baud Rate Fail!!"));
}

} // namespace
