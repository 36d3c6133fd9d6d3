#pragma once
#include "platform/TFileStamp.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// What this editor knows of one project's files on disk: which files make its set and what
// each held when the editor read or last wrote it (stamp and digest, or that it was not
// there). It tells which file of the set another program changed since, and whether a set is
// one this editor read or wrote at all; auto-save copies carry it (their note's base) and
// bring it back when taken.
class TPrjDiskState final {
public:
    struct TFile {
        QString File;
        TFileStamp Stamp;  // Size -1: not there; -2: not as the editor knew it
        QByteArray Hash;   // SHA-256 of the bytes as known; empty for none
    };
    // Records the project file kve and its set (kve among them) as they are now; kveBytes:
    // the project file's bytes when at hand.
    void Note(const QString& kve, const QStringList& set, const QByteArray* kveBytes = nullptr);
    const QString& File() const { return FFile; }
    // Whether kve is the project recorded (one file as its volume names it).
    bool Knows(const QString& kve) const;
    // Whether the folder of the project recorded is still the one it was when recorded (the
    // same device and inode): false where its volume went and left a bare mount folder, or
    // where the folder is gone. True when nothing is recorded.
    bool FolderStands() const;
    // The first file of kve's set that is not as recorded (one that appeared or vanished
    // included); empty when none is, or when kve is not the project recorded.
    QString Changed(const QString& kve) const;
    // Each file of the set by name with the hex digest it had ("" where it was not there,
    // "?" where it could not be read).
    std::vector<std::pair<QString, QByteArray>> Base() const;
    // What a copy's editor knew of these files: a file whose digest is not that is taken as
    // changed on disk since, so that a write over it asks first.
    void TakeBase(const std::vector<std::pair<QString, QByteArray>>& base);

private:
    QString FFile;
    std::vector<TFile> FSet;
    bool FFolderKnown = false;
    quint64 FFolderDev = 0, FFolderIno = 0;
};
