#pragma once
#include <QtGlobal>

class QString;

// What tells one version of a file from another without reading it: size, inode and the
// nanosecond modification and change times. A write through a renamed temporary file
// changes the inode, one in place the times or the size.
struct TFileStamp {
    qint64 Size = -1, Node = -1, MTimeNs = -1, CTimeNs = -1;  // all -1 for a missing file
    static TFileStamp Of(const QString& path);
    bool operator==(const TFileStamp&) const = default;
};
