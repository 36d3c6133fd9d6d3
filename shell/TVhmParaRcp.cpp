/*
 * Registers the functions that build three settings dialogs, each run when its dialog is asked
 * for. A maker fills an environment with the current panel and controller, pointers to the live
 * project data and callbacks into the main window, then moves it into the new dialog, which the
 * caller owns. The makers hold the window by reference, so it must outlive their registration.
 */
#include "shell/TVhmParaRcp.h"

#include "appui/ShowMsg.h"
#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmKivSet.h"
#include "projsettings/TFrmParaSet.h"
#include "projsettings/TFrmRcp.h"
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"

#include <QFileInfo>

namespace {
std::unique_ptr<QDialog> MakeParaSet(TVhm& vhm, QWidget* owner)
{
    TParaSetEnv env;
    env.PanelModel = vhm.PanelModel;
    env.PlcType = vhm.PlcType;
    env.Dev = DevInfo.get();
    // The dialog gets the open project itself, not a copy: what it writes there is changed in the
    // project at once.
    env.Prj = &vhm.Prj;
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    // Only Yes counts as consent; any other way out of the box gives false.
    env.Ask = [](int n) {
        return UiSeams::MessageBox(MsgText(n), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501))
            == QMessageBox::Yes;
    };
    env.RemovePageJmpSetting = [&vhm] { vhm.RemovePageJmpSetting(); };
    env.MarkModified = [&vhm] { vhm.MarkModified(); };
    env.ObjNumberCheck = ActivePageObjCheck();
    return std::make_unique<TFrmParaSet>(owner, std::move(env));
}

std::unique_ptr<QDialog> MakeRcp(TVhm& vhm, QWidget* owner)
{
    TRcpEnv env;
    env.PanelModel = vhm.PanelModel;
    env.PlcType = vhm.PlcType;
    // Borrowed from DevInfo, so the table must not be replaced while the dialog is open.
    env.Dev = DevInfo.get();
    env.Prj = &vhm.Prj;
    env.PrjName = vhm.PrjName;
    env.RecipeDir = AppFolders::UserDir() + QStringLiteral("Recipe");
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    env.LoadRcpFile = [&vhm](const QString& path) {
        // The main window's reader takes a missing file for "no recipe"; a chosen one must be there.
        const QString file = TVhm::RcpFileName(path);
        // The check uses the name RcpFileName makes of the path, while the reader below is given
        // the path as chosen.
        if (!QFileInfo::exists(file)) {
            UiSeams::MessageBox(QStringLiteral("File not found!"));
            return false;
        }
        return vhm.LoadRcpFile(path);
    };
    env.SaveRcpFile = [&vhm](const QString& path) { return vhm.SaveRcpFile(path); };
    env.MarkModified = [&vhm] { vhm.MarkModified(); };
    env.ObjNumberCheck = ActivePageObjCheck();
    return std::make_unique<TFrmRcp>(owner, std::move(env));
}
}

void RegisterParaRcpMakers(TVhm& vhm)
{
    TSetDlgMakers::Set(TSetDlg::ParaSet, [&vhm](QWidget* owner, const TSetDlgArgs&) { return MakeParaSet(vhm, owner); });
    TSetDlgMakers::Set(TSetDlg::Rcp, [&vhm](QWidget* owner, const TSetDlgArgs&) { return MakeRcp(vhm, owner); });
    TSetDlgMakers::Set(TSetDlg::KivSet, [&vhm](QWidget* owner, const TSetDlgArgs&) -> std::unique_ptr<QDialog> {
        TKivSetEnv env;
        // Points at the panel settings inside the project, so the record has to stay in place for
        // as long as the dialog lives.
        env.Rec = &vhm.Prj.PanelSet;
        env.MarkModified = [&vhm] { vhm.MarkModified(); };
        return std::make_unique<TFrmKivSet>(owner, std::move(env));
    });
}
