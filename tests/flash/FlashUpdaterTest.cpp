#include "flash/TFlashUpdater.h"
#include "flash/TSRecFile.h"
#include "support/TestEnv.h"
#include "support/flash/TSimBootLoader.h"
#include "support/WaitUntil.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {
// Short waits: a silent boot loader shows within a fraction of a second.
constexpr TFlashTimes FastTimes{300, 300, 0};

std::optional<TSRecFile> Fixture(const char* name)
{
    QString error;
    auto file = TSRecFile::Load(TestEnv::DataDir() + QStringLiteral("/flash/") + QLatin1String(name),
                                error);
    EXPECT_TRUE(file) << error.toStdString();
    return file;
}

// One update against the simulated boot loader, from Start to Ended.
struct TRun {
    explicit TRun(const TBootScript& script, bool answerYes = true)
        : Sim(script), Updater(FastTimes)
    {
        QObject::connect(&Updater, &TFlashUpdater::ConfirmNeeded, [this, answerYes] {
            ++Asked;
            Updater.Confirm(answerYes);
        });
        QObject::connect(&Updater, &TFlashUpdater::ProgressChanged,
                         [this](int p) { Progress.append(p); });
        QObject::connect(&Updater, &TFlashUpdater::Ended, [this](TFlashEnd e, const QString& t) {
            End = e;
            Text = t;
        });
    }
    bool Go(const QList<QByteArray>& lines, bool includeBoot = false)
    {
        End.reset();
        Sim.Clear();
        QString error;
        Updater.SetPortName(Sim.PortPath());
        if (!Updater.PreparePort(error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        Updater.Start(lines, includeBoot);
        return WaitUntil([this] { return End.has_value(); }, 10000);
    }

    TSimBootLoader Sim;
    TFlashUpdater Updater;
    int Asked = 0;
    QList<int> Progress;
    std::optional<TFlashEnd> End;
    QString Text;
};
}

TEST(FlashUpdater, StartCommand)
{
    EXPECT_EQ(TFlashUpdater::StartCommand(false), QByteArray(":0077000089\r\n"));
    EXPECT_EQ(TFlashUpdater::StartCommand(true), QByteArray(":0077000188\r\n"));
}

// A good file reaches the boot loader line for line, exactly as it stands in the file.
TEST(FlashUpdater, SendsWholeFile)
{
    struct TCase { const char* File; bool Boot; bool Split; QByteArray Noise; };
    for (const TCase& c : {TCase{"fw_s19.mot", false, false, {}},
                           TCase{"fw_s28_crlf.mot", true, false, {}},
                           TCase{"fw_s37.mot", false, true, "\r\n\x7Fzz"}}) {
        SCOPED_TRACE(c.File);
        const auto file = Fixture(c.File);
        ASSERT_TRUE(file);
        TBootScript script;
        script.Split = c.Split;
        script.Noise = c.Noise;
        TRun run(script);
        ASSERT_TRUE(run.Sim.Ok());
        ASSERT_TRUE(run.Go(file->Lines(), c.Boot));

        EXPECT_EQ(*run.End, TFlashEnd::Finished);
        EXPECT_EQ(run.Text, QStringLiteral("END"));
        EXPECT_EQ(run.Asked, 1);
        const auto& frames = run.Sim.Frames();
        ASSERT_FALSE(frames.isEmpty());
        EXPECT_EQ(frames[0].Text, c.Boot ? QByteArray("0077000188") : QByteArray("0077000089"));
        EXPECT_EQ(frames[0].Baud, 9600);
        EXPECT_EQ(run.Sim.DataLines(), file->Lines());
        for (qsizetype i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].Baud, 115200) << i;
        EXPECT_EQ(run.Updater.SentCount(), file->LineCount());
        ASSERT_FALSE(run.Progress.isEmpty());
        EXPECT_EQ(run.Progress.back(), 100);
        EXPECT_EQ(run.Updater.Baud(), 9600);
        EXPECT_EQ(run.Updater.State(), TFlashUpdater::Idle);
    }
}

// Progress is the share of lines sent, rounded half to even; the first line is not shown.
TEST(FlashUpdater, ProgressRoundsHalfToEven)
{
    QList<QByteArray> lines{"S00600004844521B"};
    for (int i = 0; i < 6; ++i)
        lines.append("S1040000" + QByteArray::number(i).rightJustified(2, '0') + "FB");
    lines.append("S9030000FC");
    // Checksums do not matter to the link; only the record types steer the simulator.
    TRun run({});
    ASSERT_TRUE(run.Go(lines));
    EXPECT_EQ(*run.End, TFlashEnd::Finished);
    EXPECT_EQ(run.Progress, (QList<int>{25, 38, 50, 62, 75, 88, 100}));
}

// Every way a transfer can fail, and how far it got.
TEST(FlashUpdater, FailuresEndTheTransfer)
{
    struct TCase {
        const char* Name;
        TBootScript Script;
        bool Yes;
        TFlashEnd End;
        const char* Text;
        int Lines;  // data lines the boot loader received
        int Asked;
    };
    auto script = [](auto set) {
        TBootScript s;
        set(s);
        return s;
    };
    const TCase cases[] = {
        {"silent boot loader", script([](auto& s) { s.Greeting = ""; }), true,
         TFlashEnd::TimedOut, "Communication Time Out!", 0, 0},
        {"silent mid-transfer", script([](auto& s) { s.SilentFrom = 3; }), true,
         TFlashEnd::TimedOut, "Communication Time Out!", 4, 1},
        {"error at start", script([](auto& s) { s.Greeting = "Error !!!!!!!!!"; }), true,
         TFlashEnd::ErrorReply, "Error !!!!!!!!!", 0, 0},
        {"error mid-transfer", script([](auto& s) { s.ErrorAt = 2; }), true,
         TFlashEnd::ErrorReply, "Error !!!!!!!!!", 3, 1},
        {"garbled mid-transfer", script([](auto& s) { s.GarbleAt = 2; }), true,
         TFlashEnd::BadReply, "Communication Error!", 3, 1},
        {"empty reply mid-transfer", script([](auto& s) { s.GarbleAt = 0; s.Garbled = ""; }),
         true, TFlashEnd::BadReply, "Communication Error!", 1, 1},
        {"error text in other case",
         script([](auto& s) { s.GarbleAt = 1; s.Garbled = "error !!!!!!!!!"; }), true,
         TFlashEnd::BadReply, "Communication Error!", 2, 1},
        {"declined", {}, false, TFlashEnd::Declined, "", 0, 1},
    };
    const auto file = Fixture("fw_s19.mot");
    ASSERT_TRUE(file);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRun run(c.Script, c.Yes);
        ASSERT_TRUE(run.Go(file->Lines()));
        EXPECT_EQ(*run.End, c.End);
        EXPECT_EQ(run.Text, QLatin1String(c.Text));
        // Nothing more arrives after the end.
        WaitUntil([] { return false; }, 50);
        EXPECT_EQ(run.Sim.DataLines().size(), c.Lines);
        EXPECT_EQ(run.Asked, c.Asked);
        EXPECT_EQ(run.Updater.Baud(), 9600);
        EXPECT_EQ(run.Updater.State(), TFlashUpdater::Idle);
    }
}

// A boot loader that answers "S..." at once skips the question and loads at 9600; one that
// asks past the end gets empty lines.
TEST(FlashUpdater, DirectStartAndLinesPastTheEnd)
{
    const auto file = Fixture("fw_s37.mot");
    ASSERT_TRUE(file);
    TBootScript script;
    script.Greeting = "S1";
    script.AskPastEnd = 2;
    TRun run(script);
    ASSERT_TRUE(run.Go(file->Lines()));
    EXPECT_EQ(*run.End, TFlashEnd::Finished);
    EXPECT_EQ(run.Asked, 0);
    EXPECT_EQ(run.Sim.DataLines(), file->Lines() + QList<QByteArray>({"", ""}));
    for (const auto& frame : run.Sim.Frames())
        EXPECT_EQ(frame.Baud, 9600);
    EXPECT_EQ(run.Progress.back(), 100);
}

// The port stays open after a failure and the next update starts clean.
TEST(FlashUpdater, NextUpdateAfterTimeOut)
{
    const auto file = Fixture("fw_s19.mot");
    ASSERT_TRUE(file);
    TBootScript silent;
    silent.SilentFrom = 5;
    TRun run(silent);
    ASSERT_TRUE(run.Go(file->Lines()));
    EXPECT_EQ(*run.End, TFlashEnd::TimedOut);
    run.Sim.SetScript({});
    ASSERT_TRUE(run.Go(file->Lines()));
    EXPECT_EQ(*run.End, TFlashEnd::Finished);
    EXPECT_EQ(run.Sim.DataLines(), file->Lines());
}

// "S7" is the end only once the file's end went out; earlier it is a failure, and the
// updater tells how far the transfer got.
TEST(FlashUpdater, FirmwareAsOnDiskEarlyEnd)
{
    const auto file = Fixture("fw_s19.mot");
    ASSERT_TRUE(file);
    const int total = file->LineCount();
    const QString early = QStringLiteral("The boot loader ended early, before the file's end.");
    struct TCase {
        const char* Name;
        QByteArray Greeting;
        int EndAt;
        TFlashEnd End;
        QString Text;
        int Sent;
    };
    const TCase cases[] = {
        {"after the third line", "OK", 2, TFlashEnd::EarlyEnd, early, 3},
        {"before the last line", "OK", total - 2, TFlashEnd::EarlyEnd, early, total - 1},
        {"answering the start command", "S7", -1, TFlashEnd::EarlyEnd, early, 0},
        {"after the termination record", "OK", total - 1, TFlashEnd::Finished, "END", total},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBootScript script;
        script.Greeting = c.Greeting;
        script.EndAt = c.EndAt;
        TRun run(script);
        ASSERT_TRUE(run.Go(file->Lines()));
        EXPECT_EQ(*run.End, c.End);
        EXPECT_EQ(run.Text, c.Text) << run.Text.toStdString();
        EXPECT_EQ(run.Updater.FileLinesSent(), c.Sent);
        EXPECT_EQ(run.Updater.FileLineCount(), total);
        EXPECT_EQ(run.Updater.State(), TFlashUpdater::Idle);
        EXPECT_EQ(run.Updater.Baud(), 9600);
    }
}

TEST(FlashUpdater, PortListEndsWithConfiguredPaths)
{
    qputenv("KIVEDIT_PORTS", "/dev/pts/98::/dev/pts/99");
    const QStringList ports = TFlashUpdater::PortList();
    qunsetenv("KIVEDIT_PORTS");
    ASSERT_GE(ports.size(), 2);
    EXPECT_EQ(ports.mid(ports.size() - 2), (QStringList{"/dev/pts/98", "/dev/pts/99"}));
}

TEST(FlashUpdater, UnopenablePortIsReported)
{
    TFlashUpdater updater(FastTimes);
    QString error;
    EXPECT_FALSE(updater.PreparePort(error));
    EXPECT_EQ(error, QStringLiteral("No serial port selected!"));
    updater.SetPortName(QStringLiteral("/nonexistent/tty"));
    EXPECT_FALSE(updater.PreparePort(error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open port"))) << error.toStdString();
    updater.Start({"S9030000FC"}, false);  // no port: nothing starts
    EXPECT_EQ(updater.State(), TFlashUpdater::Idle);
}

// Only the boot loader's end after the file's own termination record, its last line, is the
// end of an update; a boot loader that keeps asking past the end gets a few empty lines and
// the update ends unconfirmed, whatever lines it was given.
TEST(FlashUpdater, UpdateEndsTruthfullyOnlyAtOwnEnd)
{
    const auto file = Fixture("fw_s19.mot");
    ASSERT_TRUE(file);
    const QList<QByteArray> lines = file->Lines();
    const QList<QByteArray> unended = lines.mid(0, lines.size() - 1);
    const QList<QByteArray> empties(TFlashUpdater::MaxPastEnd, QByteArray());
    const QString noEnd = QStringLiteral("The boot loader did not confirm the end: it asked for more lines "
                                         "after the file's end.");
    struct TCase {
        const char* Name;
        QList<QByteArray> Lines;
        int AskPastEnd;
        TFlashEnd End;
        QString Text;
        QList<QByteArray> Received;
    };
    const TCase cases[] = {
        {"whole file", lines, 0, TFlashEnd::Finished, "END", lines},
        {"two empty lines asked for", lines, 2, TFlashEnd::Finished, "END", lines + empties.mid(0, 2)},
        {"asked for lines without end", lines, 1000000, TFlashEnd::NoEnd, noEnd, lines + empties},
        // The simulated boot loader answers every line of a file without a termination
        // record, empty ones too, with "S1".
        {"no termination record", unended, 0, TFlashEnd::NoEnd, noEnd, unended + empties},
        {"two images", lines + lines, 0, TFlashEnd::EarlyEnd,
         "The boot loader ended early, before the file's end.", lines},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TBootScript script;
        script.AskPastEnd = c.AskPastEnd;
        TRun run(script);
        ASSERT_TRUE(run.Go(c.Lines));
        EXPECT_EQ(*run.End, c.End);
        EXPECT_EQ(run.Text, c.Text) << run.Text.toStdString();
        WaitUntil([] { return false; }, 30);  // nothing more goes out after the end
        EXPECT_EQ(run.Sim.DataLines(), c.Received);
        EXPECT_EQ(run.Updater.FileLinesSent(), std::min(c.Lines.size(), c.Received.size()));
        EXPECT_EQ(run.Updater.State(), TFlashUpdater::Idle);
    }
}

// A port lost before the start reaches the view as an end, not as silence, whether the
// port has told of the loss yet or not.
TEST(FlashUpdater, UpdateEndsTruthfullyWhenStartedOnLostPort)
{
    for (const bool told : {false, true}) {
        SCOPED_TRACE(told ? "told" : "not told yet");
        TRun run({});
        ASSERT_TRUE(run.Go(Fixture("fw_s19.mot")->Lines()));
        run.Sim.HangUp();
        if (told) {
            ASSERT_TRUE(WaitUntil([&] { return !run.Updater.IsOpen(); }, 2000));
        }
        run.End.reset();
        run.Sim.Clear();
        run.Updater.Start(Fixture("fw_s19.mot")->Lines(), false);
        ASSERT_TRUE(run.End.has_value());
        EXPECT_EQ(*run.End, TFlashEnd::PortLost);
        EXPECT_TRUE(run.Text.startsWith(QStringLiteral("Port ") + run.Sim.PortPath() + QStringLiteral(" lost: ")))
            << run.Text.toStdString();
        EXPECT_EQ(run.Updater.FileLinesSent(), 0);
        EXPECT_FALSE(run.Updater.IsOpen());
        EXPECT_EQ(run.Updater.State(), TFlashUpdater::Idle);
        EXPECT_TRUE(run.Sim.Frames().isEmpty());
    }
}
