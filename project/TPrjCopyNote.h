#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

// What a set of auto-save copies says of itself, written with it in the same set: the
// project file it guards, the editor that wrote it and when, the project's files as that
// editor knew them (the digest each had when read or last written, none for a file that was
// not there), and its title file as read with whether it was read whole. A copy is the
// project's by this note, never by its name alone; with it the editor's knowledge of the
// files comes back with the copy.
class TPrjCopyNote final {
public:
    QString Project;  // the guarded project file's name, in its folder
    QString Writer;   // the mark of the process that wrote the copy
    QString Host;
    QDateTime Written;
    std::vector<std::pair<QString, QByteArray>> Base;  // file name, digest (hex; empty: not there)
    bool TitleKnown = false;  // the title file was read (TitleBytes holds it as read)
    bool TitleUnread = false;  // some of it could not be read: the copy holds less than it
    QByteArray TitleBytes;
    // The copy holds nothing the project's files lacked when it was written: the project as
    // read or saved, written again (its bytes may differ where this editor writes a record
    // anew). A note without it may hold work.
    bool NothingUnsaved = false;

    QByteArray Encode() const;
    static std::optional<TPrjCopyNote> Decode(const QByteArray& bytes);

    // The note beside a copy set whose project file copy is copyKve.
    static QString NoteFile(const QString& copyKve);
    // The names a set of copies takes once set aside, slot n: no project's own copies can
    // be named so (theirs end in a project file's extension).
    static QString AsideName(const QString& copyFile, int n);
    // Whether the note guards the project file kve (names compared as its volume does).
    bool Guards(const QString& kve) const;
    // The guarded project's files now against what the writer knew: -1 they changed since
    // (the copy is older than the project on disk), 1 they are as it knew them, 0 unknown.
    int Against(const QString& folder) const;
    // How the copy stands to the project's files now, for the question that offers it: the
    // files hold this very copy (Same: it was carried over them, or saved as it is, or it
    // holds nothing unsaved and they are as its writer knew them), they are as its writer
    // knew them (Newer), or they were saved since (Older). copyToOwn pairs
    // each file of the copy set with the project's file it stands for.
    enum class TVerdict { Unknown, Newer, Older, Same };
    TVerdict Verdict(const QString& folder, const std::vector<std::pair<QString, QString>>& copyToOwn) const;
};
