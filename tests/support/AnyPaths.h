#pragma once
// Paths a user can name that are no file to read: a pipe with no writer, endless devices, a
// socket, a folder, the kernel's message log, a link to each, and a huge file; beside them a
// plain file with no line end. Every reader of a user's file is tried against the table.
#include "platform/TUserFile.h"
#include "support/RunClock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <vector>

struct TAnyPath {
    QString Name;
    QString Path;
    int Cause;  // TUserFile's cause for it
};

class TAnyPaths {
public:
    // The huge file is sparse: it takes no room on disk.
    static constexpr qint64 HugeBytes = qint64(2) * 1024 * 1024 * 1024;

    TAnyPaths()
    {
        const QString dir = Dir.path();
        Add("a pipe with no writer", dir + QStringLiteral("/fw.mot"), TUserFile::NotAFile);
        ::mkfifo(QFile::encodeName(Paths.back().Path).constData(), 0644);
        Add("/dev/zero", QStringLiteral("/dev/zero"), TUserFile::NotAFile);
        Add("/dev/urandom", QStringLiteral("/dev/urandom"), TUserFile::NotAFile);
        Add("a socket", dir + QStringLiteral("/sock.kve"), TUserFile::NotAFile);
        Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(Paths.back().Path);
        std::strncpy(addr.sun_path, native.constData(), sizeof addr.sun_path - 1);
        ::bind(Socket, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
        Add("a folder", dir + QStringLiteral("/folder.kve"), EISDIR);
        QDir().mkpath(Paths.back().Path);
        Add("/proc/kmsg", QStringLiteral("/proc/kmsg"), TUserFile::SystemFile);
        Add("a huge file", dir + QStringLiteral("/huge.kve"), TUserFile::TooLarge);
        {
            QFile huge(Paths.back().Path);
            if (huge.open(QIODevice::WriteOnly))
                huge.resize(HugeBytes);
        }
        const size_t count = Paths.size();
        for (size_t i = 0; i < count; ++i) {
            const TAnyPath target = Paths[i];
            const QString link = dir + QStringLiteral("/link%1.kve").arg(i);
            QFile::link(target.Path, link);
            Paths.push_back({QStringLiteral("a link to ") + target.Name, link, target.Cause});
        }
        NoLineEnd = dir + QStringLiteral("/noend.kve");
        QFile f(NoLineEnd);
        if (f.open(QIODevice::WriteOnly))
            f.write(QByteArray(1024 * 1024, 'A'));
    }
    ~TAnyPaths()
    {
        if (Socket >= 0)
            ::close(Socket);
    }
    TAnyPaths(const TAnyPaths&) = delete;
    TAnyPaths& operator=(const TAnyPaths&) = delete;

    // Every path that is refused, with its cause.
    const std::vector<TAnyPath>& Refused() const { return Paths; }
    // A plain file of one megabyte without a line end: read, and refused by its format.
    QString NoLineEnd;
    QString Folder() const { return Dir.path(); }

private:
    void Add(const char* name, const QString& path, int cause) { Paths.push_back({QLatin1String(name), path, cause}); }

    QTemporaryDir Dir;
    std::vector<TAnyPath> Paths;
    int Socket = -1;
};

// Milliseconds fn takes, not counting what a loaded machine keeps it waiting for a
// processor: a path read, waited on or blocked in still counts.
template <typename F>
qint64 AnyPathMs(F&& fn)
{
    TRunClock clock;
    fn();
    return clock.elapsed();
}
