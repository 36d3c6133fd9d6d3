/*
 * Registers the maker of the page-change dialog, which picks the list to edit each time the dialog
 * is asked for. The project's list can be edited with no page open; a page's own list needs the
 * page being edited, and without one the maker returns null, so the caller must check.
 */
#include "shell/TVhmPgJump.h"

#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "projsettings/TPgJump.h"
#include "shell/TVhm.h"

#include <QAction>

void RegisterPgJumpMaker(TVhm& vhm)
{
    TSetDlgMakers::Set(TSetDlg::PgJump, [&vhm](QWidget* owner, const TSetDlgArgs& args) -> std::unique_ptr<QDialog> {
        TPgJumpEnv env;
        TPrjData& prj = vhm.Prj;
        env.PanelModel = vhm.PanelModel;
        env.PlcType = vhm.PlcType;
        env.SysSetScope = args.SysSetScope;
        // Set before the list is chosen, so the window keeps the new scope even when no dialog is
        // made.
        vhm.SysSetScope = args.SysSetScope;
        env.Dev = DevInfo.get();
        env.DefPlcStation = prj.DefPlcStation;
        env.DefPlcPort = prj.DefPlcPort;
        env.PageCount = int(vhm.PgDataList.size());
        QAction* item = args.SysSetScope ? vhm.MmSysPgChgSet : vhm.MmPgJump;
        // A caption passed in wins over the menu item's text; with neither it is empty.
        env.MenuCaption = !args.Caption.isEmpty() ? args.Caption
                          : item                  ? TLangFile::PlainCaption(item->text())
                                                  : QString();
        THmPage* page = vhm.EditedPage();
        if (page)
            env.ObjNumberCheck = [page] { page->ObjNumberCheck(page); };
        if (args.SysSetScope)
            env.List = &prj.SysPgJump;
        else if (page)
            env.List = &page->PgJmpList;
        else
            return nullptr;  // page conditions without a page window: nothing to edit
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        env.MarkModified = [&vhm] { vhm.MarkModified(); };
        return std::make_unique<TPgJump>(owner, std::move(env));
    });
}
