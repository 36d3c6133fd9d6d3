#include "platform/TFileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

#include <optional>

#include <sys/stat.h>
#include <sys/vfs.h>

namespace {
constexpr long FatMagic = 0x4d44;         // msdos, vfat
constexpr long ExFatMagic = 0x2011BAB0;

bool StatOf(const QString& path, struct stat* st)
{
    return ::stat(QFile::encodeName(path).constData(), st) == 0;
}

QString SwapCase(const QString& s)
{
    QString out = s;
    for (QChar& c : out)
        c = c.isUpper() ? c.toLower() : c.toUpper();
    return out;
}

// A name in the other case that the folder does not list, and that reaches a file all the
// same: the volume folds case. (A volume in user space may give one file two inodes.)
bool FoldsAt(const QString& folder, const QString& name)
{
    const QString swapped = SwapCase(name);
    if (swapped == name)
        return false;
    struct stat a {}, b {};
    if (!StatOf(folder + QLatin1Char('/') + name, &a) || !StatOf(folder + QLatin1Char('/') + swapped, &b))
        return false;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino)
        return true;
    return !QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).contains(swapped);
}

// Whether the volume of folder folds case; nothing while no name there can tell.
std::optional<bool> Folds(const QString& folder)
{
    struct statfs fs {};
    if (::statfs(QFile::encodeName(folder).constData(), &fs) == 0
        && (long(fs.f_type) == FatMagic || long(fs.f_type) == ExFatMagic))
        return true;
    // Other volumes (a share, a file system in user space) are asked by a name there: the
    // folder's own where its parent is on the same volume, else one inside it.
    const QFileInfo info(folder);
    struct stat self {}, parent {};
    if (StatOf(folder, &self) && StatOf(info.absolutePath(), &parent) && self.st_dev == parent.st_dev
        && SwapCase(info.fileName()) != info.fileName())
        return FoldsAt(info.absolutePath(), info.fileName());
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& n : names)
        if (SwapCase(n) != n)
            return FoldsAt(folder, n);
    return std::nullopt;
}
}

Qt::CaseSensitivity TFileNames::CaseOf(const QString& folder)
{
    struct stat st {};
    const QString dir = QFileInfo(folder).absoluteFilePath();
    if (!StatOf(dir, &st))
        return Qt::CaseSensitive;
    // Known once per folder and volume: a volume mounted there later is asked again.
    static QMutex mutex;
    static QHash<QString, bool> known;
    const QString key = dir + QLatin1Char('\n') + QString::number(qulonglong(st.st_dev));
    {
        const QMutexLocker hold(&mutex);
        if (const auto it = known.constFind(key); it != known.cend())
            return *it ? Qt::CaseInsensitive : Qt::CaseSensitive;
    }
    const std::optional<bool> folds = Folds(dir);
    if (!folds)
        return Qt::CaseSensitive;  // asked again once a name is there
    const QMutexLocker hold(&mutex);
    known.insert(key, *folds);
    return *folds ? Qt::CaseInsensitive : Qt::CaseSensitive;
}

bool TFileNames::Same(const QString& folder, const QString& a, const QString& b)
{
    return a == b || (a.compare(b, Qt::CaseInsensitive) == 0 && CaseOf(folder) == Qt::CaseInsensitive);
}

bool TFileNames::StartsWith(const QString& folder, const QString& name, const QString& start)
{
    if (name.startsWith(start))
        return true;
    return name.startsWith(start, Qt::CaseInsensitive) && CaseOf(folder) == Qt::CaseInsensitive;
}

bool TFileNames::SamePath(const QString& a, const QString& b)
{
    const QFileInfo ia(a), ib(b);
    if (ia.absolutePath() != ib.absolutePath()) {
        struct stat sa {}, sb {};
        if (!StatOf(ia.absolutePath(), &sa) || !StatOf(ib.absolutePath(), &sb) || sa.st_dev != sb.st_dev
            || sa.st_ino != sb.st_ino)
            return false;
    }
    return Same(ia.absolutePath(), ia.fileName(), ib.fileName());
}
