#include "TestEnv.h"

#include <QDir>
#include <QFile>

namespace TestEnv {
QString AppDir() { return QString::fromLocal8Bit(qgetenv("KIVEDIT_HOME")); }
QString DataDir() { return QStringLiteral(KIV_TEST_DATADIR); }

bool CopyDemo(const QString& folder)
{
    for (const char* ext : {".kve", ".Til", ".kve.Sta", ".rcp"}) {
        const QString name = QStringLiteral("Demo") + QLatin1String(ext);
        if (!QFile::copy(DataDir() + QStringLiteral("/shell/projects/") + name, folder + u'/' + name))
            return false;
    }
    return true;
}
QString CorpusDir() { return QString::fromLocal8Bit(qgetenv("KIV_TEST_CORPUS")); }
QString UserDir() { return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")); }
TScreenSize& OffscreenSize()
{
    static TScreenSize size;
    return size;
}
}
