#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <dirent.h>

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
QString EntryNoCase(const QString& dir, const QString& name)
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
