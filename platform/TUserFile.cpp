#include "platform/TUserFile.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
thread_local int UserFileErrno = 0;

bool Refused(int error)
{
    UserFileErrno = error ? error : EIO;
    return false;
}

// File systems whose files the system makes as they are read: a read may wait for an event
// (the kernel's message log) or never end. None holds a file of the user's.
bool SystemMade(long type)
{
    switch (static_cast<unsigned long>(type)) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0x62656570:  // configfs
    case 0xcafe4a11:  // bpf
    case 0xde5e81e4:  // efivarfs
    case 0x6165676c:  // pstore
        return true;
    default:
        return false;
    }
}

// The kind of what st describes: 0 for a plain file of the size allowed.
int KindError(const struct stat& st, qint64 maxBytes)
{
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return TUserFile::NotAFile;
    if (maxBytes >= 0 && st.st_size > maxBytes)
        return TUserFile::TooLarge;
    return 0;
}

// The checks that need no open: the kind by its name (through links), then its file system.
int PathError(const QByteArray& native, qint64 maxBytes)
{
    if (native.isEmpty())
        return ENOENT;
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return errno;
    if (const int e = KindError(st, maxBytes))
        return e;
    struct statfs fs {};
    if (::statfs(native.constData(), &fs) == 0 && SystemMade(long(fs.f_type)))
        return TUserFile::SystemFile;
    return 0;
}

// Opens without waiting (a pipe put in place after the checks opens at once) and checks
// again what was opened. -1 with the cause in UserFileErrno.
int OpenChecked(const QString& path, qint64 maxBytes)
{
    UserFileErrno = 0;
    const QByteArray native = QFile::encodeName(path);
    if (const int e = PathError(native, maxBytes))
        return Refused(e), -1;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Refused(errno), -1;
    struct stat st {};
    int e = ::fstat(fd, &st) != 0 ? errno : KindError(st, maxBytes);
    struct statfs fs {};
    if (!e && ::fstatfs(fd, &fs) == 0 && SystemMade(long(fs.f_type)))
        e = TUserFile::SystemFile;
    if (e) {
        ::close(fd);
        return Refused(e), -1;
    }
    return fd;
}
}

bool TUserFile::SystemMadeAt(const QString& path)
{
    struct statfs fs {};
    return ::statfs(QFile::encodeName(path).constData(), &fs) == 0 && SystemMade(long(fs.f_type));
}

int TUserFile::Check(const QString& path, qint64 maxBytes)
{
    return PathError(QFile::encodeName(path), maxBytes);
}

std::optional<QByteArray> TUserFile::Read(const QString& path, qint64 maxBytes)
{
    const int fd = OpenChecked(path, maxBytes);
    if (fd < 0)
        return std::nullopt;
    // Read to the end, one byte past the limit at most: a file that grew since its size was
    // taken is refused too.
    QByteArray bytes;
    int e = 0;
    for (;;) {
        const qint64 room = maxBytes < 0 ? qint64(64) * 1024 : std::min<qint64>(64 * 1024, maxBytes + 1 - bytes.size());
        if (room <= 0) {
            e = TooLarge;
            break;
        }
        const qsizetype at = bytes.size();
        bytes.resize(at + room);
        const ssize_t n = ::read(fd, bytes.data() + at, size_t(room));
        if (n < 0) {
            bytes.resize(at);
            if (errno == EINTR)
                continue;
            // A plain file never answers "later": only one the system makes as it is read.
            e = errno == EAGAIN || errno == EWOULDBLOCK ? SystemFile : errno;
            break;
        }
        bytes.resize(at + n);
        if (n == 0)
            break;
    }
    ::close(fd);
    if (e)
        return Refused(e), std::nullopt;
    return bytes;
}

std::optional<std::pair<qint64, QByteArray>> TUserFile::Digest(const QString& path, qint64 maxBytes)
{
    const int fd = OpenChecked(path, maxBytes);
    if (fd < 0)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(64 * 1024, Qt::Uninitialized);
    qint64 size = 0;
    int e = 0;
    for (;;) {
        const ssize_t n = ::read(fd, block.data(), size_t(block.size()));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            e = errno == EAGAIN || errno == EWOULDBLOCK ? SystemFile : errno;
            break;
        }
        if (n == 0)
            break;
        size += n;
        if (maxBytes >= 0 && size > maxBytes) {
            e = TooLarge;
            break;
        }
        hash.addData(QByteArrayView(block.constData(), n));
    }
    ::close(fd);
    if (e)
        return Refused(e), std::nullopt;
    return std::make_pair(size, hash.result());
}

bool TUserFile::Holds(const QString& path, const QByteArray& bytes)
{
    const std::optional<QByteArray> now = Read(path, bytes.size());
    return now && *now == bytes;
}

bool TUserFile::Open(QFile& file, const QString& path, qint64 maxBytes)
{
    const int fd = OpenChecked(path, maxBytes);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Refused(EIO);
    }
    return true;
}

int TUserFile::LastError()
{
    return UserFileErrno;
}

QString TUserFile::CauseText(int error, qint64 maxBytes)
{
    switch (error) {
    case 0:
        return QString();
    case EISDIR:
        return QStringLiteral("it is a folder, not a file");
    case NotAFile:
        return QStringLiteral("it is a device, a pipe or a socket, not a file");
    case SystemFile:
        return QStringLiteral("it is a file the system makes as it is read, not a file of data");
    case TooLarge:
        return maxBytes > 0 ? QStringLiteral("it is larger than %1 bytes, more than such a file holds").arg(maxBytes)
                            : QStringLiteral("it is larger than such a file holds");
    case ENOENT:
        return QStringLiteral("it does not exist");
    case EACCES:
    case EPERM:
        return QStringLiteral("permission denied");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

QString TUserFile::Refusal(const QString& path, int error, qint64 maxBytes)
{
    return QStringLiteral("Cannot open file %1: %2.").arg(path, CauseText(error, maxBytes));
}
