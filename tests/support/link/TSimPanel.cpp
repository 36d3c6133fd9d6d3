/*
 * Simulates a panel on the master side of a pseudo-terminal, driven by Qt's event loop. ReadMaster
 * cuts incoming bytes into frames, TakeFrame logs each request and applies a pending fault, and
 * Answer carries it out on FMemory and FIdent. Replies queue in FOut through Send; Flush writes
 * them and is called again by FPace or the write notifier. While FStall runs, frames wait in FHeld
 * until Resume. A fault can hang up in the middle of this path and reset FPty, so code that calls
 * TakeFrame in a loop tests FPty before going on.
 */
#include "support/link/TSimPanel.h"

#include "link/TPanelFrame.h"

#include <QDir>
#include <QFile>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <unistd.h>

namespace {

uint32_t Long(const QByteArray& b, int i)
{
    // most significant byte first
    return uint32_t(uint8_t(b[i])) << 24 | uint32_t(uint8_t(b[i + 1])) << 16
           | uint32_t(uint8_t(b[i + 2])) << 8 | uint32_t(uint8_t(b[i + 3]));
}

void AppendWord(QByteArray& b, uint16_t v)
{
    b.append(char(v >> 8)).append(char(v));
}

void AppendLong(QByteArray& b, uint32_t v)
{
    AppendWord(b, uint16_t(v >> 16));
    AppendWord(b, uint16_t(v));
}

bool InAddressSpace(uint32_t address, int n)
{
    // Summed in 64 bits so it cannot wrap: 4 bytes at 0xFFFFFFFC just fit, 5 do not.
    return uint64_t(address) + uint64_t(n) <= uint64_t(1) << 32;
}

// Frame bytes (station first) as reply text, with the given check byte.
QByteArray ReplyText(const QByteArray& bytes, uint8_t check)
{
    QByteArray text = ":" + bytes.toHex().toUpper();
    text += QByteArray(1, char(check)).toHex().toUpper();
    text += "\r\n";
    return text;
}

// Bytes of an over-long reply: more than the receive buffer's characters.
constexpr int OverLongBytes = TPanelFrame::MaxReplyText / 2 + 10;

} // namespace

bool TSimIdent::SetModel(int modelIndex, int memOption)
{
    for (int code = 0; code < 16; ++code) {
        // The mapped byte holds the model index in its low four bits and the memory option in its
        // high four: 0x13 is model 3 with option 1. The lowest matching code is taken.
        const uint8_t mapped = TPanelFrame::ModelByte(uint8_t(code));
        if ((mapped & 0x0F) == modelIndex && mapped >> 4 == memOption) {
            ModelCode = uint8_t(code);
            return true;
        }
    }
    return false;
}

TSimPanel::TSimPanel(QObject* parent) : QObject(parent)
{
    FPace.setSingleShot(true);
    FPace.setTimerType(Qt::PreciseTimer);
    connect(&FPace, &QTimer::timeout, this, &TSimPanel::Flush);
    FStall.setSingleShot(true);
    FStall.setTimerType(Qt::PreciseTimer);
    connect(&FStall, &QTimer::timeout, this, &TSimPanel::Resume);
    Attach();
}

TSimPanel::~TSimPanel()
{
    // Deleted here because the QObject base would delete its children only after the member FPty
    // is gone, leaving notifiers on a descriptor that had lost its owner.
    delete FReadNotifier;
    delete FWriteNotifier;
}

void TSimPanel::Attach()
{
    FPty = std::make_unique<TPtyPair>(true);
    if (!FPty->Ok())
        return;
    FReadNotifier = new QSocketNotifier(FPty->Master(), QSocketNotifier::Read, this);
    connect(FReadNotifier, &QSocketNotifier::activated, this, &TSimPanel::ReadMaster);
    FWriteNotifier = new QSocketNotifier(FPty->Master(), QSocketNotifier::Write, this);
    // Enabled only while Flush waits for room; a writable descriptor would otherwise signal over
    // and over.
    FWriteNotifier->setEnabled(false);
    connect(FWriteNotifier, &QSocketNotifier::activated, this, [this] {
        FWriteNotifier->setEnabled(false);
        Flush();
    });
}

QString TSimPanel::LinkPath()
{
    // While unplugged no new link is made, but a path made earlier is still returned.
    if (FLink.isEmpty() && FPty) {
        if (!FLinkDir)
            FLinkDir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/KivSimXXXXXX"));
        const QString link = FLinkDir->filePath(QStringLiteral("ttyKIV0"));
        if (QFile::link(FPty->SlavePath(), link))
            FLink = link;
    }
    return FLink;
}

void TSimPanel::HangUp()
{
    // Also called from the read notifier's own signal: the notifiers go once it has returned.
    for (QSocketNotifier** n : {&FReadNotifier, &FWriteNotifier}) {
        // Already null after an earlier HangUp, which happens when PlugIn follows one.
        if (!*n)
            continue;
        (*n)->setEnabled(false);
        (*n)->deleteLater();
        *n = nullptr;
    }
    FPty.reset();
    FPending.clear();
    FOut.clear();
    FPace.stop();
    FStall.stop();
    FLateReply.clear();
    FHeld.clear();
    // The device node goes with the device: a pseudo-terminal number set free is soon
    // another process's.
    if (!FLink.isEmpty())
        QFile::remove(FLink);
}

void TSimPanel::PlugIn()
{
    // Removes the old link first, since QFile::link does not replace an existing file. If linking
    // fails, FLink is emptied and LinkPath tries again.
    HangUp();
    Attach();
    if (!FLink.isEmpty() && FPty->Ok() && !QFile::link(FPty->SlavePath(), FLink))
        FLink.clear();
}

void TSimPanel::SetSplit(int pieces, int delayMs)
{
    FSplitPieces = std::max(pieces, 1);
    FSplitDelayMs = std::max(delayMs, 0);
}

void TSimPanel::Inject(TSimFault fault, int count, char command, int after)
{
    if (count > 0)
        FFaults.append({fault, command, std::max(after, 0), count});
}

QList<TSimRequest> TSimPanel::Requests(char command) const
{
    QList<TSimRequest> out;
    for (const TSimRequest& r : FRequests)
        if (r.Ok && r.Command == command)
            out.append(r);
    return out;
}

void TSimPanel::Clear()
{
    FRequests.clear();
    FIgnored.clear();
    FFaults.clear();
    FPending.clear();
    FOut.clear();
    FPace.stop();
    FStall.stop();
    FLateReply.clear();
    FHeld.clear();
}

void TSimPanel::Release()
{
    if (!FStall.isActive())
        return;
    // Stopped before Resume, because TakeFrame would put the held frames back into FHeld while the
    // timer is active.
    FStall.stop();
    Resume();
}

// The stall is over: the held reply goes out, then what arrived meanwhile is taken in order
// (which may stall again).
void TSimPanel::Resume()
{
    Send(FLateReply);
    // Cleared before the held frames are taken, as one of them may meet another Late fault and set
    // a new reply. FHeld is emptied first for the same reason: the frames after that one are
    // appended to it again.
    FLateReply.clear();
    const QList<QByteArray> held = std::exchange(FHeld, {});
    for (const QByteArray& text : held) {
        if (!FPty)
            return;
        TakeFrame(text);
    }
}

int TSimPanel::LineSpeed() const
{
    return FPty ? FPty->LineSpeed() : 0;
}

void TSimPanel::ReadMaster()
{
    if (!FPty)
        return;
    char buf[4096];
    // Reads until nothing is left, so the master must be non-blocking, or the last read would
    // wait.
    for (;;) {
        const ssize_t n = ::read(FPty->Master(), buf, sizeof buf);
        if (n > 0) {
            FPending.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;
    }
    for (;;) {
        const qsizetype start = FPending.indexOf(':');
        if (start < 0) {
            FIgnored += FPending;
            FPending.clear();
            return;
        }
        FIgnored += FPending.left(start);
        FPending.remove(0, start);
        const qsizetype end = FPending.indexOf("\r\n");
        const qsizetype restart = FPending.indexOf(':', 1);
        // In ":01:02" with CR LF after it, the second colon at 3 comes before the end at 6, so
        // "01" is taken as a cut frame and the rest stays for the next round.
        if (restart >= 0 && (end < 0 || restart < end)) {
            // a new frame began before this one ended: this one is cut
            TakeFrame(FPending.mid(1, restart - 1));
            if (!FPty)
                return;  // hung up on it
            FPending.remove(0, restart);
            continue;
        }
        if (end < 0) {
            // The panel's receive buffer is as long as the editor's; an overrun is dropped.
            if (FPending.size() > 1 + TPanelFrame::MaxReplyText) {
                TakeFrame(FPending.mid(1));
                FPending.clear();
            }
            return;
        }
        const QByteArray frame = FPending.mid(1, end - 1);
        // Removed before TakeFrame runs, since a hang-up there clears FPending.
        FPending.remove(0, end + 2);
        TakeFrame(frame);
        if (!FPty)
            return;
    }
}

void TSimPanel::TakeFrame(const QByteArray& text)
{
    // Held frames are neither decoded nor logged yet, so Requests shows them only after the stall.
    if (FStall.isActive()) {
        FHeld.append(text);
        return;
    }
    TSimRequest req;
    req.Text = text;
    req.Baud = LineSpeed();
    QByteArray bytes;
    // Decode is given the CR LF again, which ReadMaster cut off.
    req.Ok = TPanelFrame::Decode(text + "\r\n", bytes) == TPanelFrame::TError::Ok;
    if (!req.Ok) {
        FRequests.append(req);
        return;
    }
    req.Station = uint8_t(bytes[0]);
    req.Command = bytes[1];
    // Answer also fills in the request's address, length and data, so the request is logged
    // afterwards. A fault spoils only the reply: a write whose reply is dropped has still changed
    // the memory.
    QByteArray reply = Answer(req, bytes);
    FRequests.append(req);

    TSimFault fault;
    if (!TakeFault(req.Command, fault)) {
        Send(ReplyText(reply, TPanelFrame::CheckByte(reply)));
        return;
    }
    switch (fault) {
    case TSimFault::Drop:
        return;
    case TSimFault::Garble:
        // Adding one modulo 256 gives a different byte for every value; 0xFF becomes 0x00.
        Send(ReplyText(reply, uint8_t(TPanelFrame::CheckByte(reply) + 1)));
        return;
    case TSimFault::OverLong:
        // Each padded byte becomes two hex characters, which takes the text past MaxReplyText. The
        // check byte covers the padding, so only the length is wrong.
        reply.append(QByteArray(std::max<qsizetype>(OverLongBytes - reply.size(), 0), '\0'));
        Send(ReplyText(reply, TPanelFrame::CheckByte(reply)));
        return;
    case TSimFault::Late:
        FLateReply = ReplyText(reply, TPanelFrame::CheckByte(reply));
        FStall.start(FLateMs);
        return;
    case TSimFault::HangUp:
        HangUp();
        return;
    case TSimFault::ErrorBit:
        reply.truncate(2);
        reply[1] = char(uint8_t(reply[1]) | TPanelFrame::ErrorBit);
        Send(ReplyText(reply, TPanelFrame::CheckByte(reply)));
        return;
    }
}

// Carries out a decoded request (bytes: station first, check byte last) and returns the
// reply's bytes without the check byte.
QByteArray TSimPanel::Answer(TSimRequest& req, const QByteArray& bytes)
{
    QByteArray out;
    out.append(char(req.Station)).append(req.Command);
    // Used before anything more is appended, so an error reply is just the station and the flagged
    // command.
    const auto refuse = [&out] {
        out[1] = char(uint8_t(out[1]) | TPanelFrame::ErrorBit);
        return out;
    };
    const qsizetype size = bytes.size();
    switch (req.Command) {
    case TPanelFrame::CmdWrite:
    case TPanelFrame::CmdRead: {
        // Station, command, four address bytes, length and check byte make 8, the least that holds
        // a length to read.
        if (size < 8)
            return refuse();
        req.Address = Long(bytes, 2);
        req.Length = uint8_t(bytes[6]);
        const bool write = req.Command == TPanelFrame::CmdWrite;
        // A write of 4 bytes must be 7 + 4 + 1 = 12 bytes long, a read always 8.
        const qsizetype expected = 7 + (write ? req.Length : 0) + 1;
        if (req.Length < 1 || req.Length > TPanelFrame::MaxBlock || size != expected
            || !InAddressSpace(req.Address, req.Length))
            return refuse();
        if (write) {
            req.Data = bytes.mid(7, req.Length);
            QByteArray held = req.Data;
            // Turns whole 4-byte entries around: 00 00 12 34 is held as 34 12 00 00, while
            // req.Data keeps the order sent. The default empty range switches this off.
            if (req.Address >= FOwnStart && req.Address < FOwnEnd && (req.Address - FOwnStart) % 4 == 0)
                for (qsizetype i = 0; i + 4 <= held.size(); i += 4)
                    std::reverse(held.begin() + i, held.begin() + i + 4);
            FMemory.Write(req.Address, held);
            if (FWriteEcho)
                out.append(bytes.mid(2, 5));
        } else {
            out.append(bytes.mid(2, 5));  // address and length as asked
            out.append(FMemory.Read(req.Address, req.Length));
        }
        return out;
    }
    case TPanelFrame::CmdEnd:
        return size == 3 ? out : refuse();
    case TPanelFrame::CmdIdentify:
        if (size != 3)
            return refuse();
        // The order of the appends sets the byte positions listed in TSimIdent: this zero is byte
        // 2, so Variant becomes byte 3. The reply has 21 bytes.
        out.append('\0');
        out.append(char(FIdent.Variant));
        out.append(char(FIdent.ModelCode & 0x0F));
        AppendWord(out, FIdent.FwVersion);
        AppendWord(out, FIdent.PlcType);
        out.append(char(FIdent.Line1)).append(char(FIdent.Line2));
        AppendLong(out, FIdent.DrvLength);
        AppendLong(out, FIdent.DrvStamp);
        out.append(2, '\0');
        return out;
    case TPanelFrame::CmdSetBaud:
        if (size != 4)
            return refuse();
        // The code is only recorded and echoed; the line speed is not changed here.
        req.Data = bytes.mid(2, 1);
        out.append(FBaudEcho < 0 ? bytes[2] : char(FBaudEcho));
        return out;
    default:
        return refuse();
    }
}

bool TSimPanel::TakeFault(char command, TSimFault& fault)
{
    for (qsizetype i = 0; i < FFaults.size(); ++i) {
        TPendingFault& f = FFaults[i];
        if (f.Command != 0 && f.Command != command)
            continue;
        // With count 2 and after 1, the first matching request passes, the next two are spoiled
        // and the entry is removed. Returning here keeps later faults from counting a request that
        // an earlier one let pass.
        if (f.After > 0) {
            --f.After;
            return false;
        }
        fault = f.Fault;
        if (--f.Left == 0)
            FFaults.removeAt(i);
        return true;
    }
    return false;
}

void TSimPanel::Send(const QByteArray& text)
{
    if (FSplitPieces <= 1) {
        FOut.append(text);
    } else {
        // Rounded up, so there are never more pieces than asked: 10 characters in 4 pieces go out
        // as 3, 3, 3 and 1.
        const qsizetype step = std::max<qsizetype>(1, (text.size() + FSplitPieces - 1) / FSplitPieces);
        for (qsizetype i = 0; i < text.size(); i += step)
            FOut.append(text.mid(i, step));
    }
    // If the gap timer or write notifier is active, Flush will be called anyway; calling it now
    // would cut the gap short.
    if (!FPace.isActive() && FWriteNotifier && !FWriteNotifier->isEnabled())
        Flush();
}

void TSimPanel::Flush()
{
    while (FPty && !FOut.isEmpty()) {
        QByteArray& piece = FOut.first();
        const ssize_t n = ::write(FPty->Master(), piece.constData(), size_t(piece.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            FWriteNotifier->setEnabled(true);
            return;
        }
        if (n <= 0) {
            FOut.clear();  // the far side is gone
            return;
        }
        // After a partial write the rest stays first in the queue, so no bytes are lost or
        // reordered.
        piece.remove(0, n);
        if (!piece.isEmpty())
            continue;
        FOut.removeFirst();
        // The gap also separates the last piece of one reply from the first of the next.
        if (FSplitPieces > 1 && !FOut.isEmpty()) {
            FPace.start(FSplitDelayMs);
            return;
        }
    }
}
