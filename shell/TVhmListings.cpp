/*
 * Supplies the main window's side of two dialogs opened by request. The registered makers run each
 * time a dialog is asked for, and the listing's maker then collects a fresh set of pointers,
 * copied values and callbacks over the open project. Those pointers and callbacks reach into the
 * window, so the set may only be used while the window and its device tables live.
 */
#include "shell/TVhmListings.h"

#include "appui/TLangHost.h"
#include "appui/TSetDlgMakers.h"
#include "devices/TDeviceInfo.h"
#include "pages/TImagePage.h"
#include "print/TBtnLab.h"
#include "print/TShowPagePropDlg.h"
#include "shell/TDocOpener.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QUrl>

TPagePropEnv PagePropEnv(TVhm& vhm)
{
    TPagePropEnv env;
    env.Pages = &vhm.PgDataList;
    env.Prj = &vhm.Prj;
    env.Dev = DevInfo.get();
    env.PanelModel = vhm.PanelModel;
    env.PrjName = vhm.PrjName;
    env.Msg = [](int n) { return TLangHost::Msg(n); };
    env.MenuCaption = [&vhm](const QString& item) {
        const QAction* a = vhm.findChild<QAction*>(item);
        return a ? a->text() : QString();
    };
    env.SetCurPgData = [&vhm](int page) {
        // A number outside the list leaves CurPgData as it was.
        if (page >= 0 && page < int(vhm.PgDataList.size()))
            vhm.CurPgData = vhm.PgDataList[size_t(page)].get();
    };
    env.StartScreen = [&vhm] { return TStartScreen{FirstPage, vhm.StartPgData.get()}; };
    env.OpenDoc = [](const QString& path) { return TDocOpener::Open(QUrl::fromLocalFile(path)); };
    return env;
}

void RegisterListingMakers(TVhm& vhm)
{
    // PagePropEnv is called inside the maker, so PrjName and PanelModel are those of the moment of
    // opening, not of registration.
    TSetDlgMakers::Set(TSetDlg::ShowPagePropDlg, [&vhm](QWidget* owner, const TSetDlgArgs&) -> std::unique_ptr<QDialog> {
        return std::make_unique<TShowPagePropDlg>(owner, PagePropEnv(vhm));
    });
    TSetDlgMakers::Set(TSetDlg::BtnLab, [](QWidget* owner, const TSetDlgArgs&) -> std::unique_ptr<QDialog> {
        return std::make_unique<TBtnLab>(owner);
    });
}
