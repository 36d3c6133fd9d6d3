/*
 * Sits between a page window and the real page host, passing most calls straight through so the
 * page still works on the real project. A few commands are also logged by name in Calls, and
 * status texts are kept per panel, before being forwarded. Some answers come from fields here
 * instead, so a test can pretend that a transfer is running or a tool bar is visible without
 * bringing that about.
 */
#pragma once
// The main window's page host with a recorder in front: the commands a page hands back are
// kept, the status panels and the transfer guard are the test's; everything else goes to
// the real host.
#include "pages/THmPage.h"
#include "pages/TPageHost.h"

#include <QStringList>
#include <map>

class TFakePageHost final : public TPageHost {
public:
    // The real host is held by reference and not owned, so it must outlive this object.
    explicit TFakePageHost(TPageHost& real) : FReal(real) {}

    // TransferRunning returns this without asking the real host.
    bool Transfer = false;
    bool GeomBarShown = false;
    // Holds the last text per panel; a later text overwrites the earlier one.
    std::map<int, QString> Status;
    std::map<int, int> StatusSets;  // how often each panel was set
    bool PassRefresh = true;        // the commands' refresh reaches the real host
    // Only some commands are logged. ToolButtonsUp and PgSetMenuRefresh, for example, are
    // forwarded without an entry, so a missing name here doesn't show that such a call was not
    // made.
    QStringList Calls;   // the page commands the page handed back, in order

    TPageEnv Env() const override { return FReal.Env(); }
    TPrjData& Prj() override { return FReal.Prj(); }
    QString PrjName() const override { return FReal.PrjName(); }
    PgDataStr* PageEntry(int pageNo) override { return FReal.PageEntry(pageNo); }
    bool StorePageBlock(int pageNo, const QByteArray& block) override { return FReal.StorePageBlock(pageNo, block); }
    int EditMode() const override { return FReal.EditMode(); }
    void SetEditMode(int mode) override { FReal.SetEditMode(mode); }
    bool Modified() const override { return FReal.Modified(); }
    void MarkModified() override { FReal.MarkModified(); }
    bool ImageSizeOver(int extra) override { return FReal.ImageSizeOver(extra); }
    void SetObjTypeName(TKivObj* obj) const override { FReal.SetObjTypeName(obj); }
    QString ButtonTypeName() const override { return FReal.ButtonTypeName(); }
    QList<THmPage*> PageWindows() const override { return FReal.PageWindows(); }
    void PageClosed(THmPage& page) override
    {
        // Logged before forwarding, so that this entry stays ahead of any the real host's handling
        // might add.
        Calls << QStringLiteral("PageClosed");
        FReal.PageClosed(page);
    }
    bool GridShown() const override { return FReal.GridShown(); }
    bool PageHiddenChecked() const override { return FReal.PageHiddenChecked(); }
    void SetPageHiddenChecked(bool hidden) override { FReal.SetPageHiddenChecked(hidden); }
    int LineWidth() const override { return FReal.LineWidth(); }
    int LineStyle() const override { return FReal.LineStyle(); }
    void LineWidthBtnSync(int width, int style) override { FReal.LineWidthBtnSync(width, style); }
    bool GeomToolBarVisible() const override { return GeomBarShown; }
    // A fixed text built from the button name lets a test predict the hint without the real tool
    // bar's wording.
    QString ToolHint(const QString& button) const override { return QStringLiteral("Hint of ") + button; }
    void PageCreated(THmPage& page) override { FReal.PageCreated(page); }
    void PageActivated(THmPage& page) override { FReal.PageActivated(page); }
    void ObjToolsAllowed(bool pasteForbidden, bool curveOnPage) override
    {
        FReal.ObjToolsAllowed(pasteForbidden, curveOnPage);
    }
    void tbPointToClick() override
    {
        Calls << QStringLiteral("tbPointToClick");
        FReal.tbPointToClick();
    }
    void ToolButtonsUp() override { FReal.ToolButtonsUp(); }
    void EditMenuRefresh(THmPage& page) override
    {
        // The entry is made even with PassRefresh off, so refreshes can be counted while the real
        // host is left out.
        Calls << QStringLiteral("EditMenuRefresh");
        if (PassRefresh)
            FReal.EditMenuRefresh(page);
    }
    void PgSetMenuRefresh(THmPage& page) override { FReal.PgSetMenuRefresh(page); }
    void ObjToolSet(THmPage& page, TKivObj* obj) override
    {
        // A call with a null object is forwarded but leaves no entry, so Calls shows only the
        // times an actual object was passed.
        if (obj)
            Calls << QStringLiteral("ObjToolSet");
        FReal.ObjToolSet(page, obj);
    }
    void FontBoxSet(TKivObj* obj) override { FReal.FontBoxSet(obj); }
    void PosToolBarSet(TKivObj* obj) override { FReal.PosToolBarSet(obj); }
    void PosToolBarEnable(bool on) override { FReal.PosToolBarEnable(on); }
    void ObjControlsOff() override { FReal.ObjControlsOff(); }
    void SideButtonsEnable(bool on) override { FReal.SideButtonsEnable(on); }
    // Logged only: the real host doesn't get this command, so nothing it would do on the click
    // happens in a test.
    void TbBmpReadClick(THmPage&) override { Calls << QStringLiteral("TbBmpReadClick"); }
    void ShowStatus(int panel, const QString& text) override
    {
        Status[panel] = text;
        // A panel's count starts at 0 on first use. Setting panel 1 to the same text twice leaves
        // one entry in Status but a count of 2, which exposes repeated updates.
        ++StatusSets[panel];
        FReal.ShowStatus(panel, text);
    }
    void SetSysSetScope(int scope) override { FReal.SetSysSetScope(scope); }
    bool PageHideAllowed() const override { return FReal.PageHideAllowed(); }
    bool TransferRunning() const override { return Transfer; }

private:
    TPageHost& FReal;
};
