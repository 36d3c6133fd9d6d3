#include "platform/TSafeFile.h"

#include "platform/TFileNames.h"
#include "platform/TProcessId.h"
#include "platform/TUserFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace {
TSafeFile::TFailHook& FailHook()
{
    static TSafeFile::TFailHook hook;
    return hook;
}

thread_local int LastErrno = 0;

bool Fail(int error, QString* text)
{
    LastErrno = error ? error : EIO;
    if (text)
        *text = TSafeFile::CauseText(LastErrno);
    return false;
}

int Injected(const QString& target, TSafeFile::TStep step, qint64 written = 0, qint64* chunk = nullptr)
{
    if (!FailHook())
        return 0;
    qint64 whole = chunk ? *chunk : 0;
    return FailHook()(target, step, written, chunk ? chunk : &whole);
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

// Writes every byte, through short writes and interruptions.
int WriteAll(int fd, const QString& target, const QByteArray& bytes)
{
    constexpr qint64 Chunk = 64 * 1024;
    qint64 done = 0;
    while (done < bytes.size()) {
        qint64 n = qMin(Chunk, bytes.size() - done);
        if (const int e = Injected(target, TSafeFile::TStep::Write, done, &n))
            return e;
        n = qBound<qint64>(1, n, bytes.size() - done);
        const ssize_t w = ::write(fd, bytes.constData() + done, size_t(n));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return ENOSPC;
        done += w;
    }
    return 0;
}

// The file a temporary replaces, when there is one: its mode and group go to the new file.
std::optional<struct stat> OldFile(const QString& target)
{
    struct stat st {};
    if (::stat(Native(target).constData(), &st) == 0 && S_ISREG(st.st_mode))
        return st;
    return std::nullopt;
}

// The length of the mark of the process that made a temporary, with its "~".
constexpr int OwnerChars = 1 + TProcessId::TagLength;
// A temporary's name after its target's: ".", six letters, the maker's mark. Where the
// folder leaves no room for the mark, the temporary goes without it (anybody's to clean).
constexpr int TempSpare = 7 + OwnerChars;

// The file a write of path lands in, or nothing for a chain of links that never ends.
std::optional<QString> Resolve(const QString& path)
{
    QString p = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray native = Native(p);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return p;
        QByteArray to(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native.constData(), to.data(), size_t(to.size()));
        if (n <= 0 || n >= to.size())
            return p;
        const QString link = QFile::decodeName(to.left(n));
        // Not cleaned: ".." after a linked folder is the linked folder's parent.
        p = QDir::isAbsolutePath(link) ? link : FolderOf(p) + QLatin1Char('/') + link;
    }
    return std::nullopt;
}

// The start of the names of target's temporaries: its own name, or where that and the
// seven characters after it would pass the longest name or path the folder takes, a
// shorter one.
QString TempStem(const QString& target)
{
    return QFileInfo(TSafeFile::Fitted(target, 7)).fileName();
}

// The cause a write refuses what st describes with: 0 for a plain file.
int KindError(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return 0;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (S_ISFIFO(st.st_mode))
        return TSafeFile::IsPipe;
    if (S_ISCHR(st.st_mode))
        return TSafeFile::IsCharDevice;
    if (S_ISBLK(st.st_mode))
        return TSafeFile::IsBlockDevice;
    if (S_ISSOCK(st.st_mode))
        return TSafeFile::IsSocket;
    return TSafeFile::IsNoFile;
}

// What a write lands in, by its kind: stat follows what Resolve could not (a link it
// could not read), so a link to a pipe is a pipe here.
int KindAt(const QString& real)
{
    struct stat st {};
    if (::stat(Native(real).constData(), &st) != 0)
        return 0;
    if (const int e = KindError(st))
        return e;
    // A file of the system's own (a kernel setting, a trigger) is no file of the user's.
    return TUserFile::SystemMadeAt(real) ? TUserFile::SystemFile : 0;
}

// A file that is there and that this user may not write is not replaced behind its back;
// what is not a plain file is not replaced at all.
int WriteRefused(const QString& real)
{
    struct stat st {};
    if (::stat(Native(real).constData(), &st) != 0)
        return 0;
    if (const int e = KindAt(real))
        return e;
    if (::faccessat(AT_FDCWD, Native(real).constData(), W_OK, AT_EACCESS) != 0 && errno != ENOENT)
        return errno;
    return 0;
}
}

QString TSafeFile::WriteTarget(const QString& path)
{
    return Resolve(path).value_or(path);
}

bool TSafeFile::MayReplace(const QString& path, QString* error)
{
    const std::optional<QString> real = Resolve(path);
    if (!real)
        return Fail(ELOOP, error);
    if (const int e = WriteRefused(*real))
        return Fail(e, error);
    return true;
}

int TSafeFile::KindRefused(const QString& path)
{
    const std::optional<QString> real = Resolve(path);
    return real ? KindAt(*real) : ELOOP;
}

int TSafeFile::WriteCheck(const QString& path)
{
    if (path.isEmpty())
        return ENOENT;
    const std::optional<QString> real = Resolve(path);
    if (!real)
        return ELOOP;
    if (const int e = WriteRefused(*real))
        return e;
    const QByteArray folder = Native(FolderOf(*real));
    struct stat st {};
    if (::stat(folder.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    if (TUserFile::SystemMadeAt(FolderOf(*real)))
        return TUserFile::SystemFile;
    // The temporary is made in the folder: it must take a new file (a read-only disk too).
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

TSafeFile::TState TSafeFile::StateOf(const QString& path, qint64 maxBytes)
{
    struct stat st {};
    if (::lstat(Native(path).constData(), &st) != 0)
        return {-1, {}};
    // A link that leads nowhere, or in a circle, is there but no file of known bytes.
    const std::optional<QString> real = Resolve(path);
    if (!real || ::stat(Native(*real).constData(), &st) != 0 || KindError(st))
        return {-2, {}};
    if (st.st_size > maxBytes)
        return {qint64(st.st_size), {}};
    const auto digest = TUserFile::Digest(*real, maxBytes);
    if (!digest)
        return {-2, {}};
    return {digest->first, digest->second.toHex()};
}

void TSafeFile::SetFailHook(TFailHook hook)
{
    FailHook() = std::move(hook);
}

TSafeFile::TFailHook TSafeFile::FailAt(const QString& fileName, TStep step, qint64 byte, int error)
{
    return [=](const QString& target, TStep at, qint64 written, qint64* chunk) {
        if (at != step || (!fileName.isEmpty() && QFileInfo(target).fileName() != fileName))
            return 0;
        if (at != TStep::Write)
            return error;
        if (written >= byte)
            return error;
        *chunk = qMin(*chunk, byte - written);
        return 0;
    };
}

int TSafeFile::LastError()
{
    return LastErrno;
}

void TSafeFile::SetLastError(int error)
{
    LastErrno = error;
}

QString TSafeFile::CauseText(int error)
{
    if (error & FolderThere)
        return QString::fromLocal8Bit(std::strerror(error & ~FolderThere));
    switch (error) {
    case 0:
        return QString();
    case IsPipe:
        return QStringLiteral("it is a pipe (FIFO), not a plain file; nothing was written to it");
    case IsCharDevice:
        return QStringLiteral("it is a character device, not a plain file; nothing was written to it");
    case IsBlockDevice:
        return QStringLiteral("it is a block device, not a plain file; nothing was written to it");
    case IsSocket:
        return QStringLiteral("it is a socket, not a plain file; nothing was written to it");
    case IsNoFile:
        return QStringLiteral("it is not a plain file; nothing was written to it");
    case TUserFile::SystemFile:
        return TUserFile::CauseText(error);
    case ENOSPC:
        return QStringLiteral("the disk is full");
    case EDQUOT:
        return QStringLiteral("the disk quota is used up");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EISDIR:
        return QStringLiteral("a folder of that name is in the way");
    case ENAMETOOLONG:
        return QStringLiteral("the name is too long");
    case RaceLost:
        return QStringLiteral("another editor saved these files at the same moment; its save is on disk");
    case SavedElsewhere:
        return QStringLiteral("another editor is saving these files, or its save of them did not end");
    case ForeignPending:
        return QStringLiteral("another editor's save of these files was cut off and is not completed");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

int TSafeFile::CauseMsgNo(int error)
{
    if (error & FolderThere)
        return OtherCauseMsgNo;
    switch (error) {
    case 0:
        return 0;
    case ENOSPC:
        return 880;
    case EACCES:
    case EPERM:
        return 881;
    case ENOENT:
    case ENOTDIR:
        return 882;
    case EROFS:
        return 883;
    case EDQUOT:
        return 884;
    case EISDIR:
        return 885;
    case IsPipe:
        return 1100;
    case IsCharDevice:
        return 1101;
    case IsBlockDevice:
        return 1102;
    case IsSocket:
        return 1103;
    case IsNoFile:
        return 1104;
    case TUserFile::SystemFile:
        return 1022;
    default:
        return OtherCauseMsgNo;
    }
}

QString TSafeFile::Fitted(const QString& path, int spare)
{
    constexpr qsizetype DigestChars = 8;
    const QString name = QFileInfo(path).fileName();
    const QString folder = path.chopped(name.size());
    // A name has a limit of its own, and so has the whole path (one byte for its end).
    qsizetype room = NAME_MAX;
    if (!folder.isEmpty())
        room = std::min<qsizetype>(room, PATH_MAX - 1 - Native(folder).size());
    const QByteArray native = Native(name);
    if (native.size() + spare <= room)
        return path;
    // The name goes first, then digits of the digest where the folder leaves little room.
    QString cut = name;
    qsizetype digits = DigestChars;
    while (Native(cut).size() + 1 + digits + spare > room && (!cut.isEmpty() || digits > 1)) {
        if (cut.isEmpty()) {
            --digits;
            continue;
        }
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    const QByteArray digest = QCryptographicHash::hash(native, QCryptographicHash::Sha256).toHex().left(digits);
    return folder + cut + QLatin1Char('~') + QString::fromLatin1(digest);
}

bool TSafeFile::IsTempOf(const QString& fileName, const QString& targetName)
{
    return TempOwner(fileName, targetName).has_value();
}

std::optional<QString> TSafeFile::TempOwner(const QString& fileName, const QString& targetName)
{
    const QString stem = TempStem(targetName);
    // Temporaries of earlier versions carry no mark: nobody's.
    const bool marked = fileName.size() == stem.size() + TempSpare;
    // Matched as the volume matches names: "DEMO.KVE.x" is a temporary of Demo.kve on FAT.
    // (A bare name has no volume to ask: its case is its own.)
    const bool inFolder = targetName.contains(QLatin1Char('/'));
    const QString folder = QFileInfo(targetName).path();
    if ((!marked && fileName.size() != stem.size() + 7)
        || !(inFolder ? TFileNames::StartsWith(folder, fileName, stem) : fileName.startsWith(stem))
        || fileName.at(stem.size()) != QLatin1Char('.'))
        return std::nullopt;
    if (marked && fileName.at(stem.size() + 7) != QLatin1Char('~'))
        return std::nullopt;
    for (qsizetype i = stem.size() + 1; i < fileName.size(); ++i) {
        const QChar c = fileName.at(i);
        if (i == stem.size() + 7)
            continue;
        if (!(c.isLetterOrNumber() && c.unicode() < 128))
            return std::nullopt;
    }
    return marked ? fileName.right(TProcessId::TagLength) : QString();
}

bool TSafeFile::MayRemoveOf(const QString& tag, bool otherHostsGone)
{
    if (tag.isEmpty())
        return true;
    switch (TProcessId::TagOwner(tag)) {
    case TProcessId::TTagOwner::Lives:
        return false;
    case TProcessId::TTagOwner::OtherHost:
        return otherHostsGone;
    default:
        return true;
    }
}

bool TSafeFile::WriteTemp(const QString& target, const QByteArray& bytes, QString* temp, QString* error)
{
    if (target.isEmpty())
        return Fail(ENOENT, error);
    // Through a link the file it names is written, beside itself; the link stays.
    const std::optional<QString> resolved = Resolve(target);
    if (!resolved)
        return Fail(ELOOP, error);
    const QString& real = *resolved;
    if (const int e = WriteRefused(real))
        return Fail(e, error);
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    const std::optional<struct stat> old = OldFile(real);
    const QString folder = FolderOf(real);
    const QString stem = folder + QLatin1Char('/') + TempStem(folder + QLatin1Char('/') + QFileInfo(real).fileName());
    const bool marked = Fitted(stem, TempSpare) == stem;
    QString path;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        path = stem + QLatin1Char('.');
        for (int i = 0; i < 6; ++i)
            path += QLatin1Char(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
        // The maker's mark: another editor's clean-up leaves it alone while this one runs.
        if (marked)
            path += QLatin1Char('~') + TProcessId::SelfTag();
        fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        // The open's own cause, taken before anything else can change errno. A folder of the
        // target's name shows as that, not as the folder's access rights.
        const int opened = errno;
        int e = QFileInfo(real).isDir() ? EISDIR : opened;
        if (e == ENOENT && QFileInfo(folder).isDir())
            e |= FolderThere;
        return Fail(e, error);
    }
    // A replaced file keeps its mode whatever the umask, and its group where this user may
    // give it; a new one gets what the umask allows.
    int e = 0;
    if (old) {
        if (old->st_gid != ::getegid() && ::fchown(fd, uid_t(-1), old->st_gid) != 0) {
            // Not a member of that group: the file keeps this user's.
        }
        // A file system without modes (FAT) keeps what it has.
        if (::fchmod(fd, old->st_mode & 07777) != 0) {
        }
    }
    if (!e)
        e = WriteAll(fd, target, bytes);
    if (!e)
        e = Injected(target, TStep::Flush, bytes.size());
    if (!e)
        e = Injected(target, TStep::Sync, bytes.size());
    if (!e && ::fsync(fd) != 0)
        e = errno;
    if (::close(fd) != 0 && !e && errno != EINTR)
        e = errno;
    if (e) {
        ::unlink(Native(path).constData());
        return Fail(e, error);
    }
    if (temp)
        *temp = path;
    return true;
}

bool TSafeFile::Replace(const QString& temp, const QString& target, QString* error)
{
    const std::optional<QString> real = Resolve(target);
    // What took the target's place since its temporary was written is not replaced either.
    int e = real ? KindAt(*real) : ELOOP;
    if (!e)
        e = Injected(target, TStep::Rename);
    if (!e && ::rename(Native(temp).constData(), Native(*real).constData()) != 0)
        e = errno;
    if (e)
        return Fail(e, error);
    return SyncFolder(FolderOf(*real), error);
}

bool TSafeFile::Create(const QString& path, const QByteArray& bytes, QString* error)
{
    QString temp;
    if (!WriteTemp(path, bytes, &temp, error))
        return false;
    // A hard link is made only where the name is free, and whole at once.
    int e = Injected(path, TStep::Link);
    if (!e && ::link(Native(temp).constData(), Native(path).constData()) != 0)
        e = errno;
    ::unlink(Native(temp).constData());
    // Where the file system makes no links (FAT), the file is made by an exclusive create;
    // those who read it take a file without its end as not made yet.
    if (e == EPERM || e == EOPNOTSUPP || e == ENOSYS || e == EMLINK)
        e = CreateExclusive(path, bytes);
    if (e)
        return Fail(e, error);
    return SyncFolder(FolderOf(path), error);
}

int TSafeFile::CreateExclusive(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(Native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    int e = WriteAll(fd, path, bytes);
    if (!e && ::fsync(fd) != 0 && errno != EINVAL)
        e = errno;
    if (::close(fd) != 0 && !e && errno != EINTR)
        e = errno;
    if (e)
        ::unlink(Native(path).constData());
    return e;
}

bool TSafeFile::Remove(const QString& path, QString* error)
{
    // A link goes, never what is not a plain file (a device node, a pipe of another program).
    struct stat st {};
    int e = ::lstat(Native(path).constData(), &st) == 0 && !S_ISLNK(st.st_mode) ? KindError(st) : 0;
    if (!e)
        e = Injected(path, TStep::Remove);
    if (!e && ::unlink(Native(path).constData()) != 0 && errno != ENOENT)
        e = errno;
    if (e)
        return Fail(e, error);
    return SyncFolder(FolderOf(path), error);
}

bool TSafeFile::SyncFolder(const QString& folder, QString* error)
{
    if (const int e = Injected(folder, TStep::SyncFolder))
        return Fail(e, error);
    const int fd = ::open(Native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(errno, error);
    // Some file systems cannot sync a folder; the rename is then as durable as they make it.
    const int e = ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS ? errno : 0;
    ::close(fd);
    return e ? Fail(e, error) : true;
}

int TSafeFile::RoomFor(const QString& folder, qint64 bytes)
{
    const QByteArray native = Native(folder);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    struct statvfs fs {};
    if (::statvfs(native.constData(), &fs) != 0)
        return errno;
    return qint64(fs.f_bavail) * qint64(fs.f_frsize) < bytes ? ENOSPC : 0;
}

void TSafeFile::RemoveTemps(const QString& target, bool otherHostsGone)
{
    const QFileInfo info(WriteTarget(target));
    const QString name = info.fileName();
    const QDir dir = info.absoluteDir();
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (const std::optional<QString> tag = TempOwner(f, dir.filePath(name)); tag && MayRemoveOf(*tag, otherHostsGone))
            ::unlink(Native(dir.filePath(f)).constData());
}

bool TSafeFile::Write(const QString& path, const QByteArray& bytes, QString* error)
{
    QString temp;
    if (!WriteTemp(path, bytes, &temp, error))
        return false;
    if (Replace(temp, path, error))
        return true;
    if (QFileInfo::exists(temp))
        ::unlink(Native(temp).constData());
    return false;
}
