#pragma once
// The legacy code page forced for a test, the one before put back at the end of the scope.
#include <QByteArray>
#include <QtGlobal>

class TCodePageScope {
public:
    explicit TCodePageScope(const char* cp) : FOld(qgetenv("KIVEDIT_CODEPAGE")) { qputenv("KIVEDIT_CODEPAGE", cp); }
    ~TCodePageScope()
    {
        if (FOld.isEmpty())
            qunsetenv("KIVEDIT_CODEPAGE");
        else
            qputenv("KIVEDIT_CODEPAGE", FOld);
    }
    TCodePageScope(const TCodePageScope&) = delete;
    TCodePageScope& operator=(const TCodePageScope&) = delete;

private:
    QByteArray FOld;
};
