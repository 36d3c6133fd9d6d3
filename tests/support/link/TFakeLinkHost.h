#pragma once
#include "link/TLinkHost.h"

#include <QDateTime>
#include <QStringList>

// A project and device model for link tests: every answer is a field to set, and every
// call is logged by name, so a test sees what the transfer asked and when.
class TFakeLinkHost : public TLinkHost {
public:
    // A memory map with every region apart, 32-byte aligned; Rcp and RcpInfo empty unless
    // withRecipe.
    static TMemMap TestMap(bool withRecipe = true);

    TFakeLinkHost();

    // answers
    int PanelModel = 0;             // the project's model index
    TMemMap Map;
    bool AdoptOk = true;
    QString AdoptError = QStringLiteral("Model section missing");
    TMemMap AdoptedMap;             // MemMap after AdoptPanel (Map until then)
    qsizetype PackedSize = 0;       // PackedPagesSize
    QByteArray Packed;              // PackPages, cut to the limit
    TDownload Download;             // PrepareDownload hands this out
    bool DriverFound = true;
    QDateTime Now = QDateTime(QDate(2024, 5, 8), QTime(7, 8, 9));

    // what the transfer did
    QStringList Calls;
    TPanelIdent Adopted;
    TLinkJob AdoptedJob = TLinkJob::None;
    qsizetype PackLimit = -1;
    quint32 SysDrvLength = 0, SysDrvStamp = 0;
    QByteArray SysInfo;             // the record MakeSysInfo returned
    TUpload Uploaded;
    // Whether identification got as far as telling the host of the panel.
    bool HeardOfPanel() const { return Calls.contains(QStringLiteral("AdoptPanel")); }

    int PrjPanelModel() const override;
    bool AdoptPanel(TLinkJob job, const TPanelIdent& id, QString& error) override;
    TMemMap MemMap() const override;
    qsizetype PackedPagesSize(TLinkJob job) const override;
    QByteArray PackPages(TLinkJob job, qsizetype limit) override;
    bool PrepareDownload(const TPanelIdent& id, TDownload& out) override;
    QByteArray MakeSysInfo(const TPanelIdent& id, quint32 drvLength, quint32 drvStamp) override;
    void UploadDone(TUpload& up) override;

private:
    bool FAdopted = false;
};
