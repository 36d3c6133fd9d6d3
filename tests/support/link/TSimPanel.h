#pragma once
#include "support/TPtyPair.h"
#include "support/link/TSimMemory.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <memory>

class QSocketNotifier;

// What the simulated panel tells of itself in its identify reply.
struct TSimIdent {
    uint8_t ModelCode = 0;       // byte 4 (low four bits): the editor maps it to a model index
    uint8_t Variant = 0;         // byte 3
    uint16_t FwVersion = 110;    // bytes 5-6
    uint16_t PlcType = 4;        // bytes 7-8
    uint8_t Line1 = 0;           // byte 9: COM1 line setting
    uint8_t Line2 = 0;           // byte 10: COM2 line setting
    uint32_t DrvLength = 0;      // bytes 11-14
    uint32_t DrvStamp = 0;       // bytes 15-18; its first byte doubles as the COM3 setting

    // Chooses the model code the editor maps to this model index and memory option; false
    // (nothing changed) when no code maps to them.
    bool SetModel(int modelIndex, int memOption = 0);
};

// One request as the simulated panel received it.
struct TSimRequest {
    QByteArray Text;        // between ":" and CR LF
    bool Ok = false;        // the text decoded with a good check byte
    uint8_t Station = 0;
    char Command = 0;
    uint32_t Address = 0;   // write and read
    int Length = 0;         // write and read
    QByteArray Data;        // write data; the set-baud code
    int Baud = 0;           // line speed the request arrived at
};

// Ways the simulated panel spoils a reply.
enum class TSimFault {
    Drop,      // no reply at all
    Garble,    // a wrong check byte
    OverLong,  // more characters than a reply may have
    ErrorBit,  // the command byte with its error bit set
    Late,      // the panel stalls: the reply goes out SetLate's time later, and requests
               // that arrive meanwhile are carried out and answered after it, in order
    HangUp,    // the panel goes away on this request, unanswered (see HangUp)
};

// A panel on the far side of a pseudo-terminal pair: the editor opens PortPath() and
// talks to it in request and reply frames. Writes go into a sparse memory, reads answer
// from it, set-baud echoes the code, identify answers with Ident(). Frames are only
// answered once whole (":" to CR LF); anything outside a frame, such as a modem probe,
// is ignored and kept in Ignored(). A damaged request gets no reply, since its station
// cannot be trusted; a well-formed request the panel cannot carry out gets an error reply.
class TSimPanel final : public QObject {
    Q_OBJECT
public:
    explicit TSimPanel(QObject* parent = nullptr);
    ~TSimPanel() override;

    bool Ok() const { return FPty && FPty->Ok(); }
    // The pseudo-terminal's own name; it goes with the panel at HangUp.
    QString PortPath() const { return FPty ? FPty->SlavePath() : QString(); }
    // A name that stays across HangUp and PlugIn, as a device node names an adapter: made
    // at the first call, a link to the panel plugged in now.
    QString LinkPath();
    // The panel goes away: the editor's side of the line sees a hang-up, the link goes too.
    void HangUp();
    // A panel is there again under LinkPath(), with the same memory and settings; requests
    // received so far stay.
    void PlugIn();
    bool Plugged() const { return FPty != nullptr; }

    const TSimIdent& Ident() const { return FIdent; }
    void SetIdent(const TSimIdent& ident) { FIdent = ident; }
    // Code echoed to every set-baud request; -1 echoes the code asked for.
    void SetBaudEcho(int code) { FBaudEcho = code; }
    // Replies go out in this many pieces, delayMs apart; 1 sends each reply whole.
    void SetSplit(int pieces, int delayMs = 1);
    // How long a late reply is held; Release ends the stall at once.
    void SetLate(int ms) { FLateMs = std::max(ms, 0); }
    void Release();
    // Write replies echo the address and length as read replies do; off, a write is
    // answered with station and command only.
    void SetWriteEcho(bool on) { FWriteEcho = on; }
    // Panels of models 7 and later keep their page table in their own byte order: 32-bit
    // entries written into [start, end) big-endian are held (and read back) low byte first.
    void SetOwnOrderTable(uint32_t start, uint32_t end) { FOwnStart = start, FOwnEnd = end; }
    // Spoils the replies to count requests of the given command (0: any), after letting
    // the first `after` of them pass. Faults are used in the order they were injected.
    void Inject(TSimFault fault, int count = 1, char command = 0, int after = 0);

    TSimMemory& Memory() { return FMemory; }
    const TSimMemory& Memory() const { return FMemory; }
    const QList<TSimRequest>& Requests() const { return FRequests; }
    // Requests of one command, in order.
    QList<TSimRequest> Requests(char command) const;
    QByteArray Ignored() const { return FIgnored; }
    // Forgets the requests, ignored bytes, pending faults and unsent replies; the memory stays.
    void Clear();

private:
    struct TPendingFault {
        TSimFault Fault;
        char Command;
        int After;
        int Left;
    };

    void Attach();
    void ReadMaster();
    void TakeFrame(const QByteArray& text);
    QByteArray Answer(TSimRequest& req, const QByteArray& bytes);
    bool TakeFault(char command, TSimFault& fault);
    void Send(const QByteArray& text);
    void Flush();
    void Resume();
    int LineSpeed() const;

    TSimIdent FIdent;
    int FBaudEcho = -1;
    int FSplitPieces = 1;
    int FSplitDelayMs = 1;
    int FLateMs = 0;
    bool FWriteEcho = false;
    uint32_t FOwnStart = 0, FOwnEnd = 0;
    QTimer FStall;          // runs while a late reply is held
    QByteArray FLateReply;
    QList<QByteArray> FHeld;  // requests that arrived during the stall
    QList<TPendingFault> FFaults;

    std::unique_ptr<TPtyPair> FPty;
    std::unique_ptr<QTemporaryDir> FLinkDir;
    QString FLink;
    QSocketNotifier* FReadNotifier = nullptr;
    QSocketNotifier* FWriteNotifier = nullptr;
    QTimer FPace;     // gap between the pieces of a split reply
    QByteArray FPending;
    QList<QByteArray> FOut;

    TSimMemory FMemory;
    QList<TSimRequest> FRequests;
    QByteArray FIgnored;
};
