#pragma once
#include <QString>

// The editor's version, as the build names it (the project version of CMakeLists.txt):
// the splash and the About box both show this one.
inline QString AppVersion()
{
    return QStringLiteral(KIV_VERSION);
}
