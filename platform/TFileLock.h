#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

#include "platform/TProcessId.h"

// Marks a file as open in one editor: a hidden lock file beside it (".<name>.Lck") naming the
// file it guards, the computer, the process with its start and the time it was taken. It is
// made whole at once where no file of that name is, and read and replaced only under a short
// guard that every editor takes (a QLockFile beside it), so no editor acts on a lock another
// is still making. On this computer the owner holds it while that very process runs (pid and
// start time), wherever its folder has gone since; a lock of another computer cannot be
// checked from here; a lock copied with its folder (its owner gone, or its owner's lock still
// beside the original) guards nothing here. A lock this user may read is read, whoever may
// write it; one this user may not read (another user's, under a strict umask) is held by an
// owner nobody here knows: it is never removed. Editors of the earlier format read its first three lines.
class TFileLock final {
public:
    struct TOwner {
        QString Host;
        qint64 Pid = 0;
        qint64 Start = -1;  // the process's start since boot; -1 where not known
        QString Boot;       // the computer's boot the process ran in
        QString File;       // the file the lock guards
        QDateTime Since;    // when it was taken
        // The lock is there but could not be read (the errno why): held by someone unknown,
        // never taken for stale; the other fields are empty.
        int Unread = 0;
    };
    enum class TTake {
        Taken,      // this process's now (made, taken over, or already its own)
        Held,       // a live editor of this computer has it
        OtherHost,  // an editor of another computer has or had it: the user decides
        Failed      // no lock can be made here (TSafeFile::LastError() gives why)
    };
    static QString LockFile(const QString& file);
    // Takes the lock of file. Held and OtherHost name the owner; overOtherHost takes another
    // computer's lock over once the user said its editor has gone.
    static TTake Take(const QString& file, TOwner* owner = nullptr, bool overOtherHost = false);
    // Removes the lock of file when it is this process's.
    static void Release(const QString& file);
    // The owner other than this process that holds the lock of file: a live editor of this
    // computer, or one of another computer.
    static std::optional<TOwner> HeldByOther(const QString& file);

    static TOwner Self();
    // Whether the process o names runs on this computer and is that process.
    static bool Lives(const TOwner& o);

    // How long an editor waits for another's guard (tests make it short).
    static void SetWaitMs(int ms);
    // Tests running as a user every file is readable to: hook gives the errno a read of the
    // lock fails with (0: read it).
    static void SetReadFailHook(int (*hook)(const QString& lock));
    static int WaitMs();
};
