#include "TestEnv.h"

#include <QDir>

namespace TestEnv {
QString AppDir() { return QString::fromLocal8Bit(qgetenv("KIVEDIT_HOME")); }
QString DataDir() { return QStringLiteral(KIV_TEST_DATADIR); }
QString CorpusDir() { return QString::fromLocal8Bit(qgetenv("KIV_TEST_CORPUS")); }
QString UserDir() { return QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")); }
TScreenSize& OffscreenSize()
{
    static TScreenSize size;
    return size;
}
}
