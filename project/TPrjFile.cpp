#include "project/TPrjFile.h"

#include "devices/TByteReader.h"
#include "devices/TByteWriter.h"
#include "platform/CodePage.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <cctype>

namespace {
constexpr int PwdAt = 432;
constexpr int TailAt = 502;
// In the header's zero bytes: a mark, the file's length and its page count. Readers that
// do not know it skip these bytes as they skip the rest of the zeros.
constexpr int SealAt = 63;
constexpr char SealMark[] = "KvPg";
constexpr int SealLen = 12;
// Beside it, in the same zeros: what the project knows of its title file: a mark, the form,
// flags and the code page (22 bytes from 75), then, where the flags say so, the title file's
// size (4 bytes) and SHA-256 digest (32 bytes), up to byte 132. Earlier editors of ours read
// the first 22 bytes and skip the flag they do not know.
constexpr int TitleRecAt = SealAt + SealLen;
constexpr char TitleRecMark[] = "KvTi";
constexpr int TitleRecCpLen = 16;
constexpr int TitleRecDigestLen = 32;
constexpr quint8 TitleRecLegacy = 1, TitleRecUtf8 = 2;
constexpr quint8 TitleRecGuessed = 1, TitleRecBound = 2;
static_assert(TitleRecAt + 4 + 2 + TitleRecCpLen + 4 + TitleRecDigestLen <= PwdAt);

QByteArray TitleDigest(const QByteArray& file)
{
    return QCryptographicHash::hash(file, QCryptographicHash::Sha256);
}

// A code page name a record may carry: a short iconv name that this system converts and that
// keeps ASCII (the "[Title]" line reads as such).
bool UsableCodePage(const QByteArray& name)
{
    if (name.isEmpty() || name.size() >= TitleRecCpLen)
        return false;
    for (const char c : name)
        if (!std::isalnum(uchar(c)) && c != '-' && c != '_' && c != '.')
            return false;
    const QString cp = QString::fromLatin1(name);
    return CodePage::FromCodePage("[Title]", cp) == QStringLiteral("[Title]");
}

void PutTitleRecord(QByteArray& header, const TTitleRecord& rec)
{
    TByteWriter w;
    w.Bytes(TitleRecMark, 4);
    w.U8(rec.Unicode ? TitleRecUtf8 : TitleRecLegacy);
    const bool bound = rec.Bound() && rec.Digest.size() == TitleRecDigestLen && rec.Size <= 0xFFFFFFFF;
    w.U8((rec.Guessed ? TitleRecGuessed : 0) | (bound ? TitleRecBound : 0));
    QByteArray cp = rec.CodePage.toLatin1().left(TitleRecCpLen - 1);
    cp.resize(TitleRecCpLen, '\0');
    w.Bytes(cp);
    if (bound) {
        w.U32LE(quint32(rec.Size));
        w.Bytes(rec.Digest);
    }
    header.replace(TitleRecAt, w.Data().size(), w.Data());
}

std::optional<TTitleRecord> GetTitleRecord(const QByteArray& header)
{
    if (header.mid(TitleRecAt, 4) != QByteArray(TitleRecMark, 4))
        return std::nullopt;
    TByteReader r(header, TitleRecAt + 4);
    const quint8 form = r.U8();
    const quint8 flags = r.U8();
    QByteArray cp = r.Bytes(TitleRecCpLen);
    if (!r.Ok() || (form != TitleRecLegacy && form != TitleRecUtf8))
        return std::nullopt;
    cp.truncate(cp.indexOf('\0') < 0 ? cp.size() : cp.indexOf('\0'));
    if (!UsableCodePage(cp))
        return std::nullopt;
    TTitleRecord rec;
    rec.Unicode = form == TitleRecUtf8;
    rec.CodePage = QString::fromLatin1(cp);
    rec.Guessed = (flags & TitleRecGuessed) != 0;
    if (flags & TitleRecBound) {
        const quint32 size = r.U32LE();
        QByteArray digest = r.Bytes(TitleRecDigestLen);
        if (!r.Ok())
            return std::nullopt;
        rec.Size = size;
        rec.Digest = std::move(digest);
    }
    return rec;
}

std::nullopt_t Refuse(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return std::nullopt;
}

void PutDevRef(TByteWriter& w, const TPlcValSetRec& r)
{
    w.U32LE(quint32(r.Addr));
    w.U8(r.NameFlag);
    w.U8(r.Station);
    w.U8(r.Spare);
    w.U8(r.Bit);
    w.U8(r.Port);
    w.Fill(0, 9);
}

TPlcValSetRec GetDevRef(TByteReader& r)
{
    TPlcValSetRec d;
    d.Addr = qint32(r.U32LE());
    d.NameFlag = r.U8();
    d.Station = r.U8();
    d.Spare = r.U8();
    d.Bit = r.U8();
    d.Port = r.U8();
    r.Skip(9);
    return d;
}
}

int TPrjFile::RenumberModel(int model, int storedVersion)
{
    struct TMove { int From, To; };
    auto apply = [model](std::initializer_list<TMove> moves) {
        for (const TMove& m : moves)
            if (model == m.From)
                return m.To;
        return model;
    };
    if (storedVersion <= 110)
        return apply({{2, 7}, {3, 8}});
    switch (storedVersion) {
    case 130: return apply({{5, 7}, {6, 8}, {7, 9}});
    case 140: return apply({{6, 7}, {7, 8}, {8, 9}});
    case 210: return apply({{4, 7}, {5, 8}});
    default: return model;
    }
}

QByteArray TPrjFile::EncodeHeader(const TPrjHeader& h)
{
    TByteWriter w;
    w.U16LE(quint16(h.PlcType));
    w.U16LE(quint16(h.PanelModel & 0x0F));
    w.U32LE(CurVersion);
    w.U8(h.HmiStation);
    w.U8(h.PortNo);
    w.U32LE(h.Baud);
    w.U8(2);  // even parity
    w.U8(1);  // one stop bit
    w.U8(7);  // seven data bits
    const TPanelSetRec& p = h.PanelSet;
    w.U8(p.ComAddr);
    w.U8(p.Backlight);
    w.U8(p.Contrast);
    w.Bytes(p.Password.data(), 4);
    w.U8(p.PcTime);
    w.U8(p.Buzzer);
    w.U8(p.StartDisp);
    PutDevRef(w, h.HdrDevRef[0]);
    PutDevRef(w, h.HdrDevRef[1]);
    w.Fill(0, PwdAt - w.Pos());
    for (const TUserPwdRec& u : h.UserPwd) {
        w.Bytes(u.Password.data(), 6);
        w.U8(quint8(u.Level));
    }
    w.U8(h.ComLine1);
    w.U8(h.ComLine2);
    w.U8(h.DefPlcPort);
    w.U8(h.ComLine3);
    w.U8(h.ComLine4Low);
    w.U8(h.EnableUD ? 1 : 0);
    w.U8(h.DefPlcStation);
    w.U8(h.PagesCurrent ? 1 : 0);
    w.U8(0);
    w.U8(h.Dpi);
    QByteArray header = w.Data();
    if (h.Titles)
        PutTitleRecord(header, *h.Titles);
    return header;
}

std::optional<TPrjHeader> TPrjFile::DecodeHeader(const QByteArray& file)
{
    if (file.size() < HeaderSize)
        return std::nullopt;
    TByteReader r(file);
    TPrjHeader h;
    h.PlcType = qint16(r.U16LE());
    h.StoredModel = qint16(r.U16LE());
    const int stored = int(r.U32LE());
    h.PanelModel = RenumberModel(h.StoredModel, stored);
    h.Version = EffectiveVersion(stored);
    h.HmiStation = r.U8();
    h.PortNo = r.U8();
    h.Baud = r.U32LE();
    r.Skip(3);
    if (h.Version >= 110) {
        TPanelSetRec& p = h.PanelSet;
        p.ComAddr = r.U8();
        p.Backlight = r.U8();
        p.Contrast = r.U8();
        r.Bytes(p.Password.data(), 4);
        p.PwdEnabled = p.Password == std::array<quint8, 4>{0xFF, 0xFF, 0xFF, 0xFF} ? 0 : 1;
        p.PcTime = r.U8() != 0;
        p.Buzzer = r.U8() != 0;
        p.StartDisp = r.U8() != 0;
    } else {
        h.PanelSet = TPanelSetRec{};
        h.PanelSet.ComAddr = 1;
        r.Skip(10);
    }
    h.HdrDevRef[0] = GetDevRef(r);
    h.HdrDevRef[1] = GetDevRef(r);
    r.Seek(PwdAt);
    for (TUserPwdRec& u : h.UserPwd) {
        r.Bytes(u.Password.data(), 6);
        u.Level = r.U8();
    }
    r.Seek(TailAt);
    h.ComLine1 = r.U8();
    h.ComLine2 = r.U8();
    h.DefPlcPort = r.U8();
    h.ComLine3 = r.U8();
    h.ComLine4Low = r.U8();
    const bool ud = r.U8() != 0;
    const quint8 station = r.U8();
    r.U8();  // the stored page-format flag is decided by the version instead
    h.EnableUD = h.Version >= 108 && ud;
    h.HasDefPlcStation = h.Version >= 108;
    h.DefPlcStation = h.HasDefPlcStation ? station : 1;
    h.PagesCurrent = h.Version >= 108;
    r.U8();
    h.Dpi = r.U8();
    if (!r.Ok())
        return std::nullopt;
    h.Titles = GetTitleRecord(file.left(HeaderSize));
    return h;
}

QByteArray TPrjFile::EncodeBlocks(const QByteArray& image, int sysLen, const std::vector<int>& offsets)
{
    TByteWriter w;
    auto block = [&](int start, int end) {
        w.U32LE(quint32(start));
        w.U32LE(quint32(end));
        if (end > start && start >= 0 && end <= image.size())
            w.Bytes(image.constData() + start, end - start);
    };
    block(0, sysLen);
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        block(offsets[i], offsets[i + 1]);
    return w.Data();
}

QByteArray TPrjFile::EncodeFile(const TPrjHeader& h, const QByteArray& image, int sysLen,
                               const std::vector<int>& offsets)
{
    QByteArray file = EncodeHeader(h) + EncodeBlocks(image, sysLen, offsets);
    TByteWriter seal;
    seal.Bytes(SealMark, 4);
    seal.U32LE(quint32(file.size()));
    seal.U32LE(quint32(offsets.size() > 1 ? offsets.size() - 1 : 0));
    file.replace(SealAt, SealLen, seal.Data());
    return file;
}

std::optional<TPrjBlocks> TPrjFile::DecodeBlocks(const QByteArray& file, int version, qint64 capacity,
                                                 QString* why)
{
    TByteReader r(file, HeaderSize);
    if (file.size() < HeaderSize)
        return Refuse(why, QStringLiteral("shorter than its header"));
    TPrjBlocks out;
    qint64 sealedLen = -1, sealedPages = -1;
    if (file.mid(SealAt, 4) == QByteArray(SealMark, 4)) {
        TByteReader seal(file, SealAt + 4);
        sealedLen = seal.U32LE();
        sealedPages = seal.U32LE();
        out.Sealed = true;
    }
    qint64 expected = -1;  // where the next block must start; -1: anywhere (no project block)
    if (version >= 102) {
        const qint64 start = r.U32LE();
        const qint64 end = r.U32LE();
        if (!r.Ok())
            return Refuse(why, QStringLiteral("the project block is cut short"));
        if (start != 0 || end < start || end > capacity)
            return Refuse(why, QStringLiteral("the project block lies outside the panel memory"));
        out.SysBlock = r.Bytes(end - start);
        if (!r.Ok())
            return Refuse(why, QStringLiteral("the project block is cut short"));
        expected = end;
        out.ImageLen = int(end);
    }
    while (!r.AtEnd()) {
        const qint64 start = r.U32LE();
        const qint64 end = r.U32LE();
        if (!r.Ok())
            return Refuse(why, QStringLiteral("page %1 is cut short").arg(out.Pages.size()));
        if ((expected >= 0 && start != expected) || end < start || end > capacity)
            return Refuse(why, QStringLiteral("page %1 lies outside the panel memory or overlaps another")
                                   .arg(out.Pages.size()));
        QByteArray data = r.Bytes(end - start);
        if (!r.Ok())
            return Refuse(why, QStringLiteral("page %1 is cut short").arg(out.Pages.size()));
        out.Starts.push_back(int(start));
        out.Pages.push_back(std::move(data));
        expected = end;
        out.ImageLen = int(end);
    }
    // Cut exactly between two blocks, the file would read as a project of fewer pages.
    if (out.Sealed && (qint64(out.Pages.size()) < sealedPages || file.size() < sealedLen))
        return Refuse(why, QStringLiteral("the file ends after %1 of its %2 pages")
                               .arg(out.Pages.size())
                               .arg(sealedPages));
    return out;
}

namespace {
using TTitleEnc = TPrjFile::TTitleEnc;

QString CodePageOr(const QString& codePage)
{
    return codePage.isEmpty() ? CodePage::LegacyName() : codePage;
}

bool AsciiOnly(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return uchar(c) < 0x80; });
}

bool ValidUtf8(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8);
    [[maybe_unused]] const QString text = utf8.decode(bytes);  // decoded only when made a text
    return !utf8.hasError();
}

// A legacy line read whole: every byte a character of the code page, and the characters
// give the same bytes again, so that writing the titles back changes no byte.
bool LegacyWhole(const QByteArray& line, const QString& text, const QString& codePage)
{
    return !text.contains(QChar::ReplacementCharacter) && CodePage::ToCodePage(text, codePage) == line;
}

QString OneLine(QString title)
{
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    title.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return title;
}

// A title cut to the bound's number of characters, a pair of surrogates counting as one.
QString AtBound(QString title)
{
    qsizetype chars = 0, at = 0;
    while (at < title.size() && chars < TPrjFile::MaxTitleLen) {
        at += title.at(at).isHighSurrogate() && at + 1 < title.size() && title.at(at + 1).isLowSurrogate() ? 2 : 1;
        ++chars;
    }
    title.truncate(at);
    return title;
}

// ---- Unmarked bytes without a record naming them --------------------------------------------
//
// Titles written in a code page by earlier editors (CP936, CP950, CP1251, CP1252 alike) and
// titles in UTF-8 from another program both come without a mark. What a table of real page
// titles shows of them:
// - the titles of a single-byte code page never are valid UTF-8: bytes that are, are UTF-8;
// - short words of a double-byte code page often are ("系统" in GBK is "ϵͳ" in UTF-8), and
//   then read as letters of Greek, Hebrew, Cyrillic or as marks; UTF-8 titles read in such a
//   code page give characters of one script beside ASCII letters ("St枚rung"), GBK's rarely
//   used characters, or nothing real titles give;
// so UTF-8 is taken there only where its reading is plainly text, word by word: Chinese,
// Latin words with their ASCII letters, Russian words of three letters and more; or where
// GBK's reading leaves GB2312. Whatever reads both ways stays a guess.

// Whether the code page takes two bytes for a character outside ASCII.
bool DoubleByte(const QString& codePage)
{
    return CodePage::FromCodePage(QByteArrayLiteral("\xB0\xA1"), codePage).size() == 1;
}

bool GbkFamily(const QString& codePage)
{
    const QString cp = codePage.toUpper();
    return cp == QLatin1String("CP936") || cp == QLatin1String("GBK") || cp == QLatin1String("GB18030")
           || cp == QLatin1String("GB2312") || cp == QLatin1String("EUC-CN");
}

// Whether GBK bytes hold a character outside GB2312, the set titles are written in.
bool OutsideGb2312(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar lead = uchar(bytes[i]);
        if (lead < 0x80)
            continue;
        const uchar trail = i + 1 < bytes.size() ? uchar(bytes[++i]) : 0;
        if (lead < 0xA1 || lead > 0xF7 || trail < 0xA1 || trail > 0xFE)
            return true;
    }
    return false;
}

bool CjkText(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return u < 0x80 || (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF);
    });
}

// Latin words: every character outside ASCII a Latin letter, in a word with ASCII letters.
bool LatinWords(const QString& text)
{
    bool inWord = false, ascii = false, wide = false;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const QChar c = i < text.size() ? text.at(i) : QChar(u' ');
        const char16_t u = c.unicode();
        if (u >= 0x80 && !(u >= 0xC0 && u <= 0x24F && c.isLetter()))
            return false;
        if (c.isLetter()) {
            inWord = true;
            ascii = ascii || u < 0x80;
            wide = wide || u >= 0x80;
            continue;
        }
        if (inWord && wide && !ascii)
            return false;
        inWord = ascii = wide = false;
    }
    return true;
}

// Russian words: every letter outside ASCII of the Russian alphabet, in words of three letters
// and more, capitalised or all in capitals; guillemets, the number sign and the degree beside them.
bool RussianWords(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("^(?:[\\x{0401}\\x{0410}-\\x{042F}]?[\\x{0430}-\\x{044F}\\x{0451}]{2,}"
                                                        "|[\\x{0401}\\x{0410}-\\x{042F}]{3,})$"));
    static const QRegularExpression letters(QStringLiteral("\\p{L}+"));
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !c.isLetter() && !QStringView(u"«»№°").contains(c))
            return false;
    auto it = letters.globalMatch(text);
    while (it.hasNext()) {
        const QString w = it.next().captured();
        if (!AsciiOnly(w.toUtf8()) && !word.match(w).hasMatch())
            return false;
    }
    return true;
}

// For bytes valid both in the code page and as UTF-8: whether UTF-8 is the reading to take.
bool Utf8ReadingWins(const QByteArray& bytes, const QString& utf8, const QString& codePage)
{
    if (!DoubleByte(codePage))
        return true;
    // Word by word: titles of several scripts may stand side by side.
    const QStringList words = utf8.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (std::all_of(words.cbegin(), words.cend(),
                    [](const QString& w) { return CjkText(w) || LatinWords(w) || RussianWords(w); }))
        return true;
    return GbkFamily(codePage) && OutsideGb2312(bytes);
}

// How unmarked bytes read in a code page: its reading, or UTF-8's where the code page's is
// impossible or the rule above says so; Both when they read validly either way, and differently.
struct TContent {
    TTitleEnc Enc = TTitleEnc::Legacy;
    bool Both = false;
};
TContent ByContent(const QByteArray& file, const QString& codePage)
{
    if (AsciiOnly(file))
        return {};
    const bool legacy = LegacyWhole(file, CodePage::FromCodePage(file, codePage), codePage);
    if (!ValidUtf8(file))
        return {};
    if (!legacy)
        return {TTitleEnc::Utf8, false};
    return {Utf8ReadingWins(file, QString::fromUtf8(file), codePage) ? TTitleEnc::Utf8 : TTitleEnc::Legacy, true};
}

// A title file's lines as bytes of one encoding: a legacy code page's, or UTF-8 for a
// Unicode file (UTF-16 is turned into UTF-8 first). Nothing for UTF-16 that does not decode.
struct TTitleBytes {
    QByteArray Lines;
    TTitleEnc Enc;
    QString CodePage;       // of the legacy form
    bool Guessed = false;   // see TTitleFile
};
std::optional<TTitleBytes> TitleBytes(const QByteArray& file, const std::optional<TTitleRecord>& record)
{
    const QString system = CodePage::LegacyName();
    auto utf16 = [&file, &system](QStringConverter::Encoding enc, TTitleEnc as) -> std::optional<TTitleBytes> {
        QStringDecoder decoder(enc, QStringConverter::Flag::ConvertInitialBom);
        const QString text = decoder.decode(file.mid(2));
        if (decoder.hasError() || file.size() % 2 != 0)
            return std::nullopt;
        return TTitleBytes{text.toUtf8(), as, system};
    };
    // A mark says which, whatever a record says: another program wrote the file.
    if (file.startsWith("\xFF\xFE"))
        return utf16(QStringConverter::Utf16LE, TTitleEnc::Utf16Le);
    if (file.startsWith("\xFE\xFF"))
        return utf16(QStringConverter::Utf16BE, TTitleEnc::Utf16Be);
    if (file.startsWith("\xEF\xBB\xBF"))
        return TTitleBytes{file.mid(3), TTitleEnc::Utf8Bom, system};
    // The very file this editor wrote with the project: read as it was written, on any system.
    if (record && record->Bound() && record->Names(file)) {
        if (record->Unicode && ValidUtf8(file))
            return TTitleBytes{file, TTitleEnc::Utf8, record->CodePage, record->Guessed};
        if (!record->Unicode)
            return TTitleBytes{file, TTitleEnc::Legacy, record->CodePage, record->Guessed};
    }
    // An earlier editor's record names no file: its code page is the titles', and the content
    // decides the form. Of a file that reads both ways, a record of UTF-8 is taken at its word
    // (a code page's reading of it would be this editor's own file misread); one of the code
    // page leaves it to the rule, which keeps the code page for real titles.
    if (record && !record->Bound()) {
        const TContent c = ByContent(file, record->CodePage);
        const TTitleEnc recorded = record->Unicode ? TTitleEnc::Utf8 : TTitleEnc::Legacy;
        const TTitleEnc enc = c.Both && record->Unicode ? TTitleEnc::Utf8 : c.Enc;
        const bool guessed = !AsciiOnly(file) && (record->Guessed || enc != recorded);
        return TTitleBytes{file, enc, record->CodePage, guessed};
    }
    // Without a record, or one that names another file: the system's code page unless the
    // content says otherwise, and a guess but for UTF-8 that is no text of the code page.
    const TContent c = ByContent(file, system);
    const bool guessed = !AsciiOnly(file) && (c.Both || c.Enc == TTitleEnc::Legacy);
    return TTitleBytes{file, c.Enc, system, guessed};
}

// The title file's lines from after its "[Title]" line; nothing when it has none.
std::optional<TTitleBytes> TitleLines(const QByteArray& file, qsizetype& pos, const std::optional<TTitleRecord>& record)
{
    std::optional<TTitleBytes> bytes = TitleBytes(file, record);
    pos = 0;
    if (!bytes || TPrjFile::ReadTxtLine(bytes->Lines, pos, 8) != "[Title]")
        return std::nullopt;
    return bytes;
}
}

QByteArray TPrjFile::EncodeTitles(const QStringList& titles, TTitleEnc enc, const QByteArray& eol,
                                  const QString& codePage)
{
    const QString end = QString::fromLatin1(eol);
    QString text = QStringLiteral("[Title]") + end;
    for (const QString& t : titles)
        text += OneLine(t) + end;  // a title is one line
    switch (enc) {
    case TTitleEnc::Legacy: return CodePage::ToCodePage(text, CodePageOr(codePage));
    case TTitleEnc::Utf8: return text.toUtf8();
    case TTitleEnc::Utf8Bom: return "\xEF\xBB\xBF" + text.toUtf8();
    case TTitleEnc::Utf16Le: return "\xFF\xFE" + QStringEncoder(QStringConverter::Utf16LE).encode(text);
    case TTitleEnc::Utf16Be: return "\xFE\xFF" + QStringEncoder(QStringConverter::Utf16BE).encode(text);
    }
    return {};
}

bool TPrjFile::TitlesFit(const QStringList& titles, const QString& codePage)
{
    const QString cp = CodePageOr(codePage);
    return std::all_of(titles.cbegin(), titles.cend(), [&cp](const QString& t) {
        const QString line = OneLine(t);
        return CodePage::FromCodePage(CodePage::ToCodePage(line, cp), cp) == line;
    });
}

TPrjFile::TTitleWrite TPrjFile::WriteTitles(const QStringList& titles, const TTitleFile& read)
{
    TTitleWrite w;
    const QString cp = CodePageOr(read.CodePage);
    const bool written = !read.Bytes.isEmpty();
    // The file as it was only while it holds a line of each page's title, and no other, and
    // starts with "[Title]" as every reader expects: a marked file is written anew.
    const bool ownForm = read.Enc == TTitleEnc::Legacy || read.Enc == TTitleEnc::Utf8;
    if (written && ownForm && titles == read.Titles) {
        w.Bytes = read.Bytes;
        w.After = read;
    } else {
        // Unicode only while a title needs it: a reader of the code page reads the rest. A
        // guessed UTF-8 file stays so: in the code page its untouched titles would be stored
        // as a guess the user never saw.
        TTitleEnc enc = TitlesFit(titles, cp) ? TTitleEnc::Legacy : TTitleEnc::Utf8;
        if (written && read.Guessed && read.Enc == TTitleEnc::Utf8)
            enc = TTitleEnc::Utf8;
        w.Bytes = EncodeTitles(titles, enc, read.Eol, cp);
        w.After.Titles = titles;
        w.After.Enc = enc;
        w.After.Eol = read.Eol;
        w.After.Bytes = w.Bytes;
        // Titles left as they were read from a guessed file keep that reading, in either form.
        w.After.Guessed = read.Guessed && !AsciiOnly(titles.join(QString()).toUtf8());
        w.Widened = enc == TTitleEnc::Utf8 && read.Enc == TTitleEnc::Legacy;
    }
    w.FormChanged = written && w.After.Enc != read.Enc;
    w.After.CodePage = cp;
    // A guessed file stays as its content reads, with no record: on the system it came from
    // it reads right, and a record would take the guess to every other system. Every record
    // names the file it was written with.
    const bool unicode = w.After.Enc == TTitleEnc::Utf8;
    if (UsableCodePage(cp.toLatin1()) && !w.After.Guessed)
        w.Record = TTitleRecord{unicode, cp, false, w.Bytes.size(), TitleDigest(w.Bytes)};
    return w;
}

bool TPrjFile::TitlesLeaveCodePage(const QStringList& before, const QStringList& after, const TTitleFile& read)
{
    if (TitlesFit(after, read.CodePage))
        return false;
    return WriteTitles(before, read).After.Enc == TTitleEnc::Legacy && WriteTitles(after, read).After.Enc == TTitleEnc::Utf8;
}

QString TPrjFile::AsOlderEditorsShow(const QString& title, const QString& codePage)
{
    return CodePage::FromCodePage(OneLine(title).toUtf8(), CodePageOr(codePage));
}

qsizetype TPrjFile::TitleLength(QStringView title)
{
    qsizetype n = title.size();
    for (qsizetype i = 1; i < title.size(); ++i)
        if (title.at(i).isLowSurrogate() && title.at(i - 1).isHighSurrogate())
            --n;
    return n;
}

bool TTitleRecord::Names(const QByteArray& file) const
{
    return Bound() && file.size() == Size && TitleDigest(file) == Digest;
}

bool TPrjFile::FfEndsLine(const QString& codePage)
{
    // Where 0xFF is a letter of the code page (CP1251 "я", CP1252 "ÿ") it belongs to the
    // title; the double-byte code pages have no character of it, not even as a second byte.
    const QString ff = CodePage::FromCodePage(QByteArray(1, char(0xFF)), CodePageOr(codePage));
    return ff.size() != 1 || ff.at(0) == QChar::ReplacementCharacter || ff.at(0).unicode() < 0x20;
}

QByteArray TPrjFile::ReadTxtLine(const QByteArray& file, qsizetype& pos, qsizetype maxLen, bool ffEndsLine)
{
    const qsizetype from = pos;
    qsizetype end = file.size();
    while (pos < file.size()) {
        const char c = file[pos++];
        if (c == '\r') {
            // CR LF, the CR CR LF of a text-mode copy of a CR LF file, or CR alone.
            end = pos - 1;
            if (file.mid(pos, 1) == "\n")
                pos += 1;
            else if (file.mid(pos, 2) == "\r\n")
                pos += 2;
            break;
        }
        if (c == '\n' || c == '\0' || (ffEndsLine && c == char(0xFF))) {
            end = pos - 1;
            break;
        }
    }
    qsizetype len = end - from;
    if (maxLen >= 0)
        len = qMin(len, maxLen);
    return file.mid(from, len);
}

std::optional<TPrjFile::TTitleFile> TPrjFile::ReadTitles(const QByteArray& file, int pageCount,
                                                         const std::optional<TTitleRecord>& record)
{
    qsizetype pos = 0;
    const std::optional<TTitleBytes> bytes = TitleLines(file, pos, record);
    if (!bytes)
        return std::nullopt;
    const bool legacy = bytes->Enc == TTitleEnc::Legacy;
    const QString& cp = bytes->CodePage;
    const bool ffEnds = legacy && FfEndsLine(cp);
    // Enough bytes for MaxTitleLen characters in any legacy code page and in UTF-8: a
    // longer line holds a longer title.
    constexpr qsizetype MaxTitleBytes = 4 * MaxTitleLen + 4;
    TTitleFile out;
    out.Enc = bytes->Enc;
    out.Bytes = file;
    out.CodePage = cp;
    const QByteArray& lines = bytes->Lines;
    // The file's line end, kept when the titles are written again.
    const QByteArray eol = lines.mid(7, pos - 7);
    if (eol == "\n" || eol == "\r" || eol == "\r\r\n")
        out.Eol = eol;
    for (int i = 0; i < pageCount && pos < lines.size(); ++i) {
        QByteArray line = ReadTxtLine(lines, pos, MaxTitleBytes + 1, ffEnds);
        const bool longLine = line.size() > MaxTitleBytes;
        line.truncate(MaxTitleBytes);
        QString title = legacy ? CodePage::FromCodePage(line, cp) : QString::fromUtf8(line);
        if (legacy && !longLine && !LegacyWhole(line, title, cp))
            out.Whole = false;
        // 0xFF is no character of the code page: a line it ends comes from another one (the
        // "я" of CP1251), and the titles after it stand a line off.
        if (ffEnds && lines.at(pos - 1) == char(0xFF))
            out.Whole = false;
        if (longLine || !TitleFits(title)) {
            title = AtBound(title);
            out.CutPages << i;
        }
        out.Titles << title;
    }
    out.Guessed = bytes->Guessed;
    return out;
}

std::optional<QStringList> TPrjFile::DecodeTitles(const QByteArray& file, int pageCount)
{
    std::optional<TTitleFile> read = ReadTitles(file, pageCount);
    if (!read)
        return std::nullopt;
    return std::move(read->Titles);
}

qsizetype TPrjFile::TitleCount(const QByteArray& file, bool withTrailingBlanks, const std::optional<TTitleRecord>& record)
{
    qsizetype pos = 0;
    const std::optional<TTitleBytes> bytes = TitleLines(file, pos, record);
    if (!bytes)
        return -1;
    const bool ffEnds = bytes->Enc == TTitleEnc::Legacy && FfEndsLine(bytes->CodePage);
    qsizetype n = 0, named = 0;
    while (pos < bytes->Lines.size()) {
        ++n;
        if (!ReadTxtLine(bytes->Lines, pos, 1024, ffEnds).trimmed().isEmpty())
            named = n;
    }
    return withTrailingBlanks ? n : named;
}

QByteArray TPrjFile::EncodeStartFile(const QByteArray& block)
{
    TByteWriter w;
    w.Fill(0, HeaderSize);
    w.U32LE(0);
    w.U32LE(quint32(block.size()));
    w.Bytes(block);
    return w.Data();
}

std::optional<QByteArray> TPrjFile::DecodeStartFile(const QByteArray& file, qint64 capacity, QString* why)
{
    TByteReader r(file, qMin<qsizetype>(HeaderSize, file.size()));
    const qint64 start = r.U32LE();
    const qint64 end = r.U32LE();
    if (file.size() < HeaderSize || !r.Ok())
        return Refuse(why, QStringLiteral("the start-up screen is cut short"));
    if (start != 0 || end > capacity)
        return Refuse(why, QStringLiteral("the start-up screen lies outside the panel memory"));
    QByteArray block = r.Bytes(end);
    if (!r.Ok())
        return Refuse(why, QStringLiteral("the start-up screen is cut short"));
    return block;
}

QByteArray TPrjFile::EncodeRcp(const TRcpFileData& rcp)
{
    TByteWriter w;
    w.Fill(0, HeaderSize);
    w.U16LE(quint16(rcp.WordsPerRcp));
    w.U16LE(quint16(rcp.RcpCount));
    const size_t n = size_t(qMax(0, rcp.WordsPerRcp * rcp.RcpCount));
    for (size_t i = 0; i < n; ++i)
        w.U16BE(i < rcp.Values.size() ? rcp.Values[i] : 0);
    return w.Data();
}

std::optional<TRcpFileData> TPrjFile::DecodeRcp(const QByteArray& file, QString* why)
{
    TByteReader r(file, qMin<qsizetype>(HeaderSize, file.size()));
    TRcpFileData out;
    out.WordsPerRcp = r.U16LE();
    out.RcpCount = r.U16LE();
    if (file.size() < HeaderSize || !r.Ok())
        return Refuse(why, QStringLiteral("the recipe file is cut short"));
    if (out.WordsPerRcp < 1 || out.WordsPerRcp > MaxRcpWords || out.RcpCount < 1 || out.RcpCount > MaxRcpCount
        || out.WordsPerRcp * out.RcpCount > MaxRcpValues)
        return Refuse(why, QStringLiteral("the recipe file's size is outside the recipe limits"));
    const int n = out.WordsPerRcp * out.RcpCount;
    if (r.Remaining() < qsizetype(n) * 2)
        return Refuse(why, QStringLiteral("the recipe file is cut short"));
    out.Values.resize(size_t(n));
    for (quint16& v : out.Values)
        v = r.U16BE();
    return out;
}
