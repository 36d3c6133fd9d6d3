// Transfers end to end: the link session on a serial port, the simulated panel on the far
// side of a pseudo-terminal pair.
#include "link/TLinkSession.h"
#include "link/TPageTable.h"
#include "link/TRcpInfoRecord.h"
#include "support/WaitUntil.h"
#include "support/link/TFakeLinkHost.h"
#include "support/link/TSimPanel.h"

#include <QSerialPort>
#include <functional>
#include <gtest/gtest.h>

namespace {

using TOutcome = TLinkSession::TOutcome;
using F = TPanelFrame;

constexpr int Baud = 38400;
// Long enough never to run out while a loaded machine answers; the time-out paths use
// short ones.
constexpr TLinkTimes Patient{3000, 3};
constexpr TLinkTimes Hasty{100, 3};

// The session wired to a port as the editor wires it: requests out through the port,
// every received chunk into the session, rate changes onto the port.
struct TPtyRig {
    explicit TPtyRig(TLinkTimes times = Patient)
        : Session([this](const QByteArray& t) { Port.write(t); },
                  [this](int rate) {
                      Rates << rate;
                      Port.setBaudRate(rate);
                  },
                  times)
    {
        Port.setPortName(Sim.PortPath());
        Port.setBaudRate(9600);
        Port.setDataBits(QSerialPort::Data7);
        Port.setParity(QSerialPort::EvenParity);
        Port.setStopBits(QSerialPort::OneStop);
        Opened = Sim.Ok() && Port.open(QIODevice::ReadWrite);
        QObject::connect(&Port, &QSerialPort::readyRead, [this] { Session.Received(Port.readAll()); });
        QObject::connect(&Session, &TLinkSession::Finished, [this] { Ended = true; });
    }

    bool Run(TLinkJob job)
    {
        Ended = false;
        if (!Session.Start(job, 1, Baud, &Host))
            return false;
        return WaitUntil([this] { return Ended; }, 30000);
    }

    TSimPanel Sim;
    QSerialPort Port;
    bool Opened = false;
    TFakeLinkHost Host;
    QList<int> Rates;
    TLinkSession Session;
    bool Ended = false;
};

QByteArray Pattern(int n, int seed)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i * 13 + seed);
    return b;
}

QByteArray Words(const QVector<quint16>& words)
{
    QByteArray b;
    for (quint16 w : words)
        b.append(char(w >> 8)).append(char(w));  // high byte first
    return b;
}

qsizetype RoundUp(qsizetype n) { return (n + F::MaxBlock - 1) / F::MaxBlock * F::MaxBlock; }

// A model-7 project of two pages with a driver to send and a recipe of 3 x 7 words; the
// panel answers as a model 7 on firmware 105 with another driver stamp.
void SetUpModel7(TPtyRig& rig)
{
    rig.Host.PanelModel = 7;
    TDownload& d = rig.Host.Download;
    d.Image = Pattern(1000, 1);  // not a whole number of blocks
    d.PgOffsetList = {"100", "400", "1000"};
    d.Driver.Kind = TDrvChoice::TKind::Send;
    d.Driver.Name = QStringLiteral("BIN/M4_2105.bin");
    d.Driver.Bytes = Pattern(70, 2);
    d.Driver.Stamp = 0x5000;
    d.WordsPerRcp = 3;
    d.RcpCount = 7;
    for (int i = 0; i < 21; ++i)
        d.RcpData << quint16(0x0102 * (i + 1));
    TSimIdent id;
    id.SetModel(7);
    id.FwVersion = 105;
    id.DrvLength = 0x100;
    id.DrvStamp = 0x12345678;
    rig.Sim.SetIdent(id);
}

// The same pages for a model 3 without recipe; its panel keeps the driver it has.
void SetUpModel3(TPtyRig& rig)
{
    SetUpModel7(rig);
    rig.Host.PanelModel = 3;
    rig.Host.Download.Driver.Kind = TDrvChoice::TKind::Current;
    rig.Host.Download.Driver.Bytes.clear();
    TSimIdent id = rig.Sim.Ident();
    id.SetModel(3);
    id.FwVersion = 100;
    rig.Sim.SetIdent(id);
}

// What the panel holds for an upload: a record of three pages, the page table in the
// model's byte order, a 1000-byte image and a recipe of 2 x 3 words.
struct TPanelHolds {
    TSysInfoRecord Sys;
    QByteArray Image;
    QVector<quint16> Rcp;
};

TPanelHolds FillForUpload(TPtyRig& rig, int model)
{
    const TMemMap m = TFakeLinkHost::TestMap();
    TPanelHolds held;
    TSysInfoRecord& sys = held.Sys;
    sys.PanelModel = model;
    sys.FwVersion = rig.Sim.Ident().FwVersion;
    sys.PageTableCount = 3;
    sys.LineBytes = {1, 2, 3};
    sys.PlcType = 4;
    sys.PagesCurrent = true;
    sys.UserPwd[0].Password = {'a', 'b', 'c', 'd', 'e', 'f'};
    sys.UserPwd[0].Level = 2;
    sys.EnableUD = true;
    sys.AddrMode = 1;
    sys.PanelSet.Contrast = 7;
    TSimMemory& mem = rig.Sim.Memory();
    mem.Write(m.ParaAddr, sys.Build());
    const quint32 table[] = {0, 100, 400, 1000};
    QByteArray tableBytes;
    for (quint32 v : table) {
        const char be[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        const char le[] = {be[3], be[2], be[1], be[0]};
        tableBytes.append(model >= 7 ? le : be, 4);
    }
    mem.Write(m.ObjPageAddr, tableBytes);
    held.Image = Pattern(1000, 5);
    mem.Write(m.ObjDataAddr, held.Image);
    held.Rcp = {1, 2, 3, 0x8000, 0xFFFF, 6};
    mem.Write(m.RcpInfoAddr, TRcpInfoRecord::Build(2, 3));
    mem.Write(m.RcpAddr, Words(held.Rcp));
    return held;
}

struct TRegion {
    const char* Name;
    quint32 Start, End;
};

QList<TRegion> Regions(const TMemMap& m)
{
    return {{"Para", m.ParaAddr, m.ParaEnd},           {"ObjPage", m.ObjPageAddr, m.ObjPageEnd},
            {"CommCode", m.CommCodeAddr, m.CommCodeAddrEnd}, {"ObjData", m.ObjDataAddr, m.ObjDataAddrEnd},
            {"Rcp", m.RcpAddr, m.RcpEnd},              {"RcpInfo", m.RcpInfoAddr, m.RcpInfoEnd},
            {"StartCanvas", m.StartCanvas, m.EndCanvas}, {"MainMenu", m.MainMenuAddr, m.MainMenuEnd}};
}

// Each region's name in the order the writes first reached it.
QStringList WriteOrder(const TSimPanel& sim, const TMemMap& m)
{
    QStringList order;
    for (const TSimRequest& r : sim.Requests(F::CmdWrite))
        for (const TRegion& g : Regions(m))
            if (r.Address >= g.Start && r.Address < g.End && (order.isEmpty() || order.last() != g.Name))
                order << QString::fromLatin1(g.Name);
    return order;
}

} // namespace

TEST(PtyTransfer, DownloadLeavesEachRegionExact)
{
    TPtyRig rig;
    ASSERT_TRUE(rig.Opened) << rig.Port.errorString().toStdString();
    SetUpModel7(rig);
    ASSERT_TRUE(rig.Run(TLinkJob::Download));
    ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete) << rig.Session.Text().toStdString();
    EXPECT_EQ(rig.Session.Message(), TLinkSession::MsgComplete);

    const TMemMap m = rig.Host.MemMap();
    const TDownload& d = rig.Host.Download;
    const TSimMemory& mem = rig.Sim.Memory();
    EXPECT_EQ(WriteOrder(rig.Sim, m), (QStringList{"Para", "ObjPage", "CommCode", "ObjData", "Rcp", "RcpInfo"}));

    struct TExpect {
        const char* Region;
        quint32 Addr;
        QByteArray Bytes;
    };
    const QByteArray driver = d.Driver.Bytes + QByteArray(RoundUp(70) - 70, char(0xFF));
    const TExpect expected[] = {
        {"Para", m.ParaAddr, rig.Host.SysInfo},
        {"ObjPage", m.ObjPageAddr, QByteArray::fromHex("00000000" "00000064" "00000190" "000003E8")},
        {"CommCode", m.CommCodeAddr, driver},  // whole blocks, erased past the file
        {"ObjData", m.ObjDataAddr, d.Image},
        {"Rcp", m.RcpAddr, Words(d.RcpData)},
        {"RcpInfo", m.RcpInfoAddr, QByteArray::fromHex("00030007")},
    };
    qsizetype total = 0;
    for (const TExpect& e : expected) {
        EXPECT_EQ(mem.Read(e.Addr, e.Bytes.size()), e.Bytes) << e.Region;
        total += e.Bytes.size();
        for (const TRegion& g : Regions(m)) {
            if (qstrcmp(g.Name, e.Region) == 0) {
                EXPECT_EQ(mem.WrittenIn(g.Start, g.End), e.Bytes.size()) << e.Region;
            }
        }
    }
    EXPECT_EQ(rig.Host.SysInfo.size(), 90);
    EXPECT_EQ(rig.Host.SysDrvLength, 70u);
    EXPECT_EQ(mem.Written(), total);  // nothing outside the regions written

    // The handshake at 9600, everything after it at the configured rate, which stays.
    const auto& reqs = rig.Sim.Requests();
    ASSERT_GE(reqs.size(), 3);
    EXPECT_EQ(reqs.first().Command, F::CmdSetBaud);
    EXPECT_EQ(reqs.first().Baud, 9600);
    for (qsizetype i = 1; i < reqs.size(); ++i)
        ASSERT_EQ(reqs[i].Baud, Baud) << i;
    EXPECT_EQ(reqs.last().Command, F::CmdEnd);
    EXPECT_EQ(rig.Rates.last(), Baud);
    EXPECT_EQ(rig.Port.baudRate(), Baud);
}

// Uploads from panels holding a project: the page table is read by the panel's byte order.
TEST(PtyTransfer, UploadTakesThePanelMemory)
{
    for (const int model : {3, 7}) {
        SCOPED_TRACE(model);
        TPtyRig rig;
        ASSERT_TRUE(rig.Opened);
        model == 7 ? SetUpModel7(rig) : SetUpModel3(rig);
        const TMemMap m = TFakeLinkHost::TestMap();
        const int fw = rig.Sim.Ident().FwVersion;

        const TPanelHolds held = FillForUpload(rig, model);
        const TSysInfoRecord& sys = held.Sys;
        const QByteArray& image = held.Image;
        const QVector<quint16>& rcp = held.Rcp;

        ASSERT_TRUE(rig.Run(TLinkJob::Upload));
        ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete) << rig.Session.Text().toStdString();
        ASSERT_TRUE(rig.Host.Calls.contains("UploadDone"));
        const TUpload& up = rig.Host.Uploaded;
        EXPECT_EQ(up.Ident.ModelIndex, model);
        EXPECT_EQ(up.Ident.FwVersion, fw);
        EXPECT_EQ(up.SysInfo.PageTableCount, 3);
        EXPECT_EQ(up.SysInfo.LineBytes, sys.LineBytes);
        EXPECT_EQ(up.SysInfo.PlcType, 4);
        EXPECT_TRUE(up.SysInfo.PagesCurrent);
        EXPECT_EQ(up.SysInfo.UserPwd[0], sys.UserPwd[0]);
        EXPECT_TRUE(up.SysInfo.EnableUD);
        EXPECT_EQ(up.SysInfo.AddrMode, 1);
        if (model == 3) {
            EXPECT_EQ(up.SysInfo.PanelSet.Contrast, 7);  // panel settings only on models 2-6
        }
        EXPECT_EQ(up.PageTable.SysBlockLen, 0);
        EXPECT_EQ(up.PageTable.PgOffsetList, (QStringList{"100", "400", "1000"}));
        EXPECT_EQ(up.PageTable.ImageLen, 1000);
        EXPECT_EQ(up.Image, image);
        if (model == 7) {
            EXPECT_EQ(up.RcpInfo.WordsPerRcp, 2);
            EXPECT_EQ(up.RcpInfo.RcpCount, 3);
            EXPECT_EQ(up.RcpData, rcp);
        } else {
            EXPECT_TRUE(up.RcpData.isEmpty());
            EXPECT_TRUE(rig.Sim.Requests(F::CmdRead).last().Address < m.RcpAddr);
        }
        EXPECT_TRUE(rig.Sim.Requests(F::CmdWrite).isEmpty());  // an upload writes nothing
    }
}

// A panel refused at identification: the session idle at the configured rate, nothing
// written, nothing more sent, and the project never hears of the panel.
TEST(PtyTransfer, RefusedPanelEndsTheTransferCleanly)
{
    struct TRow {
        const char* Name;
        std::function<void(TPtyRig&)> Fault;
        TOutcome Outcome;
        int Message;
        const char* Text;
    };
    const TRow rows[] = {
        {"an error reply to identify", [](TPtyRig& r) { r.Sim.Inject(TSimFault::ErrorBit, 1, F::CmdIdentify); },
         TOutcome::BadReply, TLinkSession::MsgBadReply, ""},
        {"another panel model",
         [](TPtyRig& r) {
             TSimIdent id = r.Sim.Ident();
             id.SetModel(3);
             r.Sim.SetIdent(id);
         },
         TOutcome::Stopped, TLinkSession::MsgOtherModel, ""},
        {"firmware too old",
         [](TPtyRig& r) {
             TSimIdent id = r.Sim.Ident();
             id.FwVersion = 89;
             r.Sim.SetIdent(id);
         },
         TOutcome::Stopped, TLinkSession::MsgOldFirmware, ""},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TPtyRig rig(Hasty);
        ASSERT_TRUE(rig.Opened);
        SetUpModel7(rig);
        row.Fault(rig);
        ASSERT_TRUE(rig.Run(TLinkJob::Download));
        EXPECT_EQ(rig.Session.Outcome(), row.Outcome);
        EXPECT_EQ(rig.Session.Message(), row.Message);
        EXPECT_EQ(rig.Session.Text(), QString::fromLatin1(row.Text));
        EXPECT_FALSE(rig.Session.Running());
        EXPECT_EQ(rig.Session.State(), TLinkSession::TComState::csStop);
        EXPECT_EQ(rig.Rates.last(), Baud);
        EXPECT_FALSE(rig.Host.HeardOfPanel());
        EXPECT_TRUE(rig.Sim.Requests(F::CmdWrite).isEmpty());
        EXPECT_TRUE(rig.Sim.Requests(F::CmdEnd).isEmpty());

        // Nothing follows: no resend, no next request, for longer than a time-out.
        const qsizetype seen = rig.Sim.Requests().size();
        EXPECT_FALSE(WaitUntil([&] { return rig.Sim.Requests().size() > seen; }, 2 * Hasty.TimeoutMs));
    }
}

// The modem probe that opening the port sends goes unanswered and spoils nothing.
TEST(PtyTransfer, ModemProbeBeforeTheTransfer)
{
    TPtyRig rig;
    ASSERT_TRUE(rig.Opened);
    SetUpModel7(rig);
    rig.Port.write("ATZ\r");
    ASSERT_TRUE(rig.Run(TLinkJob::Download));
    ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete);
    EXPECT_EQ(rig.Sim.Ignored(), "ATZ\r");
    EXPECT_EQ(rig.Sim.Memory().Read(rig.Host.MemMap().ObjDataAddr, 1000), rig.Host.Download.Image);
}

namespace {

// Whether a download left the panel exactly as the project sends it.
void ExpectDownloaded(const TPtyRig& rig)
{
    const TMemMap m = rig.Host.MemMap();
    const TDownload& d = rig.Host.Download;
    const TSimMemory& mem = rig.Sim.Memory();
    EXPECT_EQ(mem.Read(m.ParaAddr, rig.Host.SysInfo.size()), rig.Host.SysInfo);
    EXPECT_EQ(mem.Read(m.ObjPageAddr, 16), QByteArray::fromHex("00000000" "00000064" "00000190" "000003E8"));
    EXPECT_EQ(mem.Read(m.CommCodeAddr, 70), d.Driver.Bytes);
    EXPECT_EQ(mem.Read(m.ObjDataAddr, d.Image.size()), d.Image);
    EXPECT_EQ(mem.Read(m.RcpAddr, 42), Words(d.RcpData));
    EXPECT_EQ(mem.Read(m.RcpInfoAddr, 4), QByteArray::fromHex("00030007"));
}

void ExpectUploaded(const TPtyRig& rig, const TPanelHolds& held)
{
    ASSERT_TRUE(rig.Host.Calls.contains("UploadDone"));
    const TUpload& up = rig.Host.Uploaded;
    EXPECT_EQ(up.SysInfo.UserPwd[0], held.Sys.UserPwd[0]);
    EXPECT_EQ(up.PageTable.PgOffsetList, (QStringList{"100", "400", "1000"}));
    EXPECT_EQ(up.Image, held.Image);
    EXPECT_EQ(up.RcpData, held.Rcp);
}

} // namespace

// A panel that answers a request after its time-out: the reply comes after the resend, and
// the resend's own reply after it. Each reply is taken once, for the request it answers,
// so nothing is taken a block late: downloads and uploads end complete and exact, with or
// without an address in the write replies.
TEST(PtyTransfer, LateRepliesAreTakenOnce)
{
    struct TRow {
        const char* Name;
        char Command;  // the request answered late
        int After;     // requests of that command that pass first
        int LateMs;
    } rows[] = {
        {"set-baud", F::CmdSetBaud, 0, 150}, {"identify", F::CmdIdentify, 0, 150},
        {"the record", F::CmdWrite, 2, 150}, {"an image block, two resends", F::CmdWrite, 12, 250},
        {"the end", F::CmdEnd, 0, 150},
    };
    for (const TRow& row : rows) {
        for (const bool echo : {false, true}) {
            SCOPED_TRACE(std::string(row.Name) + (echo ? ", writes echoed" : ""));
            TPtyRig rig(Hasty);
            ASSERT_TRUE(rig.Opened);
            SetUpModel7(rig);
            rig.Sim.SetWriteEcho(echo);
            rig.Sim.SetLate(row.LateMs);
            rig.Sim.Inject(TSimFault::Late, 1, row.Command, row.After);
            ASSERT_TRUE(rig.Run(TLinkJob::Download));
            ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete) << rig.Session.Message();
            ExpectDownloaded(rig);
            EXPECT_EQ(rig.Sim.Requests().last().Command, F::CmdEnd);
        }
        if (row.Command == F::CmdWrite) {
            SCOPED_TRACE(std::string(row.Name) + ", upload");
            TPtyRig rig(Hasty);
            ASSERT_TRUE(rig.Opened);
            SetUpModel7(rig);
            const TPanelHolds held = FillForUpload(rig, 7);
            rig.Sim.SetLate(row.LateMs);
            rig.Sim.Inject(TSimFault::Late, 1, F::CmdRead, row.After);
            ASSERT_TRUE(rig.Run(TLinkJob::Upload));
            ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete) << rig.Session.Message();
            ExpectUploaded(rig, held);
        }
    }
}

// Replies left over from an abandoned transfer reach the next one: they answer nothing it
// asked, so it completes exact and its end request reaches the panel.
TEST(PtyTransfer, LeftoverRepliesOfAnAbandonedTransferAreDropped)
{
    for (const TLinkJob job : {TLinkJob::Download, TLinkJob::Upload}) {
        const bool up = job == TLinkJob::Upload;
        SCOPED_TRACE(up ? "upload" : "download");
        TPtyRig rig(Hasty);
        ASSERT_TRUE(rig.Opened);
        SetUpModel7(rig);
        const TPanelHolds held = FillForUpload(rig, 7);
        // The panel answers once the next transfer has begun; the first one has given up.
        rig.Sim.SetLate(60000);
        rig.Sim.Inject(TSimFault::Late, 1, up ? F::CmdRead : F::CmdWrite, 5);
        ASSERT_TRUE(rig.Run(job));
        ASSERT_EQ(rig.Session.Outcome(), TOutcome::TimedOut);
        EXPECT_EQ(rig.Session.Message(), TLinkSession::MsgTimedOut);

        const qsizetype ends = rig.Sim.Requests(F::CmdEnd).size();
        rig.Ended = false;
        ASSERT_TRUE(rig.Session.Start(job, 1, Baud, &rig.Host));
        rig.Sim.Release();
        ASSERT_TRUE(WaitUntil([&rig] { return rig.Ended; }, 30000));
        ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete) << rig.Session.Message();
        EXPECT_EQ(rig.Sim.Requests(F::CmdEnd).size(), ends + 1);
        if (up)
            ExpectUploaded(rig, held);
        else
            ExpectDownloaded(rig);
    }
}
