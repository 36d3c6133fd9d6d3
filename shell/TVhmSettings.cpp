// The settings dialogs' makers and the commands of the Page, System and Tools menus that
// open them.
#include "shell/TVhmSettings.h"

#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/ui/Tag.h"
#include "pages/TInspectorSeam.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmHMIProto.h"
#include "projsettings/TFrmPLCValAddrSet.h"
#include "projsettings/TFrmSelCom.h"
#include "projsettings/TFrmUserLevel.h"
#include "projsettings/TSysSet.h"
#include "shell/TVhm.h"

#include <QAction>

// Menu commands here describe a request in TSetDlgArgs and run it through TSetDlgMakers, whose
// registered makers turn it into an environment of raw pointers to project or page records plus
// callbacks. RegisterSettingsMakers must therefore run before those commands are used, and the
// records must outlive the dialog. The port and protocol commands skip the registry and build
// their dialogs directly. The object check made first binds the page active at that moment, and is
// an empty function when there is none, so it has to be tested before being called.
std::function<void()> ActivePageObjCheck()
{
    if (!HmPage)
        return {};
    THmPage* page = HmPage;
    return [page] { page->ObjNumberCheck(page); };
}

namespace {
std::unique_ptr<QDialog> MakeSysSet(TVhm& vhm, QWidget* owner, const TSetDlgArgs& args)
{
    TSysSetEnv env;
    TPrjData& prj = vhm.Prj;
    // The window's scope follows the request, so opening a page alarm with scope 0 clears a 1 left
    // by an earlier system command.
    vhm.SysSetScope = args.SysSetScope;
    env.PanelModel = vhm.PanelModel;
    env.PlcType = vhm.PlcType;
    env.Dev = DevInfo.get();
    env.DefPlcStation = prj.DefPlcStation;
    env.DefPlcPort = prj.DefPlcPort;
    env.MenuCaption = args.Caption;
    // Anything but 1 selects entry 0, which keeps the index to the first two entries whatever the
    // caller passed.
    const size_t item = args.RespIndex == 1 ? 1 : 0;
    // The order of these tests matters: a visible time group selects the power-on macro whatever
    // the scope, and only then does the scope decide between project responses and the edited
    // page's alarms.
    if (!args.HideTimeGroup)
        env.PowerOn = &prj.PowerOnMacro;
    else if (args.SysSetScope)
        env.Resp = &prj.SysResp[item];
    else if (THmPage* page = vhm.EditedPage())
        env.Resp = &page->PgAlarm[item];
    else
        return nullptr;  // a page alarm without a page window: nothing to edit
    env.ObjNumberCheck = ActivePageObjCheck();
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    env.MarkModified = [&vhm] { vhm.MarkModified(); };
    return std::make_unique<TSysSet>(owner, std::move(env));
}

std::unique_ptr<QDialog> MakePLCValAddrSet(TVhm& vhm, QWidget* owner, const TSetDlgArgs& args)
{
    TPLCValAddrSetEnv env;
    env.PanelModel = vhm.PanelModel;
    env.PlcType = vhm.PlcType;
    env.Dev = DevInfo.get();
    THmPage* page = vhm.EditedPage();
    if (args.RecCode == TPLCValAddrSetEnv::ClockMode) {
        env.Mode = TPLCValAddrSetEnv::ClockMode;
        env.Rec = &vhm.Prj.ClockValSet;
        env.MenuCaption = vhm.MmClock->text();
    } else {
        env.Mode = TPLCValAddrSetEnv::PageNoMode;
        // Without an edited page the record is null but the dialog is still built, whereas
        // MakeSysSet returns no dialog in that case.
        env.Rec = page ? &page->PgWriteDev : nullptr;
        env.MenuCaption = vhm.MmPgPageWriteSet->text();
    }
    env.MenuCaption = TLangFile::PlainCaption(env.MenuCaption);
    env.ObjNumberCheck = ActivePageObjCheck();
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    env.MarkModified = [&vhm] { vhm.MarkModified(); };
    return std::make_unique<TFrmPLCValAddrSet>(owner, std::move(env));
}

QString ItemCaption(QObject* sender)
{
    // The cast gives null for a null sender or one that isn't a QAction, and the caption is then
    // empty.
    auto* act = qobject_cast<QAction*>(sender);
    return act ? TLangFile::PlainCaption(act->text()) : QString();
}
}

void RegisterSettingsMakers(TVhm& vhm)
{
    // The stored makers hold the window by reference, so it must outlive any use of them.
    TSetDlgMakers::Set(TSetDlg::SysSet, [&vhm](QWidget* owner, const TSetDlgArgs& args) {
        return MakeSysSet(vhm, owner, args);
    });
    TSetDlgMakers::Set(TSetDlg::PLCValAddrSet, [&vhm](QWidget* owner, const TSetDlgArgs& args) {
        return MakePLCValAddrSet(vhm, owner, args);
    });
    RegisterKivMapMaker(vhm);
    RegisterQuickKeyMakers(vhm);
}

// ---- Openers of the page and project records -------------------------------------------

void TVhm::MmPgJumpClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopPgJumpClick(Sender);
}

void TVhm::MmSysPgChgSetClick(QObject*)
{
    SysSetScope = 1;
    TSetDlgArgs args;
    args.SysSetScope = 1;
    TSetDlgMakers::Exec(TSetDlg::PgJump, this, args);
}
void TVhm::MmFunKeyEtClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopFunKeySetClick(Sender);
}

void TVhm::MmSysFunKeySetClick(QObject*)
{
    SysSetScope = 1;
    TSetDlgArgs args;
    args.SysSetScope = 1;
    TSetDlgMakers::Exec(TSetDlg::FunKeySet, this, args);
}

void TVhm::MmBuzzerSetClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopBuzzerSetClick(Sender);
}


void TVhm::MmUserLevelClick(QObject*)
{
    TFrmUserLevel dlg(this, {Prj.UserPwd, [](int n) { return TLangHost::Msg(n); }, [this] { MarkModified(); }});
    UiSeams::ExecDialog(dlg);
}

// ---- System settings menu ---------------------------------------------------------------

void TVhm::MmSysBuzzerSetClick(QObject* Sender)
{
    SysSetScope = 1;
    TSetDlgArgs args;
    args.SysSetScope = 1;
    // Steers MakeSysSet past the power-on macro to the project's SysResp entries.
    args.HideTimeGroup = true;
    // The menu items' tags carry the entry: 1002 gives 0 and 1003 gives 1.
    args.RespIndex = Tag(Sender) - 1002;
    args.Caption = ItemCaption(Sender);
    TSetDlgMakers::Exec(TSetDlg::SysSet, this, args);
}

void TVhm::MmSysPowerOnSetClick(QObject* Sender)
{
    SysSetScope = 1;
    // HideTimeGroup keeps its default here; it must be false for MakeSysSet to choose the power-on
    // macro.
    TSetDlgArgs args;
    args.SysSetScope = 1;
    args.Caption = ItemCaption(Sender);
    TSetDlgMakers::Exec(TSetDlg::SysSet, this, args);
}

void TVhm::MmClockClick(QObject*)
{
    TSetDlgArgs args;
    // This code makes the maker edit the project's clock record; it also takes the caption from
    // the menu item itself, so none is passed.
    args.RecCode = TPLCValAddrSetEnv::ClockMode;
    TSetDlgMakers::Exec(TSetDlg::PLCValAddrSet, this, args);
}

// ---- Page settings menu -------------------------------------------------------------------

void TVhm::MmPgPageWriteSetClick(QObject* Sender)
{
    THmPage* page = EditedPage();
    if (!page)
        return;
    // The page's command marks both items and resets a removed device.
    page->PopPgPageWriteSetClick(Sender);
    // Read after the page's command returns, so the mark reflects the edited address; -1 means no
    // device is set.
    ShowPresent(MmPgPageWriteSet, page->PgWriteDev.Addr != -1);
}

void ShowPresent(QAction* item, bool present)
{
    if (!item)
        return;
    item->setCheckable(true);
    item->setChecked(present);
    // The original icon is saved only once. A later call may find the icon already blanked, and
    // saving again would lose it: present=true blanks it, and a following present=false restores
    // it from the property.
    if (!item->property("KivIcon").isValid())
        item->setProperty("KivIcon", item->icon());
    item->setIcon(present ? QIcon() : item->property("KivIcon").value<QIcon>());
}

// ---- Default PLC port and station ---------------------------------------------------------

int ExecSelCom(TVhm& vhm, QWidget* owner)
{
    TFrmSelComLogic::TEnv env;
    env.PanelModel = vhm.PanelModel;
    env.LangIndex = vhm.LangIndex;
    env.DefPlcPort = vhm.DefPlcPort;
    env.DefPlcStation = vhm.DefPlcStation;
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    // Runs with the chosen pair: the defaults change first, then the same pair is written through
    // the stored pages, the project data and the edited page.
    env.Apply = [&vhm](const TPortStation& c) {
        vhm.DefPlcPort = c.Port;
        vhm.DefPlcStation = c.Station;
        for (const auto& page : vhm.PgDataList)
            if (page)
                TFrmSelComLogic::PatchBlock(page->PgData, c);
        // DevInfo is tested before RTC is read, so a missing device description counts as having
        // no clock.
        TFrmSelComLogic::PatchPrj(vhm.Prj, !vhm.Prj.RcpData.empty(), DevInfo && DevInfo->RTC, c);
        // The edited page's window is a separate object from the stored page blocks, so it gets
        // its own patch.
        if (THmPage* page = vhm.EditedPage())
            TFrmSelComLogic::PatchPage(*page, vhm.Prj.FunKeyCount(), c);
        vhm.SysBlockLen = 0;
        vhm.MarkModified();
        // Reloads the inspector only if it is switched on, its window exists and an object is
        // current; HmPage is tested before CurObj is read through it.
        if (vhm.MmObjInspector->isChecked() && vhm.ObjInspectorWindow() && HmPage && HmPage->CurObj)
            InspectorSeam::Run(InspectorSeam::Reload, *HmPage, HmPage->CurObj);
    };
    TFrmSelCom dlg(owner, std::move(env));
    return UiSeams::ExecDialog(dlg);
}

void TVhm::MmSelPortClick(QObject*) { ExecSelCom(*this, this); }

// ---- Panel protocol ----------------------------------------------------------------------

void TVhm::MmHMIProtoClick(QObject*)
{
    // The dialog receives addresses of DevInfo's three line records, so it can't be built without
    // one, and DevInfo must stay in place until the dialog closes.
    if (!DevInfo)
        return;
    TFrmHMIProto dlg(this, {PanelModel, {&DevInfo->ComLine1, &DevInfo->ComLine2, &DevInfo->ComLine3},
                            [this] { Modified = true; }});
    UiSeams::ExecDialog(dlg);
}
