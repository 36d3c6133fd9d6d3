/*
 * Lets the page manager work on the main window's own page data, page windows and current page.
 * The lists and the current-page pointer are handed out by reference, so a change made through
 * them changes the window's state directly.
 */
#pragma once
#include "pages/TPgListHost.h"

class TVhm;

// The main window as the page manager's host.
class TVhmPgListHost final : public TPgListHost {
public:
    explicit TVhmPgListHost(TVhm& vhm) : FVhm(vhm) {}

    std::vector<std::unique_ptr<PgDataStr>>& Pages() override;
    QList<THmPage*>& PageWindows() override;
    PgDataStr*& CurPgData() override;
    TPageHost* PageHost() override;
    QWidget* PageArea() override;
    void ShowWindow(THmPage& page) override;
    bool BuildImage() override;
    void ClosePrj() override;
    void LoadDockLayout() override;
    void AddPage() override;
    void RefreshTree() override;
    bool TreeShown() const override;
    void ShowStartPage() override;
    bool TakeTitle(int pageNo, const QString& title) override;

private:
    TVhm& FVhm;
};
