// Project lifecycle: new, open, save, close, the image the pages are laid into, and
// auto-save.
#include "shell/TVhm.h"
#include "shell/TFrameTreeView.h"

#include "appui/ShowMsg.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "platform/AppFolders.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TSysBlockWriter.h"
#include "shell/TFrmAutoSaveSet.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TKveIni.h"
#include "shell/TStatusPanelBar.h"
#include "shell/TVhmFiles.h"

#include <QMdiArea>
#include <QStorageInfo>
#include <QTimer>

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
    if (info.isDir())
        return fail(QStringLiteral("it is a folder"));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(f.errorString());
    if (f.size() > MaxPrjFileSize)
        return fail(QStringLiteral("larger than %1 MB").arg(MaxPrjFileSize / (1024 * 1024)));
    return f.readAll();
}

qint64 Capacity(const TDeviceInfo* dev)
{
    if (!dev || dev->ObjDataAddrEnd <= dev->ObjDataAddr)
        return 0x30000;
    return qint64(dev->ObjDataAddrEnd) - qint64(dev->ObjDataAddr);
}

void ShowRefused(const QString& path, const QString& why, int msg)
{
    UiSeams::MessageBox(MsgText(msg) + QStringLiteral("\n") + QDir::toNativeSeparators(path)
                        + (why.isEmpty() ? QString() : QStringLiteral("\n(") + why + QLatin1Char(')')));
}
}

using namespace TVhmFiles;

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
    // A start-up page window open on a project without pages holds edits too.
    const bool open = !PgDataList.empty() || (StartPgData && !StartPgData->PgData.isEmpty()) || FirstPage;
    if (!open)
        return true;
    if (AutoSave)
        RestoreBackups();
    if (Modified || !HasFileName) {
        if (SaveDlg.FileName.isEmpty())
            SaveDlg.InitialDir = PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
        const auto answer = UiSeams::MessageBox(
            MsgText(31) + QDir::toNativeSeparators(SaveDlg.InitialDir) + QLatin1Char('?'),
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

void TVhm::ClearPrj(bool opening)
{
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
    // Only the extension goes: ".kve" inside a name is part of the name.
    QString rest = name.mid(cut + 1);
    if (rest.endsWith(QStringLiteral(".kve")))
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
        const QString base = SaveDlg.InitialDir + QLatin1Char('/') + PrjName;
        // Another program's version of the file is not overwritten without asking.
        switch (AskChangedOnDisk(PrjFileNames(base).Kve)) {
        case 0: return SavePrjAs();
        case 2: return 2;
        default: break;
        }
        if (PrjVersion != CurVersion)
            ShowMsg(102);
        if (!SavePrjFile(base))
            return 2;
        NoteDiskState(PrjFileNames(base).Kve);
        RemoveBackups();
        if (Tag(this) != 15)
            ShowMsg(28);
        return 1;
    }
    return SavePrjAs();
}

int TVhm::SavePrjAs()
{
    // A Save As that writes nothing leaves the project under its old name.
    const QString oldFolder = PrjFolder(), oldName = PrjName, oldFile = OpenDlg.FileName;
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
    auto refused = [&] {
        PrjName = oldName;
        SaveDlg.FileName = oldFile;
        SaveDlg.InitialDir = PrjFolder();
        return 2;
    };
    SplitSaveName();
    const QStorageInfo disk(SaveDlg.InitialDir);
    if (!disk.isValid() || disk.bytesAvailable() < ImageLen) {
        ShowMsg(69);
        return refused();
    }
    if (!SavePrjFile(SaveDlg.InitialDir + QLatin1Char('/') + PrjName))
        return refused();
    OpenDlg.InitialDir = SaveDlg.InitialDir;
    OpenDlg.FileName = SaveDlg.InitialDir + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
    NoteDiskState(PrjFileNames(SaveDlg.InitialDir + QLatin1Char('/') + PrjName).Kve);
    RemoveBackups();
    // The old name's copies would offer this project's earlier state at its next open and
    // carry it over that file at close.
    if (!oldName.isEmpty())
        for (const char* ext : BackupExts)
            TSafeFile::Remove(oldFolder + QStringLiteral("/~") + oldName + QLatin1String(ext));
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
    ForgetMacroFiles = true;
    NewPrjName();
    DefPlcPort = 0;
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
    const bool parked = !PgFormList.isEmpty() && HmPage;
    if (parked)
        SaveDockLayout();
    if (!QFileInfo(OpenDlg.FileName).isFile()) {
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
    const bool parked = !PgFormList.isEmpty() && HmPage;
    if (parked)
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
        if (parked)
            LoadDockLayout();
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
    BackupSave = true;
    const bool written = SavePrjFile(PrjFolder() + QStringLiteral("/~") + PrjName);
    BackupSave = false;
    if (written) {
        BackupWhole = true;
        BackupFailShown = false;
    }
    return written;
}

void TVhm::RestoreBackups()
{
    const QString folder = PrjFolder();
    const QString kve = folder + QLatin1Char('/') + PrjName + QStringLiteral(".kve");
    // Only a copy this editor wrote whole since the project was last opened or saved, of
    // the state the project is in now, is carried over, and only as a whole set; never
    // over a project file another program has written since.
    if (!Modified && BackupWhole && !ChangedOnDisk(kve)) {
        TSafeFileSet set(kve + QStringLiteral(".Jnl"));
        bool whole = true;
        for (const char* ext : {".rcp", ".Til", ".kve.Sta", ".kve"}) {
            const QString backup = folder + QStringLiteral("/~") + PrjName + QLatin1String(ext);
            if (!QFileInfo::exists(backup))
                continue;
            const std::optional<QByteArray> bytes = ReadSmallFile(backup);
            if (!bytes) {
                whole = false;
                break;
            }
            set.Add(folder + QLatin1Char('/') + PrjName + QLatin1String(ext), *bytes);
        }
        QString failed;
        if (whole && !set.Commit(&failed)) {
            // The copy holds work the project's files do not: it stays to be offered at
            // the next open.
            UiSeams::MessageBox(WithWriteCause(QFileInfo(failed).fileName() + QLatin1Char(' ') + MsgText(451),
                                               TSafeFile::LastError()));
            BackupWhole = false;
            return;
        }
    }
    BackupWhole = false;
    for (const char* ext : BackupExts)
        TSafeFile::Remove(folder + QStringLiteral("/~") + PrjName + QLatin1String(ext));
}

void TVhm::RemoveBackups()
{
    BackupWhole = false;
    if (SaveDlg.InitialDir.isEmpty())
        return;
    for (const char* ext : BackupExts)
        TSafeFile::Remove(WithoutTrailingSlash(SaveDlg.InitialDir) + QStringLiteral("/~") + PrjName + QLatin1String(ext));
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
