// Page editing commands: edit menu, tools, tool bars, zoom and page views.
#include "shell/TVhm.h"

#include "link/ui/TComProgBar.h"

#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "platform/TSafeFile.h"
#include "project/TPrjFile.h"
#include "shell/TFrmAutoSaveSet.h"

#include "KivObj/TKivObj.h"
#include "KivObj/TOpList.h"
#include "appui/ShowMsg.h"
#include "appui/TLangFile.h"
#include "appui/TLangHost.h"
#include "appui/TLangTable.h"
#include "appui/TRecReader.h"
#include "pages/THmPage.h"
#include "pages/TPageEnv.h"
#include "pages/TPageWriter.h"
#include "pages/TPrntmp.h"
#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TSysBlockReader.h"
#include "project/TSysBlockWriter.h"
#include "shell/TAboutBox.h"
#include "shell/TCmdPictures.h"
#include "shell/TDocOpener.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TKveIni.h"
#include "shell/TPrjLinkHost.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TToolWinPlace.h"

#include <QAction>
#include <QApplication>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QStorageInfo>
#include <QTimer>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QSerialPort>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// ---- Page editing -----------------------------------------------------------------------

void TVhm::MmAddPgClick(QObject*) {}
void TVhm::MmImageToClipBrdClick(QObject*) {}
void TVhm::MmImageToFileClick(QObject*) {}
void TVhm::TbUndoClick(QObject*) {}
void TVhm::TbRedoClick(QObject*) {}
void TVhm::MmDelClick(QObject*) {}
void TVhm::MmCutClick(QObject*) {}
void TVhm::MmCopyClick(QObject*) {}
void TVhm::MmPasteClick(QObject*) {}
void TVhm::MmMultiCopyClick(QObject*) {}
void TVhm::MmCopyAllClick(QObject*) {}
void TVhm::MmPasteAllClick(QObject*) {}
void TVhm::MmMoveUpClick(QObject*) {}
void TVhm::MmMovDnClick(QObject*) {}
void TVhm::MmMovTopClick(QObject*) {}
void TVhm::MmMovbuttonClick(QObject*) {}
void TVhm::MmSelAllClick(QObject*) {}
void TVhm::MmPrintmmPgClick(QObject*) {}
void TVhm::MmPrintStartPgClick(QObject*) {}
void TVhm::MmObjBmpSaveClick(QObject*) {}
void TVhm::MmPageSaveClick(QObject*) {}
void TVhm::MmPage1SaveClick(QObject*) {}
void TVhm::MmViewPgClick(QObject*) {}
void TVhm::MmKveClick(QObject*) {}
void TVhm::MmStartPgClick(QObject*) {}
void TVhm::MmFullScreenClick(QObject*) {}
void TVhm::MmStTxtClick(QObject*) {}
void TVhm::TbStTxtClick(QObject*) {}
void TVhm::MmPolyClick(QObject*) {}
void TVhm::TbPolyClick(QObject*) {}
void TVhm::tbPointToClick(QObject*) {}
void TVhm::TbSLineClick(QObject*) {}
void TVhm::MmPgSize100AllClick(QObject*) {}
void TVhm::MmPageSizeClick(QObject*) {}
void TVhm::MmPgSize100Click(QObject*) {}
void TVhm::MmPtEnableClick(QObject*) {}
void TVhm::MmPtDisableClick(QObject*) {}
void TVhm::TbZoomInClick(QObject*) {}
void TVhm::TbZoomOutClick(QObject*) {}
void TVhm::TbPrePgClick(QObject*) {}
void TVhm::TbNextPgClick(QObject*) {}
void TVhm::TbState_BoxChange(QObject*) {}
void TVhm::TbFont_BoxChange(QObject*) {}
void TVhm::TbTextClick(QObject*) {}
void TVhm::TbBmpClick(QObject*) {}
void TVhm::TbLeftSideClick(QObject*) {}
void TVhm::TbHMidClick(QObject*) {}
void TVhm::TbRightSideClick(QObject*) {}
void TVhm::TbTopSideClick(QObject*) {}
void TVhm::TbVMidClick(QObject*) {}
void TVhm::TbBottomSideClick(QObject*) {}
void TVhm::TbBmpReadClick(QObject*) {}
void TVhm::TbMemoChange(QObject*) {}
void TVhm::TbFontTypeClick(QObject*) {}
void TVhm::TbStepUpClick(QObject*) {}
void TVhm::TbStepDownClick(QObject*) {}
void TVhm::TbStepLeftClick(QObject*) {}
void TVhm::TbStepRightClick(QObject*) {}
void TVhm::TbSideUpClick(QObject*) {}
void TVhm::TbSideDownClick(QObject*) {}
void TVhm::TbSideLeftClick(QObject*) {}
void TVhm::TbSideRightClick(QObject*) {}

void TVhm::FormKeyDown(QKeyEvent* event)
{
    event->ignore();
}

// ---- Command state a page window brings in line ------------------------------------------

void TVhm::PageToolsReset()
{
    for (QToolBar* bar : {ObjToolBar, GeomToolBar, PosTooBar, PostSetToolBar})
        bar->setEnabled(true);
    tbPointTo->setChecked(true);
}

void TVhm::PageCommandState(THmPage& page)
{
    TbZoomIn->setEnabled(page.Zoom != 4 && !((PanelModel & 0x0F) == 8 && page.Zoom == 2));
    TbZoomOut->setEnabled(page.Zoom != 1);
    for (QAction* act : {MmSave, MmPgDataSave, TbSave, MmPrint, TbPrint, MmSaveAs, MmClosePrj, MmPgRatio, MmPt,
                         MmEdit, MmCompile, MmTranslate, TbTranslate, TbCompAll, MmWin, MmBuzzerSet, MmLedSet})
        act->setEnabled(true);
    if (EditMode == 3) {
        for (QAction* act : {MmAddPg, TbAddPg, MmEle, MmPageSet})
            act->setEnabled(true);
        ObjToolBar->setEnabled(true);
        for (QAction* act : GeomToolBar->actions())
            act->setEnabled(true);
    }
    for (QAction* act : {MmView, MmPageSet, MmGlobalSet, MmWin, TbViewPg})
        act->setEnabled(true);
    const bool hidden = page.HideFlags[0] != 0;
    page.ChkHideSet->setChecked(hidden);
    MmHide->setChecked(hidden);
    if (QMenu* compile = MmCompile->menu())
        for (QAction* act : compile->actions())
            act->setEnabled(true);
    const qsizetype i = PgFormList.indexOf(&page);
    TbNextPg->setEnabled(i >= 0 && i < PgFormList.size() - 1);
    TbPrePg->setEnabled(i >= 1);
    for (QAction* act : {MmPageSet, TbComRead, TbComWrt})
        act->setEnabled(true);
}

void TVhm::ObjToolsAllowed(bool pasteForbidden, bool curveOnPage)
{
    const QList<QAction*> tools = {
        tbPointTo, TbStTxt, TbVal, TbBit, TbValRange, TbStBmp, TbActBmp, TbScale, TbProgBar, TbCirMeter,
        TbMsg, TbBtn, TbRtc, TbLighter, TbMetrol, TbXyCurve, TbCurves, TbInputVal, TbPgNum, TbLine,
        TbRect, TbRectF, TbCir, TbCirF, TbChord, TbPoly, TbCurve, TbPie, TbPieF, TbChordF, TbSLine,
        TbDLine, TbTLine, TbDot, MmEle, MmPageSet, MmGlobalSet, TbCopy, TbPaste, TbQuickKey};
    if (pasteForbidden) {
        tbPointTo->setChecked(true);
        tbPointToClick(this);
    }
    for (QAction* act : tools)
        act->setEnabled(!pasteForbidden);
    CurveOnPage = curveOnPage ? 1 : 0;
    if (CurveOnPage || pasteForbidden) {
        tbPointToClick(this);
        TbCurves->setEnabled(false);
        TbXyCurve->setEnabled(false);
    } else {
        TbCurves->setEnabled(true);
        TbXyCurve->setEnabled(true);
    }
}

void TVhm::EditMenuRefresh(THmPage&) {}
void TVhm::PgSetMenuRefresh(THmPage&) {}
void TVhm::ObjToolSet(THmPage&, TKivObj*) {}
void TVhm::FontBoxSet(TKivObj*) {}
void TVhm::PosToolBarSet(TKivObj*) {}
void TVhm::PosToolBarEnable(bool) {}
void TVhm::ToolButtonsUp() {}
void TVhm::LineWidthBtnSync() {}
void TVhm::ShowStatus(int, const QString&) {}
