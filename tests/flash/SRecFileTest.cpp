#include "flash/FlashConv.h"
#include "flash/TForm1.h"
#include "flash/TSRecFile.h"
#include "support/TestEnv.h"
#include "support/flash/SRecLines.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {
using SRecLines::Rec;

class FlashSRecFile : public ::testing::Test {
protected:
    QString Write(const QByteArray& bytes)
    {
        const QString path = Dir.filePath(QStringLiteral("f%1.mot").arg(++N));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir Dir;
    int N = 0;
};

// The fixtures hold a 1000-byte image whose byte i is (i * 37 + 11) & 0xFF.
quint16 ImageSum()
{
    quint32 sum = 0;
    for (int i = 0; i < 1000; ++i)
        sum += (i * 37 + 11) & 0xFF;
    return quint16(sum);
}
}

TEST(FlashConv, HexAndWords)
{
    quint32 v = 0;
    EXPECT_TRUE(HexStrToInt("1aF", v));
    EXPECT_EQ(v, 0x1AFu);
    EXPECT_FALSE(HexStrToInt("1G", v));  // no digit counts as 0
    EXPECT_FALSE(HexStrToInt(" 1", v));
    EXPECT_FALSE(HexStrToInt("", v));
    EXPECT_EQ(WordToHex(0x1F254), QStringLiteral("F254"));
    EXPECT_EQ(WordToHex(6), QStringLiteral("0006"));
    EXPECT_EQ(AddWord(0xFFFF, 6), 5);
}

// Files written by an independent producer, in all three address sizes.
TEST_F(FlashSRecFile, ReadsSrecCatFiles)
{
    struct TCase { const char* File; const char* Header; int Lines; };
    for (const TCase& c : {TCase{"fw_s19.mot", "KIV FW S19", 35},
                           TCase{"fw_s28_crlf.mot", "KIV FW S28", 35},
                           TCase{"fw_s37.mot", "KIV FW S37", 19}}) {
        const QString path = TestEnv::DataDir() + QStringLiteral("/flash/") + QLatin1String(c.File);
        QString error;
        const auto file = TSRecFile::Load(path, error);
        ASSERT_TRUE(file) << c.File << ": " << error.toStdString();
        EXPECT_EQ(file->DataSum(), ImageSum()) << c.File;
        EXPECT_EQ(file->Headers(), QStringList{QLatin1String(c.Header)}) << c.File;
        EXPECT_EQ(file->LineCount(), c.Lines) << c.File;
        for (const QByteArray& line : file->Lines())
            EXPECT_FALSE(line.contains('\r') || line.contains('\n')) << c.File;
    }
}

TEST_F(FlashSRecFile, SumsDataOfS1S2S3AndWraps)
{
    QString error;
    // An S0 without text, three data bytes, a termination record.
    auto small = TSRecFile::Load(Write(Rec("S0", "0000", "") + "\n" + Rec("S1", "0000", "010203")
                                       + "\n" + Rec("S9", "0000", "") + "\n"), error);
    ASSERT_TRUE(small) << error.toStdString();
    EXPECT_EQ(small->LineCount(), 3);
    EXPECT_EQ(small->DataSum(), 6);
    EXPECT_EQ(small->Headers(), QStringList{QString()});

    // 0x10005 in all: 0xFF * 257 + 0x06 spread over S1, S2 and S3 records. Data of
    // other types (the S5 count, S7 start address) is not summed.
    QByteArray text;
    const QByteArray ff = QByteArray(85, '\xFF').toHex();
    text += Rec("S1", "1000", ff) + "\n" + Rec("S2", "020000", ff) + "\n";
    text += Rec("S3", "00030000", ff + "FFFF06") + "\n" + Rec("S5", "0003", "") + "\n";
    text += Rec("S7", "000000FF", "") + "\n";
    auto wrapped = TSRecFile::Load(Write(text), error);
    ASSERT_TRUE(wrapped) << error.toStdString();
    EXPECT_EQ(WordToHex(wrapped->DataSum()), QStringLiteral("0005"));
}

TEST_F(FlashSRecFile, HeaderTextStopsAtNulAndStaysOneLine)
{
    QString error;
    const auto file = TSRecFile::Load(
        Write(Rec("S0", "0000", QByteArray("AB\nC").toHex() + "00" + QByteArray("X").toHex())
              + "\r\n" + Rec("S9", "0000", "")),
        error);
    ASSERT_TRUE(file) << error.toStdString();
    EXPECT_EQ(file->Headers(), QStringList{QStringLiteral("AB C")});
    EXPECT_EQ(file->LineCount(), 2);  // no line end after the last line
}

// Every fault is found before anything is sent, and the message names its line.
TEST_F(FlashSRecFile, RefusesBadLines)
{
    const QByteArray good = Rec("S1", "0010", "A1B2C3");
    struct TCase { QByteArray Line; const char* Why; };
    QByteArray badSum = good;
    badSum.back() = badSum.back() == '0' ? '1' : '0';
    QByteArray badHex = good;
    badHex[10] = 'G';
    const TCase cases[] = {
        {badSum, "checksum error"},
        {badHex, "bad hexadecimal digit"},
        {good.left(good.size() - 4), "line shorter than its byte count"},  // short line
        {good + "00", "line longer than its byte count"},
        {"S1", "line shorter than its byte count"},
        {"  \t", "blank line"},  // blank once its trailing blanks go
        {":0077000089", "not an S-record"},
        {"s1" + good.mid(2), "not an S-record"},
        {Rec("S4", "0000", ""), "record type S4 is reserved"},
        {"S1020000FD", "byte count too small"},          // address cut short
        {"S1G20000FD", "bad hexadecimal digit"},
        {"S1" + QByteArray(600, '0'), "line too long"},
    };
    for (const TCase& c : cases) {
        const QByteArray text = Rec("S0", "0000", "") + "\n" + good + "\n" + c.Line + "\n"
                                + Rec("S9", "0000", "") + "\n";
        QString error;
        const QString path = Write(text);
        EXPECT_FALSE(TSRecFile::Load(path, error)) << c.Line.constData();
        EXPECT_EQ(error, QStringLiteral("Bad S-record file ") + path + QStringLiteral(", line 3: ") + QLatin1String(c.Why))
            << c.Line.constData();
    }
}

// What editors add around the records is read past; a blank line between records would
// reach the boot loader as a line of its own and is named instead.
TEST_F(FlashSRecFile, FirmwareAsOnDiskLineForms)
{
    const QByteArray s0 = Rec("S0", "0000", QByteArray("HDR").toHex());
    const QByteArray s1 = Rec("S1", "0010", "A1B2C3");
    const QByteArray s9 = Rec("S9", "0000", "");
    const QList<QByteArray> records{s0, s1, s9};
    struct TCase {
        const char* Name;
        QByteArray Text;
        const char* Error;  // empty: loads as the three records
    };
    const TCase cases[] = {
        {"blanks after each record", s0 + "  \r\n" + s1 + "\t \n" + s9 + "  ", ""},
        {"blank lines at the end", s0 + "\r\n" + s1 + "\n" + s9 + "\r\n\r\n \n\n", ""},
        {"end-of-file byte after the last line", s0 + "\r\n" + s1 + "\r\n" + s9 + "\r\n\x1A", ""},
        {"end-of-file byte ending the last line", s0 + "\n" + s1 + "\n" + s9 + "\x1A", ""},
        {"end-of-file byte, then a line end", s0 + "\n" + s1 + "\n" + s9 + "\n\x1A\r\n", ""},
        {"blank middle line", s0 + "\r\n\r\n" + s1 + "\n" + s9 + "\n", "line 2: blank line"},
        {"blank lines, the first named", s0 + "\n \n\n" + s1 + "\n" + s9, "line 2: blank line"},
        {"blank first line", "\n" + s0 + "\n" + s1 + "\n" + s9, "line 1: blank line"},
        {"end-of-file byte in the middle", s0 + "\n\x1A\n" + s1 + "\n" + s9, "line 2: not an S-record"},
        {"reserved S4 record", s0 + "\n" + Rec("S4", "0000", "01") + "\n" + s9,
         "line 2: record type S4 is reserved"},
        {"only blank lines", "\r\n \n\x1A", "it holds no records"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QString error;
        const QString path = Write(c.Text);
        const auto file = TSRecFile::Load(path, error);
        if (*c.Error) {
            EXPECT_FALSE(file);
            EXPECT_EQ(error, QStringLiteral("Bad S-record file ") + path + (c.Error[0] == 'l' ? ", " : ": ")
                                 + QLatin1String(c.Error));
            continue;
        }
        ASSERT_TRUE(file) << error.toStdString();
        EXPECT_EQ(file->Lines(), records);
        EXPECT_EQ(file->DataSum(), 0xA1 + 0xB2 + 0xC3);
        EXPECT_EQ(file->Headers(), QStringList{"HDR"});
    }
}

TEST_F(FlashSRecFile, RefusesEmptyAndMissingFiles)
{
    QString error;
    const QString empty = Write("");
    EXPECT_FALSE(TSRecFile::Load(empty, error));
    EXPECT_EQ(error, QStringLiteral("Bad S-record file ") + empty + QStringLiteral(": it holds no records"));
    EXPECT_FALSE(TSRecFile::Load(Dir.filePath(QStringLiteral("none.mot")), error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot open file"))) << error.toStdString();
}

// A change is any byte that differs: the same records with other line ends, or the same
// image at another address (its sum and headers alike), is another file.
TEST_F(FlashSRecFile, AnyTargetTheDigestTellsEveryByte)
{
    const QByteArray data = QByteArray::fromHex("A1B2C3");
    const QByteArray a = Rec("S0", "0000", QByteArray("HDR").toHex()) + "\r\n" + Rec("S1", "1000", data.toHex()) + "\r\n"
                         + Rec("S9", "1000", "") + "\r\n";
    QByteArray lf = a;
    lf.replace("\r\n", "\n");
    const QByteArray moved = Rec("S0", "0000", QByteArray("HDR").toHex()) + "\r\n" + Rec("S1", "2000", data.toHex())
                             + "\r\n" + Rec("S9", "2000", "") + "\r\n";
    QString error;
    const auto fa = TSRecFile::Load(Write(a), error);
    const auto fa2 = TSRecFile::Load(Write(a), error);
    const auto flf = TSRecFile::Load(Write(lf), error);
    const auto fmoved = TSRecFile::Load(Write(moved), error);
    ASSERT_TRUE(fa && fa2 && flf && fmoved) << error.toStdString();
    EXPECT_EQ(fa->Digest(), fa2->Digest());
    EXPECT_EQ(fa->Lines(), flf->Lines());
    EXPECT_NE(fa->Digest(), flf->Digest());
    EXPECT_EQ(fa->DataSum(), fmoved->DataSum());
    EXPECT_EQ(fa->Headers(), fmoved->Headers());
    EXPECT_NE(fa->Digest(), fmoved->Digest());
}

// A file that grows past the bound while it is read is named by its size, never as a
// damaged line (its cut last line).
TEST_F(FlashSRecFile, AnyTargetAFileGrowingPastTheBoundIsNamedBySize)
{
    const QByteArray line = Rec("S1", "1000", QByteArray(16, '\0').toHex()) + "\n";
    const QString path = Dir.filePath(QStringLiteral("growing.mot"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const QByteArray block = line.repeated(int(1024 * 1024 / line.size()));
        while (f.size() + block.size() < TSRecFile::MaxFileBytes - 1024)
            ASSERT_EQ(f.write(block), block.size());
    }
    // Grows while the updater reads it, by whole lines, past the bound.
    std::thread grow([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QFile f(path);
        if (f.open(QIODevice::Append))
            f.write(line.repeated(int(2 * 1024 * 1024 / line.size())));
    });
    QString error;
    const auto file = TSRecFile::Load(path, error);
    grow.join();
    EXPECT_FALSE(file);
    EXPECT_FALSE(error.contains(QStringLiteral("Bad S-record"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QString::number(TSRecFile::MaxFileBytes))) << error.toStdString();
    const QRegularExpressionMatch size = QRegularExpression(QStringLiteral("It is (\\d+) bytes")).match(error);
    ASSERT_TRUE(size.hasMatch()) << error.toStdString();
    EXPECT_GT(size.captured(1).toLongLong(), TSRecFile::MaxFileBytes) << error.toStdString();
}

// The question before a changed file is sent stays a few short lines, however many headers
// the file has and however long they are.
TEST_F(FlashSRecFile, AnyTargetTheChangedQuestionFitsTheScreen)
{
    QByteArray text;
    for (int i = 0; i < 10000; ++i)
        text += Rec("S0", "0000", QByteArray(200, char('A' + i % 26)).toHex()) + "\n";
    text += Rec("S1", "1000", "A1") + "\n" + Rec("S9", "1000", "") + "\n";
    QString error;
    const auto file = TSRecFile::Load(Write(text), error);
    ASSERT_TRUE(file) << error.toStdString();
    ASSERT_EQ(file->Headers().size(), 10000);
    const QString question = TForm1::ChangedQuestion(Dir.filePath(QString(300, u'p') + QStringLiteral(".mot")), *file);
    EXPECT_LE(question.count(u'\n'), 3) << question.toStdString();
    EXPECT_LT(question.size(), 600) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("9996 more"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("Update Firmware with the file as it is now ?")));
}
