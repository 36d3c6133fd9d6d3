#include "platform/IniCache.h"

#include "platform/TFileStamp.h"

#include <QHash>
#include <QMutex>

namespace {
struct TKeptIni {
    TFileStamp Stamp;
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
    const TFileStamp stamp = TFileStamp::Of(fileName);
    {
        const QMutexLocker hold(&keep.Lock);
        const auto it = keep.Files.constFind(fileName);
        if (it != keep.Files.cend() && it->Stamp == stamp)
            return it->Ini;
    }
    auto ini = std::make_shared<const IniFile>(fileName);
    // Changed while it was read: not kept, so the next read looks again.
    if (TFileStamp::Of(fileName) != stamp)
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
