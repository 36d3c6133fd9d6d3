#include "devices/TByteWriter.h"
#include "platform/CodePage.h"
#include "platform/TSafeFile.h"
#include "project/TPrjFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace {
// A header with every field set apart from its default.
TPrjHeader FullHeader()
{
    TPrjHeader h;
    h.PlcType = 43;
    h.PanelModel = h.StoredModel = 7;
    h.HmiStation = 3;
    h.PortNo = 2;
    h.Baud = 38400;
    h.PanelSet.ComAddr = 4;
    h.PanelSet.Backlight = 10;
    h.PanelSet.Contrast = 9;
    h.PanelSet.Password = {1, 2, 3, 4};
    h.PanelSet.PwdEnabled = 1;
    h.PanelSet.PcTime = 0;
    h.PanelSet.Buzzer = 1;
    h.PanelSet.StartDisp = 1;
    h.HdrDevRef[0].Addr = 0x1234;
    h.HdrDevRef[0].Station = 2;
    h.HdrDevRef[1].Addr = -1;
    h.UserPwd[0].Password = {'1', '2', '3', '4', '5', '6'};
    h.UserPwd[0].Level = 4;
    h.UserPwd[9].Password = {'9', '9', '9', '9', '9', '9'};
    h.UserPwd[9].Level = 1;
    h.ComLine1 = 0x14;
    h.ComLine2 = 0x24;
    h.ComLine3 = 5;
    h.ComLine4Low = 0x77;
    h.DefPlcPort = 1;
    h.EnableUD = true;
    h.DefPlcStation = 9;
    h.PagesCurrent = true;
    h.Dpi = 120;
    return h;
}

QByteArray WithVersion(QByteArray file, quint32 version, quint16 model)
{
    file[2] = char(model & 0xFF);
    file[3] = char(model >> 8);
    for (int i = 0; i < 4; ++i)
        file[4 + i] = char((version >> (8 * i)) & 0xFF);
    return file;
}

QByteArray Block(quint32 start, const QByteArray& data)
{
    TByteWriter w;
    w.U32LE(start);
    w.U32LE(start + quint32(data.size()));
    w.Bytes(data);
    return w.Data();
}
}

TEST(PrjHeader, CurrentVersionReadsBackEveryField)
{
    const TPrjHeader h = FullHeader();
    const QByteArray bytes = TPrjFile::EncodeHeader(h);
    ASSERT_EQ(bytes.size(), TPrjFile::HeaderSize);
    // Little-endian header fields at their places.
    EXPECT_EQ(quint8(bytes[0]), 43);
    EXPECT_EQ(quint8(bytes[4]), 150);
    EXPECT_EQ(quint8(bytes[10]), 0x00);
    EXPECT_EQ(quint8(bytes[11]), 0x96);  // 38400 = 0x9600
    EXPECT_EQ(bytes.mid(14, 3), QByteArray("\x02\x01\x07", 3));
    EXPECT_EQ(bytes.mid(432, 7), QByteArray("123456\x04", 7));
    EXPECT_EQ(quint8(bytes[504]), 1);
    EXPECT_EQ(quint8(bytes[508]), 9);
    EXPECT_EQ(quint8(bytes[511]), 120);
    const auto back = TPrjFile::DecodeHeader(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, h);
    EXPECT_EQ(TPrjFile::EncodeHeader(*back), bytes);
}

struct TGateCase {
    quint32 Version;
    quint16 Model;
    int Effective;
    int Renumbered;
    bool PanelSetRead;
    bool UdAndStation;
};

class PrjHeaderGates : public ::testing::TestWithParam<TGateCase> {};

TEST_P(PrjHeaderGates, OlderVersionsTakeTheirDefaultsAndModelNumbers)
{
    const TGateCase& c = GetParam();
    const QByteArray file = WithVersion(TPrjFile::EncodeHeader(FullHeader()), c.Version, c.Model);
    const auto h = TPrjFile::DecodeHeader(file);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Version, c.Effective);
    EXPECT_EQ(h->StoredModel, c.Model);
    EXPECT_EQ(h->PanelModel, c.Renumbered);
    if (c.PanelSetRead) {
        EXPECT_EQ(h->PanelSet, FullHeader().PanelSet);
    } else {
        EXPECT_EQ(h->PanelSet.ComAddr, 1);
        EXPECT_EQ(h->PanelSet.Contrast, 5);
        EXPECT_EQ(h->PanelSet.PcTime, 1);
        EXPECT_EQ(h->PanelSet.PwdEnabled, 0);
        EXPECT_EQ(h->PanelSet.Password, (std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0xFF}));
    }
    EXPECT_EQ(h->EnableUD, c.UdAndStation);
    EXPECT_EQ(h->HasDefPlcStation, c.UdAndStation);
    EXPECT_EQ(h->PagesCurrent, c.UdAndStation);
    // Passwords are read whatever the version.
    EXPECT_EQ(h->UserPwd, FullHeader().UserPwd);
}

INSTANTIATE_TEST_SUITE_P(Versions, PrjHeaderGates, ::testing::Values(
    TGateCase{0, 2, 101, 7, false, false},      // 0 reads as 101
    TGateCase{0, 3, 101, 8, false, false},
    TGateCase{104, 2, 104, 7, false, false},
    TGateCase{107, 4, 107, 4, false, false},
    TGateCase{109, 3, 109, 8, false, true},     // panel settings only from 110 on
    TGateCase{110, 2, 110, 7, true, true},
    TGateCase{130, 7, 130, 9, true, true},
    TGateCase{130, 5, 130, 7, true, true},
    TGateCase{140, 8, 140, 9, true, true},
    TGateCase{140, 6, 140, 7, true, true},
    TGateCase{150, 7, 150, 7, true, true},      // the current numbering
    TGateCase{210, 4, 210, 7, true, true},
    TGateCase{210, 5, 210, 8, true, true}));

TEST(PrjHeader, AShortFileHasNoHeader)
{
    EXPECT_FALSE(TPrjFile::DecodeHeader(QByteArray(511, '\0')));
}

TEST(PrjBlocks, WrittenBlocksReadBackInPlace)
{
    QByteArray image(64, char(0xFF));
    image.replace(0, 6, "SYSBLK");
    image.replace(6, 10, "PAGE0PAGE0");
    image.replace(16, 4, "PG1!");
    const QByteArray blocks = TPrjFile::EncodeBlocks(image, 6, {6, 16, 16, 20});
    const QByteArray file = QByteArray(512, '\0') + blocks;
    const auto b = TPrjFile::DecodeBlocks(file, 150, 64);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->SysBlock, "SYSBLK");
    ASSERT_EQ(b->Pages.size(), 3u);
    EXPECT_EQ(b->Pages[0], "PAGE0PAGE0");
    EXPECT_TRUE(b->Pages[1].isEmpty());  // an empty page has no data bytes
    EXPECT_EQ(b->Pages[2], "PG1!");
    EXPECT_EQ(b->Starts, (std::vector<int>{6, 16, 16}));
    EXPECT_EQ(b->ImageLen, 20);
    // Version 101 and older files begin with the pages.
    const auto old = TPrjFile::DecodeBlocks(QByteArray(512, '\0') + Block(0, "OLD"), 101, 64);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->SysBlock.isEmpty());
    ASSERT_EQ(old->Pages.size(), 1u);
    EXPECT_EQ(old->Pages[0], "OLD");
}

TEST(PrjBlocks, BadOffsetsAreRefusedWithAReason)
{
    const QByteArray head(512, '\0');
    const QByteArray sys = Block(0, "SYS");
    struct TCase {
        const char* Name;
        QByteArray File;
    };
    const TCase cases[] = {
        {"page cut short", head + sys + Block(3, "PAGE").chopped(2)},
        {"offsets cut short", head + sys + QByteArray("\x03\0\0", 3)},
        {"project block cut short", head + Block(0, "SYS").chopped(1)},
        {"project block not at 0", head + Block(1, "SYS")},
        {"page past the memory", head + sys + Block(3, QByteArray(62, 'x'))},
        {"page with a gap", head + sys + Block(5, "PAGE")},
        {"page overlapping", head + sys + Block(3, "PAGE") + Block(5, "PG")},
        {"end before start", head + sys + QByteArray("\x03\0\0\0\x01\0\0\0", 8)},
        {"huge end", head + sys + QByteArray("\x03\0\0\0\xff\xff\xff\x7f", 8)},
    };
    for (const TCase& c : cases) {
        QString why;
        EXPECT_FALSE(TPrjFile::DecodeBlocks(c.File, 150, 64, &why)) << c.Name;
        EXPECT_FALSE(why.isEmpty()) << c.Name;
    }
}

TEST(PrjTitles, LinesFollowThePagesAndEndAtTheMarks)
{
    const QByteArray file = TPrjFile::EncodeTitles({"Main", "0", "", "Last"});
    EXPECT_EQ(file, "[Title]\r\nMain\r\n0\r\n\r\nLast\r\n");
    EXPECT_EQ(TPrjFile::DecodeTitles(file, 4), (QStringList{"Main", "0", "", "Last"}));
    // Further lines are ignored; a short file leaves the rest of the pages without titles.
    EXPECT_EQ(TPrjFile::DecodeTitles(file, 2), (QStringList{"Main", "0"}));
    EXPECT_EQ(TPrjFile::DecodeTitles("[Title]\nA\n", 5), (QStringList{"A"}));
    // A 0 byte ends a line as a line feed does; so does 0xFF where it is no character of
    // the code page, and only there.
    {
        qputenv("KIVEDIT_CODEPAGE", "CP936");
        EXPECT_EQ(TPrjFile::DecodeTitles(QByteArray("[Title]\nA\0B\xff" "C\n", 14), 3),
                  (QStringList{"A", "B", "C"}));
        qputenv("KIVEDIT_CODEPAGE", "CP1251");
        EXPECT_EQ(TPrjFile::DecodeTitles(QByteArray("[Title]\nA\0B\xff" "C\n", 14), 3),
                  (QStringList{"A", QString::fromUtf8("B\u044F" "C")}));
        qunsetenv("KIVEDIT_CODEPAGE");
    }
    EXPECT_FALSE(TPrjFile::DecodeTitles("[Titles]\r\nMain\r\n", 1));
    // A title is one line, whatever it holds.
    EXPECT_EQ(TPrjFile::EncodeTitles({"a\nb"}), "[Title]\r\na b\r\n");
}

// Written back unedited, a title file is the file as read while it starts with "[Title]";
// edited, it keeps its line ends and is written in the code page where that holds the titles,
// else in UTF-8 without a mark (a guessed UTF-8 file stays UTF-8): its first line is "[Title]"
// in every form.
TEST(PrjTitles, TitlesWholeThroughReadAndWrite)
{
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    const QString gruss = QString::fromUtf8("Gr\u00FC\u00DFe"), pump = QString::fromUtf8("\u041D\u0430\u0441\u043E\u0441");
    using TEnc = TPrjFile::TTitleEnc;
    struct TCase {
        const char* Name;
        QByteArray File;
        bool Whole;
        TEnc Enc;
        bool Guessed;
    };
    const TCase cases[] = {
        {"CP1252, LF, last line without its end", "[Title]\nGr\xFC\xDF" "e\nOl", true, TEnc::Legacy, true},
        {"CP1252, CR", "[Title]\rGr\xFC\xDF" "e\rOl\r", true, TEnc::Legacy, true},
        {"CP1251 bytes that CP1252 lacks", "[Title]\r\n\x80\x8F\x8D\r\nOl\r\n", false, TEnc::Legacy, true},
        // Valid both ways: UTF-8 as no real CP1252 title is, and a guess all the same.
        {"unmarked UTF-8 of letters CP1252 reads as letters", "[Title]\r\n\xC3\x9C" "ber\r\nStra\xC3\x9F" "e\r\n", true,
         TEnc::Utf8, true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Title]\r\n\xC3\x9C" "ber\r\nOl\r\n", true, TEnc::Utf8Bom, false},
    };
    for (const TCase& c : cases) {
        const std::optional<TPrjFile::TTitleFile> read = TPrjFile::ReadTitles(c.File, 2);
        ASSERT_TRUE(read) << c.Name;
        EXPECT_EQ(read->Whole, c.Whole) << c.Name;
        EXPECT_EQ(read->Enc, c.Enc) << c.Name;
        EXPECT_EQ(read->Guessed, c.Guessed) << c.Name;
        EXPECT_EQ(read->CodePage, QStringLiteral("CP1252")) << c.Name;
        const TPrjFile::TTitleWrite same = TPrjFile::WriteTitles(read->Titles, *read);
        if (c.Enc == TEnc::Utf8Bom) {
            // A marked file loses its mark at its first save, in the code page its titles fit.
            EXPECT_TRUE(same.Bytes.startsWith("[Title]\r\n")) << c.Name;
            EXPECT_EQ(same.After.Enc, TEnc::Legacy) << c.Name;
            EXPECT_EQ(TPrjFile::DecodeTitles(same.Bytes, 2), read->Titles) << c.Name;
        } else {
            EXPECT_EQ(same.Bytes, c.File) << c.Name;
        }
        // A third page gets a line of its own, empty as its title.
        const QByteArray three = TPrjFile::WriteTitles(read->Titles + QStringList{QString()}, *read).Bytes;
        EXPECT_EQ(TPrjFile::TitleCount(three), 3) << c.Name;
        EXPECT_TRUE(three.startsWith("[Title]")) << c.Name;
        QStringList edited = read->Titles;
        edited[1] = QStringLiteral("Lamp");
        const TPrjFile::TTitleWrite written = TPrjFile::WriteTitles(edited, *read);
        EXPECT_EQ(TPrjFile::DecodeTitles(written.Bytes, 2), edited) << c.Name;
        EXPECT_TRUE(written.Bytes.startsWith("[Title]")) << c.Name;
        const bool fits = !edited.join(QString()).contains(QChar::ReplacementCharacter);
        const bool staysUtf8 = c.Guessed && c.Enc == TEnc::Utf8;
        EXPECT_EQ(written.After.Enc, fits && !staysUtf8 ? TEnc::Legacy : TEnc::Utf8) << c.Name;
        edited[1] = pump;
        const TPrjFile::TTitleWrite wide = TPrjFile::WriteTitles(edited, *read);
        EXPECT_EQ(TPrjFile::DecodeTitles(wide.Bytes, 2), edited) << c.Name;
        EXPECT_TRUE(wide.Bytes.startsWith("[Title]")) << c.Name;
        EXPECT_EQ(wide.After.Enc, TEnc::Utf8) << c.Name;
        EXPECT_EQ(wide.Widened, c.Enc == TEnc::Legacy) << c.Name;
        EXPECT_EQ(wide.FormChanged, c.Enc != TEnc::Utf8) << c.Name;
        EXPECT_EQ(wide.Bytes.mid(wide.Bytes.indexOf(']') + 1, read->Eol.size()), read->Eol) << c.Name;
        // Back in the code page once every title fits it again (titles the user confirmed).
        edited[1] = QStringLiteral("Lamp");
        TPrjFile::TTitleFile confirmed = wide.After;
        confirmed.Guessed = false;
        EXPECT_EQ(TPrjFile::WriteTitles(edited, confirmed).After.Enc, fits ? TEnc::Legacy : TEnc::Utf8) << c.Name;
    }
    EXPECT_EQ(TPrjFile::ReadTitles(TPrjFile::EncodeTitles({gruss}), 1)->Titles, QStringList{gruss});
    qunsetenv("KIVEDIT_CODEPAGE");
}

namespace {
// What a record says of the form, without the file it names.
std::tuple<bool, QString, bool> FormOf(const std::optional<TTitleRecord>& rec)
{
    return rec ? std::tuple{rec->Unicode, rec->CodePage, rec->Guessed} : std::tuple{false, QString("none"), false};
}
}

// The title file's form rides in header bytes other readers skip: read back as written,
// absent unless written, refused when its code page is no usable name; with it a title file
// reads as written under any system code page, unless the file plainly is of another form.
TEST(TitlesEverywhereRecord, TheHeaderKeepsTheFormAndTheTitlesReadAsWritten)
{
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    TPrjHeader h;
    EXPECT_FALSE(TPrjFile::DecodeHeader(TPrjFile::EncodeHeader(h))->Titles);
    const QByteArray plain = TPrjFile::EncodeHeader(h);
    const QByteArray digest(32, '\x5A');
    for (const TTitleRecord& rec : {TTitleRecord{false, "CP1251", false, -1, {}}, TTitleRecord{true, "CP950", true, -1, {}},
                                    TTitleRecord{false, "CP936", false, 0xFFFFFFFF, digest}}) {
        h.Titles = rec;
        const QByteArray bytes = TPrjFile::EncodeHeader(h);
        EXPECT_EQ(TPrjFile::DecodeHeader(bytes)->Titles, rec) << rec.CodePage.toStdString();
        // Only bytes the file format leaves zero and unread differ.
        for (int i = 0; i < TPrjFile::HeaderSize; ++i) {
            if (bytes[i] != plain[i]) {
                EXPECT_TRUE(i >= 63 && i < 432) << i;
            }
        }
    }
    for (const char* bad : {"NO-SUCH-PAGE", "UTF-16LE", "CP1251\x01"}) {
        h.Titles = TTitleRecord{false, QString::fromLatin1(bad), false, -1, {}};
        EXPECT_FALSE(TPrjFile::DecodeHeader(TPrjFile::EncodeHeader(h))->Titles) << bad;
    }

    const QStringList russian{QString::fromUtf8("Главный экран"), QString::fromUtf8("Ёмкость я")};
    const QByteArray cp1251 = CodePage::ToCodePage(QStringLiteral("[Title]\r\n") + russian.join(QStringLiteral("\r\n"))
                                                       + QStringLiteral("\r\n"),
                                                   QStringLiteral("CP1251"));
    // An earlier editor's record, which names no file, and one that names this file.
    const TTitleRecord asCp1251{false, "CP1251", false, -1, {}};
    TPrjFile::TTitleFile asRead;
    asRead.CodePage = QStringLiteral("CP1251");
    const TTitleRecord naming = *TPrjFile::WriteTitles(russian, asRead).Record;
    ASSERT_TRUE(naming.Bound() && naming.Names(cp1251));
    for (const char* system : {"CP1252", "CP950", "CP936", "CP1251"}) {
        qputenv("KIVEDIT_CODEPAGE", system);
        for (const TTitleRecord& rec : {asCp1251, naming}) {
            const auto read = TPrjFile::ReadTitles(cp1251, 2, rec);
            ASSERT_TRUE(read) << system;
            EXPECT_EQ(read->Titles, russian) << system;  // "я" is 0xFF: a letter, no line end
            EXPECT_TRUE(read->Whole && !read->Guessed) << system;
            EXPECT_EQ(TPrjFile::TitleCount(cp1251, true, rec), 2) << system;
        }
        // Without the record: the system's code page, and a guess where it is not ASCII.
        const auto guessed = TPrjFile::ReadTitles(cp1251, 2);
        EXPECT_EQ(guessed->Guessed, guessed->Enc == TPrjFile::TTitleEnc::Legacy) << system;
        EXPECT_EQ(guessed->CodePage, QLatin1String(system)) << system;
    }
    qputenv("KIVEDIT_CODEPAGE", "CP1252");
    // A file another program wrote in a form the record does not have is read by its own marks.
    const QByteArray marked = "\xEF\xBB\xBF[Title]\r\n" + russian[0].toUtf8() + "\r\n";
    EXPECT_EQ(TPrjFile::ReadTitles(marked, 1, asCp1251)->Titles, QStringList{russian[0]});
    EXPECT_EQ(TPrjFile::ReadTitles(marked, 1, naming)->Titles, QStringList{russian[0]});
    EXPECT_EQ(TPrjFile::ReadTitles(cp1251, 1, TTitleRecord{true, "CP1251", false, -1, {}})->Enc, TPrjFile::TTitleEnc::Legacy);

    // What a write records: the form, unless the titles came from a guess, and always the
    // file it was written with.
    TPrjFile::TTitleFile read = *TPrjFile::ReadTitles(cp1251, 2, asCp1251);
    const TPrjFile::TTitleWrite same = TPrjFile::WriteTitles(russian, read);
    EXPECT_EQ(FormOf(same.Record), FormOf(asCp1251));
    EXPECT_TRUE(same.Record->Names(same.Bytes));
    const TPrjFile::TTitleWrite wide = TPrjFile::WriteTitles({russian[0], QStringLiteral("\u00E9")}, read);
    EXPECT_EQ(FormOf(wide.Record), FormOf(TTitleRecord{true, "CP1251", false, -1, {}}));
    EXPECT_TRUE(wide.Record->Names(wide.Bytes));
    EXPECT_TRUE(wide.Bytes.startsWith("[Title]\r\n"));
    read = *TPrjFile::ReadTitles(cp1251, 2);
    ASSERT_TRUE(read.Guessed);
    EXPECT_FALSE(TPrjFile::WriteTitles(read.Titles, read).Record);
    EXPECT_FALSE(TPrjFile::WriteTitles({read.Titles[0], "x"}, read).Record);
    EXPECT_FALSE(TPrjFile::WriteTitles({read.Titles[0], QString::fromUtf8("Ц")}, read).Record);
    EXPECT_EQ(FormOf(TPrjFile::WriteTitles({"a", "b"}, read).Record), FormOf(TTitleRecord{false, "CP1252", false, -1, {}}));
    qunsetenv("KIVEDIT_CODEPAGE");
}

TEST(PrjStartFile, OneBlockFromZero)
{
    const QByteArray file = TPrjFile::EncodeStartFile("STARTPAGE");
    EXPECT_EQ(file.size(), 512 + 8 + 9);
    EXPECT_EQ(TPrjFile::DecodeStartFile(file, 64), QByteArray("STARTPAGE"));
    EXPECT_FALSE(TPrjFile::DecodeStartFile(file.chopped(1), 64));
    EXPECT_FALSE(TPrjFile::DecodeStartFile(file, 8));  // larger than the panel memory
    QByteArray moved = file;
    moved[512] = 1;
    EXPECT_FALSE(TPrjFile::DecodeStartFile(moved, 64));
}

TEST(PrjRecipe, FullTableRoundTripsBigEndian)
{
    TRcpFileData rcp;
    rcp.WordsPerRcp = 32;
    rcp.RcpCount = 125;
    for (int i = 0; i < 4000; ++i)
        rcp.Values.push_back(quint16(i * 7));
    const QByteArray file = TPrjFile::EncodeRcp(rcp);
    ASSERT_EQ(file.size(), 516 + 8000);
    EXPECT_EQ(file.mid(512, 4), QByteArray("\x20\0\x7d\0", 4));
    EXPECT_EQ(file.mid(518, 2), QByteArray("\0\x07", 2));
    const auto back = TPrjFile::DecodeRcp(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Values, rcp.Values);
}

TEST(PrjRecipe, CountsOutsideTheLimitsOrPastTheEndAreRefused)
{
    auto file = [](int words, int count, int values) {
        TByteWriter w;
        w.Fill(0, 512);
        w.U16LE(quint16(words));
        w.U16LE(quint16(count));
        w.Fill(0, values * 2);
        return w.Data();
    };
    EXPECT_TRUE(TPrjFile::DecodeRcp(file(2, 3, 6)));
    EXPECT_FALSE(TPrjFile::DecodeRcp(file(33, 1, 33)));
    EXPECT_FALSE(TPrjFile::DecodeRcp(file(1, 126, 126)));
    EXPECT_FALSE(TPrjFile::DecodeRcp(file(0, 5, 0)));
    EXPECT_FALSE(TPrjFile::DecodeRcp(file(65535, 65535, 10)));
    EXPECT_FALSE(TPrjFile::DecodeRcp(file(2, 3, 5)));  // one value missing
    EXPECT_FALSE(TPrjFile::DecodeRcp(QByteArray(514, '\0')));
}

TEST(SafeFile, AWriteStoppedHalfWayKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Demo.kve");
    ASSERT_TRUE(TSafeFile::Write(path, "old contents"));
    TSafeFile::SetFailHook(TSafeFile::FailAt({}, TSafeFile::TStep::Write, 1));
    QString why;
    EXPECT_FALSE(TSafeFile::Write(path, QByteArray(4096, 'n'), &why));
    TSafeFile::SetFailHook(nullptr);
    EXPECT_FALSE(why.isEmpty());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old contents");
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Demo.kve"});
    EXPECT_FALSE(TSafeFile::Write(dir.filePath("missing/Demo.kve"), "x"));
}
