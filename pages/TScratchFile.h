#pragma once
#include <QByteArray>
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
