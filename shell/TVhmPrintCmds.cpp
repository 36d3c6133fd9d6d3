// The print commands: the page data brought up to date, then the print settings dialog.
#include "shell/TVhmPrintCmds.h"

#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "pages/THmPage.h"
#include "pages/TPageHost.h"
#include "platform/ui/UiSeams.h"
#include "print/TPrnSet.h"
#include "shell/TVhm.h"

#include <QAction>

TPrintEnv PrintEnvOf(TVhm& vhm)
{
    TPrintEnv env;
    env.Page = TPageEnv::FromProject();
    env.Pages = &vhm.PgDataList;
    env.StartPg = vhm.StartPgData.get();
    env.PrjName = vhm.PrjName;
    env.PgJumpCaption = TLangFile::PlainCaption(vhm.MmPgJump->text());
    env.StartPgCaption = TLangFile::PlainCaption(vhm.MmStartPg->text());
    env.Msg = [](int n) { return MsgText(n); };
    return env;
}

void RegisterPrintMakers(TVhm&)
{
    if (TVhm::PrnSetMaker)
        return;
    TVhm::PrnSetMaker = [](TVhm& owner, int scope) {
        TPrnSet dlg(&owner, PrintEnvOf(owner), scope);
        UiSeams::ExecDialog(dlg);
    };
}

void TVhm::MmPrintmmPgClick(QObject* Sender)
{
    // The menu item prints the project's pages in every mode; the tool button, whose hint
    // says which, prints the start-up screen while that is edited.
    const bool startPage = EditMode == 1 && Sender == TbPrint;
    if (EditMode == 3) {
        TbPrint->setToolTip(TLangFile::PlainCaption(MmPrintmmPg->text()));
        if (HmPage && Modified)
            HmPage->CompilePage();
    } else if (EditMode == 1) {
        TbPrint->setToolTip(TLangFile::PlainCaption(MmPrintStartPg->text()));
        if (!CompileStartPage())
            return;
    }
    if (PrnSetMaker)
        PrnSetMaker(*this, startPage ? 1 : 3);
}

void TVhm::MmPrintStartPgClick(QObject*)
{
    // The start-up page window holds what is printed.
    if (!CompileStartPage())
        return;
    if (PrnSetMaker)
        PrnSetMaker(*this, 1);
}
