#pragma once
// What a write can find at its target's name that is no plain file to replace: a pipe with
// and without a reader or a writer, a character device, a socket, a folder, and a link to
// each; beside them the two that are written (a link to a plain file, a huge sparse file).
// Every route that writes a file is tried against the table: each must end at once, name
// the path and the kind, and leave what is there as it was.
#include "platform/TSafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

struct TAnyTarget {
    const char* Name;
    int Cause;  // TSafeFile's cause for it; 0: a plain file, written
    bool Link;  // the name is a link to the thing
};

// The rows: the kinds, then a link to each.
inline std::vector<TAnyTarget> AnyTargetRows()
{
    const std::vector<TAnyTarget> kinds = {
        {"a pipe with no reader", TSafeFile::IsPipe, false},
        {"a pipe with a reader", TSafeFile::IsPipe, false},
        {"a pipe with a writer", TSafeFile::IsPipe, false},
        {"a character device", TSafeFile::IsCharDevice, false},
        {"a socket", TSafeFile::IsSocket, false},
        {"a folder", EISDIR, false},
        {"a plain file", 0, false},
        {"a sparse file of 2 GB", 0, false},
    };
    std::vector<TAnyTarget> rows;
    for (const TAnyTarget& k : kinds)
        if (k.Cause)
            rows.push_back(k);
    rows.push_back(kinds[7]);
    for (const TAnyTarget& k : kinds)
        rows.push_back({k.Name, k.Cause, true});
    return rows;
}

inline std::string AnyTargetName(const TAnyTarget& t)
{
    return std::string(t.Link ? "a link to " : "") + t.Name;
}

// Makes the rows' things and holds the pipes' other ends and the sockets while it lives.
class TAnyTargetMaker {
public:
    static constexpr qint64 SparseBytes = qint64(2) * 1024 * 1024 * 1024;
    static inline const QByteArray PlainBytes = "plain file, kept byte for byte\n";

    TAnyTargetMaker() = default;
    TAnyTargetMaker(const TAnyTargetMaker&) = delete;
    TAnyTargetMaker& operator=(const TAnyTargetMaker&) = delete;
    ~TAnyTargetMaker()
    {
        for (int fd : FFds)
            ::close(fd);
    }

    // Puts the row's thing at path (removing a file there first); for a link, the thing goes
    // beside it under another name. False when it could not be made.
    bool Make(const TAnyTarget& t, const QString& path)
    {
        QFile::remove(path);
        QDir(path).removeRecursively();
        const QString at = t.Link ? QFileInfo(path).absolutePath() + QStringLiteral("/there-") + QFileInfo(path).fileName() : path;
        if (t.Link) {
            QFile::remove(at);
            QDir(at).removeRecursively();
        }
        const QByteArray native = QFile::encodeName(at);
        const std::string name = t.Name;
        bool made = false;
        if (name.rfind("a pipe", 0) == 0) {
            made = ::mkfifo(native.constData(), 0644) == 0;
            if (made && name == "a pipe with a reader")
                Hold(::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
            if (made && name == "a pipe with a writer") {
                // A writer opens without waiting only while a reader is there; the reader goes.
                const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                Hold(::open(native.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
                if (reader >= 0)
                    ::close(reader);
            }
        } else if (name == "a character device") {
            // Its own node of /dev/null where the test may make one (root): a write that
            // went wrong replaces that one, never the system's.
            // Elsewhere /dev/null itself, through a link: this user cannot replace it. As
            // root never the system's own node.
            made = ::mknod(native.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
            if (!made)
                return ::geteuid() != 0 && MakeLink(QStringLiteral("/dev/null"), path);
        } else if (name == "a socket") {
            const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un addr {};
            addr.sun_family = AF_UNIX;
            if (size_t(native.size()) >= sizeof addr.sun_path)
                return false;
            std::strncpy(addr.sun_path, native.constData(), sizeof addr.sun_path - 1);
            made = s >= 0 && ::bind(s, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
            Hold(s);
        } else if (name == "a folder") {
            made = QDir().mkpath(at);
        } else if (name == "a plain file") {
            QFile f(at);
            made = f.open(QIODevice::WriteOnly) && f.write(PlainBytes) == PlainBytes.size();
        } else if (name == "a sparse file of 2 GB") {
            QFile f(at);
            made = f.open(QIODevice::WriteOnly) && f.resize(SparseBytes);
        }
        if (!made)
            return false;
        return !t.Link || MakeLink(at, path);
    }

    // What is at path and at the end of its links, to tell that nothing was replaced.
    struct TWas {
        bool operator==(const TWas&) const = default;
        dev_t Dev = 0;
        ino_t Ino = 0;
        mode_t Mode = 0;
        dev_t EndDev = 0;
        ino_t EndIno = 0;
        mode_t EndMode = 0;
        off_t EndSize = 0;
    };
    static TWas Was(const QString& path)
    {
        TWas w;
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0) {
            w.Dev = st.st_dev;
            w.Ino = st.st_ino;
            w.Mode = st.st_mode;
        }
        if (::stat(QFile::encodeName(path).constData(), &st) == 0) {
            w.EndDev = st.st_dev;
            w.EndIno = st.st_ino;
            w.EndMode = st.st_mode;
            w.EndSize = S_ISREG(st.st_mode) ? st.st_size : 0;
        }
        return w;
    }

private:
    void Hold(int fd)
    {
        if (fd >= 0)
            FFds.push_back(fd);
    }
    static bool MakeLink(const QString& to, const QString& path) { return QFile::link(to, path); }
    std::vector<int> FFds;
};
