#include "shell/TPrjLinkHost.h"

#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"
#include "shell/TVhm.h"

#include <algorithm>

TPrjLinkHost::TPrjLinkHost(TVhm& vhm) : FVhm(vhm) {}

TPrjLinkHost::~TPrjLinkHost() = default;

int TPrjLinkHost::PrjPanelModel() const
{
    return FVhm.PanelModel;
}

void TPrjLinkHost::Identified(const TPanelIdent& id)
{
    FVhm.PanelFwVersion = id.FwVersion;
    FVhm.PanelVariant = id.Variant;
    FVhm.PanelDrvLength = id.DrvLength;
    FVhm.PanelDrvStamp = id.DrvStamp;
}

bool TPrjLinkHost::AdoptPanel(TLinkJob job, const TPanelIdent& id, QString& error)
{
    Reset();
    Identified(id);
    const int model = id.ModelIndex & 0x0F;
    if (job == TLinkJob::Upload) {
        FDev = TVhm::MakeDevInfo(id.PlcType, model, id.MemOption != 0);
    } else {
        // The session has refused a panel of another model: a download keeps the project's.
        FDev = DevInfo ? std::make_unique<TDeviceInfo>(*DevInfo)
                       : TVhm::MakeDevInfo(FVhm.PlcType, model, id.MemOption != 0);
        FDev->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), model, id.MemOption);
    }
    if (FDev->HmiList.size() <= model || FDev->ObjDataAddrEnd <= FDev->ObjDataAddr) {
        error = QStringLiteral("The panel model %1 is not installed (HMI\\HMI.hmi).").arg(model);
        FDev.reset();
        return false;
    }
    return true;
}

TMemMap TPrjLinkHost::MemMap() const
{
    if (FDev)
        return TMemMap::From(*FDev);
    return DevInfo ? TMemMap::From(*DevInfo) : TMemMap{};
}

qsizetype TPrjLinkHost::PackedPagesSize(TLinkJob job) const
{
    return FVhm.PackedPagesSize(job);
}

QByteArray TPrjLinkHost::PackPages(TLinkJob job, qsizetype limit)
{
    return FVhm.PackImagePages(job, limit);
}

bool TPrjLinkHost::PrepareDownload(const TPanelIdent& id, TDownload& out)
{
    Identified(id);
    out = TDownload{};
    if (!FVhm.WriteImagePages())
        return false;  // the session reports it
    out.Image = FVhm.ImageBuf.left(FVhm.ImageLen);
    out.PgOffsetList = FVhm.PgOffsetList;
    const TMemMap map = MemMap();
    out.Driver = FVhm.ChooseDrvFile(TMemMap::Room(map.CommCodeAddr, map.CommCodeAddrEnd));
    if (out.Driver.Kind == TDrvChoice::TKind::Missing)
        return false;
    if (const TRcpRec* rcp = FVhm.Prj.RcpRec.get(); rcp && rcp->WordsPerRcp > 0 && rcp->RcpCount > 0) {
        const qsizetype n = std::min<qsizetype>(qsizetype(rcp->WordsPerRcp) * rcp->RcpCount,
                                                qsizetype(FVhm.Prj.RcpData.size()));
        out.WordsPerRcp = rcp->WordsPerRcp;
        out.RcpCount = rcp->RcpCount;
        out.RcpData = QVector<quint16>(FVhm.Prj.RcpData.begin(), FVhm.Prj.RcpData.begin() + n);
    }
    return true;
}

QByteArray TPrjLinkHost::MakeSysInfo(const TPanelIdent& id, quint32 drvLength, quint32 drvStamp)
{
    Identified(id);
    FVhm.PanelDrvLength = drvLength;
    FVhm.PanelDrvStamp = drvStamp;
    QByteArray buf(TSysInfoRecord::MaxSize, char(0xFF));
    return buf.left(FVhm.MakeSysInfo(buf));
}

void TPrjLinkHost::UploadDone(TUpload& up)
{
    FVhm.RebuildPrj(up);
    FDev.reset();
}

void TPrjLinkHost::Reset()
{
    FDev.reset();
}
