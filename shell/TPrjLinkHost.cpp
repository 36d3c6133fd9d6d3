#include "shell/TPrjLinkHost.h"

#include "KivObj/TPanelImage.h"
#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "link/TPanelSeries.h"
#include "pages/TPageEnv.h"
#include "platform/AppFolders.h"
#include "shell/TVhm.h"

#include <algorithm>

namespace {
constexpr int MsgOtherSeries = 940;

// The part of a screen a packed image page covers: the top half on models 7 and 8.
struct TPackedScreen {
    int Width = 0, Rows = 0;
    qsizetype Bytes() const { return TPanelImage::PackedSize(Width, Rows); }
    bool operator==(const TPackedScreen&) const = default;
};

TPackedScreen PackedScreen(const TPageEnv& env)
{
    const int m = env.ModelIndex();
    return {env.PanelWidth(), m == 7 || m == 8 ? env.PanelHeight() / 2 : env.PanelHeight()};
}

// Packed pages of one screen laid into another from the top left, band by band: what
// the target has beyond the page stays white, what the page has beyond the target is
// left out.
QByteArray Relay(const QByteArray& packed, TPackedScreen from, TPackedScreen to)
{
    const qsizetype pages = from.Bytes() > 0 ? packed.size() / from.Bytes() : 0;
    QByteArray out(pages * to.Bytes(), '\0');
    const int bands = std::min((from.Rows + 7) / 8, (to.Rows + 7) / 8);
    const int cols = std::min(from.Width, to.Width);
    for (qsizetype p = 0; p < pages; ++p)
        for (int b = 0; b < bands; ++b) {
            const int rowsHere = std::min(8, to.Rows - 8 * b);
            const uchar mask = uchar(rowsHere >= 8 ? 0xFF : (1 << rowsHere) - 1);
            for (int c = 0; c < cols; ++c)
                out[p * to.Bytes() + b * to.Width + c] =
                    char(uchar(packed[p * from.Bytes() + b * from.Width + c]) & mask);
        }
    return out;
}
}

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
    FModel = model;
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
    if (job == TLinkJob::UserMenu || job == TLinkJob::StartScreen) {
        const int series = FVhm.ImagePagesSeries(job);
        if (TPanelSeries::Of(model) != series) {
            // A model of no series (the keypad panel) takes only panels of its own model.
            const QString want = series == TPanelSeries::None ? FDev->HmiList.value(FVhm.PanelModel & 0x0F)
                                                               : TPanelSeries::Name(series);
            error = MsgText(MsgOtherSeries).arg(FDev->HmiList.value(model), want);
            FDev.reset();
            return false;
        }
    }
    return true;
}

TMemMap TPrjLinkHost::MemMap() const
{
    if (FDev)
        return TMemMap::From(*FDev);
    return DevInfo ? TMemMap::From(*DevInfo) : TMemMap{};
}

// The pages are drawn at the project's screen; a panel of the series with another screen
// (the Kiv-39 and Kiv-76 user menus, whose files number their series as models) takes
// them laid into its own.
qsizetype TPrjLinkHost::PackedPagesSize(TLinkJob job) const
{
    const TPackedScreen prj = PackedScreen(TPageEnv::FromProject());
    const qsizetype size = FVhm.PackedPagesSize(job);
    if (!FDev || prj.Bytes() <= 0)
        return size;
    return size / prj.Bytes() * PackedScreen(PanelEnv()).Bytes();
}

QByteArray TPrjLinkHost::PackPages(TLinkJob job, qsizetype limit)
{
    const TPackedScreen prj = PackedScreen(TPageEnv::FromProject());
    const TPackedScreen panel = FDev ? PackedScreen(PanelEnv()) : prj;
    if (panel == prj || prj.Bytes() <= 0 || panel.Bytes() <= 0)
        return FVhm.PackImagePages(job, limit);
    const qsizetype pages = (limit + panel.Bytes() - 1) / panel.Bytes();
    return Relay(FVhm.PackImagePages(job, pages * prj.Bytes()), prj, panel).left(limit);
}

TPageEnv TPrjLinkHost::PanelEnv() const
{
    TPageEnv env = TPageEnv::FromProject();
    env.Dev = FDev.get();
    env.PanelModel = FModel;
    return env;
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
