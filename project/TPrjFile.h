#pragma once
#include "project/TPanelSetRec.h"
#include "project/TPlcValSetRec.h"
#include "project/TUserPwdRec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

// The form of a title file as the project file records it, in header bytes other readers
// skip: the encoding its titles were written in, the code page the project's titles go back
// to, and what identifies the title file written with it (its size and digest). Other
// programs that write the project file leave these bytes zero, so a record is this editor's;
// a title file that is no longer the one recorded (another program wrote it) is read by its
// content, as one without a record. Records of earlier editors name no file: theirs is taken
// as the code page the titles go back to.
struct TTitleRecord {
    bool Unicode = false;          // UTF-8 without a mark; else the code page
    QString CodePage;              // an iconv name, e.g. CP1251
    // Earlier editors recorded titles that came from a file that named no code page, read
    // with CodePage; they read as a guess. A guessed file gets no record now.
    bool Guessed = false;
    qint64 Size = -1;              // of the title file; -1 in an earlier editor's record
    QByteArray Digest;             // SHA-256 of the title file; empty in an earlier record

    bool operator==(const TTitleRecord&) const = default;
    // Whether the record names the title file it was written with.
    bool Bound() const { return Size >= 0 && !Digest.isEmpty(); }
    // Whether file is the title file the record was written with.
    bool Names(const QByteArray& file) const;
};

// The project header: the first 512 bytes of a project file. Header fields are
// little-endian; the blocks behind it are panel data and stay as stored.
struct TPrjHeader {
    int PlcType = 0;
    int PanelModel = 0;            // renumbered to this editor's model list on reading
    int StoredModel = 0;           // the index as stored
    int Version = 150;             // 0 in a file reads as 101
    quint8 HmiStation = 0;
    quint8 PortNo = 0;             // the editor's serial line at writing, never read back
    quint32 Baud = 9600;
    TPanelSetRec PanelSet;
    std::array<TPlcValSetRec, 2> HdrDevRef{};
    std::array<TUserPwdRec, 10> UserPwd{};
    quint8 ComLine1 = 4, ComLine2 = 4, ComLine3 = 4;
    quint8 ComLine4Low = 0;
    quint8 DefPlcPort = 0;
    bool EnableUD = false;
    quint8 DefPlcStation = 1;
    bool HasDefPlcStation = true;  // files before 108 keep the project's station
    bool PagesCurrent = false;
    quint8 Dpi = 96;
    // What the project knows of its title file's form; absent in files of other editors.
    std::optional<TTitleRecord> Titles;

    bool operator==(const TPrjHeader&) const = default;
};

// The blocks of a project file after its header: the project-level block (from version
// 102 on) and one block per page, each with its start and end in the download image.
struct TPrjBlocks {
    QByteArray SysBlock;
    std::vector<QByteArray> Pages;
    std::vector<int> Starts;       // start of every page in the image
    int ImageLen = 0;              // end of the last block
    bool Sealed = false;           // the header names the page count (files of this editor)
};

// The recipe file: the table size and its values.
struct TRcpFileData {
    int WordsPerRcp = 0;
    int RcpCount = 0;
    std::vector<quint16> Values;
};

// The project file "*.kve" and its side files (titles, start-up screen, recipes): pure
// byte codecs. Decoders check every offset and count against the buffers they feed and
// answer nothing, with a reason, for a file that does not hold together.
class TPrjFile final {
public:
    static constexpr int HeaderSize = 512;
    static constexpr int CurVersion = 150;
    static constexpr int MaxRcpWords = 32;
    static constexpr int MaxRcpCount = 125;
    static constexpr int MaxRcpValues = 4000;
    // Longest page title, in characters (code points, not UTF-16 units): every route that
    // takes a title keeps it.
    static constexpr int MaxTitleLen = 255;
    // A title's length as the bound counts it.
    static qsizetype TitleLength(QStringView title);
    // Whether a title is within the bound.
    static bool TitleFits(const QString& title) { return TitleLength(title) <= MaxTitleLen; }

    // The stored version as the reader takes it: 0 reads as 101.
    static int EffectiveVersion(int stored) { return stored == 0 ? 101 : stored; }
    // Older files numbered the panel models differently.
    static int RenumberModel(int model, int storedVersion);

    // The header as written: the version is always the current one.
    static QByteArray EncodeHeader(const TPrjHeader& h);
    // The header with the version gates applied: fields an older version did not have
    // take their defaults. Nothing for a file shorter than the header.
    static std::optional<TPrjHeader> DecodeHeader(const QByteArray& file);

    // The blocks from the image: the project-level block [0, sysLen) and then a block
    // for each neighbouring pair of page offsets.
    static QByteArray EncodeBlocks(const QByteArray& image, int sysLen, const std::vector<int>& offsets);
    // The whole file: the header, then the blocks, with the page count and the file's
    // length in the header's unused bytes, so a file cut between two blocks is told from
    // a shorter project.
    static QByteArray EncodeFile(const TPrjHeader& h, const QByteArray& image, int sysLen,
                                 const std::vector<int>& offsets);
    // Reads the blocks of a whole file behind its header. Refused: a block cut short,
    // one reaching past capacity, one that does not start where the one before ended, or
    // a file that ends before the pages its header counts.
    static std::optional<TPrjBlocks> DecodeBlocks(const QByteArray& file, int version, qint64 capacity,
                                                  QString* why = nullptr);

    // How a title file is written: in the legacy code page, or in Unicode with or without
    // its byte-order mark. Title files come from other systems' editors in each of these;
    // this editor writes the first two only, so that every form starts with "[Title]".
    enum class TTitleEnc { Legacy, Utf8, Utf8Bom, Utf16Le, Utf16Be };
    // A title file as read or last written: what a save needs to write it again in its form.
    struct TTitleFile {
        QStringList Titles;
        TTitleEnc Enc = TTitleEnc::Legacy;
        // False when some bytes of a legacy file are no characters of its code page: its
        // titles are shown as far as they could be read, and the file is not the project's.
        bool Whole = true;
        QByteArray Eol = "\r\n";  // the line end of the "[Title]" line
        QByteArray Bytes;         // the file as read
        // The code page of the legacy form: the one the file was read with or written in;
        // empty for a project whose titles were never stored (the system's then).
        QString CodePage;
        // Read without a record that names the file, and not sure: legacy bytes read with the
        // system's code page, or bytes that read validly both in the code page and in UTF-8
        // and differently (see TTitleRecord). No edit changes its form unasked.
        bool Guessed = false;
        // Pages whose titles were longer than the bound, shown cut: the file is not the
        // project's either.
        QList<int> CutPages;
    };
    // A title file about to be written: its bytes, what the project file records of it, and
    // its state once written.
    struct TTitleWrite {
        QByteArray Bytes;
        std::optional<TTitleRecord> Record;
        TTitleFile After;
        bool Widened = false;     // a legacy file turns Unicode
        // The file's form changes (code page, UTF-8, a mark): for a guessed file the untouched
        // titles would be stored in a reading the user has not confirmed.
        bool FormChanged = false;
    };
    // "[Title]" and one line per page, each ended by eol, in the given encoding (any Unicode
    // one is written as UTF-8 without a mark) and, for the legacy one, code page (empty: the
    // system's).
    static QByteArray EncodeTitles(const QStringList& titles, TTitleEnc enc = TTitleEnc::Legacy,
                                   const QByteArray& eol = "\r\n", const QString& codePage = {});
    // Whether codePage (empty: the system's) holds every title.
    static bool TitlesFit(const QStringList& titles, const QString& codePage);
    // The title file for titles: the file as read while the pages' titles are those it gave,
    // one for one, and it starts with "[Title]" (no mark); else written anew in its code page
    // where that holds every title, else in UTF-8, with its line ends. A guessed UTF-8 file
    // stays UTF-8.
    static TTitleWrite WriteTitles(const QStringList& titles, const TTitleFile& read);
    // Whether titles going from before to after would leave the code page of the file read:
    // stored in the code page before, in UTF-8 after.
    static bool TitlesLeaveCodePage(const QStringList& before, const QStringList& after, const TTitleFile& read);
    // The title as a reader of the code page (empty: the system's) shows it once stored in UTF-8.
    static QString AsOlderEditorsShow(const QString& title, const QString& codePage);
    // Up to pageCount titles and the form they were read in; nothing when the file cannot be
    // read as a title file. A record that names the file decides its form. Otherwise a mark
    // decides, and unmarked bytes are read in the code page (the system's, or an earlier
    // record's) unless they are no text of it and are UTF-8, or they read both ways and the
    // code page's reading is one real titles never give; a file that reads both ways is
    // guessed.
    // A title longer than MaxTitleLen is cut there, and its page named in CutPages.
    static std::optional<TTitleFile> ReadTitles(const QByteArray& file, int pageCount,
                                                const std::optional<TTitleRecord>& record = std::nullopt);
    static std::optional<QStringList> DecodeTitles(const QByteArray& file, int pageCount);
    // How many title lines the file holds; -1 when it cannot be read as a title file.
    // Without withTrailingBlanks, blank lines after the last title are not counted.
    static qsizetype TitleCount(const QByteArray& file, bool withTrailingBlanks = true,
                                const std::optional<TTitleRecord>& record = std::nullopt);
    // One line from pos: ends at a line feed, a carriage return (with the CR LF or CR CR LF
    // it begins), a 0 byte, a 0xFF byte (when ffEndsLine) or the end. Advances pos past
    // the end mark; no more than maxLen bytes of the line are kept.
    static QByteArray ReadTxtLine(const QByteArray& file, qsizetype& pos, qsizetype maxLen = -1,
                                  bool ffEndsLine = true);
    // Whether a 0xFF byte ends a title line: only where it is no character of the code page
    // (empty: the system's).
    static bool FfEndsLine(const QString& codePage = {});

    // The start-up screen file: an empty header, one block from 0, the page block.
    static QByteArray EncodeStartFile(const QByteArray& block);
    static std::optional<QByteArray> DecodeStartFile(const QByteArray& file, qint64 capacity,
                                                     QString* why = nullptr);

    // The recipe file: an empty header, the two counts and the values, big-endian.
    static QByteArray EncodeRcp(const TRcpFileData& rcp);
    static std::optional<TRcpFileData> DecodeRcp(const QByteArray& file, QString* why = nullptr);
};
