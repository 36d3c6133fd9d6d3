// The simulated panel on its own, driven with raw request texts over the pseudo-terminal.
#include "link/TFrameReader.h"
#include "link/TPanelFrame.h"
#include "support/WaitUntil.h"
#include "support/link/TSimPanel.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSerialPort>
#include <gtest/gtest.h>
#include <vector>

namespace {

using F = TPanelFrame;

// Frame text of the given bytes (station first) with their check byte.
QByteArray Frame(QByteArray bytes)
{
    bytes.append(char(F::CheckByte(bytes)));
    return ":" + bytes.toHex().toUpper() + "\r\n";
}

// The editor's end of the line: a port on the pseudo-terminal set up as the editor sets it.
struct TClient {
    explicit TClient(TSimPanel& sim)
    {
        Port.setPortName(sim.PortPath());
        Port.setBaudRate(9600);
        Port.setDataBits(QSerialPort::Data7);
        Port.setParity(QSerialPort::EvenParity);
        Port.setStopBits(QSerialPort::OneStop);
        Opened = Port.open(QIODevice::ReadWrite);
        QObject::connect(&Port, &QSerialPort::readyRead, [this] { In += Port.readAll(); });
    }
    // Sends text and waits for the first whole reply (":" to CR LF), which it returns and
    // takes from In; empty when none came.
    QByteArray Ask(const QByteArray& text, int ms = 3000)
    {
        Port.write(text);
        return Next(ms);
    }
    QByteArray Next(int ms = 3000)
    {
        WaitUntil([this] { return In.contains("\r\n"); }, ms);
        const qsizetype end = In.indexOf("\r\n");
        if (end < 0)
            return {};
        const QByteArray reply = In.left(end + 2);
        In.remove(0, end + 2);
        return reply;
    }
    QSerialPort Port;
    QByteArray In;
    bool Opened = false;
};

// A reply text checked as the editor checks it.
TPanelReply Checked(const QByteArray& text)
{
    TFrameReader reader;
    reader.Feed(text);
    EXPECT_EQ(reader.State(), TFrameReader::TState::Done) << text.toStdString();
    return reader.Reply();
}

struct SimPanel : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(Sim.Ok());
        ASSERT_TRUE(Client.Opened) << Client.Port.errorString().toStdString();
    }
    TSimPanel Sim;
    TClient Client{Sim};
};

} // namespace

// Random writes against a flat copy: every read matches, extents stay apart.
TEST(SimMemory, MatchesFlatMemory)
{
    constexpr uint32_t Base = 0x20000, Window = 600;
    std::vector<uint8_t> flat(Window, 0xFF);
    std::vector<bool> written(Window, false);
    TSimMemory mem;
    QRandomGenerator rng(7);
    for (int i = 0; i < 400; ++i) {
        const uint32_t at = rng.bounded(Window - 40);
        QByteArray bytes(int(rng.bounded(1, 40)), '\0');
        for (char& c : bytes)
            c = char(rng.bounded(256));
        mem.Write(Base + at, bytes);
        for (qsizetype k = 0; k < bytes.size(); ++k) {
            flat[at + k] = uint8_t(bytes[k]);
            written[at + k] = true;
        }
    }
    const QByteArray all = mem.Read(Base - 10, Window + 20);
    for (uint32_t k = 0; k < Window; ++k)
        ASSERT_EQ(uint8_t(all[10 + k]), flat[k]) << k;
    EXPECT_EQ(all.left(10), QByteArray(10, char(0xFF)));
    EXPECT_EQ(all.right(10), QByteArray(10, char(0xFF)));
    EXPECT_EQ(mem.Written(), std::count(written.begin(), written.end(), true));
    EXPECT_EQ(mem.WrittenIn(Base, Base + 100), std::count(written.begin(), written.begin() + 100, true));
    uint64_t lastEnd = 0;
    for (const auto& [start, bytes] : mem.Extents()) {
        EXPECT_GT(start, lastEnd) << "extents overlap or touch";
        lastEnd = uint64_t(start) + bytes.size();
    }

    // Nothing wraps round the top of the address space.
    TSimMemory top;
    EXPECT_FALSE(top.Write(0xFFFFFFFE, QByteArray("\x01\x02\x03", 3)));
    EXPECT_EQ(top.Written(), 2);
    EXPECT_EQ(top.Read(0xFFFFFFFE, 2), QByteArray("\x01\x02", 2));
    EXPECT_EQ(top.Read(0, 1), QByteArray(1, char(0xFF)));
}

TEST_F(SimPanel, HandshakeIdentifyAndEnd)
{
    TSimIdent id;
    ASSERT_TRUE(id.SetModel(7));
    id.Variant = 0x0A;
    id.FwVersion = 0x0123;
    id.PlcType = 0x0456;
    id.Line1 = 0x11;
    id.Line2 = 0x22;
    id.DrvLength = 0x00010203;
    id.DrvStamp = 0x33445566;
    Sim.SetIdent(id);

    // set-baud for 38400 is echoed as it was sent
    EXPECT_EQ(Client.Ask(F::SetBaudRequest(1, 38400)), ":013402C9\r\n");
    Client.Port.setBaudRate(38400);

    const TPanelReply ident = Checked(Client.Ask(F::Request(1, F::CmdIdentify)));
    ASSERT_EQ(ident.Size(), F::ReplySize(F::CmdIdentify));
    EXPECT_FALSE(ident.IsError());
    EXPECT_EQ(ident.Command(), 0x33);
    EXPECT_EQ(ident.At(3), 0x0A);
    EXPECT_EQ(F::ModelByte(ident.At(4)), 7);
    EXPECT_EQ(ident.Word(5), 0x0123);
    EXPECT_EQ(ident.Word(7), 0x0456);
    EXPECT_EQ(ident.At(9), 0x11);
    EXPECT_EQ(ident.At(10), 0x22);
    EXPECT_EQ(ident.Long(11), 0x00010203u);
    EXPECT_EQ(ident.Long(15), 0x33445566u);

    EXPECT_EQ(Client.Ask(F::Request(1, F::CmdEnd)), ":0132CD\r\n");

    const auto& reqs = Sim.Requests();
    ASSERT_EQ(reqs.size(), 3);
    EXPECT_EQ(reqs[0].Command, F::CmdSetBaud);
    EXPECT_EQ(reqs[0].Data, QByteArray(1, '\x02'));
    EXPECT_EQ(reqs[0].Baud, 9600);
    EXPECT_EQ(reqs[1].Command, F::CmdIdentify);
    EXPECT_EQ(reqs[1].Baud, 38400);
    EXPECT_EQ(reqs[2].Command, F::CmdEnd);
}

TEST_F(SimPanel, WritesAndReadsSparseMemory)
{
    Sim.Memory().Write(0x3FF0, QByteArray("\x01\x02", 2));
    const char ab[] = "\xAB\xCD";
    EXPECT_EQ(Client.Ask(F::Request(1, F::CmdWrite, 0x4000, QByteArrayView(ab, 2), 2)), ":0130CF\r\n");
    EXPECT_EQ(Sim.Memory().Read(0x4000, 2), QByteArray(ab, 2));

    const TPanelReply read = Checked(Client.Ask(F::Request(1, F::CmdRead, 0x3FF0, {}, 32)));
    ASSERT_EQ(read.Size(), F::ReplySize(F::CmdRead, 32));
    EXPECT_EQ(read.Long(2), 0x3FF0u);  // address and length as asked
    EXPECT_EQ(read.At(6), 32);
    QByteArray expected(32, char(0xFF));
    expected[0] = 1;
    expected[1] = 2;
    expected[16] = char(0xAB);
    expected[17] = char(0xCD);
    EXPECT_EQ(read.ReadData(32), expected);

    const auto writes = Sim.Requests(F::CmdWrite);
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].Address, 0x4000u);
    EXPECT_EQ(writes[0].Length, 2);
    EXPECT_EQ(writes[0].Data, QByteArray(ab, 2));
    EXPECT_EQ(Sim.Memory().Written(), 4);
}

// Well-formed requests the panel cannot carry out get an error reply; damaged ones none.
TEST_F(SimPanel, RefusesWhatItCannotCarryOut)
{
    const QByteArray refused[] = {
        Frame(QByteArray::fromHex("0130000040000000")),          // write of 0 bytes
        Frame(QByteArray::fromHex("013000004000020A")),          // write shorter than its length
        Frame(QByteArray::fromHex("013100004000" "21")),         // read of 33 bytes
        Frame(QByteArray::fromHex("0131FFFFFFF0" "20")),         // read past the address space
        Frame(QByteArray::fromHex("0133" "00")),                 // identify with a byte too many
        Frame(QByteArray::fromHex("0134")),                      // set-baud without its code
        Frame(QByteArray::fromHex("0139")),                      // no such command
    };
    for (const QByteArray& req : refused) {
        const TPanelReply reply = Checked(Client.Ask(req));
        EXPECT_TRUE(reply.IsError()) << req.toStdString();
        EXPECT_EQ(reply.Size(), 3) << req.toStdString();
    }
    EXPECT_EQ(Sim.Memory().Written(), 0);

    // Damaged requests go unanswered: the next reply is the end command's.
    Client.Port.write(":0133CD\r\n");                       // wrong check byte
    Client.Port.write(":01b0" "4f\r\n");                    // lower-case digits
    Client.Port.write(":0133");                             // cut by a new frame
    EXPECT_EQ(Client.Ask(F::Request(1, F::CmdEnd)), ":0132CD\r\n");
    EXPECT_TRUE(Client.In.isEmpty());
    const auto& reqs = Sim.Requests();
    ASSERT_EQ(reqs.size(), qsizetype(std::size(refused)) + 4);
    for (qsizetype i = std::size(refused); i < reqs.size() - 1; ++i)
        EXPECT_FALSE(reqs[i].Ok) << reqs[i].Text.toStdString();
    EXPECT_TRUE(reqs.last().Ok);
}

TEST_F(SimPanel, SpoilsRepliesOnRequest)
{
    const QByteArray identify = F::Request(1, F::CmdIdentify);
    const QByteArray end = F::Request(1, F::CmdEnd);

    Sim.Inject(TSimFault::Drop, 2);
    Client.Port.write(identify);
    Client.Port.write(identify);
    EXPECT_EQ(Client.Ask(end), ":0132CD\r\n");  // the first reply to arrive

    Sim.Inject(TSimFault::Garble);
    QByteArray bytes;
    const QByteArray garbled = Client.Ask(identify);
    EXPECT_EQ(F::Decode(QByteArrayView(garbled).sliced(1), bytes), F::TError::BadCheck);

    Sim.Inject(TSimFault::ErrorBit);
    EXPECT_EQ(Client.Ask(identify), ":01B34C\r\n");

    Sim.Inject(TSimFault::OverLong);
    const QByteArray overLong = Client.Ask(identify);
    EXPECT_GT(overLong.size() - 1, F::MaxReplyText);
    TFrameReader reader;
    reader.Feed(overLong);
    EXPECT_EQ(reader.Error(), F::TError::TooLong);

    // Only writes, and not the first: the identify and the first write pass.
    Sim.Inject(TSimFault::ErrorBit, 1, F::CmdWrite, 1);
    const QByteArray write = F::Request(1, F::CmdWrite, 0x100, QByteArray(1, 'x'), 1);
    EXPECT_FALSE(Checked(Client.Ask(identify)).IsError());
    EXPECT_EQ(Client.Ask(write), ":0130CF\r\n");
    EXPECT_EQ(Client.Ask(write), ":01B04F\r\n");
    EXPECT_EQ(Client.Ask(write), ":0130CF\r\n");

    Sim.SetBaudEcho(0);
    EXPECT_EQ(Client.Ask(F::SetBaudRequest(1, 115200)), ":013400CB\r\n");
}

TEST_F(SimPanel, SplitReplyArrivesWholeAndLate)
{
    Sim.SetSplit(4, 5);
    QElapsedTimer clock;
    clock.start();
    const QByteArray reply = Client.Ask(F::Request(1, F::CmdIdentify));
    EXPECT_GE(clock.elapsed(), 15);  // three gaps between four pieces
    EXPECT_EQ(Checked(reply).Size(), F::ReplySize(F::CmdIdentify));
    EXPECT_TRUE(Client.In.isEmpty());
}

// A stalled panel: the late reply comes after the delay, what arrived meanwhile is carried
// out after it and answered in order; writes can echo their address and length.
TEST_F(SimPanel, LateReplyHoldsWhatFollows)
{
    Sim.SetLate(60);
    Sim.SetWriteEcho(true);
    Sim.Inject(TSimFault::Late, 1, F::CmdIdentify);
    const QByteArray write = F::Request(1, F::CmdWrite, 0x100, QByteArray(1, 'x'), 1);
    QElapsedTimer clock;
    clock.start();
    Client.Port.write(F::Request(1, F::CmdIdentify));
    Client.Port.write(write);
    EXPECT_EQ(Checked(Client.Next()).Command(), F::CmdIdentify);
    EXPECT_GE(clock.elapsed(), 60);
    EXPECT_EQ(Checked(Client.Next()).Bytes(), QByteArray::fromHex("01300000010001CD"));
    EXPECT_EQ(Sim.Memory().Read(0x100, 1), "x");
}

TEST_F(SimPanel, IgnoresModemProbe)
{
    Client.Port.write("ATZ\r");
    EXPECT_EQ(Client.Ask(F::Request(1, F::CmdEnd)), ":0132CD\r\n");
    EXPECT_EQ(Sim.Ignored(), "ATZ\r");
    EXPECT_EQ(Sim.Requests().size(), 1);
}

// Model index and memory option back to the code the editor maps them from.
TEST(SimIdent, ModelCodes)
{
    for (int index = 0; index < 10; ++index) {
        TSimIdent id;
        ASSERT_TRUE(id.SetModel(index, index == 1 ? 1 : 0)) << index;
        EXPECT_EQ(F::ModelByte(id.ModelCode) & 0x0F, index);
    }
    TSimIdent id;
    ASSERT_TRUE(id.SetModel(1, 1));
    EXPECT_EQ(id.ModelCode, 1);
    EXPECT_FALSE(id.SetModel(1, 0));  // model 1 comes only with memory option 1
    EXPECT_FALSE(id.SetModel(2, 1));
    EXPECT_EQ(id.ModelCode, 1);
}
