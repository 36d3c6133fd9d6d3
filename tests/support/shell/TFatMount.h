/*
 * Gives a test a FAT file system for the lifetime of one object. The constructor goes step by step
 * and stops at the first failure, leaving the reason in Why. Ask Mounted before using Dir, which
 * is already set when a later step fails.
 */
#pragma once
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <string>

// A FAT16 image mounted with fusefat in a folder of its own; not mounted (with the reason)
// where this system cannot.
class TFatMount {
public:
    TFatMount()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("fusefat")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("mkfs.fat")).isEmpty()) {
            Why = "fusefat or mkfs.fat is not installed";
            return;
        }
        if (!QFileInfo(QStringLiteral("/dev/fuse")).isReadable()) {
            Why = "/dev/fuse cannot be opened here";
            return;
        }
        const QString img = FDir.filePath(QStringLiteral("fat.img"));
        Dir = FDir.filePath(QStringLiteral("m"));
        QDir().mkpath(Dir);
        // 16384 blocks of 1 KiB make a 16 MiB image, which -C creates.
        if (QProcess::execute(QStringLiteral("mkfs.fat"), {QStringLiteral("-F"), QStringLiteral("16"), QStringLiteral("-C"), img,
                                                           QStringLiteral("16384")})
            != 0) {
            Why = "mkfs.fat failed";
            return;
        }
        if (QProcess::execute(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), img, Dir}) != 0) {
            Why = "fusefat could not mount the image";
            return;
        }
        FMounted = true;
    }
    // The unmount must come first: FDir is destroyed after this body and removes the folder that
    // holds the image and the mount point.
    ~TFatMount()
    {
        if (FMounted)
            QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), Dir});
    }
    bool Mounted() const { return FMounted; }
    QString Dir;
    std::string Why;

private:
    QTemporaryDir FDir;
    bool FMounted = false;
};
