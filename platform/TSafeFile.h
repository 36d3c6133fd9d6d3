#pragma once
#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>
#include <optional>

// The one writer of every file the editor and the firmware updater write. A file goes to a
// temporary beside its target ("<target>.XXXXXX"); every write, the flush and the sync are
// checked, and only a temporary that is whole on disk is renamed over the target, after
// which the folder is synced. On any failure the old file stays byte for byte, the
// temporary is removed, and the cause the system gave is kept (LastError()).
// A target that is a symbolic link writes the file the link names (the temporary beside
// that file) and keeps the link; a file this user may not write is refused, not replaced.
// What is not a plain file (a folder, a pipe, a device, a socket, or a link to one) is
// refused from its kind before anything is written, opened or read: nothing waits on it and
// nothing replaces it. The old file's state is read only through TUserFile, never whole.
class TSafeFile final {
public:
    // False (with the cause in error, in words) when the file could not be written completely.
    static bool Write(const QString& path, const QByteArray& bytes, QString* error = nullptr);

    // The steps a set of files is written in: each file whole and synced to a temporary
    // first, then every temporary put in place.
    // Writes and syncs a temporary beside target; its path goes to temp. Nothing is left
    // behind on failure.
    static bool WriteTemp(const QString& target, const QByteArray& bytes, QString* temp, QString* error = nullptr);
    // Renames a whole temporary over its target and syncs the folder. A temporary that
    // could not be renamed stays for the caller.
    static bool Replace(const QString& temp, const QString& target, QString* error = nullptr);
    // Makes path only where no file of that name is (LastError() EEXIST then), whole and
    // synced like any other. Where the file system makes no hard links it is made by an
    // exclusive create, and may be seen without its end while it is made.
    static bool Create(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Removes the file, or the link itself where path is a link.
    static bool Remove(const QString& path, QString* error = nullptr);
    // False (with the cause) when a file is there that this user may not replace.
    static bool MayReplace(const QString& path, QString* error = nullptr);
    // 0 when a write of path may go on by the kind of what is there (a plain file, a link to
    // one, or nothing yet), else the cause: EISDIR, one of the kinds below, ELOOP.
    static int KindRefused(const QString& path);
    // 0 when a write of path may go on as far as can be told without writing (its kind, its
    // folder there and open to this user, a file there this user may replace), else the
    // cause. For a choice made before the file is made (a print to PDF).
    static int WriteCheck(const QString& path);
    // The file a write of path replaces: path itself, or the end of its chain of links.
    static QString WriteTarget(const QString& path);
    static bool SyncFolder(const QString& folder, QString* error = nullptr);
    // 0 when folder is there and has room for bytes more, else the system's cause: ENOSPC
    // only for a folder that is there on a disk without the room.
    static int RoomFor(const QString& folder, qint64 bytes);
    // Removes the temporaries of target that an interrupted write left beside it: those of
    // a process gone, or of earlier versions; another computer's only where otherHostsGone.
    // A temporary carries the mark of the process that made it (TProcessId::SelfTag()).
    static void RemoveTemps(const QString& target, bool otherHostsGone = false);
    // targetName: the name or path of the file written (the link's target for a link);
    // with its folder the temporaries' names are known also where the path is long.
    static bool IsTempOf(const QString& fileName, const QString& targetName);
    // The mark of the process that made the temporary fileName of targetName (empty for
    // none); nothing when it is not one of its temporaries.
    static std::optional<QString> TempOwner(const QString& fileName, const QString& targetName);
    // Whether what a process marked tag made may be cleaned up: it is gone (or this one).
    static bool MayRemoveOf(const QString& tag, bool otherHostsGone);
    // path, or where its name with spare more bytes would pass the longest name the system
    // takes, or the longest path in its folder, the path with a shorter name that a digest
    // of the whole name keeps apart from its neighbours'.
    static QString Fitted(const QString& path, int spare);

    // The errno of this thread's last failure (0 when none) and its words.
    static int LastError();
    // Writers that make a file by other means before handing it over (a workbook, a
    // picture) keep the cause of their own failure here, so it is named like the others.
    static void SetLastError(int error);
    static QString CauseText(int error);
    // The number of the message that names the cause (one with %1 for the words when no
    // other fits), 0 for none.
    static int CauseMsgNo(int error);
    static constexpr int OtherCauseMsgNo = 886;
    // Marks an errno given for a file in a folder that is there (a system folder that takes
    // no new file answers "no such file"): its cause is the system's words, not a missing
    // folder.
    static constexpr int FolderThere = 1 << 16;
    // Causes of the editor's own, beyond every errno and clear of the FolderThere mark:
    // another editor put its set of the same files in place while this one waited for it,
    // or is still putting it in place.
    static constexpr int RaceLost = 0x20001;
    static constexpr int SavedElsewhere = 0x20002;
    // Another editor's save of the same files was cut off and waits to be completed: a set
    // is not written over it without the user's word.
    static constexpr int ForeignPending = 0x20003;
    // The kinds of what is not a plain file, refused as a write's target.
    static constexpr int IsPipe = 0x20010;
    static constexpr int IsCharDevice = 0x20011;
    static constexpr int IsBlockDevice = 0x20012;
    static constexpr int IsSocket = 0x20013;
    static constexpr int IsNoFile = 0x20014;  // any other kind
    // The size and SHA-256 digest (hex) of the file a write of path replaces, for a record of
    // what it was: size -1 where nothing is there; -2 where something is there that is not
    // a readable plain file. A file larger than maxBytes is known by its size alone (an
    // empty digest): it is never read whole.
    struct TState {
        qint64 Size = -1;
        QByteArray Digest;
    };
    static TState StateOf(const QString& path, qint64 maxBytes);

    // Tests make a step fail, or stop the process there: the hook sees the target, the step
    // and the bytes written so far, and returns the errno to fail with (0 goes on). Before
    // each write it may shorten *chunk so that the next call comes exactly at the byte it
    // chose.
    enum class TStep { Write, Flush, Sync, Rename, Remove, SyncFolder, Link };
    using TFailHook = std::function<int(const QString& target, TStep step, qint64 written, qint64* chunk)>;
    static void SetFailHook(TFailHook hook);
    // Makes path by an exclusive create and writes it: 0, or the errno (path is then gone).
    static int CreateExclusive(const QString& path, const QByteArray& bytes);
    // A hook that fails step with ENOSPC for targets whose file name is fileName (any target
    // when empty); for Write once byte bytes of the file are written.
    static TFailHook FailAt(const QString& fileName, TStep step, qint64 byte = 0, int error = ENOSPC);
};
