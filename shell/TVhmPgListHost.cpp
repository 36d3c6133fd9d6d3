#include "shell/TVhmPgListHost.h"

#include "pages/THmPage.h"
#include "pages/TPageCanvas.h"
#include "pages/TPageLabel.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>

TPgListHost& TVhm::PgListHost()
{
    if (!FPgListHost)
        FPgListHost = std::make_unique<TVhmPgListHost>(*this);
    return *FPgListHost;
}

bool TVhm::TakeTitle(int pageNo, const QString& title)
{
    QStringList titles;
    for (const auto& page : PgDataList)
        titles << page->Title;
    return TPageLabel::TakeTitle(title, pageNo, titles, PrjFiles.Title());
}

std::vector<std::unique_ptr<PgDataStr>>& TVhmPgListHost::Pages()
{
    return FVhm.PgDataList;
}

QList<THmPage*>& TVhmPgListHost::PageWindows()
{
    return FVhm.PgFormList;
}

PgDataStr*& TVhmPgListHost::CurPgData()
{
    return FVhm.CurPgData;
}

TPageHost* TVhmPgListHost::PageHost()
{
    return TPageHost::Current();
}

QWidget* TVhmPgListHost::PageArea()
{
    return FVhm.MdiArea;
}

void TVhmPgListHost::ShowWindow(THmPage& page)
{
    const bool shown = page.isVisible();
    // A window shown for the first time has its title held back until it is up and laid
    // out: the toolkit elides the title again (shaping its words) at each of its many looks
    // at the title bar while it shows, places and sizes the window, about twenty-five times,
    // and nothing is painted before the title is back.
    const QString title = shown ? QString() : page.windowTitle();
    if (!title.isEmpty())
        page.setWindowTitle(QString());
    page.show();
    if (!shown && FVhm.isVisible())
        page.FitToArea();
    if (!title.isEmpty()) {
        QCoreApplication::sendPostedEvents(&page, QEvent::LayoutRequest);
        page.setWindowTitle(title);
    }
    FVhm.MdiArea->setActiveSubWindow(&page);
    page.Canvas()->update();
}

bool TVhmPgListHost::BuildImage()
{
    return FVhm.BuildImage();
}

void TVhmPgListHost::ClosePrj()
{
    FVhm.MmClosePrjClick(FVhm.MmClosePrj);
}

void TVhmPgListHost::LoadDockLayout()
{
    FVhm.LoadDockLayout();
}

void TVhmPgListHost::AddPage()
{
    FVhm.MmAddPgClick(FVhm.MmAddPg);
}

void TVhmPgListHost::RefreshTree()
{
    if (FrameTreeView)
        FrameTreeView->RefreshTree();
}

bool TVhmPgListHost::TreeShown() const
{
    return FrameTreeView && FrameTreeView->isVisible() && FVhm.MmTreeView->isChecked();
}

bool TVhmPgListHost::TakeTitle(int pageNo, const QString& title)
{
    return FVhm.TakeTitle(pageNo, title);
}

void TVhmPgListHost::ShowStartPage()
{
    FVhm.SetEditMode(1);
    if (TVhm::ShowStartPageWindow)
        TVhm::ShowStartPageWindow(FVhm);
}
