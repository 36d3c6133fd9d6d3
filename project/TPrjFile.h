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
    // Longest page title taken from a title file; the rest of a longer line is skipped.
    static constexpr int MaxTitleLen = 255;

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
    // its byte-order mark. Title files come from other systems' editors in each of these.
    enum class TTitleEnc { Legacy, Utf8, Utf8Bom, Utf16Le, Utf16Be };
    struct TTitleFile {
        QStringList Titles;
        TTitleEnc Enc = TTitleEnc::Legacy;
        // False when some bytes of a legacy file are no characters of the code page in use:
        // its titles are shown as far as they could be read, and the file is not the project's.
        bool Whole = true;
        QByteArray Eol = "\r\n";  // the line end of the "[Title]" line
        QByteArray Bytes;         // the file as read
    };
    // "[Title]" and one line per page, each ended by eol, in the given encoding.
    static QByteArray EncodeTitles(const QStringList& titles, TTitleEnc enc = TTitleEnc::Legacy,
                                   const QByteArray& eol = "\r\n");
    // The encoding titles are written in: enc when it holds every one of them, else UTF-8
    // with its mark, so that no letter is stored as "?".
    static TTitleEnc TitleEncFor(const QStringList& titles, TTitleEnc enc);
    // The title file for titles, written in the form of the file they were read from: that
    // file as it was while the titles are those it gave, else encoded in its encoding (or
    // one that holds them) with its line ends.
    static QByteArray WriteTitles(const QStringList& titles, const TTitleFile& read);
    // Up to pageCount titles of at most MaxTitleLen characters and the encoding they were
    // read in; nothing when the file cannot be read as a title file.
    static std::optional<TTitleFile> ReadTitles(const QByteArray& file, int pageCount);
    static std::optional<QStringList> DecodeTitles(const QByteArray& file, int pageCount);
    // How many title lines the file holds; -1 when it cannot be read as a title file.
    // Without withTrailingBlanks, blank lines after the last title are not counted.
    static qsizetype TitleCount(const QByteArray& file, bool withTrailingBlanks = true);
    // One line from pos: ends at a line feed, a carriage return (with the CR LF or CR CR LF
    // it begins), a 0 byte, a 0xFF byte (when ffEndsLine) or the end. Advances pos past
    // the end mark; no more than maxLen bytes of the line are kept.
    static QByteArray ReadTxtLine(const QByteArray& file, qsizetype& pos, qsizetype maxLen = -1,
                                  bool ffEndsLine = true);
    // Whether a 0xFF byte ends a title line: only where it is no character of the legacy
    // code page in use.
    static bool FfEndsLine();

    // The start-up screen file: an empty header, one block from 0, the page block.
    static QByteArray EncodeStartFile(const QByteArray& block);
    static std::optional<QByteArray> DecodeStartFile(const QByteArray& file, qint64 capacity,
                                                     QString* why = nullptr);

    // The recipe file: an empty header, the two counts and the values, big-endian.
    static QByteArray EncodeRcp(const TRcpFileData& rcp);
    static std::optional<TRcpFileData> DecodeRcp(const QByteArray& file, QString* why = nullptr);
};
