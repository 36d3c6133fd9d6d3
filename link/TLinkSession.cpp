/*
 * Runs one transfer with the panel as a state machine in which an accepted reply brings on the
 * next request. Received cuts the incoming characters into replies and drops stale ones; Step uses
 * a reply according to FState, and SendNext picks what to send after it. FCurAddr steers both
 * directions: WriteNext and ReadNext find the memory region that holds it and move one block,
 * after which it advances or jumps to the next region. Success, failure and a stop by the user all
 * end in Close.
 */
#include "link/TLinkSession.h"

#include <cstring>

namespace {
// Both ends meet at this rate. Step moves the line to the chosen rate only after the panel has
// echoed its code.
constexpr int HandshakeRate = 9600;
constexpr uint16_t OldestFirmware = 90;
constexpr int Block = TPanelFrame::MaxBlock;

// Copies up to n bytes of src into dst at pos, never past dst's end.
void CopyInto(QByteArray& dst, qsizetype pos, QByteArrayView src)
{
    if (pos < 0 || pos >= dst.size())
        return;
    // Bytes that do not fit are dropped: 10 bytes put at position 60 of a 64-byte buffer leave
    // only the first 4 there.
    const qsizetype n = qMin(src.size(), dst.size() - pos);
    if (n > 0)
        std::memcpy(dst.data() + pos, src.data(), size_t(n));
}
} // namespace

TLinkSession::TLinkSession(TSend send, TSetRate setRate, TLinkTimes times, QObject* parent)
    : QObject(parent), FSend(std::move(send)), FSetRate(std::move(setRate)), FTimes(times)
{
    // One shot per frame: SendFrame starts the timer anew for each request and each resend.
    FTimer.setSingleShot(true);
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, &TLinkSession::TimeOut);
}

// Returns false and changes nothing while a transfer runs, without a host or without a job.
// Otherwise it wipes what the last transfer left and sends the first request. The host must stay
// alive until the transfer has ended, since later steps call it.
bool TLinkSession::Start(TLinkJob job, uint8_t station, int baud, TLinkHost* host)
{
    if (Running() || !host || job == TLinkJob::None)
        return false;
    FJob = job;
    FHost = host;
    FMap = host->MemMap();
    FIdent = {};
    FStation = station;
    FBaud = baud;
    FRetry = 0;
    FMessage = 0;
    FText.clear();
    FReader.Reset();
    FDown = {};
    FUp = {};
    FDrvOpen = false;
    FDrvPos = 0;
    FParaBuf.clear();
    FPageTable.clear();
    FImage.clear();
    FPos = 0;
    FReadLen = Block;
    FBarPos = 0;
    FBarMax = 0;
    FActive = true;
    FWrote = false;
    FOutcome = TOutcome::Running;
    FState = TComState::csBaud;
    FCurAddr = 0;
    // The line has to be at the handshake rate before the request leaves. The request's single
    // data byte names the rate to change to.
    FSetRate(HandshakeRate);
    const char code = char(TPanelFrame::BaudCode(FBaud));
    SendRequest(TPanelFrame::CmdSetBaud, 0, QByteArrayView(&code, 1), 1);
    return true;
}

void TLinkSession::SendFrame(const QByteArray& text)
{
    FTxText = text;  // kept for a resend
    FSend(text);
    // With Timed off no timer runs, so a silent panel keeps the session waiting until Stop is
    // called.
    if (FTimes.Timed)
        FTimer.start(FTimes.TimeoutMs);
}

// Every new request (not a resend) moves the progress bar when it carries bulk data, once
// it is on its way.
void TLinkSession::SendRequest(char command, quint32 address, QByteArrayView data, int length)
{
    const QByteArray text = TPanelFrame::Request(FStation, command, address, data, length);
    // An empty text means no frame could be built. The transfer is closed here, yet the caller
    // carries on after the call, so it must not assume that the session is still running.
    if (text.isEmpty()) {
        Close(TOutcome::Stopped, 0, QStringLiteral("Internal error: a request of %1 bytes.").arg(length));
        return;
    }
    FReqCmd = command;
    // Once set, this holds for the rest of the transfer; only Start clears it.
    FWrote |= command == TPanelFrame::CmdWrite;
    FReqAddr = address;
    FReqLen = length;
    // The request goes out before anything is shown: the panel works on it meanwhile.
    SendFrame(text);
    // Callers advance FCurAddr after this call, so here it is still the address of the current
    // request. Advancing it earlier would count the last block of a region for whatever comes
    // next.
    const quint32 a = FCurAddr;
    const TRange bulk[] = {{FMap.ObjDataAddr, FMap.ObjDataAddrEnd}, {FMap.StartCanvas, FMap.EndCanvas},
                           {FMap.MainMenuAddr, FMap.MainMenuEnd},  {FMap.CommCodeAddr, FMap.CommCodeAddrEnd},
                           {FMap.RcpAddr, FMap.RcpEnd},            {FMap.RcpInfoAddr, FMap.RcpInfoEnd}};
    bool inBulk = false;
    for (const TRange& r : bulk)
        inBulk |= r.Has(a);
    if (inBulk) {
        FBarPos += Block;
        // The bar counts whole blocks; the last one may be short, so it stops at its maximum.
        const int shown = qMin(FBarPos, FBarMax);
        // With a Block of 128 and a maximum of 300 the bar shows 128, 256 and 300, which is 42%,
        // 85% and 100%. The product is taken in 64 bits because a large image times 100 can exceed
        // an int.
        const int pct = FBarMax > 0 ? int(qint64(shown) * 100 / FBarMax) : 0;
        emit Progress(shown, FBarMax, QString::number(pct) + QLatin1Char('%'));
    } else {
        emit Progress(qMin(FBarPos, FBarMax), FBarMax, QString());
    }
    emit StatusText(2, QString::fromLatin1(text).trimmed());
}

void TLinkSession::Received(QByteArrayView chars)
{
    // A reply after the transfer ended (abandoned or done) must not continue it.
    while (!chars.isEmpty() && Running()) {
        // The reader stops at the end of one reply, so characters that arrived behind it stay in
        // chars for the next round of the loop.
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
            // Reply() refers to the reader's own member, which Reset replaces, so the reply is
            // copied first. The reset comes before Step so that the next reply is collected from
            // the start.
            const TPanelReply reply = FReader.Reply();
            FReader.Reset();
            // An answer to an earlier request: the wait (and its time-out) goes on.
            if (!Answers(reply))
                break;
            FTimer.stop();
            if (reply.IsError()) {
                Close(TOutcome::BadReply, MsgBadReply);
                return;
            }
            // Resends are counted per request: an accepted reply gives the next request its full
            // number again.
            FRetry = 0;
            Step(reply);
            break;
        }
        }
    }
}

// Tells the reply to the outstanding request from a late one, which can turn up after a resend.
// Taking a late read reply as current would put its data at the wrong address.
bool TLinkSession::Answers(const TPanelReply& reply) const
{
    // The error bit is masked out so that a refusal still matches the command it refuses.
    if ((reply.Command() & ~TPanelFrame::ErrorBit) != quint8(FReqCmd))
        return false;
    // An error reply carries nothing more to compare; it refuses this request.
    if (reply.IsError())
        return true;
    constexpr int AddrEcho = 2 + 4 + 1;  // station, command, address, check byte
    switch (FReqCmd) {
    case TPanelFrame::CmdRead:
        // Too short to carry the echo: taken, and refused for its missing data.
        if (reply.Size() < AddrEcho + 1)
            return true;
        // Byte 0 is the station, byte 1 the command, bytes 2 to 5 the address and byte 6 the
        // length. Both address and length must agree, as the data is stored by what was asked for.
        return reply.Long(2) == FReqAddr && reply.At(6) == FReqLen;
    case TPanelFrame::CmdWrite:
        // The short reply (station, command, check byte) cannot tell one write from another.
        return reply.Size() < AddrEcho || reply.Long(2) == FReqAddr;
    default:
        return true;
    }
}

// Uses up one accepted reply. A branch that returns early has ended the transfer; the others fall
// through to SendNext, which sends exactly what the new state asks for.
void TLinkSession::Step(const TPanelReply& reply)
{
    switch (FState) {
    case TComState::csBaud:
        if (reply.Size() < TPanelFrame::ReplySize(TPanelFrame::CmdSetBaud) ||
            reply.At(2) != TPanelFrame::BaudCode(FBaud)) {
            Close(TOutcome::Stopped, 0, QStringLiteral("Set Baud Rate Fail!!"));
            return;
        }
        // Not earlier: the confirmation itself still arrives at the handshake rate, and the
        // identify request is the first to go out at the new one.
        FSetRate(FBaud);
        FIdent.Variant = 0;
        break;
    case TComState::csIdent:
        if (!Identify(reply))
            return;
        break;
    case TComState::csRead:
        if (!TakeRead(reply))
            return;
        break;
    case TComState::csDone:
        Close(TOutcome::Complete, MsgComplete);
        return;
    default:
        break;  // a write is answered with nothing beyond its check
    }
    SendNext();
}

void TLinkSession::SendNext()
{
    // Step may arrive here after a handler has closed the transfer, and nothing more may be sent
    // then.
    if (!Running())
        return;
    switch (FState) {
    case TComState::csBaud:
        FCurAddr = 0;
        FState = TComState::csIdent;
        SendRequest(TPanelFrame::CmdIdentify);
        break;
    case TComState::csIdent:
        // Downloads left this state during identification.
        if (FJob == TLinkJob::Upload) {
            FCurAddr = FMap.ParaAddr;
            FState = TComState::csRead;
            FReadLen = Block;
            ShowAddr();
            SendRequest(TPanelFrame::CmdRead, FCurAddr, {}, FReadLen);
        }
        break;
    case TComState::csWrite:
        WriteNext();
        break;
    case TComState::csEnd:
        // The state changes before the end command goes out, so that the reply to it is what
        // completes the transfer.
        FState = TComState::csDone;
        SendRequest(TPanelFrame::CmdEnd);
        break;
    case TComState::csRead:
        ReadNext();
        break;
    default:
        break;
    }
}

void TLinkSession::TimeOut()
{
    if (!Running())
        return;
    // With Resends at 3 a request goes out four times in all before the transfer is given up.
    if (FRetry < FTimes.Resends) {
        ++FRetry;
        // Half a reply may have been collected; it must not be joined to the answer to the resend.
        FReader.Reset();
        SendFrame(FTxText);
        return;
    }
    FRetry = 0;
    Close(TOutcome::TimedOut, MsgTimedOut);
}

void TLinkSession::Stop(int message, const QString& text)
{
    // A transfer that has already ended keeps its own outcome and message.
    if (Running())
        Close(TOutcome::Stopped, message, text);
}

// The single way out of a transfer. Session state is settled and the buffers are emptied before
// the host or any slot is called, and Finished is the last statement, so nothing here overwrites a
// transfer that a slot starts in answer to it.
void TLinkSession::Close(TOutcome outcome, int message, const QString& text)
{
    FTimer.stop();
    FActive = false;
    FOutcome = outcome;
    FMessage = message;
    FText = text;
    if (outcome != TOutcome::Complete)
        FState = TComState::csStop;
    FDrvOpen = false;
    FSetRate(FBaud);

    const bool handOver = outcome == TOutcome::Complete && FJob == TLinkJob::Upload;
    // The upload moves to a local so that the members can be cleared before the host works on it.
    TUpload up;
    if (handOver) {
        FUp.Image = FImage;
        up = std::move(FUp);
    }
    FUp = {};
    FDown = {};
    FImage.clear();
    FParaBuf.clear();
    FPageTable.clear();
    // The project is rebuilt before anyone hears of the end, so what the end says can
    // tell whether the upload was taken whole.
    if (handOver && FHost)
        FHost->UploadDone(up);
    emit Finished(outcome);
}

// ---- identification ----

bool TLinkSession::Identify(const TPanelReply& reply)
{
    if (reply.Size() < TPanelFrame::ReplySize(TPanelFrame::CmdIdentify)) {
        Close(TOutcome::BadReply, MsgBadReply);
        return false;
    }
    TPanelIdent id;
    // One mapped byte holds two values: 0x27 gives model index 7 and memory option 2.
    const uint8_t mapped = TPanelFrame::ModelByte(reply.At(4));
    id.ModelIndex = mapped & 0x0F;
    id.MemOption = mapped >> 4;
    id.Variant = reply.At(3);
    id.FwVersion = reply.Word(5);
    id.PlcType = reply.Word(7);
    id.LineBytes = {reply.At(9), reply.At(10), reply.At(15)};
    id.DrvLength = reply.Long(11);
    id.DrvStamp = reply.Long(15);
    FIdent = id;

    // Every check comes before the host hears of the panel, so a refused panel leaves the
    // project as it was. A project download writes for the project's own model; user-menu
    // pages and a start-up screen go to any panel of their series, which the host checks
    // as it adopts the panel.
    if (FJob == TLinkJob::Download && id.ModelIndex != (FHost->PrjPanelModel() & 0x0F)) {
        Close(TOutcome::Stopped, MsgOtherModel);
        return false;
    }
    if (id.FwVersion < OldestFirmware) {
        Close(TOutcome::Stopped, MsgOldFirmware);
        return false;
    }
    // The system record has no size on these panels, so neither direction can move it.
    if ((FJob == TLinkJob::Download || FJob == TLinkJob::Upload) && SysInfoSize() == 0) {
        Close(TOutcome::Stopped, MsgModelNeedsFw100);
        return false;
    }
    QString error;
    if (!FHost->AdoptPanel(FJob, id, error)) {
        Close(TOutcome::Stopped, 0, error);
        return false;
    }
    // Adopting the panel can load another memory map for its memory option, so the map taken in
    // Start is replaced before any region address is used.
    FMap = FHost->MemMap();

    switch (FJob) {
    case TLinkJob::Upload:
        FUp = {};
        FUp.Ident = id;
        return true;
    case TLinkJob::Download:
        return WritePrepare();
    case TLinkJob::UserMenu:
    case TLinkJob::StartScreen: {
        const bool menu = FJob == TLinkJob::UserMenu;
        const TRange r = menu ? TRange{FMap.MainMenuAddr, FMap.MainMenuEnd} : TRange{FMap.StartCanvas, FMap.EndCanvas};
        const qsizetype room = TMemMap::Room(r.Start, r.End);
        if (menu && FHost->PackedPagesSize(FJob) > room) {
            Close(TOutcome::Stopped, MsgTooBig);
            return false;
        }
        const QByteArray packed = FHost->PackPages(FJob, room).left(room);
        // The region's buffer: what follows the packed pages goes out as zeros.
        FImage = QByteArray(room, '\0');
        CopyInto(FImage, 0, packed);
        // WriteNext takes its length from here and its bytes from FImage. With 500 packed bytes
        // and a Block of 128 it sends four blocks, the last one ending in 12 zeros from the
        // region's buffer.
        FDown.Image = packed;  // ImageLen is the packed size
        FBarPos = 0;
        FBarMax = int(packed.size());
        FState = TComState::csWrite;
        FCurAddr = r.Start;
        FPos = 0;
        return true;
    }
    case TLinkJob::None:
        break;
    }
    return false;
}

// Settles all that a download will send and measures it against the panel's regions. This happens
// before the first write, so a project that does not fit is refused while the panel's memory is
// still untouched.
bool TLinkSession::WritePrepare()
{
    FState = TComState::csWrite;
    FDown = {};
    const bool prepared = FHost->PrepareDownload(FIdent, FDown);
    if (FDown.Driver.Kind == TDrvChoice::TKind::Missing && !FDown.Driver.Name.isEmpty()) {
        Close(TOutcome::Stopped, 0, QStringLiteral("File ") + FDown.Driver.Name + QStringLiteral(" not found !!"));
        return false;
    }
    if (!prepared || FDown.Driver.Kind == TDrvChoice::TKind::Missing) {
        Close(TOutcome::Stopped, MsgTooBig);  // the pages no longer fit the image
        return false;
    }
    FDrvOpen = FDown.Driver.Kind == TDrvChoice::TKind::Send;
    FDrvPos = 0;
    // The stamp now is the chosen file's and goes into the system record. DrvLength keeps the
    // panel's own figure, which WriteNext uses when no driver is sent.
    FIdent.DrvStamp = FDown.Driver.Stamp;
    FImage = FDown.Image;

    // Nothing may run past its region on the panel: the walk below would cut it short or
    // write into the next region.
    const auto room = TMemMap::Room;
    // Four bytes an entry, with one entry more than the list has: 10 offsets need 44 bytes.
    const qsizetype tableBytes = (FDown.PgOffsetList.size() + 1) * 4;
    // WriteNext decides by the same condition whether to send recipes. If the two differed, recipe
    // data could go out without having been measured here.
    const bool rcp = Model() > 6 && RecipePresent();
    if (TPageTable::Build(FDown.PgOffsetList).isEmpty() || tableBytes > room(FMap.ObjPageAddr, FMap.ObjPageEnd) ||
        SysInfoSize() > room(FMap.ParaAddr, FMap.ParaEnd) ||
        FImage.size() > room(FMap.ObjDataAddr, FMap.ObjDataAddrEnd) ||
        (rcp && (RcpBytes() > room(FMap.RcpAddr, FMap.RcpEnd) || FDown.RcpData.size() * 2 < RcpBytes() ||
                 room(FMap.RcpInfoAddr, FMap.RcpInfoEnd) < TRcpInfoRecord::Size))) {
        Close(TOutcome::Stopped, MsgTooBig);
        return false;
    }

    FBarPos = 0;
    qint64 max = FImage.size() + qint64(PageTableCount + 1) * 4;
    if (FDrvOpen)
        max += FDown.Driver.Bytes.size();
    if (Model() == 7 || Model() == 8)
        max += qint64(FDown.WordsPerRcp) * FDown.RcpCount / 2;
    FBarMax = int(qMin<qint64>(max, INT_MAX));
    FPos = 0;
    // The walk starts at the system record, then takes the page table, the driver if one is to be
    // sent, the image, and the recipe values with their info record.
    FCurAddr = FMap.ParaAddr;
    return true;
}

// ---- writing ----

TLinkSession::TRegion TLinkSession::WriteRegion(quint32 a) const
{
    // The driver region counts only while a driver is being sent. The first match wins, so the
    // order of these tests matters wherever a model's regions overlap.
    if (FDrvOpen && TRange{FMap.CommCodeAddr, FMap.CommCodeAddrEnd}.Has(a))
        return TRegion::CommCode;
    if (TRange{FMap.ParaAddr, FMap.ParaEnd}.Has(a))
        return TRegion::Para;
    if (TRange{FMap.ObjDataAddr, FMap.ObjDataAddrEnd}.Has(a))
        return TRegion::ObjData;
    if (TRange{FMap.RcpAddr, FMap.RcpEnd}.Has(a))
        return TRegion::Rcp;
    if (TRange{FMap.RcpInfoAddr, FMap.RcpInfoEnd}.Has(a))
        return TRegion::RcpInfo;
    if (TRange{FMap.ObjPageAddr, FMap.ObjPageEnd}.Has(a))
        return TRegion::ObjPage;
    if (TRange{FMap.StartCanvas, FMap.EndCanvas}.Has(a))
        return TRegion::StartCanvas;
    if (TRange{FMap.MainMenuAddr, FMap.MainMenuEnd}.Has(a))
        return TRegion::MainMenu;
    return TRegion::None;
}

qsizetype TLinkSession::RcpBytes() const
{
    if (FJob == TLinkJob::Upload)
        return FUp.RcpInfo.ValueBytes();
    // Two bytes a value: 10 words in each of 20 recipes make 400 bytes.
    return qsizetype(FDown.WordsPerRcp) * FDown.RcpCount * 2;
}

bool TLinkSession::RecipePresent() const { return RcpBytes() > 0; }

int TLinkSession::SysInfoSize() const { return TSysInfoRecord::Size(FIdent.ModelIndex, FIdent.FwVersion); }

// Sends the block at FCurAddr and then sets the address, or the end state, for the call that
// follows the panel's reply. FPos counts the bytes already taken from the current source and has
// to restart at zero with each new region.
void TLinkSession::WriteNext()
{
    const quint32 a = FCurAddr;
    const qsizetype imageLen = FDown.Image.size();
    const bool rcp = Model() > 6 && RecipePresent();
    // After the driver or the page table: the image when there is one, else the recipe.
    const auto toImageOrOn = [&](bool image) {
        // The flag is false when the image itself has just been sent, which leaves the recipe or
        // the end.
        FPos = 0;
        if (image && imageLen > 0)
            FCurAddr = FMap.ObjDataAddr;
        else if (rcp)
            FCurAddr = FMap.RcpAddr;
        else
            FState = TComState::csEnd;
    };

    switch (WriteRegion(a)) {
    case TRegion::CommCode: {
        const QByteArray& drv = FDown.Driver.Bytes;
        // The driver goes out in whole blocks filled up with 0xFF: 300 bytes at a Block of 128
        // make three blocks, the last with 44 driver bytes and 84 of filling.
        QByteArray block(Block, char(0xFF));
        CopyInto(block, 0, QByteArrayView(drv).sliced(qMin(FDrvPos, drv.size())));
        FDrvPos += Block;
        SendRequest(TPanelFrame::CmdWrite, a, block, Block);
        FCurAddr += Block;
        if (FDrvPos >= drv.size() || FCurAddr >= FMap.CommCodeAddrEnd ||
            qint64(FCurAddr) >= qint64(FMap.CommCodeAddr) + drv.size()) {
            // Closing the driver also takes its region out of WriteRegion.
            FDrvOpen = false;
            toImageOrOn(true);
        }
        break;
    }
    case TRegion::Para: {
        const int size = SysInfoSize();
        // The record is built once, at the region's first address, and later blocks are cut from
        // the same buffer. The driver has not been sent yet at this point, so FDrvOpen still tells
        // whether the file's length or the panel's own applies.
        if (a == FMap.ParaAddr) {
            const quint32 drvLength = FDrvOpen ? quint32(FDown.Driver.Bytes.size()) : FIdent.DrvLength;
            FParaBuf = QByteArray(size, char(0xFF));
            CopyInto(FParaBuf, 0, FHost->MakeSysInfo(FIdent, drvLength, FIdent.DrvStamp));
        }
        const qsizetype off = a - FMap.ParaAddr;
        // For a record of 300 bytes and a Block of 128, offsets 0 and 128 take full blocks; at 256
        // only 44 bytes remain, which is 300 % 128.
        const int n = size - off < Block ? size % Block : Block;
        if (off >= FParaBuf.size() || n <= 0) {
            StopBadMap();
            return;
        }
        SendRequest(TPanelFrame::CmdWrite, a, QByteArrayView(FParaBuf).sliced(off, qMin<qsizetype>(n, FParaBuf.size() - off)), n);
        FCurAddr += quint32(n);
        if (off + n >= size)
            FCurAddr = FMap.ObjPageAddr;
        break;
    }
    case TRegion::ObjPage: {
        // The first address of the region is the sign to build the table; the calls after it
        // continue from FPos.
        if (a == FMap.ObjPageAddr) {
            FPageTable = TPageTable::Build(FDown.PgOffsetList);
            PageTableCount = int(FPageTable.size());
            FPos = 0;
            FParaBuf.clear();
        }
        const qsizetype remain = FPageTable.size() - FPos;
        if (remain <= 0) {
            StopBadMap();
            return;
        }
        if (remain > Block) {
            SendRequest(TPanelFrame::CmdWrite, a, QByteArrayView(FPageTable).sliced(FPos, Block), Block);
            FPos += Block;
            FCurAddr += Block;
        } else {
            SendRequest(TPanelFrame::CmdWrite, a, QByteArrayView(FPageTable).sliced(FPos), int(remain));
            // The table may go only now, since the request's text was built from a view into it.
            FPageTable.clear();
            if (FDrvOpen) {
                FPos = 0;
                FCurAddr = FMap.CommCodeAddr;
            } else {
                toImageOrOn(true);
            }
        }
        break;
    }
    case TRegion::ObjData: {
        const qsizetype n = FPos + Block > imageLen ? imageLen % Block : Block;
        // With nothing left to send, no request would go out and no reply would come to drive the
        // walk, so it moves on and calls SendNext itself.
        if (n <= 0 || FPos + n > FImage.size()) {
            toImageOrOn(false);
            SendNext();
            return;
        }
        SendRequest(TPanelFrame::CmdWrite, a, QByteArrayView(FImage).sliced(FPos, n), int(n));
        FPos += n;
        FCurAddr += quint32(n);
        if (FCurAddr >= FMap.ObjDataAddrEnd || FPos >= imageLen)
            toImageOrOn(false);
        break;
    }
    case TRegion::Rcp: {
        const qsizetype total = RcpBytes();
        const bool full = total - FPos > Block;
        // The last part is the remainder, or a full Block when the total divides evenly: at a
        // Block of 128, 300 bytes end with 44 and 256 bytes end with 128.
        const qsizetype n = full ? Block : (total % Block ? total % Block : Block);
        QByteArray block;
        for (qsizetype i = 0; i < n / 2; ++i) {
            // FPos counts bytes while RcpData holds 16-bit values, hence the halving. A value of
            // 0x1234 is sent as 0x12, 0x34.
            const qsizetype k = FPos / 2 + i;
            const quint16 v = k < FDown.RcpData.size() ? FDown.RcpData[k] : 0;
            block.append(char(v >> 8)).append(char(v));  // high byte first
        }
        SendRequest(TPanelFrame::CmdWrite, a, block, int(n));
        FPos += n;
        if (full)
            FCurAddr += Block;
        // After the last part the address has not moved, so it is FPos that shows the values are
        // done.
        if (qint64(FCurAddr) >= qint64(FMap.RcpAddr) + total || FPos >= total) {
            FPos = 0;
            FCurAddr = FMap.RcpInfoAddr;
        }
        break;
    }
    case TRegion::RcpInfo:
        SendRequest(TPanelFrame::CmdWrite, a, TRcpInfoRecord::Build(FDown.WordsPerRcp, FDown.RcpCount),
                    TRcpInfoRecord::Size);
        // The reply to this write passes through Step to SendNext, which then sends the end
        // command.
        FState = TComState::csEnd;
        break;
    case TRegion::StartCanvas:
    case TRegion::MainMenu: {
        const quint32 start = WriteRegion(a) == TRegion::MainMenu ? FMap.MainMenuAddr : FMap.StartCanvas;
        QByteArray block(Block, '\0');
        if (FPos < FImage.size())
            CopyInto(block, 0, QByteArrayView(FImage).sliced(FPos));
        SendRequest(TPanelFrame::CmdWrite, a, block, Block);
        FPos += Block;
        FCurAddr += Block;
        // Tested after sending, so even an empty set of pages writes one block of zeros before the
        // end command.
        if (qint64(FCurAddr) >= qint64(start) + imageLen)
            FState = TComState::csEnd;
        break;
    }
    case TRegion::None:
        StopBadMap();
        break;
    }
}

void TLinkSession::StopBadMap()
{
    // The address is shown as eight hex digits, so 0x1F000 reads 0001f000.
    Close(TOutcome::Stopped, 0,
          QStringLiteral("The panel model's memory map has no room at address %1.").arg(FCurAddr, 8, 16, QLatin1Char('0')));
}

void TLinkSession::ShowAddr()
{
    emit StatusText(1, QStringLiteral("%1").arg(quint64(FCurAddr), 16, 16, QLatin1Char('0')).toUpper());
}

// ---- reading ----

TLinkSession::TRegion TLinkSession::ReadRegion(quint32 a) const
{
    // The image, page table and recipe regions reach only as far as the data expected, not to the
    // map's end. An empty buffer therefore gives an empty region until its size is known. The end
    // is added up in 64 bits and capped, so it cannot wrap round to a low address.
    const auto upTo = [](quint32 s, qint64 n) { return TRange{s, quint32(qMin<qint64>(qint64(s) + n, 0xFFFFFFFF))}; };
    if (TRange{FMap.ParaAddr, FMap.ParaEnd}.Has(a))
        return TRegion::Para;
    if (upTo(FMap.ObjDataAddr, FImage.size()).Has(a))
        return TRegion::ObjData;
    if (upTo(FMap.ObjPageAddr, FPageTable.size()).Has(a))
        return TRegion::ObjPage;
    if (TRange{FMap.RcpInfoAddr, FMap.RcpInfoEnd}.Has(a))
        return TRegion::RcpInfo;
    if (upTo(FMap.RcpAddr, RcpBytes()).Has(a))
        return TRegion::Rcp;
    return TRegion::None;
}

// Works out how much to ask for at FCurAddr. FReadLen and FCurAddr must then stay as they are
// until the reply comes, because TakeRead files the data by them.
void TLinkSession::ReadNext()
{
    const quint32 a = FCurAddr;
    switch (ReadRegion(a)) {
    case TRegion::Para: {
        const int size = SysInfoSize();
        // A 300-byte record at offset 256 with a Block of 128 would run over, so the last read
        // asks for 300 % 128, which is 44 bytes.
        FReadLen = qint64(a - FMap.ParaAddr) + Block > size ? size % Block : Block;
        break;
    }
    case TRegion::ObjPage:
        FReadLen = int(qMin<qsizetype>(Block, FPageTable.size() - FPos));
        break;
    case TRegion::ObjData:
        FReadLen = int(qMin<qsizetype>(Block, FImage.size() - FPos));
        break;
    case TRegion::RcpInfo:
        FReadLen = TRcpInfoRecord::Size;
        break;
    case TRegion::Rcp:
        FReadLen = int(qMin<qsizetype>(Block, RcpBytes() - FPos));
        break;
    default:
        // Asking again at an address no region holds would never end.
        StopBadMap();
        return;
    }
    // A length of zero would bring back no data and leave the address where it is.
    if (FReadLen <= 0) {
        StopBadMap();
        return;
    }
    ShowAddr();
    SendRequest(TPanelFrame::CmdRead, a, {}, FReadLen);
}

bool TLinkSession::TakeRead(const TPanelReply& reply)
{
    // The data must be all there: a short reply is not read past its end.
    if (reply.Size() < TPanelFrame::ReplySize(TPanelFrame::CmdRead, FReadLen)) {
        Close(TOutcome::BadReply, MsgBadReply);
        return false;
    }
    const QByteArray data = reply.ReadData(FReadLen);
    // Only the state changes here; Step goes on to SendNext, which sends the end command.
    const auto finish = [this] { FState = TComState::csEnd; };

    // Files the data and picks the next address. Each stage gives the size of a later one: the
    // system record gives the page count, the page table the image's length, and the recipe info
    // the number of values.
    switch (ReadRegion(FCurAddr)) {
    case TRegion::Para: {
        const int size = SysInfoSize();
        const qsizetype off = FCurAddr - FMap.ParaAddr;
        if (off == 0)
            FParaBuf = QByteArray(size, '\0');
        CopyInto(FParaBuf, off, data);
        if (off + FReadLen < size) {
            FCurAddr += Block;
            break;
        }
        FCurAddr = FMap.ObjPageAddr;
        TSysInfoRecord& rec = FUp.SysInfo;
        rec.PanelModel = Model();
        rec.FwVersion = FIdent.FwVersion;
        // Cleared first so that a record that fails to parse leaves no count from an earlier
        // transfer.
        PageTableCount = 0;
        if (!rec.Parse(FParaBuf, TMemMap::Room(FMap.ObjPageAddr, FMap.ObjPageEnd))) {
            Close(TOutcome::Stopped, MsgBadUpload, rec.Error);
            return false;
        }
        PageTableCount = rec.PageTableCount;
        emit StatusText(0, QStringLiteral("Page Number:") + QString::number(PageTableCount));
        // One entry more than there are pages, four bytes each: 5 pages take 24 bytes. The
        // buffer's size also opens the page table region for ReadRegion.
        FPageTable = QByteArray(qsizetype(PageTableCount + 1) * 4, '\0');
        FPos = 0;
        FParaBuf.clear();
        break;
    }
    case TRegion::ObjPage: {
        CopyInto(FPageTable, FPos, data);
        FPos += FReadLen;
        FCurAddr += quint32(FReadLen);
        if (FPos < FPageTable.size())
            break;
        emit StatusText(0, QStringLiteral("Page Number:") + QString::number(PageTableCount));
        TPageTable& table = FUp.PageTable;
        const qsizetype imageRoom = TMemMap::Room(FMap.ObjDataAddr, FMap.ObjDataAddrEnd);
        if (!table.Parse(FPageTable, PageTableCount, Model(), imageRoom)) {
            Close(TOutcome::Stopped, MsgBadUpload, table.Error);
            return false;
        }
        FPageTable.clear();
        // Sizing the image opens its region in ReadRegion, so this has to come before the next
        // read at ObjDataAddr.
        FImage = QByteArray(table.ImageLen, char(0xFF));
        FCurAddr = FMap.ObjDataAddr;
        FPos = 0;
        FBarPos = 0;
        FBarMax = table.ImageLen;
        if (Model() >= 7)
            FBarMax += int(qint64(FUp.RcpInfo.WordsPerRcp) * FUp.RcpInfo.RcpCount / 2);
        // With no image bytes the region would be empty and the next read would stop as a bad map.
        if (table.ImageLen == 0)
            finish();
        break;
    }
    case TRegion::ObjData:
        CopyInto(FImage, FPos, data);
        FPos += FReadLen;
        FCurAddr += quint32(FReadLen);
        if (FPos < FImage.size())
            break;
        // Models below 7 end here; from 7 on the recipe info record is read before the values,
        // since it tells how many there are.
        if (Model() >= 7)
            FCurAddr = FMap.RcpInfoAddr;
        else
            finish();
        break;
    case TRegion::RcpInfo: {
        TRcpInfoRecord& info = FUp.RcpInfo;
        const qsizetype rcpRoom = TMemMap::Room(FMap.RcpAddr, FMap.RcpEnd);
        if (!info.Parse(data, rcpRoom)) {
            Close(TOutcome::Stopped, MsgBadUpload, info.Error);
            return false;
        }
        // A panel without recipes is a normal end of the upload, not an error.
        if (info.WordsPerRcp > 0 && info.RcpCount > 0) {
            FUp.RcpData = QVector<quint16>(info.WordsPerRcp * info.RcpCount, 0);
            FCurAddr = FMap.RcpAddr;
            FPos = 0;
        } else {
            finish();
        }
        break;
    }
    case TRegion::Rcp: {
        for (int i = 0; i + 1 < data.size(); i += 2) {
            // Bytes to values again: at FPos 128 the pair at i = 4 is value 64 + 2 = 66.
            const qsizetype k = FPos / 2 + i / 2;
            if (k < FUp.RcpData.size())
                FUp.RcpData[k] = quint16(quint8(data[i]) << 8 | quint8(data[i + 1]));  // high byte first
        }
        FPos += FReadLen;
        FCurAddr += quint32(FReadLen);
        if (FPos >= RcpBytes())
            finish();
        break;
    }
    default:
        StopBadMap();
        return false;
    }
    return true;
}
