#include "link/TLinkSession.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using TState = TLinkSession::TComState;
using TOutcome = TLinkSession::TOutcome;

// Reply text for the given frame bytes (station first), check byte added.
QByteArray Reply(QByteArray bytes)
{
    bytes.append(char(TPanelFrame::CheckByte(bytes)));
    return ":" + bytes.toHex().toUpper() + "\r\n";
}

QByteArray IdentifyReply(uint16_t firmware)
{
    QByteArray b = QByteArray::fromHex("0133" "00" "00" "07");
    b.append(char(firmware >> 8)).append(char(firmware));
    b.append(QByteArray::fromHex("0000" "01" "02" "00000100" "12345678" "0000"));
    return Reply(b);
}

// A session wired to a list of sent frames and rate changes, with short waits.
struct TRig {
    QList<QByteArray> Sent;
    QList<int> Rates;
    TLinkSession Session{[this](const QByteArray& t) { Sent << t; }, [this](int r) { Rates << r; },
                         TLinkTimes{20, 3}};
};

TEST(LinkSession, HandshakeIdentifyAndEnd)
{
    TRig rig;
    QSignalSpy done(&rig.Session, &TLinkSession::Finished);
    rig.Session.Start(1, 38400);
    ASSERT_EQ(rig.Sent, QList<QByteArray>{":013402C9\r\n"});
    EXPECT_EQ(rig.Rates, QList<int>{9600});

    // the echo arrives in two pieces
    const QByteArray echo = Reply(QByteArray::fromHex("013402"));
    rig.Session.Received(QByteArrayView(echo).first(4));
    EXPECT_EQ(rig.Sent.size(), 1);
    rig.Session.Received(QByteArrayView(echo).sliced(4));
    ASSERT_EQ(rig.Sent.size(), 2);
    EXPECT_EQ(rig.Sent[1], QByteArray(":0133CC\r\n"));
    EXPECT_EQ(rig.Rates.last(), 38400);

    rig.Session.Received(IdentifyReply(90));
    EXPECT_EQ(rig.Session.PanelModelByte, 0x09);
    EXPECT_EQ(rig.Session.PanelFwVersion, 90);
    EXPECT_EQ(rig.Session.PanelDrvLength, 0x100u);
    EXPECT_EQ(rig.Session.PanelDrvStamp, 0x12345678u);
    ASSERT_EQ(rig.Sent.size(), 3);
    EXPECT_EQ(rig.Sent[2], QByteArray(":0132CD\r\n"));

    rig.Session.Received(Reply(QByteArray::fromHex("0132")));
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::Complete);
    EXPECT_EQ(done.size(), 1);
    EXPECT_FALSE(rig.Session.Running());
}

// Each way a handshake ends early, and what is left to show.
TEST(LinkSession, HandshakeFailures)
{
    struct TRow {
        const char* Name;
        QByteArray Baud;      // reply to set-baud
        QByteArray Identify;  // reply to identify, empty when not reached
        TOutcome Outcome;
        int Message;
    };
    const TRow rows[] = {
        {"wrong echo", Reply(QByteArray::fromHex("013400")), {}, TOutcome::Stopped, 0},
        {"echo missing", Reply(QByteArray::fromHex("0134")), {}, TOutcome::Stopped, 0},
        {"error bit", Reply(QByteArray::fromHex("01B402")), {}, TOutcome::BadReply, 30},
        {"bad check", ":013402C8\r\n", {}, TOutcome::BadReply, 30},
        {"over-long", ":" + QByteArray(300, '0'), {}, TOutcome::TooLong, 29},
        {"old firmware", Reply(QByteArray::fromHex("013402")), IdentifyReply(89), TOutcome::Stopped, 98},
        {"identify cut short", Reply(QByteArray::fromHex("013402")), Reply(QByteArray::fromHex("01330000070064")),
         TOutcome::BadReply, 30},
    };
    for (const TRow& r : rows) {
        SCOPED_TRACE(r.Name);
        TRig rig;
        rig.Session.Start(1, 38400);
        rig.Session.Received(r.Baud);
        if (!r.Identify.isEmpty())
            rig.Session.Received(r.Identify);
        EXPECT_EQ(rig.Session.Outcome(), r.Outcome);
        EXPECT_EQ(rig.Session.Message(), r.Message);
        EXPECT_EQ(rig.Session.State(), TState::csStop);
        EXPECT_EQ(rig.Rates.last(), 38400);  // the port is back at the configured rate
        if (r.Outcome == TOutcome::Stopped && r.Message == 0) {
            EXPECT_EQ(rig.Session.Text(), QStringLiteral("Set Baud Rate Fail!!"));
        }
        // a late reply does not continue the ended transfer
        const qsizetype sent = rig.Sent.size();
        rig.Session.Received(IdentifyReply(100));
        EXPECT_EQ(rig.Sent.size(), sent);
    }
}

// Three resends of the same text, the fourth time-out ends the transfer; a good reply in
// between starts the count again.
TEST(LinkSession, ResendsThenGivesUp)
{
    TRig rig;
    QSignalSpy done(&rig.Session, &TLinkSession::Finished);
    rig.Session.Start(1, 9600);
    for (QDeadlineTimer deadline(2000); rig.Sent.size() < 3 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    ASSERT_EQ(rig.Sent.size(), 3);
    rig.Session.Received(Reply(QByteArray::fromHex("013400")));
    ASSERT_EQ(rig.Sent.last(), QByteArray(":0133CC\r\n"));
    EXPECT_EQ(rig.Session.Resends(), 0);

    ASSERT_TRUE(done.wait(2000));
    EXPECT_EQ(rig.Session.Outcome(), TOutcome::TimedOut);
    EXPECT_EQ(rig.Session.Message(), 62);
    EXPECT_EQ(rig.Sent.size(), 3 + 3 + 1);
    for (int i = 4; i < rig.Sent.size(); ++i)
        EXPECT_EQ(rig.Sent[i], rig.Sent[3]);
    EXPECT_EQ(rig.Session.State(), TState::csStop);
}

} // namespace
