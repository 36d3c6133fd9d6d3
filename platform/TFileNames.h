#pragma once
#include <QString>

// Which names of a folder are the same file: the volume decides. On a volume that folds
// case (FAT, exFAT, a share of one) "Demo.kve" and "DEMO.KVE" are one file, and every
// writer, lock, journal, temporary and copy must match names as the volume does.
class TFileNames final {
public:
    static Qt::CaseSensitivity CaseOf(const QString& folder);
    static bool Same(const QString& folder, const QString& a, const QString& b);
    static bool StartsWith(const QString& folder, const QString& name, const QString& start);
    // Two paths of files: the same folder (as the system resolves it) and the same name there.
    static bool SamePath(const QString& a, const QString& b);
};
