/*
 * Fills the new-project choices from the current device model and commits them through the host. A
 * model change rebuilds the device model at once and fills the lists again, carrying the machine
 * over by name. OK checks the name and the machine first, so a refusal commits nothing, and then
 * runs the host's steps in a fixed order.
 */
#include "projsettings/TKivTypeLogic.h"

#include "devices/TDeviceInfo.h"
#include "projsettings/MachineKey.h"

namespace {
// Characters that would make the project name a path or no file name at all.
const QString BadNameChars = QStringLiteral("\\/:*?\"<>|");
}

TCtlList TKivTypeLogic::Controls()
{
    return {{"PLCType_Box", &PLCType_Box}, {"MMIType_Box", &MMIType_Box}, {"FileName_Txt", &FileName_Txt}};
}

void TKivTypeLogic::Refuse(int n)
{
    Notices << n;
    FHost.ShowText(FHost.Msg(n));
}

void TKivTypeLogic::FormShow()
{
    const TDeviceInfo* dev = FHost.Dev();
    QStringList machines, models;
    if (dev) {
        // Names without a key are cut off, so each row offered has a key for OK to look up: 5
        // names and 3 keys give 3 rows.
        machines = dev->MachineNames.mid(0, std::min(dev->MachineNames.size(), dev->MachineKeys.size()));
        models = dev->HmiList;
    }
    PLCType_Box.SetItems(machines);
    int found = -1;
    for (int i = 0; i < machines.size() && found < 0; ++i)
        if (!SelPlcName.isEmpty() && machines[i].compare(SelPlcName, Qt::CaseInsensitive) == 0)
            found = i;
    MMIType_Box.SetItems(models);
    FileName_Txt.Text = FHost.PrjName();
    // The low four bits are the row of the model list, so 0x17 selects row 7.
    MMIType_Box.Select(FHost.PanelModel() & 0x0F);
    PLCType_Box.Select(found >= 0 ? found : dev ? dev->MachineIndex : 0);
}

void TKivTypeLogic::MMIType_BoxChange()
{
    FileName_Txt.Text = FHost.PrjName();
    FHost.SetPanelModel(MMIType_Box.Index);
    FHost.CreateDevInfo(MMIType_Box.Index);
    // PLCType_Box still holds the previous model's machines here; FormShow replaces them, so the
    // name must be taken before it. With no selection the name is empty and FormShow falls back to
    // the device's own machine.
    SelPlcName = PLCType_Box.Items.value(PLCType_Box.Index);
    FormShow();
}

bool TKivTypeLogic::OkBtnClick()
{
    const QString name = FileName_Txt.Text.trimmed();
    if (name.isEmpty()) {
        Refuse(MsgNoName);
        return false;
    }
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return BadNameChars.contains(c) || c < u' '; })) {
        Refuse(MsgBadName);
        return false;
    }
    TDeviceInfo* dev = FHost.Dev();
    const int machine = PLCType_Box.Index;
    if (!dev || machine < 0 || machine >= dev->MachineKeys.size()) {
        Refuse(MsgNoMachine);
        return false;
    }
    FHost.ClearPgOffsets();
    dev->MachineIndex = machine;
    const int code = MachineKeyCode(dev->MachineKeys[machine]);
    FHost.SetPlcType(code);
    dev->LoadDevTable(code);
    FHost.SetDefPlcStation(dev->DefStation);
    const int model = std::max(0, MMIType_Box.Index);
    FHost.SetPanelModel(model);
    FHost.FunKeyTableReset();
    FHost.LoadHmiModel(model & 0x0F);
    FHost.SetEditMode(3);
    // These drivers start without a page.
    if (code != 150 && code != 151)
        FHost.AddFirstPage();
    FHost.SetPrjName(name);
    FHost.SetCaption(name + QStringLiteral(" - ") + FHost.TitleText());
    FHost.LoadModelBmp();
    return true;
}
