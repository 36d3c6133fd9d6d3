// The project file and its side files.
#include "shell/TVhm.h"
#include "shell/TVhmSettings.h"

#include "appui/ShowMsg.h"
#include "appui/TRecReader.h"
#include "devices/TDeviceInfo.h"
#include "pages/THmPage.h"
#include "pages/TImagePage.h"
#include "pages/TPgListFrm.h"
#include "pages/TPrntmp.h"
#include "platform/TFileLock.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "platform/TUserFile.h"
#include "platform/ui/Tag.h"
#include "platform/ui/UiSeams.h"
#include "project/TPrjCopyNote.h"
#include "project/TPrjFile.h"
#include "platform/TFileNames.h"
#include "platform/TProcessId.h"
#include "project/TSysBlockWriter.h"
#include "shell/TVhmFiles.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QSerialPort>
#include <QStorageInfo>
#include <algorithm>
#include <utility>

using namespace TVhmFiles;

namespace {
// "not a recipe file of this editor or damaged": the recipe stays as it was.
constexpr int MsgBadRcpFile = 503;
// "... was saved by another editor at the same moment ...; this editor's changes are not saved."
constexpr int MsgSavedByOther = 976;
// "Another editor's save of %1 was cut off ...": save all the same (it is kept aside) or not.
constexpr int MsgForeignSavePending = 1081;
// "A save of this project was cut off, but its files were saved again after it ..."
constexpr int MsgOlderSaveAside = 1080;
// "A save of this project was cut off and its record cannot be read ...: kept aside as"
constexpr int MsgUnreadSaveAside = 1085;
}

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

QByteArray TVhm::PrjFileBytes() const
{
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
    h.Titles = TitleWrite().Record;

    std::vector<int> offsets;
    for (const QString& o : PgOffsetList)
        offsets.push_back(o.toInt());
    return TPrjFile::EncodeFile(h, ImageBuf, SysBlockLen, offsets);
}

TPrjFile::TTitleWrite TVhm::TitleWrite() const
{
    QStringList titles;
    for (const auto& page : PgDataList)
        titles << page->Title;
    return TPrjFile::WriteTitles(titles, PrjFiles.Title());
}

QByteArray TVhm::TitleFileBytes() const
{
    return TitleWrite().Bytes;
}

QByteArray TVhm::ProjectDigest() const
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray parts[] = {PrjFileBytes(), TitleFileBytes(), RcpBytes().value_or(QByteArray()),
                                StartPgData ? StartPgData->PgData : QByteArray()};
    for (const QByteArray& part : parts) {
        hash.addData(QByteArray::number(part.size()) + ':');
        hash.addData(part);
    }
    return hash.result();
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
    const TPrjNames names = PrjFileNames(path);
    const QString &kve = names.Kve, &til = names.Til, &sta = names.Sta, &rcp = names.Rcp;
    const QByteArray bytes = PrjFileBytes();
    // A side file of this name that the project does not have would be read with it at
    // the next open: it goes with the same set.
    auto dropIfThere = [](TSafeFileSet& set, const QString& file) {
        const QFileInfo info(file);
        if (info.exists() || info.isSymLink())
            set.Drop(file);
    };
    // The side files are put in place first and the project file last: a new project file
    // on disk means its side files are new too.
    TSafeFileSet set(kve + QStringLiteral(".Jnl"));
    // Another computer's unfinished saves are this editor's to complete once it holds the lock.
    set.SetOtherHostsGone(PrjFiles.CompletesOthersSaves());
    if (const std::optional<QByteArray> rcpBytes = RcpBytes())
        set.Add(rcp, *rcpBytes);
    else
        dropIfThere(set, rcp);
    const TPrjFile::TTitleWrite titleWrite = TitleWrite();
    const QByteArray& titles = titleWrite.Bytes;
    set.Add(til, titles);
    if (StartPgData && !StartPgData->PgData.isEmpty())
        set.Add(sta, TPrjFile::EncodeStartFile(StartPgData->PgData));
    else
        dropIfThere(set, sta);
    // A set of copies says whose they are and what the editor knew of the project's files.
    if (PrjFiles.CopyWriting())
        set.Add(TPrjCopyNote::NoteFile(kve), CopyNoteBytes());
    set.Add(kve, bytes);
    QString failedFile;
    bool committed = set.Commit(&failedFile);
    if (!committed && !PrjFiles.CopyWriting() && TSafeFile::LastError() == TSafeFile::ForeignPending) {
        // Another editor's cut-off save of these files waits: the user's word first.
        const auto answer = UiSeams::MessageBox(MsgText(MsgForeignSavePending).arg(ShownPath(kve)),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                                                MsgText(501));
        if (answer != QMessageBox::Yes)
            return false;
        set.SetForeignAside(true);
        committed = set.Commit(&failedFile);
    }
    if (!committed) {
        ShowWriteFailed(failedFile);
        return false;
    }
    // A cut save whose record could not be read was kept aside, not completed: named.
    if (!set.UnreadAside().isEmpty())
        UiSeams::MessageBox(MsgText(MsgUnreadSaveAside) + QLatin1Char('\n')
                            + ShownPaths(set.UnreadAside()));
    if (PrjFiles.CopyWriting())
        PrjFiles.CopyFilesWritten(set.Digests());
    // The project's own files as this editor wrote them: a later save does not take them
    // for another program's.
    else if (!SimuSave && !IsLogCopy(path) && TFileNames::SamePath(kve, PrjFile()))
        NoteDiskState(kve);
    // The project's own title file is now the one written: later saves keep its form.
    PrjFiles.TitlesWritten(til, titleWrite, !PrjFiles.CopyWriting() && !SimuSave && !IsLogCopy(path));
    Modified = false;
    HasFileName = true;
    PrjVersion = CurVersion;
    return true;
}

void TVhm::ShowWriteFailed(const QString& file)
{
    SetTag(this, 15);
    // Not the folder's fault: another editor's save came first and is on disk.
    if (TSafeFile::LastError() == TSafeFile::RaceLost) {
        if (!PrjFiles.CopyWriting())
            UiSeams::MessageBox(MsgText(MsgSavedByOther).arg(ShownPath(file)));
        return;
    }
    const QString text = ShownPath(QFileInfo(file).fileName()) + QLatin1Char(' ') + MsgText(451);
    if (!PrjFiles.CopyWriting()) {
        UiSeams::MessageBox(WithWriteCause(text, TSafeFile::LastError()));
        return;
    }
    // The auto-save copy is written again and again: its failure is told once.
    if (PrjFiles.CopyFailed())
        return;
    UiSeams::MessageBox(WithWriteCause(text + QLatin1Char('\n') + MsgText(887), TSafeFile::LastError()));
}

QString TVhm::RcpFileName(const QString& path)
{
    if (QFileInfo(path).fileName().endsWith(QStringLiteral(".rcp"), Qt::CaseInsensitive))
        return path;
    return path + QStringLiteral(".rcp");
}

TVhm::TPrjNames TVhm::PrjFileNames(const QString& path) const
{
    if (SimuSave)
        return {path, path + QStringLiteral(".Til"), path + QStringLiteral(".Sta"), path + QStringLiteral(".rcp")};
    if (IsLogCopy(path)) {
        const QString stem = path.chopped(4);
        return {path, stem + QStringLiteral(".Til"), path + QStringLiteral(".Sta"), stem + QStringLiteral(".rcp")};
    }
    return NamesOfPrjFile(path + PrjFiles.Ext());
}

bool TVhm::HasKveExt(const QString& name)
{
    return name.endsWith(QStringLiteral(".kve"), Qt::CaseInsensitive) && name.size() > 4
           && !name.endsWith(QStringLiteral("/.kve"), Qt::CaseInsensitive);
}

namespace {
// The file of the folder's listing named so in any case (exactOnly: as it stands): the name
// as it stands first, else the first of the others in order. Every other such file goes to
// passed.
QString FoundInAnyCase(const QString& name, const QStringList& listing, QStringList& passed, bool exactOnly)
{
    QString found;
    const QString file = QFileInfo(name).fileName();
    if (listing.contains(file))
        found = file;
    for (const QString& entry : listing) {
        if (exactOnly || entry.compare(file, Qt::CaseInsensitive) != 0 || entry == found)
            continue;
        if (found.isEmpty())
            found = entry;
        else
            passed << entry;
    }
    return found;
}
}

TVhm::TPrjNames TVhm::NamesOfPrjFile(const QString& kve)
{
    return FindPrjFiles(kve).Names;
}

TVhm::TPrjFound TVhm::FindPrjFiles(const QString& kve)
{
    const QFileInfo info(kve);
    const QString stem = HasKveExt(kve) ? kve.chopped(4) : kve;
    // The names other systems give: the project path is the file name with its first
    // ".kve", in that case only, taken out.
    QString partPath = kve;
    const qsizetype dot = info.fileName().indexOf(QStringLiteral(".kve"));
    if (dot >= 0)
        partPath.remove(kve.size() - info.fileName().size() + dot, 4);
    const TPrjNames part{kve, partPath + QStringLiteral(".Til"), partPath + QStringLiteral(".kve.Sta"),
                         partPath + QStringLiteral(".rcp")};
    TPrjNames own{kve, stem + QStringLiteral(".Til"), kve + QStringLiteral(".Sta"), stem + QStringLiteral(".rcp")};
    // The stem spelt ".kve" is another project, whose titles and recipe those by the stem are.
    // (On a volume that folds case that spelling is this very file.)
    const bool stemTaken = !kve.endsWith(QStringLiteral(".kve")) && QFileInfo::exists(stem + QStringLiteral(".kve"))
                           && !TFileNames::Same(info.absolutePath(), QFileInfo(stem).fileName() + QStringLiteral(".kve"),
                                                info.fileName());
    if (stemTaken) {
        own.Til = kve + QStringLiteral(".Til");
        own.Rcp = kve + QStringLiteral(".rcp");
    }
    TPrjFound out{own, {}};
    const QStringList listing = QDir(info.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // Beside a project file of the same name in another case, each project's side files are
    // those of its own spelling.
    const bool caseTwin = TFileNames::CaseOf(info.absolutePath()) == Qt::CaseSensitive
                          && std::any_of(listing.cbegin(), listing.cend(), [&info](const QString& entry) {
                                 return entry != info.fileName() && entry.compare(info.fileName(), Qt::CaseInsensitive) == 0;
                             });
    // Each side file by the first of its names found in any case; any other found is named.
    for (QString TPrjNames::*side : {&TPrjNames::Til, &TPrjNames::Sta, &TPrjNames::Rcp}) {
        QStringList names{part.*side};
        if ((own.*side).compare(part.*side, Qt::CaseInsensitive) != 0)
            names << own.*side;
        bool chosen = false;
        for (const QString& name : names) {
            const QString folder = name.chopped(QFileInfo(name).fileName().size());
            QStringList others;
            const QString found = FoundInAnyCase(name, listing, others, caseTwin);
            if (found.isEmpty())
                continue;
            if (chosen)
                others.prepend(found);
            else
                out.Names.*side = folder + found;
            chosen = true;
            for (const QString& other : others)
                out.Passed << folder + other;
        }
    }
    return out;
}

QString TVhm::PrjPathOf(const QString& file)
{
    if (!IsLogCopy(file) && HasKveExt(file))
        return file.chopped(4);
    return file;
}

QString TVhm::PrjFile() const
{
    return PrjFolder() + QLatin1Char('/') + PrjName + PrjFiles.Ext();
}

bool TVhm::IsLogCopy(const QString& path)
{
    static const QRegularExpression logName(QStringLiteral("^log_[0-9]+\\.log$"));
    const QFileInfo info(path);
    return logName.match(info.fileName()).hasMatch()
           && QDir::cleanPath(info.absolutePath()) == QDir::cleanPath(QFileInfo(LogDir()).absoluteFilePath());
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
    return WriteRcpFile(RcpFileName(path));
}

bool TVhm::WriteRcpFile(const QString& file, bool dropOld)
{
    const std::optional<QByteArray> bytes = RcpBytes();
    if (!bytes)
        return dropOld ? TSafeFile::Remove(file) : true;
    return TSafeFile::Write(file, *bytes);
}

bool TVhm::LoadRcpFile(const QString& path)
{
    const QString file = RcpFileName(path);
    QString cause;
    const std::optional<QByteArray> bytes = ReadSmallFile(file, &cause);
    if (!bytes) {
        if (!cause.isEmpty())
            ShowRefused(file, cause, MsgBadRcpFile);
        return cause.isEmpty();
    }
    QString why;
    const std::optional<TRcpFileData> rcp = TPrjFile::DecodeRcp(*bytes, &why);
    if (!rcp) {
        ShowRefused(file, why, MsgBadRcpFile);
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

bool TVhm::RecoverSaveSet(const TPrjNames& names, QString* unfinished, bool otherHostsGone, bool* byOther,
                          QString* setAside, bool* completed)
{
    QString why;
    const TSafeFileSet::TRecovery done = TSafeFileSet::Recover(
        names.Kve + QStringLiteral(".Jnl"), {names.Rcp, names.Til, names.Sta, names.Kve}, &why, otherHostsGone);
    if (unfinished)
        *unfinished = why;
    if (completed)
        *completed = done == TSafeFileSet::TRecovery::Completed;
    if (setAside) {
        setAside->clear();
        if (done == TSafeFileSet::TRecovery::SetAside)
            *setAside = MsgText(MsgOlderSaveAside) + QLatin1Char('\n') + ShownPaths(why.split(QLatin1Char('\n')));
        else if (done == TSafeFileSet::TRecovery::Unreadable)
            *setAside = MsgText(MsgUnreadSaveAside) + QLatin1Char('\n') + ShownPaths(why.split(QLatin1Char('\n')));
    }
    if (byOther)
        *byOther = done == TSafeFileSet::TRecovery::Busy;
    return done != TSafeFileSet::TRecovery::Unfinished && done != TSafeFileSet::TRecovery::Busy;
}

QString TVhm::NoteOf(const TPrjNames& copy)
{
    return TPrjCopyNote::NoteFile(copy.Kve);
}

TVhm::TPrjNames TVhm::AsideOf(const TPrjNames& copy, int n)
{
    return {TPrjCopyNote::AsideName(copy.Kve, n), TPrjCopyNote::AsideName(copy.Til, n),
            TPrjCopyNote::AsideName(copy.Sta, n), TPrjCopyNote::AsideName(copy.Rcp, n)};
}

QByteArray TVhm::CopyNoteBytes() const
{
    return PrjFiles.CopyNote(PrjFile(), Modified).Encode();
}

bool TVhm::BackupCopyIsWhole(const TPrjNames& copy) const
{
    const std::optional<QByteArray> bytes = ReadSmallFile(copy.Kve);
    const std::optional<TPrjHeader> header = bytes ? TPrjFile::DecodeHeader(*bytes) : std::nullopt;
    if (!header || !TPrjFile::DecodeBlocks(*bytes, header->Version, MaxPrjFileSize, nullptr))
        return false;
    QString cause;
    if (const auto rcp = ReadSmallFile(copy.Rcp, &cause); rcp && !TPrjFile::DecodeRcp(*rcp))
        return false;
    if (const auto sta = ReadSmallFile(copy.Sta, &cause); sta && !TPrjFile::DecodeStartFile(*sta, MaxPrjFileSize, nullptr))
        return false;
    return cause.isEmpty();
}

// ---- The project file as this editor last saw it ------------------------------------------

namespace {
// "... was changed by another program": overwrite, save under another name, or not save.
constexpr int MsgChangedOnDisk = 525;
// "... could not be read when the project was opened": the same three answers.
constexpr int MsgTitlesUnread = 951;
// "Some page titles hold letters ...: the title file is now stored in Unicode ..."
constexpr int MsgTitlesUnicode = 960;
// "%1 is open in another editor ... Write over it all the same?"
constexpr int MsgHeldElsewhere = 1084;
// "The page titles of ... were read with code page ...": save them in Unicode as shown?
constexpr int MsgTitlesGuessed = 1067;
}

void TVhm::NoteDiskState(const QString& file, const QByteArray* bytes)
{
    const QString kve = QFileInfo(file).absoluteFilePath();
    const TPrjNames names = NamesOfPrjFile(kve);
    PrjFiles.Disk().Note(kve, {names.Kve, names.Til, names.Sta, names.Rcp}, bytes);
}

QString TVhm::ChangedOnDisk(const QString& file) const
{
    return PrjFiles.Disk().Changed(file);
}

QString TVhm::NotOwnOnDisk(const QString& file) const
{
    if (PrjFiles.Disk().Knows(file))
        return {};
    const TPrjNames names = NamesOfPrjFile(QFileInfo(file).absoluteFilePath());
    return PrjFiles.NotOwn(file, {names.Kve, names.Til, names.Sta, names.Rcp});
}

bool TVhm::WriteNeedsAsk(const QString& file) const
{
    const QString til = NamesOfPrjFile(file).Til;
    return PrjFiles.TitleUnreadThere(til) || TitleFormNeedsAsk(file)
           || !ChangedOnDisk(file).isEmpty() || !NotOwnOnDisk(file).isEmpty();
}

bool TVhm::MayWriteOverHeld(const QString& kve)
{
    const std::optional<TFileLock::TOwner> other = TFileLock::HeldByOther(kve);
    if (!other)
        return true;
    const auto answer = UiSeams::MessageBox(
        HeldText(MsgHeldElsewhere, kve, other->Host, other->Pid, other->Unread),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, MsgText(501));
    return answer == QMessageBox::Yes;
}

bool TVhm::TitleFormNeedsAsk(const QString& file) const
{
    // Only titles read as a guess, only over the project's own title file, and only when the
    // file would change its form: in its own form the untouched titles' bytes stay as read.
    if (!PrjFiles.Title().Guessed || PrjFiles.File().isEmpty())
        return false;
    const QString til = NamesOfPrjFile(file).Til;
    if (til != NamesOfPrjFile(PrjFiles.File()).Til || til == PrjFiles.TitleUnread() || !QFileInfo::exists(til))
        return false;
    return TitleWrite().FormChanged;
}

void TVhm::ShowSaved(const QString& text)
{
    QString shown = text;
    if (PrjFiles.TakeWidened())
        shown += (shown.isEmpty() ? QString() : QStringLiteral("\n"))
                 + MsgText(MsgTitlesUnicode).arg(PrjFiles.Title().CodePage);
    if (!shown.isEmpty())
        UiSeams::MessageBox(shown);
}

int TVhm::AskChangedOnDisk(const QString& file, bool nameAsked)
{
    // Files this editor did not make or read: taken over only with the user's word.
    if (const QString there = nameAsked ? QString() : NotOwnOnDisk(file); !there.isEmpty()) {
        const auto answer = UiSeams::MessageBox(ShownPath(there) + MsgText(77),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                QMessageBox::Question, MsgText(501));
        if (answer != QMessageBox::Yes)
            return answer == QMessageBox::No ? 0 : 2;
    }
    // A title file this editor could not read holds titles the project does not.
    const QString til = NamesOfPrjFile(file).Til;
    if (PrjFiles.TitleUnreadThere(til)) {
        const auto answer = UiSeams::MessageBox(ShownPath(til) + MsgText(MsgTitlesUnread),
                                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                QMessageBox::Question, MsgText(501));
        if (answer != QMessageBox::Yes)
            return answer == QMessageBox::No ? 0 : 2;
    }
    // Titles read with this system's code page, from a file that named none, would be
    // stored as read for good: the user, who sees them, says whether they are right.
    if (TitleFormNeedsAsk(file)) {
        const auto answer = UiSeams::MessageBox(
            MsgText(MsgTitlesGuessed).arg(ShownPath(til), PrjFiles.Title().CodePage),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Question, MsgText(501));
        if (answer != QMessageBox::Yes)
            return answer == QMessageBox::No ? 0 : 2;
        PrjFiles.TitleConfirmed();
    }
    const QString changed = ChangedOnDisk(file);
    if (changed.isEmpty())
        return 1;
    const auto answer = UiSeams::MessageBox(ShownPath(changed) + MsgText(MsgChangedOnDisk),
                                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                            QMessageBox::Question, MsgText(501));
    if (answer == QMessageBox::Yes)
        return 1;
    return answer == QMessageBox::No ? 0 : 2;
}

namespace {
constexpr int MsgOpenedDamaged = 896;
// "A save of this project was cut off and cannot be completed here ..."
constexpr int MsgCutSave = 950;
// "Another editor is saving this project, or its save of it did not end ..."
constexpr int MsgOtherSaving = 978;
std::vector<std::pair<QString, QByteArray>> CopyDigests(const TVhm::TPrjNames& copy)
{
    return TPrjFiles::DigestsOf({copy.Kve, copy.Til, copy.Sta, copy.Rcp, TVhm::NoteOf(copy)});
}

// How an offered copy stands to the project on disk: newer or older, and when.
QString CopyStanding(const TVhm::TPrjNames& copy, const QString& kve)
{
    const std::optional<TPrjCopyNote> note = TPrjFiles::NoteOfCopy(copy.Kve);
    if (!note || !note->Written.isValid())
        return {};
    const QString written = QLocale().toString(note->Written.toLocalTime(), QLocale::ShortFormat);
    const TVhm::TPrjNames own = TVhm::NamesOfPrjFile(kve);
    const std::vector<std::pair<QString, QString>> pairs = {
        {copy.Kve, own.Kve}, {copy.Til, own.Til}, {copy.Sta, own.Sta}, {copy.Rcp, own.Rcp}};
    switch (note->Verdict(QFileInfo(kve).absolutePath(), pairs)) {
    case TPrjCopyNote::TVerdict::Newer: return MsgText(1082).arg(written);
    case TPrjCopyNote::TVerdict::Older:
        return MsgText(1083).arg(written, QLocale().toString(QFileInfo(kve).lastModified(), QLocale::ShortFormat));
    case TPrjCopyNote::TVerdict::Same: return MsgText(1086).arg(written);
    case TPrjCopyNote::TVerdict::Unknown: break;
    }
    return {};
}
constexpr int MsgNotInMachineList = 952;

// Reasons message 896 gives for a side file of the project.
constexpr int MsgOtherOfItsKind = 1060;    // another file of its kind was read
constexpr int MsgPagesMayBeMissing = 1061; // the title file names more pages than the project has
constexpr int MsgTitlesShort = 1062;       // the title file names fewer pages
constexpr int MsgNoTitleFile = 1063;       // not a title file
constexpr int MsgTitleBytes = 1064;        // bytes no characters of the code page
constexpr int MsgTitleMissing = 1065;      // no title file beside a project that always has one
constexpr int MsgTitlesCut = 1066;         // titles longer than the bound

// A reason of message 896, in the user's language, under the file it concerns.
QString DamageOf(const QString& file, const QString& reason)
{
    return ShownPath(file) + QStringLiteral("\n(") + reason + QLatin1Char(')');
}

// What a title file says of the project file it came with: a project file from before the
// page count was kept and a title file naming more titles than it has pages may have lost
// its last pages; a title file shorter than a sealed project file was cut. Blank lines
// after the titles are no titles.
QString TitleFileDamage(const QByteArray& til, const TPrjBlocks& blocks, bool fromBackup,
                        const std::optional<TTitleRecord>& record)
{
    const qsizetype pages = qsizetype(blocks.Pages.size());
    if (!blocks.Sealed && !fromBackup) {
        const qsizetype named = TPrjFile::TitleCount(til, false, record);
        if (named > pages)
            return MsgText(MsgPagesMayBeMissing).arg(pages).arg(named);
    }
    const qsizetype lines = TPrjFile::TitleCount(til, true, record);
    if (blocks.Sealed && lines >= 0 && lines < pages)
        return MsgText(MsgTitlesShort).arg(lines).arg(pages);
    return {};
}

// The reasons a title file as read gives, each a line of message 896.
QStringList TitleDamage(const std::optional<TPrjFile::TTitleFile>& titles, const QByteArray& til,
                        const TPrjBlocks& blocks, bool fromBackup, const std::optional<TTitleRecord>& record)
{
    if (!titles)
        return {MsgText(MsgNoTitleFile)};
    QStringList out;
    if (!titles->CutPages.isEmpty()) {
        QStringList pages;
        for (const int p : titles->CutPages)
            pages << QString::number(p);
        out << MsgText(MsgTitlesCut).arg(pages.join(QStringLiteral(", "))).arg(TPrjFile::MaxTitleLen);
    }
    if (!titles->Whole)
        out << MsgText(MsgTitleBytes).arg(titles->CodePage);
    if (const QString damage = TitleFileDamage(til, blocks, fromBackup, record); !damage.isEmpty())
        out << damage;
    return out;
}
}

bool TVhm::LoadPrjFile()
{
    // What is no project file by its kind (a pipe, a device, a folder, a huge file) is
    // refused before a lock or a copy is looked for beside it; the open project stays.
    if (const int e = TUserFile::Check(OpenDlg.FileName, MaxPrjFileSize)) {
        ShowRefused(OpenDlg.FileName, ReadCauseText(e, MaxPrjFileSize));
        return false;
    }
    const QFileInfo chosen(OpenDlg.FileName);
    const QString folder = chosen.absolutePath();
    const QString name = chosen.fileName();
    const QString prjPath = PrjPathOf(chosen.absoluteFilePath());
    const QString prjName = QFileInfo(prjPath).fileName();
    // ".kve" in any case is the extension; the project is saved as the file it was read from.
    const QString ext = HasKveExt(name) ? name.right(4) : QStringLiteral(".kve");
    TPrjFound found = IsLogCopy(prjPath) ? TPrjFound{PrjFileNames(prjPath), {}} : FindPrjFiles(prjPath + ext);
    const TPrjNames& own = found.Names;

    QString readPath = chosen.absoluteFilePath();
    bool fromBackup = false;
    // A save that was cut off is completed or its temporaries removed, before anything
    // is read: the files are then wholly the old project or wholly the new one.
    const TPrjNames copy = NamesOfPrjFile(folder + QStringLiteral("/~") + prjName + ext);
    // The lock first: while another editor has the project open, its saves and copies are
    // its own; another computer's lock goes to the user. A lock taken here goes again
    // unless the project opens.
    const QString kveFile = QFileInfo(own.Kve).absoluteFilePath();
    const bool heldBefore = PrjFiles.Holds(kveFile);
    TFileLock::TOwner owner;
    const TFileLock::TTake took = TakePrjLock(kveFile, true, &owner);
    const bool shared = took == TFileLock::TTake::Held || took == TFileLock::TTake::OtherHost;
    struct TLockKept {
        QString File;
        bool Keep = false;
        ~TLockKept()
        {
            if (!Keep)
                TFileLock::Release(File);
        }
    } lockKept{kveFile, heldBefore || took != TFileLock::TTake::Taken};
    // Another editor's save of it is waited for; one it left part done is never opened
    // as a mix.
    QString unfinished, setAside;
    bool byOther = false, completed = false;
    if (!RecoverSaveSet(own, &unfinished, !shared, &byOther, &setAside, &completed)) {
        ShowRefused(own.Kve, unfinished, byOther ? MsgOtherSaving : MsgCutSave);
        return false;
    }
    if (!setAside.isEmpty())
        UiSeams::MessageBox(setAside);
    // A save completed now wrote the files under its own names: on a volume that folds case
    // they are read under those, not under another spelling of them (whose entry the system
    // may still hold for the file replaced).
    QString ownRead = own.Kve;
    if (completed && !IsLogCopy(prjPath)) {
        found = FindPrjFiles(prjPath + ext);
        ownRead = readPath = TPrjFiles::AsListed(own.Kve);
    }
    // The project's own copies are offered, known by the note written with them; else the
    // latest set kept aside for this project.
    const QString ownKve = QFileInfo(own.Kve).absoluteFilePath();
    TPrjNames offered = copy;
    bool asideOffered = false;
    const bool copyThere = QFileInfo::exists(copy.Kve);
    if (!shared && !(copyThere && TPrjFiles::CopyIsOf(copy.Kve, ownKve))) {
        // The first run of slots, as sets are kept aside in the first slot free.
        int latest = 0;
        for (int n = 1; QFileInfo::exists(AsideOf(copy, n).Kve); ++n)
            if (TPrjFiles::CopyIsOf(AsideOf(copy, n).Kve, ownKve))
                latest = n;
        if (latest > 0) {
            offered = AsideOf(copy, latest);
            asideOffered = true;
        }
    }
    const QString backup = offered.Kve;
    const bool ofThis = QFileInfo::exists(backup) && TPrjFiles::CopyIsOf(offered.Kve, ownKve);
    const bool copyWhole = !shared && ofThis && RecoverSaveSet(offered, nullptr, true) && QFileInfo::exists(backup)
                           && BackupCopyIsWhole(offered);
    PrjFiles.CopyOpening();
    std::vector<std::pair<QString, QByteArray>> copyOwn, copyDeclined;
    std::optional<TPrjCopyNote> takenNote;
    if (copyWhole) {
        const QString standing = CopyStanding(offered, ownKve);
        const auto answer = UiSeams::MessageBox(MsgText(121) + ShownPath(backup) + QLatin1Char('?')
                                                    + (standing.isEmpty() ? QString() : QLatin1Char('\n') + standing),
                                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Question,
                                                MsgText(501));
        if (answer == QMessageBox::Yes) {
            readPath = backup;
            fromBackup = true;
            takenNote = TPrjFiles::NoteOfCopy(offered.Kve);
            // A set taken from aside goes when the project is saved; the copies are written anew.
            (asideOffered ? copyDeclined : copyOwn) = CopyDigests(offered);
        } else {
            // No opens the project's own files; the copy is kept aside until the project
            // is saved, and offered again at the next open.
            copyDeclined = CopyDigests(offered);
        }
    } else if (!shared && (!copyThere || TPrjFiles::CopyIsOf(copy.Kve, ownKve))) {
        copyOwn = CopyDigests(copy);  // nothing to offer: written over as this editor's
    }

    // Everything is read and checked aside; the open project changes only after that.
    const std::optional<QByteArray> read = TUserFile::Read(readPath, MaxPrjFileSize);
    if (!read) {
        ShowRefused(readPath, ReadCauseText(TUserFile::LastError(), MaxPrjFileSize));
        return false;
    }
    const QByteArray& bytes = *read;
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
    // A PLC type the model's machine list does not offer would get another driver at the panel.
    const int code = TDeviceInfo::MapDrvCode(header->PlcType);
    const bool listed = dev->MachineKeys.isEmpty()
                        || std::any_of(dev->MachineKeys.cbegin(), dev->MachineKeys.cend(), [code](const QString& key) {
                               bool ok = false;
                               return key.mid(1).toInt(&ok, 10) == code && ok;
                           });
    QString why;
    std::optional<TPrjBlocks> blocks = TPrjFile::DecodeBlocks(bytes, version, capacity, &why);
    if (!blocks) {
        ShowRefused(readPath, why);
        return false;
    }
    // More pages than a project can hold come from damage or another program.
    if (blocks->Pages.size() > size_t(TPgListFrm::MaxPages)) {
        ShowRefused(readPath, QStringLiteral("the file holds %1 pages; a project holds at most %2")
                                  .arg(blocks->Pages.size())
                                  .arg(TPgListFrm::MaxPages));
        return false;
    }
    // A copy taken brings the titles, recipe and start-up screen written with it; a side
    // file the copy lacks is the project's own.
    TPrjNames side = own;
    if (fromBackup)
        for (auto [to, from] : {std::pair{&side.Til, &offered.Til}, {&side.Sta, &offered.Sta}, {&side.Rcp, &offered.Rcp}})
            if (QFileInfo::exists(*from))
                *to = *from;
    QString cause;
    std::optional<TPrjFile::TTitleFile> titles;
    QStringList damage;  // what may be missing from a project that opens all the same
    for (const QString& passed : found.Passed)
        damage << DamageOf(passed, MsgText(MsgOtherOfItsKind));
    if (!listed)
        damage << MsgText(MsgNotInMachineList).arg(header->PlcType).arg(dev->MachineNames.value(dev->MachineIndex));
    QString unread;
    if (const auto til = ReadSmallFile(side.Til, &cause)) {
        // The project file's record of its title file says how it was written.
        titles = TPrjFile::ReadTitles(*til, int(blocks->Pages.size()), header->Titles);
        const QStringList reasons = TitleDamage(titles, *til, *blocks, fromBackup, header->Titles);
        // A write over the project's own title file asks first.
        if ((!titles || !titles->Whole || !titles->CutPages.isEmpty()) && side.Til == own.Til)
            unread = own.Til;
        // A copy taken of a project whose title file was not read whole holds less of it
        // than the file: the file stays guarded, and the user hears of it as at that open.
        if (takenNote && takenNote->TitleKnown && takenNote->TitleUnread && side.Til != own.Til) {
            unread = own.Til;
            const std::optional<TPrjFile::TTitleFile> was = TPrjFile::ReadTitles(takenNote->TitleBytes, int(blocks->Pages.size()));
            damage.prepend(DamageOf(own.Til, MsgText(MsgTitleBytes).arg(was ? was->CodePage : CodePage::LegacyName())));
        }
        for (auto it = reasons.crbegin(); it != reasons.crend(); ++it)
            damage.prepend(DamageOf(side.Til, *it));
    } else if (!cause.isEmpty()) {
        ShowRefused(side.Til, cause);
        return false;
    } else if (blocks->Sealed && !blocks->Pages.empty()) {
        // Every save of this editor writes a title file beside the project file.
        damage.prepend(DamageOf(side.Til, MsgText(MsgTitleMissing)));
    }
    std::optional<TRcpFileData> rcp;
    if (const auto rcpBytes = ReadSmallFile(side.Rcp, &cause)) {
        rcp = TPrjFile::DecodeRcp(*rcpBytes, &why);
        if (!rcp) {
            ShowRefused(side.Rcp, why);
            return false;
        }
    } else if (!cause.isEmpty()) {
        ShowRefused(side.Rcp, cause);
        return false;
    }
    std::optional<QByteArray> start;
    if (const auto staBytes = ReadSmallFile(side.Sta, &cause)) {
        start = TPrjFile::DecodeStartFile(*staBytes, capacity, &why);
        if (!start) {
            ShowRefused(side.Sta, why);
            return false;
        }
    } else if (!cause.isEmpty()) {
        ShowRefused(side.Sta, cause);
        return false;
    }

    // ---- the file holds together: it becomes the project ----
    PgOffsetList.clear();
    ClearPrj(true);
    lockKept.Keep = true;
    SetPrjFile(folder + QLatin1Char('/') + prjName + ext, true);
    TPrjFile::TTitleFile titleRead = titles ? *titles : TPrjFile::TTitleFile{};
    // The title file as the copy's editor read it comes back: later saves keep its form.
    if (takenNote && takenNote->TitleKnown)
        if (std::optional<TPrjFile::TTitleFile> read = TPrjFile::ReadTitles(takenNote->TitleBytes, int(blocks->Pages.size())))
            titleRead = *read;
    PrjFiles.TitlesRead(titleRead, unread);
    PrjFiles.CopiesOpened(std::move(copyOwn), std::move(copyDeclined));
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
    // The project's default port and station first: every record reset below takes them.
    DefPlcPort = header->DefPlcPort;
    if (header->HasDefPlcStation)
        DefPlcStation = header->DefPlcStation;
    Prj.HdrDevRefReset();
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
    ShowPrjStatus();
    if (version >= 107 && (PanelModel & 0x0F) >= 7)
        DevInfo->ComLine4 = (DevInfo->ComLine4 & ~0xFFu) | header->ComLine4Low;
    MmEnableUD->setChecked(header->EnableUD);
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
        if (titles && i < size_t(titles->Titles.size()))
            page->Title = titles->Titles.at(int(i));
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
    if (!damage.isEmpty())
        UiSeams::MessageBox(MsgText(MsgOpenedDamaged) + QLatin1Char('\n') + damage.join(QLatin1Char('\n')));
    // The project's own files as they are now: a save or the close asks before it
    // replaces one that another program changes from here on.
    if (fromBackup) {
        NoteDiskState(own.Kve);
        // What the copy's editor knew of the project's files comes back with the copy: a
        // file another program changed after it read it is still asked about.
        if (takenNote)
            PrjFiles.Disk().TakeBase(takenNote->Base);
    } else
        NoteDiskState(own.Kve, readPath == ownRead ? &bytes : nullptr);
    if (fromBackup) {
        Modified = true;
        // What the unedited project would write over the copy, laid as the auto-save lays
        // it: nothing is written there until an edit.
        LayImage(false);
    }
    PrjFiles.CopyTaken(fromBackup, fromBackup ? ProjectDigest() : QByteArray());
    if (PrjFiles.Shared())
        TellShared();
    if (PrjFiles.LockFailed())
        TellNoLock();
    return true;
}
