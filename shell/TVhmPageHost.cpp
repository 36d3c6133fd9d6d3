/*
 * Gives the page windows access to the main window without their knowing its class. Most methods
 * pass straight on to the window, which keeps the state: page list, modes, line settings and tool
 * buttons. Calls run both ways: pages read and change the project through it, and report being
 * created, activated or closed so that the window can set its commands. The host holds no project
 * data of its own, only a cache of the tool actions it has looked up.
 */
#include "shell/TVhmPageHost.h"

#include "devices/TDeviceInfo.h"
#include "link/ui/TComProgBar.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPgListFrm.h"
#include "shell/TVhm.h"

#include <QAction>
#include <QToolBar>

#include <algorithm>

// The result is a snapshot: a later change of the model, the controller or the fonts reaches a
// page only through a new call. Dev is a plain pointer into DevInfo and ends with those tables.
TPageEnv TVhmPageHost::Env() const
{
    TPageEnv env;
    env.Dev = DevInfo.get();
    env.PrjVersion = FVhm.PrjVersion;
    env.PanelModel = FVhm.PanelModel;
    env.PlcType = FVhm.PlcType;
    env.DefPlcPort = FVhm.DefPlcPort;
    env.DefPlcStation = FVhm.DefPlcStation;
    env.PagesCurrent = FVhm.PagesCurrent;
    env.MainFont = FVhm.font();
    env.TakeQuickKey();
    return env;
}

TPrjData& TVhmPageHost::Prj()
{
    return FVhm.Prj;
}

QString TVhmPageHost::PrjName() const
{
    return FVhm.PrjName;
}

PgDataStr* TVhmPageHost::PageEntry(int pageNo)
{
    // A number outside the list gives null, so callers can pass a page number without testing it
    // first.
    if (pageNo < 0 || size_t(pageNo) >= FVhm.PgDataList.size())
        return nullptr;
    return FVhm.PgDataList[size_t(pageNo)].get();
}

int TVhmPageHost::PageCount()
{
    // Counted over the list itself: a click on an object asks it, and asking each page in
    // turn cost as much as the rows it was asked for.
    const auto& list = FVhm.PgDataList;
    // Counts up to the first empty entry, not all filled ones: with entries 0 and 1 filled, 2
    // empty and 3 filled the result is 2.
    return int(std::find_if(list.begin(), list.end(), [](const auto& p) { return !p; }) - list.begin());
}

bool TVhmPageHost::StorePageBlock(int pageNo, const QByteArray& block)
{
    PgDataStr* entry = PageEntry(pageNo);
    if (!entry)
        return false;
    // Storing a block also makes its page the current one. If there is no such page, neither the
    // current page nor any data changes.
    FVhm.CurPgData = entry;
    entry->PgData = block;
    return true;
}

int TVhmPageHost::EditMode() const
{
    return FVhm.EditMode;
}

void TVhmPageHost::SetEditMode(int mode)
{
    FVhm.SetEditMode(mode);
}

bool TVhmPageHost::Modified() const
{
    return FVhm.Modified;
}

void TVhmPageHost::MarkModified()
{
    FVhm.MarkModified();
}

bool TVhmPageHost::ImageSizeOver(int extra)
{
    return FVhm.ImageSizeOver(extra);
}

qint64 TVhmPageHost::ImageRoom()
{
    return FVhm.ImageRoom();
}

void TVhmPageHost::SetObjTypeName(TKivObj* obj) const
{
    FVhm.SetObjTypeName(obj);
}

QString TVhmPageHost::ButtonTypeName() const
{
    return FVhm.ButtonTypeName();
}

QList<THmPage*> TVhmPageHost::PageWindows() const
{
    // The list is returned by value, so a caller can walk it while closing pages take themselves
    // out of the window's own list.
    return FVhm.PgFormList;
}

void TVhmPageHost::PageClosed(THmPage& page)
{
    // The page is taken out first, since the test below has to see the list without it.
    FVhm.PgFormList.removeAll(&page);
    // The last page window gone: the commands that act on one go with it.
    if (FVhm.PgFormList.isEmpty())
        FVhm.FormActivate(&FVhm);
    else
        FVhm.ModeCommandStates();
}

bool TVhmPageHost::GridShown() const
{
    return FVhm.MmPtEnable->isChecked();
}

bool TVhmPageHost::PageHiddenChecked() const
{
    return FVhm.MmHide->isChecked();
}

void TVhmPageHost::SetPageHiddenChecked(bool hidden)
{
    FVhm.MmHide->setChecked(hidden);
}

int TVhmPageHost::LineWidth() const
{
    return FVhm.LineWidth;
}

int TVhmPageHost::LineStyle() const
{
    return FVhm.LineStyle;
}

void TVhmPageHost::LineWidthBtnSync(int width, int style)
{
    // Both values are stored before the window's method is called, as it gets no arguments and can
    // know them only from the fields.
    FVhm.LineWidth = width;
    FVhm.LineStyle = style;
    FVhm.LineWidthBtnSync();
}

bool TVhmPageHost::GeomToolBarVisible() const
{
    return FVhm.GeomToolBar->isVisible();
}

QString TVhmPageHost::ToolHint(const QString& button) const
{
    // The window holds hundreds of objects: a search at every dialog cost more than its caption.
    QPointer<QAction>& act = FToolActs[button];
    // The reference points into the cache, so a found action is kept for the next call. QPointer
    // turns null when its action is deleted, and the name is compared in case it was changed;
    // either leads to a new search. An unknown button gives an empty hint.
    if (!act || act->objectName() != button)
        act = FVhm.findChild<QAction*>(button);
    return act ? act->toolTip() : QString();
}

void TVhmPageHost::PageCreated(THmPage&)
{
    FVhm.PageToolsReset();
}

void TVhmPageHost::PageActivated(THmPage& page)
{
    FVhm.PageCommandState(page);
    // A normal page brings the page manager back to the normal pages.
    if (!dynamic_cast<TImagePage*>(&page) && PgListFrm && PgListFrm->isVisible() && PgListFrm->PageKind() != 0)
        PgListFrm->SetPageKind(0);
}

void TVhmPageHost::ObjToolsAllowed(bool pasteForbidden, bool curveOnPage)
{
    FVhm.ObjToolsAllowed(pasteForbidden, curveOnPage);
}

void TVhmPageHost::tbPointToClick()
{
    // The window's own action is passed as the sender, as if the button had been clicked.
    FVhm.tbPointToClick(FVhm.tbPointTo);
}

void TVhmPageHost::ToolButtonsUp()
{
    FVhm.ToolButtonsUp();
}

void TVhmPageHost::EditMenuRefresh(THmPage& page)
{
    FVhm.EditMenuRefresh(page);
}

void TVhmPageHost::PgSetMenuRefresh(THmPage& page)
{
    FVhm.PgSetMenuRefresh(page);
}

void TVhmPageHost::ObjToolSet(THmPage& page, TKivObj* obj)
{
    FVhm.ObjToolSet(page, obj);
}

void TVhmPageHost::FontBoxSet(TKivObj* obj)
{
    FVhm.FontBoxSet(obj);
}

void TVhmPageHost::PosToolBarSet(TKivObj* obj)
{
    FVhm.PosToolBarSet(obj);
}

void TVhmPageHost::PosToolBarEnable(bool on)
{
    FVhm.PosToolBarEnable(on);
}

void TVhmPageHost::ObjControlsOff()
{
    FVhm.ObjControlsOff();
}

void TVhmPageHost::SideButtonsEnable(bool on)
{
    for (QAction* act : {FVhm.TbSideUp, FVhm.TbSideDown, FVhm.TbSideLeft, FVhm.TbSideRight})
        act->setEnabled(on);
}

void TVhmPageHost::TbBmpReadClick(THmPage& page)
{
    FVhm.TbBmpReadClick(&page);
}

void TVhmPageHost::ShowStatus(int panel, const QString& text)
{
    FVhm.ShowStatus(panel, text);
}

void TVhmPageHost::SetSysSetScope(int scope)
{
    // The same field that opening the macro editor sets, so the scope given last is the one in
    // force.
    FVhm.SysSetScope = scope;
}

bool TVhmPageHost::PageHideAllowed() const
{
    // The opposite of EnableUD, read from the same check box: hiding pages is allowed only while
    // that box is off.
    return !FVhm.MmEnableUD->isChecked();
}

bool TVhmPageHost::EnableUD() const
{
    return FVhm.MmEnableUD->isChecked();
}

QString TVhmPageHost::PicFolder() const
{
    return FVhm.BmpDlg.InitialDir;
}

void TVhmPageHost::SetPicFolder(const QString& dir)
{
    // The tool bar's picture dialog starts in the folder, not at its own last file.
    if (FVhm.BmpDlg.InitialDir != dir)
        FVhm.BmpDlg.FileName.clear();
    // Stored after the comparison above, which needs the old folder. Setting the same folder again
    // keeps the dialog's file name.
    FVhm.BmpDlg.InitialDir = dir;
}

PgDataStr* TVhmPageHost::ImagePageEntry(int mode, int index)
{
    return FVhm.ImagePageEntry(mode, index);
}

void TVhmPageHost::ImagePageClosed(TImagePage& page)
{
    // Only the list entry goes; the page itself is not deleted here.
    FVhm.UserMenuPages.removeAll(&page);
}

bool TVhmPageHost::TransferRunning() const
{
    // The progress window may not exist yet, which counts as no transfer running.
    return ComProgBar && ComProgBar->isVisible();
}

TMacroTextStore* TVhmPageHost::MacroText()
{
    // The window keeps ownership: the pointer must not be deleted, nor kept longer than the window
    // lives.
    return FVhm.MacroText.get();
}

TMacroCtx TVhmPageHost::MacroCtx() const
{
    return FVhm.MacroCtx();
}
