#pragma once
#include "link/TFrameReader.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Waits and resend count of one request; tests pass short waits.
struct TLinkTimes {
    int TimeoutMs = 54 * 55;  // 54 ticks of about 55 ms
    int Resends = 3;          // the next time-out after these abandons the transfer
};

// One transfer with one panel: request, wait for the one reply, take it, send the next.
// The bytes go out through Send and the port's rate through SetRate, so the session runs
// without a port. This part covers the handshake (set-baud, identify) and the end of a
// transfer; the regions moved between identify and the end command build on Step.
class TLinkSession : public QObject {
    Q_OBJECT
public:
    enum class TComState : uint8_t {
        csWrite = '0', csRead = '1', csEnd = '2', csIdent = '3', csBaud = '4', csDone = 0, csStop = 255
    };
    enum class TOutcome {
        Running,
        Complete,   // the end command was answered
        Stopped,    // the transfer refused to go on (see Message)
        BadReply,   // a reply failed its check or carried the error bit
        TooLong,    // a reply overran the receive buffer
        TimedOut,   // no good reply after the resends
    };
    using TSend = std::function<void(const QByteArray&)>;
    using TSetRate = std::function<void(int)>;

    TLinkSession(TSend send, TSetRate setRate, TLinkTimes times = {}, QObject* parent = nullptr);

    // Starts a transfer: the set-baud request goes out at 9600 for the given rate.
    void Start(uint8_t station, int baud);
    // Characters from the port, in whatever pieces they arrive.
    void Received(QByteArrayView chars);
    bool Running() const { return FOutcome == TOutcome::Running && FActive; }

    TComState State() const { return FState; }
    TOutcome Outcome() const { return FOutcome; }
    // Message number shown for the outcome (0: none, or a text of its own in Text).
    int Message() const { return FMessage; }
    QString Text() const { return FText; }
    int Resends() const { return FRetry; }

    // Identify reply values.
    uint8_t PanelVariant = 0;
    uint8_t PanelModelByte = 0;  // model index in the low four bits, memory option high
    uint16_t PanelFwVersion = 0;
    uint32_t PanelDrvLength = 0;
    uint32_t PanelDrvStamp = 0;

signals:
    void Finished(TOutcome outcome);

private:
    void SendFrame(const QByteArray& text);
    void Step(const TPanelReply& reply);
    void SendNext();
    void TimeOut();
    void Close(TOutcome outcome, int message = 0, const QString& text = {});

    TSend FSend;
    TSetRate FSetRate;
    TLinkTimes FTimes;
    QTimer FTimer;
    TFrameReader FReader;
    QByteArray FTxText;
    TComState FState = TComState::csDone;
    TOutcome FOutcome = TOutcome::Complete;
    bool FActive = false;
    uint8_t FStation = 0;
    int FBaud = 9600;
    int FRetry = 0;
    int FMessage = 0;
    QString FText;
};
