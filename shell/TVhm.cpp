/*
 * Builds the main window and carries it through start-up, first showing, activation and close.
 * Menus and tool bars come from static tables: each command row names an action field of TVhm and
 * a handler, and CreateMenus and CreateToolBars turn the rows into actions, store them in those
 * fields and connect them. The constructor makes the widgets first and calls FormCreate last,
 * which resets the lists and reads the settings. From then on FormActivate works out which
 * commands are on from the page lists and EditMode, and ModeCommandStates has the last word for
 * the current mode. FormClose may still refuse the close until ClosePrj has agreed; after that it
 * empties what the window holds.
 */
#include "shell/TVhm.h"
#include "shell/TVhmFunKeys.h"
#include "shell/TVhmPgJump.h"
#include "shell/TVhmParaRcp.h"
#include "shell/TVhmPrintCmds.h"
#include "shell/TVhmListings.h"
#include "shell/TVhmSettings.h"

#include "inspector/TDlgProp.h"
#include "macros/TDlgMarcoLogic.h"
#include "macros/TFileMacroTextStore.h"
#include "objdialogs/TPageDlgContext.h"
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
#include "pages/TImagePage.h"
#include "pages/TPageEnv.h"
#include "pages/TPageWriter.h"
#include "pages/TPrntmp.h"
#include "platform/AppFolders.h"
#include "platform/ui/StillLook.h"
#include "platform/ui/TAreaFilter.h"
#include "platform/ui/TCoveringBar.h"
#include "platform/ui/TKeptHintLabel.h"
#include "platform/ui/TKeptPaint.h"
#include "platform/ui/TStdIconStyle.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"
#include "platform/LangId.h"
#include "platform/ui/TUpDown.h"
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
#include "shell/TToolBarChanges.h"
#include "shell/TToolWinPlace.h"
#include "shell/TFrameTreeView.h"
#include "shell/TVhmPgListHost.h"
#include "pages/TPgListFrm.h"
#include "shell/TVhmPageHost.h"

#include <QAccessible>
#include <QActionEvent>
#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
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
#include <utility>

TVhm* Vhm = nullptr;
int LogCounter = 0;
// The two makers are static and stay empty until a constructor fills them. They get the window as
// an argument instead of capturing one, so a window constructed later puts in equivalent ones.
TVhm::TToolWinMaker TVhm::MakePageTree;
TVhm::TToolWinMaker TVhm::MakeObjInspector;
// Kept as a function pointer, so another source for the language number can be put in its place
// without a change to its callers.
int (*TVhm::SystemLangId)() = &LangId::SystemDefault;

namespace {

using THandler = void (TVhm::*)(QObject*);

enum TRowKind { Item, Menu, Sep };
// Bits, joined with |: Checkable | Hidden is 8 + 1 = 9. A row without flags is an enabled, visible
// item that has no check mark. ApplyFlags reads them for menu rows and tool bar rows alike.
enum TRowFlag : unsigned { Hidden = 1, Disabled = 2, Checked = 4, Checkable = 8 };

// One entry of the menu tree. For a submenu, OnClick is the handler run when it opens.
struct TMenuRow {
    // The Name of a Menu row standing earlier in the table. CreateMenus finds parents among the
    // menus it has made so far, so a submenu's row has to come before the rows inside it.
    const char* Parent;  // "" for the menu bar
    TRowKind Kind;
    const char* Name;
    // The member of TVhm that receives the action, through which the rest of the class turns the
    // command on and off. Null for separators, which nobody addresses later.
    QAction* TVhm::*Field;
    const char* Caption;
    // Put on the action with SetTag. It tells rows apart that share a handler: the zoom items of
    // one page all run MmPgSize100Click and carry 0 to 4.
    int Tag;
    // Shortcut in the text form QKeySequence reads, such as "Ctrl+Alt+P". An empty string sets
    // none.
    const char* Keys;
    unsigned Flags;
    // With null nothing is connected: an item does nothing when chosen, and a submenu opens with
    // its items as they stand.
    THandler OnClick;
};

// One identifier gives both the name and the field, so the two cannot drift apart: CMD(MmNew)
// becomes "MmNew", &TVhm::MmNew. It fills two places of a row, which is why the rows look one
// value short.
#define CMD(name) #name, &TVhm::name
// A separator needs only its menu and its flags; SEP("Mmfile", Hidden) makes one that is there but
// not seen.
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
    {"MmLight", Item, CMD(MmBit), "&Bit lamp", 3, "", 0, &TVhm::MmStTxtClick},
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
    {"MmPageSet", Item, CMD(MmHide), "&Skip page with up/down keys", 1004, "", Checkable, &TVhm::MmHideClick},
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

// Button is a plain push button; Check, Tool and Line are checkable. Of these, only Tool and Line
// join an action group, so a Check button goes down and up independently of the others. ToolSep is
// a separator, and Widgets stands for a group of labels, boxes and edits that ToolBarWidgets
// builds.
enum TToolKind { Button, Check, Tool, Line, ToolSep, Widgets };

// One entry of a tool bar. Tool buttons form one group with at most one down (pointer,
// objects, shapes), line buttons another with exactly one down.
struct TToolRow {
    // Has to be a Name in BarRows: CreateToolBars looks the bar up by it and uses the result
    // without a test for null.
    const char* Bar;
    TToolKind Kind;
    const char* Name;
    QAction* TVhm::*Field;
    // Becomes both the action's text and its tool tip. The bars show icons alone, so the user
    // meets it as the tool tip.
    const char* Hint;
    int Tag;
    unsigned Flags;
    THandler OnClick;
};

#define TSEP(bar) {bar, ToolSep, "", nullptr, "", 0, 0, nullptr}
// The name chooses what ToolBarWidgets builds. The widgets go into their own fields there, so the
// row has no field, tag, flags or handler.
#define TWIDGETS(bar, name) {bar, Widgets, name, nullptr, "", 0, 0, nullptr}

// Within a bar the buttons stand in the order of the rows. The object and shape tools carry the
// same tags as their menu items: the numeric display is 22 as TbVal here and as MmVal in the menu,
// and the shapes run from 1 to 11 in both. A number changed in one table has to be changed in the
// other.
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
    {"ObjToolBar", Tool, CMD(TbBit), "Bit lamp", 3, 0, &TVhm::TbStTxtClick},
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

// The tool bars in control bar order: name, Tag, whether a new row starts before it, and
// how many of its paints it keeps (0: as the style keeps them).
struct TBarRow {
    const char* Name;
    QToolBar* TVhm::*Field;
    int Tag;
    // A row break goes in before the bar. With true at ObjToolBar and PosTooBar the designed
    // layout has three rows: the edit bar alone, then objects and shapes, then text and position.
    bool NewRow;
    size_t Looks;
};
// Bars are added in this order, and a ToolRows entry can only go to a bar listed here.
// CreateToolBars runs through the table once more at the end to have each bar watched for changes.
const TBarRow BarRows[] = {
    {"EditToolBar", &TVhm::EditToolBar, 0, false, 0},
    {"ObjToolBar", &TVhm::ObjToolBar, 1, true, 0},
    {"GeomToolBar", &TVhm::GeomToolBar, 2, false, 0},
    // Clicks over every kind of object in turn paint its ground beneath eight sets of buttons
    // and groups going grey and on: each of them kept, and one to spare for a click from one
    // kind to another out of that turn, which would put each of the eight out in turn.
    {"PosTooBar", &TVhm::PosTooBar, 3, true, 9},
    {"PostSetToolBar", &TVhm::PostSetToolBar, 4, false, 0},
};

// Menu items keep their check mark under the handler's control: Qt's own toggle on
// triggering is undone before the handler runs.
void Bind(TVhm* vhm, QAction* act, THandler handler, bool handlerOwnsCheck)
{
    // The window is given as the context object, so Qt drops the connection when the window goes
    // and the captured pointer is not used after that. The handler gets the action that fired, by
    // which a handler shared between several rows can tell them apart.
    QObject::connect(act, &QAction::triggered, vhm, [vhm, act, handler, handlerOwnsCheck] {
        if (handlerOwnsCheck && act->isCheckable()) {
            // The blocker keeps toggled and changed from being signalled while the mark is put
            // back. A click on a checked item first unchecks it; here it becomes checked again,
            // and the handler finds the mark as it was before the click and decides on it alone.
            const QSignalBlocker block(act);
            act->setChecked(!act->isChecked());
        }
        (vhm->*handler)(act);
    });
}

// The main menu bar. Qt's measures every menu title again and takes their shortcuts anew
// whenever any of its menus changes, an enable or disable included, and opening a project
// turns menus off and on a dozen times. A change that leaves what is measured as it was
// (title, icon, font, shown or not) only repaints the bar.
class TMainMenuBar final : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

protected:
    void actionEvent(QActionEvent* e) override
    {
        QAction* act = e->action();
        // A native menu bar mirrors the actions into the system's own menu, and an accessibility
        // client has to hear of state changes too. In both cases each change takes the full way
        // through QMenuBar.
        if (e->type() == QEvent::ActionChanged && !isNativeMenuBar() && !QAccessible::isActive()) {
            const auto seen = FMeasured.constFind(act);
            if (seen != FMeasured.cend() && *seen == TLook::Of(act)) {
                // Its place is kept: only its own item shows the change (enabled, checked).
                update(actionGeometry(act));
                // Nothing to record on this way out: the look just compared equal to the one
                // stored.
                return;
            }
        }
        // The base class handles the change first, then the look it has worked with is stored.
        // Adding an action comes this way too, so its first later change already has something to
        // be compared with.
        QMenuBar::actionEvent(e);
        // Entries are keyed by address. Without the removal, a new action made at a freed address
        // could match the look of the old one and never be measured.
        if (e->type() == QEvent::ActionRemoved)
            FMeasured.remove(act);
        else
            FMeasured.insert(act, TLook::Of(act));
    }

private:
    // What the bar's layout depends on, and nothing else. Enabled and checked are left out on
    // purpose: setEnabled(false) on a menu gives an equal look and repaints one item, while a new
    // title differs in Text and has the bar measured again. Anything else that comes to affect an
    // item's size has to be added here.
    struct TLook {
        QString Text;
        // QIcon's cache key: comparing one number shows whether the icon was replaced, without
        // looking at its pictures.
        qint64 Icon = 0;
        QFont Font;
        bool Visible = true;
        bool Separator = false;
        static TLook Of(const QAction* act)
        {
            return {act->text(), act->icon().cacheKey(), act->font(), act->isVisible(), act->isSeparator()};
        }
        bool operator==(const TLook&) const = default;
    };
    QHash<QAction*, TLook> FMeasured;
};

// Hands a widget's key presses to a function first; true swallows the key.
class TKeyFilter final : public QObject {
public:
    // The filter is owned by the parent, normally the widget it watches, so both go together and
    // nobody has to remove it.
    TKeyFilter(QObject* parent, std::function<bool(QKeyEvent*)> onKey) : QObject(parent), FOnKey(std::move(onKey)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is tested first, so the cast is only made for a key press, and FOnKey is not
        // called for other events. Those give false and go on to the widget.
        return event->type() == QEvent::KeyPress && FOnKey(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> FOnKey;
};

// The list of a tool bar's box, a window of its own hidden until the box opens it, stays
// off while hidden: the box goes on and off with each object clicked, and each change walks
// every widget under it, the list's (its view, scroll bars and scroll arrows) with them.
// It takes the box's state as it opens, and goes off once the closing click is handled
// (the box then shows under the pointer as it did).
class TListAside final : public QObject {
public:
    // The filter is a child of the box and needs no other owner. Asking for view() has the box
    // create its pop-up window now; that window, not the view inside it, is what is watched and
    // turned off.
    explicit TListAside(QComboBox* box) : QObject(box), FBox(box), FList(box->view()->window())
    {
        FList->installEventFilter(this);
        FList->setEnabled(false);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The list opens with the state the box has at that moment, because changes made to the
        // box meanwhile did not reach it.
        if (event->type() == QEvent::Show)
            FList->setEnabled(FBox->isEnabled());
        else if (event->type() == QEvent::Hide)
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // Asked again when the queued call runs: the user may have opened the box once
                    // more in between, and a list on screen has to stay usable.
                    if (FList->isHidden())
                        FList->setEnabled(false);
                },
                Qt::QueuedConnection);
        // The filter only looks on; the list handles its events as usual.
        return false;
    }

private:
    QComboBox* FBox;
    QWidget* FList;
};

// Calls a function whenever the watched widget loses the keyboard focus, and lets the event
// through. Qt also sends FocusOut when the whole window is deactivated or a pop-up opens, so the
// function has to bear being called often and with nothing changed.
class TFocusOutFilter final : public QObject {
public:
    TFocusOutFilter(QObject* parent, std::function<void()> onLeave) : QObject(parent), FOnLeave(std::move(onLeave)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            FOnLeave();
        return false;
    }

private:
    std::function<void()> FOnLeave;
};

// Shared by menu items, submenus and tool bar actions. Checkable | Checked, 8 + 4 = 12, gives an
// item that is checkable, checked, enabled and visible; 0 gives a plain one that is on and in
// sight.
void ApplyFlags(QAction* act, unsigned flags)
{
    // Checked alone is enough to make an action checkable. This comes before the mark is set, so
    // that the mark counts.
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
    // Set before anything else, so that code called from this constructor can already reach the
    // window through the global pointer.
    Vhm = this;
    setObjectName(QStringLiteral("Vhm"));
    // The host gets pointers to two members of this window; the destructor calls TLangHost::Clear
    // before those members go.
    TLangHost::Set(this, &LangIndex, &MsgList);
    RegisterNumericDlgMakers();
    RegisterFormDlgMakers();
    // Filled only while empty: a function put in before the window was made is kept.
    if (!ShowStartPageWindow)
        ShowStartPageWindow = [](TVhm& v) { v.ShowStartPageFromManager(); };
    RegisterFunKeySetMaker(*this);
    RegisterBtnDlgMakers();
    RegisterPgJumpMaker(*this);
    RegisterSettingsMakers(*this);
    RegisterParaRcpMakers(*this);
    RegisterPrintMakers(*this);
    RegisterListingMakers(*this);
    // Takes a spare inspector if one is kept, otherwise builds a new one. The cast gives null both
    // for an empty slot and for a window of another type. The slot is emptied before the window is
    // handed out, so that the same inspector is never given out twice from it.
    MakeObjInspector = [](TVhm* v) -> QDockWidget* {
        if (auto* kept = qobject_cast<TDlgProp*>(v->FSpareInspector.data())) {
            v->FSpareInspector = nullptr;
            kept->Revive(v->EditedPage());
            return kept;
        }
        auto* d = new TDlgProp(v, v->EditedPage());
        // Closed by its own button: turned off as by the menu item, once the close is over.
        QObject::connect(d, &TDlgProp::Closed, v, [v] {
            QTimer::singleShot(0, v, [v] {
                // Tested when the timer fires, not when the window closed: if the menu item was
                // turned off in the meantime, there is nothing left to do. The timer is tied to
                // the main window and does not fire once that is gone.
                if (v->MmObjInspector->isChecked())
                    v->MmObjInspectorClick(nullptr);
            });
        });
        return d;
    };
    // Works as the inspector's maker does, with a slot of its own; the tree is revived without a
    // page to show.
    MakePageTree = [](TVhm* v) -> QDockWidget* {
        if (auto* kept = qobject_cast<TFrameTreeView*>(v->FSparePageTree.data())) {
            v->FSparePageTree = nullptr;
            kept->Revive();
            return kept;
        }
        return new TFrameTreeView(v);
    };
    // The page host is made current before FormCreate runs, so that pages made from then on find
    // it. The window owns it, and the destructor takes it out of TPageHost before it is destroyed.
    FPageHost = std::make_unique<TVhmPageHost>(*this);
    TPageHost::SetCurrent(FPageHost.get());
    resize(778, 625);
    // The size is set first because the centring is worked out from it. On a free area of 1920 x
    // 1040 at the origin the centres are (959, 519) and (388, 312), so the window goes to (571,
    // 207). With no screen reported, the window stays where Qt puts it.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setContextMenuPolicy(Qt::PreventContextMenu);  // no tool bar list of Qt's own
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowNestedDocks);
    // Both right-hand corners go to the right dock area, so windows docked there reach the full
    // height and those docked at the top or bottom end beside them.
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);

    FActivationWalk = new StillLook::TKeptWalk(*this);
    // The central widget is a plain container, because two things share its space: the page area,
    // which takes all the stretch, and the communication status bar below it, added once
    // CreateStatusBars has made it.
    auto* client = new QWidget(this);
    auto* box = new QVBoxLayout(client);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    MdiArea = new QMdiArea(client);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    TAreaFilter::Take(*MdiArea);
    // The area acts on an activation change, and tells its page windows (they act on it too);
    // its viewport, between them, does not.
    StillLook::QuietActivation(*MdiArea->viewport());
    // A page window moved partly out of the area can be scrolled back into view.
    MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->addWidget(MdiArea, 1);
    setCentralWidget(client);
    // The three calls fill the fields the rest of the class uses without testing for null:
    // MmClosePrj a little further down, and ComStatus in the next lines. They have to run before
    // FormCreate.
    CreateMenus();
    CreateToolBars();
    CreateStatusBars();
    // Adding it to the layout moves it from the main window into the container, directly below the
    // page area. It is hidden at this point and takes no room until shown.
    box->addWidget(ComStatus);

    MMICom = new QSerialPort(this);
    MMICom->setObjectName(QStringLiteral("MMICom"));
    // These are only starting values for the line. The port is not opened here; FormClose closes
    // it if it is open by then.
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
    MacroText = TFileMacroTextStore::Claim();
    MacroText->Clear();
    RegisterMacroEditor();
    AutoSaveTimer = new QTimer(this);
    AutoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    // Minutes on a coarse timer may come half a second early.
    AutoSaveTimer->setTimerType(Qt::PreciseTimer);
    // The timer gets neither an interval nor a start here, so AutoSaveTimerProc cannot run before
    // it is started.
    connect(AutoSaveTimer, &QTimer::timeout, this, &TVhm::AutoSaveTimerProc);

    // Last, as it works on what the lines above have made. It is an ordinary call, so it is over
    // before the constructor returns and before the window can be shown.
    FormCreate(this);
}

TVhm::~TVhm()
{
    ForgetPrjFile();  // the project is no longer open here
    TLangHost::Clear(this);
    // The page list form is reached through a global pointer and may outlive this window, while
    // its host is a member here. It is taken off only if it is this window's own, so that a host
    // set by another window stays.
    if (PgListFrm && FPgListHost && PgListFrm->Host() == FPgListHost.get())
        PgListFrm->SetHost(nullptr);
    // The page windows outlive this body: they go with the window's children.
    QList<THmPage*> pages = findChildren<THmPage*>();
    // Both sources are needed: a listed page need not be a child of this window, and a child need
    // not be listed. A page that is both is in the result twice, so DetachHost has to bear a
    // second call.
    pages += PgFormList;
    // The members, FPageHost among them, are destroyed right after this body; child pages go only
    // later, in the base class. A page that called its host in between would reach an object
    // already destroyed.
    for (THmPage* page : pages)
        page->DetachHost();
    if (TPageHost::Current() == FPageHost.get())
        TPageHost::SetCurrent(nullptr);
    // Cleared only if it still points here, in case another window has taken over the global
    // pointer.
    if (Vhm == this)
        Vhm = nullptr;
}

// Goes through MenuRows once from top to bottom. Each menu made is entered in a map under its
// name, and later rows find their parent there: MmPgSize100All lands in MmPgSizeAll, that in
// MmPgRatio, and that in MmSetting. Moving a row therefore changes its place on screen, and can
// leave it without a parent.
void TVhm::CreateMenus()
{
    VhmPopMenu = new TMainMenuBar(this);
    // It looks to its items' changes alone.
    StillLook::StillKind<TMainMenuBar>();
    VhmPopMenu->setObjectName(QStringLiteral("VhmPopMenu"));
    setMenuBar(VhmPopMenu);
    QHash<QString, QMenu*> menus;
    for (const TMenuRow& row : MenuRows) {
        // Null for the empty name, which stands for the menu bar. Only the branch for menus
        // handles that; an item or a separator uses its parent at once, so it needs the name of a
        // menu made earlier.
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
            // For a menu the field holds the action that stands for it in its parent, not the
            // QMenu. Turning MmEdit off in FormActivate thus greys the title and makes the whole
            // menu unreachable.
            act = menu->menuAction();
            if (parent)
                parent->addMenu(menu);
            else
                VhmPopMenu->addMenu(menu);
            if (row.OnClick) {
                const THandler handler = row.OnClick;
                // aboutToShow comes before the menu is drawn, so the handler can still turn items
                // on, off or hide them for this opening. Menus have no check mark of their own to
                // guard, so Bind is not used.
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
        // Common to all three kinds. A separator comes through here too, with an empty name and no
        // field, and gets its Hidden flag this way.
        act->setObjectName(name);
        SetTag(act, row.Tag);
        ApplyFlags(act, row.Flags);
        if (row.Field)
            this->*row.Field = act;
    }
}

// Makes one group of widgets for a tool bar and stores each widget in its field: "TbState" the
// object state chooser, "TbFont" the font chooser, and any other name the text editor. A misspelt
// name would therefore build the text group again and overwrite its fields. The caller puts the
// returned group into the bar, which then places it.
QWidget* TVhm::ToolBarWidgets(const QString& name)
{
    auto* group = new QWidget(this);
    group->setObjectName(name + QStringLiteral("Group"));
    auto* box = new QHBoxLayout(group);
    box->setContentsMargins(4, 0, 4, 0);
    box->setSpacing(2);
    // The three helpers create a widget in the group, name it and append it to the row, so the
    // order of the calls below is the order on screen. They hold references to local variables and
    // are used only within this call.
    auto label = [&](const QString& objName, const QString& text) {
        // The text label goes between two words at clicks: each word measured once.
        auto* lab = new TKeptHintLabel(text, group);
        lab->setObjectName(objName);
        // Turned on and off with the object clicked: each look is drawn once.
        KeptPaint::KeepPaints(*lab);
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
    // looks is the number of paints to keep for this box. A box that cycles through more looks
    // than that draws some of them afresh each time round.
    auto combo = [&](const QString& objName, int width, size_t looks) {
        auto* cb = new QComboBox(group);
        cb->setObjectName(objName);
        KeptPaint::KeepComboPaints(*cb, looks);
        // Not kept in a variable, but not lost: it makes itself a child of the box and lives as
        // long.
        new TListAside(cb);
        cb->setMinimumWidth(width);
        box->addWidget(cb);
        return cb;
    };
    if (name == QLatin1String("TbState")) {
        TbState_Lab = label(QStringLiteral("TbState_Lab"), QStringLiteral("State"));
        // Arrows alone: a number beside them would read as the state, which the box shows.
        TbState_UD = new TUpDown(group);
        TbState_UD->setObjectName(QStringLiteral("TbState_UD"));
        KeptPaint::KeepPaints(*TbState_UD->UpBtn);
        KeptPaint::KeepPaints(*TbState_UD->DownBtn);
        box->addWidget(TbState_UD);
        TbState_Box = combo(QStringLiteral("TbState_Box"), 60, 4);
        // Off at the start, as no object is chosen yet.
        for (QWidget* w : {static_cast<QWidget*>(TbState_Lab), static_cast<QWidget*>(TbState_UD),
                           static_cast<QWidget*>(TbState_Box)})
            w->setEnabled(false);
        // activated comes only when the user chooses an entry. Code that sets the index to follow
        // a newly selected object does not trigger it, and so does not write the value back into
        // the object.
        connect(TbState_Box, &QComboBox::activated, this, [this] { TbState_BoxChange(TbState_Box); });
        // Only the direction of a step counts: the up-down goes back to the middle at once.
        TbState_UD->SetRange(-1, 1);
        connect(TbState_UD, &TUpDown::Clicked, this, [this](bool up) {
            // Left at 1, the end of its range, it would have no room for another step up. The
            // handler is told the direction as 1 for up and 2 for down.
            TbState_UD->SetPosition(0);
            TbState_UDChangingEx(up ? 1 : 2);
        });
    } else if (name == QLatin1String("TbFont")) {
        TbFont_Lab = label(QStringLiteral("TbFont_Lab"), QStringLiteral("Font"));
        // Each of its fonts and the empty box (off) come round at clicks over the kinds of
        // objects: all of them kept, and one to spare.
        TbFont_Box = combo(QStringLiteral("TbFont_Box"), 60, 6);
        // The index follows this order: 0 is 5x8 and 3 is 8x16. Filling an empty box selects its
        // first entry, so 5x8 is current until FormActivate, finding no page window, sets -1.
        TbFont_Box->addItems({QStringLiteral("5x8"), QStringLiteral("8x8"), QStringLiteral("8x12"),
                              QStringLiteral("8x16")});
        TbFont_Lab->setEnabled(false);
        TbFont_Box->setEnabled(false);
        connect(TbFont_Box, &QComboBox::activated, this, [this] { TbFont_BoxChange(TbFont_Box); });
    } else {
        TbMemo_Lab = label(QStringLiteral("TbMemo_Lab"), QStringLiteral("Text"));
        TbMemo = new QPlainTextEdit(group);
        TbMemo->setObjectName(QStringLiteral("TbMemo"));
        // High enough for one line of text plus 10 pixels for the frame and margins: a font 16
        // pixels high gives 26. With wrapping and both scroll bars off, other lines stay out of
        // sight; the number box beside it is there to choose among them.
        TbMemo->setFixedSize(160, TbMemo->fontMetrics().height() + 10);
        TbMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
        TbMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        TbMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Its frame and its page, painted again with its group at a click: each look drawn
        // once.
        KeptPaint::KeepPaints(*TbMemo);
        KeptPaint::KeepTextPagePaints(*TbMemo);
        box->addWidget(TbMemo);
        TbMemo_UD = upDown(QStringLiteral("TbMemo_UD"));
        // Shown and hidden as a static text is chosen or left: each look drawn once.
        KeptPaint::KeepSpinBoxPaints(*TbMemo_UD);
        // The group is as large as its widgets need: the line chooser showing or hiding at
        // a click on another object lays out the group alone while its size stays (not the
        // tool bar and the whole main window with it).
        box->setSizeConstraint(QLayout::SetFixedSize);
        // Its room is kept while hidden: the buttons beside it stay under the pointer when
        // it appears for a static text.
        QSizePolicy keep = TbMemo_UD->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        TbMemo_UD->setSizePolicy(keep);
        TbMemo_UD->hide();
        for (QWidget* w : {static_cast<QWidget*>(TbMemo_Lab), static_cast<QWidget*>(TbMemo),
                           static_cast<QWidget*>(TbMemo_UD)})
            w->setEnabled(false);
        // Unlike a box's activated, textChanged also comes when code sets the text. Whoever loads
        // another object's text here has to block the signal or expect TbMemoChange to run.
        connect(TbMemo, &QPlainTextEdit::textChanged, this, [this] { TbMemoChange(TbMemo); });
        // Return and the keypad's Enter are taken before the editor sees them, so neither adds a
        // line break to the text; TbMemoKeyPress deals with them instead. Other keys give false
        // and type as usual.
        TbMemo->installEventFilter(new TKeyFilter(TbMemo, [this](QKeyEvent* key) {
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
                return false;
            TbMemoKeyPress(key);
            return true;
        }));
        // Leaving the box brings the Object Inspector in line, as Enter does.
        TbMemo->installEventFilter(new TFocusOutFilter(TbMemo, [this] { TbMemoExit(TbMemo); }));
        TbMemo_UD->setRange(0, 100);
        // Connected after the range is set, so that setting it up does not call the handler. From
        // here on valueChanged also comes for values set by code, not only for clicks.
        connect(TbMemo_UD, &QSpinBox::valueChanged, this, [this] { TbMemo_UDClick(TbMemo_UD); });
    }
    return group;
}

// Works in three passes: the empty bars in their rows, then the buttons and widget groups, then
// the watching of changes. The order matters, since each pass uses what the one before has made.
void TVhm::CreateToolBars()
{
    ToolGroup = new QActionGroup(this);
    // Lets the tool that is down be clicked up again, leaving none chosen. The line group keeps
    // Qt's default, under which clicking the button that is down leaves it down.
    ToolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    LineGroup = new QActionGroup(this);
    QHash<QString, QToolBar*> bars;
    for (const TBarRow& row : BarRows) {
        auto* bar = new QToolBar(this);
        bar->setObjectName(QString::fromLatin1(row.Name));
        bar->setWindowTitle(QString::fromLatin1(row.Name));
        SetTag(bar, row.Tag);
        if (row.Looks)
            TStdIconStyle::KeepsLooks(*bar, row.Looks);
        // Limits docking to the one area the bars are designed for; they can still be dragged out
        // to float.
        bar->setAllowedAreas(ControlBar1);
        bar->setIconSize(QSize(16, 16));
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        StillLook::QuietToolButtons(*bar);
        TCoveringBar::Watch(*bar);
        // The break belongs before the bar that opens the new row, so it is added first.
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
        // The bar wraps the group in an action of its own, named after the group, as in
        // TbStateGroup. The row has nothing more to apply, so the steps below are skipped.
        if (row.Kind == Widgets) {
            act = bar->addWidget(ToolBarWidgets(name));
            act->setObjectName(name + QStringLiteral("Group"));
            continue;
        }
        if (row.Kind == ToolSep) {
            act = bar->addSeparator();
        } else {
            // The picture is found by the row's name, so renaming a button also changes which
            // picture is asked for. The bar owns the action.
            act = new QAction(TCmdPictures::Picture(name), QString::fromUtf8(row.Hint), bar);
            act->setToolTip(act->text());
            if (row.Kind != Button)
                act->setCheckable(true);
            if (row.Kind == Tool)
                ToolGroup->addAction(act);
            else if (row.Kind == Line)
                LineGroup->addAction(act);
            bar->addAction(act);
            // The bar makes its button only when the action is added, so the button can be asked
            // for from here on. Button and action carry the same object name.
            bar->widgetForAction(act)->setObjectName(name);
            // Turned on and off with the objects chosen and pasted: each look is drawn once.
            KeptPaint::KeepPaints(*bar->widgetForAction(act));
            // Here Qt's own toggle stands: the handler finds a Tool, Line or Check button already
            // in its new state. Menu items are bound the other way, with the mark put back before
            // the handler runs.
            if (row.OnClick)
                Bind(this, act, row.OnClick, false);
        }
        act->setObjectName(name);
        SetTag(act, row.Tag);
        ApplyFlags(act, act->isCheckable() ? row.Flags | Checkable : row.Flags);
        if (row.Field)
            this->*row.Field = act;
    }
    // Comes last because Watch takes in only the actions a bar holds when it is called, along with
    // their looks at that moment. A button added to a bar later would be updated the toolkit's
    // usual way.
    auto* changes = new TToolBarChanges(this);
    for (const TBarRow& row : BarRows)
        changes->Watch(this->*row.Field);
}

// The list mixes actions and widgets: nine menus, given as their menu actions, and the five tool
// bars. The caller has to tell the two kinds apart to treat them. The Window and Help menus are
// not among them. The fields are read at each call, so it is of use only after the menus and bars
// are made.
QList<QObject*> TVhm::ProgressHeld() const
{
    return {Mmfile, MmEdit, MmView, MmCompile, MmEle, MmPageSet, MmGlobalSet, MmCom, MmSetting,
            EditToolBar, PosTooBar, ObjToolBar, GeomToolBar, PostSetToolBar};
}

void TVhm::CreateStatusBars()
{
    // The widths make five panels, addressed as 0 to 4; panel 1, designed 300 wide, is the object
    // panel set up below. Adding a width in the middle would shift the numbers of the panels after
    // it.
    VhmStaBar = new TStatusPanelBar(QStringLiteral("VhmStaBar"), {100, 300, 80, 300, 50}, this);
    // The object panel names each object clicked: a click round the objects of a page names
    // many of them again, where the pointer panel seldom shows a place twice.
    VhmStaBar->KeepTexts(1, 16);
    setStatusBar(VhmStaBar);
    // A main window has one place for a status bar and VhmStaBar takes it. This one is an ordinary
    // widget, which the constructor puts under the page area.
    ComStatus = new TStatusPanelBar(QStringLiteral("ComStatus"), {100, 200, 50}, this);
    ComStatus->hide();
}

// ---- Start-up, first showing, activation and close ------------------------------------

void TVhm::FormCreate(QObject*)
{
    // The containers are emptied explicitly, so the method starts from the same state whatever ran
    // before it.
    PgFormList.clear();
    PgDataList.clear();
    MsgList.clear();
    RecentFiles.clear();
    UserMenuPages.clear();
    UserMenuPgDataList.clear();
    StartPgData = std::make_unique<PgDataStr>();
    // The mode says what is being edited: 3 the project's pages, 1 the start-up screen, 2 the
    // user-menu pages. It is assigned directly, not through SetEditMode, which would also go
    // through the command states.
    EditMode = 3;
    GetAppDir();
    // Saved tool bar places are looked for only when the settings could be read; otherwise the
    // bars keep the places CreateToolBars gave them.
    if (ReadKveIni())
        LoadToolBarPos();
    else
        LangIndex = -1;  // a first start speaks the system's language
    // Comes after the settings, which may have set LangIndex, and before the first MsgText, so
    // that the window title is fetched in the language chosen.
    SelectLanguage();
    SelectComPort();
    AppTitle = MsgText(32);
    CfMyFormat = QStringLiteral("CF_MYFORMAT");
    CfAllPageFormat = QStringLiteral("CF_ALLPAGEFORMAT");
    setIconSize(QSize(16, 16));
    // New projects go to the user's documents, never into the program folder.
    if (OpenDlg.InitialDir.isEmpty())
        OpenDlg.InitialDir = AppFolders::DocumentsDir();
}

void TVhm::FormShow(QObject*)
{
    ApplyLanguageFile(this, LangIndex);
    // The check marks of the two menu items say whether the tool windows are wanted. The windows
    // are put up here, at the showing, because a tool window floating over the main window needs
    // that one on screen as its owner.
    if (MmTreeView->isChecked())
        ShowPageTree();
    if (MmObjInspector->isChecked())
        ShowObjInspector();
    ShowRecentFiles();
}

void TVhm::ShowRecentFiles()
{
    QAction* const items[] = {MmFile1, MmFile2, MmFile3, MmFile4, MmFile5};
    // Fills the five fixed items and hides those without an entry. With two recent files, items 1
    // and 2 are shown; any entries past the fifth are not offered.
    for (int i = 0; i < 5; ++i) {
        const bool used = i < RecentFiles.size();
        items[i]->setVisible(used);
        if (used) {
            // Its number is its access key; the path is shown literally.
            QString path = RecentFiles[i];
            // For the first entry C:\R&D\a the text becomes "&1 C:\R&&D\a": the 1 is underlined
            // and the path keeps its ampersand. The path is filled in last, so a percent sign
            // followed by a digit in it is not taken for a placeholder.
            items[i]->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(path.replace(QLatin1Char('&'), QStringLiteral("&&"))));
            // Taken from the list again, because replace has doubled the ampersands in path
            // itself. The data is the real path; the text is only for display.
            items[i]->setData(RecentFiles[i]);
        }
    }
}

// Action answers the caller: caNone keeps the window open. That can happen at two points, when the
// user does not want to stop a running transfer and when ClosePrj returns false. After ClosePrj
// has agreed there is no way back, and the lists are emptied.
void TVhm::FormClose(QObject*, TCloseAction& Action)
{
    SetTag(this, 15);
    // A transfer is never cut off unseen: asked first, it stops as Stop stops it, with what
    // the panel holds told, and only then does the project ask to be saved.
    if (LinkBusy()) {
        // The progress window stays on top: it would cover the question.
        const QPointer<TComProgBar> progress = ComProgBar.data();
        // The question runs an event loop in which the transfer may end and its progress window be
        // deleted; the QPointer then turns null instead of dangling.
        if (progress)
            progress->hide();
        const bool stop = UiSeams::MessageBox(MsgText(MsgCloseStopsLink), QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::Question, MsgText(501))
                          == QMessageBox::Yes;
        // Shown again only if it is still the current progress window. A window replaced while the
        // question was open stays hidden.
        if (progress && progress == ComProgBar)
            progress->show();
        if (!stop) {
            Action = caNone;
            return;
        }
        // Asked a second time, as the transfer may have finished by itself before the user
        // answered; then there is nothing to stop.
        if (LinkBusy())
            StopLink();
    }
    if (MMICom->isOpen())
        MMICom->close();
    if (!ClosePrj()) {
        Action = caNone;
        return;
    }
    // Has to come before ClearPrj and the clearing of the lists, since the condition and the
    // layout need the page windows still there. The user-menu mode, 2, does not save a layout.
    if (!PgFormList.isEmpty() && HmPage && (EditMode == 3 || EditMode == 1))
        SaveDockLayout();
    ClearPrj();
    // Written while the lists below, the recent files among them, are still filled.
    WriteKveIni();
    PgFormList.clear();
    PgOffsetList.clear();
    PgDataList.clear();
    // Reset along with the list, so that no page data is reached through it once the list is
    // empty.
    CurPgData = nullptr;
    UserMenuPages.clear();
    UserMenuOffsetList.clear();
    UserMenuPgDataList.clear();
    StartPgData.reset();
    ImageBuf.clear();
    RecentFiles.clear();
    MsgList.clear();
    if (TimeOutTrigger != 0) {
        // Without arguments this drops every connection made from the port's signals, not only one
        // belonging to the time-out.
        MMICom->disconnect();
        TimeOutTrigger = 0;
    }
}

void TVhm::FormActivate(QObject*)
{
    // Three facts decide nearly everything below: whether there is page data, whether a page
    // window is open, and whether the project's own pages are being edited. The states are worked
    // out afresh from them at each call, so the method can be called at any time and as often as
    // needed.
    const bool project = !PgDataList.empty();
    const bool windows = !PgFormList.isEmpty();
    const bool pages = EditMode == 3;

    Mmfile->setEnabled(true);
    MmComRead->setEnabled(true);
    TbComRead->setEnabled(true);
    if (!project)
        for (QToolBar* bar : {GeomToolBar, ObjToolBar, PostSetToolBar, PosTooBar})
            bar->hide();
    // A page at its object limit keeps the commands that add to it off (ObjNumberCheck turned
    // them off, with the object tools): the window coming back, after a box too, leaves them.
    const bool full = pages && windows && HmPage && HmPage->PasteForbidden;
    for (QAction* act : {MmView, MmWin, TbViewPg, MmSave, MmPgDataSave, TbSave, TbPrint, MmSaveAs, MmPrint,
                         MmClosePrj, MmEdit, MmCompile, TbTranslate})
        act->setEnabled(project);
    // Needs more than a project: it also goes off while the current page is full, as do the
    // Objects menu and the Page menu below.
    MmGlobalSet->setEnabled(project && !full);
    if (project) {
        // Only turned on here. Without a project these two menus keep the state they have, so that
        // reading from a panel and the help stay within reach.
        MmCom->setEnabled(true);
        MmReadMe->setEnabled(true);
    }
    // In page mode with a project but no page window open, the menu's write command and the
    // add-page button are on, while the write button on the tool bar is off, as it also waits for
    // a window.
    MmComWrt->setEnabled(project && pages);
    TbAddPg->setEnabled(project && pages);
    TbComWrt->setEnabled(project && pages && windows);
    // The start-up screen takes its objects from the Objects menu too (its page commands
    // choose which items are on).
    MmEle->setEnabled((project && pages && windows && !full) || (EditMode == 1 && FirstPage != nullptr));
    MmPageSet->setEnabled(project && pages && windows && !full);
    TbCompAll->setEnabled(project && windows);
    // PLC types 97 and 98 have no port to choose here; ModeCommandStates keeps changing the PLC
    // type off for the same two.
    const bool plcSettings = project && PlcType != 97 && PlcType != 98;
    MmSelPort->setEnabled(plcSettings);
    for (QAction* act : {MmSysPgChgSet, MmSysPowerOnSet, MmParaset, MmUserLevel, MmSysFunKeySet,
                         MmSysBuzzerSet, MmSysLedSet, MmClock, MmAutoSave, MmPgRatio, MmPt, MmHMIProto})
        act->setEnabled(project);
    // Without a project its state does not matter: the zoom menu it sits in is turned off above.
    if (project)
        MmPageSize->setEnabled(windows);
    // The page windows keep these in line with the selection, undo and zoom while open.
    if (!project || !windows)
        for (QAction* act : {TbZoomIn, TbZoomOut, TbPrePg, TbNextPg, TbUndo, TbRedo, TbDel, TbCut,
                             TbCopy, TbPaste})
            act->setEnabled(false);
    // Without a project these buttons need no change, as their bar is hidden at the top of this
    // method.
    if (project && !windows)
        for (QAction* act : {TbStepUp, TbStepDown, TbStepLeft, TbStepRight, TbSideUp, TbSideDown,
                             TbSideLeft, TbSideRight})
            act->setEnabled(false);
    // The font and state boxes stay in sight without a project: nothing to set there then,
    // and nothing shown.
    if (!windows) {
        for (QWidget* w : std::initializer_list<QWidget*>{TbFont_Box, TbFont_Lab, TbState_Box,
                                                          TbState_Lab, TbState_UD})
            w->setEnabled(false);
        for (QComboBox* box : {TbFont_Box, TbState_Box}) {
            // Index -1 shows an empty box. The blocker keeps currentIndexChanged from being taken
            // as a choice of font or state.
            const QSignalBlocker block(box);
            box->setCurrentIndex(-1);
        }
    }
    // The commands that act on a page window wait for one.
    if (project && pages && !windows)
        for (QAction* act : {MmPgImageCopy, MmUndo, MmRedo, MmDel, MmCut, MmCopy, MmPaste, MmMultiCopy, MmCopyAll,
                             MmPasteAll, MmMoveUp, MmMovDn, MmMovTop, MmMovbutton, MmSelAll})
            act->setEnabled(false);
    // Called last because it overrides some of the states set above. With user-menu pages open and
    // no project, Save has just been turned off with the rest and is turned on again there.
    ModeCommandStates();
}

void TVhm::ModeCommandStates()
{
    const bool project = !PgDataList.empty();
    // The start-up screen, while its window is up, is not converted nor keyed.
    const bool image = EditMode == 1 && FirstPage;
    // The image test covers the start-up screen only while its window exists; mode 1 without
    // FirstPage leaves these commands to the other conditions.
    MmPLCSet->setEnabled(project && PlcType != 97 && PlcType != 98 && !image);
    for (QAction* act : {MmKivSet, MmFunKeySet})
        act->setEnabled(project && !image);
    // The user-menu pages are edited without a project's pages: their windows keep the
    // commands that act on them, whatever activation came last (a question answered first).
    if (EditMode == 2 && ImagePage && UserMenuPages.contains(ImagePage)) {
        // Turned on without regard to the project flag, which is false when only user-menu pages
        // are open.
        for (QAction* act : {MmWin, MmSave, MmPgDataSave, TbSave, MmClosePrj, MmPgRatio, MmPt})
            act->setEnabled(true);
        // For these pages zoom runs from 1 to 4: at 1 only zooming in is offered, at 4 only
        // zooming out, and at 2 or 3 both.
        TbZoomIn->setEnabled(ImagePage->Zoom != 4);
        TbZoomOut->setEnabled(ImagePage->Zoom != 1);
        // An edited window exists in this case, so the part for no window must not turn the zoom
        // buttons off again.
        return;
    }
    // No window to act on: nothing to zoom and nowhere to place an object or a shape.
    if (!EditedPage()) {
        for (QAction* act : {TbZoomIn, TbZoomOut})
            act->setEnabled(false);
        // The tool chosen stays chosen for the window to come.
        for (QToolBar* bar : {ObjToolBar, GeomToolBar})
            for (QAction* act : bar->actions())
                act->setEnabled(false);
    }
}

void TVhm::SetEditMode(int mode)
{
    // The new mode is stored before the comparison takes effect, so ModeCommandStates already
    // reads it. Setting the mode that is already on changes nothing: from 3 to 1 the states are
    // worked out again, from 3 to 3 they are not.
    if (std::exchange(EditMode, mode) != mode)
        ModeCommandStates();
}

void TVhm::MmExitClick(QObject*)
{
    // Goes the way of the title bar's close button, through Qt's close event, which can be
    // refused, rather than ending the application outright.
    close();
}

// A project named on the command line opens as Open would open it; nothing is compiled yet.
void TVhm::OpenCmdLinePrj(const QString& path)
{
    // No project was named: the window starts empty.
    if (path.isEmpty())
        return;
    // LoadPrjFile takes no argument; the path reaches it through the open dialog's file name, just
    // as if the user had picked it there.
    OpenDlg.FileName = path;
    Modified = false;
    // On failure the follow-up steps are left out, so the commands are not worked out again for a
    // project that did not load.
    if (!LoadPrjFile())
        return;
    PrjOpened();
    // Called by hand, since the window's own activation may have come before there was a project;
    // the commands are then worked out again from the lists just filled.
    FormActivate(this);
}
