#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

// Files that replace their old versions together, through the one safe writer: every file
// is written and synced to its temporary first, then a journal naming the temporaries is
// written, then the temporaries are renamed over their targets in the order they were
// added (the main file last) and the journal is removed. A set interrupted before its
// journal was whole leaves the old files; one interrupted after it is completed by
// Recover(), so the files are wholly the old set or wholly the new one. The journal records
// what each target was before (its size and digest, or that there was none): a set is
// completed only where every target is still what it was written against (or already the
// set's); a later save of them is never replaced by it: that journal is set aside instead.
class TSafeFileSet final {
public:
    // journal: its path; where that is too long for the folder, a shorter name stands for it.
    explicit TSafeFileSet(const QString& journal);

    void Add(const QString& target, const QByteArray& bytes);
    // A file the new set no longer has: removed with the renames.
    void Drop(const QString& target);

    // False when the set could not be put in place, with the file that failed and the
    // cause (TSafeFile::LastError() holds its errno). Nothing was replaced unless the
    // failure came during the renames, where the journal stays for Recover(). Another
    // editor's set put in place while this one waited for it is not written over:
    // LastError() is then TSafeFile::RaceLost.
    bool Commit(QString* failed = nullptr, QString* error = nullptr);

    // Each target with the digest of the bytes the set gives it (empty for one it removes).
    std::vector<std::pair<QString, QByteArray>> Digests() const;
    static QByteArray Digest(const QByteArray& bytes);

    // Another computer's journals and temporaries are this set's to complete and clean up
    // (its editor was let go); by default they are left alone.
    void SetOtherHostsGone(bool gone) { FOtherHostsGone = gone; }
    // The user said to save over another editor's cut-off save that waits to be completed
    // (a commit refused with TSafeFile::ForeignPending): its journal and temporaries are
    // set aside, not completed and not removed.
    void SetForeignAside(bool aside) { FForeignAside = aside; }
    // The journals set aside by the last commit (a cut-off save older than the files).
    const QStringList& SetAside() const { return FSetAside; }
    // Of those, the journals that could not be read (set aside with their writer's
    // temporaries, never completed, never removed): the user is told their names.
    const QStringList& UnreadAside() const { return FUnread; }

    // Completes the set of an interrupted commit whose journal is whole, and removes the
    // temporaries that an interrupted write of these targets or of the journal left. Each
    // journal and temporary carries the mark of the editor that wrote it: those of an
    // editor that still runs are left alone, and an editor putting its set in place is
    // waited for (TFileLock::WaitMs()).
    // Unfinished: the journal is whole but a file could not be put in place here (error
    // names the cause); journal and temporaries are left as they are, and the targets
    // are then part old and part new.
    // Busy: a live editor's set is part in place (its save failed or goes on longer than
    // the wait): the targets are part old and part new.
    // SetAside: a journal's targets were saved again since it was written (or were not what
    // it was written against): it was not completed; it and its temporaries were renamed
    // aside (error names the journal's new name) and the files on disk are left as they are.
    // Unreadable: a journal could not be read (not one of this format, or unreadable to this
    // user): what it would put in place is unknown; it and its writer's temporaries were
    // renamed aside, never removed (error names them); the files are left as they are.
    enum class TRecovery { Nothing, Completed, Unfinished, Busy, SetAside, Unreadable };
    static TRecovery Recover(const QString& journal, const QStringList& targets, QString* error = nullptr,
                             bool otherHostsGone = false);

private:
    static QString JournalPath(const QString& journal);
    static QString OwnJournal(const QString& base);
    struct TFound {
        TRecovery Done = TRecovery::Nothing;
        bool Pending = false;  // another editor's whole journal that waits
        QStringList SetAside;
        QStringList Unread;  // of SetAside, the journals that could not be read
    };
    static TFound RecoverHeld(const QString& base, const QStringList& targets, QString* error, bool otherHostsGone,
                              bool foreignAside);
    bool FOtherHostsGone = false;
    bool FForeignAside = false;
    QStringList FSetAside, FUnread;
    struct TEntry {
        QString Target;
        QByteArray Bytes;
        bool Drop = false;
        QString Temp;
    };
    QString FJournal;
    std::vector<TEntry> FEntries;

    void DiscardTemps();
};
