#pragma once
#include "appui/TEditState.h"
#include "appui/TMsgList.h"
#include "link/TLinkHost.h"
#include "macros/TMacroTextStore.h"
#include "macros/TMarcoLine.h"
#include "pages/PgDataStr.h"
#include "platform/TFileLock.h"
#include "platform/TFileStamp.h"
#include "platform/ui/TFileDlg.h"
#include "project/TPrjData.h"
#include "project/TPrjFile.h"
#include "project/TPrjFiles.h"
#include "shell/TToolWinPlace.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QDockWidget>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class IniFile;
class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QMdiArea;
namespace StillLook {
class TKeptWalk;
}
class QMenuBar;
class QPlainTextEdit;
class QSerialPort;
class QSpinBox;
class QTextDocument;
class TUpDown;
class QTimer;
class QToolBar;
class THmPage;
class TMarcoHost;
class TImagePage;
class TKivObj;
class TDeviceInfo;
class TLinkSession;
class TModemProbe;
struct TPortLoss;
struct TLinkTimes;
class TPrjLinkHost;
class TVhmPageHost;
class TVhmPgListHost;
class TPgListHost;
class TStatusPanelBar;
struct TnvLine;

// The editor's main window: an MDI frame that carries the whole command surface (menus,
// five tool bars, two status bars, the dock sites of the tool windows) and owns the one
// open project for the life of the process. Handlers take the control that fired them as
// Sender, so controls that share a handler tell themselves apart by their Tag.
class TVhm final : public QMainWindow {
    Q_OBJECT
public:
    explicit TVhm(QWidget* owner = nullptr);
    ~TVhm() override;

    enum TCloseAction { caNone, caHide, caFree };

    // ---- Start-up, first showing, activation and close --------------------------------
    void FormCreate(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormClose(QObject* Sender, TCloseAction& Action);
    // Brings the enabled and visible state of the commands into line with the project.
    void FormActivate(QObject* Sender);
    // The commands whose state follows the edit mode and whether a window is there to act
    // on, computed from the state of now; run after every change of the active window or mode.
    void ModeCommandStates();
    // A change of the edit mode, with the commands that follow it.
    void SetEditMode(int mode);
    void MmExitClick(QObject* Sender);
    // Opens the project named on the command line (an existing file); filled in by the
    // project reader.
    void OpenCmdLinePrj(const QString& path);

    // ---- Menu pop-ups, tool-bar toggles, window arrangement ---------------------------
    void MmfileClick(QObject* Sender);
    void MmEditClick(QObject* Sender);
    void MmViewClick(QObject* Sender);
    void StandTbarSetClick(QObject* Sender);
    void ObjTBarSetClick(QObject* Sender);
    void GeomTBarSetClick(QObject* Sender);
    void PosTBarSetClick(QObject* Sender);
    void PostTBarSetClick(QObject* Sender);
    void MmVertClick(QObject* Sender);
    void MmHorzClick(QObject* Sender);
    void MmCascadeClick(QObject* Sender);
    void MmUserStartSetClick(QObject* Sender);
    void MmUserMenuSetClick(QObject* Sender);
    void MmTimeOutClick(QObject* Sender);
    void MmPLCRangeSetClick(QObject* Sender);
    void FormDragOver(QDragMoveEvent* event);
    void FormDragDrop(QDropEvent* event);

    // ---- Program folder, settings files, languages, docking layout, small forms ------
    void GetAppDir();
    bool ReadKveIni();   // false when "Kve.ini" could not be read
    bool WriteKveIni();  // false, after naming the file and the cause, when a settings file could not be written
    void LoadToolBarPos();
    void SaveDockLayout();
    void LoadDockLayout();
    void ShowPageTree();
    void ShowObjInspector();
    void SelectLanguage();
    void MmLangSetClick(QObject* Sender);
    void MmLangChtClick(QObject* Sender);
    void MmWriteLanClick(QObject* Sender);
    // The caption while the user-menu pages are edited.
    QString UserMenuCaption() const;
    void MmTreeViewClick(QObject* Sender);
    void MmObjInspectorClick(QObject* Sender);
    void MmVersionClick(QObject* Sender);
    void KveHelpClick(QObject* Sender);
    void Change1Click(QObject* Sender);
    void MmWinFontClick(QObject* Sender);
    // Shows the project check's findings in the message window, docked or floating as the
    // user last left it.
    void ShowMsgWindow(const QStringList& findings);

    // The page tree and the Object Inspector belong to their own subsystems, which say how
    // to make them; until then their View items show nothing.
    using TToolWinMaker = std::function<QDockWidget*(TVhm*)>;
    static TToolWinMaker MakePageTree;
    static TToolWinMaker MakeObjInspector;
    QDockWidget* PageTreeWindow() const { return FPageTree; }
    // Whether a title typed for page pageNo is taken (TPageLabel::TakeTitle, against the
    // project's titles and title file): every route that retitles a page asks it.
    bool TakeTitle(int pageNo, const QString& title);
    // What the page manager works on: the page list, the page windows and a few commands.
    TPgListHost& PgListHost();
    // Shows the start-up page's window, made and loaded when it does not exist; the
    // start-up page editor sets it.
    static inline std::function<void(TVhm&)> ShowStartPageWindow;
    QDockWidget* ObjInspectorWindow() const { return FObjInspector; }
    // The system's language identifier, asked when the stored language index is negative.
    static int (*SystemLangId)();

    // ---- Project lifecycle ------------------------------------------------------------
    bool ClosePrj();  // false when the user keeps the project
    // opening: another project is read in at once, and the open sets the commands for it.
    void ClearPrj(bool opening = false);
    int BuildAndSave();  // 2 when nothing was saved
    int SavePrj();       // 2 when nothing was saved
    int SavePrjAs();     // 2 when nothing was saved
    void NewPrjName();
    void SplitSaveName();
    void AddRecentFile(const QString& path);
    void CreatePageForm(int index);
    // Lays the project-level block and every page block into ImageBuf (a modified active
    // page is stored first) with their starts and the end in PgOffsetList. False, after
    // message 26, when the blocks do not fit the panel's object memory: the list then ends
    // with the end of the last page that fitted.
    bool BuildImage();
    void ImageBufAlloc();
    // Bytes of the panel's object memory: the size of ImageBuf.
    qint64 ImageCapacity() const;

    // ---- Project file and side files ----------------------------------------------------
    // Writes the project file and its side files from ImageBuf under path (see the names
    // of the copies in the source). Flags change only once the project file is complete;
    // false after the failure was reported.
    bool SavePrjFile(const QString& path);
    // The project file's bytes from the download image as it is laid now, and the title
    // file's; a digest of the whole set as a save would write it.
    QByteArray PrjFileBytes() const;
    QByteArray TitleFileBytes() const;
    // The title file a save writes now, with what the project file records of it.
    TPrjFile::TTitleWrite TitleWrite() const;
    QByteArray ProjectDigest() const;
    // A save's own message (may be empty), with the note that it made the title file
    // Unicode when it did.
    void ShowSaved(const QString& text);
    // Pages still in an older form (a project of an older version opened without
    // recompiling its pages) are stored again in the current form through the hidden page
    // host, so a file saved in the current version holds only current pages. Done aside
    // and taken whole: false, changing nothing, when a page cannot be read or the pages
    // would no longer fit the panel's memory (message 26). A damaged page stays as it is.
    bool MakePagesCurrent();
    // Reads the file named by OpenDlg. A file that does not hold together is refused
    // with a message before anything of the open project is touched; false then.
    bool LoadPrjFile();
    // What every open of a project file does once it was read, whatever its route (File >
    // Open, a recent file, the command line and so the editor a conversion starts): the
    // project becomes the one edited, with its windows, its check, the recent list and
    // auto-save.
    void PrjOpened();
    // The recipe dialog's files: a name ending in ".rcp" as it stands, any other with
    // ".rcp" appended.
    bool SaveRcpFile(const QString& path);
    static QString RcpFileName(const QString& path);
    // The recipe file's bytes; nothing when the project has no recipe.
    std::optional<QByteArray> RcpBytes() const;
    // Message 451 for a file of the project that could not be written, with the cause;
    // for the auto-save copy once until a copy is written again.
    void ShowWriteFailed(const QString& file);
    bool LoadRcpFile(const QString& path);
    // Writes the recipe file under exactly that name; with no recipe nothing is written,
    // and dropOld removes a recipe file left there by an earlier copy.
    bool WriteRcpFile(const QString& file, bool dropOld = false);
    // The files one project path stands for, on writing and on reading alike.
    struct TPrjNames {
        QString Kve, Til, Sta, Rcp;
    };
    // path: the project file without its extension (auto-save copies: with the leading
    // "~"); the program's own log copies and the simulator's copy name their project file.
    TPrjNames PrjFileNames(const QString& path) const;
    // The set of a project file with ".kve" in any case: titles and recipe by its stem, the
    // start-up screen by its whole name, each as found on disk in any case. Where the folder
    // also holds the stem spelt ".kve", that project has the stem's titles and recipe, and
    // this one names them after its whole name.
    static TPrjNames NamesOfPrjFile(const QString& kve);
    // The same set as found on disk: each side file by its name in any case, the name that
    // other systems give a project file whose extension is not ".kve" first; the files of
    // either name that were not taken are passed.
    struct TPrjFound {
        TPrjNames Names;
        QStringList Passed;
    };
    static TPrjFound FindPrjFiles(const QString& kve);
    static bool HasKveExt(const QString& name);
    // Completes or clears away a save of that set that was cut off, before it is read.
    // False when a cut save cannot be completed there, or another editor's save is part
    // done (unfinished names the cause, byOther tells which): the files are then part old
    // and part new.
    // setAside: what the user is told of a cut-off save kept aside (older than the files on
    // disk, or its journal unreadable), naming it; completed: a cut save was completed.
    static bool RecoverSaveSet(const TPrjNames& names, QString* unfinished = nullptr, bool otherHostsGone = false,
                               bool* byOther = nullptr, QString* setAside = nullptr, bool* completed = nullptr);
    // An auto-save copy is offered only when each of its files reads whole.
    bool BackupCopyIsWhole(const TPrjNames& copy) const;
    // The project path of a project file on disk, for PrjFileNames.
    static QString PrjPathOf(const QString& file);
    // Log_N.log in the program's own log folder, the only files named as log copies.
    static bool IsLogCopy(const QString& path);
    // Remembers every file of the project file's set as this editor read or wrote it.
    // bytes: the project file's content when at hand, else it is read.
    void NoteDiskState(const QString& file, const QByteArray* bytes = nullptr);
    // The first file of the set of this project file that is not as this editor last read
    // or wrote it (one that appeared or vanished included); empty when none is.
    QString ChangedOnDisk(const QString& file) const;
    // The project's own file: folder, name and the extension it has on disk.
    QString PrjFile() const;
    // The model dialog of a new project: sets PlcType, PanelModel and PrjName and adds
    // the first page; false when cancelled. Without a dialog the model stays as it is.
    using TModelDialog = std::function<bool(TVhm*)>;
    static TModelDialog SelectModel;
    // The project's folder: that of its file, else the folder a new project is proposed in.
    QString PrjFolder() const;
    // Names the open project's file and takes its name from it. Only New, Open, a recent
    // file, Save As, Read from Panel and the model conversion name it; the project's going
    // forgets it. The file dialogs start from it and never feed it back.
    // The project's lock is taken with it; another live editor's lock makes this editor
    // share the project (told at once unless quiet). Unless quiet, another computer's lock
    // is shown to the user, who decides whether its editor has gone.
    void SetPrjFile(const QString& kve, bool quiet = false);
    void ForgetPrjFile();
    // Takes the lock of file; ask: another computer's lock goes to the user.
    TFileLock::TTake TakePrjLock(const QString& file, bool ask, TFileLock::TOwner* owner);
    // Tells the user that another editor has the project open as well.
    void TellShared();
    // Message msg (949, 1084) naming the editor that holds file's lock, or an unknown one.
    static QString HeldText(int msg, const QString& file, const QString& host, qint64 pid, int unread);
    // Tells the user once that no lock can be made beside the project.
    void TellNoLock();
    // This editor holds the project's lock (taken over when its holder has gone since).
    bool OwnsPrj();
    // Another editor holds the project file kve: the user decides whether it is written
    // over all the same (true: yes, or nobody holds it).
    bool MayWriteOverHeld(const QString& kve);

    // ---- Auto-save --------------------------------------------------------------------
    bool AutoSaveInterval() const { return AutoSave && SaveTimeInterval >= 1; }
    void StartAutoSave();      // backups at once and the timer, in the interval mode
    void StopAutoSave();
    void AutoSaveTimerProc();
    // Before compiling: builds the image and writes the backups when auto-save is on;
    // false when the image does not fit (nothing written then).
    bool AutoSaveBeforeCompile();
    // Writes the "~" copies; a copy that cannot be written is told once and never used.
    bool WriteBackups();
    // The "~" copies on disk are those this editor wrote or took last (exact: each of them
    // and no other; else every copy file there is one of them): only then are they carried
    // over (exact) or written over.
    bool CopiesAsWritten(bool exact) const;
    // The files of this project's auto-save copy set, its note last.
    QStringList CopyFiles() const;
    // The names a set of copies is kept aside under (n from 1): each copy's name + "~" + n,
    // which no project's own copies can take. The note of the set is NoteOf(the set).
    TPrjNames AsideNames(int n) const;
    static QString NoteOf(const TPrjNames& copy);
    static TPrjNames AsideOf(const TPrjNames& copy, int n);
    // What the copies written now say of themselves (TPrjCopyNote).
    QByteArray CopyNoteBytes() const;
    // Moves the "~" copies that are not this editor's aside, under the first names free;
    // they join the copies declined. False when they could not be moved (they stay then).
    bool SetCopiesAside();
    // On close: unmodified backups newer than the project replace its files, unless a
    // file of the project changed on disk since this editor read or wrote it.
    // False when the copies could not be carried over and stay for the next open.
    bool RestoreBackups();
    // Once the project may be dropped: its copies go.
    void DropBackups();
    // After an explicit save: the copies would be older than the project's files.
    void RemoveBackups();
    // Status bar panels of the project's driver and model.
    void ShowPrjStatus();
    QTimer* AutoSaveTimer = nullptr;

    // ---- Panel model set-up and user-menu pages -----------------------------------------
    void CreateDevInfo();
    void LoadDevInfo();
    // The device model of a panel model and driver, built aside from the open project's.
    static std::unique_ptr<TDeviceInfo> MakeDevInfo(int plcType, int panelModel, bool memOption);
    void LoadModelBmp();
    void ShowModelTools();
    bool BitDevAllowed() const;
    static QString MachineListFile(int panelModel);
    static QString ModelBmpFile(int panelModel, float defaultPageSize);
    int SaveUserMenus();       // 6 written, 7 not written, 2 cancelled or too large
    QImage ModelBmp;           // the model's picture behind the active page
    QString UserMenuFile;      // the user-menu file that was opened
    void MmNewClick(QObject* Sender);
    void TbOpenClick(QObject* Sender);
    void MmFile1Click(QObject* Sender);
    void TbSaveClick(QObject* Sender);
    void MmSaveAsClick(QObject* Sender);
    void MmClosePrjClick(QObject* Sender);
    void MmAutoSaveClick(QObject* Sender);
    void Kiv311Click(QObject* Sender);
    void MmMenuSetClick(QObject* Sender);
    void MmTranslateClick(QObject* Sender);
    void TbCompAllClick(QObject* Sender);
    // Decodes every page block into a hidden host and stores it back, then lays out the
    // image again. Blocks that no longer fit are left out of the image (the build that
    // follows reports it).
    // False, with nothing laid, when a page is damaged (see PagesWhole).
    bool CompileAll();
    // A page block that could be read only up to a damaged record never goes into an image
    // for the panel: false, naming the first such page and byte, until the page has been
    // stored again from its window. The active page is stored first when it was edited.
    bool PagesWhole();
    // Older numeric display and input records (kinds 2 and 20) take their current kinds.
    void ValToOPValType();
    // Numeric display and input records of a page block take their current kinds (22, 23)
    // or their older ones (2, 20).
    static void NumericKinds(QByteArray& block, bool current);
    // The project check: findings into the message window; false when one is an error.
    bool CheckPrj();
    // One line for every system key, system condition, page key, page condition and button
    // whose page change goes to a page the project does not have.
    QStringList PageTargetFindings() const;
    // On a panel model whose stored "no kind" byte is a kind of its own (the System menu of
    // model 6), the buttons without a kind in the open pages, named by page and place: what
    // stores or sends them would make them that kind unseen.
    QStringList NoKindButtons() const;
    // Before the project is stored: those buttons named. asking: Save and Save As ask
    // whether to store all the same (false: not); otherwise (the auto-save copy) each is
    // named once.
    bool TellNoKindButtons(bool asking);
    QStringList NoKindTold;  // named to the auto-save copy already
    // The whole check before a project goes to the panel: false after telling the user when
    // it finds an error, or when it finds warnings and the user does not go on (the question
    // is the transfer's own); true when the transfer may start without another question.
    bool CheckBeforeWrite(bool& asked);
    bool UserLevelUsed(qint32 level) const;
    // True when an installed face has the name or, cut short from its end, a leading part
    // of it; the part that matched is stored back into name.
    static bool FontCheck(QString& name);
    // The same against a list made by InstalledFaces (case-folded names).
    static bool FontCheck(QString& name, const QSet<QString>& faces);
    static QSet<QString> InstalledFaces();
    // The folder of the numbered log copies.
    static QString LogDir();
    // The screen resolution Compile stores and the check compares with.
    static int (*ScreenDpi)(const TVhm*);

    // ---- Settings commands --------------------------------------------------------------
    void MmPageSetClick(QObject* Sender);
    void MmGlobalSetClick(QObject* Sender);
    void MmSettingClick(QObject* Sender);
    void MmEleClick(QObject* Sender);
    void MmPgSizeAllClick(QObject* Sender);
    void MmPgJumpClick(QObject* Sender);
    void MmSysPgChgSetClick(QObject* Sender);
    void MmFunKeyEtClick(QObject* Sender);
    void MmSysFunKeySetClick(QObject* Sender);
    void MmBuzzerSetClick(QObject* Sender);
    void MmSysBuzzerSetClick(QObject* Sender);
    void MmSysPowerOnSetClick(QObject* Sender);
    void MmClockClick(QObject* Sender);
    void MmPgPageWriteSetClick(QObject* Sender);
    void MmParasetClick(QObject* Sender);
    void MmRcpClick(QObject* Sender);
    void MmMacroSetClick(QObject* Sender);
    void MmSysMarcoClick(QObject* Sender);
    void MmComNumClick(QObject* Sender);
    void MmHMIProtoClick(QObject* Sender);
    void MmSelPortClick(QObject* Sender);
    void MmUserLevelClick(QObject* Sender);
    void MmPLCSetClick(QObject* Sender);
    void MmKivSetClick(QObject* Sender);
    void MmKivMenuSetClick(QObject* Sender);
    void MmPgDataSaveClick(QObject* Sender);
    void MmBtnLabelClick(QObject* Sender);
    void TbQuickKeyClick(QObject* Sender);
    void MmHideClick(QObject* Sender);
    void MmEnableUDClick(QObject* Sender);
    void MmFlashClick(QObject* Sender);
    void TbMemoExit(QObject* Sender);
    // Every page-change condition of the project goes: the project's, the active page's and
    // those stored in the page blocks.
    void RemovePageJmpSetting();

    // ---- Page editing -------------------------------------------------------------------
    void MmAddPgClick(QObject* Sender);
    void MmImageToClipBrdClick(QObject* Sender);
    void MmImageToFileClick(QObject* Sender);
    void TbUndoClick(QObject* Sender);
    void TbRedoClick(QObject* Sender);
    void MmDelClick(QObject* Sender);
    void MmCutClick(QObject* Sender);
    void MmCopyClick(QObject* Sender);
    void MmPasteClick(QObject* Sender);
    void MmMultiCopyClick(QObject* Sender);
    void MmCopyAllClick(QObject* Sender);
    void MmPasteAllClick(QObject* Sender);
    void MmMoveUpClick(QObject* Sender);
    void MmMovDnClick(QObject* Sender);
    void MmMovTopClick(QObject* Sender);
    void MmMovbuttonClick(QObject* Sender);
    void MmSelAllClick(QObject* Sender);
    void MmPrintmmPgClick(QObject* Sender);
    void MmPrintStartPgClick(QObject* Sender);
    void MmObjBmpSaveClick(QObject* Sender);
    void MmPageSaveClick(QObject* Sender);
    void MmPage1SaveClick(QObject* Sender);
    void MmViewPgClick(QObject* Sender);
    void MmKveClick(QObject* Sender);
    void MmStartPgClick(QObject* Sender);
    void MmFullScreenClick(QObject* Sender);
    void MmStTxtClick(QObject* Sender);
    void TbStTxtClick(QObject* Sender);
    void MmPolyClick(QObject* Sender);
    void TbPolyClick(QObject* Sender);
    void tbPointToClick(QObject* Sender);
    void TbSLineClick(QObject* Sender);
    void MmPgSize100AllClick(QObject* Sender);
    void MmPageSizeClick(QObject* Sender);
    void MmPgSize100Click(QObject* Sender);
    void MmPtEnableClick(QObject* Sender);
    void MmPtDisableClick(QObject* Sender);
    void TbZoomInClick(QObject* Sender);
    void TbZoomOutClick(QObject* Sender);
    void TbPrePgClick(QObject* Sender);
    void TbNextPgClick(QObject* Sender);
    void TbState_BoxChange(QObject* Sender);
    void TbFont_BoxChange(QObject* Sender);
    void TbTextClick(QObject* Sender);
    void TbBmpClick(QObject* Sender);
    void TbLeftSideClick(QObject* Sender);
    void TbHMidClick(QObject* Sender);
    void TbRightSideClick(QObject* Sender);
    void TbTopSideClick(QObject* Sender);
    void TbVMidClick(QObject* Sender);
    void TbBottomSideClick(QObject* Sender);
    void TbBmpReadClick(QObject* Sender);
    void TbMemoChange(QObject* Sender);
    void TbFontTypeClick(QObject* Sender);
    void TbStepUpClick(QObject* Sender);
    void TbStepDownClick(QObject* Sender);
    void TbStepLeftClick(QObject* Sender);
    void TbStepRightClick(QObject* Sender);
    void TbSideUpClick(QObject* Sender);
    void TbSideDownClick(QObject* Sender);
    void TbSideLeftClick(QObject* Sender);
    void TbSideRightClick(QObject* Sender);
    void FormKeyDown(QKeyEvent* event);

    // ---- Tools, zoom and tool bars of the window being edited ----------------------------
    // The page window the commands act on: the active page in edit mode 3, the start-up
    // page window in mode 1, the user-menu page window activated last in mode 2.
    THmPage* EditedPage() const;

    // ---- Start-up and user-menu pages (TVhmImagePages.cpp) -------------------------------
    // A window for every user-menu page of UserMenuPgDataList.
    void OpenUserMenuPages();
    // The page manager's start-up page choice.
    void ShowStartPageFromManager();
    int UserMenuWindowIndex(const TImagePage* page) const;
    // The caption of user-menu page window index, in the language now set.
    static QString UserMenuPageCaption(int index);
    // Frees the user-menu windows and the start-up page window.
    void FreeImagePages();
    // Stores the start-up page window (edit mode 1 for the call); false, after its message,
    // when it could not be stored. True without a window.
    bool CompileStartPage();
    // Stores every user-menu window in order; false at the first that could not be stored.
    bool CompileUserMenuPages();
    // The stored data an image page window compiles into: the start-up page (mode 1) or
    // user-menu page index (mode 2).
    PgDataStr* ImagePageEntry(int mode, int index);
    void ImagePageCommandState(TImagePage& page);
    void ImageEditMenuRefresh(TImagePage& page);
    void ImageObjToolSet(TImagePage& page, TKivObj* obj);
    // The zoom items and buttons for an image page at zoom.
    void ImageZoomItems(int zoom);
    // Stores the Tag of Sender as the tool of the window being edited.
    void SelectTool(QObject* Sender);
    void ObjToolBarEnable(bool enable);
    // The state up-down: direction 1 up, 2 down, 0 none.
    void TbState_UDChangingEx(int direction);
    // Sets a page window's zoom, its size, and its objects or its picture for the zoom.
    void SetPgZoom(THmPage* page, int zoom);
    // The largest zoom at which the panel still fits the screen's width (0: it does not).
    int ZoomLimit() const;
    // The screen width the zoom limit is taken from; tests set a fixed one.
    static int (*ScreenWidth)(const TVhm*);
    // Index of a page window in PgFormList, the count when it is not there.
    int PageWindowIndex(const THmPage* page) const;
    void TbMemoKeyPress(QKeyEvent* event);
    void TbMemo_UDClick(QObject* Sender);
    // The font dialog of the font type button; none when cancelled. Tests answer it.
    static std::function<std::optional<QFont>(TVhm*, const QFont&)> PickFont;
    // Whether the clipboard holds a format; tests answer it.
    static bool (*ClipboardHolds)(const QString& format);
    int SysSetScope = 0;         // settings dialogs: 0 the active page's records, 1 the project's

    // ---- Command state a page window brings in line --------------------------------------
    // A page window's lists were made: the object tool bars on, the pointer tool chosen.
    void PageToolsReset();
    // The commands an active page allows.
    void PageCommandState(THmPage& page);
    // The object limit check's outcome for the object tools and the curve tools.
    void ObjToolsAllowed(bool pasteForbidden, bool curveOnPage);
    void EditMenuRefresh(THmPage& page);
    // Before a command on the project (Write, the page tree's commands): the active page lets
    // go of its selection when the inspector shows one of its objects.
    void InspectorLetGo();
    void PgSetMenuRefresh(THmPage& page);
    // fresh: a new selection's, whose text and picture modes start from neither chosen.
    void ObjToolSet(THmPage& page, TKivObj* obj, bool fresh = false);
    void FontBoxSet(TKivObj* obj);
    void PosToolBarSet(TKivObj* obj, bool fresh = false);
    void PosToolBarEnable(bool enable);
    // Opens the print settings dialog with its print scope (3 every normal page, 1 the
    // start-up page); the printing dialogs register it. None: the print commands only
    // bring the page blocks up to date.
    static inline std::function<void(TVhm& owner, int scope)> PrnSetMaker;
    // The full-screen view while it is shown.
    class TFormFullScreen* FormFullScreen = nullptr;
    // The page picture packed by rows: a byte per 8 panel pixels, the leftmost in bit 7.
    static QByteArray RowPackedPage(const THmPage& page);
    // No object selected: position buttons released, state and font controls disabled.
    void ObjControlsOff();
    // The pointer button down, every object and shape button up.
    void ToolButtonsUp();
    // The line button that shows LineWidth and LineStyle down.
    void LineWidthBtnSync();
    // Panel 0 (the pointer position) or 1 (the selected object) of VhmStaBar.
    void ShowStatus(int panel, const QString& text);
    int LineWidth = 1;           // pen width of new shapes, 1-3
    int LineStyle = 0;           // pen style of new shapes: 0 solid, 2 dotted

    // ---- Panel communication ------------------------------------------------------------
    // Chooses ComPortNo among the PC's ports: the remembered one when listed, else the first.
    void SelectComPort();
    // Closes the port, makes sure no modem answers on it and opens it again. False after
    // the refusal was reported (a modem, port number 0, a port that cannot be opened).
    bool OpenComPort();
    // The same for a transfer, without holding the window: the progress window, already
    // shown, stays up while the probe listens; opened runs once the port is open. A refusal
    // closes the progress window and is reported.
    void OpenComPortThen(std::function<void()> opened);
    // After the probe: empty once the port is open for the link, else what to tell the
    // user (the port closed).
    QString ComPortRefusal(quint16 probe);
    bool ModemFound(int portNo);       // true for a modem's answer and for port number 0
    // 2 carrier detect on, 3 port number 0, 1 a modem answered, 0 nothing answered.
    quint16 ModemProbe(int portNo);
    // How long the modem probe listens for an answer (about 55 ticks); tests shorten it.
    static int ModemWaitMs;
    // The project copy the off-line simulator reads, in the user folder.
    static QString SimFile();
    void MmComClick(QObject* Sender);
    void MmComReadClick(QObject* Sender);
    void MmComWrtClick(QObject* Sender);
    void MmUserStartClick(QObject* Sender);
    void MmUserMenuClick(QObject* Sender);
    void MmPLCMoniClick(QObject* Sender);
    void MmSimOnLineClick(QObject* Sender);
    void MmSimOFFLineClick(QObject* Sender);

    // ---- Panel link: the project side of a transfer -------------------------------------
    // What the panel said of itself in its identify reply, for the running transfer.
    quint16 PanelFwVersion = 0;
    quint8 PanelVariant = 0;
    quint32 PanelDrvLength = 0;
    quint32 PanelDrvStamp = 0;
    int ComJob = 0;              // the running transfer's job, 0 while none
    int ComBaud = 9600;          // the configured rate while a transfer runs at 9600
    // The PC clock the system record sends; tests set a fixed one.
    static QDateTime (*PcClock)();
    // The system-information record of the project for the identified panel into buffer
    // (at least 108 bytes, prefilled with 0xFF); returns the bytes to send, 0 when the panel
    // model and firmware define no record.
    int MakeSysInfo(QByteArray& buffer) const;
    // Takes an uploaded record into the project; false (the project unchanged, the reason
    // in error) when it does not hold together.
    bool ParseSysInfo(QByteArrayView record, QString* error = nullptr);
    void ApplySysInfo(const TSysInfoRecord& rec);
    // Appends the page blocks to the system block in ImageBuf and rebuilds PgOffsetList;
    // false when they would not fit ImageBuf (nothing is written past it).
    bool WriteImagePages();
    // Numeric display and input records of a page block take the kinds of the model.
    void OPValTypeByModel(QByteArray& block) const;
    // The panel driver file of a machine key for a panel model, firmware and variant.
    static QString DrvFileName(const QString& machineKey, int panelModel, int fwVersion, int variant);
    // The project's driver file for the identified panel: missing, current (same stamp as
    // the panel's) or to be sent (at most maxBytes of it). PanelDrvStamp takes the file's.
    TDrvChoice ChooseDrvFile(qint64 maxBytes);
    // The packed start-up screen (161) or user-menu pages (160) at the model's panel
    // size, and their size; nothing beyond limit bytes is produced.
    qsizetype PackedPagesSize(TLinkJob job) const;
    QByteArray PackImagePages(TLinkJob job, qsizetype limit) const;
    // The same from the stored page data, decoded in a hidden page host (no window open).
    QByteArray PackStoredImagePages(TLinkJob job, qsizetype limit) const;
    // The panel series the start-up screen (161) or the user-menu pages (160) are made
    // for: a user-menu file's own, the project model's for the start-up screen.
    int ImagePagesSeries(TLinkJob job) const;
    // Rebuilds the project from an uploaded image; false (after a message, the project as
    // it was) when the upload does not hold together.
    bool RebuildPrj(const TUpload& up);
    // What the last upload's rebuild found damaged, by name (the project-level block, pages
    // with the byte their damage starts at); one empty entry when the upload was refused.
    QStringList UploadDamage;
    // The project-side host of transfers, made on first use.
    TPrjLinkHost& LinkHost();
    // The transfer engine on MMICom, made on first use; tests shorten its waits first.
    TLinkSession& LinkSession();
    static TLinkTimes LinkTimes;
    // Starts job on the open port: progress window, the configured rate kept in ComBaud,
    // the handshake at 9600. False (port closed) when it cannot start.
    bool StartLink(TLinkJob job);
    // The progress window (made when none is up) with its busy bar and the wait for the
    // panel on the chosen port.
    void ShowComWait();
    // Shows the wait, then probes and opens the port and starts job there.
    void OpenPortAndStart(TLinkJob job);
    // A transfer or the modem probe before it runs.
    bool LinkBusy() const;
    // True, after telling the user so, while a transfer runs: a command that would open or
    // probe the port then does nothing.
    bool RefuseWhileLinkBusy();
    // The progress window was closed by the user: the probe or the transfer stops, the
    // window goes, and the user learns what the panel holds.
    void StopLink();
    static constexpr int MsgLinkBusy = 890, MsgStoppedPartWritten = 891, MsgStoppedNothingWritten = 892,
                         MsgStoppedNothingRead = 893, MsgCloseStopsLink = 944,
                         MsgUploadDamaged = 945, MsgUploadSysBlock = 946, MsgUploadByte = 947,
                         MsgWriteRefused = 1044, MsgWriteWarnings = 1045;
    // What a transfer stopped at this point leaves on the panel (messages 891 to 893).
    static int StoppedMsg(TLinkJob job, bool wrote);
    // The port's line went during a probe or a transfer: the port named, the cause, and
    // what the panel holds now.
    QString PortLostText(const TPortLoss& loss, TLinkJob job, bool wrote) const;
    // What the progress window disables while it is shown: the nine command menus, then
    // the five tool bars.
    QList<QObject*> ProgressHeld() const;
    // A download once the user agrees to message 80 and the port opens.
    void AskAndDownload(TLinkJob job);
    // The next numbered log copy of the project; empty after "Cannot create directory.".
    QString NextLogFile();

    // ---- Components ---------------------------------------------------------------------
    // Dock sites: the right area takes the page tree and the Object Inspector, the bottom
    // area the message window; the tool bars live in the top area.
    static constexpr Qt::DockWidgetArea PanelTreeView = Qt::RightDockWidgetArea;
    static constexpr Qt::DockWidgetArea CtBarErr = Qt::BottomDockWidgetArea;
    static constexpr Qt::ToolBarArea ControlBar1 = Qt::TopToolBarArea;

    QMdiArea* MdiArea = nullptr;
    QMenuBar* VhmPopMenu = nullptr;
    TStatusPanelBar* VhmStaBar = nullptr;
    TStatusPanelBar* ComStatus = nullptr;
    QSerialPort* MMICom = nullptr;
    TFileDlg OpenDlg{TFileDlg::Open, QStringLiteral(".kve"), QStringLiteral("Kve File (*.kve)|*.kve")};
    TFileDlg SaveDlg{TFileDlg::Save, QStringLiteral(".kve"), QStringLiteral("Kve file(*.kve)|*.kve")};
    TFileDlg SaveBmp{TFileDlg::Save, QStringLiteral(".BMP"), QStringLiteral("BMP file(*.BMP)|*.BMP"),
                     QStringLiteral("PagePicture")};
    TFileDlg BmpDlg{TFileDlg::Open, QString(), QStringLiteral("Bitmaps (*.bmp)|*.bmp")};
    TFileDlg SaveTxt{TFileDlg::Save, QStringLiteral("txt"), QStringLiteral("Text file(*.txt)|*.txt"),
                     QStringLiteral("PageText")};

    QToolBar* EditToolBar = nullptr;
    QToolBar* ObjToolBar = nullptr;
    QToolBar* GeomToolBar = nullptr;
    QToolBar* PosTooBar = nullptr;
    QToolBar* PostSetToolBar = nullptr;
    QActionGroup* ToolGroup = nullptr;  // pointer, object and shape tools: at most one down
    QActionGroup* LineGroup = nullptr;  // line width buttons: one down

    // Menu items (a submenu's item is its menu's action: action->menu() gives the menu).
    QAction *Mmfile, *MmNew, *MmOpen, *MmSave, *MmSaveAs, *MmPrint, *MmPrintmmPg,
        *MmPrintStartPg, *MmMenuSet, *Kiv311, *Kiv171, *Kiv312, *Kiv761, *MmPgDataSave,
        *MmClosePrj, *MmBmpSave, *MmObjBmpSave, *MmPageSave, *MmPage1Save, *MmChar, *MmFile1,
        *MmFile2, *MmFile3, *MmFile4, *MmFile5, *MmExit;
    QAction *MmEdit, *MmAddPg, *MmPgData, *MmPgImageCopy, *MmImageToClipBrd, *MmImageToFile,
        *MmUndo, *MmRedo, *MmDel, *MmCut, *MmCopy, *MmPaste, *MmMultiCopy, *MmCopyAll,
        *MmPasteAll, *MmMoveUp, *MmMovDn, *MmMovTop, *MmMovbutton, *MmSelAll;
    QAction *MmView, *MmViewPg, *MmKve, *MmStartPg, *MmFullScreen, *MmFullScrnNpoint,
        *MmMsgShow, *MmTreeView, *MmObjInspector, *StandTbarSet, *ObjTBarSet, *GeomTBarSet,
        *PosTBarSet, *PostTBarSet;
    QAction *MmCompile, *MmTranslate, *MmCompAll;
    QAction *MmEle, *MmStTxt, *MmVal, *MmLight, *MmBit, *MmValRange, *MmBmp, *MmStBmp,
        *MmActBmp, *MmScale, *MmProgBar, *MmMeter, *MmCirMeter, *MmRectMeter, *MmPgNum, *MmMsg,
        *MmBtn, *MmRtc, *MmLighter, *MmMetrol, *MmInputVal, *MmCurve, *MmXY, *MmGeom, *MmLine,
        *MmRect, *MmRectF, *MmCir, *MmCirF, *MmCur, *MmChord, *MmChordF, *MmPie, *MmPieF,
        *MmPoly;
    QAction *MmPageSet, *MmPgJump, *MmFunKeyEt, *MmBuzzerSet, *MmLedSet, *MmPgPageWriteSet,
        *MmHide, *MmMacroSet;
    QAction *MmGlobalSet, *MmParaset, *MmSysPgChgSet, *MmSysFunKeySet, *MmSysBuzzerSet,
        *MmSysLedSet, *MmClock, *MmSysPowerOnSet, *MmSysMarco, *MmRcp;
    QAction *MmCom, *MmComRead, *MmComWrt, *MmUserStart, *MmUserMenu, *MmPLCMoni,
        *MmSimOnLine, *MmSimOFFLine, *MmUpgrade;
    QAction *MmSetting, *MmWinFont, *MmComNum, *MmHMIProto, *MmKivMenuSet, *MmSelPort,
        *MmPLCSet, *MmKivSet, *MmPLCRangeSet, *MmUserLevel, *MmAutoSave, *MmBtnLabel,
        *MmFunKeySet, *MmEnableUD, *MmPgRatio, *MmPgSizeAll, *MmPgSize100All, *MmPgSize200All,
        *MmPgSize400All, *MmPgSize800All, *MmPgSize1600All, *MmPageSize, *MmPgSize100,
        *MmPgSize200, *MmPgSize400, *MmPgSize800, *MmPgSize1600, *MmPt, *MmPtEnable,
        *MmPtDisable, *MmUserStartSet, *MmUserMenuSet, *MmTimeOut, *MmWriteLan, *MmLangSet,
        *MmLangCht, *MmLangChs, *MmLangEng, *MmLangGen, *MmLangRus, *MmOptimal, *MmFlash,
        *MmFreePort;
    QAction *MmWin, *MmVert, *MmHorz, *MmCascade;
    QAction *MmReadMe, *MmVersion, *KveHelp, *Change1;
    QAction *MmCheck, *MmChkFile;

    // Tool buttons (the button widget carries the same object name as its action).
    QAction *TbNew, *TbOpen, *TbSave, *TbPrint, *TbUndo, *TbRedo, *TbDel, *TbCut, *TbCopy,
        *TbPaste, *TbViewPg, *TbAddPg, *TbTranslate, *TbCompAll, *TbComWrt, *TbComRead,
        *TbZoomIn, *TbZoomOut, *TbPrePg, *TbNextPg;
    QAction *tbPointTo, *TbStTxt, *TbVal, *TbBit, *TbValRange, *TbStBmp, *TbActBmp, *TbScale,
        *TbProgBar, *TbCirMeter, *TbPgNum, *TbMsg, *TbBtn, *TbRtc, *TbLighter, *TbMetrol,
        *TbInputVal, *TbCurves, *TbXyCurve, *ToolButton7, *TbQuickKey;
    QAction *TbLine, *TbRect, *TbRectF, *TbCir, *TbCirF, *TbCurve, *TbChord, *TbChordF, *TbPie,
        *TbPieF, *TbPoly, *TbSLine, *TbDLine, *TbTLine, *TbDot;
    QAction *TbText, *TbBmp, *TbLeftSide, *TbHMid, *TbRightSide, *TbTopSide, *TbVMid,
        *TbBottomSide, *TbBmpRead, *TbFontType;
    QAction *TbStepUp, *TbStepDown, *TbStepLeft, *TbStepRight, *TbSideUp, *TbSideDown,
        *TbSideLeft, *TbSideRight;
    QLabel* TbState_Lab = nullptr;
    TUpDown* TbState_UD = nullptr;  // arrows only: the state shows in TbState_Box
    QComboBox* TbState_Box = nullptr;
    QLabel* TbFont_Lab = nullptr;
    QComboBox* TbFont_Box = nullptr;
    QLabel* TbMemo_Lab = nullptr;
    QPlainTextEdit* TbMemo = nullptr;
    QSpinBox* TbMemo_UD = nullptr;

    // ---- Main window state --------------------------------------------------------------
    // The window's Tag property holds the language index after each showing; 15 asks
    // for a quiet close.
    QString AppTitle;        // message 32; captions are the project name, " - " and this
    QString CfMyFormat;      // clipboard format of selected objects
    QString CfAllPageFormat; // clipboard format of a whole page
    TMsgList MsgList;        // the numbered messages of the current language
    QString AppDir;          // the program folder, ending with '/'
    QList<THmPage*> PgFormList;  // open page windows in page order
    bool AutoSave = false;
    int SaveTimeInterval = 0;    // minutes; -1 saves before each compile
    QString FontChs, FontCht, FontEng, FontGen;
    int LangIndex = 0;
    QStringList RecentFiles;     // newest first
    int EditMode = 3;            // 1 start-up page, 2 user-menu pages, 3 normal pages
    bool MsgShowFloat = false;
    // The last project check had findings: they stay on view after a compile.
    bool CheckFound = false;
    QString HelpFile;            // the help file named at start-up by language
    int ComPortNo = 1;           // MMICom's port: the n-th entry of the port list

    // ---- The open project -----------------------------------------------------------------
    // The project records (function keys, page changes, responses, write devices,
    // parameters, fast blocks, recipe, power-on setting, passwords, panel settings, the
    // system macro) with their defaults; the record operations below delegate to it.
    TPrjData Prj;
    int CurVersion = 0;          // the format version this editor writes
    int PrjVersion = 0;
    int PlcType = 0;
    int& PanelModel = Prj.PanelModel;          // only the low four bits count
    quint8& DefPlcPort = Prj.DefPlcPort;
    quint8& DefPlcStation = Prj.DefPlcStation;
    // The operand (0-3) the address picker edits for an operation chain or a macro line.
    int& OperandIndex = TEditState::OperandIndex;
    quint8 HmiStation = 0;
    bool MemOption = false;
    bool PagesCurrent = false;
    std::vector<std::unique_ptr<PgDataStr>> PgDataList;  // index = page number
    PgDataStr* CurPgData = nullptr;
    std::unique_ptr<PgDataStr> StartPgData;
    QList<TImagePage*> UserMenuPages;
    std::vector<std::unique_ptr<PgDataStr>> UserMenuPgDataList;
    QStringList PgOffsetList;
    QStringList UserMenuOffsetList;
    QByteArray ImageBuf;
    int ImageLen = 0;
    int SysBlockLen = 0;
    quint8 AuthorDpi = 0;        // screen resolution of the PC that saved the project
    bool SimuSave = false;       // the simulator's copy keeps the given path
    // The project's files and what this editor knows of them: its file and lock, what each
    // file held when read, its title file as read, its auto-save copies.
    TPrjFiles PrjFiles;
    QString PrjName;
    bool Modified = false;
    bool Compiled = false;
    bool HasFileName = false;
    quint8 CurveOnPage = 0;      // the active page holds a curve (one per page on small models)
    int TimeOutTicks = 0;        // the panel link's reply time-out in timer ticks
    quint16 TimeOutTrigger = 0;  // the link's timer trigger on the port, 0 while none

    // ---- Project records and the project-level block ------------------------------------
    void FunKeyReset(TFunKeyRec& key) { Prj.FunKeyReset(key); }
    void FunKeyTableReset() { Prj.FunKeyTableReset(); }
    TPgJumpRec* PgJmpAdd() { return Prj.PgJmpAdd(); }
    void PgJmpClear() { Prj.PgJmpClear(); }
    void PLCValSetReset(TPlcValSetRec& rec) { Prj.PLCValSetReset(rec); }
    void ClockValSetReset() { Prj.ClockValSetReset(); }
    void HdrDevRefReset() { Prj.HdrDevRefReset(); }
    void ParaDataReset() { Prj.ParaDataReset(); }
    void BlkRWReset(TBlkRWRec& rec) { Prj.BlkRWReset(rec); }
    void BlkRWAllReset() { Prj.BlkRWAllReset(); }
    void RcpCreate() { Prj.RcpCreate(); }
    void RcpFree() { Prj.RcpFree(); }
    void RcpReset() { Prj.RcpReset(); }
    void PasswordReset() { Prj.PasswordReset(); }
    void MarcoDataReset(TMarcoData& line) { TPrjData::MarcoDataReset(line); }
    // The system macro and the counters reset, the decoded macro texts forgotten, and the
    // macros' device model read again at its next use.
    void MarcoReset();
    // Macro text of the decoded blocks and of the macro editor: the system macro's and each
    // page's, in this editor's own set of exchange files.
    std::unique_ptr<TMacroTextStore> MacroText;
    // Set by File > New: the macro editor's next showing forgets its sub-macro files.
    bool ForgetMacroFiles = false;
    // The address texts of the system macro's and the active page's macro text brought in
    // line with their line records, before the macro editor shows them.
    void SysMacToText();
    void PgMacToText();
    // Shows the macro editor on the system macro or the active page's macro, its rows
    // filled with lines; the result of its modal run.
    int ExecMacroEditor(bool sysMacro, QWidget* owner, const QStringList& lines);
    // The page pop-up's macro command opens the editor through the settings dialog makers.
    void RegisterMacroEditor();
    std::unique_ptr<TMarcoHost> MacroHost;
    // The device model and driver the macro encoders and decoders work with.
    TMacroCtx MacroCtx() const;
    // Writes the project-level block to the start of ImageBuf; returns its length.
    int SysToImage();
    // Decodes the project-level block between start and end of buf through the record
    // reader of PrjVersion. False when the reader cannot be loaded (reported to the user)
    // or the block ends in a cut-off record; the records read so far stay.
    bool DataToSysBlk(const QByteArray& buf, int start, int end);
    // Every edit of project data: Modified set and Compiled cleared, together.
    void MarkModified()
    {
        Modified = true;
        Compiled = false;
    }
    // True, after message 26, when the project-level block, every page block and extra
    // bytes more no longer fit the panel's memory; a modified active page is stored first.
    bool ImageSizeOver(int extra);
    qint64 ImageRoom();  // what ImageSizeOver measures against, without a message
    // Gives the object its kind name from the message table.
    void SetObjTypeName(TKivObj* obj) const;
    // A button's kind name as the status bar and the listings show it: the button menu
    // item's caption without its access mark.
    QString ButtonTypeName() const;

signals:
    // The main window has closed: the message loop may end.
    void Closed();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool FRestoring = false;  // back from maximised, until the normal size is given
    // The window no larger than its screen's free area, and inside it.
    void KeepOnScreen();
    // The window's size came from the settings file.
    bool FSizeSaved = false;
    // Findings of a check made before the main window was first on screen.
    QStringList FPendingFindings;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The View menu's tool-bar marks as the bars show now.
    void BarMarksFollowBars();
    void KeepMemoLabWidth();
    void ToggleBar(QToolBar* bar);
    bool LayImage(bool report);
    // True when the window was made here.
    // place: put where the file says (else the caller places the windows together).
    bool ShowToolWin(QPointer<QDockWidget>& window, QAction* item, const TToolWinMaker& make,
                     const QString& section, const IniFile& ini, bool place = true);
    // Writes the window's place and takes it down: deleted, or kept as the spare (keep).
    void SaveToolWin(QPointer<QDockWidget>& window, const QString& section, IniFile& ini, bool keep = false);
    void TakeDownToolWin(QPointer<QDockWidget>& window, bool keep);
    // The place a shown tool window takes from its section.
    TToolWinPlace ToolWinPlace(const IniFile& ini, const QString& section, const QDockWidget* window) const;
    // Puts the page tree and the inspector where the file says: the docked ones in one
    // column in their saved order and sizes.
    void PlaceToolWins(const IniFile& ini);
    // The column's sizes once more: they are settled only when the window is on screen.
    void ApplyDockedSizes();
    // Ticked floating tool windows that wait for the main window to be on screen: put up
    // before, the window system takes them without their owner.
    void ShowWaitingToolWins();
    struct TDockedSize {
        QPointer<QDockWidget> Window;
        int Width, Height;
    };
    QList<TDockedSize> FDockedSizes;
    static constexpr int DefaultToolWinWidth = 260;
    void LanguageItemsChecked(int langIndex);
    // Asked before any write over the project's own files that another program changed or
    // whose title file could not be read: 1 overwrite, 0 save under another name, 2 save
    // nothing. WriteNeedsAsk: whether a write over file's set would be asked so.
    // A project file there that this editor neither read nor wrote is not taken over
    // unasked either (the question of a file that is there, unless nameAsked).
    int AskChangedOnDisk(const QString& file, bool nameAsked = false);
    bool WriteNeedsAsk(const QString& file) const;
    // Whether a write over file's set would store titles read with a guessed code page in
    // another form: asked first, naming that code page.
    bool TitleFormNeedsAsk(const QString& file) const;
    // The first file of file's set that is there though this editor neither read nor wrote
    // that set; empty when none is.
    QString NotOwnOnDisk(const QString& file) const;
    QList<QToolBar*> ToolBars() const;
    QPointer<QDockWidget> FPageTree;
    QPointer<QDockWidget> FObjInspector;
    // The page tree and inspector last taken down, hidden and emptied: the next ones put up
    // are these, as building them anew at every open is most of an open's work.
    // The file ModelBmp was drawn from, as it was then.
    QString FModelBmpPath;
    TFileStamp FModelBmpStamp;
    QPointer<QDockWidget> FSparePageTree;
    QPointer<QDockWidget> FSpareInspector;
    std::unique_ptr<TPrjLinkHost> FLinkHost;
    std::unique_ptr<TVhmPageHost> FPageHost;
    std::unique_ptr<TVhmPgListHost> FPgListHost;
    // The window's activation changes, told to its widgets by a walk kept between them.
    StillLook::TKeptWalk* FActivationWalk = nullptr;
    TLinkSession* FLink = nullptr;
    QPointer<TModemProbe> FProbe;           // the probe before a transfer, while it listens
    TLinkJob FLinkJob = TLinkJob::None;     // the job the probe opens the port for
    // The device MMICom was last opened on. A loss names it: once the device has gone, the
    // PC's port list may no longer hold it under that number.
    QString FPortPath;
    void LinkFinished();
    // Closes the progress window, whose work has ended.
    void EndProgress();

    void CreateMenus();
    void CreateToolBars();
    void CreateStatusBars();
    QWidget* ToolBarWidgets(const QString& name);
    void ShowRecentFiles();
    void TileSubWindows(Qt::Orientation orientation);
    QList<QAction*> ObjToolButtons() const;
    // What a page at its object limit takes away (ObjToolsAllowed).
    QList<QAction*> LimitedTools() const;
    void ChooseShape(QObject* Sender, bool pushDown);
    void LoadTextBoxLine(const QList<TnvLine>& lines, int index, bool enabled);
    void ZoomButtonsFor(int zoom);
    void RedrawThumbnail(THmPage& page, int zoom);
    void ZoomItemsByLimit(const QList<QAction*>& items);
    void GridShown(bool shown);
    void StepPage(int step);
    QList<QAction*> PosButtons(bool horizontal) const;
    void SetMemoText(const QString& text);
    // While the commands follow a selection, the text box takes the last text set then.
    bool FMemoHeld = false;
    std::optional<QString> FMemoDue;
    // The text box's pages before its present one, the last shown first, kept to be shown
    // again (SetMemoText); at most MemoPagesKept.
    std::vector<QPointer<QTextDocument>> FMemoKept;
    static constexpr size_t MemoPagesKept = 4;
    // The texts the box was given lately, the last first (SetMemoText), but for the empty
    // text and the one it showed: as many as it holds pages, so that a text come back again
    // finds its page still kept.
    QStringList FMemoAsked;
    static constexpr qsizetype MemoTextsAsked = MemoPagesKept + 1;
    void PlaceInObj(bool horizontal, quint8 v);
    void StateControlsEnable(bool enable);
};

// The main window, from the start of its construction to its destruction.
extern TVhm* Vhm;
// The number (0-9) of the next log copy of the project.
extern int LogCounter;
