// Settings commands of the Page Setting, Global Setting and Setting menus.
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

// ---- Settings commands ------------------------------------------------------------------

void TVhm::MmPageSetClick(QObject*) {}
void TVhm::MmGlobalSetClick(QObject*) {}
void TVhm::MmSettingClick(QObject*) {}
void TVhm::MmEleClick(QObject*) {}
void TVhm::MmPgJumpClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopPgJumpClick(Sender);
}

void TVhm::MmSysPgChgSetClick(QObject*) {}
void TVhm::MmFunKeyEtClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopFunKeySetClick(Sender);
}

void TVhm::MmSysFunKeySetClick(QObject*) {}
void TVhm::MmBuzzerSetClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopBuzzerSetClick(Sender);
}

void TVhm::MmSysBuzzerSetClick(QObject*) {}
void TVhm::MmSysPowerOnSetClick(QObject*) {}
void TVhm::MmClockClick(QObject*) {}
void TVhm::MmPgPageWriteSetClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopPgPageWriteSetClick(Sender);
}

void TVhm::MmParasetClick(QObject*) {}
void TVhm::MmRcpClick(QObject*) {}
void TVhm::MmMacroSetClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->PopPgMacroSetClick(Sender);
}

void TVhm::MmSysMarcoClick(QObject*) {}
void TVhm::MmHMIProtoClick(QObject*) {}
void TVhm::MmSelPortClick(QObject*) {}
void TVhm::MmUserLevelClick(QObject*) {}
void TVhm::MmPLCSetClick(QObject*) {}
void TVhm::MmKivSetClick(QObject*) {}
void TVhm::MmKivMenuSetClick(QObject*) {}
void TVhm::MmPgDataSaveClick(QObject*) {}
void TVhm::MmBtnLabelClick(QObject*) {}
void TVhm::TbQuickKeyClick(QObject*) {}
void TVhm::MmHideClick(QObject* Sender)
{
    if (THmPage* page = EditedPage())
        page->ChkHideSetClick(Sender);
}

void TVhm::MmEnableUDClick(QObject*) {}
void TVhm::MmFlashClick(QObject*) {}
void TVhm::TbMemoExit(QObject*) {}
