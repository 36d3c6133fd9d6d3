/*
 * Tests the transfer session without a serial port, by handing it reply text and looking at the
 * frames it sends. A rig joins the session to a fake project and to a small panel with memory, and
 * records frames, rate changes, progress labels and status texts. Its Run method answers frames
 * one after another until the transfer ends or nothing new is sent; other tests feed single
 * replies by hand. The cases cover the handshake, the regions written or read for each kind of
 * project, refusals, stale and damaged replies, and time-outs.
 */
#include "link/TLinkSession.h"
#include "support/link/TFakeLinkHost.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using TState = TLinkSession::TComState;
using TOutcome = TLinkSession::TOutcome;

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

// Reply text for the given frame bytes (station first), check byte added.
QByteArray Reply(QByteArray bytes)
{
    // For the bytes 01 30 the check byte is CF, which gives ":0130CF" followed by CR and LF.
    bytes.append(char(TPanelFrame::CheckByte(bytes)));
    return ":" + bytes.toHex().toUpper() + "\r\n";
}

// One request as the panel sees it.
struct TReq {
    char Cmd = 0;
    quint32 Addr = 0;
    int Len = 0;
    QByteArray Data;
    // The data is left out of the comparison, so expected lists need only command, address and
    // length. What was written is checked in the panel's memory instead.
    bool operator==(const TReq& o) const { return Cmd == o.Cmd && Addr == o.Addr && Len == o.Len; }
};

TReq Parse(const QByteArray& text)
{
    QByteArray b;
    // A frame that does not decode is reported with its text, but parsing goes on; with fewer than
    // two bytes the command stays 0.
    EXPECT_EQ(TPanelFrame::Decode(text.mid(1), b), TPanelFrame::TError::Ok) << text.constData();
    TReq r;
    r.Cmd = b.size() > 1 ? b[1] : 0;
    // Only writes ('0') and reads ('1') carry an address and a length, so for the other commands
    // both stay 0.
    if (r.Cmd == '0' || r.Cmd == '1') {
        // The address is four bytes, high byte first. The cast to an unsigned byte comes before
        // the shift because char may be signed, and a byte of 80 or more would otherwise spill
        // ones into the higher bits.
        r.Addr = quint32(quint8(b[2])) << 24 | quint32(quint8(b[3])) << 16 | quint32(quint8(b[4])) << 8 | quint8(b[5]);
        r.Len = quint8(b[6]);
        if (r.Cmd == '0')
            r.Data = b.mid(7, r.Len);
    }
    return r;
}

// Lets the test library print a request in a failure, for example "0@2000+32" for a write of 32
// bytes at 0x2000.
std::ostream& operator<<(std::ostream& os, const TReq& r)
{
    return os << r.Cmd << "@" << std::hex << r.Addr << std::dec << "+" << r.Len;
}

// A panel's memory and identity, answering each request as the panel does.
struct TMemPanel {
    // The memory starts as FF throughout, so bytes that a download did not write can be told from
    // zeros that it did.
    QByteArray Mem = QByteArray(0x9000, char(0xFF));
    uint8_t ModelCode = 2;  // model index 7
    uint16_t Fw = 105;
    uint8_t Variant = 0;
    uint16_t PlcType = 4;
    uint32_t DrvLength = 0x100;
    uint32_t DrvStamp = 0x12345678;

    // Lays out the reply by position: variant at 3, model code at 4, firmware at 5, PLC type at 7,
    // two line bytes at 9, driver length at 11 and driver stamp at 15. Numbers go high byte first,
    // and Reply adds the check byte at the end.
    QByteArray Identify() const
    {
        QByteArray b = Hex("0133") + char(0) + char(Variant) + char(ModelCode);
        b.append(char(Fw >> 8)).append(char(Fw)).append(char(PlcType >> 8)).append(char(PlcType));
        b.append(Hex("0102"));
        for (uint32_t v : {DrvLength, DrvStamp})
            b.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
        b.append(Hex("0000"));
        return Reply(b);
    }

    QByteArray Answer(const QByteArray& request)
    {
        QByteArray b;
        TPanelFrame::Decode(request.mid(1), b);
        const TReq r = Parse(request);
        switch (r.Cmd) {
        case '4': return Reply(Hex("0134") + b[2]);
        case '3': return Identify();
        case '0':
            // The bytes taken out are as many as those put in, so the memory after the block does
            // not shift.
            Mem.replace(qsizetype(r.Addr), r.Len, r.Data);
            // A write is acknowledged with station and command alone. The session accepts this
            // short form, and a test below feeds the longer one with the address.
            return Reply(Hex("0130"));
        // The address and length bytes are copied from the request, because the session takes a
        // read reply only if it echoes the request it is waiting on.
        case '1': return Reply(Hex("0131") + b.mid(2, 5) + Mem.mid(qsizetype(r.Addr), r.Len));
        default: return Reply(Hex("0132"));
        }
    }
};

// A session wired to a fake project, a memory panel, a list of sent frames and rate changes.
struct TRig {
    QList<QByteArray> Sent;
    QList<int> Rates;
    QList<QString> Labels;
    QList<QPair<int, QString>> Status;
    TFakeLinkHost Host;
    TMemPanel Panel;
    // Declared after the lists, the host and the panel, so the session is built after them and
    // destroyed before them, and its callbacks find them alive. The short wait and the three
    // resends keep the time-out tests quick.
    TLinkSession Session{[this](const QByteArray& t) { Sent << t; }, [this](int r) { Rates << r; },
                         TLinkTimes{20, 3}};
    // Index of the next sent frame to answer. A test that answers frames by hand has to move it on
    // before it calls Run.
    qsizetype Answered = 0;

    TRig()
    {
        QObject::connect(&Session, &TLinkSession::Progress,
                         [this](int, int, const QString& label) { Labels << label; });
        QObject::connect(&Session, &TLinkSession::StatusText,
                         [this](int panel, const QString& t) { Status << qMakePair(panel, t); });
    }

    bool Start(TLinkJob job) { return Session.Start(job, 1, 38400, &Host); }
    // Lets the panel answer until the transfer ends; the event loop does not run, so
    // nothing times out.
    void Run()
    {
        // Feeding a reply makes the session send its next frame within the same call, which keeps
        // the loop going. Answer returns bytes of its own before Received can make the list grow.
        while (Session.Running() && Answered < Sent.size())
            Session.Received(Panel.Answer(Sent[Answered++]));
    }
    QList<TReq> Requests() const
    {
        QList<TReq> out;
        for (const QByteArray& t : Sent)
            out << Parse(t);
        return out;
    }
    // Returns reads as well as writes, in the order sent, and leaves out set-baud, identify and
    // end. The upload tests compare their reads through it, and an empty list means that no region
    // was touched either way.
    QList<TReq> Writes() const
    {
        QList<TReq> out;
        for (const TReq& r : Requests())
            if (r.Cmd == '0' || r.Cmd == '1')
                out << r;
        return out;
    }
};

TReq W(quint32 addr, int len) { return TReq{'0', addr, len, {}}; }
TReq R(quint32 addr, int len) { return TReq{'1', addr, len, {}}; }

// A model-7 project: one page after a 32-byte system block, 0x41 bytes of image, a driver
// of 40 bytes to send and 3 x 7 recipe words.
void SetUpDownload(TRig& rig)
{
    rig.Host.PanelModel = 7;
    TDownload& d = rig.Host.Download;
    for (int i = 0; i < 0x41; ++i)
        d.Image.append(char(i));
    d.PgOffsetList = {"32", "65"};
    d.Driver.Kind = TDrvChoice::TKind::Send;
    d.Driver.Name = "BIN/M4_2105.bin";
    d.Driver.Bytes = QByteArray(40, 'D');
    d.Driver.Stamp = 0x5000;
    d.WordsPerRcp = 3;
    d.RcpCount = 7;
    // The 21 words are 3 per recipe times 7 recipes. Most have different high and low bytes, so a
    // swapped order shows: the first is 0102 and the last is 21 * 0x0102 = 0x152A.
    for (int i = 0; i < 21; ++i)
        d.RcpData << quint16(0x0102 * (i + 1));
}

TEST(LinkSession, HandshakeFrames)
{
    TRig rig;
    rig.Host.PanelModel = 7;
    // With the driver missing, the transfer stops right after identification, so the test can look
    // at the identity without a whole download following.
    rig.Host.DriverFound = false;
    rig.Host.Download.Driver.Name = QStringLiteral("BIN/M4_2105.bin");
    ASSERT_TRUE(rig.Start(TLinkJob::Download));
    ASSERT_EQ(rig.Sent, QList<QByteArray>{":013402C9\r\n"});
    // The handshake starts at 9600 although 38400 is configured; the frame above carries code 02
    // for the rate to change to.
    EXPECT_EQ(rig.Rates, QList<int>{9600});
    EXPECT_FALSE(rig.Start(TLinkJob::Upload));  // one transfer at a time

    // the echo arrives in two pieces
    const QByteArray echo = Reply(Hex("013402"));
    rig.Session.Received(QByteArrayView(echo).first(4));
    EXPECT_EQ(rig.Sent.size(), 1);
    rig.Session.Received(QByteArrayView(echo).sliced(4));
    ASSERT_EQ(rig.Sent.size(), 2);
    EXPECT_EQ(rig.Sent[1], QByteArray(":0133CC\r\n"));
    // The port changes rate once the panel has echoed the code, and the identify request is the
    // first frame after that.
    EXPECT_EQ(rig.Rates.last(), 38400);

    // a ":" inside a reply starts it afresh
    rig.Session.Received(":0133FF" + rig.Panel.Identify());
    const TPanelIdent& id = rig.Session.Ident();
    EXPECT_EQ(id.ModelIndex, 7);
    EXPECT_EQ(id.FwVersion, 105);
    EXPECT_EQ(id.PlcType, 4);
    EXPECT_EQ(id.DrvLength, 0x100u);
    EXPECT_EQ(id.DrvStamp, 0x12345678u);
    // The third byte does not sit beside the other two in the reply: 0x12 is the top byte of the
    // driver stamp 0x12345678.
    EXPECT_EQ(id.LineBytes, (std::array<uint8_t, 3>{1, 2, 0x12}));
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::Stopped);
    EXPECT_EQ(rig.Session.Text(), QStringLiteral("File BIN/M4_2105.bin not found !!"));
}

// Each way the handshake ends early, and what is left to show.
TEST(LinkSession, HandshakeFailures)
{
    const QByteArray echo = Reply(Hex("013402"));
    // The error bit is the high bit of the command, so 34 becomes B4. The bad check has C8 where
    // C9 is right, and the over-long text has no line end, so only its length can end it. The cut
    // identify reply has a valid check byte and fails because it is shorter than its command
    // needs.
    struct TRow {
        const char* Name;
        QByteArray Baud;      // reply to set-baud
        QByteArray Identify;  // reply to identify, empty when not reached
        TOutcome Outcome;
        int Message;
        const char* Text;
    } rows[] = {
        {"wrong echo", Reply(Hex("013400")), {}, TOutcome::Stopped, 0, "Set Baud Rate Fail!!"},
        {"echo missing", Reply(Hex("0134")), {}, TOutcome::Stopped, 0, "Set Baud Rate Fail!!"},
        {"error bit", Reply(Hex("01B402")), {}, TOutcome::BadReply, 30, ""},
        {"bad check", ":013402C8\r\n", {}, TOutcome::BadReply, 30, ""},
        {"over-long", ":" + QByteArray(300, '0'), {}, TOutcome::TooLong, 29, ""},
        {"identify cut short", echo, Reply(Hex("01330000070064")), TOutcome::BadReply, 30, ""},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        TRig rig;
        rig.Host.PanelModel = 7;
        ASSERT_TRUE(rig.Start(TLinkJob::Download));
        rig.Session.Received(r.Baud);
        // Rows without this reply have already ended at set-baud.
        if (!r.Identify.isEmpty())
            rig.Session.Received(r.Identify);
        EXPECT_EQ(rig.Session.Outcome(), r.Outcome);
        EXPECT_EQ(rig.Session.Message(), r.Message);
        EXPECT_EQ(rig.Session.Text(), QString::fromUtf8(r.Text));
        EXPECT_EQ(rig.Session.State(), TState::csStop);
        EXPECT_EQ(rig.Rates.last(), 38400);  // the port is back at the configured rate
        EXPECT_FALSE(rig.Host.HeardOfPanel());
        // a late reply does not continue the ended transfer
        const qsizetype sent = rig.Sent.size();
        // This is a complete and valid identify reply, so only the session's stopped state keeps
        // it from being acted on.
        rig.Session.Received(rig.Panel.Identify());
        EXPECT_EQ(rig.Sent.size(), sent);
    }
}

TEST(LinkSession, DownloadWritesEveryRegionInOrder)
{
    TRig rig;
    SetUpDownload(rig);
    // Counts the end signals: a transfer has to report its end exactly once.
    QSignalSpy done(&rig.Session, &TLinkSession::Finished);
    ASSERT_TRUE(rig.Start(TLinkJob::Download));
    rig.Run();
    ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete);
    EXPECT_EQ(rig.Session.Message(), 68);
    EXPECT_EQ(done.size(), 1);

    const TMemMap m = TFakeLinkHost::TestMap();
    // Blocks hold at most 32 bytes. The last block of the record, the image and the recipe is cut
    // to what remains, while the driver's is filled up to 32, so 40 bytes take two full blocks.
    // The 21 recipe words are 42 bytes, sent as 32 and 10.
    const QList<TReq> expected = {
        W(m.ParaAddr, 32), W(m.ParaAddr + 32, 32), W(m.ParaAddr + 64, 26),  // 90-byte record
        W(m.ObjPageAddr, 12),                                               // 0, 32, 65
        W(m.CommCodeAddr, 32), W(m.CommCodeAddr + 32, 32),                  // 40-byte driver
        W(m.ObjDataAddr, 32), W(m.ObjDataAddr + 32, 32), W(m.ObjDataAddr + 64, 1),
        W(m.RcpAddr, 32), W(m.RcpAddr + 32, 10),  // 42 bytes
        W(m.RcpInfoAddr, 4)};
    EXPECT_EQ(rig.Writes(), expected);
    const QList<TReq> all = rig.Requests();
    // The three further requests are set-baud, identify and the end command.
    ASSERT_EQ(all.size(), expected.size() + 3);
    EXPECT_EQ(all.first().Cmd, '4');
    EXPECT_EQ(all[1].Cmd, '3');
    EXPECT_EQ(all.last().Cmd, '2');

    const QByteArray& mem = rig.Panel.Mem;
    // As a driver is sent, the record is built with that driver's length and stamp, and not with
    // the 0x100 and 0x12345678 that the panel reported.
    EXPECT_EQ(rig.Host.SysDrvLength, 40u);  // the driver sent
    EXPECT_EQ(rig.Host.SysDrvStamp, 0x5000u);
    ASSERT_EQ(rig.Host.SysInfo.size(), 90);
    EXPECT_EQ(mem.mid(m.ParaAddr, 90), rig.Host.SysInfo);
    EXPECT_EQ(mem.mid(m.ObjPageAddr, 12), Hex("00000000" "00000020" "00000041"));
    EXPECT_EQ(mem.mid(m.CommCodeAddr, 64), QByteArray(40, 'D') + QByteArray(24, char(0xFF)));
    EXPECT_EQ(mem.mid(m.ObjDataAddr, 0x41), rig.Host.Download.Image);
    EXPECT_EQ(mem.mid(m.RcpAddr, 4), Hex("01020204"));  // words high byte first
    EXPECT_EQ(mem.mid(m.RcpAddr + 40, 2), Hex("152a"));
    EXPECT_EQ(mem.mid(m.RcpInfoAddr, 4), Hex("00030007"));
    // Here the count is in bytes: three entries of four bytes each, for 0, 32 and 65.
    EXPECT_EQ(rig.Session.PageTableCount, 12);
    EXPECT_EQ(rig.Host.Calls, (QStringList{"AdoptPanel", "PrepareDownload", "MakeSysInfo"}));

    // Progress: maximum 0x41 + 4 + 40 + 21/2; only bulk regions move the bar.
    const QStringList labels = {"", "",  // set-baud, identify
                                "", "", "", "",  // Para, ObjPage
                                "26%", "53%",    // driver
                                "80%", "100%", "100%",
                                "100%", "100%", "100%",  // recipe, recipe information
                                "100%"};  // end command at the recipe information's address
    // The maximum is 65 + 4 + 40 + 10 = 119. The driver blocks bring the count to 32 and 64, which
    // is 26% and 53% rounded down, and the first image block brings it to 96, which is 80%.
    // Filled-up blocks count in full, so the next one passes the maximum and the label stays at
    // 100%.
    EXPECT_EQ(QStringList(rig.Labels), labels);
    ASSERT_GE(rig.Status.size(), 2);
    // The status text is the frame without its CR and LF.
    EXPECT_EQ(rig.Status.first(), qMakePair(2, QStringLiteral(":013402C9")));
}

// Each request is on the line before the progress window and the status bar show it, in
// a download and an upload alike.
TEST(LinkSession, UserWindowsEachRequestGoesOutBeforeItIsShown)
{
    for (const TLinkJob job : {TLinkJob::Download, TLinkJob::Upload}) {
        SCOPED_TRACE(int(job));
        TRig rig;
        SetUpDownload(rig);
        QList<qsizetype> sentAtBar;
        QStringList unsentShown;
        QObject::connect(&rig.Session, &TLinkSession::Progress,
                         [&](int, int, const QString&) { sentAtBar << rig.Sent.size(); });
        QObject::connect(&rig.Session, &TLinkSession::StatusText, [&](int panel, const QString& t) {
            // Compares the text shown with the last frame sent, less its line end. A text shown
            // before its frame went out would be compared with the frame before it and land in the
            // list.
            if (panel == 2 && (rig.Sent.isEmpty() || QString::fromLatin1(rig.Sent.last()).trimmed() != t))
                unsentShown << t;
        });
        ASSERT_TRUE(rig.Start(job));
        rig.Run();
        // The outcome is not checked here, since in the upload the panel's memory holds no
        // project. The test only needs enough requests to compare.
        ASSERT_GT(sentAtBar.size(), 3);
        // The first progress signal has to see one frame sent, the second two, and so on. This
        // also shows that a request gives one signal and not several.
        for (qsizetype i = 0; i < sentAtBar.size(); ++i)
            EXPECT_EQ(sentAtBar[i], i + 1) << "request " << i;
        EXPECT_TRUE(unsentShown.isEmpty()) << unsentShown.join(u' ').toStdString();
    }
}

// Which regions each kind of project download writes.
TEST(LinkSession, DownloadRegionsByProject)
{
    const TMemMap m = TFakeLinkHost::TestMap();
    struct TRow {
        const char* Name;
        std::function<void(TRig&)> Set;
        QList<TReq> Writes;
    } rows[] = {
        {"driver current: no driver blocks, panel's length and stamp in the record",
         [](TRig& r) {
             // Kind decides that no driver blocks are sent. The stamp is set to the panel's own,
             // because the record is later compared with the one in the download.
             r.Host.Download.Driver.Kind = TDrvChoice::TKind::Current;
             r.Host.Download.Driver.Stamp = r.Panel.DrvStamp;
         },
         {W(m.ParaAddr, 32), W(m.ParaAddr + 32, 32), W(m.ParaAddr + 64, 26), W(m.ObjPageAddr, 12),
          W(m.ObjDataAddr, 32), W(m.ObjDataAddr + 32, 32), W(m.ObjDataAddr + 64, 1), W(m.RcpAddr, 32),
          W(m.RcpAddr + 32, 10), W(m.RcpInfoAddr, 4)}},
        {"model below 7: no recipe",
         [](TRig& r) {
             r.Host.PanelModel = 2;  // code 4
             // Code 4 is the panel's number for model index 2, and the two have to agree or the
             // download is refused. The record for this pair is 108 bytes long: three full blocks
             // and one of 12.
             r.Panel.ModelCode = 4;
             r.Panel.Fw = 100;
             r.Host.Download.Driver.Kind = TDrvChoice::TKind::Current;
         },
         {W(m.ParaAddr, 32), W(m.ParaAddr + 32, 32), W(m.ParaAddr + 64, 32), W(m.ParaAddr + 96, 12),
          W(m.ObjPageAddr, 12), W(m.ObjDataAddr, 32), W(m.ObjDataAddr + 32, 32), W(m.ObjDataAddr + 64, 1)}},
        {"model 0, firmware 103: 18-byte record, no pages",
         [](TRig& r) {
             r.Host.PanelModel = 0;
             r.Panel.ModelCode = 0;
             r.Panel.Fw = 103;
             // An empty download still writes the page table, which is then just its leading zero
             // entry of 4 bytes.
             r.Host.Download = {};
             r.Host.Download.Driver.Kind = TDrvChoice::TKind::Current;
         },
         {W(m.ParaAddr, 18), W(m.ObjPageAddr, 4)}},
        {"no image: driver then recipe",
         [](TRig& r) {
             r.Host.Download.Image.clear();
             r.Host.Download.PgOffsetList.clear();
             // 64 bytes fill two blocks exactly, so no third block of filling may follow.
             r.Host.Download.Driver.Bytes = QByteArray(64, 'D');
         },
         {W(m.ParaAddr, 32), W(m.ParaAddr + 32, 32), W(m.ParaAddr + 64, 26), W(m.ObjPageAddr, 4),
          W(m.CommCodeAddr, 32), W(m.CommCodeAddr + 32, 32), W(m.RcpAddr, 32), W(m.RcpAddr + 32, 10),
          W(m.RcpInfoAddr, 4)}},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRig rig;
        SetUpDownload(rig);
        // The row's changes go on top of the common project and have to be made before Start, as
        // the session reads the host and the panel from then on.
        row.Set(rig);
        ASSERT_TRUE(rig.Start(TLinkJob::Download));
        rig.Run();
        EXPECT_EQ(rig.Session.Outcome(), TOutcome::Complete);
        EXPECT_EQ(rig.Writes(), row.Writes);
        EXPECT_EQ(rig.Requests().last().Cmd, '2');
        if (rig.Host.Download.Driver.Kind == TDrvChoice::TKind::Current && rig.Panel.Fw != 103) {
            EXPECT_EQ(rig.Host.SysDrvLength, rig.Panel.DrvLength);
            // The length comes from the panel and the stamp from the download. In the row for the
            // model below 7 these differ in origin: the stamp stays 0x5000 although the panel
            // reports 0x12345678.
            EXPECT_EQ(rig.Host.SysDrvStamp, rig.Host.Download.Driver.Stamp);
        }
    }
}

// User-menu and start-up screen downloads write their packed pages and nothing else.
TEST(LinkSession, PackedPageDownloads)
{
    const TMemMap m = TFakeLinkHost::TestMap();
    {
        TRig rig;
        rig.Host.PanelModel = 7;
        // 0x50 is 80 bytes, so three blocks are written, and the last 16 bytes are zeros here,
        // unlike the FF that fills up a driver.
        rig.Host.Packed = QByteArray(0x50, 'S');
        ASSERT_TRUE(rig.Start(TLinkJob::StartScreen));
        rig.Run();
        EXPECT_EQ(rig.Session.Outcome(), TOutcome::Complete);
        EXPECT_EQ(rig.Writes(), (QList<TReq>{W(m.StartCanvas, 32), W(m.StartCanvas + 32, 32), W(m.StartCanvas + 64, 32)}));
        EXPECT_EQ(rig.Panel.Mem.mid(m.StartCanvas, 96), QByteArray(0x50, 'S') + QByteArray(16, '\0'));
        // The packing step is told the size of the region, so it knows how much the panel can
        // take.
        EXPECT_EQ(rig.Host.PackLimit, qsizetype(m.EndCanvas - m.StartCanvas));
        EXPECT_EQ(rig.Labels.last(), QStringLiteral("100%"));
    }
    {
        TRig rig;  // more than the canvas holds: cut at the region
        rig.Host.PanelModel = 7;
        // 0x120 bytes would need nine blocks; eight are expected, the last ending exactly at the
        // end of the region, so nothing is written beyond it.
        rig.Host.Packed = QByteArray(0x120, 'S');
        ASSERT_TRUE(rig.Start(TLinkJob::StartScreen));
        rig.Run();
        EXPECT_EQ(rig.Writes().size(), 8);
        EXPECT_EQ(rig.Writes().last().Addr, m.EndCanvas - 32);
    }
    {
        TRig rig;
        rig.Host.PanelModel = 7;
        rig.Host.Packed = QByteArray(0x40, 'M');
        // The packed size is given apart from the bytes, and a refusal row in the next test goes
        // by this number alone, one byte over the region.
        rig.Host.PackedSize = 0x40;
        ASSERT_TRUE(rig.Start(TLinkJob::UserMenu));
        rig.Run();
        EXPECT_EQ(rig.Session.Outcome(), TOutcome::Complete);
        EXPECT_EQ(rig.Writes(), (QList<TReq>{W(m.MainMenuAddr, 32), W(m.MainMenuAddr + 32, 32)}));
        EXPECT_EQ(rig.Panel.Mem.mid(m.MainMenuAddr, 64), QByteArray(0x40, 'M'));
    }
}

// Every way identification refuses the panel: the transfer stops before anything is
// written and before the project hears of the panel.
TEST(LinkSession, IdentificationRefusals)
{
    // The rows also fix the order of the checks. A model 3 panel with firmware 99 gives 95 when
    // the project is for model 8, but 520 when the models agree, so the model is compared before
    // that firmware limit. In the last row the final offset 8193 equals 0x2001, the image's
    // length, so the size is the one thing that does not fit.
    struct TRow {
        const char* Name;
        TLinkJob Job;
        std::function<void(TRig&)> Set;
        int Message;
        const char* Text;
        // Tells whether the refusal comes after the host was told of the panel: false for model
        // and firmware checks that the session makes itself, true for those that need the host's
        // answer or its data.
        bool Adopted;
    } rows[] = {
        {"other model (download)", TLinkJob::Download, [](TRig& r) { r.Panel.ModelCode = 3; }, 95, "", false},
        // User-menu pages and a start-up screen go to any model of their series: the host
        // judges the panel, and a refusal stops the transfer before anything is written.
        {"other series (user menu)", TLinkJob::UserMenu,
         [](TRig& r) { r.Panel.ModelCode = 3; r.Host.AdoptOk = false; r.Host.AdoptError = "other series"; }, 0,
         "other series", true},
        {"other series (start-up screen)", TLinkJob::StartScreen,
         [](TRig& r) { r.Panel.ModelCode = 3; r.Host.AdoptOk = false; r.Host.AdoptError = "other series"; }, 0,
         "other series", true},
        {"firmware 89", TLinkJob::Upload, [](TRig& r) { r.Panel.Fw = 89; }, 98, "", false},
        {"firmware 89 (user menu)", TLinkJob::UserMenu, [](TRig& r) { r.Panel.Fw = 89; }, 98, "", false},
        {"model 3 firmware 99 (download)", TLinkJob::Download,
         [](TRig& r) { r.Host.PanelModel = 8; r.Panel.ModelCode = 5; r.Panel.Fw = 99; }, 95, "", false},
        {"model 3 firmware 99 (upload)", TLinkJob::Upload, [](TRig& r) { r.Panel.ModelCode = 5; r.Panel.Fw = 99; }, 520, "",
         false},
        {"model 3 firmware 99 (download, same model)", TLinkJob::Download,
         [](TRig& r) { r.Host.PanelModel = 3; r.Panel.ModelCode = 5; r.Panel.Fw = 99; }, 520, "", false},
        {"model cannot load", TLinkJob::Download, [](TRig& r) { r.Host.AdoptOk = false; }, 0, "Model section missing",
         true},
        {"driver file missing", TLinkJob::Download,
         [](TRig& r) { r.Host.DriverFound = false; r.Host.Download.Driver.Name = "BIN/M4_2105.bin"; }, 0,
         "File BIN/M4_2105.bin not found !!", true},
        {"pages no longer fit the image (no driver named)", TLinkJob::Download,
         [](TRig& r) { r.Host.DriverFound = false; r.Host.Download.Driver.Name.clear(); }, 26, "", true},
        {"user menu too large", TLinkJob::UserMenu,
         [](TRig& r) { r.Host.PackedSize = r.Host.Map.MainMenuEnd - r.Host.Map.MainMenuAddr + 1; }, 26, "", true},
        {"image larger than the panel's", TLinkJob::Download,
         [](TRig& r) { r.Host.Download.Image = QByteArray(0x2001, 'x'); r.Host.Download.PgOffsetList = {"32", "8193"}; },
         26, "", true},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRig rig;
        SetUpDownload(rig);
        row.Set(rig);
        QSignalSpy done(&rig.Session, &TLinkSession::Finished);
        ASSERT_TRUE(rig.Start(row.Job));
        rig.Run();
        EXPECT_EQ(rig.Session.Outcome(), TOutcome::Stopped);
        EXPECT_EQ(rig.Session.Message(), row.Message);
        EXPECT_EQ(rig.Session.Text(), QString::fromUtf8(row.Text));
        EXPECT_EQ(rig.Session.State(), TState::csStop);
        EXPECT_EQ(done.size(), 1);
        EXPECT_EQ(rig.Host.HeardOfPanel(), row.Adopted);
        // This list holds reads too, so a refused upload has not begun to read either.
        EXPECT_TRUE(rig.Writes().isEmpty());
        EXPECT_EQ(rig.Rates.last(), 38400);
        const qsizetype sent = rig.Sent.size();
        rig.Session.Received(Reply(Hex("0130")));  // a late reply
        EXPECT_EQ(rig.Sent.size(), sent);
    }
}

TEST(LinkSession, FirmwareNinetyPasses)
{
    TRig rig;
    rig.Host.PanelModel = 7;
    // The lowest firmware accepted: the rows above refuse 89 with message 98.
    rig.Panel.Fw = 90;
    rig.Host.Download.Driver.Kind = TDrvChoice::TKind::Current;
    ASSERT_TRUE(rig.Start(TLinkJob::Download));
    rig.Run();
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::Complete);
}

// The panel's regions laid out for an upload: record, page table (byte order by model),
// image and recipe.
void FillPanel(TRig& rig, int model, int fw, const QList<quint32>& offsets, QByteArray rcpInfo = {},
               QByteArray rcp = {})
{
    const TMemMap m = TFakeLinkHost::TestMap();
    TSysInfoRecord r;
    r.PanelModel = model;
    r.FwVersion = fw;
    // The record holds the number of offsets, without the leading zero entry that the table below
    // starts with.
    r.PageTableCount = int(offsets.size());
    r.LineBytes = {5, 6, 7};
    r.PlcType = 4;
    r.PagesCurrent = true;
    r.UserPwd[0].Password = {'1', '2', '3', '4', '5', '6'};
    r.Now = QDateTime(QDate(2024, 5, 8), QTime(7, 8, 9));
    QByteArray& mem = rig.Panel.Mem;
    const QByteArray rec = r.Build();
    mem.replace(m.ParaAddr, rec.size(), rec);
    QByteArray table(4, '\0');
    for (quint32 v : offsets) {
        // An offset of 65 is stored as 41 00 00 00 for model 7 and up, and as 00 00 00 41 below
        // that.
        if (model >= 7)  // low byte first on these panels
            table.append(char(v)).append(char(v >> 8)).append(char(v >> 16)).append(char(v >> 24));
        else
            table.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
    }
    mem.replace(m.ObjPageAddr, table.size(), table);
    // The last offset is the image's length, so the list must not be empty. It also has to keep
    // the image within the panel's memory, which the caller enlarges when needed.
    for (quint32 i = 0; i < offsets.last(); ++i)
        mem[m.ObjDataAddr + i] = char(i * 7);
    if (!rcpInfo.isEmpty())
        mem.replace(m.RcpInfoAddr, rcpInfo.size(), rcpInfo);
    mem.replace(m.RcpAddr, rcp.size(), rcp);
}

// Uploads of each kind of panel: what is read, and what the project is handed.
TEST(LinkSession, UploadReadsEachModelClass)
{
    const TMemMap m = TFakeLinkHost::TestMap();
    QByteArray rcp;
    // The bytes count up from 0 to 41, so the first word read back is 0001 and the last is 2829.
    for (int i = 0; i < 42; ++i)
        rcp.append(char(i));
    struct TRow {
        const char* Name;
        uint8_t Code;
        int Model, Fw;
        QByteArray RcpInfo;
        QList<TReq> Reads;
        // With erased recipe information the words value FFFF is taken as 0 while the count of 7
        // is kept, and no recipe is read.
        int Words, Count;
    } rows[] = {
        {"model 0, firmware 103", 0, 0, 103, {},
         {R(m.ParaAddr, 32), R(m.ObjPageAddr, 12), R(m.ObjDataAddr, 32), R(m.ObjDataAddr + 32, 32), R(m.ObjDataAddr + 64, 1)},
         0, 0},
        {"model 3, firmware 100", 5, 3, 100, {},
         {R(m.ParaAddr, 32), R(m.ParaAddr + 32, 32), R(m.ParaAddr + 64, 32), R(m.ParaAddr + 96, 12),
          R(m.ObjPageAddr, 12), R(m.ObjDataAddr, 32), R(m.ObjDataAddr + 32, 32), R(m.ObjDataAddr + 64, 1)},
         0, 0},
        {"model 7 with a recipe", 2, 7, 105, Hex("00030007"),
         {R(m.ParaAddr, 32), R(m.ParaAddr + 32, 32), R(m.ParaAddr + 64, 26), R(m.ObjPageAddr, 12),
          R(m.ObjDataAddr, 32), R(m.ObjDataAddr + 32, 32), R(m.ObjDataAddr + 64, 1), R(m.RcpInfoAddr, 4),
          R(m.RcpAddr, 32), R(m.RcpAddr + 32, 10)},
         3, 7},
        {"model 9, erased recipe information", 7, 9, 120, Hex("ffff0007"),
         {R(m.ParaAddr, 32), R(m.ParaAddr + 32, 32), R(m.ParaAddr + 64, 26), R(m.ObjPageAddr, 12),
          R(m.ObjDataAddr, 32), R(m.ObjDataAddr + 32, 32), R(m.ObjDataAddr + 64, 1), R(m.RcpInfoAddr, 4)},
         0, 7},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRig rig;
        rig.Panel.ModelCode = row.Code;
        rig.Panel.Fw = uint16_t(row.Fw);
        FillPanel(rig, row.Model, row.Fw, {32, 65}, row.RcpInfo, rcp);
        // The upload is handed over before the end is reported, which can then tell
        // whether it was taken whole.
        QStringList order;
        QObject::connect(&rig.Session, &TLinkSession::Finished, [&] { order << rig.Host.Calls.join(","); });
        ASSERT_TRUE(rig.Start(TLinkJob::Upload));
        rig.Run();
        ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete);
        EXPECT_EQ(rig.Session.Message(), 68);
        EXPECT_EQ(order, QStringList{"AdoptPanel,UploadDone"});
        EXPECT_EQ(rig.Host.Calls, (QStringList{"AdoptPanel", "UploadDone"}));
        // The record of model 0 with firmware 103 is read as one full block of 32, although a
        // download writes 18 bytes of it. For the other rows the reads add up to 108 or 90 bytes.
        EXPECT_EQ(rig.Writes(), row.Reads);
        EXPECT_EQ(rig.Requests().last().Cmd, '2');

        const TUpload& up = rig.Host.Uploaded;
        EXPECT_EQ(up.Ident.ModelIndex, row.Model);
        EXPECT_EQ(up.SysInfo.PageTableCount, 2);
        EXPECT_EQ(up.SysInfo.LineBytes, (std::array<quint8, 3>{5, 6, 7}));
        // The system block length comes from the table's leading entry, which is zero here.
        EXPECT_EQ(up.PageTable.SysBlockLen, 0);
        EXPECT_EQ(up.PageTable.PgOffsetList, (QStringList{"32", "65"}));
        EXPECT_EQ(up.PageTable.ImageLen, 65);
        EXPECT_EQ(up.Image, rig.Panel.Mem.mid(m.ObjDataAddr, 65));
        EXPECT_EQ(up.RcpInfo.WordsPerRcp, row.Words);
        EXPECT_EQ(up.RcpInfo.RcpCount, row.Count);
        if (row.Words > 0) {
            ASSERT_EQ(up.RcpData.size(), 21);
            EXPECT_EQ(up.RcpData[0], 0x0001);
            EXPECT_EQ(up.RcpData[20], 0x2829);
        }
        EXPECT_TRUE(rig.Labels.contains(QStringLiteral("49%")));  // 32 of the 65 image bytes
        EXPECT_TRUE(rig.Status.contains(qMakePair(0, QStringLiteral("Page Number:2"))));
        // The address is shown as sixteen hex digits; 2000 is where the record starts.
        EXPECT_TRUE(rig.Status.contains(qMakePair(1, QStringLiteral("0000000000002000"))));
    }
}

// Upload data the editor's buffers cannot hold, and replies cut short, stop the upload
// with a message; the project is never handed anything.
TEST(LinkSession, UploadRefusesBadData)
{
    // Static, so that the row functions can use it without a capture.
    static const TMemMap m = TFakeLinkHost::TestMap();
    // The offsets row falls from 64 to 32 and so gives a page a negative length. The recipe of
    // 0FA1 hex is 4001 words, or 8002 bytes, just over the buffer; that row also raises the
    // region's end so that the region check does not refuse it first. The other recipe of 257
    // words is 514 bytes, which fits the buffer but not the region.
    struct TRow {
        const char* Name;
        std::function<void(TRig&)> Set;
        TOutcome Outcome;
        int Message;
    } rows[] = {
        {"image beyond the object data region",
         [](TRig& r) { FillPanel(r, 7, 105, {32, m.ObjDataAddrEnd - m.ObjDataAddr + 1}); }, TOutcome::Stopped, 521},
        {"page offsets going down", [](TRig& r) { FillPanel(r, 7, 105, {64, 32, 80}); }, TOutcome::Stopped, 521},
        {"page table larger than its region",
         [](TRig& r) {
             FillPanel(r, 7, 105, {32, 65});
             r.Panel.Mem[m.ParaAddr] = char(0xFF);  // count 255 * 4 > 0x100
         },
         TOutcome::Stopped, 521},
        {"recipe beyond the 8000-byte buffer",
         [](TRig& r) { FillPanel(r, 7, 105, {32, 65}, Hex("0fa10001")); r.Host.AdoptedMap.RcpEnd = 0x10000; },
         TOutcome::Stopped, 521},
        {"recipe beyond its region", [](TRig& r) { FillPanel(r, 7, 105, {32, 65}, Hex("01010001")); }, TOutcome::Stopped,
         521},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRig rig;
        // The first row fills one byte more than the object data region holds, and another moves
        // the recipe's end up to 0x10000, so the memory is enlarged before a row is set up.
        rig.Panel.Mem.resize(0x10000, char(0xFF));
        row.Set(rig);
        ASSERT_TRUE(rig.Start(TLinkJob::Upload));
        rig.Run();
        EXPECT_EQ(rig.Session.Outcome(), row.Outcome);
        EXPECT_EQ(rig.Session.Message(), row.Message);
        EXPECT_FALSE(rig.Session.Text().isEmpty());
        EXPECT_FALSE(rig.Host.Calls.contains("UploadDone"));
        // A refused upload stops without sending the end command.
        EXPECT_NE(rig.Requests().last().Cmd, '2');
    }
}

// A reply that carries fewer data bytes than were asked for is refused, not padded.
TEST(LinkSession, ShortReadReplyIsBad)
{
    TRig rig;
    FillPanel(rig, 7, 105, {32, 65});
    ASSERT_TRUE(rig.Start(TLinkJob::Upload));
    rig.Session.Received(rig.Panel.Answer(rig.Sent[0]));
    rig.Session.Received(rig.Panel.Answer(rig.Sent[1]));
    ASSERT_EQ(Parse(rig.Sent.last()), R(0x2000, 32));
    // The reply echoes the right address and the length 32 and has a valid check byte, but brings
    // five data bytes. The number of bytes received is the one thing wrong with it.
    rig.Session.Received(Reply(Hex("013100002000200102030405")));
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::BadReply);
    EXPECT_EQ(rig.Session.Message(), 30);
}

// A reply that does not echo the request outstanding answers an earlier one (late, or left
// from an abandoned transfer): it is dropped, nothing is sent, the resend count and the
// time-out go on, and the right reply then continues the transfer.
TEST(LinkSession, RepliesToEarlierRequestsAreDropped)
{
    const TMemMap m = TFakeLinkHost::TestMap();
    TRig rig;
    rig.Panel.ModelCode = 0;
    rig.Panel.Fw = 103;
    FillPanel(rig, 0, 103, {32, 65});
    ASSERT_TRUE(rig.Start(TLinkJob::Upload));
    rig.Session.Received(rig.Panel.Answer(rig.Sent[0]));
    rig.Session.Received(rig.Panel.Answer(rig.Sent[1]));
    ASSERT_EQ(Parse(rig.Sent.last()), R(m.ParaAddr, 32));
    // Lets the panel answer a request that the session did not make, which gives a valid reply to
    // the wrong question.
    const auto read = [&rig](quint32 a, int n) { return rig.Panel.Answer(TPanelFrame::Request(1, '1', a, {}, n)); };
    const QByteArray stale[] = {
        read(m.ObjDataAddr, 32),                                    // another address
        read(m.ParaAddr, 18),                                       // another length
        rig.Panel.Identify(), Reply(Hex("013404")), Reply(Hex("0130")), Reply(Hex("0132")),
        Reply(Hex("01B0")),                                         // an error refusing a write
    };
    for (const QByteArray& text : stale) {
        SCOPED_TRACE(text.toStdString());
        rig.Session.Received(text);
        EXPECT_EQ(rig.Sent.size(), 3);
        EXPECT_TRUE(rig.Session.Running());
    }
    // The wait goes on: the time-out still resends the same request, and a stale reply in
    // between does not count as an answer.
    QDeadlineTimer deadline(2000);
    // Events are processed here so that the time-out can fire; the deadline ends the loop if no
    // resend comes.
    while (rig.Sent.size() < 4 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    ASSERT_EQ(rig.Sent.size(), 4);
    EXPECT_EQ(rig.Sent[3], rig.Sent[2]);
    // The stale reply must leave the resend count at 1, since a reset would let a stream of old
    // replies keep a dead transfer going.
    rig.Session.Received(stale[0]);
    EXPECT_EQ(rig.Session.Resends(), 1);

    // The right reply comes, late, and then the resend's own reply: taken once.
    rig.Session.Received(rig.Panel.Answer(rig.Sent[2]) + rig.Panel.Answer(rig.Sent[3]));
    ASSERT_EQ(rig.Sent.size(), 5);
    EXPECT_EQ(Parse(rig.Sent[4]), R(m.ObjPageAddr, 12));
    EXPECT_EQ(rig.Session.Resends(), 0);
    // The first four frames were dealt with by hand, so Run goes on with the fifth.
    rig.Answered = 4;
    rig.Run();
    ASSERT_EQ(rig.Session.Outcome(), TOutcome::Complete);
    EXPECT_EQ(rig.Host.Uploaded.Image, rig.Panel.Mem.mid(m.ObjDataAddr, 65));

    // Writes: a reply that echoes an address must echo the one written; the short reply is
    // taken; an error reply to this command refuses it.
    TRig down;
    SetUpDownload(down);
    ASSERT_TRUE(down.Start(TLinkJob::Download));
    down.Session.Received(down.Panel.Answer(down.Sent[0]));
    down.Session.Received(down.Panel.Answer(down.Sent[1]));
    ASSERT_EQ(Parse(down.Sent.last()), W(m.ParaAddr, 32));
    // This echoes address 0x2020 while the write went to 0x2000, so it is dropped and the frame
    // count stays at 3. The next reply names 0x2000 and moves the transfer on.
    down.Session.Received(Reply(Hex("0130") + Hex("0000202020")));
    EXPECT_EQ(down.Sent.size(), 3);
    down.Session.Received(Reply(Hex("0130") + Hex("0000200020")));
    ASSERT_EQ(down.Sent.size(), 4);
    down.Session.Received(Reply(Hex("0130")));
    ASSERT_EQ(down.Sent.size(), 5);
    // B1 is the error form of a read while a write is outstanding, so the transfer goes on. B0
    // below refuses the write itself and ends it.
    down.Session.Received(Reply(Hex("01B1")));
    EXPECT_TRUE(down.Session.Running());
    down.Session.Received(Reply(Hex("01B0")));
    EXPECT_EQ(down.Session.Outcome(), TOutcome::BadReply);
}

// Mid-transfer failures abandon the transfer: idle, at the configured rate, untimed, and a
// late reply does not continue it.
TEST(LinkSession, AbandonedMidTransfer)
{
    struct TRow {
        const char* Name;
        QByteArray Reply;
        TOutcome Outcome;
        int Message;
    } rows[] = {
        {"error bit", Reply(Hex("01B0")), TOutcome::BadReply, 30},
        {"bad check", ":0130CE\r\n", TOutcome::BadReply, 30},
        {"lower-case digits", ":0130cf\r\n", TOutcome::BadReply, 30},
        {"over-long", ":" + QByteArray(300, '0'), TOutcome::TooLong, 29},
    };
    for (const TRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TRig rig;
        SetUpDownload(rig);
        QSignalSpy done(&rig.Session, &TLinkSession::Finished);
        ASSERT_TRUE(rig.Start(TLinkJob::Download));
        // Seven replies cover set-baud, identify, three record blocks, the page table and the
        // first driver block, which leaves the second driver block waiting for its answer.
        for (int i = 0; i < 7; ++i)  // into the driver blocks
            rig.Session.Received(rig.Panel.Answer(rig.Sent[rig.Answered++]));
        ASSERT_EQ(Parse(rig.Sent.last()).Addr, rig.Host.Map.CommCodeAddr + 32);
        rig.Session.Received(row.Reply);
        EXPECT_EQ(rig.Session.Outcome(), row.Outcome);
        EXPECT_EQ(rig.Session.Message(), row.Message);
        EXPECT_EQ(rig.Session.State(), TState::csStop);
        EXPECT_FALSE(rig.Session.Running());
        EXPECT_EQ(rig.Rates.last(), 38400);
        const qsizetype sent = rig.Sent.size();
        // A valid write reply, which would have moved the transfer on a moment earlier.
        rig.Session.Received(Reply(Hex("0130")));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        // 80 ms spans several of the rig's time-outs, so a timer left running would have sent the
        // frame again by now.
        QDeadlineTimer wait(80);
        while (!wait.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_EQ(rig.Sent.size(), sent);  // neither continued nor resent
        EXPECT_EQ(done.size(), 1);
    }
}

// Three time-outs are answered by resends of the same text, the fourth ends the transfer;
// a good reply in between starts the count again.
TEST(LinkSession, ResendsThenGivesUp)
{
    TRig rig;
    SetUpDownload(rig);
    QSignalSpy done(&rig.Session, &TLinkSession::Finished);
    ASSERT_TRUE(rig.Start(TLinkJob::Download));
    // Waits for the first frame and two resends, one short of the limit, so the good reply arrives
    // while the count is at 2.
    for (QDeadlineTimer deadline(2000); rig.Sent.size() < 3 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_EQ(rig.Sent.size(), 3);
    const qsizetype labels = rig.Labels.size();
    rig.Session.Received(Reply(Hex("013402")));
    ASSERT_EQ(rig.Sent.last(), QByteArray(":0133CC\r\n"));
    EXPECT_EQ(rig.Session.Resends(), 0);

    ASSERT_TRUE(done.wait(2000));
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::TimedOut);
    EXPECT_EQ(rig.Session.Message(), 62);
    // Three set-baud frames, then the identify request and its three resends, which makes seven.
    // Had the count not started again after the good reply, the identify request would have been
    // given up sooner.
    EXPECT_EQ(rig.Sent.size(), 3 + 3 + 1);
    // Frame 3 is the first identify request, and the frames after it have to be exact copies.
    for (int i = 4; i < rig.Sent.size(); ++i)
        EXPECT_EQ(rig.Sent[i], rig.Sent[3]);
    EXPECT_EQ(rig.Labels.size(), labels + 1);  // resends do not move the progress
    EXPECT_EQ(rig.Session.State(), TState::csStop);
    EXPECT_EQ(rig.Rates.last(), 38400);
}

TEST(LinkSession, UntimedRequestsWait)
{
    TRig rig;
    // Set before Start, so that even the first request goes out without a time limit.
    rig.Session.SetTimed(false);
    SetUpDownload(rig);
    ASSERT_TRUE(rig.Start(TLinkJob::Download));
    QDeadlineTimer wait(150);
    while (!wait.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // In 150 ms a timed session would have sent its resends and given up, as its wait is far
    // shorter.
    EXPECT_EQ(rig.Sent.size(), 1);
    EXPECT_TRUE(rig.Session.Running());
    rig.Run();  // and the transfer still goes through
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::Complete);
}

} // namespace
