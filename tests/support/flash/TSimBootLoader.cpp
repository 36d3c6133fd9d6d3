/*
 * Plays the boot loader's side of the line. The notifier wakes ReadMaster, which gathers bytes in
 * FPending, cuts frames at CR LF and records each in FFrames before Answer picks a reply from the
 * script. The number of recorded frames gives a frame its meaning: the first since construction or
 * Clear() is the start command, later ones are data lines. PlugIn keeps that count, so a device
 * plugged in again carries on with data lines.
 */
#include "support/flash/TSimBootLoader.h"

#include <QFile>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <unistd.h>

TSimBootLoader::TSimBootLoader(TBootScript script) : FScript(std::move(script))
{
    if (FDir.isValid())
        FLink = FDir.filePath(QStringLiteral("ttyBoot"));
    PlugIn();
}

TSimBootLoader::~TSimBootLoader()
{
    // Children are deleted only in QObject's destructor, after FPty has closed the descriptor, so
    // the notifier watching it goes here first.
    delete FNotifier;
    FNotifier = nullptr;
}

void TSimBootLoader::HangUp()
{
    // Also called from the notifier's own signal: it goes once that has returned.
    if (FNotifier) {
        FNotifier->setEnabled(false);
        FNotifier->deleteLater();
        FNotifier = nullptr;
    }
    FPty.reset();
    // The device node goes with the device: a pseudo-terminal number set free is soon
    // another process's.
    if (!FLink.isEmpty())
        QFile::remove(FLink);
}

void TSimBootLoader::PlugIn()
{
    HangUp();
    FPending.clear();
    FPty = std::make_unique<TPtyPair>(true);
    if (!FPty->Ok() || FLink.isEmpty())
        return;
    QFile::remove(FLink);
    // An empty FLink makes Ok() false.
    if (!QFile::link(FPty->SlavePath(), FLink))
        FLink.clear();
    FNotifier = new QSocketNotifier(FPty->Master(), QSocketNotifier::Read, this);
    connect(FNotifier, &QSocketNotifier::activated, this, &TSimBootLoader::ReadMaster);
}

QList<QByteArray> TSimBootLoader::DataLines() const
{
    QList<QByteArray> lines;
    for (qsizetype i = 1; i < FFrames.size(); ++i)
        lines.append(FFrames[i].Text);
    return lines;
}

void TSimBootLoader::Clear()
{
    FFrames.clear();
    FPending.clear();
    FPastEnd = 0;
}

void TSimBootLoader::ReadMaster()
{
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(FPty->Master(), buf, sizeof buf);
        // The master is non-blocking, so read returns -1 once the line is drained instead of
        // waiting.
        if (n <= 0)
            break;
        FPending.append(buf, n);
    }
    // The speed now is the one the bytes were sent at: the updater changes it only
    // after an answer.
    const int baud = FPty->LineSpeed();
    // FPty is tested on each round because Answer may hang up while further frames are still
    // pending.
    for (qsizetype end; FPty && (end = FPending.indexOf("\r\n")) >= 0;) {
        QByteArray frame = FPending.left(end);
        FPending.remove(0, end + 2);
        if (frame.startsWith(':'))
            frame.remove(0, 1);
        FFrames.append({frame, baud, {}});
        Answer(frame);
    }
}

void TSimBootLoader::Answer(const QByteArray& frame)
{
    if (FFrames.size() == 1) {
        if (!FScript.Greeting.isEmpty())
            Reply(FScript.Greeting);
        return;
    }
    // Two frames recorded, the start command and one line, give index 0: the first data line.
    const int index = int(FFrames.size()) - 2;
    if (FScript.SilentFrom >= 0 && index >= FScript.SilentFrom)
        return;
    if (index == FScript.HangUpAt)
        return HangUp();
    if (index == FScript.ErrorAt)
        return Reply("Error !!!!!!!!!");
    if (index == FScript.EndAt)
        return Reply("S7");
    if (index == FScript.GarbleAt)
        return Reply(FScript.Garbled);
    const char type = frame.size() >= 2 ? frame[1] : '1';
    const bool last = frame.startsWith('S') && (type == '7' || type == '8' || type == '9');
    // With AskPastEnd 2 the termination record and the frame after it get "S1", and the third gets
    // "S7". FPastEnd above 0 keeps later frames in this branch whatever their type.
    if (last || FPastEnd > 0) {
        if (FPastEnd < FScript.AskPastEnd) {
            ++FPastEnd;
            return Reply("S1");
        }
        return Reply("S7");
    }
    Reply(QByteArray("S") + type);
}

void TSimBootLoader::Reply(const QByteArray& text)
{
    FFrames.back().Reply = text;
    const QByteArray bytes = FScript.Noise + ":" + text + "\r\n";
    if (!FScript.Split) {
        Write(bytes);
        return;
    }
    // Byte i goes out after i ms. The device may be gone by then, which Write checks.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        QTimer::singleShot(int(i), Qt::PreciseTimer, this, [this, b = bytes.mid(i, 1)] { Write(b); });
}

void TSimBootLoader::Write(const QByteArray& bytes)
{
    if (!FPty)
        return;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(FPty->Master(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
}
