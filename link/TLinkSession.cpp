#include "link/TLinkSession.h"

namespace {
constexpr int HandshakeRate = 9600;
constexpr uint16_t OldestFirmware = 90;
constexpr int MsgTooLong = 29, MsgBadReply = 30, MsgTimedOut = 62, MsgOldFirmware = 98;
} // namespace

TLinkSession::TLinkSession(TSend send, TSetRate setRate, TLinkTimes times, QObject* parent)
    : QObject(parent), FSend(std::move(send)), FSetRate(std::move(setRate)), FTimes(times)
{
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TLinkSession::TimeOut);
}

void TLinkSession::Start(uint8_t station, int baud)
{
    FStation = station;
    FBaud = baud;
    FRetry = 0;
    FMessage = 0;
    FText.clear();
    FReader.Reset();
    FActive = true;
    FOutcome = TOutcome::Running;
    FState = TComState::csBaud;
    FSetRate(HandshakeRate);
    SendFrame(TPanelFrame::SetBaudRequest(FStation, FBaud));
}

void TLinkSession::SendFrame(const QByteArray& text)
{
    FTxText = text;  // kept for a resend
    FSend(text);
    FTimer.start(FTimes.TimeoutMs);
}

void TLinkSession::Received(QByteArrayView chars)
{
    // A reply after the transfer ended (abandoned or done) must not continue it.
    while (!chars.isEmpty() && Running()) {
        const qsizetype used = FReader.Feed(chars);
        chars = chars.sliced(used);
        switch (FReader.State()) {
        case TFrameReader::TState::WaitStart:
        case TFrameReader::TState::Body:
            return;
        case TFrameReader::TState::Failed:
            FTimer.stop();
            if (FReader.Error() == TPanelFrame::TError::TooLong)
                Close(TOutcome::TooLong, MsgTooLong);
            else
                Close(TOutcome::BadReply, MsgBadReply);
            return;
        case TFrameReader::TState::Done: {
            FTimer.stop();
            const TPanelReply reply = FReader.Reply();
            FReader.Reset();
            if (reply.IsError()) {
                Close(TOutcome::BadReply, MsgBadReply);
                return;
            }
            FRetry = 0;
            Step(reply);
            break;
        }
        }
    }
}

void TLinkSession::Step(const TPanelReply& reply)
{
    switch (FState) {
    case TComState::csBaud:
        if (reply.Size() < TPanelFrame::ReplySize(TPanelFrame::CmdSetBaud) ||
            reply.At(2) != TPanelFrame::BaudCode(FBaud)) {
            Close(TOutcome::Stopped, 0, QStringLiteral("Set Baud Rate Fail!!"));
            return;
        }
        FSetRate(FBaud);
        PanelVariant = 0;
        break;
    case TComState::csIdent:
        if (reply.Size() < TPanelFrame::ReplySize(TPanelFrame::CmdIdentify)) {
            Close(TOutcome::BadReply, MsgBadReply);
            return;
        }
        PanelModelByte = TPanelFrame::ModelByte(reply.At(4));
        PanelVariant = reply.At(3);
        PanelFwVersion = reply.Word(5);
        if (PanelFwVersion < OldestFirmware) {
            Close(TOutcome::Stopped, MsgOldFirmware);
            return;
        }
        PanelDrvLength = reply.Long(11);
        PanelDrvStamp = reply.Long(15);
        // No regions yet: straight to the end command.
        FState = TComState::csEnd;
        break;
    case TComState::csDone:
        Close(TOutcome::Complete);
        return;
    default:
        break;
    }
    SendNext();
}

void TLinkSession::SendNext()
{
    switch (FState) {
    case TComState::csBaud:
        FState = TComState::csIdent;
        SendFrame(TPanelFrame::Request(FStation, TPanelFrame::CmdIdentify));
        break;
    case TComState::csEnd:
        FState = TComState::csDone;
        SendFrame(TPanelFrame::Request(FStation, TPanelFrame::CmdEnd));
        break;
    default:
        break;
    }
}

void TLinkSession::TimeOut()
{
    if (!Running())
        return;
    if (FRetry < FTimes.Resends) {
        ++FRetry;
        FReader.Reset();
        SendFrame(FTxText);
        return;
    }
    FRetry = 0;
    Close(TOutcome::TimedOut, MsgTimedOut);
}

// Every end leaves the session idle, untimed and at the configured rate, so nothing late
// can continue it.
void TLinkSession::Close(TOutcome outcome, int message, const QString& text)
{
    FTimer.stop();
    FActive = false;
    FOutcome = outcome;
    FMessage = message;
    FText = text;
    if (outcome != TOutcome::Complete)
        FState = TComState::csStop;
    FSetRate(FBaud);
    emit Finished(outcome);
}
