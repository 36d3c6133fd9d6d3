#pragma once
#include "link/TLinkHost.h"

#include <memory>

class TVhm;
struct TPageEnv;

// The open project as a transfer sees it. The panel's memory map and its identification
// are kept aside for the running transfer, so a transfer that stops half-way leaves the
// project as it was; an upload is handed back whole and the main window rebuilds the
// project from it.
class TPrjLinkHost final : public TLinkHost {
public:
    explicit TPrjLinkHost(TVhm& vhm);
    ~TPrjLinkHost() override;

    int PrjPanelModel() const override;
    bool AdoptPanel(TLinkJob job, const TPanelIdent& id, QString& error) override;
    TMemMap MemMap() const override;
    qsizetype PackedPagesSize(TLinkJob job) const override;
    QByteArray PackPages(TLinkJob job, qsizetype limit) override;
    bool PrepareDownload(const TPanelIdent& id, TDownload& out) override;
    QByteArray MakeSysInfo(const TPanelIdent& id, quint32 drvLength, quint32 drvStamp) override;
    void UploadDone(TUpload& up) override;

    // Forgets what a transfer left behind; the next one starts afresh.
    void Reset();

private:
    void Identified(const TPanelIdent& id);
    // The identified panel's screen and model, as the page codec sees a model.
    TPageEnv PanelEnv() const;

    TVhm& FVhm;
    std::unique_ptr<TDeviceInfo> FDev;  // the identified panel's model
    int FModel = 0;                     // its model index
};
