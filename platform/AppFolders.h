#pragma once
#include <QString>

// The two folders the editor works in. The program folder holds the installed data set
// and is only read; the user folder takes everything the editor writes.
namespace AppFolders {
// KIVEDIT_HOME when set, else the folder of the running program; ends with '/'.
QString AppDir();
// The per-user configuration folder, created on first use; ends with '/'.
QString UserDir();
// The user's documents folder, where new projects go (created when missing; the home
// folder when it cannot be); no trailing '/'.
QString DocumentsDir();
// An installed file below the program folder: stored "\" separators become '/', and each
// path component matches case-insensitively. Returns the existing path, or the plain
// joined path when nothing matches.
QString DataFile(const QString& relPath);
// A file that the user folder may override: the user's copy when it exists, else DataFile.
QString UserOrDataFile(const QString& relPath);
// The same name in the user folder (for writing).
QString UserFile(const QString& relPath);
// Case-insensitive lookup of relPath below base; empty when absent.
QString FindNoCase(const QString& base, const QString& relPath);
}
