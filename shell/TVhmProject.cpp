// Project lifecycle: new, open, save, close, the image the pages are laid into, and
// auto-save.
#include "shell/TVhm.h"
#include "shell/TFrameTreeView.h"

#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "platform/AppFolders.h"
#include "platform/TFileLock.h"
#include "platform/TFileNames.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "platform/TUserFile.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjCopyNote.h"
#include "project/TSysBlockWriter.h"
#include "shell/TFrmAutoSaveSet.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TKveIni.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TVhmFiles.h"

#include <QLocale>
#include <QMdiArea>
#include <QTimer>

#include <algorithm>

// ---- Project lifecycle ------------------------------------------------------------------

TVhm::TModelDialog TVhm::SelectModel;

namespace TVhmFiles {
QString WithoutTrailingSlash(QString dir)
{
    while (dir.size() > 1 && (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\'))))
        dir.chop(1);
    return dir;
}

std::optional<QByteArray> ReadSmallFile(const QString& path, QString* failure)
{
    if (failure)
        failure->clear();
    const QFileInfo info(path);
    if (!info.exists())
        return std::nullopt;
    auto fail = [&](const QString& why) -> std::optional<QByteArray> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    std::optional<QByteArray> bytes = TUserFile::Read(path, MaxPrjFileSize);
    if (!bytes)
        return fail(ReadCauseText(TUserFile::LastError(), MaxPrjFileSize));
    return bytes;
}

qint64 Capacity(const TDeviceInfo* dev)
{
    if (!dev || dev->ObjDataAddrEnd <= dev->ObjDataAddr)
        return 0x30000;
    return qint64(dev->ObjDataAddrEnd) - qint64(dev->ObjDataAddr);
}

void ShowRefused(const QString& path, const QString& why, int msg)
{
    UiSeams::MessageBox(MsgText(msg) + QStringLiteral("\n") + ShownPath(path)
                        + (why.isEmpty() ? QString() : QStringLiteral("\n(") + why + QLatin1Char(')')));
}
}

using namespace TVhmFiles;

namespace {
// Whether the folder of file takes the project's image; else its cause is shown: a full disk
// as such, any other (a folder that is not there, a volume gone) as the system gives it.
bool RoomForPrj(const QString& file, qint64 bytes)
{
    const int e = TSafeFile::RoomFor(QFileInfo(file).absolutePath(), bytes);
    if (e == ENOSPC)
        ShowMsg(69);
    else if (e)
        UiSeams::MessageBox(WithWriteCause(MsgText(632).arg(ShownPath(file)), e));
    return !e;
}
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
    if (!PrjFiles.File().isEmpty())
        return QFileInfo(PrjFiles.File()).absolutePath();
    if (!OpenDlg.InitialDir.isEmpty())
        return WithoutTrailingSlash(OpenDlg.InitialDir);
    return WithoutTrailingSlash(AppDir);
}

namespace {
// "... is open in another editor as well (computer %2, process %3) ..."
constexpr int MsgOpenElsewhere = 949;
// "%1 was kept as it was; the work since its last save is in %2."
constexpr int MsgWorkElsewhere = 959;
// "... was opened by an editor of computer %2 (process %3) at %4 ...": the user decides.
constexpr int MsgOpenOnOtherHost = 975;
// "... no lock can be made beside it ...: another editor opening it will not be noticed."
constexpr int MsgNoLock = 977;
// "Auto-saved copies of this project that another session left (%1) were never shown here
// ...: until the project's next open offers them this editor writes no auto-save copy of it."
constexpr int MsgCopiesLeftForNextOpen = 1087;
}

void TVhm::SetPrjFile(const QString& kve, bool quiet)
{
    const QFileInfo info(kve);
    const QString file = info.absoluteFilePath();
    if (file != PrjFiles.File())
        ForgetPrjFile();
    PrjFiles.Name(file);
    const QString name = info.fileName();
    PrjName = HasKveExt(name) ? name.chopped(4) : name;
    // The next new project is proposed where this one is.
    OpenDlg.InitialDir = info.absolutePath();
    TFileLock::TOwner owner;
    const TFileLock::TTake took = TakePrjLock(file, !quiet, &owner);
    PrjFiles.LockTaken(took, owner);
    if (quiet)
        return;
    if (PrjFiles.Shared())
        TellShared();
    if (PrjFiles.LockFailed())
        TellNoLock();
}

TFileLock::TTake TVhm::TakePrjLock(const QString& file, bool ask, TFileLock::TOwner* owner)
{
    TFileLock::TTake took = TFileLock::Take(file, owner);
    if (took != TFileLock::TTake::OtherHost || !ask)
        return took;
    // Nothing here tells whether that editor still runs: its user may know.
    const QString since = owner->Since.isValid() ? QLocale().toString(owner->Since.toLocalTime(), QLocale::ShortFormat)
                                                 : QStringLiteral("?");
    const auto answer = UiSeams::MessageBox(
        MsgText(MsgOpenOnOtherHost).arg(ShownPath(file), owner->Host, QString::number(owner->Pid), since),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501));
    if (answer == QMessageBox::Yes)
        took = TFileLock::Take(file, owner, true);
    return took;
}

void TVhm::ForgetPrjFile()
{
    PrjFiles.Forget();
}

void TVhm::TellShared()
{
    UiSeams::MessageBox(HeldText(MsgOpenElsewhere, PrjFiles.File(), PrjFiles.SharedHost(), PrjFiles.SharedPid(),
                                 PrjFiles.SharedUnread()),
                        QMessageBox::Ok, QMessageBox::Information);
}

QString TVhm::HeldText(int msg, const QString& file, const QString& host, qint64 pid, int unread)
{
    // A lock this user cannot read names nobody: its owner is unknown, and the cause is said.
    if (unread)
        return MsgText(msg).arg(ShownPath(file), QStringLiteral("?"), QStringLiteral("?"))
               + QStringLiteral("\n(") + ShownPath(TFileLock::LockFile(file)) + QStringLiteral(": ")
               + ReadCauseText(unread) + QLatin1Char(')');
    // One pass: a "%1" in a name or a host must stay as it is.
    return MsgText(msg).arg(ShownPath(file), host, QString::number(pid));
}

void TVhm::TellNoLock()
{
    // The cause in the user's language, as a clause of the message.
    QString cause = WriteCauseText(TSafeFile::LastError());
    if (cause.endsWith(QLatin1Char('.')) || cause.endsWith(QChar(0x3002)))
        cause.chop(1);
    UiSeams::MessageBox(MsgText(MsgNoLock).arg(ShownPath(PrjFiles.File()), cause), QMessageBox::Ok,
                        QMessageBox::Information);
}

bool TVhm::OwnsPrj()
{
    return PrjFiles.Owns();
}

bool TVhm::ClosePrj()
{
    if (EditMode == 2)
        return SaveUserMenus() != 2;
    StopAutoSave();
    // A start-up page window open on a project without pages holds edits too.
    const bool open = !PgDataList.empty() || (StartPgData && !StartPgData->PgData.isEmpty()) || FirstPage;
    if (!open)
        return true;
    const bool copiesServed = !AutoSave || RestoreBackups();
    // The project stays open: its copies stay with it and auto-save goes on.
    auto kept = [this] {
        if (AutoSaveInterval() && !PgDataList.empty())
            AutoSaveTimer->start(SaveTimeInterval * 60000);
        return false;
    };
    if (Modified || !HasFileName) {
        const auto answer = UiSeams::MessageBox(
            MsgText(31) + ShownPath(PrjFile()) + QLatin1Char('?'),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question,
            MsgText(501));
        if (answer == QMessageBox::Yes) {
            if (BuildAndSave() == 2)
                return kept();
        } else if (answer != QMessageBox::No) {
            return kept();
        }
        MarcoReset();
    }
    // Saved, unchanged or given up: only now may this editor's copies go, all together.
    if (copiesServed)
        DropBackups();
    return true;
}

void TVhm::ClearPrj(bool opening)
{
    NoKindTold.clear();
    if (EditMode == 3 && !PgDataList.empty() && !PgFormList.isEmpty() && HmPage)
        SaveDockLayout();
    const QList<THmPage*> windows = PgFormList;
    PgFormList.clear();
    HmPage = nullptr;
    qDeleteAll(windows);
    PgDataList.clear();
    CurPgData = nullptr;
    FreeImagePages();
    UserMenuPgDataList.clear();
    UserMenuOffsetList.clear();
    UserMenuFile.clear();
    PgOffsetList.clear();
    if (StartPgData)
        StartPgData->PgData.clear();
    VhmStaBar->ClearPanels();
    PosToolBarEnable(false);
    Prj.PanelSet = TPanelSetRec{};
    Prj.PanelSet.ComAddr = 1;
    delete FrmMsgShow.data();
    FPendingFindings.clear();
    DevInfo.reset();
    DefPlcPort = 0;
    // The reset keeps what a key's type used; the next project starts from clean keys.
    for (TFunKeyRec& k : Prj.SysFunKey) {
        const quint8 at = k.KeyIndex;
        k = TFunKeyRec{};
        k.KeyIndex = at;
    }
    Prj.FunKeyTableReset();
    Prj.PasswordReset();
    Prj.BlkRWAllReset();
    Prj.InitSysResp();
    Prj.PgJmpClear();
    Prj.ClockValSetReset();
    Prj.ParaDataReset();
    Prj.HdrDevRefReset();
    Prj.InitPowerOnMacro();
    MarcoReset();
    Prj.RcpReset();
    PrjFiles.ForgetCopies();
    ForgetPrjFile();
    if (FrameTreeView)
        FrameTreeView->RefreshTree();
    // No project is shown any more, whatever comes next: the caption loses its name.
    setWindowTitle(AppTitle);
    // Turning every command off and the tool bars away only to have the open turn them on
    // again costs a tenth of an open.
    if (!opening)
        FormActivate(this);
}

void TVhm::ImageBufAlloc()
{
    // A buffer of the size wanted already is filled again rather than made anew: a fresh one
    // of the largest panel's size costs more in new memory than filling it.
    const qint64 capacity = Capacity(DevInfo.get());
    if (capacity > 0 && ImageBuf.size() == capacity)
        ImageBuf.fill(char(0xFF));
    else
        ImageBuf = QByteArray(capacity, char(0xFF));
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
        // A new project another editor has under this name has no file yet.
        const QString kve = folder + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
        if (!QFileInfo::exists(kve) && !TFileLock::HeldByOther(kve))
            break;
    }
    OpenDlg.FileName = OpenDlg.InitialDir.isEmpty() ? PrjName + QStringLiteral(".kve") : PrjName;
    PrjFiles.SetExt(QStringLiteral(".kve"));
    PrjFiles.ForgetTitles();
}

void TVhm::SplitSaveName()
{
    const QString name = QDir::fromNativeSeparators(SaveDlg.FileName);
    const int cut = int(name.lastIndexOf(QLatin1Char('/')));
    SaveDlg.InitialDir = name.left(qMax(cut, 0));
    // Only the extension goes, in any case: ".kve" inside a name is part of the name.
    QString rest = name.mid(cut + 1);
    PrjFiles.SetExt(TPrjFiles::ExtOf(rest));
    if (HasKveExt(rest))
        rest.chop(4);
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
    // The project keeps the current numeric kinds; the panel's copy gets its model's.
    ValToOPValType();
    auto* page = new THmPage(MdiArea);
    page->PageNo = index;
    page->Title = PgDataList[size_t(index)]->Title;
    page->setWindowTitle(QString::number(index) + QLatin1Char(':') + page->Title);
    PgFormList.append(page);
    page->FormActivate(page);
    page->show();
    if (isVisible())
        page->FitToArea();  // else once the main window is on screen
    LoadModelBmp();
}

int TVhm::SavePrj()
{
    // The project's own file and nothing else; without one the user names it.
    if (!HasFileName)
        return SavePrjAs();
    // An editor that had it open may have gone: this one's lock from now on.
    OwnsPrj();
    const QString folder = PrjFolder();
    // A folder that has gone since it was chosen: ask for a new place.
    if (!QFileInfo(folder).isDir())
        return SavePrjAs();
    // A volume gone from under the project leaves its bare mount folder: nothing goes there.
    if (!PrjFiles.Disk().FolderStands()) {
        UiSeams::MessageBox(MsgText(1105).arg(ShownPath(folder)));
        return 2;
    }
    if (!RoomForPrj(PrjFile(), ImageLen))
        return 2;
    const QString base = folder + QLatin1Char('/') + PrjName;
    // Another program's version of the file is not overwritten without asking.
    switch (AskChangedOnDisk(PrjFile())) {
    case 0: {
        // The file is kept; the user is told where the work went.
        const QString kept = PrjFile();
        const int saved = SavePrjAs();
        if (saved == 1)
            UiSeams::MessageBox(MsgText(MsgWorkElsewhere).arg(ShownPath(kept),
                                                              ShownPath(PrjFile())));
        return saved;
    }
    case 2: return 2;
    default: break;
    }
    if (PrjVersion != CurVersion)
        ShowMsg(102);
    if (!SavePrjFile(base))
        return 2;
    NoteDiskState(PrjFile());
    RemoveBackups();
    ShowSaved(Tag(this) != 15 ? MsgText(28) : QString());
    return 1;
}

int TVhm::SavePrjAs()
{
    // The dialog starts from the project's file; only a written file becomes the project's.
    SaveDlg.FileName = PrjName;
    SaveDlg.InitialDir = PrjFolder();
    if (!SaveDlg.Execute(this))
        return 2;
    const QFileInfo chosen(SaveDlg.FileName);
    const bool asked = chosen.exists();
    if (asked) {
        const auto answer = UiSeams::MessageBox(ShownPath(SaveDlg.FileName) + MsgText(77),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                QMessageBox::Question, MsgText(501));
        if (answer != QMessageBox::Yes)
            return 2;
    }
    const QString folder = chosen.absolutePath(), name = chosen.fileName();
    const QString ext = HasKveExt(name) ? name.right(4) : QStringLiteral(".kve");
    const QString base = folder + QLatin1Char('/') + (HasKveExt(name) ? name.chopped(4) : name);
    // Another editor's project is named before anything is written over it.
    if (!TFileNames::SamePath(base + ext, PrjFiles.File()) && !MayWriteOverHeld(base + ext))
        return 2;
    // Over the project's own files, asked as a save asks.
    switch (AskChangedOnDisk(base + ext, asked)) {
    case 0: return SavePrjAs();
    case 2: return 2;
    default: break;
    }
    if (!RoomForPrj(base + ext, ImageLen))
        return 2;
    const QString oldExt = PrjFiles.Ext();
    PrjFiles.SetExt(ext);  // the names the set is written under
    const bool written = SavePrjFile(base);
    PrjFiles.SetExt(oldExt);
    if (!written)
        return 2;
    ShowSaved({});
    // The old name's copies would offer this project's earlier state at its next open and
    // carry it over that file at close.
    RemoveBackups();
    SetPrjFile(base + ext);
    NoteDiskState(PrjFile());
    // Copies beside the file written over are another session's, never shown to this one:
    // they stay, to be offered (as older) at the next open of the project.
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    return 1;
}

void TVhm::MmNewClick(QObject*)
{
    SetTag(this, 15);
    Prj.SysMacroLineCount = 0;
    Prj.PgMacroLineCount = 0;
    if (!ClosePrj())
        return;
    if (!PgFormList.isEmpty() && ((EditMode == 3 && HmPage) || EditMode == 1))
        SaveDockLayout();
    ClearPrj();
    ForgetMacroFiles = true;
    NewPrjName();
    // The header's settings of the project before stay with it; the model dialog may
    // set another station.
    DefPlcPort = 0;
    DefPlcStation = 1;
    HmiStation = 1;
    MmEnableUD->setChecked(false);
    MemOption = PanelModel == 1;
    if (!DevInfo)
        CreateDevInfo();
    // The new project's pages are read with the current format's record reader.
    PrjVersion = CurVersion;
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
    // The new project's place: its name in the folder proposed.
    SetPrjFile(PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve"));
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
    MarcoReset();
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
    VhmStaBar->SetPanelText(3, MsgText(680) + driver);
    VhmStaBar->SetPanelText(4, MsgText(681) + model);
}

void TVhm::TbOpenClick(QObject*)
{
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
    const bool parked = !PgFormList.isEmpty() && HmPage;
    if (parked)
        SaveDockLayout();
    if (!QFileInfo::exists(OpenDlg.FileName)) {
        ClearPrj();
        ShowMsg(82);
        return;
    }
    if (!LoadPrjFile()) {
        // The project read nothing of the refused file: its tool windows come back.
        if (parked)
            LoadDockLayout();
        FormActivate(this);
        return;
    }
    PrjOpened();
    FormActivate(this);
}

void TVhm::PrjOpened()
{
    EditMode = 3;
    HasFileName = true;
    Compiled = false;
    LoadDockLayout();
    CheckPrj();
    AddRecentFile(PrjFile());
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    StartAutoSave();
}

void TVhm::MmFile1Click(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    if (!ClosePrj())
        return;
    const bool parked = !PgFormList.isEmpty() && HmPage;
    if (parked)
        SaveDockLayout();
    const QString path = item->data().toString();
    if (!QFileInfo::exists(path)) {
        ClearPrj();
        ShowMsg(82);
        return;
    }
    OpenDlg.FileName = path;
    EditMode = 3;
    if (!LoadPrjFile()) {
        if (parked)
            LoadDockLayout();
        StartAutoSave();
        FormActivate(this);
        return;
    }
    PrjOpened();
    if (PgDataList.empty())
        MmAddPgClick(this);
    FormActivate(this);
}

void TVhm::TbSaveClick(QObject*)
{
    if (EditMode == 2) {
        SaveUserMenus();
        return;
    }
    if (!TellNoKindButtons(true) || !BuildImage())
        return;
    SetTag(this, 0);
    SavePrj();
}

void TVhm::MmSaveAsClick(QObject*)
{
    if (!TellNoKindButtons(true) || !BuildImage())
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

// ---- Auto-save ----------------------------------------------------------------------------

void TVhm::StartAutoSave()
{
    // User-menu pages leave the project empty: no copy of that may replace its backups.
    if (!AutoSaveInterval() || EditMode == 2 || PgDataList.empty())
        return;
    if (BuildImage())
        WriteBackups();
    AutoSaveTimer->start(SaveTimeInterval * 60000);
}

void TVhm::StopAutoSave()
{
    AutoSaveTimer->stop();
}

void TVhm::AutoSaveTimerProc()
{
    // The lock of an editor that has gone since is taken at the next tick at the latest.
    OwnsPrj();
    if (!Modified || EditMode == 2 || PgDataList.empty())
        return;
    if (BuildImage())
        WriteBackups();
}

bool TVhm::AutoSaveBeforeCompile()
{
    if (!BuildImage())
        return false;
    if (AutoSave && EditMode != 2 && !PgDataList.empty())
        WriteBackups();
    return true;
}

bool TVhm::WriteBackups()
{
    // A volume gone from under the project leaves a bare mount folder: no copy goes there.
    if (!PrjFiles.Disk().FolderStands())
        return false;
    // Another editor's copies are not written over.
    if (!OwnsPrj())
        return true;
    // Copies declined at the open are kept aside under names of their own: auto-save goes on
    // protecting the work now. Another session's that this one was never shown (its editor
    // died while this one shared the project, or they cannot be read here) stay as they
    // are, to be offered at the next open: no copy is written over them.
    switch (PrjFiles.CopySlot(CopyFiles())) {
    case TPrjFiles::TCopySlot::Foreign:
        // Told once: the work goes unguarded until the project is opened again.
        if (!PrjFiles.ForeignCopiesTold())
            UiSeams::MessageBox(MsgText(MsgCopiesLeftForNextOpen).arg(ShownPath(CopyFiles().value(0))),
                                QMessageBox::Ok, QMessageBox::Information);
        return true;
    case TPrjFiles::TCopySlot::Offered:
        if (!SetCopiesAside())
            return true;
        break;
    case TPrjFiles::TCopySlot::Own: break;
    }
    // A copy taken at open is the only record of that work on disk: it is written over
    // only with an edit made since.
    if (PrjFiles.CopyTaken()) {
        if (!CompileStartPage())
            return false;
        if (PrjFiles.TakenUnchanged(ProjectDigest()))
            return true;
    }
    TellNoKindButtons(false);
    const bool edited = Modified;
    PrjFiles.SetCopyWriting(true);
    const bool written = SavePrjFile(PrjFolder() + QStringLiteral("/~") + PrjName);
    PrjFiles.SetCopyWriting(false);
    if (written)
        PrjFiles.CopyWritten(edited);
    return written;
}

TVhm::TPrjNames TVhm::AsideNames(int n) const
{
    return AsideOf(PrjFileNames(PrjFolder() + QStringLiteral("/~") + PrjName), n);
}

bool TVhm::SetCopiesAside()
{
    const TPrjNames copy = PrjFileNames(PrjFolder() + QStringLiteral("/~") + PrjName);
    TPrjNames aside;
    for (int n = 1;; ++n) {
        aside = AsideNames(n);
        if (!QFileInfo::exists(aside.Kve) && !QFileInfo::exists(aside.Til) && !QFileInfo::exists(aside.Sta)
            && !QFileInfo::exists(aside.Rcp) && !QFileInfo::exists(NoteOf(aside)))
            break;
    }
    QString failed;
    if (!PrjFiles.SetCopiesAside({copy.Kve, copy.Til, copy.Sta, copy.Rcp, NoteOf(copy)},
                                 {aside.Kve, aside.Til, aside.Sta, aside.Rcp, NoteOf(aside)}, &failed)) {
        ShowWriteFailed(failed);
        return false;
    }
    return true;
}

bool TVhm::RestoreBackups()
{
    if (!PrjFiles.CarriesOverAtClose(Modified))
        return true;
    // Copies another editor wrote over this one's are not carried over: the work they
    // would have held goes to the save question.
    if (!OwnsPrj() || !CopiesAsWritten(true)) {
        if (PrjFiles.CopyUnsaved())
            Modified = true;
        return true;
    }
    const QString folder = PrjFolder();
    const TPrjNames own = NamesOfPrjFile(PrjFile());
    // Only a copy this editor wrote whole since the project was last opened or saved, of
    // the state the project is in now, is carried over, and only as a whole set; never
    // unasked over a file of the project another program has written since or one this
    // editor could not read. Work that only the copy holds then goes to the save
    // question, whose save asks.
    if (WriteNeedsAsk(own.Kve)) {
        if (PrjFiles.CopyUnsaved())
            Modified = true;
        return true;
    }
    const TPrjNames copy = PrjFileNames(folder + QStringLiteral("/~") + PrjName);
    TSafeFileSet set(own.Kve + QStringLiteral(".Jnl"));
    set.SetOtherHostsGone(true);
    const std::pair<QString, QString> pairs[] = {{copy.Rcp, own.Rcp}, {copy.Til, own.Til}, {copy.Sta, own.Sta}, {copy.Kve, own.Kve}};
    for (const auto& [from, to] : pairs) {
        if (!QFileInfo::exists(from)) {
            // The project no longer has this side file: the copy's set is the project's.
            if (to != own.Kve && (QFileInfo::exists(to) || QFileInfo(to).isSymLink()))
                set.Drop(to);
            continue;
        }
        const std::optional<QByteArray> bytes = ReadSmallFile(from);
        if (!bytes)
            return true;
        set.Add(to, *bytes);
    }
    QString failed;
    if (!set.Commit(&failed)) {
        // The copy holds work the project's files do not: it stays to be offered at the
        // next open.
        UiSeams::MessageBox(WithWriteCause(ShownPath(QFileInfo(failed).fileName()) + QLatin1Char(' ') + MsgText(451),
                                           TSafeFile::LastError()));
        return false;
    }
    // This editor's own write: a later save of a project kept open is not asked about it.
    NoteDiskState(own.Kve);
    return true;
}

QStringList TVhm::CopyFiles() const
{
    const TPrjNames copy = PrjFileNames(PrjFolder() + QStringLiteral("/~") + PrjName);
    return {copy.Kve, copy.Til, copy.Sta, copy.Rcp, NoteOf(copy)};
}

bool TVhm::CopiesAsWritten(bool exact) const
{
    return PrjFiles.CopiesAsWritten(CopyFiles(), exact);
}

void TVhm::DropBackups()
{
    PrjFiles.DropCopies();
}

void TVhm::RemoveBackups()
{
    PrjFiles.SavedOverCopies();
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
