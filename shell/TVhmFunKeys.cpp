/*
 * Supplies the function key dialog on request. The registered lambda copies the project's keys,
 * the main window's settings and, when a page is being edited, that page's keys into one
 * TFunKeyEnv, which is then moved into the dialog. The lambda holds the main window by reference,
 * so the window must outlive the registration.
 */
#include "shell/TVhmFunKeys.h"

#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "projsettings/TFunKeySet.h"
#include "shell/TVhm.h"

#include <QAction>

void RegisterFunKeySetMaker(TVhm& vhm)
{
    TSetDlgMakers::Set(TSetDlg::FunKeySet, [&vhm](QWidget* owner, const TSetDlgArgs& args) -> std::unique_ptr<QDialog> {
        TFunKeyEnv env;
        TPrjData& prj = vhm.Prj;
        env.PanelModel = vhm.PanelModel;
        env.PlcType = vhm.PlcType;
        env.SysSetScope = args.SysSetScope;
        vhm.SysSetScope = args.SysSetScope;
        env.EnableUD = vhm.MmEnableUD && vhm.MmEnableUD->isChecked();
        env.Dev = DevInfo.get();
        env.DefPlcStation = prj.DefPlcStation;
        env.DefPlcPort = prj.DefPlcPort;
        env.BitDevAllowed = vhm.BitDevAllowed();
        // An address of -1 counts as not set, even when a recipe record exists.
        env.RcpAddrSet = prj.RcpRec && prj.RcpRec->Addr != -1;
        env.PageCount = int(vhm.PgDataList.size());
        env.SysKeys = prj.SysFunKey;
        env.SysUsed = prj.SysFunKeyUsed;
        THmPage* page = vhm.EditedPage();
        if (page) {
            env.PgKeys = page->PgFunKey;
            env.PgUsed = page->PgFunKeyUsed;
            // Points into the live page, as the check below does, so the page must stay alive
            // while the dialog uses either.
            env.KeyObjUsed = &page->PgBtnKeyUsed;
            env.ObjNumberCheck = [page] { page->ObjNumberCheck(page); };
        } else if (args.SysSetScope == 0) {
            return nullptr;  // page keys without a page window: nothing to edit
        }
        env.LevelHasPwd = [&prj](int level) {
            for (const TUserPwdRec& p : prj.UserPwd)
                if (p.Level == level)
                    return true;
            return false;
        };
        env.Msg = [](int n) { return TLangHost::Msg(n); };
        env.MarkModified = [&vhm] { vhm.MarkModified(); };
        return std::make_unique<TFunKeySet>(owner, std::move(env));
    });
}
