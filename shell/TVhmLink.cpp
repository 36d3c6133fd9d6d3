// The main window's side of the panel link: the records a download builds from the
// project, the driver file it sends, the packed image pages, and the project rebuilt from
// an upload.
#include "shell/TVhm.h"

#include "KivObj/TKivObj.h"
#include "KivObj/TPanelImage.h"
#include "appui/ShowMsg.h"
#include "appui/TRecReader.h"
#include "macros/TMacroTextDecoder.h"
#include "devices/TDeviceInfo.h"
#include "link/TLinkSession.h"
#include "link/TModemProbe.h"
#include "link/TPanelSeries.h"
#include "link/TPortList.h"
#include "link/TPortLoss.h"
#include "link/TSysInfoRecord.h"
#include "link/ui/TComProgBar.h"
#include "pages/THmPage.h"
#include "pages/TPageDecoder.h"
#include "pages/TPageEnv.h"
#include "pages/TPrntmp.h"
#include "platform/AppFolders.h"
#include "platform/TUserFile.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "shell/TFrmMsgShow.h"
#include "shell/TPrjLinkHost.h"
#include "shell/TStatusPanelBar.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSerialPort>

#include <algorithm>

QDateTime (*TVhm::PcClock)() = &QDateTime::currentDateTime;

namespace {
// A driver file larger than this is no panel driver; nothing more of it is read.
constexpr qint64 MaxDrvBytes = 16 * 1024 * 1024;

// The machine key of the device model's current driver ("M4"), empty without one.
QString MachineKey(const TDeviceInfo* dev)
{
    if (!dev || dev->MachineIndex < 0 || dev->MachineIndex >= dev->MachineKeys.size())
        return QString();
    return dev->MachineKeys[dev->MachineIndex];
}

// The digit a panel model index stands for in driver file names.
int DrvModelCode(int panelModel)
{
    switch (panelModel & 0x0F) {
    case 1: return 1;
    case 2: return 4;
    case 3: return 5;
    case 4: return 6;
    case 5: return 8;
    case 6: return 9;
    case 7: return 2;
    case 8: return 3;
    default: return 0;
    }
}

// Rows of a packed image page: the top half of the screen on models 7 and 8.
int PackedRows(const TPageEnv& env)
{
    const int m = env.ModelIndex();
    return m == 7 || m == 8 ? env.PanelHeight() / 2 : env.PanelHeight();
}

// One image page at panel size, packed: its objects drawn in z-order into the page
// bitmap, one bit per panel pixel from the top-left dot of its cell.
QByteArray PackPage(TPrntmp& host, const TPageEnv& env)
{
    host.DrawPageBmp();
    const int rows = PackedRows(env);
    const QImage top = host.PageBmp.copy(0, 0, host.PageBmp.width(), rows * env.GridH());
    QByteArray packed = TPanelImage::Pack(top, env.GridW(), env.GridH());
    packed.resize(TPanelImage::PackedSize(env.PanelWidth(), rows), '\0');
    return packed;
}
}

// ---- System-information record ------------------------------------------------------------

int TVhm::MakeSysInfo(QByteArray& buffer) const
{
    TSysInfoRecord r;
    r.FromPrj(Prj);
    r.FwVersion = PanelFwVersion;
    r.PageTableCount = int(PgDataList.size()) + 1;
    if (DevInfo) {
        r.LineBytes = {DevInfo->ComLine1, DevInfo->ComLine2, DevInfo->ComLine3};
        r.AddrMode = DevInfo->AddrMode;
    }
    r.PlcType = quint16(MachineKey(DevInfo.get()).mid(1).toUInt());
    r.PagesCurrent = PagesCurrent;
    r.DrvLength = PanelDrvLength;
    r.DrvStamp = PanelDrvStamp;
    r.EnableUD = MmEnableUD->isChecked();
    r.Now = PcClock();
    r.LangIndex = quint8(LangIndex);
    const QByteArray rec = r.Build();
    if (buffer.size() < TSysInfoRecord::MaxSize)
        buffer.resize(TSysInfoRecord::MaxSize, char(0xFF));
    buffer.replace(0, rec.size(), rec);
    return int(rec.size());
}

bool TVhm::ParseSysInfo(QByteArrayView record, QString* error)
{
    TSysInfoRecord r;
    r.PanelModel = PanelModel;
    r.FwVersion = PanelFwVersion;
    const qsizetype table = DevInfo ? TMemMap::Room(DevInfo->ObjPageAddr, DevInfo->ObjPageEnd) : 0;
    if (!r.Parse(record, table)) {
        if (error)
            *error = r.Error;
        return false;
    }
    ApplySysInfo(r);
    return true;
}

void TVhm::ApplySysInfo(const TSysInfoRecord& rec)
{
    PrjVersion = CurVersion;
    PlcType = rec.PlcType;
    PagesCurrent = rec.PagesCurrent;
    if (DevInfo) {
        DevInfo->ComLine1 = rec.LineBytes[0];
        DevInfo->ComLine2 = rec.LineBytes[1];
        DevInfo->ComLine3 = rec.LineBytes[2];
    }
    // A short record ends before the key flag and the address mode.
    if (TSysInfoRecord::Size(rec.PanelModel, rec.FwVersion) >= 90) {
        MmEnableUD->setChecked(rec.EnableUD);
        if (DevInfo) {
            DevInfo->AddrMode = rec.AddrMode;
            DevInfo->SetAddrMode(rec.AddrMode);
        }
    }
    rec.ToPrj(Prj);
}

// ---- Download image -----------------------------------------------------------------------

void TVhm::OPValTypeByModel(QByteArray& block) const
{
    NumericKinds(block, (PanelModel & 0x0F) >= 7);
}

bool TVhm::WriteImagePages()
{
    PgOffsetList.clear();
    ImageLen = SysBlockLen;
    for (const auto& page : PgDataList) {
        // The panel's copy takes the model's numeric kinds; the project keeps its own
        // blocks, so a transfer that stops half-way has changed nothing.
        QByteArray block = page->PgData;
        OPValTypeByModel(block);
        const qsizetype len = block.size();
        if (ImageLen < 0 || qint64(ImageLen) + len > ImageBuf.size())
            return false;
        PgOffsetList << QString::number(ImageLen);
        ImageBuf.replace(ImageLen, len, block);
        ImageLen += int(len);
    }
    if (!PgDataList.empty())
        PgOffsetList << QString::number(ImageLen);
    return true;
}

// ---- Driver file --------------------------------------------------------------------------

QString TVhm::DrvFileName(const QString& machineKey, int panelModel, int fwVersion, int variant)
{
    const int m = panelModel & 0x0F;
    QString fw;
    if (m == 0 || m == 1 || m == 9) {
        int n = fwVersion;
        if (fwVersion >= 100)
            n -= m == 1 ? 100 : 106;
        fw = QString::number(n);
    } else {
        fw = QString::asprintf("%03d", fwVersion);
    }
    QString name = machineKey + QLatin1Char('_') + QString::number(DrvModelCode(m)) + fw;
    if (variant != 0)
        name += QString::asprintf("%02X", variant & 0xFF);
    return name + QStringLiteral(".bin");
}

TDrvChoice TVhm::ChooseDrvFile(qint64 maxBytes)
{
    TDrvChoice c;
    const QString name = DrvFileName(MachineKey(DevInfo.get()), PanelModel, PanelFwVersion, PanelVariant);
    c.Name = QStringLiteral("BIN\\") + name;
    const QString path = AppFolders::DataFile(QStringLiteral("BIN/") + name);
    const QFileInfo info(path);
    if (!info.isFile()) {
        c.Kind = TDrvChoice::TKind::Missing;
        return c;
    }
    c.Stamp = quint32(info.lastModified().toSecsSinceEpoch());
    if (c.Stamp == PanelDrvStamp) {
        c.Kind = TDrvChoice::TKind::Current;
    } else {
        QFile f;
        if (!TUserFile::Open(f, path, -1)) {
            c.Kind = TDrvChoice::TKind::Missing;
            return c;
        }
        const qint64 limit = maxBytes > 0 ? std::min(maxBytes, MaxDrvBytes) : MaxDrvBytes;
        c.Bytes = f.read(limit);
        c.Kind = TDrvChoice::TKind::Send;
    }
    PanelDrvStamp = c.Stamp;
    return c;
}

// ---- Packed image pages -------------------------------------------------------------------

qsizetype TVhm::PackedPagesSize(TLinkJob job) const
{
    const TPageEnv env = TPageEnv::FromProject();
    const qsizetype one = TPanelImage::PackedSize(env.PanelWidth(), PackedRows(env));
    if (job == TLinkJob::StartScreen)
        return one;
    if (job == TLinkJob::UserMenu)
        return one * qsizetype(UserMenuPgDataList.size());
    return 0;
}

QByteArray TVhm::PackStoredImagePages(TLinkJob job, qsizetype limit) const
{
    std::vector<const QByteArray*> blocks;
    static const QByteArray empty;
    if (job == TLinkJob::StartScreen)
        blocks.push_back(StartPgData ? &StartPgData->PgData : &empty);
    else if (job == TLinkJob::UserMenu)
        for (const auto& page : UserMenuPgDataList)
            blocks.push_back(&page->PgData);
    QByteArray out;
    if (blocks.empty() || limit <= 0)
        return out;
    const TPageEnv env = TPageEnv::FromProject();
    TRecReader reader(PrjVersion);
    // Without the record reader (reported by the loader) the pages go blank.
    if (!reader.Load())
        return QByteArray(std::min(limit, PackedPagesSize(job)), '\0');
    TPrntmp host;
    host.Scale = 1.0f;
    for (const QByteArray* block : blocks) {
        host.DataToPage(reader.Entries(), *block, env);
        const QByteArray packed = PackPage(host, env);
        const qsizetype room = limit - out.size();
        out += packed.left(room);
        if (out.size() >= limit)
            break;
    }
    return out;
}

int TVhm::ImagePagesSeries(TLinkJob job) const
{
    const int model = PanelModel & 0x0F;
    // A user-menu file numbers its series where a project keeps its model.
    if (job == TLinkJob::UserMenu && EditMode == 2)
        return model <= 3 ? model : 0;
    return TPanelSeries::Of(model);
}

// ---- Upload -------------------------------------------------------------------------------

bool TVhm::RebuildPrj(const TUpload& up)
{
    // Told already, when refused.
    UploadDamage = QStringList{QString()};
    // Every offset is checked before anything of the project changes.
    const QStringList& offsets = up.PageTable.PgOffsetList;
    std::vector<qsizetype> at;
    for (const QString& o : offsets) {
        bool ok = false;
        const qsizetype v = o.toLongLong(&ok);
        if (!ok || v < 0 || v > up.Image.size() || (!at.empty() && v < at.back())) {
            ShowMsg(TLinkSession::MsgBadUpload);
            return false;
        }
        at.push_back(v);
    }
    const qsizetype sys = at.empty() ? std::min<qsizetype>(up.PageTable.ImageLen, up.Image.size()) : at.front();
    const TPanelIdent& id = up.Ident;
    const TSysInfoRecord& rec = up.SysInfo;
    std::unique_ptr<TDeviceInfo> dev = MakeDevInfo(rec.PlcType, id.ModelIndex, id.MemOption != 0);
    const qint64 capacity = TMemMap::Room(dev->ObjDataAddr, dev->ObjDataAddrEnd);
    if (capacity <= 0 || up.Image.size() > capacity) {
        ShowMsg(TLinkSession::MsgBadUpload);
        return false;
    }

    // ---- the upload holds together: it becomes the project ----
    // The panel's model first: the tables it sizes (function keys above all) are reset for
    // it, not for the model the editor held, and references default by its device model.
    PanelModel = id.ModelIndex;
    ClearPrj();
    PgOffsetList.clear();
    MemOption = id.MemOption != 0;
    DevInfo = std::move(dev);
    DefPlcStation = DevInfo->DefStation;
    Prj.ResetRecords();
    PanelFwVersion = id.FwVersion;
    ApplySysInfo(rec);
    ImageBufAlloc();
    ImageBuf.replace(0, up.Image.size(), up.Image);
    Prj.RcpReset();
    if (Prj.RcpRec && up.RcpInfo.WordsPerRcp > 0 && up.RcpInfo.RcpCount > 0) {
        Prj.RcpRec->WordsPerRcp = up.RcpInfo.WordsPerRcp;
        Prj.RcpRec->RcpCount = up.RcpInfo.RcpCount;
        Prj.RcpData.resize(TPrjData::RcpValues, 0);
        const qsizetype n = std::min<qsizetype>(up.RcpData.size(), TPrjData::RcpValues);
        std::copy(up.RcpData.begin(), up.RcpData.begin() + n, Prj.RcpData.begin());
    }

    MacroTextRestart = true;
    Prj.SysMacroLineCount = 0;
    Prj.PgMacroLineCount = 0;
    UploadDamage.clear();
    // A panel written only in part holds blocks cut short or overwritten: each is named,
    // and kept as it came for the user to see and mend.
    if (!DataToSysBlk(ImageBuf, 0, int(sys)))
        UploadDamage << MsgText(MsgUploadSysBlock);
    SysBlockLen = ImageLen = int(sys);
    for (size_t i = 0; i + 1 < at.size(); ++i) {
        auto page = std::make_unique<PgDataStr>();
        page->PgData = ImageBuf.mid(at[i], at[i + 1] - at[i]);
        if (const int bad = TPageDecoder::DamagedAt(page->PgData); bad >= 0)
            UploadDamage << MsgText(142) + QLatin1Char(' ') + QString::number(i) + QStringLiteral(" (")
                                + MsgText(MsgUploadByte) + QLatin1Char(' ') + QString::number(bad) + QLatin1Char(')');
        PgDataList.push_back(std::move(page));
    }
    for (const QString& o : offsets)
        PgOffsetList << o;
    if (!at.empty())
        ImageLen = int(at.back());
    // The panel holds the older numeric kinds on some models; the project keeps today's,
    // so the next download sends what came up.
    ValToOPValType();

    EditMode = 3;
    ShowModelTools();
    const int n = int(PgDataList.size());
    if (PagesCurrent) {
        if (n > 0)
            CreatePageForm(0);
    } else {
        // Pages of older panels hold narrow texts: each is stored again in today's form.
        for (int i = 0; i < n; ++i) {
            CreatePageForm(i);
            if (HmPage && HmPage->ObjList)
                HmPage->CompilePage();
        }
        PrjVersion = 109;
        PagesCurrent = true;
        if (!PgFormList.isEmpty())
            PgFormList.first()->FormActivate(PgFormList.first());
    }
    LoadDockLayout();
    CheckPrj();
    FormActivate(this);
    ShowPrjStatus();

    Modified = false;
    Compiled = true;
    HasFileName = false;
    // A project read from the panel is a new one: never under the name of the project it
    // replaced, whose files its saves and copies would take.
    NewPrjName();
    SetPrjFile(PrjFolder() + QLatin1Char('/') + PrjName + QStringLiteral(".kve"));
    setWindowTitle(PrjName + QStringLiteral(" - ") + AppTitle);
    return true;
}

TPrjLinkHost& TVhm::LinkHost()
{
    if (!FLinkHost)
        FLinkHost = std::make_unique<TPrjLinkHost>(*this);
    return *FLinkHost;
}

// ---- Transfers ----------------------------------------------------------------------------

TLinkTimes TVhm::LinkTimes;

TLinkSession& TVhm::LinkSession()
{
    if (FLink)
        return *FLink;
    FLink = new TLinkSession(
        [this](const QByteArray& text) {
            if (MMICom->isOpen())
                MMICom->write(text);
        },
        [this](int rate) { MMICom->setBaudRate(rate); }, LinkTimes, this);
    FLink->setObjectName(QStringLiteral("LinkSession"));
    connect(FLink, &TLinkSession::Finished, this, [this] { LinkFinished(); });
    connect(FLink, &TLinkSession::Progress, this, [this](int position, int maximum, const QString& label) {
        if (!ComProgBar)
            return;
        if (position <= 0 && label.isEmpty()) {
            // Nothing moved yet: the panel is being reached, which takes the whole time-out
            // when none answers. A busy bar and the port say so.
            ComProgBar->ComBar->setRange(0, 0);
            ComProgBar->Ratio_Lab->setText(MsgText(770).arg(MMICom->portName()));
            return;
        }
        ComProgBar->ComBar->setRange(0, std::max(maximum, 1));
        ComProgBar->ComBar->setValue(std::clamp(position, 0, std::max(maximum, 1)));
        ComProgBar->Ratio_Lab->setText(label);
    });
    connect(FLink, &TLinkSession::StatusText, this,
            [this](int panel, const QString& text) { ComStatus->SetPanelText(panel, text); });
    // Only a running transfer takes what arrives: the modem probe reads the port itself.
    connect(MMICom, &QSerialPort::readyRead, this, [this] {
        if (FLink && FLink->Running())
            FLink->Received(MMICom->readAll());
    });
    // A line that goes (the device unplugged) ends the transfer at once, naming the port;
    // closed, it no longer wakes the window. Queued: the port is closed from the event loop,
    // never inside its own notification.
    connect(
        MMICom, &QSerialPort::errorOccurred, this,
        [this](QSerialPort::SerialPortError error) {
            if (!FLink || !FLink->Running())
                return;
            const TPortLoss loss = TPortLoss::Of(*MMICom, error);
            if (!loss.Lost())
                return;
            MMICom->close();
            FLink->Stop(0, PortLostText(loss, FLink->Job(), FLink->Wrote()));
        },
        Qt::QueuedConnection);
    return *FLink;
}

bool TVhm::StartLink(TLinkJob job)
{
    TLinkSession& link = LinkSession();
    if (link.Running())
        return false;
    // The port was probed under this window, when it is up.
    ShowComWait();
    ComJob = int(job);
    ComBaud = int(MMICom->baudRate());
    // A device gone since the probe has hung its line up, maybe before the port could tell.
    if (TPortLoss::HungUp(*MMICom)) {
        ComJob = 0;
        EndProgress();
        MMICom->close();
        FormActivate(this);
        UiSeams::MessageBox(PortLostText(TPortLoss::Gone(), job, false));
        return false;
    }
    MMICom->clear();
    LinkHost().Reset();
    link.SetTimed(MmTimeOut->isChecked());
    if (!link.Start(job, HmiStation, ComBaud, &LinkHost())) {
        ComJob = 0;
        EndProgress();
        MMICom->close();
        FormActivate(this);
        return false;
    }
    return true;
}

void TVhm::ShowComWait()
{
    if (!ComProgBar) {
        ComProgBar = new TComProgBar(this, ProgressHeld());
        // Closed from the window system, the window stops the transfer as a refusal does:
        // it never goes with the transfer running on unseen and the commands free.
        ComProgBar->SetStopAsked([this] { StopLink(); });
        // Nothing the user does reaches the project until the transfer has ended: the
        // panel never gets an image made of two states of it.
        ComProgBar->HoldInput();
        ComProgBar->show();
    }
    ComProgBar->ComBar->setRange(0, 0);
    // Named as the port names itself once open ("ttyS0", "pts/3").
    QString port = TPortList::PathOf(ComPortNo);
    if (port.startsWith(QLatin1String("/dev/")))
        port.remove(0, 5);
    ComProgBar->Ratio_Lab->setText(MsgText(770).arg(port));
}

void TVhm::OpenPortAndStart(TLinkJob job)
{
    if (RefuseWhileLinkBusy())
        return;
    // The wait for the panel shows at once: the modem probe takes seconds when nothing answers.
    EndProgress();
    ShowComWait();
    FLinkJob = job;
    OpenComPortThen([this, job] { StartLink(job); });
}

void TVhm::EndProgress()
{
    if (ComProgBar)
        ComProgBar->Finish();
    ComProgBar = nullptr;
}

bool TVhm::LinkBusy() const
{
    return FProbe || (FLink && FLink->Running());
}

bool TVhm::RefuseWhileLinkBusy()
{
    if (!LinkBusy())
        return false;
    ShowMsg(MsgLinkBusy);
    return true;
}

int TVhm::StoppedMsg(TLinkJob job, bool wrote)
{
    if (job == TLinkJob::Upload)
        return MsgStoppedNothingRead;
    return wrote ? MsgStoppedPartWritten : MsgStoppedNothingWritten;
}

QString TVhm::PortLostText(const TPortLoss& loss, TLinkJob job, bool wrote) const
{
    const TPortEntry port{ComPortNo, FPortPath};
    QString cause = MsgText(loss.Cause);
    if (!loss.Detail.isEmpty())
        cause += QStringLiteral(" (") + loss.Detail + QLatin1Char(')');
    return MsgText(TPortLoss::MsgLost).arg(port.Text(), cause) + QStringLiteral("\n\n")
           + MsgText(StoppedMsg(job, wrote));
}

void TVhm::StopLink()
{
    const bool running = FLink && FLink->Running();
    const TLinkJob job = running ? FLink->Job() : FLinkJob;
    const int msg = StoppedMsg(job, running && FLink->Wrote());
    if (running) {
        FLink->Stop(msg);  // ends through LinkFinished, which tells the user
        return;
    }
    if (!FProbe) {
        EndProgress();  // nothing left to stop: the window only goes
        FormActivate(this);
        return;
    }
    FProbe->Cancel();
    FProbe->deleteLater();
    FProbe.clear();
    MMICom->close();
    EndProgress();
    FormActivate(this);
    ShowMsg(msg);
}

// Every end of a transfer, good or not, leaves the port closed at its configured rate and
// the commands usable again; an upload is rebuilt when the session hands it over.
void TVhm::LinkFinished()
{
    const TLinkSession::TOutcome outcome = FLink->Outcome();
    EndProgress();
    MMICom->setBaudRate(ComBaud);
    MMICom->close();
    ComJob = 0;
    FormActivate(this);
    if (outcome == TLinkSession::TOutcome::Complete) {
        // An upload was rebuilt before this: a refused one has been told, a damaged one
        // names what is damaged.
        if (FLink->Job() == TLinkJob::Upload && !UploadDamage.isEmpty()) {
            if (UploadDamage.first().isEmpty())
                return;
            UiSeams::MessageBox(MsgText(MsgUploadDamaged).arg(UploadDamage.join(QStringLiteral(", "))));
            return;
        }
        ShowMsg(TLinkSession::MsgComplete);
        return;
    }
    const int msg = FLink->Message();
    const QString text = FLink->Text();
    if (msg != 0)
        UiSeams::MessageBox(text.isEmpty() ? MsgText(msg) : MsgText(msg) + QStringLiteral("\n\n") + text);
    else if (!text.isEmpty())
        UiSeams::MessageBox(text);
}

// ---- Communication commands -----------------------------------------------------------------

void TVhm::MmComWrtClick(QObject*)
{
    if (RefuseWhileLinkBusy())
        return;
    tbPointToClick(this);
    // The object the inspector shows must not stay half-edited while the project goes out.
    InspectorLetGo();
    if (!Compiled) {
        if (UiSeams::MessageBox(MsgText(81), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501))
            != QMessageBox::Yes)
            return;
        const int counter = LogCounter;
        const QString log = NextLogFile();
        if (log.isEmpty())
            return;
        // The copy's number moves on only with a copy written.
        if (!CompileAll()) {
            LogCounter = counter;
            return;
        }
        if (!BuildImage()) {
            LogCounter = counter;
            ShowMsg(27);
            return;
        }
        Compiled = true;
        // The copy is a record of what went out, not the project's own file.
        const bool modified = Modified, named = HasFileName;
        if (!SavePrjFile(log))
            LogCounter = counter;
        Modified = modified;
        HasFileName = named;
    }
    // A project compiled before (or read from a panel, or compiled with errors) may still
    // hold a damaged page or anything else the check refuses: nothing goes out before the
    // whole check has passed.
    if (!PagesWhole())
        return;
    bool asked = false;
    if (!CheckBeforeWrite(asked))
        return;
    if (asked)
        OpenPortAndStart(TLinkJob::Download);
    else
        AskAndDownload(TLinkJob::Download);
}

bool TVhm::CheckBeforeWrite(bool& asked)
{
    asked = false;
    if (!CheckPrj()) {
        ShowMsg(MsgWriteRefused);
        return false;
    }
    if (!CheckFound) {
        // A window left from an earlier check no longer speaks for the project.
        if (FrmMsgShow)
            FrmMsgShow->hide();
        return true;
    }
    // Warnings only: the user sees them and decides; the question stands for the
    // transfer's own.
    asked = true;
    return UiSeams::MessageBox(MsgText(MsgWriteWarnings), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                               MsgText(501))
           == QMessageBox::Yes;
}

void TVhm::MmComReadClick(QObject*)
{
    // Before the project is closed: a refused upload leaves it as it was.
    if (RefuseWhileLinkBusy())
        return;
    SetTag(this, 15);
    if (!ClosePrj())
        return;
    if (!PgFormList.isEmpty() && EditMode == 3 && HmPage)
        SaveDockLayout();
    ClearPrj();
    PgOffsetList.clear();
    Modified = false;
    Compiled = true;
    HasFileName = true;
    ImageLen = 0;
    OpenPortAndStart(TLinkJob::Upload);
}

void TVhm::MmUserStartClick(QObject*)
{
    AskAndDownload(TLinkJob::StartScreen);
}

void TVhm::MmUserMenuClick(QObject*)
{
    AskAndDownload(TLinkJob::UserMenu);
}

void TVhm::AskAndDownload(TLinkJob job)
{
    if (RefuseWhileLinkBusy())
        return;
    if (UiSeams::MessageBox(MsgText(80), QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501))
        != QMessageBox::Yes)
        return;
    OpenPortAndStart(job);
}
