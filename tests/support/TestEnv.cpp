/*
 * Finds the tests' folders from environment variables and built-in paths, and copies projects out
 * of the source tree so that tests work on files of their own.
 */
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace TestEnv {
QString AppDir() { return QString::fromLocal8Bit(qgetenv("KIVEDIT_HOME")); }
QString DataDir() { return QStringLiteral(KIV_TEST_DATADIR); }
QString ProjectsDir() { return DataDir() + QStringLiteral("/shell/projects"); }

bool CopyDemo(const QString& folder)
{
    for (const char* ext : {".kve", ".Til", ".kve.Sta", ".rcp"}) {
        const QString name = QStringLiteral("Demo") + QLatin1String(ext);
        if (!QFile::copy(ProjectsDir() + u'/' + name, folder + u'/' + name))
            return false;
    }
    return true;
}
QString ProjectCopy(const QString& kveName)
{
    // Made once a process: the tests that take it open it as the data file was, saving nothing.
    static QTemporaryDir folder;
    const QString kve = folder.filePath(kveName);
    // The .kve being there means an earlier call in this process made the copy.
    if (QFileInfo::exists(kve))
        return kve;
    const QDir from(ProjectsDir());
    // "Demo.kve" less 4 characters gives "Demo.*", which matches Demo.Til and Demo.kve.Sta too.
    for (const QString& name : from.entryList({kveName.chopped(4) + QStringLiteral(".*")}, QDir::Files)) {
        const QString to = folder.filePath(name);
        QFile::copy(from.filePath(name), to);
        // QFile::copy carries permissions over, so a read-only source would give a read-only copy.
        QFile::setPermissions(to, QFile::permissions(to) | QFile::WriteOwner);
    }
    return kve;
}
QString CorpusDir() { return QString::fromLocal8Bit(qgetenv("KIV_TEST_CORPUS")); }
QString UserDir() { return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")); }
TScreenSize& OffscreenSize()
{
    // Made on the first call, so a static initializer in another source file can use it whatever
    // the order of initialization.
    static TScreenSize size;
    return size;
}
}
