/*
 * Stands in for the project and panel data behind the TLinkHost interface, without touching a real
 * project. The non-const calls append their name to Calls and answer from public fields that a
 * test sets beforehand; the const getters leave no entry. Two calls change later answers: a
 * successful AdoptPanel switches MemMap to AdoptedMap, and UploadDone replaces PanelModel.
 */
#include "support/link/TFakeLinkHost.h"

TMemMap TFakeLinkHost::TestMap(bool withRecipe)
{
    TMemMap m;
    m.CommCodeAddr = 0x1000;
    m.CommCodeAddrEnd = 0x2000;
    m.ParaAddr = 0x2000;
    m.ParaEnd = 0x2100;
    m.ObjPageAddr = 0x2100;
    m.ObjPageEnd = 0x2200;
    m.StartCanvas = 0x3000;
    m.EndCanvas = 0x3100;
    m.MainMenuAddr = 0x3400;
    m.MainMenuEnd = 0x3500;
    m.ObjDataAddr = 0x4000;
    m.ObjDataAddrEnd = 0x6000;
    if (withRecipe) {
        m.RcpAddr = 0x8000;
        m.RcpEnd = 0x8200;
        m.RcpInfoAddr = 0x8400;
        m.RcpInfoEnd = 0x8404;
    }
    return m;
}

TFakeLinkHost::TFakeLinkHost() : Map(TestMap()), AdoptedMap(TestMap()) {}

int TFakeLinkHost::PrjPanelModel() const { return PanelModel; }

bool TFakeLinkHost::AdoptPanel(TLinkJob job, const TPanelIdent& id, QString& error)
{
    Calls << QStringLiteral("AdoptPanel");
    AdoptedJob = job;
    Adopted = id;
    if (!AdoptOk) {
        error = AdoptError;
        return false;
    }
    // Reached only on success, so after a refused adoption MemMap keeps answering with Map.
    FAdopted = true;
    return true;
}

TMemMap TFakeLinkHost::MemMap() const { return FAdopted ? AdoptedMap : Map; }

qsizetype TFakeLinkHost::PackedPagesSize(TLinkJob) const { return PackedSize; }

QByteArray TFakeLinkHost::PackPages(TLinkJob, qsizetype limit)
{
    Calls << QStringLiteral("PackPages");
    PackLimit = limit;
    return Packed.left(limit);
}

bool TFakeLinkHost::PrepareDownload(const TPanelIdent&, TDownload& out)
{
    Calls << QStringLiteral("PrepareDownload");
    // Filled in even when the driver is missing; only Driver.Kind differs then.
    out = Download;
    if (!DriverFound)
        out.Driver.Kind = TDrvChoice::TKind::Missing;
    return DriverFound;
}

QByteArray TFakeLinkHost::MakeSysInfo(const TPanelIdent& id, quint32 drvLength, quint32 drvStamp)
{
    Calls << QStringLiteral("MakeSysInfo");
    SysDrvLength = drvLength;
    SysDrvStamp = drvStamp;
    TSysInfoRecord r;
    r.PanelModel = PanelModel;
    r.FwVersion = id.FwVersion;
    // Counted from Download, so the record agrees with the pages PrepareDownload hands out.
    r.PageTableCount = int(Download.PgOffsetList.size());
    r.LineBytes = id.LineBytes;
    r.PlcType = 4;
    r.PagesCurrent = true;
    r.DrvLength = drvLength;
    r.DrvStamp = drvStamp;
    r.Now = Now;
    SysInfo = r.Build();
    return SysInfo;
}

void TFakeLinkHost::UploadDone(TUpload& up)
{
    Calls << QStringLiteral("UploadDone");
    Uploaded = up;
    // From here on PrjPanelModel and MakeSysInfo report the uploaded model.
    PanelModel = up.Ident.ModelIndex;
}
