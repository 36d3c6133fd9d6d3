/*
 * Binds the record reader library chosen by the project version and fills a table of function
 * pointers from it. Load runs the steps in order: file check, library load, then symbol lookup. A
 * failure at any step goes through Fail, which leaves the table empty and the library unloaded.
 */
#include "shell/TRecReader.h"

#include "platform/AppFolders.h"
#include "platform/ui/UiSeams.h"

#include <QFileInfo>

TRecReader::TRecReader(int prjVersion) : FVersion(prjVersion) {}

// QLibrary does not unload when destroyed, so it is done here; entry pointers copied elsewhere
// dangle afterwards.
TRecReader::~TRecReader()
{
    if (FLib.isLoaded())
        FLib.unload();
}

// A version between two libraries takes the higher one: 102 gives Recread103, 104 and above give
// Recread105.
QString TRecReader::LibName(int prjVersion)
{
    if (prjVersion <= 101)
        return QStringLiteral("Recread101");
    if (prjVersion <= 103)
        return QStringLiteral("Recread103");
    return QStringLiteral("Recread105");
}

QString TRecReader::LibPath(int prjVersion)
{
    // Only the program folder is searched: a library elsewhere on the loader's path is
    // never picked up in its place.
    return AppFolders::AppDir() + QStringLiteral("lib") + LibName(prjVersion) + QStringLiteral(".so");
}

bool TRecReader::Fail(const QString& text)
{
    FError = text;
    // Cleared before the unload, so no pointer into the unmapped code remains.
    FEntries = {};
    if (FLib.isLoaded())
        FLib.unload();
    UiSeams::MessageBox(text);
    return false;
}

template <class F>
bool TRecReader::Resolve(const char* name, F& fn)
{
    fn = reinterpret_cast<F>(FLib.resolve(name));
    return fn != nullptr;
}

bool TRecReader::Load()
{
    if (FLoaded)
        return true;
    const QString path = LibPath(FVersion);
    if (!QFileInfo::exists(path))
        return Fail(QStringLiteral("The record reader library %1 is missing from the program folder:\n%2")
                        .arg(LibName(FVersion), path));
    FLib.setFileName(path);
    if (!FLib.load())
        return Fail(QStringLiteral("The record reader library %1 could not be loaded:\n%2")
                        .arg(LibName(FVersion), FLib.errorString()));

    // Missing names are gathered so that one message lists them all.
    QStringList missing;
    auto need = [&](const char* name, auto& fn) {
        if (!Resolve(name, fn))
            missing << QLatin1String(name);
    };
    TRecEntries& e = FEntries;
    need("_DataToKivObj", e.DataToKivObj);
    need("_DataToMacPowerOn", e.DataToMacPowerOn);
    need("_DataToMacData", e.DataToMacData);
    need("_DataToBlkRW", e.DataToBlkRW);
    need("_DataToPLCValSet", e.DataToPLCValSet);
    need("_DataToParaDataSet", e.DataToParaDataSet);
    need("_DataToKivRcp", e.DataToKivRcp);
    need("_DataToPgJmp", e.DataToPgJmp);
    need("_DataToPgHide", e.DataToPgHide);
    need("_DataToPgFunKey", e.DataToPgFunKey);
    need("_DataToPgSys", e.DataToPgSys);
    // Lookup is case-sensitive: this name has a small "to".
    need("_DatatoObjInfo", e.DatatoObjInfo);
    if (!missing.isEmpty())
        return Fail(QStringLiteral("The record reader library %1 lacks the entry point %2:\n%3")
                        .arg(LibName(FVersion), missing.join(QStringLiteral(", ")), path));
    // Set only once every entry resolved, so a failed Load can be tried again.
    FLoaded = true;
    return true;
}
