/*
 * Builds device models from the program folder's definition files and keeps the last one in a
 * function-local static, which answers repeated requests until the driver, panel model or folder
 * differs.
 */
#include "macros/TMacroDevModel.h"

#include "devices/TDeviceInfo.h"
#include "platform/AppFolders.h"

namespace {
struct TKept {
    std::unique_ptr<TDeviceInfo> Dev;
    int PlcType = -1;
    int PanelModel = -1;
    QString From;  // the program folder it was read from
};

TKept& Kept()
{
    static TKept kept;
    return kept;
}
}

std::unique_ptr<TDeviceInfo> TMacroDevModel::Make(int plcType, int panelModel)
{
    auto dev = std::make_unique<TDeviceInfo>();
    // Only the low four bits count: 0x13 and 0x03 both give 3.
    dev->PanelModel = panelModel & 0x0F;
    dev->LoadHmiList(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")));
    dev->LoadMachineList(AppFolders::DataFile(QStringLiteral("HMI/MachineList.hmi")));
    dev->SelMachine(plcType);
    dev->LoadDevTable(plcType);
    return dev;
}

TDeviceInfo* TMacroDevModel::For(int plcType, int panelModel)
{
    TKept& k = Kept();
    const QString from = AppFolders::AppDir();
    // Compared masked, as stored; an unmasked 0x13 would never match the kept 3 and would reload
    // every time.
    if (!k.Dev || k.PlcType != plcType || k.PanelModel != (panelModel & 0x0F) || k.From != from) {
        // Destroys the previous model, so pointers from earlier calls end here.
        k.Dev = Make(plcType, panelModel);
        k.PlcType = plcType;
        k.PanelModel = panelModel & 0x0F;
        k.From = from;
    }
    return k.Dev.get();
}

void TMacroDevModel::Forget()
{
    Kept() = {};
}
