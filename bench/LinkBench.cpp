// Downloading a full image, the whole object data region of a bundled panel model, to the
// simulated panel over a pseudo-terminal pair, in 32-byte write frames. Reports frames per
// second against what the serial line itself allows.
#include "devices/TDeviceInfo.h"
#include "link/TFrameReader.h"
#include "link/TLinkHost.h"
#include "link/TLinkSession.h"
#include "link/TPanelFrame.h"
#include "bench/BenchMain.h"
#include "platform/AppFolders.h"
#include "support/link/TFakeLinkHost.h"
#include "support/link/TSimPanel.h"
#include "link/ui/TComProgBar.h"
#include "shell/TStatusPanelBar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <benchmark/benchmark.h>

namespace {

// Sends a model's object data to a simulated panel through a serial port and turns the time taken
// into counters. BM_FrameLoop builds the requests and reads the replies itself, while the other
// benchmarks let TSessionRig run whole jobs of a TLinkSession. Either way a local event loop
// carries the traffic until the work ends or a timer gives up. The panel's request log is cleared
// before each run, so the frame and character counts are those of the last round, while the
// seconds are a mean over the rounds. Report gives counters only if the panel's memory equals the
// image.
constexpr int Station = 1;
constexpr int BitsPerChar = 10;  // start, 7 data, even parity, stop
constexpr int GiveUpMs = 120000;

// The object data region of a bundled model, filled with a pattern the panel must keep.
struct TFullImage {
    TMemMap Map;
    quint32 Addr = 0;
    QByteArray Bytes;
};

TFullImage FullImage(int model)
{
    TDeviceInfo dev;
    dev.LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), model, 0);
    const TMemMap map = TMemMap::From(dev);
    TFullImage image;
    image.Map = map;
    image.Addr = map.ObjDataAddr;
    // The comparison comes before the subtraction, so a region whose end does not lie above its
    // start gives an empty image and not a wrapped or negative size.
    image.Bytes.resize(map.ObjDataAddrEnd > map.ObjDataAddr ? map.ObjDataAddrEnd - map.ObjDataAddr : 0);
    // The shift tells blocks of 256 bytes apart, as i * 7 alone repeats after 256: byte 0 is 0 and
    // byte 256 is 1792 + 1, cut to 1. Data stored 256 bytes off would therefore not compare equal.
    for (qsizetype i = 0; i < image.Bytes.size(); ++i)
        image.Bytes[i] = char(i * 7 + (i >> 8));
    return image;
}

bool OpenLikeEditor(QSerialPort& port, const QString& path, int rate)
{
    port.setPortName(path);
    port.setBaudRate(rate);
    port.setDataBits(QSerialPort::Data7);
    port.setParity(QSerialPort::EvenParity);
    port.setStopBits(QSerialPort::OneStop);
    return port.open(QIODevice::ReadWrite);
}

// Characters on the line for the requests the panel received and its replies.
qint64 WireChars(const TSimPanel& sim)
{
    qint64 chars = 0;
    for (const TSimRequest& r : sim.Requests()) {
        // Only a read has a reply that grows with the requested length; for other commands the
        // length is passed as 0. Each reply byte takes two characters on the line, so a reply of 6
        // bytes counts 1 + 12 + 2 = 15.
        const int replyBytes = TPanelFrame::ReplySize(r.Command, r.Command == TPanelFrame::CmdRead ? r.Length : 0);
        chars += 1 + r.Text.size() + 2;    // ":", the text, CR LF
        chars += 1 + 2 * replyBytes + 2;
    }
    return chars;
}

void Report(benchmark::State& state, const TSimPanel& sim, const TFullImage& image, qint64 frames,
            double seconds)
{
    if (sim.Memory().Read(image.Addr, image.Bytes.size()) != image.Bytes) {
        state.SkipWithError("the panel's object data differ from the image");
        return;
    }
    const double bits = double(WireChars(sim)) * BitsPerChar;
    const double perFrame = bits / double(frames);
    const double fps = double(frames) / seconds;
    state.counters["frames"] = double(frames);
    state.counters["image bytes"] = double(image.Bytes.size());
    state.counters["frames/s"] = fps;
    // The measured rate over the rate the line allows, where 1 is the pace of a real line at
    // 115200. With 1000 bits a frame the line carries 115.2 frames a second, so 576 measured
    // frames a second give 5.
    state.counters["x 115200 baud"] = fps / (115200.0 / perFrame);
    state.counters["wire s at 9600"] = bits / 9600.0;
    state.counters["wire s at 115200"] = bits / 115200.0;
}

// The line and the panel alone: requests built and replies checked as the session does,
// with nothing between one reply and the next request.
void BM_FrameLoop(benchmark::State& state)
{
    const TFullImage image = FullImage(int(state.range(0)));
    TSimPanel sim;
    QSerialPort port;
    if (!sim.Ok() || !OpenLikeEditor(port, sim.PortPath(), 115200)) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // Rounded up, so a short rest counts as a frame: with blocks of 32, 70 bytes make (70 + 31) /
    // 32 = 3 frames.
    const qint64 frames = (image.Bytes.size() + TPanelFrame::MaxBlock - 1) / TPanelFrame::MaxBlock;
    QElapsedTimer clock;
    qint64 elapsedNs = 0;
    for (auto _ : state) {
        sim.Clear();
        // Without this the comparison in Report could pass on bytes left by an earlier round.
        sim.Memory().Clear();
        QEventLoop loop;
        TFrameReader reader;
        qsizetype pos = 0;
        bool failed = false;
        // Called once to start and then after each good reply, so one request at most is under
        // way. Finding nothing left to send means the last block has been answered, which ends the
        // round.
        const auto sendNext = [&] {
            if (pos >= image.Bytes.size()) {
                loop.quit();
                return;
            }
            const int n = int(std::min<qsizetype>(TPanelFrame::MaxBlock, image.Bytes.size() - pos));
            port.write(TPanelFrame::Request(Station, TPanelFrame::CmdWrite, image.Addr + quint32(pos),
                                            QByteArrayView(image.Bytes).sliced(pos, n), n));
            pos += n;
        };
        const auto conn = QObject::connect(&port, &QSerialPort::readyRead, [&] {
            const QByteArray chars = port.readAll();
            QByteArrayView rest(chars);
            // A signal may bring part of a reply. Feed tells how many characters it took, and the
            // reader lives outside the handler, so a reply begun in one signal is completed in the
            // next.
            while (!rest.isEmpty()) {
                rest = rest.sliced(reader.Feed(rest));
                if (reader.State() == TFrameReader::TState::Done && !reader.Reply().IsError()) {
                    reader.Reset();
                    sendNext();
                } else if (reader.State() != TFrameReader::TState::Body) {
                    // An error reply lands here too, as its state is Done and not Body. Body alone
                    // means that more characters are awaited.
                    failed = true;
                    loop.quit();
                    return;
                }
            }
        });
        // The loop is the timer's context object, so a timer still pending when the round ends
        // goes with it and cannot touch the variables of a finished round.
        QTimer::singleShot(GiveUpMs, &loop, [&] {
            failed = true;
            loop.quit();
        });
        clock.start();
        sendNext();
        loop.exec();
        elapsedNs += clock.nsecsElapsed();
        // The handler holds references to this round's loop, reader and position, while the port
        // lives on into the next round.
        QObject::disconnect(conn);
        if (failed) {
            state.SkipWithError("a reply went wrong or never came");
            return;
        }
    }
    Report(state, sim, image, frames, double(elapsedNs) / 1e9 / double(state.iterations()));
}
// Real time is measured because most of a round can be spent waiting for replies, which CPU time
// would leave out.
BENCHMARK(BM_FrameLoop)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The same image as a project download through the link session: handshake, system
// record, page table, then the image, with every reply checked and every request timed;
// and the upload that reads it all back. On model 0 and on the largest model.
struct TSessionRig {
    TFullImage Image;
    TSimPanel Sim;
    TSimIdent Id;
    QSerialPort Port;
    TFakeLinkHost Host;
    // Declared after the port and the host, so it is destroyed before them; its callbacks use
    // Port, and Run hands it the address of Host.
    std::unique_ptr<TLinkSession> Session;
    // Stays false when the constructor leaves early. Session is then null, so Run must not be
    // called.
    bool Ok = false;

    explicit TSessionRig(int model) : Image(FullImage(model))
    {
        Id.SetModel(model);
        Sim.SetIdent(Id);
        if (!Sim.Ok() || !OpenLikeEditor(Port, Sim.PortPath(), 9600))
            return;
        Host.PanelModel = model;
        // The host works with the same map the image was cut from, so the download goes to the
        // addresses Report reads back.
        Host.Map = Host.AdoptedMap = Image.Map;
        Host.Download.Image = Image.Bytes;
        Host.Download.PgOffsetList = {QStringLiteral("256"), QString::number(Image.Bytes.size())};
        Host.Download.Driver.Kind = TDrvChoice::TKind::Current;
        // The stamp is taken from the identity given to the panel, so both sides name the same
        // driver.
        Host.Download.Driver.Stamp = Id.DrvStamp;
        Session = std::make_unique<TLinkSession>([this](const QByteArray& t) { Port.write(t); },
                                                 [this](int rate) { Port.setBaudRate(rate); });
        QObject::connect(&Port, &QSerialPort::readyRead, [this] { Session->Received(Port.readAll()); });
        Ok = true;
    }

    // Runs the job to its end; the wall time it took, in nanoseconds.
    qint64 Run(TLinkJob job)
    {
        Sim.Clear();
        Host.Calls.clear();
        QEventLoop loop;
        const auto conn = QObject::connect(Session.get(), &TLinkSession::Finished, &loop, &QEventLoop::quit);
        // Run returns in the same way after a time-out as after a finished job, so callers have to
        // look at the session's outcome. It leaves the panel's memory alone: the download rounds
        // clear it themselves, and the upload needs what is there.
        QTimer::singleShot(GiveUpMs, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        Session->Start(job, Station, 115200, &Host);
        loop.exec();
        const qint64 ns = clock.nsecsElapsed();
        QObject::disconnect(conn);
        return ns;
    }
};

void BM_Download(benchmark::State& state)
{
    TSessionRig rig(int(state.range(0)));
    if (!rig.Ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    qint64 elapsedNs = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        rig.Sim.Memory().Clear();
        elapsedNs += rig.Run(TLinkJob::Download);
        // Counts every request of the job, those around the image included, so it is not just the
        // image size divided by the block size.
        frames = rig.Sim.Requests().size();
        if (rig.Session->Outcome() != TLinkSession::TOutcome::Complete) {
            state.SkipWithError("the download did not complete");
            return;
        }
    }
    Report(state, rig.Sim, rig.Image, frames, double(elapsedNs) / 1e9 / double(state.iterations()));
}
BENCHMARK(BM_Download)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_Upload(benchmark::State& state)
{
    TSessionRig rig(int(state.range(0)));
    if (!rig.Ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    // Puts the image into the panel once, outside the timed rounds, which then only read it back.
    rig.Run(TLinkJob::Download);
    if (rig.Session->Outcome() != TLinkSession::TOutcome::Complete) {
        state.SkipWithError("the download before the upload did not complete");
        return;
    }
    // Panels of model 7 and above keep the page table low byte first, as the upload reads it.
    if (state.range(0) >= 7) {
        const quint32 at = rig.Image.Map.ObjPageAddr;
        QByteArray table = rig.Sim.Memory().Read(at, (rig.Host.Download.PgOffsetList.size() + 1) * 4);
        // Two offsets give three entries of 4 bytes, 12 in all, and each is turned round in place:
        // 12 34 56 78 becomes 78 56 34 12. The bound leaves out an incomplete last entry.
        for (qsizetype i = 0; i + 4 <= table.size(); i += 4)
            std::reverse(table.begin() + i, table.begin() + i + 4);
        rig.Sim.Memory().Write(at, table);
    }
    qint64 elapsedNs = 0;
    qint64 frames = 0;
    for (auto _ : state) {
        // Emptied so that the comparison below cannot pass on the image of the round before.
        rig.Host.Uploaded = TUpload();
        elapsedNs += rig.Run(TLinkJob::Upload);
        frames = rig.Sim.Requests().size();
        if (rig.Session->Outcome() != TLinkSession::TOutcome::Complete || rig.Host.Uploaded.Image != rig.Image.Bytes) {
            state.SkipWithError(qPrintable(QStringLiteral("the upload did not bring the image back: outcome %1 (%2 %3), %4 of %5 bytes")
                                               .arg(int(rig.Session->Outcome()))
                                               .arg(rig.Session->Message())
                                               .arg(rig.Session->Text())
                                               .arg(rig.Host.Uploaded.Image.size())
                                               .arg(rig.Image.Bytes.size())));
            return;
        }
    }
    Report(state, rig.Sim, rig.Image, frames, double(elapsedNs) / 1e9 / double(state.iterations()));
}
BENCHMARK(BM_Upload)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The download as the main window runs it: the progress window shown and the link's
// status bar (hidden, as the window keeps it) taking every request. Reports the process
// CPU time per request beside the wall time.
void BM_DownloadInWindow(benchmark::State& state)
{
    TSessionRig rig(int(state.range(0)));
    if (!rig.Ok) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    QWidget window;
    window.resize(800, 600);
    auto* status = new TStatusPanelBar(QStringLiteral("ComStatus"), {100, 200, 50}, &window);
    status->hide();
    window.show();
    // Made after its parent window and so destroyed first, which takes it off the window's list of
    // children before the window deletes those.
    TComProgBar bar(&window, {});
    bar.show();
    QObject::connect(rig.Session.get(), &TLinkSession::Progress, &bar,
                     [&bar](int position, int maximum, const QString& label) {
                         // A range of 0 to 0 would turn the bar into a busy indicator, so the
                         // maximum is at least 1. Position 5 of maximum 0 is thus shown as 1 of 1.
                         bar.ComBar->setRange(0, std::max(maximum, 1));
                         bar.ComBar->setValue(std::clamp(position, 0, std::max(maximum, 1)));
                         bar.Ratio_Lab->setText(label);
                     });
    QObject::connect(rig.Session.get(), &TLinkSession::StatusText, status,
                     [status](int panel, const QString& text) { status->SetPanelText(panel, text); });
    qint64 elapsedNs = 0, cpuNs = 0, frames = 0;
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        // Widened before the multiplication, so the seconds are turned into nanoseconds in 64
        // bits. The clock covers the whole process, the simulated panel's work in it included.
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    for (auto _ : state) {
        rig.Sim.Memory().Clear();
        const qint64 cpu = cpuNow();
        elapsedNs += rig.Run(TLinkJob::Download);
        cpuNs += cpuNow() - cpu;
        frames = rig.Sim.Requests().size();
        if (rig.Session->Outcome() != TLinkSession::TOutcome::Complete) {
            state.SkipWithError("the download did not complete");
            return;
        }
    }
    Report(state, rig.Sim, rig.Image, frames, double(elapsedNs) / 1e9 / double(state.iterations()));
    // Nanoseconds of all rounds brought down to microseconds per request: 6,000,000 ns over 3
    // rounds of 1000 frames give 2.
    state.counters["cpu us/frame"] = double(cpuNs) / 1e3 / double(state.iterations()) / double(std::max<qint64>(frames, 1));
}
BENCHMARK(BM_DownloadInWindow)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return BenchMain<QApplication>(argc, argv);
}
