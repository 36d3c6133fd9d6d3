#pragma once
#include "support/TPtyPair.h"
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class QSocketNotifier;

// What the simulated boot loader answers, and the faults it injects.
struct TBootScript {
    QByteArray Greeting = "OK";  // answer to the start command; empty: none
    int SilentFrom = -1;         // no answer from this data line on (0 = the first)
    int ErrorAt = -1;            // answers this data line with the error text
    int GarbleAt = -1;           // answers this data line with Garbled
    int EndAt = -1;              // answers this data line with "S7", the end
    int HangUpAt = -1;           // goes away (hangs up) on this data line, unanswered
    QByteArray Garbled = "?x#";
    int AskPastEnd = 0;          // asks for this many lines after the termination
    bool Split = false;          // each reply byte written on its own, 1 ms apart
    QByteArray Noise;            // bytes sent before every reply's ":"
};

// One frame as the boot loader received it.
struct TBootFrame {
    QByteArray Text;   // between ":" and CR LF
    int Baud = 0;      // line speed when it arrived (pseudo-terminals keep no parity)
    QByteArray Reply;  // what the boot loader answered to it; empty: nothing
};

// A panel boot loader on the far side of a pseudo-terminal pair. The updater opens
// PortPath(), a link that names the pair's far end as a device node names an adapter:
// HangUp() takes the device away, PlugIn() brings a new one under the same name. The
// simulator answers the start command with Greeting and every data line
// with "S" and the line's record type ("S7" for a termination record), unless the
// script injects a fault. It records every frame with the line speed it arrived at.
class TSimBootLoader final : public QObject {
    Q_OBJECT
public:
    explicit TSimBootLoader(TBootScript script = {});
    ~TSimBootLoader() override;

    bool Ok() const { return FPty && FPty->Ok() && !FLink.isEmpty(); }
    QString PortPath() const { return FLink; }
    // The device goes away: the updater's side of the line sees a hang-up.
    void HangUp();
    // A device is there again under PortPath(); frames received so far stay.
    void PlugIn();
    bool Plugged() const { return FPty != nullptr; }
    void SetScript(const TBootScript& script) { FScript = script; }
    const QList<TBootFrame>& Frames() const { return FFrames; }
    // Data lines received (frames after the start command).
    QList<QByteArray> DataLines() const;
    void Clear();

private:
    void ReadMaster();
    void Answer(const QByteArray& frame);
    void Reply(const QByteArray& text);
    void Write(const QByteArray& bytes);

    TBootScript FScript;
    QTemporaryDir FDir;
    QString FLink;
    std::unique_ptr<TPtyPair> FPty;
    QSocketNotifier* FNotifier = nullptr;
    QByteArray FPending;
    QList<TBootFrame> FFrames;
    int FPastEnd = 0;
};
