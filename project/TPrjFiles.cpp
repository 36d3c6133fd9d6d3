#include "project/TPrjFiles.h"

#include "platform/TFileNames.h"
#include "platform/TProcessId.h"
#include "platform/TSafeFile.h"
#include "platform/TSafeFileSet.h"
#include "platform/TUserFile.h"
#include "project/TPrjCopyNote.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace {
// Larger than any copy this editor writes: such a file is not one of them.
constexpr qint64 MaxCopyFile = 64 * 1024 * 1024;

std::optional<QByteArray> ReadCopyFile(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return TUserFile::Read(path, MaxCopyFile);
}

// Something there that no editor wrote as a copy (not a plain file, or past a copy's bound):
// nobody's work, left for the write door to name when a copy goes there.
bool NoCopyThere(const QString& path)
{
    const QFileInfo info(path);
    return !info.isFile() || info.size() > MaxCopyFile;
}
}

QString TPrjFiles::ExtOf(const QString& name)
{
    const bool kve = name.endsWith(QStringLiteral(".kve"), Qt::CaseInsensitive) && name.size() > 4
                     && !name.endsWith(QStringLiteral("/.kve"), Qt::CaseInsensitive);
    return kve ? name.right(4) : QStringLiteral(".kve");
}

void TPrjFiles::Name(const QString& file)
{
    FFile = file;
    FExt = ExtOf(QFileInfo(file).fileName());
}

void TPrjFiles::LockTaken(TFileLock::TTake took, const TFileLock::TOwner& owner)
{
    FShared = took == TFileLock::TTake::Held || took == TFileLock::TTake::OtherHost;
    FSharedHost = owner.Host;
    FSharedPid = owner.Pid;
    FSharedUnread = FShared ? owner.Unread : 0;
    // A folder nothing can be written to holds no second editor's work either.
    FLockFailed = took == TFileLock::TTake::Failed && QFileInfo(QFileInfo(FFile).absolutePath()).isWritable();
}

void TPrjFiles::Forget()
{
    if (!FFile.isEmpty() && !FShared)
        TFileLock::Release(FFile);
    FFile.clear();
    FShared = false;
    FLockFailed = false;
    FForeignTold = false;
}

bool TPrjFiles::Owns()
{
    if (FFile.isEmpty())
        return true;
    // The other editor may have closed the project or gone since: its lock is then taken.
    if (FShared && TFileLock::Take(FFile) == TFileLock::TTake::Taken) {
        FShared = false;
        FSharedUnread = 0;
    }
    return !FShared;
}

QString TPrjFiles::NotOwn(const QString& kve, const QStringList& set) const
{
    if (FDisk.Knows(kve))
        return {};
    for (const QString& f : set)
        if (QFileInfo::exists(f))
            return f;
    return {};
}

bool TPrjFiles::TitleUnreadThere(const QString& til) const
{
    return !FTitleUnread.isEmpty() && til == FTitleUnread && QFileInfo::exists(til);
}

void TPrjFiles::TitlesRead(const TPrjFile::TTitleFile& read, const QString& unread)
{
    FTitle = read;
    FTitlesWidened = false;
    FTitleUnread = unread;
}

void TPrjFiles::ForgetTitles()
{
    FTitle = {};
    FTitleUnread.clear();
}

void TPrjFiles::TitlesWritten(const QString& til, const TPrjFile::TTitleWrite& write, bool ownFiles)
{
    // Only a project whose every file is on disk counts as saved.
    if (til == FTitleUnread)
        FTitleUnread.clear();
    if (ownFiles && write.Bytes != FTitle.Bytes) {
        FTitlesWidened = write.Widened;
        FTitle = write.After;
    }
}

void TPrjFiles::CopyWritten(bool edited)
{
    FCopyWhole = true;
    FCopyFailTold = false;
    FCopyTaken = false;
    FCopyUnsaved = FCopyUnsaved || edited;
}

bool TPrjFiles::CopyFailed()
{
    FCopyWhole = false;
    return std::exchange(FCopyFailTold, true);
}

void TPrjFiles::CopyOpening()
{
    FCopyWhole = false;
    FCopyFailTold = false;
    FForeignTold = false;
}

void TPrjFiles::CopiesOpened(TDigests copyOwn, TDigests copyDeclined)
{
    FCopyOwn = std::move(copyOwn);
    FCopyDeclined = std::move(copyDeclined);
}

void TPrjFiles::CopyTaken(bool fromCopy, const QByteArray& digest)
{
    FCopyUnsaved = FCopyTaken = fromCopy;
    FTakenDigest = fromCopy ? digest : QByteArray();
}

bool TPrjFiles::CopiesAsWritten(const QStringList& copyFiles, bool exact) const
{
    for (const QString& f : copyFiles) {
        QByteArray own;
        for (const auto& [file, digest] : FCopyOwn)
            if (file == f)
                own = digest;
        const std::optional<QByteArray> bytes = ReadCopyFile(f);
        if (!bytes && !exact)
            continue;  // gone: nobody else's work is written over
        if ((bytes ? TSafeFileSet::Digest(*bytes) : QByteArray()) != own)
            return false;
    }
    return true;
}

bool TPrjFiles::CarriesOverAtClose(bool modified)
{
    if (modified || !TakeCopyWhole())
        return false;
    // A copy of the project as read or saved holds nothing the files lack: rewriting them
    // from it would only change their bytes, and with them what later copies are judged by.
    return FCopyUnsaved;
}

TPrjFiles::TCopySlot TPrjFiles::CopySlot(const QStringList& copyFiles) const
{
    if (CopiesAsWritten(copyFiles, false)) {
        // As written, unless a file is there that cannot be read (another user's).
        bool unread = false;
        for (const QString& f : copyFiles)
            unread = unread || (QFileInfo::exists(f) && !NoCopyThere(f) && !ReadCopyFile(f));
        if (!unread)
            return TCopySlot::Own;
    }
    // Set aside only what this session was shown: every file there one it declined, as it was.
    bool any = false;
    for (const QString& f : copyFiles) {
        if (!QFileInfo::exists(f))
            continue;
        const std::optional<QByteArray> bytes = ReadCopyFile(f);
        if (!bytes && NoCopyThere(f))
            continue;
        if (!bytes)
            return TCopySlot::Foreign;
        const QByteArray digest = TSafeFileSet::Digest(*bytes);
        const bool shown = std::any_of(FCopyDeclined.cbegin(), FCopyDeclined.cend(),
                                       [&](const auto& d) { return d.first == f && d.second == digest; });
        if (!shown)
            return TCopySlot::Foreign;
        any = true;
    }
    return any ? TCopySlot::Offered : TCopySlot::Own;
}

bool TPrjFiles::SetCopiesAside(const QStringList& files, const QStringList& to, QString* failed)
{
    // Only this project's sets are its older work, removed once it is saved; another's
    // (an earlier editor's set it cannot tell) is only moved out of the way.
    const std::optional<QByteArray> noteBytes = ReadCopyFile(files.value(4));
    const std::optional<TPrjCopyNote> note = noteBytes ? TPrjCopyNote::Decode(*noteBytes) : std::nullopt;
    const bool ours = note && note->Guards(FFile);
    TSafeFileSet set(to.value(0) + QStringLiteral(".Jnl"));
    set.SetOtherHostsGone(true);
    for (int i : {4, 3, 1, 2, 0})
        if (const std::optional<QByteArray> bytes = ReadCopyFile(files.value(i)))
            set.Add(to.value(i), *bytes);
    if (!set.Digests().empty() && !set.Commit(failed))
        return false;
    // The copies go only once they are whole under their new names.
    TDigests old;
    for (const QString& f : files)
        if (const std::optional<QByteArray> bytes = ReadCopyFile(f))
            old.emplace_back(f, TSafeFileSet::Digest(*bytes));
    RemoveCopies(old);
    CopiesSetAside(files, set.Digests(), ours);
    return true;
}

void TPrjFiles::CopiesSetAside(const QStringList& files, const TDigests& moved, bool ours)
{
    // The set declined at the open is now the one moved.
    std::erase_if(FCopyDeclined, [&files](const auto& d) { return files.contains(d.first); });
    if (ours)
        FCopyDeclined.insert(FCopyDeclined.end(), moved.begin(), moved.end());
    FCopyOwn.clear();
}

void TPrjFiles::DropCopies()
{
    FCopyWhole = FCopyUnsaved = FCopyTaken = false;
    // Copies declined at the open stay to be offered again; another editor's are its own.
    if (Owns())
        RemoveCopies(FCopyOwn);
    FCopyOwn.clear();
}

void TPrjFiles::SavedOverCopies()
{
    FCopyWhole = FCopyUnsaved = FCopyTaken = false;
    // The project's files are newer than this editor's copies and than those declined.
    if (Owns()) {
        RemoveCopies(FCopyOwn);
        RemoveCopies(FCopyDeclined);
    }
    FCopyOwn.clear();
    FCopyDeclined.clear();
}

void TPrjFiles::ForgetCopies()
{
    FCopyUnsaved = FCopyTaken = false;
    FCopyOwn.clear();
    FCopyDeclined.clear();
}

void TPrjFiles::RemoveCopies(const TDigests& digests)
{
    // The project file's copy first and the note last: a removal cut off leaves no copy
    // that would be offered without the note that says whose it is.
    auto rank = [&digests](const QString& f) {
        const bool isNote = f.endsWith(QStringLiteral(".Own"));
        const bool hasNote = std::any_of(digests.cbegin(), digests.cend(),
                                         [&f](const auto& d) { return d.first == TPrjCopyNote::NoteFile(f); });
        return hasNote ? 0 : isNote ? 2 : 1;
    };
    TDigests ordered = digests;
    std::stable_sort(ordered.begin(), ordered.end(), [&rank](const auto& a, const auto& b) { return rank(a.first) < rank(b.first); });
    for (const auto& [file, digest] : ordered) {
        const std::optional<QByteArray> bytes = digest.isEmpty() ? std::nullopt : ReadCopyFile(file);
        if (bytes && TSafeFileSet::Digest(*bytes) == digest)
            TSafeFile::Remove(file);
    }
}

TPrjCopyNote TPrjFiles::CopyNote(const QString& kve, bool edited) const
{
    TPrjCopyNote n;
    n.Project = QFileInfo(kve).fileName();
    n.Writer = TProcessId::SelfTag();
    n.Host = TProcessId::Self().Host;
    n.Written = QDateTime::currentDateTimeUtc();
    if (FDisk.Knows(kve))
        n.Base = FDisk.Base();
    n.TitleKnown = !FTitle.Bytes.isEmpty();
    n.TitleUnread = !FTitleUnread.isEmpty();
    n.TitleBytes = FTitle.Bytes;
    n.NothingUnsaved = !edited && !FCopyUnsaved && !n.Base.empty();
    return n;
}

TPrjFiles::TDigests TPrjFiles::DigestsOf(const QStringList& files)
{
    TDigests out;
    for (const QString& f : files)
        if (const std::optional<QByteArray> bytes = ReadCopyFile(f))
            out.emplace_back(f, TSafeFileSet::Digest(*bytes));
    return out;
}

std::optional<TPrjCopyNote> TPrjFiles::NoteOfCopy(const QString& copyKve)
{
    const std::optional<QByteArray> bytes = ReadCopyFile(TPrjCopyNote::NoteFile(copyKve));
    return bytes ? TPrjCopyNote::Decode(*bytes) : std::nullopt;
}

bool TPrjFiles::CopyIsOf(const QString& copyKve, const QString& kve)
{
    if (!QFileInfo::exists(TPrjCopyNote::NoteFile(copyKve))) {
        static const QRegularExpression aside(QStringLiteral("^~(.*)~[0-9]+$"));
        const QString stem = QFileInfo(copyKve).fileName().chopped(4);
        const QRegularExpressionMatch m = aside.match(stem);
        if (!m.hasMatch())
            return true;
        const QDir dir = QFileInfo(kve).absoluteDir();
        for (const QString& f : dir.entryList(QDir::Files))
            if (f.size() > 4 && f.endsWith(QStringLiteral(".kve"), Qt::CaseInsensitive)
                && f.chopped(4).compare(m.captured(1), Qt::CaseInsensitive) == 0)
                return false;
        return true;
    }
    const std::optional<TPrjCopyNote> note = NoteOfCopy(copyKve);
    return note && note->Guards(kve);
}

QString TPrjFiles::AsListed(const QString& file)
{
    const QFileInfo info(file);
    if (TFileNames::CaseOf(info.absolutePath()) != Qt::CaseInsensitive)
        return file;
    const QDir dir = info.absoluteDir();
    for (const QString& entry : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return file;
}
