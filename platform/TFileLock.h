#pragma once
#include <QString>
#include <optional>

// Marks a file as open in one editor: a hidden lock file beside it (".<name>.Lck") naming the host
// and the process. A lock whose process is gone on this host is stale and may be taken
// over; one of another host is taken as live, as nothing here can tell.
class TFileLock final {
public:
    struct TOwner {
        QString Host;
        qint64 Pid = 0;
    };
    static QString LockFile(const QString& file);
    // Takes the lock of file for this process (made, taken over from a dead process, or
    // already this process's). False when another live process holds it (owner names it)
    // or the lock cannot be made (a read-only folder); owner is then left empty.
    static bool Take(const QString& file, TOwner* owner = nullptr);
    // Removes the lock of file when it is this process's.
    static void Release(const QString& file);
    // The live process other than this one that holds the lock of file, if any.
    static std::optional<TOwner> HeldByOther(const QString& file);

    static TOwner Self();
};
