/*
 * Gives page windows one interface to the main window, so they reach the project, the edit mode
 * and the tool bars through TPageHost and not through TVhm itself. The object keeps a reference to
 * the window and a cache of tool bar actions; project data stays with the window. Records pasted
 * from another controller's project pass through ConvertPasted, which rewrites their bytes and
 * reports by offset which objects were touched.
 */
#pragma once
#include "pages/TPageHost.h"

#include <QHash>
#include <QPointer>

class QAction;
class TVhm;

// The main window as the page windows' host: the open project it holds and the commands
// and tool bars a page brings in line with its state.
class TVhmPageHost final : public TPageHost {
public:
    explicit TVhmPageHost(TVhm& vhm) : FVhm(vhm) {}

    TPageEnv Env() const override;
    TPrjData& Prj() override;
    QString PrjName() const override;
    PgDataStr* PageEntry(int pageNo) override;
    int PageCount() override;
    bool StorePageBlock(int pageNo, const QByteArray& block) override;
    int EditMode() const override;
    void SetEditMode(int mode) override;
    bool Modified() const override;
    void MarkModified() override;
    bool ImageSizeOver(int extra) override;
    qint64 ImageRoom() override;
    void SetObjTypeName(TKivObj* obj) const override;
    QString ButtonTypeName() const override;
    TMacroTextStore* MacroText() override;
    TMacroCtx MacroCtx() const override;

    QList<THmPage*> PageWindows() const override;
    void PageClosed(THmPage& page) override;
    bool GridShown() const override;
    bool PageHiddenChecked() const override;
    void SetPageHiddenChecked(bool hidden) override;
    int LineWidth() const override;
    int LineStyle() const override;
    void LineWidthBtnSync(int width, int style) override;
    bool GeomToolBarVisible() const override;
    QString ToolHint(const QString& button) const override;

    void PageCreated(THmPage& page) override;
    void PageActivated(THmPage& page) override;
    void ObjToolsAllowed(bool pasteForbidden, bool curveOnPage) override;
    void tbPointToClick() override;
    void ToolButtonsUp() override;
    void EditMenuRefresh(THmPage& page) override;
    void PgSetMenuRefresh(THmPage& page) override;
    void ObjToolSet(THmPage& page, TKivObj* obj) override;
    void FontBoxSet(TKivObj* obj) override;
    void PosToolBarSet(TKivObj* obj) override;
    void PosToolBarEnable(bool on) override;
    void ObjControlsOff() override;
    void SideButtonsEnable(bool on) override;
    void TbBmpReadClick(THmPage& page) override;
    void ShowStatus(int panel, const QString& text) override;
    void SetSysSetScope(int scope) override;
    bool PageHideAllowed() const override;
    bool EnableUD() const override;
    QString PicFolder() const override;
    void SetPicFolder(const QString& dir) override;
    bool TransferRunning() const override;
    // Empty while the project has no name, so callers must be ready for an empty path.
    QString PrjFile() const override;
    // Each record starts with a two-byte code and a two-byte length, high byte first, the length
    // counting these four bytes: 00 05 00 0C is an object of code 5, 12 bytes long. The offsets
    // returned count in the converted bytes, not in the ones passed in. If the drivers cannot be
    // mapped, the records stay as they were and the result is empty.
    TPasteConv ConvertPasted(QByteArray& records, int fromPlcType) override;
    PgDataStr* ImagePageEntry(int mode, int index) override;
    void ImagePageClosed(TImagePage& page) override;

private:
    // Not owned: the window must outlive this host.
    TVhm& FVhm;
    // The tool bars' actions by name, each found in the window once.
    mutable QHash<QString, QPointer<QAction>> FToolActs;
};
