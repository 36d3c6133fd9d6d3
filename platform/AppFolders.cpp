#include "platform/AppFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString WithSlash(QString dir)
{
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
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
    if (!home.isEmpty())
        return WithSlash(QDir(home).absolutePath());
    return WithSlash(QCoreApplication::applicationDirPath());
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
        const QStringList names = QDir(cur).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        QString hit;
        for (const QString& n : names)
            if (n.compare(part, Qt::CaseInsensitive) == 0)
                hit = n;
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
