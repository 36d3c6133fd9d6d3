#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class QWidget;
class THmPage;
class TPageHost;
struct PgDataStr;

// What the page manager needs of the main window: the page list and the open page
// windows it keeps in step, and the few main-window commands it runs.
class TPgListHost {
public:
    virtual ~TPgListHost() = default;

    // The project's pages; page n is entry n.
    virtual std::vector<std::unique_ptr<PgDataStr>>& Pages() = 0;
    // The open page windows, in page-number order.
    virtual QList<THmPage*>& PageWindows() = 0;
    virtual PgDataStr*& CurPgData() = 0;
    // The host new page windows are made with, and the area they live in.
    virtual TPageHost* PageHost() = 0;
    virtual QWidget* PageArea() = 0;
    // Shows a page window as the active window of the area.
    virtual void ShowWindow(THmPage& page) = 0;

    // ---- Main-window commands ------------------------------------------------------------
    virtual bool BuildImage() = 0;
    virtual void ClosePrj() = 0;
    virtual void LoadDockLayout() = 0;
    // The add-page command: appends an empty page and opens it as the active page.
    virtual void AddPage() = 0;
    // The page tree is rebuilt when it is shown.
    virtual void RefreshTree() = 0;
    virtual bool TreeShown() const = 0;
    // Opens the start-up page's window (the page manager's start-up choice).
    virtual void ShowStartPage() = 0;
    // Whether a title typed for page pageNo is taken: the one rule of every title route.
    virtual bool TakeTitle(int pageNo, const QString& title) = 0;
};
