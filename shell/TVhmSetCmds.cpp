// Settings commands of the Page Setting, Global Setting and Setting menus.
#include "shell/TVhm.h"

#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "pages/THmPage.h"
#include "pages/TInspectorSeam.h"
#include "platform/ui/UiSeams.h"
#include "projsettings/TFrmUserLevel.h"

// ---- Settings commands ------------------------------------------------------------------

void TVhm::MmPgJumpClick(QObject* Sender)
{
    // With no page window being edited, the command does nothing.
    if (THmPage* page = EditedPage())
        page->PopPgJumpClick(Sender);
}

// Works at system scope, so unlike the page command above it needs no edited page. The scope goes
// both into the member and into the arguments passed to the dialog's maker.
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
    // The dialog is a local that ends with this call, so the window captured by its modified
    // callback outlives it.
    TFrmUserLevel dlg(this, {Prj.UserPwd, [](int n) { return TLangHost::Msg(n); }, [this] { MarkModified(); }});
    UiSeams::ExecDialog(dlg);
}
