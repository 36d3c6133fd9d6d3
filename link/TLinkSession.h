#pragma once
#include "link/TFrameReader.h"
#include "link/TLinkHost.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Waits and resend count of one request; tests pass short waits.
struct TLinkTimes {
    int TimeoutMs = 54 * 55;  // 54 ticks of about 55 ms
    int Resends = 3;          // the next time-out after these abandons the transfer
    bool Timed = true;        // off: requests wait for their reply as long as it takes
};

// One transfer with one panel: request, wait for the one reply, take it, send the next.
// The bytes go out through Send and the port's rate through SetRate, so the session runs
// without a port; everything project-side goes through the host. A transfer that ends in
// any way leaves the session idle, untimed and at the configured rate, so nothing that
// arrives late can continue it. A reply must echo the request outstanding (its command;
// a read's address and length; a write's address when the panel echoes one): one that
// does not answers an earlier request (late, or left over from an abandoned transfer)
// and is dropped while the wait for the right one goes on.
class TLinkSession : public QObject {
    Q_OBJECT
public:
    enum class TComState : uint8_t {
        csWrite = '0', csRead = '1', csEnd = '2', csIdent = '3', csBaud = '4', csDone = 0, csStop = 255
    };
    enum class TOutcome {
        Running,
        Complete,   // the end command was answered (message 68)
        Stopped,    // the transfer refused to go on (see Message and Text)
        BadReply,   // a reply failed its check, carried the error bit or was cut short
        TooLong,    // a reply overran the receive buffer
        TimedOut,   // no good reply after the resends
    };
    using TSend = std::function<void(const QByteArray&)>;
    using TSetRate = std::function<void(int)>;

    static constexpr int MsgTooBig = 26, MsgTooLong = 29, MsgBadReply = 30, MsgTimedOut = 62,
                         MsgComplete = 68, MsgOtherModel = 95, MsgOldFirmware = 98,
                         MsgModelNeedsFw100 = 520, MsgBadUpload = 521;

    TLinkSession(TSend send, TSetRate setRate, TLinkTimes times = {}, QObject* parent = nullptr);

    // Starts a job: the set-baud request goes out at 9600 for the given rate. False (and
    // nothing sent) while another transfer runs, without a host or for job None. The host
    // must outlive the transfer.
    bool Start(TLinkJob job, uint8_t station, int baud, TLinkHost* host);
    // Characters from the port, in whatever pieces they arrive.
    void Received(QByteArrayView chars);
    bool Running() const { return FOutcome == TOutcome::Running && FActive; }
    // Stops a running transfer as a refusal to go on does: no further request, the rate
    // back to the configured one, Finished with Stopped and the message and text given.
    void Stop(int message, const QString& text = {});
    // Whether a write request of this transfer went out: the panel's memory may be changed.
    bool Wrote() const { return FWrote; }

    // Whether requests are timed (the hidden time-out menu item); takes effect from the
    // next request.
    void SetTimed(bool on) { FTimes.Timed = on; }
    bool Timed() const { return FTimes.Timed; }

    TLinkJob Job() const { return FJob; }
    TComState State() const { return FState; }
    TOutcome Outcome() const { return FOutcome; }
    // What to tell the user when the transfer ended: a message number (0: none), and a text.
    // With a number the text, when there is one, is a detail to show below the message;
    // without a number the text is the whole box ("Set Baud Rate Fail!!", a missing
    // driver file, a host's own reason).
    int Message() const { return FMessage; }
    QString Text() const { return FText; }
    int Resends() const { return FRetry; }
    const TPanelIdent& Ident() const { return FIdent; }
    quint32 CurAddr() const { return FCurAddr; }

    // Page-table bytes of the last download; the next download's progress maximum counts
    // it, as the progress window always has.
    int PageTableCount = 0;

signals:
    // Emitted after the outcome is set and, for an upload, after it was handed to the host.
    void Finished(TLinkSession::TOutcome outcome);
    // Progress window: bar position and maximum, and the label ("nn%" or empty).
    void Progress(int position, int maximum, const QString& label);
    // Hidden status-bar panels: 0 page count, 1 address being read, 2 request text.
    void StatusText(int panel, const QString& text);

private:
    struct TRange {
        quint32 Start = 0, End = 0;
        bool Has(quint32 a) const { return a >= Start && a < End; }
    };
    enum class TRegion { None, Para, ObjPage, CommCode, ObjData, Rcp, RcpInfo, StartCanvas, MainMenu };

    void SendFrame(const QByteArray& text);
    void SendRequest(char command, quint32 address = 0, QByteArrayView data = {}, int length = 0);
    bool Answers(const TPanelReply& reply) const;
    void Step(const TPanelReply& reply);
    void SendNext();
    void TimeOut();
    void Close(TOutcome outcome, int message = 0, const QString& text = {});

    bool Identify(const TPanelReply& reply);
    bool WritePrepare();
    void WriteNext();
    bool TakeRead(const TPanelReply& reply);
    void ReadNext();
    void ShowAddr();
    void StopBadMap();

    TRegion WriteRegion(quint32 a) const;
    TRegion ReadRegion(quint32 a) const;
    bool RecipePresent() const;
    qsizetype RcpBytes() const;
    int Model() const { return FIdent.ModelIndex; }
    int SysInfoSize() const;

    TSend FSend;
    TSetRate FSetRate;
    TLinkTimes FTimes;
    QTimer FTimer;
    TFrameReader FReader;
    QByteArray FTxText;
    // The request outstanding, as its reply must echo it.
    char FReqCmd = 0;
    quint32 FReqAddr = 0;
    int FReqLen = 0;
    TComState FState = TComState::csDone;
    TOutcome FOutcome = TOutcome::Complete;
    bool FActive = false;
    bool FWrote = false;
    TLinkJob FJob = TLinkJob::None;
    TLinkHost* FHost = nullptr;
    TMemMap FMap;
    TPanelIdent FIdent;
    uint8_t FStation = 0;
    int FBaud = 9600;
    int FRetry = 0;
    int FMessage = 0;
    QString FText;

    quint32 FCurAddr = 0;
    qsizetype FPos = 0;
    int FReadLen = 32;
    int FBarPos = 0;
    int FBarMax = 0;

    // download
    TDownload FDown;
    bool FDrvOpen = false;
    qsizetype FDrvPos = 0;
    QByteArray FParaBuf;
    QByteArray FPageTable;
    QByteArray FImage;  // the image, or the packed pages of a user-menu or start-up download

    // upload
    TUpload FUp;
};
