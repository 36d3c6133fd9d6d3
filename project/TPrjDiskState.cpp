#include "project/TPrjDiskState.h"

#include "platform/TFileNames.h"
#include "platform/TUserFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

namespace {
// Larger than any project file: such a file is no longer what the editor knew.
constexpr qint64 MaxKnownFile = 64 * 1024 * 1024;

std::optional<QByteArray> HashOfFile(const QString& path)
{
    // Never a wait on a pipe, never the file whole in memory.
    const auto digest = TUserFile::Digest(path, MaxKnownFile);
    if (!digest)
        return std::nullopt;
    return digest->second;
}
}

void TPrjDiskState::Note(const QString& kve, const QStringList& set, const QByteArray* kveBytes)
{
    FFile = QFileInfo(kve).absoluteFilePath();
    FSet.clear();
    struct stat st {};
    FFolderKnown = ::stat(QFile::encodeName(QFileInfo(FFile).absolutePath()).constData(), &st) == 0;
    FFolderDev = FFolderKnown ? quint64(st.st_dev) : 0;
    FFolderIno = FFolderKnown ? quint64(st.st_ino) : 0;
    for (const QString& f : set) {
        TFile d{f, TFileStamp::Of(f), {}};
        if (kveBytes && f == kve)
            d.Hash = QCryptographicHash::hash(*kveBytes, QCryptographicHash::Sha256);
        else if (d.Stamp.Size >= 0)
            d.Hash = HashOfFile(f).value_or(QByteArray());
        FSet.push_back(std::move(d));
    }
}

bool TPrjDiskState::FolderStands() const
{
    if (FFile.isEmpty() || !FFolderKnown)
        return true;
    struct stat st {};
    return ::stat(QFile::encodeName(QFileInfo(FFile).absolutePath()).constData(), &st) == 0
           && quint64(st.st_dev) == FFolderDev && quint64(st.st_ino) == FFolderIno;
}

bool TPrjDiskState::Knows(const QString& kve) const
{
    return !FFile.isEmpty() && TFileNames::SamePath(kve, FFile);
}

QString TPrjDiskState::Changed(const QString& kve) const
{
    // Only the set this editor read or wrote is known; a save that names another one went
    // through Save As, which asks before it replaces a file.
    if (QFileInfo(kve).absoluteFilePath() != FFile)
        return {};
    for (const TFile& d : FSet) {
        const TFileStamp now = TFileStamp::Of(d.File);
        if (now == d.Stamp)
            continue;
        // (A stamp of -2 is a file known by its digest alone.)
        const bool there = now.Size >= 0, was = d.Stamp.Size != -1;
        if (!there && d.File == FFile)
            continue;  // no project file there to overwrite
        if (there != was)
            return d.File;  // another program's save added or removed a side file
        // Touched or written again with the same bytes: still what this editor saw.
        const std::optional<QByteArray> hash = HashOfFile(d.File);
        if (!hash || d.Hash.isEmpty() || *hash != d.Hash)
            return d.File;
    }
    return {};
}

std::vector<std::pair<QString, QByteArray>> TPrjDiskState::Base() const
{
    std::vector<std::pair<QString, QByteArray>> out;
    for (const TFile& d : FSet)
        out.emplace_back(QFileInfo(d.File).fileName(),
                         d.Stamp.Size == -1 ? QByteArray() : d.Hash.isEmpty() ? QByteArray("?") : d.Hash.toHex());
    return out;
}

void TPrjDiskState::TakeBase(const std::vector<std::pair<QString, QByteArray>>& base)
{
    const QString folder = QFileInfo(FFile).absolutePath();
    for (TFile& d : FSet)
        for (const auto& [name, digest] : base)
            if (TFileNames::Same(folder, name, QFileInfo(d.File).fileName())
                && (digest.isEmpty() ? d.Stamp.Size >= 0 : d.Hash.toHex() != digest)) {
                d.Stamp = digest.isEmpty() ? TFileStamp{} : TFileStamp{-2, -2, -2, -2};
                d.Hash = digest.isEmpty() ? QByteArray() : QByteArray::fromHex(digest);
            }
}
