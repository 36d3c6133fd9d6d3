#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>

// Waits of the updater's link. The defaults are the panel's; tests pass short ones.
struct TFlashTimes {
    int ReplyMs = 180 * 55;  // a reply in the transfer: 180 ticks of about 55 ms
    int StartMs = 180 * 55;  // the boot loader's answer to the start command
    int BaudPauseMs = 100;   // settling before and after the switch to the transfer rate
};

// How an update ended.
enum class TFlashEnd {
    Finished,    // the boot loader reported the whole file received
    ErrorReply,  // the boot loader reported an error
    TimedOut,    // no complete reply in time
    BadReply,    // an unexpected reply in the middle of the transfer
    Declined,    // the user answered No to the confirmation
    PortLost,    // the port failed or hung up: it is closed, the next update opens it again
    EarlyEnd,    // the boot loader reported the end before the file's end was sent
    NoEnd,       // the boot loader kept asking for lines past the file's end
    Refused,     // the view refused the confirmed transfer (the file changed meanwhile)
};

// The boot loader link: sends the start command, then one file line per reply, on a
// serial port at 7 data bits, even parity. Replies are the text between ":" and CR LF;
// bytes outside a reply frame are dropped. A port that fails or hangs up is closed at once
// (a hung-up line would report itself without end) and opened again by the next
// PreparePort. No window: the view answers ConfirmNeeded with Confirm() and shows what
// Ended reports. Every Start ends in exactly one Ended; the update is finished only when
// the boot loader reports the end after the file's last line, its termination record.
class TFlashUpdater final : public QObject {
    Q_OBJECT
public:
    enum TState { Idle, Waiting, Confirming, Transferring };

    static constexpr int LoadBaud = 9600;
    static constexpr int TransferBaud = 115200;
    static constexpr int MaxReplyLen = 256;  // longer "replies" are line noise
    // Empty lines sent past the file's end before the update ends unconfirmed.
    static constexpr int MaxPastEnd = 4;
    static constexpr const char* ErrorReplyText = "Error !!!!!!!!!";

    explicit TFlashUpdater(TFlashTimes times = {}, QObject* parent = nullptr);
    ~TFlashUpdater() override;

    // The serial ports of this machine, then the paths named in KIVEDIT_PORTS.
    static QStringList PortList();
    // ":" + hex of {0x00, 0x77, 0x00, flag} + their two's complement sum + CR LF.
    static QByteArray StartCommand(bool includeBoot);

    void SetPortName(const QString& name);
    QString PortName() const { return FPortName; }
    bool IsOpen() const { return FPort.isOpen(); }
    // Opens the port at 9600 baud (when not open yet) and empties its buffers; on
    // failure the text says why.
    bool PreparePort(QString& error);
    // Closes the port; an update in progress ends as lost when it does.
    void ClosePort();

    // Starts an update of these lines on the prepared port; a port lost meanwhile ends it
    // at once. Nothing happens unless the link is idle.
    void Start(const QList<QByteArray>& lines, bool includeBoot);
    // The answer to ConfirmNeeded; ignored in any other state. Yes on a port lost while
    // the user was asked ends the update as lost, with nothing sent.
    void Confirm(bool yes);
    // Ends a confirmed update unsent, for a reason of the view's; only while confirming.
    void Refuse(const QString& why);

    TState State() const { return FState; }
    // Lines sent in the current or last update, empty lines past the end included.
    int SentCount() const { return FSentCount; }
    // File lines sent in the current or last update, and the lines of its file.
    int FileLinesSent() const { return FNextLine; }
    int FileLineCount() const { return FLineCount; }
    int Baud() const { return FBaud; }

signals:
    // The boot loader answered the start command: the user confirms the transfer.
    void ConfirmNeeded();
    void ProgressChanged(int percent);
    // The update is over; text is the status line to show.
    void Ended(TFlashEnd end, const QString& text);

private:
    void ReadPort();
    void PortError(QSerialPort::SerialPortError error);
    void LosePort(const QString& cause);
    bool LineHungUp() const;
    QString LostText() const;
    void HandleReply(const QByteArray& reply);
    void SendNextLine(bool moveProgress);
    void Send(const QByteArray& frame);
    void SetBaud(int baud);
    void Finish(TFlashEnd end, const QString& text);

    TFlashTimes FTimes;
    QSerialPort FPort;
    QString FPortName;  // as chosen; the port itself keeps only the last part
    QTimer FReplyTimer;
    TState FState = Idle;
    int FBaud = LoadBaud;
    QList<QByteArray> FLines;
    int FLineCount = 0;
    int FNextLine = 0;
    int FSentCount = 0;
    int FPastEnd = 0;       // empty lines sent after the file's end
    QString FLostCause;     // why the port was lost since it was last opened
    QByteArray FReply;
    bool FInReply = false;
};
