#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>
#include <optional>

class TPageSink;

// The scratch file through which pages are compiled: the project's name with ".tmp" in
// the user folder. A compile writes the block into it, reads it back and deletes it.
class TScratchFile final {
public:
    TScratchFile() = delete;

    // The file for a project name; only the name's last part counts, so a name can never
    // point the file into another folder.
    static QString PathFor(const QString& prjName);
    // Runs write on the freshly created file and returns the file's contents read back;
    // none when the file cannot be created, written or read, or write answers false. The
    // file is gone afterwards in every case.
    static std::optional<QByteArray> Compile(const QString& path, const std::function<bool(TPageSink&)>& write);
};

// The scratch file kept open for a run of compiles (Compile All), so that the file is not
// created and removed again for every page: each compile empties it, writes it and reads
// it back as TScratchFile::Compile does; the file is removed when the run ends.
class TScratchRun final {
public:
    explicit TScratchRun(const QString& path);
    ~TScratchRun();
    TScratchRun(const TScratchRun&) = delete;
    TScratchRun& operator=(const TScratchRun&) = delete;

    QString Path() const { return FFile.fileName(); }
    std::optional<QByteArray> Compile(const std::function<bool(TPageSink&)>& write);

private:
    QFile FFile;
};
