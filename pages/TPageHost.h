#pragma once
#include "macros/TMarcoLine.h"
#include "pages/TPageEnv.h"

#include <QList>
#include <QString>
#include <vector>

class QByteArray;
class THmPage;
class TImagePage;
class TKivObj;
class TMacroTextStore;
class TPrjData;
struct PgDataStr;

// What a page window and the hidden page host need of their owner, the main window: the
// open project, its page blocks and the commands and tool bars a page brings in line with
// its state. The main window registers itself as the current host; without one (tests of
// a page alone) the pages run on defaults.
class TPageHost {
public:
    virtual ~TPageHost() = default;

    // ---- The open project -----------------------------------------------------------------
    virtual TPageEnv Env() const = 0;
    virtual TPrjData& Prj() = 0;
    virtual QString PrjName() const = 0;
    // The stored block of a page; null when there is no such page.
    virtual PgDataStr* PageEntry(int pageNo) = 0;
    // How many pages there are from page 0 on, up to the first without a block.
    virtual int PageCount()
    {
        int n = 0;
        while (PageEntry(n))
            ++n;
        return n;
    }
    // Takes block as the stored block of page pageNo; false when there is no such page.
    virtual bool StorePageBlock(int pageNo, const QByteArray& block) = 0;
    // 1 start-up page, 2 user-menu pages, 3 normal pages.
    virtual int EditMode() const = 0;
    virtual void SetEditMode(int mode) = 0;
    virtual bool Modified() const = 0;
    // Every edit of project data: modified, and no longer compiled.
    virtual void MarkModified() = 0;
    // True, after the message, when extra more bytes would no longer fit the panel.
    virtual bool ImageSizeOver(int extra) = 0;
    // Bytes the panel still has room for, the active page counted as it would be stored
    // now; -1 when not known. No message.
    virtual qint64 ImageRoom() { return -1; }
    // Gives a new object its kind name.
    virtual void SetObjTypeName(TKivObj* obj) const = 0;
    // The kind name of buttons, which loaded buttons take with their button kind.
    virtual QString ButtonTypeName() const = 0;

    // Where decoded page macro lines go as text, and the device model they are read with;
    // none without a main window.
    virtual TMacroTextStore* MacroText() { return nullptr; }
    virtual TMacroCtx MacroCtx() const { return {}; }

    // ---- Page windows ---------------------------------------------------------------------
    virtual QList<THmPage*> PageWindows() const = 0;
    // The window left the main window's list of open pages; commands follow.
    virtual void PageClosed(THmPage& page) = 0;
    virtual bool GridShown() const = 0;
    // The main menu's hide mark, which shows the active page's hide flag.
    virtual bool PageHiddenChecked() const = 0;
    virtual void SetPageHiddenChecked(bool hidden) = 0;
    // The line settings new shapes take: width 1-3, style 0 solid or 2 dotted.
    virtual int LineWidth() const = 0;
    virtual int LineStyle() const = 0;
    // A clicked shape's pen becomes the line settings and the line buttons follow.
    virtual void LineWidthBtnSync(int width, int style) = 0;
    virtual bool GeomToolBarVisible() const = 0;
    // The hint of a tool button by its name: the caption of that object's dialog.
    virtual QString ToolHint(const QString& button) const = 0;

    // ---- Commands and tool bars a page brings in line ---------------------------------------
    // A page's lists were made: the object tools are enabled, the pointer chosen.
    virtual void PageCreated(THmPage& page) = 0;
    // The page became the active page: the commands it allows.
    virtual void PageActivated(THmPage& page) = 0;
    // The object limit check's outcome: the object tools follow pasteForbidden, the curve
    // tools also curveOnPage.
    virtual void ObjToolsAllowed(bool pasteForbidden, bool curveOnPage) = 0;
    // Back to the pointer tool; ToolButtonsUp only releases the object tool buttons.
    virtual void tbPointToClick() = 0;
    virtual void ToolButtonsUp() = 0;
    // The commands after an edit, a selection change, undo, redo or a paste.
    virtual void EditMenuRefresh(THmPage& page) = 0;
    // The page-setting items that hold data, in the main menu and the page's pop-up.
    virtual void PgSetMenuRefresh(THmPage& page) = 0;
    // The state box, text box and position tool bar for the one selected object.
    virtual void ObjToolSet(THmPage& page, TKivObj* obj) = 0;
    // The panel font box for the one selected object.
    virtual void FontBoxSet(TKivObj* obj) = 0;
    virtual void PosToolBarSet(TKivObj* obj) = 0;
    virtual void PosToolBarEnable(bool on) = 0;
    // No object is selected any more: the text and picture position buttons are released
    // and the state and font controls disabled.
    virtual void ObjControlsOff() {}
    // The alignment buttons, which need more than one selected object.
    virtual void SideButtonsEnable(bool on) = 0;
    // The picture read command for a static picture.
    virtual void TbBmpReadClick(THmPage& page) = 0;
    // Panel 0 (the pointer position) or 1 (the selected object) of the status bar.
    virtual void ShowStatus(int panel, const QString& text) = 0;
    // The settings dialogs work on the active page's records (0) or the project's (1).
    virtual void SetSysSetScope(int) {}
    // The page may be hidden: the pop-up shows its hide item.
    virtual bool PageHideAllowed() const { return true; }
    // The panel's up and down keys may serve objects as function keys.
    virtual bool EnableUD() const { return false; }
    // The folder of the main window's picture chooser, which the setting dialogs share.
    virtual QString PicFolder() const { return {}; }
    virtual void SetPicFolder(const QString&) {}
    // A transfer holds the commands: page pop-ups and object dialogs do not open.
    virtual bool TransferRunning() const = 0;

    // ---- Pastes between projects ------------------------------------------------------------
    // The project's file; copied objects carry it to tell a paste from another project.
    virtual QString PrjFile() const { return {}; }
    // Object records (or a whole page block) copied in a project of the controller
    // fromPlcType, converted in place as a change of the PLC type converts a page; a
    // reference that does not fit keeps its address. Where the object records lie in the
    // converted bytes: those with an address converted, and those keeping one that does not
    // fit.
    struct TPasteConv {
        std::vector<qsizetype> Converted;
        std::vector<qsizetype> KeptRaw;
    };
    virtual TPasteConv ConvertPasted(QByteArray&, int /*fromPlcType*/) { return {}; }

    // ---- Image page windows (the start-up page and the user-menu pages) --------------------
    // The stored data of the start-up page (mode 1) or of user-menu page index (mode 2);
    // none in another mode or for no such page.
    virtual PgDataStr* ImagePageEntry(int, int) { return nullptr; }
    // An image page window goes away.
    virtual void ImagePageClosed(TImagePage&) {}

    // The main window while it lives; none in tests of a page alone.
    static TPageHost* Current() { return FCurrent; }
    static void SetCurrent(TPageHost* host) { FCurrent = host; }

private:
    static inline TPageHost* FCurrent = nullptr;
};
