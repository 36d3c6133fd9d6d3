/*
 * Tests how request and reply frames of the panel link are built, decoded and read from a stream.
 * Most cases come from data files: a line is split at "|", its first column picks the check, and
 * the helpers turn its compact text into frame characters or bytes. Requests are compared as text
 * and decoded again, while replies go through the reader both whole and one character at a time.
 * The tests after that cover block lengths, short replies, the identify fields and where the
 * reader stops.
 */
#include "link/TFrameReader.h"
#include "link/TPanelFrame.h"

#include "support/TestEnv.h"
#include "support/CaseFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <gtest/gtest.h>

// Frame cases as data: tests/data/link/*.frames and, when KIV_TEST_CORPUS is set, the
// *.frames files there and in its "link" folder. The column layout is described at the top
// of tests/data/link/frames.frames.

namespace {

using TError = TPanelFrame::TError;

// Expands "(..)xN", drops blanks and turns "\r" and "\n" into CR and LF.
QByteArray FrameText(QString s)
{
    // Matches a group with no bracket inside it, so nested groups are unfolded from the innermost
    // outwards.
    static const QRegularExpression repeat(QStringLiteral("\\(([^()]*)\\)x(\\d+)"));
    // For example "((0)x2 1)x2" becomes "(00 1)x2" and then "00 100 1", which is "001001" once the
    // blanks are gone.
    for (auto m = repeat.match(s); m.hasMatch(); m = repeat.match(s))
        s.replace(m.capturedStart(), m.capturedLength(), m.captured(1).repeated(m.captured(2).toInt()));
    // Blanks may go only after the groups are expanded: in "(0)x2 1" the blank ends the count,
    // which would otherwise read as 21.
    s.remove(u' ');
    s.replace(QLatin1String("\\r"), QLatin1String("\r"));
    s.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return s.toLatin1();
}

QByteArray HexBytes(const QString& s) { return QByteArray::fromHex(FrameText(s)); }

using TCase = TCaseLine;

std::vector<TCase> LoadCases()
{
    return LoadCaseLines(QStringLiteral("link"), QStringLiteral("*.frames"), QRegularExpression(QStringLiteral("\\|")));
}

// A word not listed here, "pending" included, gives Ok; the caller has to look at the pending flag
// before it uses the result.
TError ParseResult(const QString& s, bool* pending)
{
    *pending = s == QLatin1String("pending");
    if (s == QLatin1String("cut")) return TError::Cut;
    if (s == QLatin1String("toolong")) return TError::TooLong;
    if (s == QLatin1String("badhex")) return TError::BadHex;
    if (s == QLatin1String("short")) return TError::TooShort;
    if (s == QLatin1String("check")) return TError::BadCheck;
    return TError::Ok;
}

void RunRequest(const QStringList& col)
{
    // The columns are kind, station, command letter, address, data, length and wanted text. A "-"
    // stands for empty, and as the wanted text it means that Request must refuse and return
    // nothing.
    ASSERT_EQ(col.size(), 7);
    bool ok = false;
    const uint8_t station = uint8_t(col[1].toUInt());
    const char command = col[2].at(0).toLatin1();
    // Base 0 lets the file give the address in decimal or with a 0x prefix.
    const uint32_t address = col[3].toUInt(&ok, 0);
    ASSERT_TRUE(ok) << "address";
    const QByteArray data = col[4] == QLatin1String("-") ? QByteArray() : HexBytes(col[4]);
    const int length = col[5].toInt();
    const QByteArray want = col[6] == QLatin1String("-") ? QByteArray() : FrameText(col[6]);
    const QByteArray text = TPanelFrame::Request(station, command, address, data, length);
    EXPECT_EQ(text.toStdString(), want.toStdString());
    if (text.isEmpty())
        return;
    // What we send must pass our own check.
    QByteArray bytes;
    // Decode takes the text after the leading ":", so that character is cut off first.
    EXPECT_EQ(TPanelFrame::Decode(QByteArrayView(text).sliced(1), bytes), TError::Ok);
}

void RunReply(const QStringList& col)
{
    // The columns are kind, reply text, expected result, error flag and expected bytes.
    ASSERT_EQ(col.size(), 5);
    const QByteArray text = FrameText(col[1]);
    bool pending = false;
    const TError want = ParseResult(col[2], &pending);
    const QByteArray wantBytes = col[4] == QLatin1String("-") ? QByteArray() : HexBytes(col[4]);

    // The same outcome whether the text arrives at once or one character at a time.
    for (int step : {int(text.size()) + 1, 1}) {
        SCOPED_TRACE(step == 1 ? "one character at a time" : "all at once");
        TFrameReader reader;
        qsizetype used = 0;
        // The loop ends as soon as the reader is done or has failed, so characters after that
        // point are not fed. A step of the text's size plus one makes the first piece the whole
        // text.
        while (used < text.size() && (reader.State() == TFrameReader::TState::WaitStart ||
                                      reader.State() == TFrameReader::TState::Body))
            used += reader.Feed(QByteArrayView(text).sliced(used, std::min<qsizetype>(step, text.size() - used)));
        if (pending) {
            EXPECT_TRUE(reader.State() == TFrameReader::TState::WaitStart ||
                        reader.State() == TFrameReader::TState::Body);
            continue;
        }
        EXPECT_EQ(reader.Error(), want) << TPanelFrame::ErrorText(reader.Error());
        if (want != TError::Ok) {
            EXPECT_EQ(reader.State(), TFrameReader::TState::Failed);
            continue;
        }
        ASSERT_EQ(reader.State(), TFrameReader::TState::Done);
        EXPECT_EQ(used, text.size());
        EXPECT_EQ(reader.Reply().Bytes().toHex(' ').toStdString(), wantBytes.toHex(' ').toStdString());
        EXPECT_EQ(reader.Reply().IsError(), col[3] == QLatin1String("1"));
    }
}

TEST(FrameCases, AllFiles)
{
    const std::vector<TCase> cases = LoadCases();
    // Without this, a data folder that is not found would let the test pass with nothing checked.
    ASSERT_FALSE(cases.empty());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Where.toStdString());
        const QString kind = c.Col.value(0);
        if (kind == QLatin1String("req")) {
            RunRequest(c.Col);
        } else if (kind == QLatin1String("rep")) {
            RunReply(c.Col);
        } else if (kind == QLatin1String("baud")) {
            ASSERT_EQ(c.Col.size(), 3);
            EXPECT_EQ(TPanelFrame::BaudCode(c.Col[1].toInt()), c.Col[2].toUInt());
        } else if (kind == QLatin1String("model")) {
            ASSERT_EQ(c.Col.size(), 3);
            bool ok = false;
            const uint8_t code = uint8_t(c.Col[1].toUInt(&ok, 0));
            EXPECT_TRUE(ok);
            EXPECT_EQ(TPanelFrame::ModelByte(code), c.Col[2].toUInt(nullptr, 16));
        } else {
            // A mistyped kind fails here instead of being skipped unnoticed.
            ADD_FAILURE() << "unknown line kind \"" << kind.toStdString() << "\"";
        }
    }
}

// Every block length gives a request our own reader accepts; 32 bytes is 83 characters.
TEST(PanelFrame, WriteOfEveryLengthRoundTrips)
{
    QByteArray data;
    // The values start at F0 and wrap from FF to 00, so the blocks hold bytes with the high bit
    // set as well as small ones.
    for (int i = 0; i < TPanelFrame::MaxBlock; ++i)
        data.append(char(0xF0 + i));
    for (int n = 1; n <= TPanelFrame::MaxBlock; ++n) {
        const QByteArray text = TPanelFrame::Request(2, TPanelFrame::CmdWrite, 0x00ABCDEF, data, n);
        // The length is ":", two digits for each of the 7 header bytes, the n data bytes and the
        // check byte, then CR and LF. For n = 32 that is 1 + 2 * 40 + 2 = 83.
        ASSERT_EQ(text.size(), 1 + 2 * (7 + n + 1) + 2) << n;
        TFrameReader reader;
        EXPECT_EQ(reader.Feed(text), text.size());
        ASSERT_EQ(reader.State(), TFrameReader::TState::Done) << n;
        EXPECT_EQ(reader.Reply().Bytes().mid(7, n), data.first(n));
    }
    EXPECT_EQ(TPanelFrame::Request(2, TPanelFrame::CmdWrite, 0, data, 32).size(), 83);
    // The check byte brings the sum of the bytes to zero: 01 + 34 + 02 is 37, and C9 completes it
    // to 100 hex.
    EXPECT_EQ(TPanelFrame::SetBaudRequest(1, 38400), QByteArray(":013402C9\r\n"));
}

// A reply shorter than its command needs yields no fields from beyond its end.
TEST(PanelFrame, ShortRepliesGiveNoData)
{
    // A read reply holds 7 header bytes, the data and the check byte, so 32 data bytes make 40.
    EXPECT_EQ(TPanelFrame::ReplySize(TPanelFrame::CmdRead, 32), 40);
    EXPECT_EQ(TPanelFrame::ReplySize(TPanelFrame::CmdIdentify), 22);
    EXPECT_EQ(TPanelFrame::ReplySize(TPanelFrame::CmdSetBaud), 4);
    EXPECT_EQ(TPanelFrame::ReplySize(TPanelFrame::CmdWrite), 3);

    const TPanelReply good(QByteArray::fromHex("01310000400002112259"));
    EXPECT_EQ(good.ReadData(2), QByteArray::fromHex("1122"));
    EXPECT_TRUE(good.ReadData(3).isEmpty());  // would take the check byte as data
    // This whole reply is station, command and check byte. Positions outside it, on either side,
    // read as 0.
    const TPanelReply tiny(QByteArray::fromHex("0130CF"));
    EXPECT_TRUE(tiny.ReadData(1).isEmpty());
    EXPECT_EQ(tiny.At(3), 0);
    EXPECT_EQ(tiny.At(-1), 0);
}

// Identify reply fields are read high byte first.
TEST(PanelFrame, IdentifyFields)
{
    // Station and command come first, then one byte at a time up to position 4, words at 5 and 7,
    // and longs at 11 and 15. With the check byte added below, the 21 bytes become 22.
    QByteArray b = QByteArray::fromHex("0133" "00" "5A" "F7" "0064" "1234" "01" "02"
                                       "00010000" "A1B2C3D4" "0000");
    b.append(char(TPanelFrame::CheckByte(b)));
    QByteArray text = ":" + b.toHex().toUpper() + "\r\n";
    TFrameReader reader;
    reader.Feed(text);
    ASSERT_EQ(reader.State(), TFrameReader::TState::Done);
    const TPanelReply& r = reader.Reply();
    EXPECT_EQ(r.Size(), TPanelFrame::ReplySize(TPanelFrame::CmdIdentify));
    EXPECT_FALSE(r.IsError());
    EXPECT_EQ(r.At(3), 0x5A);
    EXPECT_EQ(TPanelFrame::ModelByte(r.At(4)), 0x09);
    EXPECT_EQ(r.Word(5), 100);
    EXPECT_EQ(r.Word(7), 0x1234);
    EXPECT_EQ(r.Long(11), 0x00010000u);
    EXPECT_EQ(r.Long(15), 0xA1B2C3D4u);
}

// A reply followed by the start of the next: only the first is taken, the rest is left.
TEST(PanelFrame, ReaderStopsAtEndOfReply)
{
    const QByteArray text = ":0130CF\r\n:01";
    TFrameReader reader;
    // The first reply is ":", six digits, CR and LF, which makes 9 characters. The ":01" after it
    // is left for the caller to feed again after a Reset.
    EXPECT_EQ(reader.Feed(text), 9);
    EXPECT_EQ(reader.State(), TFrameReader::TState::Done);
    reader.Reset();
    EXPECT_EQ(reader.State(), TFrameReader::TState::WaitStart);
    EXPECT_TRUE(reader.Reply().Bytes().isEmpty());
}

} // namespace
