#include "shell/TVhm.h"

#include "link/ui/TComProgBar.h"

#include "devices/TByteWriter.h"
#include "devices/TDeviceInfo.h"
#include "platform/TSafeFile.h"
#include "project/TPrjFile.h"
#include "shell/TFrmAutoSaveSet.h"

#include "KivObj/TKivObj.h"
#include "KivObj/TOpList.h"
#include "pages/THmPage.h"
#include "pages/TPrntmp.h"
#include "pages/TPageEnv.h"
#include "pages/TPageWriter.h"
#include "platform/AppFolders.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TSysBlockReader.h"
#include "project/TSysBlockWriter.h"
#include "shell/ShowMsg.h"
#include "shell/TAboutBox.h"
#include "shell/TCmdPictures.h"
#include "shell/TDocOpener.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TKveIni.h"
#include "shell/TLangFile.h"
#include "shell/TLangHost.h"
#include "shell/TLangTable.h"
#include "shell/TPrjLinkHost.h"
#include "shell/TRecReader.h"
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

TVhm* Vhm = nullptr;
int LogCounter = 0;
TVhm::TToolWinMaker TVhm::MakePageTree;
TVhm::TToolWinMaker TVhm::MakeObjInspector;
int (*TVhm::SystemLangId)() = &LangId::SystemDefault;

namespace {

using THandler = void (TVhm::*)(QObject*);

enum TRowKind { Item, Menu, Sep };
enum TRowFlag : unsigned { Hidden = 1, Disabled = 2, Checked = 4, Checkable = 8 };

// One entry of the menu tree. For a submenu, OnClick is the handler run when it opens.
struct TMenuRow {
    const char* Parent;  // "" for the menu bar
    TRowKind Kind;
    const char* Name;
    QAction* TVhm::*Field;
    const char* Caption;
    int Tag;
    const char* Keys;
    unsigned Flags;
    THandler OnClick;
};

#define CMD(name) #name, &TVhm::name
#define SEP(parent, flags) {parent, Sep, "", nullptr, "", 0, "", flags, nullptr}

// The designed menu tree, in menu order.
const TMenuRow MenuRows[] = {
    {"", Menu, CMD(Mmfile), "&File", 0, "", 0, &TVhm::MmfileClick},
    {"Mmfile", Item, CMD(MmNew), "&New", 0, "Ctrl+N", 0, &TVhm::MmNewClick},
    {"Mmfile", Item, CMD(MmOpen), "&Open...", 0, "Ctrl+O", 0, &TVhm::TbOpenClick},
    {"Mmfile", Item, CMD(MmSave), "&Save", 0, "Ctrl+S", Disabled, &TVhm::TbSaveClick},
    {"Mmfile", Item, CMD(MmSaveAs), "Save &As...", 0, "", Disabled, &TVhm::MmSaveAsClick},
    {"Mmfile", Menu, CMD(MmPrint), "&Print", 0, "", Disabled, nullptr},
    {"MmPrint", Item, CMD(MmPrintmmPg), "&Pages...", 0, "", 0, &TVhm::MmPrintmmPgClick},
    {"MmPrint", Item, CMD(MmPrintStartPg), "&Start-up Screen...", 0, "", 0, &TVhm::MmPrintStartPgClick},
    {"Mmfile", Menu, CMD(MmMenuSet), "&User Menu", 0, "", 0, &TVhm::MmMenuSetClick},
    {"MmMenuSet", Item, CMD(Kiv311), "Kiv-31(&1)", 0, "", 0, &TVhm::Kiv311Click},
    {"MmMenuSet", Item, CMD(Kiv171), "Kiv-17(&7)", 1, "", 0, &TVhm::Kiv311Click},
    {"MmMenuSet", Item, CMD(Kiv312), "Kiv-39(&9)", 2, "", 0, &TVhm::Kiv311Click},
    {"MmMenuSet", Item, CMD(Kiv761), "Kiv-76(&6)", 3, "", 0, &TVhm::Kiv311Click},
    {"Mmfile", Item, CMD(MmPgDataSave), "&Export Page Properties...", 0, "", Disabled, &TVhm::MmPgDataSaveClick},
    {"Mmfile", Item, CMD(MmClosePrj), "&Close Project", 0, "", 0, &TVhm::MmClosePrjClick},
    {"Mmfile", Menu, CMD(MmBmpSave), "Save &Picture", 0, "", Hidden, nullptr},
    {"MmBmpSave", Item, CMD(MmObjBmpSave), "&Object Picture...", 0, "", 0, &TVhm::MmObjBmpSaveClick},
    {"MmBmpSave", Item, CMD(MmPageSave), "&Page Picture...", 0, "", 0, &TVhm::MmPageSaveClick},
    {"MmBmpSave", Item, CMD(MmPage1Save), "Page Picture &1:1...", 0, "", 0, &TVhm::MmPage1SaveClick},
    {"Mmfile", Item, CMD(MmChar), "Characters", 0, "", Hidden, nullptr},
    SEP("Mmfile", 0),
    {"Mmfile", Item, CMD(MmFile1), "1", 0, "", Hidden, &TVhm::MmFile1Click},
    {"Mmfile", Item, CMD(MmFile2), "2", 0, "", Hidden, &TVhm::MmFile1Click},
    {"Mmfile", Item, CMD(MmFile3), "3", 0, "", Hidden, &TVhm::MmFile1Click},
    {"Mmfile", Item, CMD(MmFile4), "4", 0, "", Hidden, &TVhm::MmFile1Click},
    {"Mmfile", Item, CMD(MmFile5), "5", 0, "", Hidden, &TVhm::MmFile1Click},
    SEP("Mmfile", Hidden),
    {"Mmfile", Item, CMD(MmExit), "E&xit", 0, "Ctrl+Alt+X", 0, &TVhm::MmExitClick},

    {"", Menu, CMD(MmEdit), "&Edit", 0, "", Disabled, &TVhm::MmEditClick},
    {"MmEdit", Item, CMD(MmAddPg), "&Add Page", 0, "", 0, &TVhm::MmAddPgClick},
    {"MmEdit", Item, CMD(MmPgData), "Page Data", 0, "", Hidden, nullptr},
    SEP("MmEdit", 0),
    {"MmEdit", Menu, CMD(MmPgImageCopy), "Page &Picture", 0, "", 0, nullptr},
    {"MmPgImageCopy", Item, CMD(MmImageToClipBrd), "To &Clipboard", 0, "Ctrl+Alt+P", 0, &TVhm::MmImageToClipBrdClick},
    {"MmPgImageCopy", Item, CMD(MmImageToFile), "To &File...", 0, "Ctrl+Alt+F", 0, &TVhm::MmImageToFileClick},
    SEP("MmEdit", 0),
    {"MmEdit", Item, CMD(MmUndo), "&Undo", 0, "Ctrl+Z", 0, &TVhm::TbUndoClick},
    {"MmEdit", Item, CMD(MmRedo), "&Redo", 0, "Ctrl+Y", 0, &TVhm::TbRedoClick},
    SEP("MmEdit", 0),
    {"MmEdit", Item, CMD(MmDel), "&Delete", 0, "", 0, &TVhm::MmDelClick},
    {"MmEdit", Item, CMD(MmCut), "Cu&t", 0, "Ctrl+X", 0, &TVhm::MmCutClick},
    {"MmEdit", Item, CMD(MmCopy), "&Copy", 0, "Ctrl+C", 0, &TVhm::MmCopyClick},
    {"MmEdit", Item, CMD(MmPaste), "&Paste", 0, "Ctrl+V", 0, &TVhm::MmPasteClick},
    {"MmEdit", Item, CMD(MmMultiCopy), "&Multiple Copy...", 0, "", 0, &TVhm::MmMultiCopyClick},
    {"MmEdit", Item, CMD(MmCopyAll), "Copy &Whole Page", 0, "", 0, &TVhm::MmCopyAllClick},
    {"MmEdit", Item, CMD(MmPasteAll), "Paste W&hole Page", 0, "", Disabled, &TVhm::MmPasteAllClick},
    {"MmEdit", Item, CMD(MmMoveUp), "Bring &Forward", 0, "", 0, &TVhm::MmMoveUpClick},
    {"MmEdit", Item, CMD(MmMovDn), "Send Back&ward", 0, "", 0, &TVhm::MmMovDnClick},
    {"MmEdit", Item, CMD(MmMovTop), "Bring to Fr&ont", 0, "", 0, &TVhm::MmMovTopClick},
    {"MmEdit", Item, CMD(MmMovbutton), "Send to &Back", 0, "", 0, &TVhm::MmMovbuttonClick},
    SEP("MmEdit", 0),
    {"MmEdit", Item, CMD(MmSelAll), "Select &All", 0, "Ctrl+A", 0, &TVhm::MmSelAllClick},

    {"", Menu, CMD(MmView), "&View", 0, "", Disabled, &TVhm::MmViewClick},
    {"MmView", Item, CMD(MmViewPg), "&Page Manager...", 0, "", 0, &TVhm::MmViewPgClick},
    SEP("MmView", 0),
    {"MmView", Item, CMD(MmKve), "Panel &Pages", 0, "", 0, &TVhm::MmKveClick},
    {"MmView", Item, CMD(MmStartPg), "&Start-up Screen", 0, "", 0, &TVhm::MmStartPgClick},
    {"MmView", Item, CMD(MmFullScreen), "&Full Screen", 0, "", Hidden, &TVhm::MmFullScreenClick},
    {"MmView", Item, CMD(MmFullScrnNpoint), "&Full Screen with Devices", 1, "", 0, &TVhm::MmFullScreenClick},
    {"MmView", Item, CMD(MmMsgShow), "Messages", 0, "", Hidden, nullptr},
    {"MmView", Item, CMD(MmTreeView), "Page &Tree", 0, "Ctrl+P", Checkable, &TVhm::MmTreeViewClick},
    {"MmView", Item, CMD(MmObjInspector), "Object &Inspector", 0, "Ctrl+T", Checkable, &TVhm::MmObjInspectorClick},
    SEP("MmView", 0),
    {"MmView", Item, CMD(StandTbarSet), "&Standard Tool Bar", 0, "Ctrl+F1", Checkable | Checked, &TVhm::StandTbarSetClick},
    {"MmView", Item, CMD(ObjTBarSet), "&Object Tool Bar", 0, "Ctrl+F2", Checkable | Checked, &TVhm::ObjTBarSetClick},
    {"MmView", Item, CMD(GeomTBarSet), "S&hape Tool Bar", 0, "Ctrl+F3", Checkable | Checked, &TVhm::GeomTBarSetClick},
    {"MmView", Item, CMD(PosTBarSet), "Te&xt and Picture Tool Bar", 0, "Ctrl+F4", Checkable | Checked, &TVhm::PosTBarSetClick},
    {"MmView", Item, CMD(PostTBarSet), "P&osition Tool Bar", 0, "Ctrl+F5", Checkable | Checked, &TVhm::PostTBarSetClick},

    {"", Menu, CMD(MmCompile), "&Compile", 0, "", Disabled, nullptr},
    {"MmCompile", Item, CMD(MmTranslate), "&Compile", 0, "", Hidden, &TVhm::MmTranslateClick},
    {"MmCompile", Item, CMD(MmCompAll), "Compile &All", 0, "", 0, &TVhm::TbCompAllClick},

    {"", Menu, CMD(MmEle), "&Objects", 0, "", Disabled, &TVhm::MmEleClick},
    {"MmEle", Item, CMD(MmStTxt), "Static &Text", 1, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmVal), "&Numeric Display", 22, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Menu, CMD(MmLight), "&Lamps", 0, "", 0, nullptr},
    {"MmLight", Item, CMD(MmBit), "&Device Lamp", 3, "", 0, &TVhm::MmStTxtClick},
    {"MmLight", Item, CMD(MmValRange), "&Value-range Lamp", 4, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Menu, CMD(MmBmp), "&Pictures", 0, "", 0, nullptr},
    {"MmBmp", Item, CMD(MmStBmp), "&Static Picture", 5, "", 0, &TVhm::MmStTxtClick},
    {"MmBmp", Item, CMD(MmActBmp), "&Animated Picture", 6, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmScale), "S&cale", 7, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmProgBar), "&Bar Graph", 8, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Menu, CMD(MmMeter), "&Meters", 0, "", 0, nullptr},
    {"MmMeter", Item, CMD(MmCirMeter), "&Round Meter", 9, "", 0, &TVhm::MmStTxtClick},
    {"MmMeter", Item, CMD(MmRectMeter), "&Square Meter", 10, "", Hidden, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmPgNum), "Page N&umber", 11, "", Hidden, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmMsg), "M&essage", 12, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmBtn), "B&utton", 13, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmRtc), "C&lock", 16, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmLighter), "La&mp", 18, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmMetrol), "Units of Measu&re", 19, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmInputVal), "Numeric &Input", 23, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmCurve), "Tren&d Curve", 14, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Item, CMD(MmXY), "&X-Y Curve", 15, "", 0, &TVhm::MmStTxtClick},
    {"MmEle", Menu, CMD(MmGeom), "S&hapes", 17, "", 0, nullptr},
    {"MmGeom", Item, CMD(MmLine), "&Line", 1, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmRect), "&Rectangle", 2, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmRectF), "&Filled Rectangle", 3, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmCir), "&Circle", 4, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmCirF), "Filled C&ircle", 5, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmCur), "C&urve", 6, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmChord), "C&hord", 7, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmChordF), "Filled Ch&ord", 8, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmPie), "&Pie", 9, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmPieF), "Filled Pi&e", 10, "", 0, &TVhm::MmPolyClick},
    {"MmGeom", Item, CMD(MmPoly), "Pol&yline", 11, "", 0, &TVhm::MmPolyClick},

    {"", Menu, CMD(MmPageSet), "&Page", 0, "", 0, &TVhm::MmPageSetClick},
    {"MmPageSet", Item, CMD(MmPgJump), "Page &Change...", 1000, "", 0, &TVhm::MmPgJumpClick},
    {"MmPageSet", Item, CMD(MmFunKeyEt), "&Function Keys...", 1001, "", 0, &TVhm::MmFunKeyEtClick},
    {"MmPageSet", Item, CMD(MmBuzzerSet), "Alarm &Buzzer...", 1002, "", 0, &TVhm::MmBuzzerSetClick},
    {"MmPageSet", Item, CMD(MmLedSet), "Alarm &Lamp...", 1003, "", 0, &TVhm::MmBuzzerSetClick},
    {"MmPageSet", Item, CMD(MmPgPageWriteSet), "Page &Number Write...", 0, "", 0, &TVhm::MmPgPageWriteSetClick},
    {"MmPageSet", Item, CMD(MmHide), "&Hide Page", 1004, "", Checkable, &TVhm::MmHideClick},
    {"MmPageSet", Item, CMD(MmMacroSet), "Page &Macro...", 1005, "", 0, &TVhm::MmMacroSetClick},

    {"", Menu, CMD(MmGlobalSet), "&System", 0, "", 0, &TVhm::MmGlobalSetClick},
    {"MmGlobalSet", Item, CMD(MmParaset), "&Parameters...", 0, "", 0, &TVhm::MmParasetClick},
    {"MmGlobalSet", Item, CMD(MmSysPgChgSet), "Page &Change...", 1000, "", 0, &TVhm::MmSysPgChgSetClick},
    {"MmGlobalSet", Item, CMD(MmSysFunKeySet), "&Function Keys...", 1001, "", 0, &TVhm::MmSysFunKeySetClick},
    {"MmGlobalSet", Item, CMD(MmSysBuzzerSet), "&Buzzer...", 1002, "", 0, &TVhm::MmSysBuzzerSetClick},
    {"MmGlobalSet", Item, CMD(MmSysLedSet), "&Lamp...", 1003, "", 0, &TVhm::MmSysBuzzerSetClick},
    {"MmGlobalSet", Item, CMD(MmClock), "C&lock Data...", 1004, "", 0, &TVhm::MmClockClick},
    {"MmGlobalSet", Item, CMD(MmSysPowerOnSet), "Power-&on Macro...", 0, "", 0, &TVhm::MmSysPowerOnSetClick},
    {"MmGlobalSet", Item, CMD(MmSysMarco), "System &Macro...", 0, "", 0, &TVhm::MmSysMarcoClick},
    {"MmGlobalSet", Item, CMD(MmRcp), "&Recipes...", 0, "", 0, &TVhm::MmRcpClick},

    {"", Menu, CMD(MmCom), "C&ommunication", 0, "", 0, &TVhm::MmComClick},
    {"MmCom", Item, CMD(MmComRead), "&Read from Panel", 0, "", 0, &TVhm::MmComReadClick},
    {"MmCom", Item, CMD(MmComWrt), "&Write to Panel", 0, "", 0, &TVhm::MmComWrtClick},
    {"MmCom", Item, CMD(MmUserStart), "Write User &Start-up Screen", 0, "", 0, &TVhm::MmUserStartClick},
    {"MmCom", Item, CMD(MmUserMenu), "Write User &Menu", 0, "", 0, &TVhm::MmUserMenuClick},
    {"MmCom", Item, CMD(MmPLCMoni), "&Monitor", 0, "", Hidden | Disabled, &TVhm::MmPLCMoniClick},
    {"MmCom", Item, CMD(MmSimOnLine), "&On-line Simulation", 0, "", Hidden, &TVhm::MmSimOnLineClick},
    {"MmCom", Item, CMD(MmSimOFFLine), "O&ff-line Simulation", 0, "", Hidden, &TVhm::MmSimOFFLineClick},
    {"MmCom", Item, CMD(MmUpgrade), "&Upgrade", 0, "", Hidden, nullptr},

    {"", Menu, CMD(MmSetting), "&Tools", 0, "", 0, &TVhm::MmSettingClick},
    {"MmSetting", Item, CMD(MmWinFont), "Editor &Font...", 0, "", Hidden, &TVhm::MmWinFontClick},
    SEP("MmSetting", Hidden),
    {"MmSetting", Item, CMD(MmComNum), "&Serial Port...", 0, "", 0, &TVhm::MmComNumClick},
    {"MmSetting", Item, CMD(MmHMIProto), "Panel &Protocol...", 0, "", 0, &TVhm::MmHMIProtoClick},
    {"MmSetting", Item, CMD(MmKivMenuSet), "Panel &Menu...", 0, "", Hidden, &TVhm::MmKivMenuSetClick},
    {"MmSetting", Item, CMD(MmSelPort), "Default PLC P&ort...", 0, "", 0, &TVhm::MmSelPortClick},
    {"MmSetting", Item, CMD(MmPLCSet), "Change P&LC Type...", 0, "", 0, &TVhm::MmPLCSetClick},
    {"MmSetting", Item, CMD(MmKivSet), "Change Panel &Model...", 0, "", 0, &TVhm::MmKivSetClick},
    {"MmSetting", Item, CMD(MmPLCRangeSet), "PLC &Ranges...", 0, "", Hidden, &TVhm::MmPLCRangeSetClick},
    {"MmSetting", Item, CMD(MmUserLevel), "&User Passwords...", 0, "", 0, &TVhm::MmUserLevelClick},
    {"MmSetting", Item, CMD(MmAutoSave), "&Auto Save...", 0, "", 0, &TVhm::MmAutoSaveClick},
    {"MmSetting", Item, CMD(MmBtnLabel), "&Button Labels...", 0, "", 0, &TVhm::MmBtnLabelClick},
    {"MmSetting", Menu, CMD(MmFunKeySet), "&Function Keys", 0, "", 0, nullptr},
    {"MmFunKeySet", Item, CMD(MmEnableUD), "Redefinable &Up/Down Keys", 0, "", Checkable, &TVhm::MmEnableUDClick},
    {"MmSetting", Menu, CMD(MmPgRatio), "Page &Zoom", 0, "", Disabled, nullptr},
    {"MmPgRatio", Menu, CMD(MmPgSizeAll), "&All Pages", 0, "", 0, &TVhm::MmPgSizeAllClick},
    {"MmPgSizeAll", Item, CMD(MmPgSize100All), "100%", 0, "", Checkable, &TVhm::MmPgSize100AllClick},
    {"MmPgSizeAll", Item, CMD(MmPgSize200All), "200%", 1, "", Checkable, &TVhm::MmPgSize100AllClick},
    {"MmPgSizeAll", Item, CMD(MmPgSize400All), "400%", 2, "", Checkable, &TVhm::MmPgSize100AllClick},
    {"MmPgSizeAll", Item, CMD(MmPgSize800All), "800%", 3, "", Checkable | Hidden, &TVhm::MmPgSize100AllClick},
    {"MmPgSizeAll", Item, CMD(MmPgSize1600All), "1600%", 4, "", Checkable | Hidden, &TVhm::MmPgSize100AllClick},
    {"MmPgRatio", Menu, CMD(MmPageSize), "&This Page", 0, "", 0, &TVhm::MmPageSizeClick},
    {"MmPageSize", Item, CMD(MmPgSize100), "100%", 0, "", Checkable, &TVhm::MmPgSize100Click},
    {"MmPageSize", Item, CMD(MmPgSize200), "200%", 1, "", Checkable, &TVhm::MmPgSize100Click},
    {"MmPageSize", Item, CMD(MmPgSize400), "400%", 2, "", Checkable | Checked, &TVhm::MmPgSize100Click},
    {"MmPageSize", Item, CMD(MmPgSize800), "800%", 3, "", Checkable | Hidden, &TVhm::MmPgSize100Click},
    {"MmPageSize", Item, CMD(MmPgSize1600), "1600%", 4, "", Checkable | Hidden, &TVhm::MmPgSize100Click},
    {"MmSetting", Menu, CMD(MmPt), "&Grid", 0, "", Disabled, nullptr},
    {"MmPt", Item, CMD(MmPtEnable), "&Show", 0, "", Checkable | Checked, &TVhm::MmPtEnableClick},
    {"MmPt", Item, CMD(MmPtDisable), "&Hide", 0, "", Checkable, &TVhm::MmPtDisableClick},
    {"MmSetting", Item, CMD(MmUserStartSet), "User Start-up Screen", 0, "", Checkable | Hidden, &TVhm::MmUserStartSetClick},
    {"MmSetting", Item, CMD(MmUserMenuSet), "User Menu", 0, "", Checkable | Hidden, &TVhm::MmUserMenuSetClick},
    {"MmSetting", Item, CMD(MmTimeOut), "Reply Time-out", 0, "", Checkable | Checked | Hidden, &TVhm::MmTimeOutClick},
    {"MmSetting", Item, CMD(MmWriteLan), "Write Language File", 0, "", Hidden, &TVhm::MmWriteLanClick},
    {"MmSetting", Menu, CMD(MmLangSet), "&Language", 0, "", 0, &TVhm::MmLangSetClick},
    {"MmLangSet", Item, CMD(MmLangCht), "Traditional Chinese", 0, "", Checkable | Checked, &TVhm::MmLangChtClick},
    {"MmLangSet", Item, CMD(MmLangChs), "Simplified Chinese", 1, "", Checkable, &TVhm::MmLangChtClick},
    {"MmLangSet", Item, CMD(MmLangEng), "English", 2, "", Checkable, &TVhm::MmLangChtClick},
    {"MmLangSet", Item, CMD(MmLangGen), "General", 3, "", Checkable | Hidden, &TVhm::MmLangChtClick},
    {"MmLangSet", Item, CMD(MmLangRus), "Russian", 4, "", Checkable | Hidden, &TVhm::MmLangChtClick},
    {"MmSetting", Item, CMD(MmOptimal), "Optimise", 0, "", Hidden, nullptr},
    {"MmSetting", Item, CMD(MmFlash), "Firmware &Update...", 0, "", 0, &TVhm::MmFlashClick},
    {"MmSetting", Item, CMD(MmFreePort), "Free Port", 0, "", Hidden, nullptr},

    {"", Menu, CMD(MmWin), "&Window", 0, "", 0, nullptr},
    {"MmWin", Item, CMD(MmVert), "Tile &Horizontally", 0, "", 0, &TVhm::MmVertClick},
    {"MmWin", Item, CMD(MmHorz), "Tile &Vertically", 0, "", 0, &TVhm::MmHorzClick},
    {"MmWin", Item, CMD(MmCascade), "&Cascade", 0, "", 0, &TVhm::MmCascadeClick},

    {"", Menu, CMD(MmReadMe), "&Help", 0, "", 0, nullptr},
    {"MmReadMe", Item, CMD(MmVersion), "&About...", 0, "", 0, &TVhm::MmVersionClick},
    {"MmReadMe", Item, CMD(KveHelp), "&Help", 0, "F1", 0, &TVhm::KveHelpClick},
    {"MmReadMe", Item, CMD(Change1), "&Change Log", 0, "", 0, &TVhm::Change1Click},

    {"", Menu, CMD(MmCheck), "Check", 0, "", Hidden, nullptr},
    {"MmCheck", Item, CMD(MmChkFile), "Check File", 0, "", 0, nullptr},
};

enum TToolKind { Button, Check, Tool, Line, ToolSep, Widgets };

// One entry of a tool bar. Tool buttons form one group with at most one down (pointer,
// objects, shapes), line buttons another with exactly one down.
struct TToolRow {
    const char* Bar;
    TToolKind Kind;
    const char* Name;
    QAction* TVhm::*Field;
    const char* Hint;
    int Tag;
    unsigned Flags;
    THandler OnClick;
};

#define TSEP(bar) {bar, ToolSep, "", nullptr, "", 0, 0, nullptr}
#define TWIDGETS(bar, name) {bar, Widgets, name, nullptr, "", 0, 0, nullptr}

const TToolRow ToolRows[] = {
    {"EditToolBar", Button, CMD(TbNew), "New", 0, 0, &TVhm::MmNewClick},
    {"EditToolBar", Button, CMD(TbOpen), "Open", 0, 0, &TVhm::TbOpenClick},
    {"EditToolBar", Button, CMD(TbSave), "Save", 0, Disabled, &TVhm::TbSaveClick},
    {"EditToolBar", Button, CMD(TbPrint), "Print", 0, 0, &TVhm::MmPrintmmPgClick},
    {"EditToolBar", Button, CMD(TbUndo), "Undo", 0, Disabled, &TVhm::TbUndoClick},
    {"EditToolBar", Button, CMD(TbRedo), "Redo", 0, Disabled, &TVhm::TbRedoClick},
    {"EditToolBar", Button, CMD(TbDel), "Delete", 0, Disabled, &TVhm::MmDelClick},
    {"EditToolBar", Button, CMD(TbCut), "Cut", 0, Disabled, &TVhm::MmCutClick},
    {"EditToolBar", Button, CMD(TbCopy), "Copy", 0, Disabled, &TVhm::MmCopyClick},
    {"EditToolBar", Button, CMD(TbPaste), "Paste", 0, Disabled, &TVhm::MmPasteClick},
    TSEP("EditToolBar"),
    {"EditToolBar", Button, CMD(TbViewPg), "Page manager", 0, 0, &TVhm::MmViewPgClick},
    {"EditToolBar", Button, CMD(TbAddPg), "Add page", 0, Disabled, &TVhm::MmAddPgClick},
    {"EditToolBar", Button, CMD(TbTranslate), "Compile", 0, Hidden | Disabled, &TVhm::MmTranslateClick},
    {"EditToolBar", Button, CMD(TbCompAll), "Compile all", 0, Disabled, &TVhm::TbCompAllClick},
    TSEP("EditToolBar"),
    {"EditToolBar", Button, CMD(TbComWrt), "Write to panel", 0, 0, &TVhm::MmComWrtClick},
    {"EditToolBar", Button, CMD(TbComRead), "Read from panel", 0, 0, &TVhm::MmComReadClick},
    TSEP("EditToolBar"),
    {"EditToolBar", Button, CMD(TbZoomIn), "Zoom in", 0, Disabled, &TVhm::TbZoomInClick},
    {"EditToolBar", Button, CMD(TbZoomOut), "Zoom out", 0, 0, &TVhm::TbZoomOutClick},
    TSEP("EditToolBar"),
    {"EditToolBar", Button, CMD(TbPrePg), "Previous page", 0, 0, &TVhm::TbPrePgClick},
    {"EditToolBar", Button, CMD(TbNextPg), "Next page", 0, 0, &TVhm::TbNextPgClick},
    TWIDGETS("EditToolBar", "TbState"),
    TWIDGETS("EditToolBar", "TbFont"),

    {"ObjToolBar", Tool, CMD(tbPointTo), "Pointer", 0, Checked, &TVhm::tbPointToClick},
    TSEP("ObjToolBar"),
    {"ObjToolBar", Tool, CMD(TbStTxt), "Static text", 1, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbVal), "Numeric display", 22, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbBit), "Device lamp", 3, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbValRange), "Value-range lamp", 4, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbStBmp), "Static picture", 5, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbActBmp), "Animated picture", 6, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbScale), "Scale", 7, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbProgBar), "Bar graph", 8, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbCirMeter), "Round meter", 9, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbPgNum), "Page number", 11, Hidden, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbMsg), "Message", 12, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbBtn), "Button", 13, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbRtc), "Clock", 16, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbLighter), "Lamp", 18, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbMetrol), "Units of measure", 19, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbInputVal), "Numeric input", 23, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbCurves), "Trend curve", 14, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", Tool, CMD(TbXyCurve), "X-Y curve", 15, 0, &TVhm::TbStTxtClick},
    {"ObjToolBar", ToolSep, CMD(ToolButton7), "", 0, 0, nullptr},
    {"ObjToolBar", Button, CMD(TbQuickKey), "Drive parameters", 24, 0, &TVhm::TbQuickKeyClick},

    {"GeomToolBar", Tool, CMD(TbLine), "Line", 1, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbRect), "Rectangle", 2, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbRectF), "Filled rectangle", 3, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbCir), "Circle", 4, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbCirF), "Filled circle", 5, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbCurve), "Curve", 6, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbChord), "Chord", 7, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbChordF), "Filled chord", 8, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbPie), "Pie", 9, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbPieF), "Filled pie", 10, 0, &TVhm::TbPolyClick},
    {"GeomToolBar", Tool, CMD(TbPoly), "Polyline", 11, 0, &TVhm::TbPolyClick},
    TSEP("GeomToolBar"),
    {"GeomToolBar", Line, CMD(TbSLine), "Line width 1", 1, Checked, &TVhm::TbSLineClick},
    {"GeomToolBar", Line, CMD(TbDLine), "Line width 2", 2, 0, &TVhm::TbSLineClick},
    {"GeomToolBar", Line, CMD(TbTLine), "Line width 3", 3, 0, &TVhm::TbSLineClick},
    {"GeomToolBar", Line, CMD(TbDot), "Dotted line", 4, 0, &TVhm::TbSLineClick},

    {"PosTooBar", Check, CMD(TbText), "Text", 0, Disabled, &TVhm::TbTextClick},
    {"PosTooBar", Check, CMD(TbBmp), "Picture", 0, Disabled, &TVhm::TbBmpClick},
    {"PosTooBar", Button, CMD(TbLeftSide), "Left", 0, Disabled, &TVhm::TbLeftSideClick},
    {"PosTooBar", Button, CMD(TbHMid), "Centre", 0, Disabled, &TVhm::TbHMidClick},
    {"PosTooBar", Button, CMD(TbRightSide), "Right", 0, Disabled, &TVhm::TbRightSideClick},
    {"PosTooBar", Button, CMD(TbTopSide), "Top", 0, Disabled, &TVhm::TbTopSideClick},
    {"PosTooBar", Button, CMD(TbVMid), "Middle", 0, Disabled, &TVhm::TbVMidClick},
    {"PosTooBar", Button, CMD(TbBottomSide), "Bottom", 0, Disabled, &TVhm::TbBottomSideClick},
    {"PosTooBar", Button, CMD(TbBmpRead), "Read picture", 0, Disabled, &TVhm::TbBmpReadClick},
    TWIDGETS("PosTooBar", "TbMemo"),
    {"PosTooBar", Button, CMD(TbFontType), "Font", 0, Disabled, &TVhm::TbFontTypeClick},

    {"PostSetToolBar", Button, CMD(TbStepUp), "Step up", 0, Disabled, &TVhm::TbStepUpClick},
    {"PostSetToolBar", Button, CMD(TbStepDown), "Step down", 0, Disabled, &TVhm::TbStepDownClick},
    {"PostSetToolBar", Button, CMD(TbStepLeft), "Step left", 0, Disabled, &TVhm::TbStepLeftClick},
    {"PostSetToolBar", Button, CMD(TbStepRight), "Step right", 0, Disabled, &TVhm::TbStepRightClick},
    TSEP("PostSetToolBar"),
    {"PostSetToolBar", Button, CMD(TbSideUp), "Align top", 0, Disabled, &TVhm::TbSideUpClick},
    {"PostSetToolBar", Button, CMD(TbSideDown), "Align bottom", 0, Disabled, &TVhm::TbSideDownClick},
    {"PostSetToolBar", Button, CMD(TbSideLeft), "Align left", 0, Disabled, &TVhm::TbSideLeftClick},
    {"PostSetToolBar", Button, CMD(TbSideRight), "Align right", 0, Disabled, &TVhm::TbSideRightClick},
};

#undef CMD
#undef SEP
#undef TSEP
#undef TWIDGETS

// The tool bars in control bar order: name, Tag, and whether a new row starts before it.
struct TBarRow {
    const char* Name;
    QToolBar* TVhm::*Field;
    int Tag;
    bool NewRow;
};
const TBarRow BarRows[] = {
    {"EditToolBar", &TVhm::EditToolBar, 0, false},
    {"ObjToolBar", &TVhm::ObjToolBar, 1, true},
    {"GeomToolBar", &TVhm::GeomToolBar, 2, false},
    {"PosTooBar", &TVhm::PosTooBar, 3, true},
    {"PostSetToolBar", &TVhm::PostSetToolBar, 4, false},
};

// Menu items keep their check mark under the handler's control: Qt's own toggle on
// triggering is undone before the handler runs.
void Bind(TVhm* vhm, QAction* act, THandler handler, bool handlerOwnsCheck)
{
    QObject::connect(act, &QAction::triggered, vhm, [vhm, act, handler, handlerOwnsCheck] {
        if (handlerOwnsCheck && act->isCheckable()) {
            const QSignalBlocker block(act);
            act->setChecked(!act->isChecked());
        }
        (vhm->*handler)(act);
    });
}

void ApplyFlags(QAction* act, unsigned flags)
{
    if (flags & (Checkable | Checked))
        act->setCheckable(true);
    act->setChecked(flags & Checked);
    act->setEnabled(!(flags & Disabled));
    act->setVisible(!(flags & Hidden));
}

}

TVhm::TVhm(QWidget* owner)
    : QMainWindow(owner)
{
    Vhm = this;
    setObjectName(QStringLiteral("Vhm"));
    TLangHost::Set(this, &LangIndex, &MsgList);
    resize(778, 625);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setContextMenuPolicy(Qt::PreventContextMenu);  // no tool bar list of Qt's own
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);

    auto* client = new QWidget(this);
    auto* box = new QVBoxLayout(client);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    MdiArea = new QMdiArea(client);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    box->addWidget(MdiArea, 1);
    setCentralWidget(client);
    CreateMenus();
    CreateToolBars();
    CreateStatusBars();
    box->addWidget(ComStatus);

    MMICom = new QSerialPort(this);
    MMICom->setObjectName(QStringLiteral("MMICom"));
    MMICom->setBaudRate(9600);
    MMICom->setDataBits(QSerialPort::Data7);
    MMICom->setParity(QSerialPort::EvenParity);
    MMICom->setStopBits(QSerialPort::OneStop);
    MMICom->setFlowControl(QSerialPort::SoftwareControl);

    // Initial values of the project that the constructor owns, then every project record
    // reset to its defaults; the macro editor joins them with the macro subsystem.
    DefPlcStation = 1;
    HmiStation = 1;
    CurVersion = 150;
    DefPlcPort = 0;
    TimeOutTicks = 54;
    MemOption = false;
    MmClosePrj->setEnabled(false);
    PagesCurrent = true;
    Prj.ResetAll();
    AutoSaveTimer = new QTimer(this);
    AutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    connect(AutoSaveTimer, &QTimer::timeout, this, &TVhm::AutoSaveTimerProc);

    FormCreate(this);
}

TVhm::~TVhm()
{
    TLangHost::Clear(this);
    if (Vhm == this)
        Vhm = nullptr;
}

void TVhm::CreateMenus()
{
    VhmPopMenu = new QMenuBar(this);
    VhmPopMenu->setObjectName(QStringLiteral("VhmPopMenu"));
    setMenuBar(VhmPopMenu);
    QHash<QString, QMenu*> menus;
    for (const TMenuRow& row : MenuRows) {
        QMenu* parent = menus.value(QString::fromLatin1(row.Parent));
        const QString name = QString::fromLatin1(row.Name);
        const QString caption = QString::fromUtf8(row.Caption);
        QAction* act = nullptr;
        if (row.Kind == Sep) {
            act = parent->addSeparator();
        } else if (row.Kind == Menu) {
            auto* menu = new QMenu(caption, parent ? static_cast<QWidget*>(parent) : VhmPopMenu);
            menu->setObjectName(name);
            menus.insert(name, menu);
            act = menu->menuAction();
            if (parent)
                parent->addMenu(menu);
            else
                VhmPopMenu->addMenu(menu);
            if (row.OnClick) {
                const THandler handler = row.OnClick;
                connect(menu, &QMenu::aboutToShow, this, [this, act, handler] { (this->*handler)(act); });
            }
        } else {
            act = new QAction(caption, parent);
            parent->addAction(act);
            if (*row.Keys)
                act->setShortcut(QKeySequence(QString::fromLatin1(row.Keys)));
            if (row.OnClick)
                Bind(this, act, row.OnClick, true);
        }
        act->setObjectName(name);
        SetTag(act, row.Tag);
        ApplyFlags(act, row.Flags);
        if (row.Field)
            this->*row.Field = act;
    }
}

QWidget* TVhm::ToolBarWidgets(const QString& name)
{
    auto* group = new QWidget(this);
    group->setObjectName(name + QStringLiteral("Group"));
    auto* box = new QHBoxLayout(group);
    box->setContentsMargins(4, 0, 4, 0);
    box->setSpacing(2);
    auto label = [&](const QString& objName, const QString& text) {
        auto* lab = new QLabel(text, group);
        lab->setObjectName(objName);
        box->addWidget(lab);
        return lab;
    };
    auto upDown = [&](const QString& objName) {
        auto* ud = new QSpinBox(group);
        ud->setObjectName(objName);
        ud->setMinimum(0);
        box->addWidget(ud);
        return ud;
    };
    auto combo = [&](const QString& objName, int width) {
        auto* cb = new QComboBox(group);
        cb->setObjectName(objName);
        cb->setMinimumWidth(width);
        box->addWidget(cb);
        return cb;
    };
    if (name == QLatin1String("TbState")) {
        TbState_Lab = label(QStringLiteral("TbState_Lab"), QStringLiteral("State"));
        TbState_UD = upDown(QStringLiteral("TbState_UD"));
        TbState_Box = combo(QStringLiteral("TbState_Box"), 60);
        for (QWidget* w : {static_cast<QWidget*>(TbState_Lab), static_cast<QWidget*>(TbState_UD),
                           static_cast<QWidget*>(TbState_Box)})
            w->setEnabled(false);
        connect(TbState_Box, &QComboBox::activated, this, [this] { TbState_BoxChange(TbState_Box); });
    } else if (name == QLatin1String("TbFont")) {
        TbFont_Lab = label(QStringLiteral("TbFont_Lab"), QStringLiteral("Font"));
        TbFont_Box = combo(QStringLiteral("TbFont_Box"), 60);
        TbFont_Box->addItems({QStringLiteral("5x8"), QStringLiteral("8x8"), QStringLiteral("8x12"),
                              QStringLiteral("8x16")});
        TbFont_Lab->setEnabled(false);
        TbFont_Box->setEnabled(false);
        connect(TbFont_Box, &QComboBox::activated, this, [this] { TbFont_BoxChange(TbFont_Box); });
    } else {
        TbMemo_Lab = label(QStringLiteral("TbMemo_Lab"), QStringLiteral("Text"));
        TbMemo = new QPlainTextEdit(group);
        TbMemo->setObjectName(QStringLiteral("TbMemo"));
        TbMemo->setFixedSize(160, TbMemo->fontMetrics().height() + 10);
        TbMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
        TbMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        TbMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->addWidget(TbMemo);
        TbMemo_UD = upDown(QStringLiteral("TbMemo_UD"));
        TbMemo_UD->hide();
        for (QWidget* w : {static_cast<QWidget*>(TbMemo_Lab), static_cast<QWidget*>(TbMemo),
                           static_cast<QWidget*>(TbMemo_UD)})
            w->setEnabled(false);
        connect(TbMemo, &QPlainTextEdit::textChanged, this, [this] { TbMemoChange(TbMemo); });
    }
    return group;
}

void TVhm::CreateToolBars()
{
    ToolGroup = new QActionGroup(this);
    ToolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    LineGroup = new QActionGroup(this);
    QHash<QString, QToolBar*> bars;
    for (const TBarRow& row : BarRows) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(row.Name));
        bar->setWindowTitle(QString::fromLatin1(row.Name));
        SetTag(bar, row.Tag);
        bar->setAllowedAreas(ControlBar1);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        if (row.NewRow)
            addToolBarBreak(ControlBar1);
        addToolBar(ControlBar1, bar);
        bars.insert(bar->objectName(), bar);
        this->*row.Field = bar;
    }
    for (const TToolRow& row : ToolRows) {
        QToolBar* bar = bars.value(QString::fromLatin1(row.Bar));
        const QString name = QString::fromLatin1(row.Name);
        QAction* act = nullptr;
        if (row.Kind == Widgets) {
            act = bar->addWidget(ToolBarWidgets(name));
            act->setObjectName(name + QStringLiteral("Group"));
            continue;
        }
        if (row.Kind == ToolSep) {
            act = bar->addSeparator();
        } else {
            act = new QAction(TCmdPictures::Picture(name), QString::fromUtf8(row.Hint), bar);
            act->setToolTip(act->text());
            if (row.Kind != Button)
                act->setCheckable(true);
            if (row.Kind == Tool)
                ToolGroup->addAction(act);
            else if (row.Kind == Line)
                LineGroup->addAction(act);
            bar->addAction(act);
            bar->widgetForAction(act)->setObjectName(name);
            if (row.OnClick)
                Bind(this, act, row.OnClick, false);
        }
        act->setObjectName(name);
        SetTag(act, row.Tag);
        ApplyFlags(act, act->isCheckable() ? row.Flags | Checkable : row.Flags);
        if (row.Field)
            this->*row.Field = act;
    }
}

void TVhm::CreateStatusBars()
{
    VhmStaBar = new TStatusPanelBar(QStringLiteral("VhmStaBar"), {100, 300, 80, 300, 50}, this);
    setStatusBar(VhmStaBar);
    ComStatus = new TStatusPanelBar(QStringLiteral("ComStatus"), {100, 200, 50}, this);
    ComStatus->hide();
}

// ---- Start-up, first showing, activation and close ------------------------------------

void TVhm::FormCreate(QObject*)
{
    PgFormList.clear();
    PgDataList.clear();
    MsgList.clear();
    RecentFiles.clear();
    UserMenuPages.clear();
    UserMenuPgDataList.clear();
    StartPgData = std::make_unique<PgDataStr>();
    EditMode = 3;
    GetAppDir();
    if (ReadKveIni())
        LoadToolBarPos();
    SelectLanguage();
    SelectComPort();
    AppTitle = MsgText(32);
    CfMyFormat = QStringLiteral("CF_MYFORMAT");
    CfAllPageFormat = QStringLiteral("CF_ALLPAGEFORMAT");
    setIconSize(QSize(16, 16));
    if (OpenDlg.InitialDir.isEmpty())
        OpenDlg.InitialDir = AppDir;
}

void TVhm::FormShow(QObject*)
{
    ApplyLanguageFile(this, LangIndex);
    if (MmTreeView->isChecked())
        ShowPageTree();
    if (MmObjInspector->isChecked())
        ShowObjInspector();
    ShowRecentFiles();
}

void TVhm::ShowRecentFiles()
{
    QAction* const items[] = {MmFile1, MmFile2, MmFile3, MmFile4, MmFile5};
    for (int i = 0; i < 5; ++i) {
        const bool used = i < RecentFiles.size();
        items[i]->setVisible(used);
        if (used) {
            QString caption = RecentFiles[i];
            items[i]->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            items[i]->setData(RecentFiles[i]);
        }
    }
}

void TVhm::FormClose(QObject*, TCloseAction& Action)
{
    SetTag(this, 15);
    if (MMICom->isOpen())
        MMICom->close();
    if (!ClosePrj()) {
        Action = caNone;
        return;
    }
    if (!PgFormList.isEmpty() && HmPage && (EditMode == 3 || EditMode == 1))
        SaveDockLayout();
    ClearPrj();
    WriteKveIni();
    PgFormList.clear();
    PgOffsetList.clear();
    PgDataList.clear();
    CurPgData = nullptr;
    UserMenuPages.clear();
    UserMenuOffsetList.clear();
    UserMenuPgDataList.clear();
    StartPgData.reset();
    ImageBuf.clear();
    RecentFiles.clear();
    MsgList.clear();
    if (TimeOutTrigger != 0) {
        MMICom->disconnect();
        TimeOutTrigger = 0;
    }
}

void TVhm::FormActivate(QObject*)
{
    const bool project = !PgDataList.empty();
    const bool windows = !PgFormList.isEmpty();
    const bool pages = EditMode == 3;

    Mmfile->setEnabled(true);
    MmComRead->setEnabled(true);
    TbComRead->setEnabled(true);
    if (!project)
        for (QToolBar* bar : {GeomToolBar, ObjToolBar, PostSetToolBar, PosTooBar})
            bar->hide();
    for (QAction* act : {MmView, MmGlobalSet, MmWin, TbViewPg, MmSave, MmPgDataSave, TbSave,
                         TbPrint, MmSaveAs, MmPrint, MmClosePrj, MmEdit, MmCompile, TbTranslate})
        act->setEnabled(project);
    if (project) {
        MmCom->setEnabled(true);
        MmReadMe->setEnabled(true);
    }
    MmComWrt->setEnabled(project && pages);
    TbAddPg->setEnabled(project && pages);
    TbComWrt->setEnabled(project && pages && windows);
    MmEle->setEnabled(project && pages && windows);
    MmPageSet->setEnabled(project && pages && windows);
    TbCompAll->setEnabled(project && windows);
    const bool plcSettings = project && PlcType != 97 && PlcType != 98;
    MmSelPort->setEnabled(plcSettings);
    MmPLCSet->setEnabled(plcSettings);
    for (QAction* act : {MmSysPgChgSet, MmSysPowerOnSet, MmParaset, MmUserLevel, MmKivSet,
                         MmSysFunKeySet, MmSysBuzzerSet, MmSysLedSet, MmClock, MmAutoSave,
                         MmPgRatio, MmPt, MmFunKeySet, MmHMIProto})
        act->setEnabled(project);
    if (project)
        MmPageSize->setEnabled(windows);
    // The page windows keep these in line with the selection, undo and zoom while open.
    if (!project || !windows)
        for (QAction* act : {TbZoomIn, TbZoomOut, TbPrePg, TbNextPg, TbUndo, TbRedo, TbDel, TbCut,
                             TbCopy, TbPaste})
            act->setEnabled(false);
    if (project && !windows) {
        for (QAction* act : {TbStepUp, TbStepDown, TbStepLeft, TbStepRight, TbSideUp, TbSideDown,
                             TbSideLeft, TbSideRight})
            act->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{TbFont_Box, TbFont_Lab, TbState_Box,
                                                          TbState_Lab, TbState_UD})
            w->setEnabled(false);
    }
}

void TVhm::MmExitClick(QObject*)
{
    close();
}

// A project named on the command line opens as Open would read it, without a backup or
// the auto-save timer; nothing is compiled yet.
void TVhm::OpenCmdLinePrj(const QString& path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    OpenDlg.FileName = path;
    Modified = false;
    if (!LoadPrjFile())
        return;
    HasFileName = true;
    Compiled = false;
    EditMode = 3;
    LoadDockLayout();
    AddRecentFile(PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve"));
    CheckPrj();
    FormActivate(this);
}

bool TVhm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        FormActivate(this);
    return QMainWindow::event(event);
}

void TVhm::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow(this);
}

void TVhm::closeEvent(QCloseEvent* event)
{
    TCloseAction action = caFree;
    FormClose(this, action);
    if (action == caNone) {
        event->ignore();
        return;
    }
    event->accept();
    emit Closed();
}

void TVhm::dragEnterEvent(QDragEnterEvent* event)
{
    FormDragOver(event);
}

void TVhm::dragMoveEvent(QDragMoveEvent* event)
{
    FormDragOver(event);
}

void TVhm::dropEvent(QDropEvent* event)
{
    FormDragDrop(event);
}

void TVhm::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
    if (!event->isAccepted())
        QMainWindow::keyPressEvent(event);
}

// Whatever the editor itself drags may be dropped anywhere over the main window, where
// the drop does nothing; drags from other programs are not taken.
void TVhm::FormDragOver(QDragMoveEvent* event)
{
    if (event->source())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TVhm::FormDragDrop(QDropEvent*)
{
}

// ---- Menu pop-ups, tool-bar toggles, window arrangement -------------------------------

void TVhm::MmfileClick(QObject*)
{
    const bool project = !PgDataList.empty();
    if (project)
        MmMenuSet->setVisible((PanelModel & 0x0F) != 9);
    for (QAction* act : {MmSave, MmPgDataSave, MmSaveAs, MmClosePrj})
        act->setEnabled(project);
    if (EditMode == 2) {
        MmClosePrj->setEnabled(true);
        if (!UserMenuPgDataList.empty())
            MmSave->setEnabled(true);
    }
    ShowRecentFiles();
}

void TVhm::MmEditClick(QObject*)
{
    if (EditMode != 3)
        return;
    MmAddPg->setEnabled(true);
    if (!PgFormList.isEmpty()) {
        if (HmPage && HmPage->ObjCount() > 0)
            MmSelAll->setEnabled(true);
        return;
    }
    for (QAction* act : {MmPgData, MmPgJump, MmFunKeyEt, MmHide, MmBuzzerSet, MmLedSet, MmUndo,
                         MmRedo, MmDel, MmCut, MmCopy, MmPaste, MmSelAll})
        act->setEnabled(false);
}

void TVhm::MmViewClick(QObject*)
{
    const bool windows = !PgFormList.isEmpty();
    MmFullScreen->setEnabled(windows);
    MmFullScrnNpoint->setEnabled(windows);
    if (!windows)
        return;
    MmObjInspector->setVisible(true);
    StandTbarSet->setChecked(EditToolBar->isVisibleTo(this));
    PostTBarSet->setChecked(PostSetToolBar->isVisibleTo(this));
    ObjTBarSet->setChecked(ObjToolBar->isVisibleTo(this));
    GeomTBarSet->setChecked(GeomToolBar->isVisibleTo(this));
    PosTBarSet->setChecked(PosTooBar->isVisibleTo(this));
}

// The toggles leave their check marks alone: the View menu sets them from the tool bars
// each time it opens.
void TVhm::StandTbarSetClick(QObject*)
{
    EditToolBar->setVisible(!StandTbarSet->isChecked());
}

void TVhm::ObjTBarSetClick(QObject*)
{
    ObjToolBar->setVisible(!ObjTBarSet->isChecked());
}

void TVhm::GeomTBarSetClick(QObject*)
{
    GeomToolBar->setVisible(!GeomTBarSet->isChecked());
}

void TVhm::PosTBarSetClick(QObject*)
{
    PosTooBar->setVisible(!PosTBarSet->isChecked());
}

void TVhm::PostTBarSetClick(QObject*)
{
    PostSetToolBar->setVisible(!PostTBarSet->isChecked());
}

// Page windows one above the other (horizontal) or side by side (vertical), each
// spanning the client area the other way.
void TVhm::TileSubWindows(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : MdiArea->subWindowList())
        if (w->isVisible() && !w->isMinimized())
            windows << w;
    if (windows.isEmpty())
        return;
    const QRect area = MdiArea->viewport()->rect();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows[i];
        if (w->isMaximized())
            w->showNormal();
        if (orientation == Qt::Horizontal) {
            const int top = area.height() * i / n;
            w->setGeometry(0, top, area.width(), area.height() * (i + 1) / n - top);
        } else {
            const int left = area.width() * i / n;
            w->setGeometry(left, 0, area.width() * (i + 1) / n - left, area.height());
        }
    }
}

void TVhm::MmVertClick(QObject*)
{
    TileSubWindows(Qt::Horizontal);
}

void TVhm::MmHorzClick(QObject*)
{
    TileSubWindows(Qt::Vertical);
}

void TVhm::MmCascadeClick(QObject*)
{
    MdiArea->cascadeSubWindows();
}

void TVhm::MmUserStartSetClick(QObject*)
{
    MmUserStartSet->setChecked(!MmUserStartSet->isChecked());
}

void TVhm::MmUserMenuSetClick(QObject*)
{
    MmUserMenuSet->setChecked(!MmUserMenuSet->isChecked());
}

void TVhm::MmTimeOutClick(QObject*)
{
    MmTimeOut->setChecked(!MmTimeOut->isChecked());
}

void TVhm::MmPLCRangeSetClick(QObject*)
{
}

// ---- Program folder, settings files, languages, docking layout, small forms -----------

void TVhm::GetAppDir()
{
    AppDir = AppFolders::AppDir();
}

bool TVhm::ReadKveIni()
{
    TKveIni k;
    if (!k.Read(TKveIni::ReadPath(), AppDir, AppFolders::UserFile(QStringLiteral("Log"))))
        return false;
    if (k.Version)
        PrjVersion = *k.Version;
    if (k.ComPort)
        ComPortNo = *k.ComPort;
    if (k.Baud && *k.Baud > 0) {
        MMICom->setBaudRate(*k.Baud);
        MMICom->setParity(QSerialPort::EvenParity);
        MMICom->setStopBits(QSerialPort::OneStop);
        MMICom->setDataBits(QSerialPort::Data7);
    }
    // Size first, then the state, so a maximised window still knows its size.
    if (k.Width && k.Height && *k.Width > 0 && *k.Height > 0)
        resize(std::clamp(*k.Width, 200, 16384), std::clamp(*k.Height, 150, 16384));
    if (k.WindowState)
        setWindowState(*k.WindowState == 2   ? Qt::WindowMaximized
                       : *k.WindowState == 1 ? Qt::WindowMinimized
                                             : Qt::WindowNoState);
    if (k.Path)
        OpenDlg.InitialDir = *k.Path;
    if (k.BmpPath)
        BmpDlg.InitialDir = *k.BmpPath;
    RecentFiles = k.RecentFiles;
    if (k.FontCht)
        FontCht = *k.FontCht;
    if (k.FontChs)
        FontChs = *k.FontChs;
    if (k.FontEng)
        FontEng = *k.FontEng;
    if (k.FontGen)
        FontGen = *k.FontGen;
    if (k.FontSize && *k.FontSize > 0 && *k.FontSize <= 72) {
        QFont f = font();
        f.setPointSize(*k.FontSize);
        setFont(f);
    }
    if (k.AutoSave)
        AutoSave = *k.AutoSave;
    if (k.SaveTimeInterval)
        SaveTimeInterval = *k.SaveTimeInterval;
    if (k.Language)
        LangIndex = *k.Language;
    if (k.LogNum)
        LogCounter = *k.LogNum;
    return true;
}

bool TVhm::WriteKveIni()
{
    TKveIni k;
    k.Version = CurVersion;
    k.ComPort = ComPortNo;
    k.Baud = int(MMICom->baudRate());
    k.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    k.Width = width();
    k.Height = height();
    k.Path = OpenDlg.InitialDir;
    k.BmpPath = BmpDlg.InitialDir;
    k.RecentFiles = RecentFiles;
    k.FontCht = FontCht;
    k.FontChs = FontChs;
    k.FontEng = FontEng;
    k.FontGen = FontGen;
    k.FontSize = font().pointSize();
    k.AutoSave = AutoSave;
    k.SaveTimeInterval = SaveTimeInterval;
    k.Language = LangIndex;
    k.LogNum = LogCounter;
    if (!k.Write(TKveIni::WritePath()))
        return false;
    IniFile loc = TToolWinPlace::OpenLocIni();
    TToolWinPlace::Of(this, EditToolBar).Write(loc, QStringLiteral("ToolBar1"));
    loc.UpdateFile();
    return true;
}

QList<QToolBar*> TVhm::ToolBars() const
{
    return {EditToolBar, ObjToolBar, GeomToolBar, PosTooBar, PostSetToolBar};
}

void TVhm::LoadToolBarPos()
{
    const IniFile loc = TToolWinPlace::OpenLocIni();
    const TToolWinPlace p = TToolWinPlace::Read(loc, QStringLiteral("ToolBar1"), EditToolBar->size());
    EditToolBar->setVisible(p.Visible);
    p.ApplyFloating(EditToolBar);
}

void TVhm::SaveToolWin(QPointer<QDockWidget>& window, const QString& section, IniFile& ini)
{
    if (!window)
        return;
    TToolWinPlace::Of(this, window).Write(ini, section);
    delete window.data();
    window = nullptr;
}

void TVhm::SaveDockLayout()
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    const QList<QToolBar*> bars = ToolBars();
    for (int i = 0; i < bars.size(); ++i)
        TToolWinPlace::Of(this, bars[i]).Write(loc, QStringLiteral("ToolBar%1").arg(i + 1));
    loc.WriteBool(QStringLiteral("MessageShow"), QStringLiteral("Float"), MsgShowFloat);
    SaveToolWin(FPageTree, QStringLiteral("TreeViewPage"), loc);
    SaveToolWin(FObjInspector, QStringLiteral("ObjInspector"), loc);
    loc.UpdateFile();
}

void TVhm::LoadDockLayout()
{
    const IniFile loc = TToolWinPlace::OpenLocIni();
    MmCopyAll->setEnabled(true);
    for (QAction* item : {StandTbarSet, ObjTBarSet, GeomTBarSet, PosTBarSet, PostTBarSet})
        item->setEnabled(true);
    for (QAction* item : {ObjTBarSet, GeomTBarSet, PosTBarSet})
        item->setChecked(true);
    const QList<QToolBar*> bars = ToolBars();
    QList<TToolWinPlace> places;
    for (int i = 0; i < bars.size(); ++i)
        places << TToolWinPlace::Read(loc, QStringLiteral("ToolBar%1").arg(i + 1), bars[i]->size());
    TToolWinPlace::ArrangeToolBars(this, bars, places);
    MsgShowFloat = loc.ReadBool(QStringLiteral("MessageShow"), QStringLiteral("Float"), true);
    if (!PgFormList.isEmpty()) {
        MmTreeView->setChecked(loc.ReadBool(QStringLiteral("TreeViewPage"), QStringLiteral("Visible"), true));
        ShowToolWin(FPageTree, MmTreeView, MakePageTree, QStringLiteral("TreeViewPage"), loc);
        MmObjInspector->setChecked(loc.ReadBool(QStringLiteral("ObjInspector"), QStringLiteral("Visible"), true));
        ShowToolWin(FObjInspector, MmObjInspector, MakeObjInspector, QStringLiteral("ObjInspector"), loc);
    }
}

void TVhm::ShowToolWin(QPointer<QDockWidget>& window, QAction* item, const TToolWinMaker& make,
                       const QString& section, const IniFile& ini)
{
    if (!item->isChecked()) {
        delete window.data();
        window = nullptr;
        return;
    }
    if (!window && make)
        window = make(this);
    if (!window)
        return;
    window->setAllowedAreas(PanelTreeView);
    TToolWinPlace::Read(ini, section, window->size()).Apply(this, window, PanelTreeView);
}

void TVhm::ShowPageTree()
{
    ShowToolWin(FPageTree, MmTreeView, MakePageTree, QStringLiteral("TreeViewPage"),
                TToolWinPlace::OpenLocIni());
}

void TVhm::ShowObjInspector()
{
    ShowToolWin(FObjInspector, MmObjInspector, MakeObjInspector, QStringLiteral("ObjInspector"),
                TToolWinPlace::OpenLocIni());
}

void TVhm::MmTreeViewClick(QObject*)
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    if (MmTreeView->isChecked()) {
        MmTreeView->setChecked(false);
        SaveToolWin(FPageTree, QStringLiteral("TreeViewPage"), loc);
        loc.WriteBool(QStringLiteral("TreeViewPage"), QStringLiteral("Visible"), false);
        loc.UpdateFile();
    } else {
        MmTreeView->setChecked(true);
        ShowToolWin(FPageTree, MmTreeView, MakePageTree, QStringLiteral("TreeViewPage"), loc);
    }
}

void TVhm::MmObjInspectorClick(QObject*)
{
    IniFile loc = TToolWinPlace::OpenLocIni();
    if (MmObjInspector->isChecked()) {
        MmObjInspector->setChecked(false);
        SaveToolWin(FObjInspector, QStringLiteral("ObjInspector"), loc);
        loc.WriteBool(QStringLiteral("ObjInspector"), QStringLiteral("Visible"), false);
        loc.UpdateFile();
    } else {
        MmObjInspector->setChecked(true);
        ShowToolWin(FObjInspector, MmObjInspector, MakeObjInspector, QStringLiteral("ObjInspector"), loc);
    }
}

void TVhm::ShowMsgWindow(const QStringList& findings)
{
    if (findings.isEmpty())
        return;
    if (!FrmMsgShow) {
        FrmMsgShow = new TFrmMsgShow(this);
        connect(FrmMsgShow, &TFrmMsgShow::FloatChanged, this, [this](bool floating) { MsgShowFloat = floating; });
    }
    FrmMsgShow->ShowFindings(MsgText(47), findings, MsgShowFloat);
}

void TVhm::LanguageItemsChecked(int langIndex)
{
    const QList<QAction*> items = MmLangSet->menu()->actions();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == langIndex);
}

void TVhm::SelectLanguage()
{
    if (LangIndex < 0)
        LangIndex = TLangTable::FromSystemLangId(SystemLangId(), LangIndex);
    // The designed items: 0 Traditional, 1 Simplified, every other index English; a
    // negative index checks nothing.
    for (QAction* item : {MmLangCht, MmLangChs, MmLangEng, MmLangGen, MmLangRus})
        item->setChecked(false);
    if (LangIndex >= 0)
        (LangIndex == 0 ? MmLangCht : LangIndex == 1 ? MmLangChs : MmLangEng)->setChecked(true);
    const QString& face = LangIndex == 0 ? FontCht : LangIndex == 1 ? FontChs : LangIndex == 3 ? FontGen : FontEng;
    if (!face.isEmpty()) {
        QFont f = font();
        f.setFamily(face);
        setFont(f);
    }
    LoadMessageTable();
}

void TVhm::MmLangSetClick(QObject*)
{
    // The menu lists the installed language files; an item's position is the index it sets.
    const QStringList files = TLangFile::LanguageFiles(AppDir);
    const QList<QAction*> items = MmLangSet->menu()->actions();
    for (int i = 0; i < files.size() && i < items.size(); ++i) {
        items[i]->setText(TLangFile(AppFolders::DataFile(files[i])).EngName());
        SetTag(items[i], i);
        items[i]->setVisible(true);
    }
    LanguageItemsChecked(LangIndex);
}

void TVhm::MmLangChtClick(QObject* Sender)
{
    const int index = Tag(Sender);
    ApplyLanguageFile(this, index);
    if (index == LangIndex) {
        LanguageItemsChecked(LangIndex);
        return;
    }
    for (QWidget* form : QApplication::topLevelWidgets()) {
        if (form == this || form->objectName().isEmpty() || qobject_cast<QMenu*>(form)
            || qobject_cast<QDockWidget*>(form) || qobject_cast<QMdiSubWindow*>(form)
            || form->windowType() == Qt::Popup || form->windowType() == Qt::ToolTip)
            continue;
        ApplyLanguageFile(form, index);
    }
    LangIndex = index;
    // The forms above reloaded the messages with the old index: load the new language.
    LoadMessageTable();
    const QString oldTitle = AppTitle;
    AppTitle = MsgText(32);
    if (!oldTitle.isEmpty() && windowTitle().endsWith(oldTitle))
        setWindowTitle(windowTitle().chopped(oldTitle.size()) + AppTitle);
    LanguageItemsChecked(LangIndex);
    for (QDockWidget* tool : {FPageTree.data(), FObjInspector.data()})
        if (tool)
            ApplyLanguageFile(tool, LangIndex);
    if (FrmMsgShow)
        FrmMsgShow->setWindowTitle(MsgText(47));
    if (EditMode == 3 && HmPage)
        TbMemo_Lab->setText(MsgText(TbBmp->isChecked() ? 93 : 92));
    if (EditMode == 2)
        setWindowTitle(AppTitle + MsgText(194));
    for (THmPage* page : std::as_const(PgFormList))
        ApplyLanguageFile(page, LangIndex);
}

void TVhm::MmWriteLanClick(QObject*)
{
    SetTag(this, LangIndex);
    TLangFile::WriteLanFile(this, LangIndex);
}

void TVhm::MmVersionClick(QObject*)
{
    TAboutBox box(this, LangIndex);
    UiSeams::ExecDialog(box);
}

void TVhm::KveHelpClick(QObject*)
{
    HelpFile = AppDir + TDocOpener::HelpFile(LangIndex);
    TDocOpener::OpenInstalled(TDocOpener::HelpFile(LangIndex));
}

void TVhm::Change1Click(QObject*)
{
    HelpFile = AppDir + TDocOpener::ChangeLogFile(LangIndex);
    TDocOpener::OpenInstalled(TDocOpener::ChangeLogFile(LangIndex));
}

void TVhm::MmWinFontClick(QObject*)
{
    QFontDialog dlg(font(), this);
    if (UiSeams::ExecDialog(dlg) != QDialog::Accepted)
        return;
    const QFont chosen = dlg.selectedFont();
    setFont(chosen);
    if (MmObjInspector->isChecked() && FObjInspector) {
        FObjInspector->setFont(chosen);
        FObjInspector->update();
    }
    if (MmTreeView->isChecked() && FPageTree) {
        FPageTree->setFont(chosen);
        FPageTree->update();
    }
    update();
}

// ---- Project lifecycle ------------------------------------------------------------------

TVhm::TModelDialog TVhm::SelectModel;

namespace {
// Files above this size are not project files of any panel.
constexpr qint64 MaxPrjFileSize = 64 * 1024 * 1024;

QString WithoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return dir;
}

// A whole side file, or nothing when it is missing, unreadable or absurdly large.
std::optional<QByteArray> ReadSmallFile(const QString& path, bool* failed = nullptr)
{
    QFile f(path);
    if (!f.exists())
        return std::nullopt;
    if (!f.open(QIODevice::ReadOnly) || f.size() > MaxPrjFileSize) {
        if (failed)
            *failed = true;
        return std::nullopt;
    }
    return f.readAll();
}

qint64 Capacity(const TDeviceInfo* dev)
{
    if (!dev || dev->ObjDataAddrEnd <= dev->ObjDataAddr)
        return 0x30000;
    return qint64(dev->ObjDataAddrEnd) - qint64(dev->ObjDataAddr);
}

void ShowRefused(const QString& path, const QString& why)
{
    UiSeams::MessageBox(MsgText(502) + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                        + (why.isEmpty() ? QString() : QStringLiteral("\n(") + why + QLatin1Char(')')));
}

const char* const BackupExts[] = {".kve", ".Til", ".kve.Sta", ".rcp"};
}

std::unique_ptr<TDeviceInfo> TVhm::MakeDevInfo(int plcType, int panelModel, bool memOption)
{
    auto dev = std::make_unique<TDeviceInfo>();
    dev->LoadHmiList(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")));
    if (dev->LoadMachineList(AppFolders::DataFile(TVhm::MachineListFile(panelModel)))
        == TDeviceInfo::TLoadResult::OpenFailed)
        UiSeams::MessageBox(QString::fromLatin1(TDeviceInfo::MachineListOpenFail));
    dev->SelMachine(plcType);
    dev->LoadDevTable(plcType);
    dev->LoadHmiModel(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")), panelModel & 0x0F, memOption ? 1 : 0);
    return dev;
}

QString TVhm::PrjFolder() const
{
    if (!OpenDlg.InitialDir.isEmpty())
        return WithoutTrailingSlash(OpenDlg.InitialDir);
    return WithoutTrailingSlash(AppDir);
}

bool TVhm::ClosePrj()
{
    if (EditMode == 2)
        return SaveUserMenus() != 2;
    StopAutoSave();
    const bool open = !PgDataList.empty() || (StartPgData && !StartPgData->PgData.isEmpty());
    if (!open)
        return true;
    if (AutoSave)
        RestoreBackups();
    if (Modified || !HasFileName) {
        if (SaveDlg.FileName.isEmpty())
            SaveDlg.InitialDir = PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
        const auto answer = UiSeams::MessageBox(
            MsgText(31) + QDir::toNativeSeparators(SaveDlg.InitialDir),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question,
            MsgText(501));
        if (answer == QMessageBox::Yes) {
            if (BuildAndSave() == 2)
                return false;
        } else if (answer != QMessageBox::No) {
            return false;
        }
        MarcoReset();
    }
    if (!AutoSave && QFileInfo::exists(PrjFolder() + QStringLiteral("/~") + PrjName + QStringLiteral(".kve")))
        QFile::remove(PrjFolder() + QStringLiteral("/~") + PrjName + QStringLiteral(".Til"));
    return true;
}

void TVhm::ClearPrj()
{
    if (EditMode == 3 && !PgDataList.empty() && !PgFormList.isEmpty() && HmPage)
        SaveDockLayout();
    const QList<THmPage*> windows = PgFormList;
    PgFormList.clear();
    HmPage = nullptr;
    qDeleteAll(windows);
    PgDataList.clear();
    CurPgData = nullptr;
    UserMenuPages.clear();
    UserMenuPgDataList.clear();
    UserMenuOffsetList.clear();
    UserMenuFile.clear();
    PgOffsetList.clear();
    if (StartPgData)
        StartPgData->PgData.clear();
    VhmStaBar->ClearPanels();
    Prj.PanelSet = TPanelSetRec{};
    Prj.PanelSet.ComAddr = 1;
    delete FrmMsgShow.data();
    DevInfo.reset();
    DefPlcPort = 0;
    Prj.FunKeyTableReset();
    Prj.PasswordReset();
    Prj.BlkRWAllReset();
    Prj.InitSysResp();
    Prj.PgJmpClear();
    Prj.ClockValSetReset();
    Prj.ParaDataReset();
    Prj.HdrDevRefReset();
    Prj.InitPowerOnMacro();
    Prj.MarcoReset();
    Prj.RcpReset();
    FormActivate(this);
}

void TVhm::ImageBufAlloc()
{
    ImageBuf = QByteArray(Capacity(DevInfo.get()), char(0xFF));
}

qint64 TVhm::ImageCapacity() const
{
    return Capacity(DevInfo.get());
}

bool TVhm::BuildImage()
{
    return LayImage(true);
}

bool TVhm::LayImage(bool report)
{
    if (Modified && HmPage && HmPage->ObjList)
        HmPage->CompilePage();
    PgOffsetList.clear();
    ImageLen = 0;
    SysBlockLen = 0;
    const qint64 capacity = ImageCapacity();
    if (ImageBuf.size() != capacity)
        ImageBufAlloc();
    const QByteArray sys = TSysBlockWriter::SysToImage(Prj);
    if (sys.size() > capacity) {
        if (report)
            ShowMsg(26);
        return false;
    }
    ImageBuf.replace(0, sys.size(), sys);
    ImageLen = SysBlockLen = int(sys.size());
    bool fits = true;
    for (const auto& page : PgDataList) {
        const qsizetype len = page->PgData.size();
        if (capacity < qint64(ImageLen) + len) {
            if (report)
                ShowMsg(26);
            fits = false;
            break;
        }
        ImageBuf.replace(ImageLen, len, page->PgData);
        PgOffsetList << QString::number(ImageLen);
        ImageLen += int(len);
    }
    if (!PgDataList.empty())
        PgOffsetList << QString::number(ImageLen);
    return fits;
}

int TVhm::BuildAndSave()
{
    // A project file of an image cut short would lose the pages that did not fit.
    if (!BuildImage())
        return 2;
    return SavePrj();
}

void TVhm::NewPrjName()
{
    const QString folder = PrjFolder();
    for (int n = 0;; ++n) {
        PrjName = QStringLiteral("Kve%1").arg(n);
        if (!QFileInfo::exists(folder + QLatin1Char('/') + PrjName + QStringLiteral(".kve")))
            break;
    }
    OpenDlg.FileName = OpenDlg.InitialDir.isEmpty() ? PrjName + QStringLiteral(".kve") : PrjName;
}

void TVhm::SplitSaveName()
{
    const QString name = QDir::fromNativeSeparators(SaveDlg.FileName);
    const int cut = int(name.lastIndexOf(QLatin1Char('/')));
    SaveDlg.InitialDir = name.left(qMax(cut, 0));
    QString rest = name.mid(cut + 1);
    const int ext = int(rest.indexOf(QStringLiteral(".kve")));
    if (ext >= 0)
        rest.remove(ext, 4);
    PrjName = rest;
}

void TVhm::AddRecentFile(const QString& path)
{
    if (RecentFiles.contains(path))
        RecentFiles.removeAll(path);
    else if (RecentFiles.size() >= TKveIni::MaxRecentFiles)
        RecentFiles.removeAt(TKveIni::MaxRecentFiles - 1);
    RecentFiles.prepend(path);
    ShowRecentFiles();
}

void TVhm::CreatePageForm(int index)
{
    if (index < 0 || size_t(index) >= PgDataList.size())
        return;
    auto* page = new THmPage(MdiArea);
    page->PageNo = index;
    page->Title = PgDataList[size_t(index)]->Title;
    page->setWindowTitle(QString::number(index) + QLatin1Char(':') + page->Title);
    PgFormList.append(page);
    page->FormActivate(page);
    page->show();
    LoadModelBmp();
}

int TVhm::SavePrj()
{
    if (SaveDlg.FileName.isEmpty())
        SaveDlg.FileName = PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
    SplitSaveName();
    // A folder that has gone since it was chosen: ask for a new place.
    if (!SaveDlg.InitialDir.isEmpty() && !QFileInfo(SaveDlg.InitialDir).isDir())
        return SavePrjAs();
    const QStorageInfo disk(SaveDlg.InitialDir);
    if (!disk.isValid() || disk.bytesAvailable() < ImageLen) {
        ShowMsg(69);
        return 2;
    }
    if (!SaveDlg.FileName.isEmpty() && HasFileName) {
        if (PrjVersion != CurVersion)
            ShowMsg(102);
        if (!SavePrjFile(SaveDlg.InitialDir + QLatin1Char('/') + PrjName))
            return 2;
        RemoveBackups();
        if (Tag(this) != 15)
            ShowMsg(28);
        return 1;
    }
    return SavePrjAs();
}

int TVhm::SavePrjAs()
{
    SaveDlg.FileName = PrjName;
    SaveDlg.InitialDir = PrjFolder();
    if (!SaveDlg.Execute(this)) {
        SaveDlg.FileName = OpenDlg.FileName;
        return 2;
    }
    if (QFileInfo::exists(SaveDlg.FileName)) {
        const auto answer = UiSeams::MessageBox(QDir::toNativeSeparators(SaveDlg.FileName) + MsgText(77),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                QMessageBox::Question, MsgText(501));
        if (answer != QMessageBox::Yes)
            return 2;
    }
    SplitSaveName();
    const QStorageInfo disk(SaveDlg.InitialDir);
    if (!disk.isValid() || disk.bytesAvailable() < ImageLen) {
        ShowMsg(69);
        return 2;
    }
    if (!SavePrjFile(SaveDlg.InitialDir + QLatin1Char('/') + PrjName))
        return 2;
    OpenDlg.InitialDir = SaveDlg.InitialDir;
    OpenDlg.FileName = SaveDlg.InitialDir + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
    RemoveBackups();
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    return 1;
}

void TVhm::MmNewClick(QObject*)
{
    SaveDlg.FileName.clear();
    SetTag(this, 15);
    Prj.SysMacroLineCount = 0;
    Prj.PgMacroLineCount = 0;
    if (!ClosePrj())
        return;
    if (!PgFormList.isEmpty() && ((EditMode == 3 && HmPage) || EditMode == 1))
        SaveDockLayout();
    ClearPrj();
    NewPrjName();
    DefPlcPort = 0;
    MemOption = PanelModel == 1;
    if (!DevInfo)
        CreateDevInfo();
    if (SelectModel) {
        if (!SelectModel(this)) {
            FormActivate(this);
            return;
        }
    } else {
        LoadDevInfo();
        auto page = std::make_unique<PgDataStr>();
        PgDataList.push_back(std::move(page));
        CreatePageForm(0);
        setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    }
    LoadDockLayout();
    ImageBufAlloc();
    Prj.ClockValSetReset();
    Prj.ParaDataReset();
    Prj.HdrDevRefReset();
    Prj.FunKeyTableReset();
    Prj.BlkRWAllReset();
    Prj.InitSysResp();
    Prj.RcpReset();
    Prj.InitPowerOnMacro();
    Prj.MarcoReset();
    Modified = false;
    Compiled = false;
    HasFileName = false;
    PrjVersion = CurVersion;
    ShowPrjStatus();
    ShowModelTools();
    StartAutoSave();
    EditMode = 3;
    if (HmPage)
        HmPage->FormActivate(HmPage);
    FormActivate(this);
}

void TVhm::ShowPrjStatus()
{
    VhmStaBar->SetPanelText(2, QString());
    QString driver, model;
    if (DevInfo) {
        if (DevInfo->MachineIndex >= 0 && DevInfo->MachineIndex < DevInfo->MachineNames.size())
            driver = DevInfo->MachineNames[DevInfo->MachineIndex];
        const int m = PanelModel & 0x0F;
        if (m < DevInfo->HmiList.size())
            model = DevInfo->HmiList[m];
    }
    VhmStaBar->SetPanelText(3, QStringLiteral("Device Type: ") + driver);
    VhmStaBar->SetPanelText(4, QStringLiteral("Machine Type: ") + model);
}

void TVhm::TbOpenClick(QObject*)
{
    SaveDlg.FileName.clear();
    SetTag(this, 15);
    if (!ClosePrj())
        return;
    OpenDlg.FileName = PrjName;
    // Cancelling leaves the project as it was, flags and auto-save included.
    if (!OpenDlg.Execute(this)) {
        if (AutoSaveInterval() && EditMode != 2 && !PgDataList.empty())
            AutoSaveTimer->start(SaveTimeInterval * 60000);
        FormActivate(this);
        return;
    }
    Prj.SysMacroLineCount = 0;
    Prj.PgMacroLineCount = 0;
    if (!PgFormList.isEmpty() && HmPage)
        SaveDockLayout();
    if (!QFileInfo(OpenDlg.FileName).isFile()) {
        ClearPrj();
        ShowMsg(82);
        return;
    }
    if (!LoadPrjFile()) {
        FormActivate(this);
        return;
    }
    EditMode = 3;
    LoadDockLayout();
    CheckPrj();
    AddRecentFile(PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve"));
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    HasFileName = true;
    Compiled = false;
    StartAutoSave();
    FormActivate(this);
}

void TVhm::MmFile1Click(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    SaveDlg.FileName.clear();
    if (!ClosePrj())
        return;
    if (!PgFormList.isEmpty() && HmPage)
        SaveDockLayout();
    const QString path = item->data().toString();
    if (!QFileInfo(path).isFile()) {
        ClearPrj();
        ShowMsg(82);
        return;
    }
    OpenDlg.FileName = path;
    EditMode = 3;
    if (!LoadPrjFile()) {
        StartAutoSave();
        FormActivate(this);
        return;
    }
    LoadDockLayout();
    CheckPrj();
    StartAutoSave();
    if (PgDataList.empty())
        MmAddPgClick(this);
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    AddRecentFile(PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve"));
    FormActivate(this);
}

void TVhm::TbSaveClick(QObject*)
{
    if (EditMode == 2) {
        SaveUserMenus();
        return;
    }
    if (!BuildImage())
        return;
    SetTag(this, 0);
    SavePrj();
}

void TVhm::MmSaveAsClick(QObject*)
{
    if (!BuildImage())
        return;
    SetTag(this, 0);
    if (SavePrjAs() == 2)
        return;
    Modified = false;
    Compiled = true;
    HasFileName = true;
}

void TVhm::MmClosePrjClick(QObject*)
{
    if (!ClosePrj())
        return;
    if (!PgDataList.empty() && ((EditMode == 3 && HmPage) || EditMode == 1))
        SaveDockLayout();
    ClearPrj();
    FormActivate(this);
    PrjName.clear();
    setWindowTitle(AppTitle);
    EditMode = 3;
}

// ---- Project file and side files ------------------------------------------------------

bool TVhm::SavePrjFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    QString kve = path, til = path + QStringLiteral(".Til"), sta, rcp = path;
    const int log = int(path.indexOf(QStringLiteral(".log")));
    if (SimuSave) {
        sta = path + QStringLiteral(".Sta");
    } else if (log >= 0) {
        til = path.left(log) + QStringLiteral(".Til");
        sta = path + QStringLiteral(".Sta");
    } else {
        kve = path + QStringLiteral(".kve");
        sta = kve + QStringLiteral(".Sta");
    }

    TPrjHeader h;
    h.PlcType = PlcType;
    h.PanelModel = PanelModel;
    h.HmiStation = HmiStation;
    h.PortNo = quint8(ComPortNo);
    h.Baud = quint32(MMICom->baudRate());
    h.PanelSet = Prj.PanelSet;
    h.HdrDevRef = Prj.HdrDevRef;
    h.UserPwd = Prj.UserPwd;
    if (DevInfo) {
        h.ComLine1 = DevInfo->ComLine1;
        h.ComLine2 = DevInfo->ComLine2;
        h.ComLine3 = DevInfo->ComLine3;
        h.ComLine4Low = quint8(DevInfo->ComLine4 & 0xFF);
    }
    h.DefPlcPort = DefPlcPort;
    h.EnableUD = MmEnableUD->isChecked();
    h.DefPlcStation = DefPlcStation;
    h.PagesCurrent = PagesCurrent;
    const QScreen* screen = QGuiApplication::primaryScreen();
    h.Dpi = quint8(screen ? qRound(screen->logicalDotsPerInchX()) : 96);

    std::vector<int> offsets;
    for (const QString& o : PgOffsetList)
        offsets.push_back(o.toInt());
    const QByteArray bytes = TPrjFile::EncodeHeader(h) + TPrjFile::EncodeBlocks(ImageBuf, SysBlockLen, offsets);
    auto failed = [this](const QString& file) {
        SetTag(this, 15);
        UiSeams::MessageBox(QFileInfo(file).fileName() + QLatin1Char(' ') + MsgText(451));
        return false;
    };
    if (!TSafeFile::Write(kve, bytes))
        return failed(kve);

    if (!SaveRcpFile(path))
        return failed(RcpFileName(path));
    QStringList titles;
    for (const auto& page : PgDataList)
        titles << page->Title;
    if (!TSafeFile::Write(til, TPrjFile::EncodeTitles(titles)))
        return failed(til);
    if (StartPgData && !StartPgData->PgData.isEmpty()
        && !TSafeFile::Write(sta, TPrjFile::EncodeStartFile(StartPgData->PgData)))
        return failed(sta);
    // Only a project whose every file is on disk counts as saved.
    Modified = false;
    HasFileName = true;
    PrjVersion = CurVersion;
    return true;
}

QString TVhm::RcpFileName(const QString& path) const
{
    if (path.contains(QStringLiteral(".rcp")))
        return path;
    const int log = int(path.indexOf(QStringLiteral(".log")));
    if (log >= 0 && !SimuSave)
        return path.left(log) + QStringLiteral(".rcp");
    return path + QStringLiteral(".rcp");
}

bool TVhm::SaveRcpFile(const QString& path)
{
    const QString file = RcpFileName(path);
    const TRcpRec* rec = Prj.RcpRec.get();
    if (!rec || rec->WordsPerRcp <= 0 || rec->RcpCount <= 0) {
        // A log copy must not keep the recipe of an earlier project.
        if (path.contains(QStringLiteral("/Log/")) && path.contains(QStringLiteral(".log")))
            QFile::remove(file);
        return true;
    }
    TRcpFileData data;
    data.WordsPerRcp = qMin(rec->WordsPerRcp, TPrjFile::MaxRcpWords);
    data.RcpCount = qMin(rec->RcpCount, TPrjFile::MaxRcpCount);
    data.Values = Prj.RcpData;
    return TSafeFile::Write(file, TPrjFile::EncodeRcp(data));
}

bool TVhm::LoadRcpFile(const QString& path)
{
    const QString file = path.contains(QStringLiteral(".rcp")) ? path : path + QStringLiteral(".rcp");
    bool unreadable = false;
    const std::optional<QByteArray> bytes = ReadSmallFile(file, &unreadable);
    if (!bytes) {
        if (unreadable)
            ShowRefused(file, QString());
        return !unreadable;
    }
    QString why;
    const std::optional<TRcpFileData> rcp = TPrjFile::DecodeRcp(*bytes, &why);
    if (!rcp) {
        ShowRefused(file, why);
        return false;
    }
    if (!Prj.RcpRec)
        Prj.RcpCreate();
    Prj.RcpRec->WordsPerRcp = rcp->WordsPerRcp;
    Prj.RcpRec->RcpCount = rcp->RcpCount;
    Prj.RcpData.assign(TPrjData::RcpValues, 0);
    std::copy(rcp->Values.begin(), rcp->Values.end(), Prj.RcpData.begin());
    return true;
}

bool TVhm::LoadPrjFile()
{
    const QFileInfo chosen(OpenDlg.FileName);
    const QString folder = chosen.absolutePath();
    QString name = chosen.fileName();
    QString prjName = name;
    const int ext = int(prjName.indexOf(OpenDlg.DefaultExt.startsWith(QLatin1Char('.')) ? OpenDlg.DefaultExt
                                                                                       : QStringLiteral(".kve")));
    if (ext >= 0)
        prjName.remove(ext, 4);

    QString readPath = chosen.absoluteFilePath();
    bool fromBackup = false;
    const QString backup = folder + QStringLiteral("/~") + name;
    if (QFileInfo::exists(backup)) {
        const auto answer = UiSeams::MessageBox(MsgText(121) + QDir::toNativeSeparators(backup) + QLatin1Char('?'),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                                                MsgText(501));
        if (answer == QMessageBox::Yes) {
            readPath = backup;
            fromBackup = true;
        }
    }

    // Everything is read and checked aside; the open project changes only after that.
    QFile file(readPath);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowRefused(readPath, file.errorString());
        return false;
    }
    if (file.size() > MaxPrjFileSize) {
        ShowRefused(readPath, QStringLiteral("too large"));
        return false;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const std::optional<TPrjHeader> header = TPrjFile::DecodeHeader(bytes);
    if (!header) {
        ShowRefused(readPath, QStringLiteral("shorter than its header"));
        return false;
    }
    const int version = header->Version;
    {
        // Formats whose record reader is not installed are refused here.
        TRecReader reader(version);
        if (!reader.Load())
            return false;
    }
    const bool memOption = header->StoredModel == 1;
    std::unique_ptr<TDeviceInfo> dev = MakeDevInfo(header->PlcType, header->PanelModel, memOption);
    const qint64 capacity = Capacity(dev.get());
    QString why;
    std::optional<TPrjBlocks> blocks = TPrjFile::DecodeBlocks(bytes, version, capacity, &why);
    if (!blocks) {
        ShowRefused(readPath, why);
        return false;
    }
    const QString base = folder + QLatin1Char('/') + prjName;
    std::optional<QStringList> titles;
    if (const auto til = ReadSmallFile(base + QStringLiteral(".Til")))
        titles = TPrjFile::DecodeTitles(*til, int(blocks->Pages.size()));
    bool unreadable = false;
    std::optional<TRcpFileData> rcp;
    if (const auto rcpBytes = ReadSmallFile(base + QStringLiteral(".rcp"), &unreadable)) {
        rcp = TPrjFile::DecodeRcp(*rcpBytes, &why);
        if (!rcp) {
            ShowRefused(base + QStringLiteral(".rcp"), why);
            return false;
        }
    }
    std::optional<QByteArray> start;
    if (const auto staBytes = ReadSmallFile(base + QStringLiteral(".kve.Sta"), &unreadable)) {
        start = TPrjFile::DecodeStartFile(*staBytes, capacity, &why);
        if (!start) {
            ShowRefused(base + QStringLiteral(".kve.Sta"), why);
            return false;
        }
    }
    if (unreadable) {
        ShowRefused(base, QStringLiteral("a side file cannot be read"));
        return false;
    }

    // ---- the file holds together: it becomes the project ----
    OpenDlg.InitialDir = folder;
    PrjName = prjName;
    PgOffsetList.clear();
    ClearPrj();
    Modified = false;
    Compiled = false;
    HasFileName = true;
    PlcType = header->PlcType;
    PanelModel = header->PanelModel;
    PrjVersion = version;
    HmiStation = header->HmiStation;
    MemOption = memOption;
    Prj.PanelSet = header->PanelSet;
    ShowModelTools();
    Prj.UserPwd = header->UserPwd;
    DevInfo = std::move(dev);
    ImageBufAlloc();
    Prj.FunKeyTableReset();
    Prj.BlkRWAllReset();
    Prj.InitSysResp();
    Prj.PgJmpClear();
    Prj.ClockValSetReset();
    Prj.RcpReset();
    Prj.ParaDataReset();
    Prj.InitPowerOnMacro();
    Prj.MarcoReset();
    DevInfo->ComLine1 = header->ComLine1;
    DevInfo->ComLine2 = header->ComLine2;
    DevInfo->ComLine3 = header->ComLine3;
    DefPlcPort = header->DefPlcPort;
    ShowPrjStatus();
    if (version >= 107 && (PanelModel & 0x0F) >= 7)
        DevInfo->ComLine4 = (DevInfo->ComLine4 & ~0xFFu) | header->ComLine4Low;
    MmEnableUD->setChecked(header->EnableUD);
    if (header->HasDefPlcStation)
        DefPlcStation = header->DefPlcStation;
    PagesCurrent = header->PagesCurrent;
    AuthorDpi = header->Dpi;
    SysBlockLen = 0;
    if (version >= 102) {
        ImageBuf.replace(0, blocks->SysBlock.size(), blocks->SysBlock);
        SysBlockLen = int(blocks->SysBlock.size());
        DataToSysBlk(ImageBuf, 0, SysBlockLen);
    }
    for (size_t i = 0; i < blocks->Pages.size(); ++i) {
        PgOffsetList << QString::number(blocks->Starts[i]);
        ImageBuf.replace(blocks->Starts[i], blocks->Pages[i].size(), blocks->Pages[i]);
        auto page = std::make_unique<PgDataStr>();
        page->PgData = std::move(blocks->Pages[i]);
        if (titles && i < size_t(titles->size()))
            page->Title = titles->at(int(i));
        PgDataList.push_back(std::move(page));
    }
    if (!PgDataList.empty())
        PgOffsetList << QString::number(blocks->ImageLen);
    ImageLen = blocks->ImageLen;
    if (rcp) {
        Prj.RcpRec->WordsPerRcp = rcp->WordsPerRcp;
        Prj.RcpRec->RcpCount = rcp->RcpCount;
        std::copy(rcp->Values.begin(), rcp->Values.end(), Prj.RcpData.begin());
    }

    const int n = int(PgDataList.size());
    bool all = true;
    if ((PagesCurrent || PrjVersion == CurVersion || n >= 100) && n > 1)
        all = false;
    else if (n > 120)
        all = ShowMsg(297, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (all) {
        const bool recompile = PrjVersion <= 104 || !PagesCurrent;
        for (int i = 0; i < n; ++i) {
            CreatePageForm(i);
            if (recompile && HmPage && HmPage->ObjList)
                HmPage->CompilePage();
        }
        PagesCurrent = true;
        PrjVersion = CurVersion;
        if (!PgFormList.isEmpty())
            PgFormList.first()->FormActivate(PgFormList.first());
    } else if (n > 0) {
        CreatePageForm(0);
    }
    SysBlockLen = 0;
    BuildImage();
    if (start)
        StartPgData->PgData = *start;
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    if (fromBackup)
        Modified = true;
    return true;
}

// ---- Auto-save ----------------------------------------------------------------------------

void TVhm::StartAutoSave()
{
    // User-menu pages leave the project empty: no copy of that may replace its backups.
    if (!AutoSaveInterval() || EditMode == 2 || PgDataList.empty())
        return;
    if (BuildImage())
        SavePrjFile(PrjFolder() + QStringLiteral("/~") + PrjName);
    AutoSaveTimer->start(SaveTimeInterval * 60000);
}

void TVhm::StopAutoSave()
{
    AutoSaveTimer->stop();
}

void TVhm::AutoSaveTimerProc()
{
    if (!Modified || EditMode == 2 || PgDataList.empty())
        return;
    if (BuildImage())
        SavePrjFile(PrjFolder() + QStringLiteral("/~") + PrjName);
}

bool TVhm::AutoSaveBeforeCompile()
{
    if (!BuildImage())
        return false;
    if (AutoSave && EditMode != 2 && !PgDataList.empty())
        SavePrjFile(PrjFolder() + QStringLiteral("/~") + PrjName);
    return true;
}

void TVhm::RestoreBackups()
{
    const QString folder = PrjFolder();
    for (const char* ext : BackupExts) {
        const QString backup = folder + QStringLiteral("/~") + PrjName + QLatin1String(ext);
        const QString target = folder + QLatin1Char('/') + PrjName + QLatin1String(ext);
        if (!QFileInfo::exists(backup))
            continue;
        // A copy older than the project's own file never replaces it.
        const QFileInfo b(backup), t(target);
        if (!Modified && (!t.exists() || b.lastModified() >= t.lastModified()))
            if (const auto bytes = ReadSmallFile(backup))
                TSafeFile::Write(target, *bytes);
        QFile::remove(backup);
    }
}

void TVhm::RemoveBackups()
{
    if (SaveDlg.InitialDir.isEmpty())
        return;
    for (const char* ext : BackupExts)
        QFile::remove(WithoutTrailingSlash(SaveDlg.InitialDir) + QStringLiteral("/~") + PrjName + QLatin1String(ext));
}

void TVhm::MmAutoSaveClick(QObject*)
{
    StopAutoSave();
    TFrmAutoSaveSet dlg(this);
    dlg.Load(AutoSave, SaveTimeInterval);
    if (UiSeams::ExecDialog(dlg) == QDialog::Accepted)
        dlg.Store(AutoSave, SaveTimeInterval);
    if (AutoSaveInterval() && EditMode != 2 && !PgDataList.empty())
        AutoSaveTimer->start(SaveTimeInterval * 60000);
}

// ---- Panel model set-up and user-menu pages ------------------------------------------

QString TVhm::MachineListFile(int panelModel)
{
    switch (panelModel) {
    case 0: return QStringLiteral("HMI/MachineList_31.hmi");
    case 1: return QStringLiteral("HMI/MachineList_17.hmi");
    case 2: return QStringLiteral("HMI/MachineList_31_NX_K.hmi");
    case 3: return QStringLiteral("HMI/MachineList_31_NX3.hmi");
    case 4: return QStringLiteral("HMI/MachineList_31_RM_K.hmi");
    case 5:
    case 6: return QStringLiteral("HMI/MachineList_31_RM_HV.hmi");
    case 7: return QStringLiteral("HMI/MachineList_39.hmi");
    case 8: return QStringLiteral("HMI/MachineList_76.hmi");
    case 9: return QStringLiteral("HMI/MachineList_CKeyPad.hmi");
    default: return QStringLiteral("HMI/MachineList.hmi");
    }
}

void TVhm::CreateDevInfo()
{
    DevInfo = std::make_unique<TDeviceInfo>();
    DevInfo->LoadHmiList(AppFolders::DataFile(QStringLiteral("HMI/HMI.hmi")));
    if (DevInfo->LoadMachineList(AppFolders::DataFile(MachineListFile(PanelModel)))
        == TDeviceInfo::TLoadResult::OpenFailed)
        UiSeams::MessageBox(QString::fromLatin1(TDeviceInfo::MachineListOpenFail));
}

void TVhm::LoadDevInfo()
{
    DevInfo = MakeDevInfo(PlcType, PanelModel, MemOption);
}

QString TVhm::ModelBmpFile(int panelModel, float defaultPageSize)
{
    const int key = (QString::number(panelModel) + QString::number(double(defaultPageSize), 'g', 6)).toInt();
    switch (key) {
    case 2:
    case 92: return QStringLiteral("Kiv31S_2.bmp");
    case 94: return QStringLiteral("Kiv31S_4.bmp");
    case 4: case 24: case 34: case 44: case 54: case 64: return QStringLiteral("Kiv31S_NX_4.bmp");
    case 22: case 32: case 42: case 52: case 62: return QStringLiteral("Kiv31S_NX_2.bmp");
    case 12: return QStringLiteral("Kiv17S_2.bmp");
    case 14: return QStringLiteral("Kiv17S_4.bmp");
    case 72: return QStringLiteral("Kiv39S_2.bmp");
    case 74: return QStringLiteral("Kiv39S_4.bmp");
    case 82: return QStringLiteral("Kiv76S_2.bmp");
    default: return QString();
    }
}

void TVhm::LoadModelBmp()
{
    if (!HmPage)
        return;
    const QSize size = HmPage->ClientSize();
    ModelBmp = QImage(size, QImage::Format_RGB32);
    ModelBmp.fill(Qt::white);
    const QString name = DevInfo ? ModelBmpFile(PanelModel, DevInfo->Default_PageSize) : QString();
    const QString path = name.isEmpty() ? QString() : AppFolders::DataFile(name);
    QImage picture;
    if (!path.isEmpty() && picture.load(path)) {
        QPainter p(&ModelBmp);
        p.drawImage(0, 0, picture);
    }
}

bool TVhm::BitDevAllowed() const
{
    return PlcType != 4 && PlcType != 6 && PlcType != 41 && PlcType != 42;
}

void TVhm::ShowModelTools()
{
    const int model = PanelModel & 0x0F;
    auto show = [](std::initializer_list<QAction*> items, bool visible) {
        for (QAction* a : items)
            a->setVisible(visible);
    };
    if (model == 1) {
        show({TbCirMeter, TbCurves, TbXyCurve, MmCurve, MmXY}, false);
        show({MmMsg, MmBit, MmActBmp, MmMeter, MmLight}, true);
        SetTag(TbBit, 3);
    } else if (model == 9) {
        show({TbCirMeter, TbCurves, TbXyCurve, TbActBmp, TbBit, TbMsg, TbValRange, MmMsg, MmBit, MmActBmp,
              MmMeter, MmCurve, MmXY, MmLight},
             false);
        SetTag(TbBit, 3);
    } else if (model == 6) {
        show({TbCurves, TbXyCurve}, false);
    } else {
        show({TbCirMeter, TbCurves, TbXyCurve, TbValRange, MmMeter, MmCurve, MmXY, MmMsg, MmBit, MmActBmp, MmLight},
             true);
        SetTag(TbBit, 3);
    }
    if (PanelModel != 9) {
        SetTag(MmBit, Tag(TbBit));
        show({MmBit, TbBit}, BitDevAllowed());
    }
    show({TbQuickKey, ToolButton7}, PlcType == 200);
}

namespace {
const char* const MenuSeriesOpen[] = {"Kiv-31", "Kiv-17", "Kiv-39", "Kiv-76"};

QString UserMenuPath(const QString& series)
{
    return QStringLiteral("UserMenu/") + series + QStringLiteral("/UserMenu.Men");
}
}

void TVhm::Kiv311Click(QObject* Sender)
{
    SetTag(this, 15);
    if (!ClosePrj())
        return;
    if (!PgFormList.isEmpty() && EditMode == 3)
        SaveDockLayout();
    ClearPrj();
    int series = Sender ? Tag(Sender) : 0;
    if (series < 0 || series > 3)
        series = 0;
    const QString rel = UserMenuPath(QLatin1String(MenuSeriesOpen[series]));
    const QString path = AppFolders::UserOrDataFile(rel);
    Prj.RcpReset();
    if (!QFileInfo(path).isFile()) {
        UiSeams::MessageBox(MsgText(86) + QStringLiteral("\n\n") + MsgText(131));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxPrjFileSize) {
        ShowRefused(path, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::optional<TPrjHeader> header = TPrjFile::DecodeHeader(bytes);
    if (!header) {
        ShowRefused(path, QStringLiteral("shorter than its header"));
        return;
    }
    // The user-menu file keeps its own model numbering.
    const int model = header->StoredModel;
    std::unique_ptr<TDeviceInfo> dev = MakeDevInfo(header->PlcType, model, model == 1);
    QString why;
    std::optional<TPrjBlocks> blocks = TPrjFile::DecodeBlocks(bytes, header->Version, Capacity(dev.get()), &why);
    if (!blocks) {
        ShowRefused(path, why);
        return;
    }
    EditMode = 2;
    LoadToolBarPos();
    PagesCurrent = bytes.at(511) != 0;
    PlcType = header->PlcType;
    PanelModel = model;
    MemOption = model == 1;
    DevInfo = std::move(dev);
    ImageBufAlloc();
    PrjVersion = header->Version;
    HmiStation = header->HmiStation;
    SysBlockLen = int(blocks->SysBlock.size());
    int offset = SysBlockLen;
    for (QByteArray& block : blocks->Pages) {
        UserMenuOffsetList << QString::number(offset);
        offset += int(block.size());
        auto entry = std::make_unique<PgDataStr>();
        entry->PgData = std::move(block);
        UserMenuPgDataList.push_back(std::move(entry));
    }
    UserMenuOffsetList << QString::number(offset);
    ImageLen = offset;
    PagesCurrent = true;
    UserMenuFile = rel;
    Modified = false;
    setWindowTitle(AppTitle + MsgText(194));
    MmClosePrj->setEnabled(true);
}

int TVhm::SaveUserMenus()
{
    const qint64 capacity = Capacity(DevInfo.get());
    PgOffsetList.clear();
    ImageLen = 0;
    ImageBufAlloc();
    for (const auto& page : UserMenuPgDataList) {
        if (ImageLen + page->PgData.size() > capacity) {
            ShowMsg(26);
            return 2;
        }
        ImageBuf.replace(ImageLen, page->PgData.size(), page->PgData);
        PgOffsetList << QString::number(ImageLen);
        ImageLen += int(page->PgData.size());
    }
    if (!UserMenuPgDataList.empty())
        PgOffsetList << QString::number(ImageLen);
    if (!Modified)
        return 7;
    const auto answer = UiSeams::MessageBox(MsgText(31) + MsgText(194) + QLatin1Char('?'),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Question, MsgText(501));
    if (answer == QMessageBox::Cancel || (answer != QMessageBox::Yes && answer != QMessageBox::No))
        return 2;
    if (answer == QMessageBox::No)
        return 7;
    // Written back to the series it was opened from, in the user's folder.
    const QString series = QLatin1String(MenuSeriesOpen[0]);
    const QString target = AppFolders::UserFile(UserMenuFile.isEmpty() ? UserMenuPath(series) : UserMenuFile);
    QDir().mkpath(QFileInfo(target).absolutePath());
    TByteWriter w;
    w.U16LE(quint16(PlcType));
    w.U16LE(quint16(PanelModel & 0x0F));
    w.U32LE(quint32(CurVersion));
    w.U8(HmiStation);
    w.U8(quint8(ComPortNo));
    w.U32LE(quint32(MMICom->baudRate()));
    w.U8(MMICom->parity() == QSerialPort::NoParity ? 0 : MMICom->parity() == QSerialPort::OddParity ? 1
         : MMICom->parity() == QSerialPort::EvenParity ? 2 : MMICom->parity() == QSerialPort::MarkParity ? 3 : 4);
    w.U8(MMICom->stopBits() == QSerialPort::TwoStop ? 2 : 1);
    w.U8(quint8(MMICom->dataBits()));
    w.Fill(0, 511 - w.Pos());
    w.U8(PagesCurrent ? 1 : 0);
    std::vector<int> offsets;
    for (const QString& o : PgOffsetList)
        offsets.push_back(o.toInt());
    const QByteArray bytes = w.Data() + TPrjFile::EncodeBlocks(ImageBuf, 0, offsets);
    if (!TSafeFile::Write(target, bytes)) {
        UiSeams::MessageBox(QDir::toNativeSeparators(target) + QLatin1Char(' ') + MsgText(451));
        return 2;
    }
    Modified = false;
    PrjVersion = CurVersion;
    return 6;
}

int TVhm::SysToImage()
{
    const QByteArray block = TSysBlockWriter::SysToImage(Prj);
    if (ImageBuf.size() < block.size())
        ImageBuf.append(QByteArray(block.size() - ImageBuf.size(), char(0xFF)));
    ImageBuf.replace(0, block.size(), block);
    return int(block.size());
}

bool TVhm::DataToSysBlk(const QByteArray& buf, int start, int end)
{
    if (start < 0 || end < start || end > buf.size())
        return false;
    TRecReader reader(PrjVersion);
    if (!reader.Load())
        return false;
    return TSysBlockReader::DataToSysBlk(Prj, reader.Entries(), QByteArrayView(buf).sliced(start, end - start))
        .Complete;
}

bool TVhm::ImageSizeOver(int extra)
{
    if (PgDataList.empty())
        return false;
    // A modified active page counts at the size it would be stored with now.
    qsizetype active = -1;
    if (Modified && HmPage && HmPage->ObjList && HmPage->PageNo >= 0)
        active = HmPage->PageNo;
    const qint64 capacity = TPageEnv::FromProject().ImageCapacity();
    qint64 sum = TSysBlockWriter::SysToImage(Prj).size();
    for (size_t i = 0; i < PgDataList.size(); ++i) {
        qint64 len = PgDataList[i]->PgData.size();
        if (qsizetype(i) == active) {
            const std::vector<TKivObj*> objs = TPageWriter::Ptrs(*HmPage);
            len = TPageWriter::PageBlock(*HmPage, &objs, true, PanelModel).size();
        }
        if (capacity < sum + len + extra) {
            ShowMsg(26);
            return true;
        }
        sum += len;
    }
    return false;
}

void TVhm::SetObjTypeName(TKivObj* obj) const
{
    if (!obj)
        return;
    const int t = obj->ObjType;
    int msg = 0;
    if ((t >= 1 && t <= 10) || (t >= 12 && t <= 16))
        msg = t + 35;
    else if (t == 11)
        msg = 142;
    else if (t == 17)
        msg = 71;
    else if (t == 18)
        msg = 52;
    else if (t == 19)
        msg = 70;
    else if (t == 20)
        msg = 91;
    else if (t == 22 || t == 23) {
        // A numeric object with an operation chain names it.
        const auto* ops = dynamic_cast<const TOpList*>(obj);
        const bool chain = ops && ops->OpCount > 0;
        msg = t == 22 ? (chain ? 197 : 37) : (chain ? 198 : 91);
    }
    if (msg != 0)
        obj->InfoTxt = MsgList.Text(msg);
}

void TVhm::MmMenuSetClick(QObject*) {}
// ---- Compile, Compile All and the project check -----------------------------------------

bool MacroTextRestart = false;

int (*TVhm::ScreenDpi)(const TVhm*) = [](const TVhm* v) { return v->logicalDpiX(); };

namespace {
// The records of a stored page block: big-endian tag at 0 and length at 2. A length that
// cannot frame a record (below 4 or beyond the block) ends the walk of that block.
template <typename F>
void WalkRecords(QByteArray& block, F&& visit)
{
    const qsizetype size = block.size();
    qsizetype pos = 0;
    while (size - pos >= 4) {
        const auto* d = reinterpret_cast<const uchar*>(block.constData()) + pos;
        const quint16 tag = quint16((d[0] << 8) | d[1]);
        const qsizetype len = (d[2] << 8) | d[3];
        if (len < 4 || len > size - pos)
            break;
        visit(tag, pos, len);
        pos += len;
    }
}

quint16 U16At(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return 0;
    return quint16((uchar(b[at]) << 8) | uchar(b[at + 1]));
}

quint8 U8At(const QByteArray& b, qsizetype at)
{
    return at >= 0 && at < b.size() ? quint8(b[at]) : 0;
}

// A device address inside a record becomes "none" (-1); room for it is checked.
void ClearAddr(QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return;
    b.replace(at, 4, QByteArray(4, char(0xFF)));
}

// The zero-terminated name inside a record, at most up to the record's end.
QString NameAt(const QByteArray& b, qsizetype at, qsizetype end)
{
    if (at < 0 || at >= end)
        return QString();
    qsizetype stop = at;
    while (stop < end && b[stop] != '\0')
        ++stop;
    return CodePage::FromLegacy(b.mid(at, stop - at));
}

QString NoAccel(QString text)
{
    return text.remove(QLatin1Char('&'));
}
}

QString TVhm::LogDir()
{
    return AppFolders::UserDir() + QStringLiteral("Log");
}

void TVhm::ValToOPValType()
{
    for (const auto& page : PgDataList) {
        if (page->PgData.isEmpty())
            continue;
        WalkRecords(page->PgData, [&](quint16 tag, qsizetype pos, qsizetype) {
            quint16 to = 0;
            if (tag == 20 || tag == 23)
                to = 23;
            else if (tag == 2 || tag == 22)
                to = 22;
            if (to != 0 && to != tag)
                page->PgData[pos + 1] = char(to);
        });
    }
}

bool TVhm::UserLevelUsed(qint32 level) const
{
    if (level == 0)
        return true;
    return std::any_of(Prj.UserPwd.begin(), Prj.UserPwd.end(),
                       [level](const TUserPwdRec& p) { return p.Level == level; });
}

bool TVhm::FontCheck(QString& name)
{
    // Face names match as the desktop's font enumeration does: without regard to case.
    const QStringList faces = QFontDatabase::families();
    auto installed = [&faces](const QString& n) {
        return std::any_of(faces.begin(), faces.end(),
                           [&n](const QString& f) { return f.compare(n, Qt::CaseInsensitive) == 0; });
    };
    if (!name.isEmpty() && installed(name))
        return true;
    // An empty name names no face.
    for (QString part = name.chopped(name.isEmpty() ? 0 : 1); !part.isEmpty(); part.chop(1)) {
        if (installed(part)) {
            name = part;
            return true;
        }
    }
    return false;
}

bool TVhm::CheckPrj()
{
    QStringList findings;
    bool errors = false;
    auto error = [&](const QString& line) {
        findings << line;
        errors = true;
    };
    if (AuthorDpi != 0 && ScreenDpi(this) != AuthorDpi)
        findings << MsgText(118);

    const int keys = std::min<int>(Prj.FunKeyCount(), int(Prj.SysFunKey.size()));
    for (int k = 0; k < keys; ++k) {
        if (!Prj.SysFunKeyUsed[size_t(k)])
            continue;
        TFunKeyRec& key = Prj.SysFunKey[size_t(k)];
        if (!UserLevelUsed(key.UserLevel))
            error(MsgText(108) + QString::number(k) + QStringLiteral(" - ") + MsgText(107));
        if (key.BtnType == 11)
            key.WrAddr = key.RdAddr = key.NtAddr = -1;
    }

    const QString textName = TbStTxt->toolTip(), msgName = TbMsg->toolTip(), lampName = TbLighter->toolTip();
    const QString btnName = NoAccel(MmBtn->text()), inputName = NoAccel(MmInputVal->text());
    for (size_t pg = 0; pg < PgDataList.size(); ++pg) {
        QByteArray& b = PgDataList[pg]->PgData;
        const QString pageTxt = MsgText(142) + QString::number(pg) + QStringLiteral(": ");
        WalkRecords(b, [&](quint16 tag, qsizetype at, qsizetype len) {
            const qsizetype end = at + len;
            auto in = [&](qsizetype off, int n) { return off + n <= len; };
            if (tag == 1001) {
                if (!in(38, 1))
                    return;
                const int keyIndex = U8At(b, at + 33);
                if (!UserLevelUsed(U8At(b, at + 34)))
                    error(pageTxt + MsgText(109) + QString::number(keyIndex) + QStringLiteral(" - ") + MsgText(107));
                const quint8 type = U8At(b, at + 38);
                if (type >= 11 && type <= 13)
                    for (int off : {4, 13, 22})
                        ClearAddr(b, at + off);
                return;
            }
            if (tag < 1 || tag > 25 || !in(6, 2))
                return;
            auto prefix = [&](const QString& kind, const char* close) {
                return pageTxt + kind + QStringLiteral(" [") + QString::number(U16At(b, at + 4)) + QLatin1Char(',')
                       + QString::number(U16At(b, at + 6)) + QLatin1String(close);
            };
            if (tag == 1 || tag == 12 || tag == 18) {
                const int off = tag == 1 ? 20 : tag == 12 ? 30 : 33;
                const QString font = NameAt(b, at + off, end);
                QString probe = font;
                if (!FontCheck(probe))
                    findings << prefix(tag == 1 ? textName : tag == 12 ? msgName : lampName, "] : ") + MsgText(117) + font;
            } else if (tag == 13) {
                if (!in(62, 1))
                    return;
                const quint8 action = U8At(b, at + 62);
                if (action == 255)
                    error(prefix(btnName, "]") + MsgText(90));
                if (action >= 11 && action <= 13)
                    for (int off : {14, 23, 32})
                        ClearAddr(b, at + off);
                if (!UserLevelUsed(U8At(b, at + 54)))
                    error(prefix(btnName, "]") + MsgText(107));
            } else if (tag == 20 || tag == 23) {
                if (in(44, 1) && !UserLevelUsed(U8At(b, at + 44)))
                    error(prefix(inputName, "]") + MsgText(107));
            }
        });
    }
    if (!findings.isEmpty())
        ShowMsgWindow(findings);
    return !errors;
}

void TVhm::MmTranslateClick(QObject*)
{
    ImageBufAlloc();
    AuthorDpi = quint8(std::clamp(ScreenDpi(this), 0, 255));
    if (!AutoSaveBeforeCompile()) {
        ShowMsg(27);
        return;
    }
    const qint64 capacity = ImageCapacity();
    int percent = capacity > 0 ? int(qint64(ImageLen) * 100 / capacity) : 0;
    if (percent == 0 && ImageLen > 0)
        percent = 1;
    const QString text = MsgText(63) + QStringLiteral("\n\n") + MsgText(84) + QString::number(percent) + QLatin1Char('%');
    if (CheckPrj()) {
        if (FrmMsgShow)
            FrmMsgShow->hide();
        UiSeams::MessageBox(text);
    } else {
        ShowMsg(27);
    }
    Compiled = true;
    FormActivate(this);
}

void TVhm::CompileAll()
{
    MacroTextRestart = true;
    // The transfer's progress window serves here too; its height leaves room for the bar
    // only, the percentage goes into the caption.
    ComProgBar = new TComProgBar(this);
    const QString hint = TbCompAll->toolTip() + QStringLiteral(" ...");
    ComProgBar->show();  // takes its texts from the language file
    ComProgBar->setWindowTitle(hint);
    ComProgBar->setFixedHeight(ComProgBar->ComBar->height() + 2);

    // The measure of the work: the project block and every page block, with the recipe of
    // the larger models. A project too large for the panel is reported once, by the build
    // that follows this.
    LayImage(false);
    qint64 total = SysBlockLen;
    for (const auto& page : PgDataList)
        total += page->PgData.size();
    if ((PanelModel & 0x0F) >= 7 && Prj.RcpRec)
        total += qint64(Prj.RcpRec->WordsPerRcp) * Prj.RcpRec->RcpCount / 2;
    total = std::max<qint64>(total, 1);
    ComProgBar->ComBar->setRange(0, int(std::min<qint64>(total, INT_MAX)));
    ComProgBar->ComBar->setValue(0);
    ComProgBar->Ratio_Lab->clear();

    ImageBuf.fill(0);
    LayImage(false);
    if (HmPage && HmPage->ObjList)
        HmPage->CompilePage();

    qint64 pos = SysBlockLen;
    auto report = [&] {
        const int percent = int(pos * 100 / total);
        ComProgBar->ComBar->setValue(int(std::min<qint64>(pos, ComProgBar->ComBar->maximum())));
        ComProgBar->Ratio_Lab->setText(QString::number(percent) + QLatin1Char('%'));
        ComProgBar->setWindowTitle(hint + QStringLiteral(" ( ") + QString::number(percent) + QStringLiteral("%") + QStringLiteral(" )"));
    };
    report();

    const qint64 capacity = ImageCapacity();
    const TPageEnv env = TPageEnv::FromProject();
    TRecReader reader(PrjVersion);
    const bool readable = reader.Load();
    bool fits = true;
    // One hidden host serves every page: each decode empties it first.
    TPrntmp host;
    host.Scale = DevInfo && DevInfo->Default_PageSize > 0 ? DevInfo->Default_PageSize : 1.0f;
    for (size_t j = 0; j < PgDataList.size(); ++j) {
        PgDataStr& page = *PgDataList[j];
        if (readable) {
            host.PageNo = int(j);
            Prj.PgMacroLineCount = 0;
            host.DataToPage(reader.Entries(), page.PgData, env);
            // A block the host could not read to its end keeps what it holds.
            if (host.Result().Complete)
                host.CompilePage(host);
        }
        const qsizetype len = page.PgData.size();
        // Nothing is laid beyond the panel's memory; once a block does not fit, the rest
        // would stand at wrong places and stays out too.
        fits = fits && pos + len <= capacity && pos + len <= ImageBuf.size();
        if (fits)
            ImageBuf.replace(pos, len, page.PgData);
        pos += len;
        report();
    }
    ComProgBar->close();
    ComProgBar = nullptr;
    Compiled = true;
}

QString TVhm::NextLogFile()
{
    const QString dir = LogDir();
    if (!QFileInfo(dir).isDir() && !QDir().mkpath(dir)) {
        UiSeams::MessageBox(QStringLiteral("Cannot create directory."));
        return QString();
    }
    if (QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
        LogCounter = 0;
    if (LogCounter >= 10 || LogCounter < 0)
        LogCounter = 0;
    const QString log = dir + QStringLiteral("/log_") + QString::number(LogCounter) + QStringLiteral(".log");
    ++LogCounter;
    return log;
}

void TVhm::TbCompAllClick(QObject*)
{
    const QString log = NextLogFile();
    if (log.isEmpty())
        return;
    CompileAll();
    // The copy is a record, not the project's own file: the project still asks to be saved.
    // An image cut short by the panel's memory would make a copy without its last pages.
    qint64 whole = SysBlockLen;
    for (const auto& page : PgDataList)
        whole += page->PgData.size();
    if (ImageLen == whole) {
        const bool modified = Modified, named = HasFileName;
        SavePrjFile(log);
        Modified = modified;
        HasFileName = named;
    }
    MmTranslateClick(this);
}

// ---- Settings commands ------------------------------------------------------------------

void TVhm::MmPageSetClick(QObject*) {}
void TVhm::MmGlobalSetClick(QObject*) {}
void TVhm::MmSettingClick(QObject*) {}
void TVhm::MmEleClick(QObject*) {}
void TVhm::MmPgSizeAllClick(QObject*) {}
void TVhm::MmPgJumpClick(QObject*) {}
void TVhm::MmSysPgChgSetClick(QObject*) {}
void TVhm::MmFunKeyEtClick(QObject*) {}
void TVhm::MmSysFunKeySetClick(QObject*) {}
void TVhm::MmBuzzerSetClick(QObject*) {}
void TVhm::MmSysBuzzerSetClick(QObject*) {}
void TVhm::MmSysPowerOnSetClick(QObject*) {}
void TVhm::MmClockClick(QObject*) {}
void TVhm::MmPgPageWriteSetClick(QObject*) {}
void TVhm::MmParasetClick(QObject*) {}
void TVhm::MmRcpClick(QObject*) {}
void TVhm::MmMacroSetClick(QObject*) {}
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
void TVhm::MmHideClick(QObject*) {}
void TVhm::MmEnableUDClick(QObject*) {}
void TVhm::MmFlashClick(QObject*) {}
void TVhm::TbMemoExit(QObject*) {}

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

