#include "platform/IniCache.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <sys/stat.h>

namespace {
struct TIniStamp {
    qint64 Size = -1, Node = -1, MTimeNs = -1, CTimeNs = -1;  // all -1 for a missing file
    bool operator==(const TIniStamp&) const = default;
};

// A write through a renamed temporary file changes the inode, one in place the times or size.
TIniStamp IniStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {qint64(st.st_size), qint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

struct TKeptIni {
    TIniStamp Stamp;
    std::shared_ptr<const IniFile> Ini;
};

struct TIniKeep {
    QMutex Lock;
    QHash<QString, TKeptIni> Files;
};

TIniKeep& Keep()
{
    static TIniKeep keep;
    return keep;
}
}

namespace IniCache {

std::shared_ptr<const IniFile> Read(const QString& fileName)
{
    // A handful of files are read this way; a bound keeps names that come and go from piling up.
    constexpr qsizetype MaxKept = 32;
    TIniKeep& keep = Keep();
    const TIniStamp stamp = IniStamp(fileName);
    {
        const QMutexLocker hold(&keep.Lock);
        const auto it = keep.Files.constFind(fileName);
        if (it != keep.Files.cend() && it->Stamp == stamp)
            return it->Ini;
    }
    auto ini = std::make_shared<const IniFile>(fileName);
    // Changed while it was read: not kept, so the next read looks again.
    if (IniStamp(fileName) != stamp)
        return ini;
    const QMutexLocker hold(&keep.Lock);
    if (keep.Files.size() >= MaxKept)
        keep.Files.clear();
    keep.Files.insert(fileName, {stamp, ini});
    return ini;
}

void Forget(const QString& fileName)
{
    TIniKeep& keep = Keep();
    const QMutexLocker hold(&keep.Lock);
    keep.Files.remove(fileName);
}

}
