/*
 * Adapts the main window to the interface the dialog calls, so the dialog needs no access to the
 * window's members. Calls made through the adapter act on the window at once; nothing is buffered
 * here, so nothing here can roll them back.
 */
#include "shell/TVhmKivType.h"

#include "appui/TLangHost.h"
#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TKivType.h"
#include "shell/TVhm.h"

namespace {
class TVhmKivTypeHost final : public TKivTypeHost {
public:
    explicit TVhmKivTypeHost(TVhm& vhm) : FVhm(vhm) {}

    TDeviceInfo* Dev() override { return DevInfo.get(); }
    // The argument is dropped: the window's own method takes none.
    void CreateDevInfo(int) override { FVhm.CreateDevInfo(); }
    QString PrjName() const override { return FVhm.PrjName; }
    int PanelModel() const override { return FVhm.PanelModel; }
    void SetPanelModel(int model) override { FVhm.PanelModel = model; }
    void ClearPgOffsets() override { FVhm.PgOffsetList.clear(); }
    void SetPlcType(int code) override { FVhm.PlcType = code; }
    void SetDefPlcStation(quint8 station) override { FVhm.DefPlcStation = station; }
    void FunKeyTableReset() override { FVhm.FunKeyTableReset(); }
    void LoadHmiModel(int model) override
    {
        // Without a device model the request is silently ignored.
        if (DevInfo)
            DevInfo->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), model, FVhm.MemOption ? 1 : 0);
    }
    void SetEditMode(int mode) override { FVhm.EditMode = mode; }
    void AddFirstPage() override { FVhm.MmAddPgClick(nullptr); }
    void SetPrjName(const QString& name) override { FVhm.PrjName = name; }
    void SetCaption(const QString& caption) override { FVhm.setWindowTitle(caption); }
    QString TitleText() const override { return FVhm.AppTitle; }
    void LoadModelBmp() override { FVhm.LoadModelBmp(); }
    QString Msg(int n) const override { return TLangHost::Msg(n); }
    void ShowText(const QString& text) override { UiSeams::MessageBox(text); }

private:
    // Borrowed, not owned: the window must outlive this adapter.
    TVhm& FVhm;
};
}

bool RunKivType(TVhm* vhm)
{
    if (!vhm)
        return false;
    // Declared before the dialog, so it is destroyed after the dialog that uses it.
    TVhmKivTypeHost host(*vhm);
    TKivType dlg(vhm, host);
    // Any result other than Accepted counts as cancelled.
    return UiSeams::ExecDialog(dlg) == QDialog::Accepted;
}
