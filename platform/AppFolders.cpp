#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QDateTime>
#include <QHash>
#include <QMutex>

#include <optional>

#include <dirent.h>
#include <sys/stat.h>

namespace {
QString WithSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

// The entry of dir named name in any case: a file or folder, or a link to one. Of several,
// the last in name order. Only the names are read from the folder, each one that matches
// is looked at; the folder's whole listing with every entry's details cost more than the
// files read after it.
QString ReadEntryNoCase(const QString& dir, const QString& name)
{
    DIR* d = ::opendir(QFile::encodeName(dir).constData());
    if (!d)
        return {};
    QString hit;
    while (const dirent* e = ::readdir(d)) {
        const QString entry = QFile::decodeName(e->d_name);
        if (entry.compare(name, Qt::CaseInsensitive) != 0 || entry == QLatin1String(".")
            || entry == QLatin1String("..") || (!hit.isEmpty() && entry < hit))
            continue;
        const QFileInfo info(WithSlash(dir) + entry);
        if (info.exists() && (info.isFile() || info.isDir()))
            hit = entry;
    }
    ::closedir(d);
    return hit;
}

// A folder's status that changes with its list of names: an entry made, removed or renamed
// moves its modification and change times.
struct TDirStamp {
    qint64 MTime = 0;
    qint64 CTime = 0;
    quint64 Ino = 0;
    quint64 Dev = 0;
    bool operator==(const TDirStamp&) const = default;
};
std::optional<TDirStamp> DirStampOf(const QString& dir)
{
    struct stat st {};
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return std::nullopt;
    return TDirStamp{qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                     qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec, quint64(st.st_ino),
                     quint64(st.st_dev)};
}

// A name looked for in a folder is found again from what was found while the folder keeps
// its status: every window looks for the same few files in the same folders. A folder
// whose names changed within the last seconds is read each time, since a change in the same
// tick of the file system's clock would leave its times as they were.
QString EntryNoCase(const QString& dir, const QString& name)
{
    struct TFound {
        TDirStamp Stamp;
        QString Hit;
    };
    static QMutex lock;
    static QHash<QString, TFound> found;  // dir + '/' + name, as asked
    const std::optional<TDirStamp> stamp = DirStampOf(dir);
    if (!stamp)
        return {};
    const QString key = WithSlash(dir) + name;
    {
        const QMutexLocker hold(&lock);
        const auto it = found.constFind(key);
        if (it != found.cend() && it->Stamp == *stamp)
            return it->Hit;
    }
    const QString hit = ReadEntryNoCase(dir, name);
    constexpr qint64 SettledNs = 2'000'000'000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch() * 1'000'000;
    if (now - stamp->MTime < SettledNs)
        return hit;
    const QMutexLocker hold(&lock);
    if (found.size() >= 256)
        found.clear();
    found.insert(key, TFound{*stamp, hit});
    return hit;
}

QString Normalised(QString relPath)
{
    relPath.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (relPath.startsWith(QLatin1Char('/')))
        relPath.remove(0, 1);
    return relPath;
}
}

namespace AppFolders {

QString AppDir()
{
    const QString home = qEnvironmentVariable("KIVEDIT_HOME");
    // Asked at every click of the inspector: the folder is made once for each value of the
    // variable that names it whole (a relative one follows the working folder), or once the
    // program knows its own folder.
    thread_local QString keptFor, kept;
    if (!kept.isEmpty() && home == keptFor)
        return kept;
    const QString dir = WithSlash(home.isEmpty() ? QCoreApplication::applicationDirPath() : QDir(home).absolutePath());
    if (home.isEmpty() ? QCoreApplication::instance() != nullptr : QDir::isAbsolutePath(home)) {
        keptFor = home;
        kept = dir;
    }
    return dir;
}

QString UserDir()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config/KivEditor");
    QDir().mkpath(dir);
    return WithSlash(dir);
}

QString DocumentsDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dir.isEmpty() && QDir().mkpath(dir))
        return QDir::cleanPath(dir);
    return QDir::homePath();
}

QString FindNoCase(const QString& base, const QString& relPath)
{
    QString cur = base;
    const QStringList parts = Normalised(relPath).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QString direct = WithSlash(cur) + part;
        if (QFileInfo::exists(direct)) {
            cur = direct;
            continue;
        }
        const QString hit = EntryNoCase(cur, part);
        if (hit.isEmpty())
            return {};
        cur = WithSlash(cur) + hit;
    }
    return cur;
}

QString DataFile(const QString& relPath)
{
    const QString found = FindNoCase(AppDir(), relPath);
    return found.isEmpty() ? AppDir() + Normalised(relPath) : found;
}

QString UserFile(const QString& relPath) { return UserDir() + Normalised(relPath); }

QString UserOrDataFile(const QString& relPath)
{
    const QString user = FindNoCase(UserDir(), relPath);
    return user.isEmpty() ? DataFile(relPath) : user;
}

}
