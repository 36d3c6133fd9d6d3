// The settings dialogs' makers and the commands of the System settings menu that open them.
#include "shell/TVhmSettings.h"

#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/ui/Tag.h"
#include "projsettings/TSysSet.h"
#include "shell/TVhm.h"

#include <QAction>

namespace {
std::function<void()> PageCheck()
{
    if (!HmPage)
        return {};
    THmPage* page = HmPage;
    return [page] { page->ObjNumberCheck(page); };
}

std::unique_ptr<QDialog> MakeSysSet(TVhm& vhm, QWidget* owner, const TSetDlgArgs& args)
{
    TSysSetEnv env;
    TPrjData& prj = vhm.Prj;
    vhm.SysSetScope = args.SysSetScope;
    env.PanelModel = vhm.PanelModel;
    env.PlcType = vhm.PlcType;
    env.Dev = DevInfo.get();
    env.DefPlcStation = prj.DefPlcStation;
    env.DefPlcPort = prj.DefPlcPort;
    env.MenuCaption = args.Caption;
    const size_t item = args.RespIndex == 1 ? 1 : 0;
    if (!args.HideTimeGroup)
        env.PowerOn = &prj.PowerOnMacro;
    else if (args.SysSetScope)
        env.Resp = &prj.SysResp[item];
    else if (THmPage* page = vhm.EditedPage())
        env.Resp = &page->PgAlarm[item];
    else
        return nullptr;  // a page alarm without a page window: nothing to edit
    env.ObjNumberCheck = PageCheck();
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    env.MarkModified = [&vhm] { vhm.MarkModified(); };
    return std::make_unique<TSysSet>(owner, std::move(env));
}

QString ItemCaption(QObject* sender)
{
    auto* act = qobject_cast<QAction*>(sender);
    return act ? act->text().remove(QLatin1Char('&')) : QString();
}
}

void RegisterSettingsMakers(TVhm& vhm)
{
    TSetDlgMakers::Set(TSetDlg::SysSet, [&vhm](QWidget* owner, const TSetDlgArgs& args) {
        return MakeSysSet(vhm, owner, args);
    });
}

// ---- System settings menu ---------------------------------------------------------------

void TVhm::MmSysBuzzerSetClick(QObject* Sender)
{
    SysSetScope = 1;
    TSetDlgArgs args;
    args.SysSetScope = 1;
    args.HideTimeGroup = true;
    args.RespIndex = Tag(Sender) - 1002;
    args.Caption = ItemCaption(Sender);
    TSetDlgMakers::Exec(TSetDlg::SysSet, this, args);
}

void TVhm::MmSysPowerOnSetClick(QObject* Sender)
{
    SysSetScope = 1;
    TSetDlgArgs args;
    args.SysSetScope = 1;
    args.Caption = ItemCaption(Sender);
    TSetDlgMakers::Exec(TSetDlg::SysSet, this, args);
}
