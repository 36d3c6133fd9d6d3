#pragma once
#include "link/TPageTable.h"
#include "link/TRcpInfoRecord.h"
#include "link/TSysInfoRecord.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <cstdint>

class TDeviceInfo;

// The panel's memory regions of one model; each runs from its start up to, not including,
// its end.
struct TMemMap {
    quint32 ParaAddr = 0, ParaEnd = 0;
    quint32 ObjPageAddr = 0, ObjPageEnd = 0;
    quint32 CommCodeAddr = 0, CommCodeAddrEnd = 0;
    quint32 ObjDataAddr = 0, ObjDataAddrEnd = 0;
    quint32 RcpAddr = 0, RcpEnd = 0;
    quint32 RcpInfoAddr = 0, RcpInfoEnd = 0;
    quint32 StartCanvas = 0, EndCanvas = 0;
    quint32 MainMenuAddr = 0, MainMenuEnd = 0;

    static TMemMap From(const TDeviceInfo& dev);
    // Bytes from start up to end; 0 when the map gives the region no room.
    static qsizetype Room(quint32 start, quint32 end) { return end > start ? qsizetype(end - start) : 0; }
};

// A transfer's job; the values are what the main window keeps in ComJob.
enum class TLinkJob : int { None = 0, Download = 48, Upload = 49, UserMenu = 160, StartScreen = 161 };

// What the panel said of itself in its identify reply.
struct TPanelIdent {
    uint8_t ModelIndex = 0;     // mapped model index (low four bits of the mapped byte)
    uint8_t MemOption = 0;      // high four bits of the mapped byte
    uint8_t Variant = 0;
    uint16_t FwVersion = 0;
    uint16_t PlcType = 0;
    std::array<uint8_t, 3> LineBytes{};  // identify bytes 9, 10 and 15
    uint32_t DrvLength = 0;
    uint32_t DrvStamp = 0;
};

// The panel's communication driver chosen for a download.
struct TDrvChoice {
    enum class TKind { Missing, Current, Send };
    TKind Kind = TKind::Missing;
    QString Name;           // the file's name as the user is told it when missing
    QByteArray Bytes;       // Send: the whole file
    quint32 Stamp = 0;      // the file's modification time in seconds
};

// What a project download sends, fixed once the panel is identified.
struct TDownload {
    QByteArray Image;             // system block and page blocks (ImageLen bytes)
    QStringList PgOffsetList;     // page starts and the image's end
    TDrvChoice Driver;
    int WordsPerRcp = 0;
    int RcpCount = 0;
    QVector<quint16> RcpData;     // WordsPerRcp x RcpCount values in stored order
};

// What an upload read back, handed over whole once the end command was answered.
struct TUpload {
    TPanelIdent Ident;
    TSysInfoRecord SysInfo;       // parsed record (model and firmware set)
    TPageTable PageTable;
    QByteArray Image;             // ImageLen bytes
    TRcpInfoRecord RcpInfo;
    QVector<quint16> RcpData;
};

// What a transfer needs of the open project and the device model. The main window answers
// for the editor; tests answer with a project of their own. Every call comes from the
// session between identification and the end of the transfer.
class TLinkHost {
public:
    virtual ~TLinkHost() = default;

    // The project's panel model index (low four bits count).
    virtual int PrjPanelModel() const = 0;
    // The panel passed identification: downloads reload the model's memory map for its
    // memory option; an upload empties the project and takes the panel's model, PLC type,
    // station and line settings. False, with a reason in error, when the model cannot be
    // loaded or, for user-menu pages and a start-up screen, when the panel is not of the
    // series they are made for; the transfer then stops.
    virtual bool AdoptPanel(TLinkJob job, const TPanelIdent& id, QString& error) = 0;
    // The loaded model's memory map.
    virtual TMemMap MemMap() const = 0;

    // Bytes the packed pages of a user-menu (160) or start-up screen (161) download take,
    // checked against the region before anything is packed.
    virtual qsizetype PackedPagesSize(TLinkJob job) const = 0;
    // The packed pages, at most limit bytes.
    virtual QByteArray PackPages(TLinkJob job, qsizetype limit) = 0;

    // Lays the page blocks into the image and chooses the driver file. False when the
    // driver file is missing (out.Driver.Name tells which) or, with no name, when the page
    // blocks no longer fit the image.
    virtual bool PrepareDownload(const TPanelIdent& id, TDownload& out) = 0;
    // The system-information record for the panel, built when the Para region is written.
    virtual QByteArray MakeSysInfo(const TPanelIdent& id, quint32 drvLength, quint32 drvStamp) = 0;

    // The upload is complete: rebuild the project from it.
    virtual void UploadDone(TUpload& up) = 0;
};
