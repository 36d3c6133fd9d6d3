/*
 * Opens the macro editor for the system macro or for the macro of the edited page, and refreshes
 * the macro text from the project data before the menu commands show it. The editor reaches the
 * window through one host object, made at the first need and kept in MacroHost. SysSetScope has to
 * be set before the editor is built, 1 for the system macro and 0 for a page macro, and both ways
 * of opening it do so.
 */
#include "shell/TVhm.h"

#include "appui/ShowMsg.h"
#include "appui/TSetDlgMakers.h"
#include "macros/TDlgMarco.h"
#include "macros/TMacroTextRefresh.h"
#include "pages/THmPage.h"
#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

namespace {
// The macro editor's view of the main window and its active page.
class TVhmMarcoHost final : public TMarcoHost {
public:
    explicit TVhmMarcoHost(TVhm& vhm) : FVhm(vhm) {}

    QString Msg(int n) const override { return MsgText(n); }
    void MarkModified() override { FVhm.MarkModified(); }
    TPrjData& Prj() override { return FVhm.Prj; }
    TMacroTextStore& Store() override { return *FVhm.MacroText; }
    TMacroCtx MacroCtx() const override { return FVhm.MacroCtx(); }
    int PanelModel() const override { return FVhm.PanelModel; }
    bool ActivePage(TPage& page) override
    {
        THmPage* p = FVhm.EditedPage();
        if (!p)
            return false;
        // The page is handed over as pointers into its window, so the editor writes straight to
        // the page's macro and counters, and they hold only as long as that window lives.
        page = {p->PageNo, p->PgMacro.data(), &p->PgMacroLines, &p->PgMacroCleared};
        return true;
    }
    void ObjNumberCheck() override
    {
        // Projects of drivers 150 and 151 have no page window at all.
        if (THmPage* p = FVhm.EditedPage())
            p->ObjNumberCheck(p);
    }
    // Reads and clears the flag in one step: a second call gives false until the flag is set
    // again.
    bool TakeForgetMacroFiles() override { return std::exchange(FVhm.ForgetMacroFiles, false); }
    QString SettingsFile() const override { return AppFolders::UserFile(QStringLiteral("KivEdt110.ini")); }

private:
    TVhm& FVhm;
};
}

void TVhm::SysMacToText()
{
    // Lines the file lacks count as empty ones.
    MacroText->SetSysText(
        TMacroTextRefresh::Lines(MacroText->SysText(), Prj.SysMacro.data(), Prj.SysMacroUsedLines, MacroCtx()));
}

void TVhm::PgMacToText()
{
    THmPage* page = EditedPage();
    if (!page)
        return;
    // The page's own line count: the project's counter may still be another page's.
    MacroText->SetPageText(page->PageNo, TMacroTextRefresh::Lines(MacroText->PageText(page->PageNo),
                                                                  page->PgMacro.data(), page->PgMacroLines, MacroCtx()));
}

int TVhm::ExecMacroEditor(bool sysMacro, QWidget* owner, const QStringList& lines)
{
    // Only a page macro needs an edited page; the system macro opens without one.
    if (!sysMacro && !EditedPage())
        return QDialog::Rejected;
    if (!MacroHost)
        MacroHost = std::make_unique<TVhmMarcoHost>(*this);
    SysSetScope = sysMacro ? 1 : 0;
    TDlgMarco editor(*MacroHost, sysMacro, owner);
    editor.Logic.SetLines(lines);
    return UiSeams::ExecDialog(editor);
}

void TVhm::RegisterMacroEditor()
{
    TSetDlgMakers::Set(TSetDlg::DlgMarco, [](QWidget* owner, const TSetDlgArgs& args) -> std::unique_ptr<QDialog> {
        // With no main window or no edited page the maker gives null, which the caller has to
        // expect.
        if (!Vhm || !Vhm->EditedPage())
            return nullptr;
        if (!Vhm->MacroHost)
            Vhm->MacroHost = std::make_unique<TVhmMarcoHost>(*Vhm);
        Vhm->SysSetScope = 0;
        auto editor = std::make_unique<TDlgMarco>(*Vhm->MacroHost, false, owner);
        editor->Logic.SetLines(args.MacroLines);
        return editor;
    });
}

void TVhm::MmSysMarcoClick(QObject*)
{
    // The refresh comes first, since the editor is given the stored text as it stands at the call.
    SysMacToText();
    ExecMacroEditor(true, this, MacroText->SysText());
}

void TVhm::MmMacroSetClick(QObject*)
{
    THmPage* page = EditedPage();
    if (!page)
        return;
    // Has to run before PageText is read below, or the editor would open with the lines from
    // before the refresh.
    PgMacToText();
    ExecMacroEditor(false, this, MacroText->PageText(page->PageNo));
}
