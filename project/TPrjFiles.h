#pragma once
#include "platform/TFileLock.h"
#include "project/TPrjCopyNote.h"
#include "project/TPrjDiskState.h"
#include "project/TPrjFile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// The open project's files and what the editor knows of them, without any window: the
// project file and the extension it is spelt with, the lock (held here, another editor's, or
// none possible), what each file held when read or last written, the title file as read and
// whether it was read whole, and the auto-save copies (this editor's, those declined at the
// open, and whether they hold work the project's files do not). The main window holds one
// and asks it on every route that reads, writes, copies or drops the project's files.
class TPrjFiles final {
public:
    using TDigests = std::vector<std::pair<QString, QByteArray>>;

    // ---- The project file and its lock ------------------------------------------------
    // The project's file (absolute): what Save writes and the copies lie beside; empty
    // while the project has no place.
    const QString& File() const { return FFile; }
    // ".kve" as the project file spells it; a Save As writes under another for a while.
    const QString& Ext() const { return FExt; }
    void SetExt(const QString& ext) { FExt = ext; }
    // The extension a file name gives a project: its own ".kve" in any case, else ".kve".
    static QString ExtOf(const QString& name);
    // Names the project's file (absolute) with the extension its name spells.
    void Name(const QString& file);
    // How the lock of the file named was taken: another live editor's makes this one share
    // the project; none made where the folder is writable is told once.
    void LockTaken(TFileLock::TTake took, const TFileLock::TOwner& owner);
    // The project's place goes, and with it its lock when this editor holds it.
    void Forget();
    // Another live editor holds the lock: this one writes and removes no copy of the project
    // and leaves its unfinished saves alone.
    bool Shared() const { return FShared; }
    const QString& SharedHost() const { return FSharedHost; }
    qint64 SharedPid() const { return FSharedPid; }
    // The lock is there and this user cannot read it (the errno why): its owner is unknown,
    // and shared the project stays.
    int SharedUnread() const { return FSharedUnread; }
    bool LockFailed() const { return FLockFailed; }
    // Another computer's unfinished saves of the project are this editor's to complete only
    // while no other editor shares it.
    bool CompletesOthersSaves() const { return !FShared; }
    // Whether this editor holds the lock of file already.
    bool Holds(const QString& file) const { return !FFile.isEmpty() && file == FFile && !FShared; }
    // This editor holds the lock, taken over when its holder has gone since; another
    // computer's lock stays as the user decided at the open. True with no project file.
    bool Owns();

    // ---- What each file held -------------------------------------------------------------
    TPrjDiskState& Disk() { return FDisk; }
    const TPrjDiskState& Disk() const { return FDisk; }
    // The first file of kve's set (set) that is there though this editor neither read nor
    // wrote that set: not taken over unasked. Empty when none is.
    QString NotOwn(const QString& kve, const QStringList& set) const;

    // ---- The title file ------------------------------------------------------------------
    // The title file as it was read, for writing it back the same way.
    const TPrjFile::TTitleFile& Title() const { return FTitle; }
    // Titles read with a guessed code page that the user confirmed as shown.
    void TitleConfirmed() { FTitle.Guessed = false; }
    // A title file that could not be read whole at the open (empty: none), which every write
    // asks before replacing.
    const QString& TitleUnread() const { return FTitleUnread; }
    // Whether til is that file and still there.
    bool TitleUnreadThere(const QString& til) const;
    // The titles of an open: as read (or as the copy's editor read them), and the title file
    // not read whole.
    void TitlesRead(const TPrjFile::TTitleFile& read, const QString& unread);
    // A new project's titles: none read.
    void ForgetTitles();
    // A set was written with titles (til): an unread title file written over is gone; for
    // the project's own files the title file is now the one written, later saves keep its
    // form, and whether it became Unicode is told once (TakeWidened).
    void TitlesWritten(const QString& til, const TPrjFile::TTitleWrite& write, bool ownFiles);
    bool TakeWidened() { return std::exchange(FTitlesWidened, false); }

    // ---- The auto-save copies ---------------------------------------------------------
    // The copy set is being written now.
    bool CopyWriting() const { return FCopyWriting; }
    void SetCopyWriting(bool on) { FCopyWriting = on; }
    // This project's copy of now is whole on disk.
    bool CopyWhole() const { return FCopyWhole; }
    // The copies hold work not in the project's own files: taken at the open, or written
    // after an edit since the last read or save.
    bool CopyUnsaved() const { return FCopyUnsaved; }
    // The copies were taken at the open and stay as they are until an edit: digest is what
    // an unedited copy would hold.
    bool CopyTaken() const { return FCopyTaken; }
    bool TakenUnchanged(const QByteArray& digest) const { return digest == FTakenDigest; }
    // The copy set was put on disk as digests say: these are this editor's copies now.
    void CopyFilesWritten(const TDigests& digests) { FCopyOwn = digests; }
    // The copy set is whole on disk; edited: with an edit since the last read or save.
    void CopyWritten(bool edited);
    // A copy could not be written: whether it was told already (told once until written).
    bool CopyFailed();
    // The open starts: no copy of the project to come is whole yet, a failure is told anew.
    void CopyOpening();
    // The open took copyOwn as this editor's copies and keeps copyDeclined aside.
    void CopiesOpened(TDigests copyOwn, TDigests copyDeclined);
    // fromCopy: the project was read from its copy, which stays as it is until an edit;
    // digest is what the unedited project would write over it.
    void CopyTaken(bool fromCopy, const QByteArray& digest);
    // Whether the copy files on disk are those this editor wrote or took last (exact: each
    // of them and no other; else every copy there is one of them).
    bool CopiesAsWritten(const QStringList& copyFiles, bool exact) const;
    // The close carries the copies over only when they are whole; asked once.
    bool TakeCopyWhole() { return std::exchange(FCopyWhole, false); }
    // Whether a close of a project the user did not edit (modified: it was) carries the
    // copies over the project's files: only a whole copy holding work those files lack; a
    // close with no edit and nothing unsaved writes nothing. Asks TakeCopyWhole once.
    bool CarriesOverAtClose(bool modified);
    // How the copy files on disk stand to this session: none there or this editor's own
    // (Own), a set it was shown at the open and declined (Offered: it may be set aside), or
    // another session's it was never shown, or one it cannot read (Foreign: left untouched,
    // to be offered at the next open; no copy is written over it).
    enum class TCopySlot { Own, Offered, Foreign };
    TCopySlot CopySlot(const QStringList& copyFiles) const;
    // Another session's copies hold the copy slot, so this editor writes no copy: whether
    // the user was told so already since the project was opened or named (told once).
    bool ForeignCopiesTold() { return std::exchange(FForeignTold, true); }
    // Moves the copy set files (project file, titles, start-up screen, recipe, note) to the
    // names to, as one set, the project file last; only then do the copies go. The set joins
    // those declined when its note names this project. False when it could not be moved
    // (failed names the file; the copies stay).
    bool SetCopiesAside(const QStringList& files, const QStringList& to, QString* failed);
    // The copy files named moved aside as moved; ours: the set was this project's and goes
    // when it is saved.
    void CopiesSetAside(const QStringList& files, const TDigests& moved, bool ours);
    const TDigests& CopyOwn() const { return FCopyOwn; }
    const TDigests& CopyDeclined() const { return FCopyDeclined; }
    // The project may be dropped: this editor's copies go (unless another editor holds it).
    void DropCopies();
    // The project's files were saved: they are newer than every copy of this project.
    void SavedOverCopies();
    // The project goes: its copies stay on disk, no longer this editor's.
    void ForgetCopies();
    // Removes the copy files whose bytes are still those of digests.
    static void RemoveCopies(const TDigests& digests);
    // The files named that are there, with the digests of their bytes.
    static TDigests DigestsOf(const QStringList& files);
    // The note of the copy set whose project file copy is copyKve, where it reads whole.
    static std::optional<TPrjCopyNote> NoteOfCopy(const QString& copyKve);
    // Whether the copy set of copyKve is the project kve's: by its note; a set without one
    // (an earlier editor's) only where no other project of the folder could have made it
    // under its name (as "~" + name + "~" + n, the names sets were once kept aside under).
    static bool CopyIsOf(const QString& copyKve, const QString& kve);
    // The file as its folder lists it: on a volume that folds case, the spelling the last
    // write gave it (a read under another spelling may meet the entry of the file replaced).
    static QString AsListed(const QString& file);
    // What the copies written now say of themselves, the project file being kve; edited: the
    // project holds an edit since it was last read or saved.
    TPrjCopyNote CopyNote(const QString& kve, bool edited) const;

private:
    QString FFile;
    QString FExt = QStringLiteral(".kve");
    bool FShared = false;
    QString FSharedHost;
    qint64 FSharedPid = 0;
    int FSharedUnread = 0;
    bool FLockFailed = false;
    TPrjDiskState FDisk;
    TPrjFile::TTitleFile FTitle;
    QString FTitleUnread;
    bool FTitlesWidened = false;
    bool FCopyWriting = false;
    bool FCopyWhole = false;
    bool FCopyFailTold = false;
    bool FForeignTold = false;
    bool FCopyUnsaved = false;
    bool FCopyTaken = false;
    QByteArray FTakenDigest;
    TDigests FCopyOwn, FCopyDeclined;
};
