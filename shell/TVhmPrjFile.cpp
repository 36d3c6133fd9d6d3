// The project file and its side files.
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"

#include "appui/ShowMsg.h"
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPrntmp.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjFile.h"
#include "project/TSysBlockWriter.h"
#include "shell/TVhmFiles.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSerialPort>
#include <QStorageInfo>

using namespace TVhmFiles;

// ---- Project file and side files ------------------------------------------------------

bool TVhm::MakePagesCurrent()
{
    if (PagesCurrent)
        return true;
    if (Modified && HmPage && HmPage->ObjList)
        HmPage->CompilePage();
    const TPageEnv env = TPageEnv::FromProject();
    TRecReader reader(PrjVersion);
    if (!reader.Load())
        return false;
    TPrntmp host;
    auto current = [&](const QByteArray& block) {
        host.DataToPage(reader.Entries(), block, env);
        return host.Result().Complete ? host.PageBlock(host) : block;
    };
    std::vector<QByteArray> pages;
    pages.reserve(PgDataList.size());
    qint64 total = TSysBlockWriter::SysToImage(Prj).size();
    for (const auto& page : PgDataList) {
        pages.push_back(current(page->PgData));
        total += pages.back().size();
    }
    if (total > ImageCapacity()) {
        ShowMsg(26);
        return false;
    }
    const bool start = StartPgData && !StartPgData->PgData.isEmpty();
    const QByteArray startPage = start ? current(StartPgData->PgData) : QByteArray();
    for (size_t i = 0; i < pages.size(); ++i)
        PgDataList[i]->PgData = std::move(pages[i]);
    if (start)
        StartPgData->PgData = startPage;
    PagesCurrent = true;
    return LayImage(false);
}

bool TVhm::SavePrjFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    // The start-up page window holds what the user sees: stored first, and nothing is
    // written when it cannot be.
    if (!CompileStartPage())
        return false;
    if (!MakePagesCurrent())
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
    QStringList titles;
    for (const auto& page : PgDataList)
        titles << page->Title;
    // The side files are put in place first and the project file last: a new project file
    // on disk means its side files are new too.
    TSafeFileSet set(kve + QStringLiteral(".Jnl"));
    const QString rcpFile = RcpFileName(path);
    if (const std::optional<QByteArray> rcpBytes = RcpBytes())
        set.Add(rcpFile, *rcpBytes);
    else if (path.contains(QStringLiteral("/Log/")) && path.contains(QStringLiteral(".log")))
        set.Drop(rcpFile);  // a log copy must not keep the recipe of an earlier project
    set.Add(til, TPrjFile::EncodeTitles(titles));
    if (StartPgData && !StartPgData->PgData.isEmpty())
        set.Add(sta, TPrjFile::EncodeStartFile(StartPgData->PgData));
    set.Add(kve, bytes);
    QString failedFile;
    if (!set.Commit(&failedFile)) {
        ShowWriteFailed(failedFile);
        return false;
    }
    // Only a project whose every file is on disk counts as saved.
    Modified = false;
    HasFileName = true;
    PrjVersion = CurVersion;
    return true;
}

void TVhm::ShowWriteFailed(const QString& file)
{
    SetTag(this, 15);
    const QString text = QFileInfo(file).fileName() + QLatin1Char(' ') + MsgText(451);
    if (!BackupSave) {
        UiSeams::MessageBox(WithWriteCause(text, TSafeFile::LastError()));
        return;
    }
    // The auto-save copy is written again and again: its failure is told once.
    BackupWhole = false;
    if (BackupFailShown)
        return;
    BackupFailShown = true;
    UiSeams::MessageBox(WithWriteCause(text + QLatin1Char('\n') + MsgText(887), TSafeFile::LastError()));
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

std::optional<QByteArray> TVhm::RcpBytes() const
{
    const TRcpRec* rec = Prj.RcpRec.get();
    if (!rec || rec->WordsPerRcp <= 0 || rec->RcpCount <= 0)
        return std::nullopt;
    TRcpFileData data;
    data.WordsPerRcp = qMin(rec->WordsPerRcp, TPrjFile::MaxRcpWords);
    data.RcpCount = qMin(rec->RcpCount, TPrjFile::MaxRcpCount);
    data.Values = Prj.RcpData;
    return TPrjFile::EncodeRcp(data);
}

bool TVhm::SaveRcpFile(const QString& path)
{
    const QString file = RcpFileName(path);
    const std::optional<QByteArray> bytes = RcpBytes();
    if (!bytes) {
        // A log copy must not keep the recipe of an earlier project.
        if (path.contains(QStringLiteral("/Log/")) && path.contains(QStringLiteral(".log")))
            return TSafeFile::Remove(file);
        return true;
    }
    return TSafeFile::Write(file, *bytes);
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

void TVhm::RecoverSaveSet(const QString& folder, const QString& fileName, const QString& prjName)
{
    const QString kve = folder + QLatin1Char('/') + fileName;
    const QString base = folder + QLatin1Char('/') + prjName;
    TSafeFileSet::Recover(kve + QStringLiteral(".Jnl"), {base + QStringLiteral(".rcp"), base + QStringLiteral(".Til"),
                                                         kve + QStringLiteral(".Sta"), kve});
}

bool TVhm::BackupCopyIsWhole(const QString& base, const QString& kve) const
{
    const std::optional<QByteArray> bytes = ReadSmallFile(kve);
    const std::optional<TPrjHeader> header = bytes ? TPrjFile::DecodeHeader(*bytes) : std::nullopt;
    if (!header || !TPrjFile::DecodeBlocks(*bytes, header->Version, MaxPrjFileSize, nullptr))
        return false;
    bool unreadable = false;
    if (const auto rcp = ReadSmallFile(base + QStringLiteral(".rcp"), &unreadable); rcp && !TPrjFile::DecodeRcp(*rcp))
        return false;
    if (const auto sta = ReadSmallFile(kve + QStringLiteral(".Sta"), &unreadable);
        sta && !TPrjFile::DecodeStartFile(*sta, MaxPrjFileSize, nullptr))
        return false;
    return !unreadable;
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
    // A save that was cut off is completed or its temporaries removed, before anything
    // is read: the files are then wholly the old project or wholly the new one.
    RecoverSaveSet(folder, name, prjName);
    RecoverSaveSet(folder, QLatin1Char('~') + name, QLatin1Char('~') + prjName);
    BackupWhole = false;
    BackupFailShown = false;
    if (QFileInfo::exists(backup) && BackupCopyIsWhole(folder + QStringLiteral("/~") + prjName, backup)) {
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
    // Formats whose record reader is not installed are refused here. The reader stays loaded
    // until the project is open: the project block, the first page window and the page
    // window closed before find it loaded, instead of loading and unloading it in turn.
    TRecReader reader(version);
    if (!reader.Load())
        return false;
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
    ClearPrj(true);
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
    MarcoReset();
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
    // Projects of versions 102-104 ask for their default port and station while loading.
    if (version > 101 && version < 105)
        ExecSelCom(*this, this);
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
